// Map lists and address translation of the description model: copying and
// merging map lists (the reader does so when a space or bus is defined
// again), translation records built from map entries and chains of them,
// and translating addresses and offsets between units of different MAU.
#pragma once

#include "objlib/eel_model.h"

// A new list of copies of every entry, in the same order (eel_copy_mems is
// the same for memory lists).
EE_MAP* eel_copy_maps(const EE_MAP* list);
EE_MAP* eel_copy_mems(const EE_MAP* list);
// One list of the entries of both, by source address; on equal addresses
// the entry of a comes first.
EE_MAP* eel_merge_maps(EE_MAP* a, EE_MAP* b);
EE_MAP* eel_merge_mems(EE_MAP* a, EE_MAP* b);

// The translation of one entry: its source range onto its destination (a
// memory entry maps its bus addresses onto chip addresses from the same
// start).
void eel_xlate_from_map(EE_XLATE* out, const EE_MAP* m);
// first maps A to B, second B to C: the part of A that reaches C, or 0
// when the ranges do not overlap (out is then unchanged).
int eel_xlate_join(EE_XLATE* out, const EE_XLATE* first, const EE_XLATE* second);
// The translation of an entry down its chain, stopping below an entry
// owned by stop_kind: 1, or 0 when a step does not overlap.
int eel_xlate_chain(EE_XLATE* out, const EE_MAP* m, int stop_kind);
// An address from source to destination, and an offset from source to
// destination units. bits are sub-unit bits carried in; the bits below one
// destination unit are returned.
int eel_xlate_forward(const EE_XLATE* x, int bits, I3E_NUM* addr);
int eel_xlate_scale(const EE_XLATE* x, int bits, I3E_NUM* offset);
// The opposite direction, in a static record valid until the next call.
EE_XLATE* eel_xlate_reverse(const EE_XLATE* x);

// log2 of a MAU (a power of two).
int eel_mau_shift(unsigned mau);
// v shifted left by n bits, right for a negative n; bits shifted out are
// lost.
uint64_t eel_shift(uint64_t v, int n);
