// The value printer over simulator memory: the rows of
// display_test_rows.txt (expected texts computed by display_test_rows.py
// from the printer's rules with Python's C-style conversions), then the
// format parse and the string readers.
#include "kernel/display.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/expr_fetch.h"
#include "kernel/expr_names.h"
#include "kernel/lexer.h"
#include "sim/ee.h"
#include "sim/ee_testing.h"

namespace {

// Runs the printer against the simulator's memory and compares the captured text. The fixture
// starts the simulator once for the suite; Fill loads the bytes a test needs at this address, and
// Object builds a typed record that points there. Table rows pass through Split, Object,
// ParseFormat, PrintValue and Unescape, while the other tests spell out their expected results.
// Simulator memory and the last display outlive a single test, so a test that reads memory fills
// it first.
constexpr uint32_t kAddr = 0x10200;  // xdat:0x200

class DisplayTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitTargetForTests();
    ee_init();
  }
  static void TearDownTestSuite() { ee_exit(); }

  // Target memory at kAddr: the bytes, then 0xff.
  static void Fill(const std::vector<uint8_t>& bytes) {
    // The whole 96 bytes are rewritten, so nothing from an earlier test shows through, and 0xff
    // does not end a string as 0 would. The bytes passed in must fit in these 96.
    std::vector<uint8_t> memory(96, 0xff);
    std::copy(bytes.begin(), bytes.end(), memory.begin());
    ee_write_block(kAddr, memory.data(), long(memory.size()));
  }
};

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept.
    if (s[i] == '\\' && i + 1 < s.size()) {
      ++i;
      out += s[i] == 'n' ? '\n' : s[i];
    } else {
      out += s[i];
    }
  }
  return out;
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  // The first four bars part name, type, hex bytes and format; the expected text takes the rest
  // and may hold bars itself. A row needs all four, as a missing one would set start back to 0.
  for (int i = 0; i < 4; ++i) {
    size_t bar = line.find('|', start);
    fields.push_back(line.substr(start, bar - start));
    start = bar + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

// An object of the row's type ("int", "int[12]") at kAddr.
Se Object(const std::string& name, const std::string& type) {
  static const std::map<std::string, int> kTypes = {
      {"char", btChar}, {"uchar", btUChar}, {"short", btShort}, {"ushort", btUShort},
      {"int", btInt},   {"uint", btUInt},   {"long", btLong},   {"ulong", btULong},
      {"float", btFloat}};
  Se v = seNil;
  size_t bracket = type.find('[');
  // Without a bracket the npos length takes the whole word; at() throws for a type that the table
  // does not list.
  v.SetBt(kTypes.at(type.substr(0, bracket)));
  if (bracket != std::string::npos) {
    PushTq(v, tqArray);
    // dim holds the highest index, so "int[12]" stores 11.
    v.dim[0] = std::stoi(type.substr(bracket + 1)) - 1;
  }
  // The record keeps a bare pointer, so the name must not depend on the string of the current row.
  v.name = name.empty() ? nullptr : InternName(name);
  v.SetSt(stGlobal);
  v.value = kAddr;
  return v;
}

TEST_F(DisplayTest, RowsOfTheTable) {
  std::ifstream in(TARN_SOURCE_DIR "/kernel/display_test_rows.txt");
  ASSERT_TRUE(in) << "display_test_rows.txt";
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = Split(line);
    std::vector<uint8_t> bytes;
    // Two hex digits make a byte: "0102" gives 1 and 2.
    for (size_t i = 0; i + 1 < f[2].size(); i += 2) bytes.push_back(uint8_t(std::stoi(f[2].substr(i, 2), nullptr, 16)));
    Fill(bytes);
    Se v = Object(f[0], f[1]);
    std::string got = Output([&] {
      // Parsing inside the capture puts the text of a format error into got, where a row can
      // expect it.
      DisplayFormat format = ParseFormat(f[3]);
      PrintValue(v, &format, true, true, 0);
    });
    EXPECT_EQ(got, Unescape(f[4])) << line;
    ++rows;
  }
  // An empty or shortened table would otherwise pass without comparing anything.
  EXPECT_GT(rows, 40);
}

