// The IEEE-695 writers through the format table, read back with the
// independent dump: the module's parts, the data records, the spool file
// and the variant form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <csignal>
#include <unistd.h>

#include "locator/formats/lc_format_testing.h"
#include "objlib/i3e_sect.h"
#include "platform/files.h"
#include "tests/ieee695/dump.h"

namespace {

using lc_testing::FormatTest;
using lc_testing::number_cell;
using Lines = std::vector<std::string>;

// Points TMPDIR at a directory of the test's own, so that the spool file of format 1 lands where a
// test can look for it and nothing else gets in the way.
class Ieee : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    setenv("QEL_VELMORA", "", 1);
    // The helper makes a file, but only its unique name is wanted: the file goes and a directory
    // takes its place.
    tmp_ = platform::make_temp_file("lc_ieee_");
    std::filesystem::remove(tmp_);
    std::filesystem::create_directory(tmp_);
    // open_spool reads TMPDIR at the begin step, so a test may still change it up to format_begin.
    setenv("TMPDIR", tmp_.c_str(), 1);
  }
  void TearDown() override {
    FormatTest::TearDown();
    std::filesystem::remove_all(tmp_);
    unsetenv("TMPDIR");
    unsetenv("QEL_VELMORA");
  }

  // An object of the run and its publics.
  LcInputFile* object(const char* name) {
    // Inputs are appended at the tail, so the list keeps the order of the calls; a null last_input
    // means an empty list.
    LcInputFile* f = lc_new_input_file();
    f->name = lc_keep_text(name);
    f->kind = LC_KIND_OBJECT;
    if (lc.last_input)
      lc.last_input->next = f;
    else
      lc.first_input = f;
    lc.last_input = f;
    return f;
  }
  // Puts the symbol at the head of the file's chain, so the chain runs backwards: after _main and
  // _helper it starts with _helper. StandardFormModule still expects _main as NI 0.
  void define(LcInputFile* f, const char* name, uint64_t value) {
    LcSymbol* s = lc_enter_symbol(name);
    s->file = f;
    s->file_next = f->symbols;
    f->symbols = s;
    lc_testing::set_value(s, number_cell(value));
  }

  Lines dump() { return ieee695::dump(output_bytes()); }
  // The dump from the line `from` on, LD records shortened to their counts.
  Lines data_part() {
    Lines all = dump(), out;
    bool on = false;
    for (const std::string& l : all) {
      // Once set, `on` stays set, so parts 6 and 7 are kept along with the data part.
      on = on || l == "== part 5";
      // The search starts behind "LD ", so it finds the blank after the count: "LD 8 00 01"
      // becomes "LD 8".
      if (on) out.push_back(l.rfind("LD ", 0) == 0 ? l.substr(0, l.find(' ', 3)) : l);
    }
    return out;
  }
  // Gives the first line with this start, or an empty string, which then fails the caller's
  // comparison.
  std::string dump_line(const std::string& start) {
    for (const std::string& l : dump())
      if (l.rfind(start, 0) == 0) return l;
    return "";
  }
  std::filesystem::path tmp_;
};

// Compares the whole dump of a small module, so a part that is missing, doubled or out of order
// shows up, as does a directory slot W0 to W7 left unset.
TEST_F(Ieee, StandardFormModule) {
  LcInputFile* m = object("m.out");
  define(m, "_main", 0x100);
  define(m, "_helper", 0x104);
  // The begin step takes the module name from here without directory and extension, hence "hello"
  // in the MB line.
  lc.output_name = "out/hello.abs";
  setup(1);
  int code = section("code", 0x100, 8);
  // Nothing is written to this section, so it appears in part 2 (0x21 as 33) but gets no SB in
  // part 5.
  int data = section("data", 0x21, 2);
  i3e_sect_record(data)->align = 2;
  // Must come before format_begin, which emits the externals of part 3.
  lc_publish_publics();
  format_begin(1);
  format_debug(1);
  write_at(code, 0x100, run_of(8));
  // The end step folds the start label, so it has to be set before format_end; it becomes the AS G
  // line of part 6.
  set_start(0x100);
  format_end(1);
  EXPECT_EQ(dump(), (Lines{
                        "MB 251B hello",
                        "AD 8 3 M",
                        "AS W0 set",
                        "AS W1 set",
                        "AS W2 set",
                        "AS W3 set",
                        "AS W4 set",
                        "AS W5 set",
                        "AS W6 set",
                        "AS W7 set",
                        "== part 0",
                        "NN 0 \"\"",
                        "ATN 0 0 37 1 1",
                        "ATN 0 0 38 1",
                        "== part 1",
                        "NN 1 \"\"",
                        "ATN 1 0 50 0x7A0 9 15 10 15 0",
                        "== part 2",
                        "ST 1 A S \"code\"",
                        "AS L1 0x100",
                        "AS S1 8",
                        "ST 2 A S \"data\"",
                        "SA 2 2",
                        "AS L2 33",
                        "AS S2 2",
                        "== part 3",
                        "NI 0 \"_main\"",
                        "ATI 0 0 8 0",
                        "AS I0 0x100",
                        "NI 1 \"_helper\"",
                        "ATI 1 0 8 0",
                        "AS I1 0x104",
                        "== part 4",
                        "BB10 \"__lc_\" \"\" 0 \"\"",  // the section table's labels
                        "BE",
                        "== part 5",
                        "SB 1",
                        "AS P1 0x100",
                        "LD 8 00 01 02 03 04 05 06 07",
                        "== part 6",
                        "AS G ( 0x100 )",
                        "== part 7",
                        "ME",
                    }));
  EXPECT_EQ(messages(), "");
}

