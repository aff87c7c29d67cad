// Pools of the locator's records and the job's zeroed arrays.
#include "locator/lc_alloc.h"

#include <cstring>
#include <vector>

#include "locator/lc_err.h"

namespace {

UT_POOL input_pool, module_pool, chip_pool, section_pool, pair_pool, run_pool, line_pool,
    cluster_pool;
bool cluster_pool_made = false;
std::vector<void*> arrays;  // arrays of section nodes and other zeroed memory

void make(UT_POOL* pool, size_t size, size_t count) {
  ut_plinit(pool, size, count, lc_report_hook, lcm::F411);
}

// Pool items never come back null: the hook reports F411, which ends the run.
template <typename T>
T* take(UT_POOL* pool) {
  void* item = ut_plalloc(pool);
  if (!item) report(lcm::F411);
  return static_cast<T*>(item);
}

}  // namespace

void lc_alloc_init() {
  lc_alloc_release();
  make(&input_pool, sizeof(LcInputFile), 5);
  make(&module_pool, sizeof(LcModuleData), 5);
  make(&chip_pool, sizeof(LcChipData), 20);
  make(&section_pool, sizeof(LcSection), 30);
  make(&pair_pool, sizeof(LcAddrPair), 30);
  make(&run_pool, sizeof(LcRun), 30);
  make(&line_pool, 155, 10);
}

void lc_alloc_release() {
  for (UT_POOL* pool : {&input_pool, &module_pool, &chip_pool, &section_pool, &pair_pool, &run_pool,
                        &line_pool, &cluster_pool})
    if (pool->size) ut_plmfree(pool);
  cluster_pool_made = false;
  for (void* array : arrays) ut_block_free(array);
  arrays.clear();
}

void* lc_zalloc(size_t bytes) {
  void* block = ut_block_alloc(bytes ? bytes : 1);
  if (!block) report(lcm::F411);
  arrays.push_back(block);
  return block;
}

char* lc_keep_name(const char* name) {
  size_t n = std::strlen(name);
  char* copy = static_cast<char*>(lc_zalloc(n + 1));
  std::memcpy(copy, name, n);
  return copy;
}

LcInputFile* lc_new_input_file() { return take<LcInputFile>(&input_pool); }

LcSection* lc_new_section_node(uint32_t copies) {
  LcSection* node = take<LcSection>(&section_pool);
  node->mau_bits = 8;
  node->state = 1;
  node->copies = copies;
  node->addresses = static_cast<uint64_t*>(lc_zalloc(sizeof(uint64_t) * copies));
  node->cells = static_cast<uint8_t(*)[9]>(lc_zalloc(9 * copies));
  node->copy_values = static_cast<uint16_t*>(lc_zalloc(sizeof(uint16_t) * copies));
  node->runs = static_cast<LcRun**>(lc_zalloc(sizeof(LcRun*) * copies));
  return node;
}

LcAddrPair* lc_new_address_pair() {
  LcAddrPair* pair = take<LcAddrPair>(&pair_pool);
  pair->kind = LC_PAIR_BEGIN;
  return pair;
}

void lc_free_address_pair(LcAddrPair* pair) { ut_plfree(&pair_pool, pair); }

LcRun* lc_new_run() { return take<LcRun>(&run_pool); }

void* lc_new_module_data() { return take<LcModuleData>(&module_pool); }

void* lc_new_chip_data() { return take<LcChipData>(&chip_pool); }

void* lc_new_cluster_data() {
  if (!cluster_pool_made) {
    make(&cluster_pool, sizeof(LcClusterData), 10);
    cluster_pool_made = true;
  }
  return take<LcClusterData>(&cluster_pool);
}

UT_POOL* lc_map_line_pool() { return &line_pool; }
