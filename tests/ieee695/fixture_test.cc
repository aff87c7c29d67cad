#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ieee695/builder.h"
#include "tests/ieee695/dump.h"

namespace {

using namespace ieee695;

// A small C program: two sections, a public, types, one module with a
// global procedure (parameters, locals, a nested block, lines) and a static
// one, and the locator's labels.
Program demo() {
  Program p;
  p.module = "demo";
  Section code{"CODE", 0xFF0000, 0, {}};
  for (int i = 0; i < 0x30; ++i) code.data.push_back(uint8_t(0xE0 + (i & 0x1F)));
  p.sections.push_back(code);
  p.sections.push_back({"DATA", 0x10000, 16, {}});
  p.publics.push_back({"main", 0xFF0010});

  Type point{'S', "point", T_INT, 4, false, {{"x", T_INT, 0}, {"y", T_INT, 2}}, {}};
  uint32_t t_point = p.add_type(point);
  uint32_t t_ppoint = p.add_type({'P', "", t_point, 0, false, {}, {}});
  uint32_t t_arr = p.add_type({'Z', "", T_CHAR, 9, false, {}, {}});
  uint32_t t_fn = p.add_type({'x', "", T_INT, 0, false, {}, {T_INT, t_ppoint}});
  p.add_type({'N', "color", 0, 0, false, {{"red", 0, 0}, {"green", 0, 1}}, {}});
  p.add_type({'T', "uint8", T_UCHAR, 0, false, {}, {}});

  Proc main_{"main", false, t_fn, 4, 0xFF0010, 0xFF002F, {}, {}, {}};
  main_.vars = {{Var::Auto, "a", T_INT, 4},
                {Var::Register, "p", t_ppoint, 6},
                {Var::Auto, "i", T_INT, -2}};
  main_.blocks.push_back({0xFF0018, 0xFF0020, {{Var::Auto, "j", T_INT, -4}}, {}});
  main_.lines = {{10, 0xFF0010}, {11, 0xFF0018}, {12, 0xFF0028, 5}};
  Proc helper{"helper", true, 0, 0, 0xFF0000, 0xFF000F, {}, {}, {{3, 0xFF0000}}};
  SourceFile file{"demo.c",
                  {{Var::Global, "counter", T_INT, 0x10000}, {Var::Static, "buf", t_arr, 0x10002},
                   {Var::Constant, "limit", T_INT, 7}},
                  {main_, helper}};
  p.modules.push_back({"demo", {file}, 1, 0xFF0000, 0x30});
  p.lc_labels = {{Var::Label, "__lc_bs", 0, 0x21}, {Var::Label, "__lc_es", 0, 0xFF}};
  p.start = 0xFF0010;
  return p;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

TEST(Ieee695Fixture, AbsoluteFileReadsBackRecordByRecord) {
  std::string error;
  std::vector<uint8_t> bytes = build(demo(), &error);
  ASSERT_FALSE(bytes.empty()) << error;
  const std::string code_bytes =
      " E0 E1 E2 E3 E4 E5 E6 E7 E8 E9 EA EB EC ED EE EF F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF"
      " E0 E1 E2 E3 E4 E5 E6 E7 E8 E9 EA EB EC ED EE EF";
  EXPECT_EQ(joined(dump(bytes)),
            "MB 80C251 demo\n"
            "AD 8 3 M\n"
            "AS W0 set\n"
            "AS W1 set\n"
            "AS W2 set\n"
            "AS W3 set\n"
            "AS W4 set\n"
            "AS W5 set\n"
            "AS W6 set\n"
            "AS W7 set\n"
            "== part 0\n"
            "NN 0 \"\"\n"
            "ATN 0 0 37 1 1\n"
            "ATN 0 0 38 1\n"
            "== part 1\n"
            "NN 1 \"\"\n"
            "ATN 1 0 50 0x7A0 9 15 10 15 0\n"
            "== part 2\n"
            "ST 1 A S \"CODE\"\n"
            "AS L1 0xFF0000\n"
            "AS S1 48\n"
            "ST 2 A S \"DATA\"\n"
            "AS L2 0x10000\n"
            "AS S2 16\n"
            "== part 3\n"
            "NI 0 \"main\"\n"
            "ATI 0 0 8 0\n"
            "AS I0 0xFF0010\n"
            "== part 4\n"
            "BB1 \"types\"\n"
            "  NN 2 \"point\"\n"
            "  TY 0x100 N2 S 4 \"x\" 16 0 \"y\" 16 2\n"
            "  TY 0x101 N0 P 0x100\n"
            "  TY 0x102 N0 Z 19 9\n"
            "  TY 0x103 N0 x 0 0 0 16 2 16 0x101 0\n"
            "  NN 3 \"color\"\n"
            "  TY 0x104 N3 N \"red\" 0 \"green\" 1\n"
            "  NN 4 \"uint8\"\n"
            "  TY 0x105 N4 T 3\n"
            "BE\n"
            "BB3 \"demo\"\n"
            "  BB5 \"demo.c\"\n"
            "    NN 5 \"counter\"\n"
            "    ATN 5 16 8\n"
            "    AS N5 0x10000\n"
            "    NN 6 \"buf\"\n"
            "    ATN 6 0x102 3\n"
            "    AS N6 0x10002\n"
            "    NN 7 \"limit\"\n"
            "    ATN 7 16 16 7\n"
            "    BB4 \"main\" 4 0x103 0xFF0010\n"
            "      NN 8 \"a\"\n"
            "      ATN 8 16 1 4\n"
            "      NN 9 \"p\"\n"
            "      ATN 9 0x101 2 6\n"
            "      NN 10 \"i\"\n"
            "      ATN 10 16 1 0xFFFFFFFE\n"
            "      BB6 \"\" 0 0 0xFF0018\n"
            "        NN 11 \"j\"\n"
            "        ATN 11 16 1 0xFFFFFFFC\n"
            "      BE 0xFF0020\n"
            "      ATN 12 0 7 10 0\n"
            "      AS N12 0xFF0010\n"
            "      ATN 13 0 7 11 0\n"
            "      AS N13 0xFF0018\n"
            "      ATN 14 0 7 12 5\n"
            "      AS N14 0xFF0028\n"
            "    BE 0xFF002F\n"
            "    BB6 \"helper\" 0 0 0xFF0000\n"
            "      ATN 15 0 7 3 0\n"
            "      AS N15 0xFF0000\n"
            "    BE 0xFF000F\n"
            "  BE\n"
            "  BB11 \"\" 1 1 0xFF0000\n"
            "  BE 48\n"
            "BE\n"
            "BB10 \"__lc_\" \"\" 0 \"\"\n"
            "  NN 16 \"__lc_bs\"\n"
            "  ATN 16 0 19\n"
            "  AS N16 33\n"
            "  NN 17 \"__lc_es\"\n"
            "  ATN 17 0 19\n"
            "  AS N17 255\n"
            "BE\n"
            "== part 5\n"
            "SB 1\n"
            "AS P1 0xFF0000\n"
            "LD 48" + code_bytes + "\n"
            "== part 6\n"
            "AS G ( 0xFF0010 )\n"
            "== part 7\n"
            "ME\n");

  // The same on every run.
  EXPECT_EQ(build(demo()), bytes);
}

TEST(Ieee695Fixture, TheDumpFindsWhatAWriterGetsWrong) {
  Program p = demo();
  p.types.clear();
  p.modules[0].files[0].procs.clear();
  std::vector<uint8_t> good = build(p);
  ASSERT_FALSE(good.empty());
  auto errors = [](const std::vector<uint8_t>& b) {
    std::string s;
    for (const std::string& l : dump(b))
      if (l.rfind("error:", 0) == 0) s += l + "\n";
    return s;
  };
  EXPECT_EQ(errors(good), "");

  // A block size one short.
  std::vector<uint8_t> bad = good;
  for (size_t i = 0; i + 6 < bad.size(); ++i)
    if (bad[i] == 0xF8 && bad[i + 1] == 3) {
      --bad[i + 6];
      break;
    }
  EXPECT_NE(errors(bad).find("has size"), std::string::npos) << errors(bad);

  // A directory offset that misses the start of its part.
  bad = good;
  bad[14 + 5 * 8 + 7] += 1;  // AS W5's low byte
  EXPECT_NE(errors(bad).find("error: part 5 offset"), std::string::npos) << errors(bad);

  // A load record counted as a two-byte number.
  EXPECT_NE(errors({0xE0, 0x01, 'p', 0x01, 'm', 0xED, 0x81, 0x80, 0x00}).find("LD count"),
            std::string::npos);
}

TEST(Ieee695Fixture, ProgramsWithoutDebugOrStart) {
  Program p;
  p.sections.push_back({"CODE", 0, 0, std::vector<uint8_t>(300, 0x11)});
  p.debug = false;
  std::vector<uint8_t> bytes = build(p);
  std::string text = joined(dump(bytes));
  EXPECT_NE(text.find("AS W4 0\n"), std::string::npos);
  EXPECT_NE(text.find("AS W6 0\n"), std::string::npos);
  EXPECT_EQ(text.find("error"), std::string::npos) << text;
  EXPECT_EQ(text.find("== part 4"), std::string::npos);
  // 300 bytes in load records of at most 127.
  EXPECT_NE(text.find("LD 127"), std::string::npos);
  EXPECT_NE(text.find("LD 46"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 13), "== part 7\nME\n");
}

TEST(Ieee695Fixture, TextDescriptionGivesTheSameFile) {
  const char* text = R"(# the demo program in the front end's words
module demo
section CODE 0xFF0000
bytes E0 E1 E2 E3 E4 E5 E6 E7 E8 E9 EA EB EC ED EE EF F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF
bytes E0 E1 E2 E3 E4 E5 E6 E7 E8 E9 EA EB EC ED EE EF
section DATA 0x10000 16
public main 0xFF0010
type point struct point 4
member x int 0
member y int 2
type ppoint pointer point
type arr array char 9
type fn function int int ppoint
type color enum color
member red 0
member green 1
type uint8 typedef uchar
mod demo code 1 0xFF0000 0x30
file demo.c
global counter int 0x10000
static buf arr 0x10002
const limit int 7
proc main 0xFF0010 0xFF002F frame 4 type fn
param a int 4
register p ppoint 6
local i int -2
block 0xFF0018 0xFF0020
local j int -4
end
line 10 0xFF0010
line 11 0xFF0018
line 12 0xFF0028 5
end
proc helper 0xFF0000 0xFF000F static
line 3 0xFF0000
end
label __lc_bs 0x21
label __lc_es 0xFF
start 0xFF0010
)";
  Program p;
  std::string error;
  ASSERT_TRUE(parse_program_text(text, p, &error)) << error;
  EXPECT_EQ(build(p), build(demo()));

  struct {
    const char* text;
    const char* error;
  } bad[] = {
      {"proc f 1 2", "line 1: proc outside a file"},
      {"section S 0\nbytes 1FF", "line 2: bad byte '1FF'"},
      {"type t pointer nosuch", "line 1: unknown type 'nosuch'"},
      {"mod m\nfile f\nproc f 1 x", "line 3: bad number 'x'"},
      {"end", "line 1: end without proc or block"},
      {"frobnicate", "line 1: unknown directive 'frobnicate'"},
  };
  for (auto& b : bad) {
    Program q;
    EXPECT_FALSE(parse_program_text(b.text, q, &error)) << b.text;
    EXPECT_EQ(error, b.error);
  }
}

}  // namespace