struct Write {
  int section;  // 1 code at 0x100, 2 data at 0x800
  uint64_t address;
  size_t count;
};

// One run of format 1: the sub-option, the writes in order, the dump from part 5 on with LD lines
// cut to their counts, and the message expected, empty for none.
struct DataCase {
  const char* name;
  const char* sub;
  std::vector<Write> writes;
  Lines expect;  // from the data part on
  const char* message;
};

// With b16, the 20 bytes split into 16 and 4. The 4 stay pending and the next 8 join them; 12 and
// 8 would exceed 16, so LD 12 goes out and the last 8 wait for the end step. In the gap case the
// next address would be 0x104, so 0x105 needs a new AS P. In the interleaved case the return to
// section 1 at 0x104 follows on from its first write, yet the change of section still costs an SB
// and an AS P.
const DataCase data_cases[] = {
    {"default records of 124 bytes",
     "",
     {{1, 0x100, 300}},
     {"== part 5", "SB 1", "AS P1 0x100", "LD 124", "LD 124", "LD 52", "== part 7", "ME"},
     ""},
    {"b16",
     "b16",
     {{1, 0x100, 20}, {1, 0x114, 8}, {1, 0x11C, 8}},
     // A piece that the pending bytes cannot take flushes them first.
     {"== part 5", "SB 1", "AS P1 0x100", "LD 16", "LD 12", "LD 8", "== part 7", "ME"},
     ""},
    {"b200 is cut to 127",
     "b200",
     {{1, 0x100, 300}},
     {"== part 5", "SB 1", "AS P1 0x100", "LD 127", "LD 127", "LD 46", "== part 7", "ME"},
     "tarnloc W100 (2): Maximum buffer size for IEEE 695 is 127 (Adjusted)"},
    {"a gap of one MAU",
     "",
     {{1, 0x100, 4}, {1, 0x105, 4}},
     {"== part 5", "SB 1", "AS P1 0x100", "LD 4", "AS P1 0x105", "LD 4", "== part 7", "ME"},
     ""},
    {"interleaved sections",
     "",
     {{1, 0x100, 4}, {2, 0x800, 2}, {1, 0x104, 4}},
     {"== part 5", "SB 1", "AS P1 0x100", "LD 4", "SB 2", "AS P2 0x800", "LD 2", "SB 1",
      "AS P1 0x104", "LD 4", "== part 7", "ME"},
     ""},
};

class IeeeData : public Ieee, public ::testing::WithParamInterface<DataCase> {};

