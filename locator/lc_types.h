// Debug type merging: every type record of the debug information that goes
// to the output is stored, compared structurally with the types already
// known, and mapped onto an equal one or given the next output index (from
// 256). References to other types go through the same map, so equal
// recursive types merge too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One atom of a type body.
struct LcTypeAtom {
  enum Kind : uint8_t { NUMBER, OPERATOR, NAME_REF, TYPE_REF } kind;
  uint64_t value;    // the number, operator byte, or referenced index
  std::string name;  // NAME_REF: the name, once resolved
  bool operator==(const LcTypeAtom&) const = default;
};

// A merged output type.
struct LcOutputType {
  uint32_t index;                 // output index
  std::vector<LcTypeAtom> atoms;  // type references as output indexes
};

// The names of N variables of the object being read.
using LcTypeNameHook = const char* (*)(uint64_t n_index);
void type_set_name_hook(LcTypeNameHook hook);

void type_store_begin();
void type_store_byte(uint8_t atom);
void type_store_end(uint32_t index);

// Maps every pending type of the current object (end of a BB1 or BB2 block).
void type_merge_pending();

// Output index of an input index: below 256 the index itself, 0 for a type
// that maps to none.
uint32_t type_map(uint32_t index);

// The merged types in output order.
const std::vector<LcOutputType>& type_output();

// A new object: its map and pending types are forgotten, the merged types stay.
void type_next_object();

// Forgets everything (a new run).
void type_reset();

// The publics and externals of the current file (the one whose types were
// merged) take the output index of their type, except those that are both.
void renumber_public_types();
