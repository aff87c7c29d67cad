#include "locator/lc_types.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "locator/lc_err.h"
#include "locator/lc_job.h"

namespace {

std::map<uint64_t, std::string> names;
const char* name_of(uint64_t n) {
  auto it = names.find(n);
  return it == names.end() ? nullptr : it->second.c_str();
}

// One object's types: input index and body atoms.
void object(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& types) {
  type_next_object();
  for (const auto& [index, body] : types) {
    type_store_begin();
    for (uint8_t b : body) type_store_byte(b);
    type_store_end(index);
  }
  type_merge_pending();
}

constexpr uint8_t T = 0xD4, N = 0xCE;

class Types : public ::testing::Test {
 protected:
  void SetUp() override {
    lc_reset_job();
    type_reset();
    type_set_name_hook(name_of);
    stream_ = open_memstream(&buffer_, &size_);
    lc.messages = stream_;
  }
  void TearDown() override {
    lc.messages = stdout;
    std::fclose(stream_);
    std::free(buffer_);
  }
  std::string text() {
    std::fflush(stream_);
    return std::string(buffer_, size_);
  }
  FILE* stream_ = nullptr;
  char* buffer_ = nullptr;
  size_t size_ = 0;
};

TEST_F(Types, EqualStructuresMergeAcrossObjects) {
  names = {{3, "point"}, {4, "x"}};
  // A structure "point" of two members of basic type 0x10, and a pointer to it.
  object({{0x100, {N, 3, 'S', 2, N, 4, T, 0x10, T, 0x10}}, {0x101, {'P', T, 0x82, 0x01, 0x00}}});
  EXPECT_EQ(type_map(0x100), 256u);
  EXPECT_EQ(type_map(0x101), 257u);
  EXPECT_EQ(type_output().size(), 2u);

  // The same types under other input indexes and other name numbers.
  names = {{7, "point"}, {8, "x"}};
  object({{0x105, {'P', T, 0x82, 0x01, 0x06}}, {0x106, {N, 7, 'S', 2, N, 8, T, 0x10, T, 0x10}}});
  EXPECT_EQ(type_map(0x106), 256u);
  EXPECT_EQ(type_map(0x105), 257u);
  EXPECT_EQ(type_output().size(), 2u);

  // One member of another basic type: a new output type.
  object({{0x100, {N, 7, 'S', 2, N, 8, T, 0x10, T, 0x11}}});
  EXPECT_EQ(type_map(0x100), 258u);
  EXPECT_EQ(type_output().size(), 3u);
  EXPECT_EQ(text(), "");
}

TEST_F(Types, ATypeStoredBeforeTheNewTypeItRefersToGetsAnIndexOfItsOwn) {
  names = {{3, "point"}};
  object({{0x100, {'P', T, 0x82, 0x01, 0x01}}, {0x101, {N, 3, 'S', 2, T, 0x10}}});
  uint32_t pointer = type_map(0x100), point = type_map(0x101);
  EXPECT_NE(pointer, point);
  ASSERT_EQ(type_output().size(), 2u);
  for (const LcOutputType& t : type_output())
    EXPECT_EQ(t.atoms.back().value, t.index == pointer ? point : 0x10u) << t.index;
}

TEST_F(Types, SelfReferringListsMerge) {
  names = {{1, "list"}};
  object({{0x100, {N, 1, 'S', T, 0x10, 'P', T, 0x82, 0x01, 0x00}}});
  object({{0x120, {N, 1, 'S', T, 0x10, 'P', T, 0x82, 0x01, 0x20}}});
  EXPECT_EQ(type_map(0x120), 256u);
  EXPECT_EQ(type_output().size(), 1u);
  EXPECT_EQ(type_output()[0].atoms.back().value, 256u);  // refers to itself
}

// A chain of `length` pointer types from 0x100 on, the last to `basic`.
std::vector<std::pair<uint32_t, std::vector<uint8_t>>> chain(uint32_t length, uint8_t basic) {
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> types;
  for (uint32_t i = 0; i < length; ++i) {
    uint32_t next = 0x101 + i;
    std::vector<uint8_t> to = {T, 0x82, uint8_t(next >> 8), uint8_t(next)};
    if (i + 1 == length) to = {T, basic};
    std::vector<uint8_t> body = {'P'};
    body.insert(body.end(), to.begin(), to.end());
    types.push_back({0x100 + i, body});
  }
  return types;
}

TEST_F(Types, LongChainsThatDifferOnlyAtTheirEndsStaySeparate) {
  // Every type of the second chain looks like every one of the first until
  // its end is reached: each pair is compared once, not once per path.
  object(chain(40, 0x10));
  object(chain(40, 0x11));
  EXPECT_EQ(type_map(0x100), 256u + 40);
  EXPECT_EQ(type_output().size(), 80u);
  object(chain(40, 0x10));
  EXPECT_EQ(type_map(0x100), 256u);
  EXPECT_EQ(type_output().size(), 80u);
  EXPECT_EQ(text(), "");
}

TEST_F(Types, UndefinedReferenceIsIncomplete) {
  object({{0x100, {'P', T, 0x82, 0x01, 0x05}}});
  EXPECT_EQ(type_map(0x100), 256u);
  EXPECT_EQ(type_map(0x105), 0u);
  EXPECT_EQ(text(), std::string("tarnloc E247 (0): Incomplete type specification, type index = T105")
                        .append(74 - 66, ' ') + "\n");
  EXPECT_EQ(lc.error_count, 1);
}

}  // namespace
