// The debug part of the IEEE-695 output: what pass 2 collects in the debug
// tree, the merged types and the locator's labels, read back with the
// independent dump.
#include "locator/formats/lc_debug.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <map>

#include "locator/formats/lc_format_testing.h"
#include "locator/lc_sect.h"
#include "objlib/i3e_dbg.h"
#include "tests/ieee695/dump.h"

namespace {

using lc_testing::FormatTest;
using Lines = std::vector<std::string>;

std::map<uint64_t, std::string> type_names;
const char* type_name(uint64_t n) {
  auto it = type_names.find(n);
  return it == type_names.end() ? nullptr : it->second.c_str();
}

class DebugPart : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    setenv("QEL_VELMORA", "", 1);
    setenv("TMPDIR", ::testing::TempDir().c_str(), 1);
    i3e_dbg_init(0, nullptr, 0, nullptr);
    type_set_name_hook(type_name);
  }
  void TearDown() override {
    FormatTest::TearDown();
    type_set_name_hook(nullptr);
    unsetenv("QEL_VELMORA");
    unsetenv("TMPDIR");
  }

  // The records as pass 2 collects them.
  LcDebugRecord* keep(LcDebugRecord r) { return &records_.emplace_back(std::move(r)); }
  void open(int block, std::vector<std::string> names, std::vector<uint64_t> numbers = {},
            int64_t value = -1) {
    i3e_dbg_open(names.empty() ? nullptr : names[0].c_str(), 0, nullptr);
    LcDebugRecord h;
    h.kind = LC_DEBUG_HEAD;
    h.block = block;
    h.names = std::move(names);
    h.numbers = std::move(numbers);
    h.has_value = value >= 0;
    h.value = value >= 0 ? uint64_t(value) : 0;
    i3e_dbg_add_line(keep(std::move(h)));
  }
  void close(int64_t value = -1) {
    LcDebugRecord* e = nullptr;
    if (value >= 0) {
      LcDebugRecord r;
      r.kind = LC_DEBUG_END;
      r.has_value = true;
      r.value = uint64_t(value);
      e = keep(std::move(r));
    }
    i3e_dbg_close(e);
  }
  void name(uint32_t n, const char* text) {
    LcDebugRecord r;
    r.kind = LC_DEBUG_NAME;
    r.index = n;
    r.names = {text};
    i3e_dbg_add_line(keep(std::move(r)));
  }
  void attribute(uint32_t n, std::vector<uint64_t> numbers) {
    LcDebugRecord r;
    r.kind = LC_DEBUG_ATTRIBUTE;
    r.index = n;
    r.numbers = std::move(numbers);
    i3e_dbg_add_line(keep(std::move(r)));
  }
  void value(uint32_t n, uint64_t v) {
    LcDebugRecord r;
    r.kind = LC_DEBUG_VALUE;
    r.index = n;
    r.value = v;
    i3e_dbg_add_line(keep(std::move(r)));
  }
  void types(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& bodies) {
    type_next_object();
    for (const auto& [index, body] : bodies) {
      type_store_begin();
      for (uint8_t b : body) type_store_byte(b);
      type_store_end(index);
    }
    type_merge_pending();
  }

  Lines debug_part() {
    Lines out;
    bool on = false;
    for (const std::string& l : ieee695::dump(output_bytes())) {
      if (on && l.rfind("== part", 0) == 0) break;
      if (on) out.push_back(l);
      on = on || l == "== part 4";
    }
    return out;
  }

  std::deque<LcDebugRecord> records_;
};

constexpr uint8_t T = 0xD4, N = 0xCE;

TEST_F(DebugPart, BlocksTypesAndLabels) {
  type_names = {{3, "point"}};
  types({{0x200, {N, 3, 'S', 4, 1, 'x', T, 0x10, 0, 1, 'y', T, 0x10, 2}},
         {0x201, {N, 0, 'P', T, 0x82, 0x02, 0x00}}});
  open(3, {"m"});
  open(5, {"m.c"});
  name(40, "origin");
  attribute(40, {0x201, 8});
  value(40, 0x10000);
  open(4, {"main"}, {2, 0}, 0xFF0000);
  name(41, "i");
  attribute(41, {16, 1, 0xFFFFFFFE});
  attribute(42, {0, 7, 3, 0});
  value(42, 0xFF0000);
  close(0xFF0003);
  close();
  open(11, {""}, {1, 1}, 0xFF0000);
  close(4);
  close();
  open(1, {"dropped types unit"});  // its types come from the merging
  name(50, "never");
  close();

  setup(1);
  section("code", 0xFF0000, 4);
  format_begin(1);
  lc_write_debug_part(lc.output_stream, true, {{"__lc_bs", 0x21}, {"__lc_es", 0x85}});
  format_end(1);
  EXPECT_EQ(debug_part(), (Lines{
                              "BB1 \"types\"",
                              "  NN 2 \"point\"",
                              "  TY 0x100 N2 S 4 \"x\" 16 0 \"y\" 16 2",
                              "  TY 0x101 N0 P 0x100",
                              "BE",
                              "BB3 \"m\"",
                              "  BB5 \"m.c\"",
                              "    NN 3 \"origin\"",
                              "    ATN 3 0x101 8",
                              "    AS N3 0x10000",
                              "    BB4 \"main\" 2 0 0xFF0000",
                              "      NN 4 \"i\"",
                              "      ATN 4 16 1 0xFFFFFFFE",
                              "      ATN 5 0 7 3 0",
                              "      AS N5 0xFF0000",
                              "    BE 0xFF0003",
                              "  BE",
                              "  BB11 \"\" 1 1 0xFF0000",
                              "  BE 4",
                              "BE",
                              "BB10 \"__lc_\" \"\" 0 \"\"",
                              "  NN 6 \"__lc_bs\"",
                              "  ATN 6 0 19",
                              "  AS N6 33",
                              "  NN 7 \"__lc_es\"",
                              "  ATN 7 0 19",
                              "  AS N7 133",
                              "BE",
                          }))
      << "the dump checks every block size too";
}

}  // namespace

namespace {

TEST_F(DebugPart, VariantFormWritesTypesAsLevelOneBlocksAndNoLocatorModule) {
  type_names = {{3, "count_t"}};
  types({{0x200, {N, 3, 'T', T, 0x10}}});
  setup(0);
  section("code", 0xFF0000, 4);
  format_begin(0);
  format_debug(0);
  format_end(0);
  EXPECT_EQ(debug_part(), (Lines{"BB2 \"types\"", "  NN 0 \"count_t\"", "  TY 0x100 N0 T 16", "BE"}));
}

}  // namespace