TEST_F(DisplayTest, FormatParse) {
  struct Case {
    const char* text;
    int count, mode, length;
  } cases[] = {
      {"", 1, dmNatural, -1},      {"x", 1, dmHex, -1},        {"xl", 1, dmHex, 4},
      {"4x2", 4, dmHex, 2},        {"12ds", 12, dmDecimal, 2}, {"c5", 1, dmStringAt, 5},
      {"c1", 1, dmChar, 1},        {"c", 1, dmChar, 1},        {"s", 1, dmStringPtr, -1},
      {"f", 1, dmFixed, -1},       {"G", 1, dmShortest, 4},    {"3", 3, dmNatural, -1},
      {"t", 1, dmType, -1},        {"i", 1, dmInstruction, -1}, {"I", 1, dmSourceInstruction, -1},
      {"P", 1, dmProcedure, -1},   {"p", 1, dmLocation, -1},   {"32767n", 32767, dmNatural, -1},
  };
  // The lengths show what the parse fills in by itself: c counts as one byte, G takes the size of
  // the target's double, and c5 turns into a string of five.
  for (const Case& c : cases) {
    DisplayFormat f = ParseFormat(c.text);
    EXPECT_EQ(f.count, c.count) << c.text;
    EXPECT_EQ(f.mode, c.mode) << c.text;
    EXPECT_EQ(f.length, c.length) << c.text;
  }
  // A count alone keeps the mode; a failed parse changes nothing.
  DisplayFormat format{dmHex, 2, 4};
  std::string line = "7";
  SetLexCursor(line.c_str());
  ParseFormat(format);
  EXPECT_EQ(format.count, 7);
  EXPECT_EQ(format.mode, dmHex);
  line = "3x3";
  SetLexCursor(line.c_str());
  // The count 3 is read before the length fails, yet nothing is written until both are accepted,
  // so the 7 stays.
  EXPECT_EQ(Output([&] { ParseFormat(format); }), "Improper integer format length\n");
  EXPECT_EQ(format.count, 7);
  // The count read here is 0, below the smallest one allowed.
  EXPECT_EQ(Output([] { ParseFormat("0x"); }), "Improper display count\n");
}

TEST_F(DisplayTest, ConstantsPrintOnceUnlabelled) {
  DisplayFormat f = ParseFormat("4x");
  // The count of 4 falls to 1, and the int shows in four bytes, not in the two of its type.
  EXPECT_EQ(Output([&] { PrintValue(SeFLong(btInt, -1), &f, true, true, 0); }), "0xffffffff");
  f = ParseFormat("s");
  EXPECT_EQ(Output([&] { PrintValue(SeFLong(btLong, 0), &f, true, true, 0); }), "<null pointer>");
}

TEST_F(DisplayTest, ContinuingADisplay) {
  Fill({1, 2, 3, 4, 5, 6});
  Se v = Object("", "uchar");
  // Relies on no display having been made yet; PrintValue, which the tests above use, does not
  // touch the stored one.
  EXPECT_EQ(Output([] { ContinueDisplay(1, nullptr); }), "");
  // Each byte fills a column of 7 characters, and the next item then stands at 0x10202.
  EXPECT_EQ(Output([&] { ShowDisplay(v, ParseFormat("2d"), true); }), "010200h  1      2      \n");
  EXPECT_EQ(Output([] { ContinueDisplay(1, nullptr); }), "010202h  3      4      \n");
  DisplayFormat x = ParseFormat("xs");
  // The new length joins the bytes 5 and 6 into one item, which prints without padding because it
  // is alone.
  EXPECT_EQ(Output([&] { ContinueDisplay(1, &x); }), "010204h  0x506\n");
  // Goes back by the one two-byte item just shown and keeps its format, so the bytes 3 and 4
  // appear.
  EXPECT_EQ(Output([] { ContinueDisplay(-1, nullptr); }), "010202h  0x304\n");
  // The items' addresses; a constant leaves nothing to continue.
  EXPECT_EQ(Output([&] { ShowDisplay(v, ParseFormat("2"), false); }), "010200h     010201h     \n");
  EXPECT_EQ(Output([] { ShowDisplay(SeFLong(btInt, 5), DisplayFormat{}, true); }), "5\n");
  // The constant has also replaced the display that could be continued before it.
  EXPECT_FALSE(ContinueDisplay(1, nullptr));
}