TEST_P(IeeeData, Records) {
  const DataCase& c = GetParam();
  setup(1, c.sub);
  // Slot 0 is a filler, so that the section numbers of the cases index the array directly. A
  // braced list is evaluated from left to right, so code is created before data, as the SB 1 and
  // SB 2 lines require.
  int sections[] = {0, section("code", 0x100, 0x200), section("data", 0x800, 0x10)};
  format_begin(1);
  for (const Write& w : c.writes) write_at(sections[w.section], w.address, run_of(w.count));
  format_end(1);  // no start label: the module end follows the data
  EXPECT_EQ(data_part(), c.expect);
  // Without a start label there is no part 6, and its directory slot must hold 0.
  EXPECT_NE(std::find(dump().begin(), dump().end(), "AS W6 0"), dump().end());
  std::string m = messages();
  if (*c.message)
    EXPECT_EQ(m.substr(0, m.find_last_not_of(" \n") + 1), c.message);
  else
    EXPECT_EQ(m, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, IeeeData, ::testing::ValuesIn(data_cases), lc_testing::CaseName());

TEST_F(Ieee, LoadItemsOfLeastSignificantFirstObjectsAreReordered) {
  lc_target.order = 'L';
  setup(1);
  int code = section("code", 0x100, 0x10);
  format_begin(1);
  write_at(code, 0x100, {1, 2}, 0);
  // Five bytes do not reverse as a whole: the first four turn into 04 03 02 01 and the odd fifth
  // stays behind them.
  write(code, {1, 2, 3, 4, 5}, 0);
  write(code, {1, 2}, 1);  // LD data as it is
  format_end(1);
  // The three writes follow on from each other, so their 2, 5 and 2 bytes share one LD record of
  // 9.
  EXPECT_EQ(dump_line("LD"), "LD 9 02 01 04 03 02 01 05 01 02");
}

TEST_F(Ieee, SpoolFileInTmpdirIsRemovedAtExit) {
  // The V005 message checked below is a verbose one.
  lc.verbose = 1;
  setup(1);
  section("code", 0x100, 4);
  format_begin(1);
  ASSERT_NE(lc.spool_stream, nullptr);
  // A copy of the path, since it is still needed after exit_locator has run.
  std::filesystem::path spool = lc.temp_name;
  EXPECT_EQ(spool.parent_path(), tmp_);
  EXPECT_EQ(spool.filename().string().substr(0, 2), "CD");
  EXPECT_EQ(spool.filename().string().size(), 8u);
  EXPECT_TRUE(std::filesystem::exists(spool));
  EXPECT_EQ(run([] { exit_locator(); }), 0);
  EXPECT_FALSE(std::filesystem::exists(spool));
  EXPECT_NE(messages().find("tarnloc V005 (1): Removing file " + spool.string()), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(tmp_));
}

TEST_F(Ieee, SpoolFileThatCannotBeMadeIsFatal) {
  // The directory does not exist, so no file can be made. Its trailing slash must be dropped, or
  // the message would show two slashes before CDXXXXXX.
  setenv("TMPDIR", (tmp_ / "none/").c_str(), 1);
  setup(1);
  EXPECT_EQ(run([] { format_begin(1); }), 2);
  EXPECT_EQ(messages().substr(0, messages().find_last_not_of(" \n") + 1),
            "tarnloc F400 (0): Cannot create file " + (tmp_ / "none/CDXXXXXX").string());
}

// Only the end step runs under run(): the data goes to the spool file, and the output's failure is
// expected to surface when the end step finishes the output.
TEST_F(Ieee, OutputThatFailsOrCannotSeekIsFatal) {
  struct Target {
    const char* name;
    FILE* (*open)();
  } targets[] = {
      {"/dev/full", [] { return std::fopen("/dev/full", "wb"); }},
      {"a pipe", [] {
         // A pipe cannot seek, so the directory cannot be patched. Its read end is closed as well,
         // so writes to it fail.
         int fd[2];
         if (pipe(fd) != 0) return static_cast<FILE*>(nullptr);
         close(fd[0]);
         // Without this, a write to the pipe would kill the test process instead of returning an
         // error.
         signal(SIGPIPE, SIG_IGN);
         return fdopen(fd[1], "wb");
       }},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    if (lc.output_stream) std::fclose(lc.output_stream);
    lc.output_stream = t.open();
    ASSERT_NE(lc.output_stream, nullptr);
    // The fatal message names the output, so the name must match the target.
    lc.output_name = t.name;
    setup(1);
    int code = section("code", 0x100, 4);
    format_begin(1);
    write_at(code, 0x100, run_of(4));
    EXPECT_EQ(run([] { format_end(1); }), 2);
    EXPECT_NE(messages().find(std::string("F400 (0): Cannot create file ") + t.name), std::string::npos);
    // Clears the code that the fatal exit left, before the next target runs.
    lc.exit_code = 0;
  }
}

TEST_F(Ieee, VariantForm) {
  LcInputFile* m = object("m.out");
  define(m, "_main", 0x100);
  setup(0);
  int code = section("code", 0x100, 0x40);
  lc_publish_publics();
  format_begin(0);
  // The variant form writes its data straight to the output, so neither a spool stream nor a
  // temporary name may exist.
  EXPECT_EQ(lc.spool_stream, nullptr);
  EXPECT_EQ(lc.temp_name, "");
  // One item more than an LR record takes: 16 fill the first record and the 17th, 01 10, opens a
  // second.
  for (int i = 0; i < 17; ++i) write(code, {0x01, uint8_t(i)}, 0);  // load items
  // An LD record closes the open LR record, so the 0C item after it needs an LR of its own
  // although the second one held a single item.
  write(code, {0x0A, 0x0B}, 1);
  write(code, {0x0C}, 0);
  format_debug(0);  // no "__lc_" module in this form
  format_end(0);
  Lines items;
  // BB and ATN lines are collected too, though none is expected: a debug module or an attribute
  // record in this form would make the comparison fail.
  for (const std::string& l : dump())
    if (l.rfind("LR", 0) == 0 || l.rfind("LD", 0) == 0 || l.rfind("CO", 0) == 0 ||
        l.rfind("DT", 0) == 0 || l.rfind("BB", 0) == 0 || l.rfind("ATN", 0) == 0)
      items.push_back(l);
  Lines expect = {"CO 37 \"Object version: 1.1\"", "CO 38 \"Object format: Absolute\"",
                  "DT 0x7A0 9 15 10 15 0", "CO 53 \"Qual_host\"", "CO 54 \"MCS251 locator\""};
  expect.push_back("LR 2: 01 00 | 2: 01 01 | 2: 01 02 | 2: 01 03 | 2: 01 04 | 2: 01 05 | "
                   "2: 01 06 | 2: 01 07 | 2: 01 08 | 2: 01 09 | 2: 01 0A | 2: 01 0B | 2: 01 0C | "
                   "2: 01 0D | 2: 01 0E | 2: 01 0F");
  expect.push_back("LR 2: 01 10");
  expect.push_back("LD 2 0A 0B");
  expect.push_back("LR 1: 0C");
  EXPECT_EQ(items, expect);
}

}  // namespace
