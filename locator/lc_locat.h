// The locate engine: places every section node into the memory that the
// description gives. A table of the physical memory (one piece for each
// memory entry of every bus, with its free stretches in chip units) is cut
// into runs of contiguous memory for each cluster; the description's
// reserved areas go first, then each cluster's sections in the order of
// priority and size, aligned, inside their addressing mode's reach. Failures
// are E200, E202, E215 and E217; the engine goes on with the other sections.
#pragma once

#include <cstdint>

struct LcSection;
struct LcRun;
struct EE_LAYOUT;
struct EE_MAP;

// Places everything; under -M writes the first part of the map.
void locate();

// Places one node (every copy of it).
void lc_place_section(LcSection* node);

// The value rounded up to a multiple of mask + 1; false when that passes
// 2^64.
bool lc_align_up(uint64_t value, uint64_t mask, uint64_t* result);

// log2 of a MAU width in bits, by shifting right until zero (8 gives 3).
int lc_log2(unsigned width);

// value << bits, or >> -bits when bits is negative (0 past 63).
uint64_t lc_shift(uint64_t value, int bits);

// The MAU width of the space behind a cluster (8 when unknown).
int lc_cluster_space_mau(const EE_LAYOUT* cluster);

// Whether the cluster's memory begins with this map entry of a space: the
// map and the proposal take the clusters block by block.
bool lc_cluster_starts_at(const EE_LAYOUT* cluster, const EE_MAP* block);

// The bus memory entry of a piece of the memory table, or null.
EE_MAP* lc_memory_entry(uint32_t index);

// Frees the memory table (a new run).
void lc_locat_reset();