TEST_F(DisplayTest, TargetStrings) {
  Fill({'a', 'b', 'c', 0, 'd'});
  // The count leaves out the NUL here, while ReadTargetString below includes it.
  EXPECT_EQ(Output([] { EXPECT_EQ(PrintTargetString(kAddr, 8, true), 3); }), "abc");
  EXPECT_EQ(Output([] { EXPECT_EQ(PrintTargetString(kAddr, 5, false), 5); }), "abc^@d");
  char buffer[8];
  EXPECT_EQ(ReadTargetString(kAddr, buffer, 8), 4);
  EXPECT_STREQ(buffer, "abc");
  // Without a NUL the last byte of the buffer ends the string.
  EXPECT_EQ(ReadTargetString(kAddr, buffer, 3), 3);
  EXPECT_STREQ(buffer, "ab");
  // A long string is read in blocks: more than one.
  std::vector<uint8_t> text(70, 'z');
  text.push_back(0);
  Fill(text);
  char big[100];
  // Two full blocks of 32, then the NUL at index 6 of the third: 64 + 6 + 1 = 71.
  EXPECT_EQ(ReadTargetString(kAddr, big, 100), 71);
  EXPECT_EQ(std::string(big), std::string(70, 'z'));
}

}  // namespace

namespace {

// A scope whose struct "node" holds an int and, down to a depth, a
// nested node: aux is the nesting depth left.
class NestScope : public ExprScope {
 public:
  std::vector<Se> Members(const Se& agg) override {
    Se n = seNil;
    n.name = InternName("n");
    n.SetSt(stMember);
    n.SetBt(btInt);
    n.value = agg.value;
    std::vector<Se> members{n};
    // Ends the nesting: an aux of 15 gives 15 levels, the last one without an inner node.
    if (agg.aux > 1) {
      // The copy keeps the address, so n reads the same two bytes at each level.
      Se inner = agg;
      inner.name = InternName("in");
      inner.SetSt(stMember);
      inner.aux = agg.aux - 1;
      members.push_back(inner);
    }
    return members;
  }
  const char* EnumTag(const Se&) override { return "node"; }
  int32_t AuxTypeSize(const Se&) override { return 2; }
};

TEST_F(DisplayTest, NestedStructuresIndentUpToTheCap) {
  Fill({0, 7});
  NestScope scope;
  SetExprScope(&scope);
  Se top = Object("top", "int");
  top.SetBt(btStruct);
  top.aux = 15;
  std::string dump = Output([&] { PrintValue(top, nullptr, true, true, 0); });
  // The scope is a local object, so it is taken out before the assertions, which can leave the
  // test early.
  SetExprScope(nullptr);
  InstallProgramScope();
  std::istringstream lines(dump);
  std::vector<std::string> n_lines;
  for (std::string line; std::getline(lines, line);)
    if (line.find("n = 7;") != std::string::npos) n_lines.push_back(line);
  ASSERT_EQ(n_lines.size(), 15u);
  // Levels 14 and 15 would take 56 and 60 blanks and stop at 53.
  for (size_t level = 1; level <= 15; ++level)
    EXPECT_EQ(n_lines[level - 1], std::string(std::min<size_t>(4 * level, 53), ' ') + "n = 7;") << level;
  EXPECT_EQ(dump.substr(0, 19), "top = struct node {");
  EXPECT_EQ(dump.substr(dump.size() - 6), "\n} top");
}

TEST_F(DisplayTest, Declarations) {
  struct Case {
    std::vector<int> levels;  // innermost first
    const char* text;
  } cases[] = {
      {{}, "global int v"},
      {{tqPtr}, "global int xdat *v"},
      {{tqArray}, "global int v[4]"},
      {{tqPtr, tqArray}, "global int xdat *v[4]"},
      {{tqArray, tqPtr}, "global int (xdat *v)[4]"},
      {{tqProc, tqPtr}, "global int (xdat *v)()"},
  };
  for (const Case& c : cases) {
    Se v = Object("v", "int");
    for (int q : c.levels) {
      // The bound goes to the level about to be pushed, whose index is the depth before the push.
      // Pointers and functions get one too, but their text does not show it.
      v.dim[TqDepth(v)] = 3;
      PushTq(v, q);
    }
    EXPECT_EQ(Output([&] { TypeOf(v, 0); }), c.text);
  }
  Se p = Object("p", "char");
  PushTq(p, tqPtr);
  SetPq(p, 0, pqIdat);
  EXPECT_EQ(Output([&] { TypeOf(p, 0); }), "global char idat *p");
}

}  // namespace
