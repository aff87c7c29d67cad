/*
 * Checks the reader by turning a whole text into one string of tokens and comparing that string
 * with the wanted one. The helper reads the text through an in-memory stream, and frees the model
 * before and after, so that no case sees names or state left by another. Attribute letters are not
 * tokens here and are tested by calling their routine directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "objlib/eel_lex.h"
#include "objlib/eel_model.h"

namespace {

// The tokens of text, one word each: "id:TEXT", "num:HEX", "kw:TOKEN" or
// "ch:C".
std::string tokens(const std::string& text) {
  eel_free_model();
  FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  eel_dsc_open(f, "t");
  std::string out;
  for (int t; (t = eel_dsc_token()) != 0;) {
    if (!out.empty()) out += ' ';
    char buf[40];
    if (t == EEL_T_IDENT)
      out += "id:" + std::string(eel_dsc_lval.str);
    else if (t == EEL_T_NUMBER) {
      // The value is printed in hex, then the code byte of the number: 16k gives "num:4000/82".
      // Both parts must match, so a change of number encoding fails here even when the value is
      // right.
      std::snprintf(buf, sizeof buf, "num:%llx/%02x", static_cast<unsigned long long>(i3e_num_value(eel_dsc_lval.num)),
                    eel_dsc_lval.num->code);
      out += buf;
    } else if (t > 256) {
      // Keywords show as their token number, so the wanted strings must follow when the token
      // values are renumbered.
      out += "kw:" + std::to_string(t);
    } else {
      out += "ch:" + std::string(1, char(t));
    }
  }
  eel_dsc_close_all();
  eel_free_model();
  return out;
}

struct Case {
  const char* text;
  const char* want;
};

// Suffixes multiply by powers of 1024, so 16k is 0x4000. A word that does not read as a number
// from end to end becomes an identifier: 08 has a digit that is not octal, and 10K has a suffix in
// the wrong case.
TEST(EelLex, NumbersAndWords) {
  const Case cases[] = {
      {"16k 1M 2G", "num:4000/82 num:100000/83 num:80000000/84"},
      {"-1", "num:ffffffffffffffff/88"},
      {"0x 0 077 0x8000 0X1f", "num:0/8f num:0/8f num:3f/8f num:8000/82 num:1f/8f"},
      {"08 10K 0x1g k -k -", "id:08 id:10K id:0x1g id:k id:-k id:-"},
      {"0x1G", "num:40000000/84"},
      {"18446744073709551617", "num:1/8f"},  // 2^64 + 1: the bits above 64 are lost
      {"4000000000 3999999999", "num:ee6b2800/84 num:ee6b27ff/84"},
      {"a.b-c\\d:e/f?g_h*", "id:a.b-c\\d:e/f?g_h*"},
  };
  for (const Case& c : cases) EXPECT_EQ(tokens(c.text), c.want) << c.text;
}

// A '#' at the start of a line hides the rest of that line, but after other text it is an ordinary
// character.
TEST(EelLex, CommentsAndCharacters) {
  const Case cases[] = {
      {"a/*x\ny*/b", "id:ab"},  // a comment between two word characters joins them
      {"#x y\nz", "id:z"},
      {"a # b", "id:a ch:# id:b"},
      {"a // b\nc", "id:a id:c"},
      {"x;y{=}", "id:x ch:; id:y ch:{ ch:= ch:}"},
      {"a\r\nb", "id:a id:b"},
  };
  for (const Case& c : cases) EXPECT_EQ(tokens(c.text), c.want) << c.text;
}

// Some short and long spellings share a token (addr and address are both 257), while mem and
// memory are two different ones.
TEST(EelLex, KeywordsAreExactAndNeverQuoted) {
  EXPECT_EQ(tokens("amode \"amode\" Amode"), "kw:259 id:amode id:Amode");
  EXPECT_EQ(tokens("mem memory addr address leng length asse assert"),
            "kw:277 kw:278 kw:257 kw:257 kw:273 kw:273 kw:260 kw:260");
  EXPECT_EQ(tokens("load_mod table start regsfr"), "kw:274 kw:299 kw:297 kw:287");
  EXPECT_EQ(eel_dsc_keyword("cluster")->token, EEL_T_CLUSTER);
  EXPECT_EQ(eel_dsc_keyword("clusters"), nullptr);
}

TEST(EelLex, QuotedNamesKeep79Characters) {
  std::string name(100, 'q');
  EXPECT_EQ(tokens("\"" + name + "\" next"), "id:" + std::string(79, 'q') + " id:next");
  EXPECT_EQ(tokens("\"two words\""), "id:two words");
}

// The value is read as description text, not as one name: "space S" yields a keyword and an
// identifier. An unset variable yields nothing, so the x and y around it join.
TEST(EelLex, EnvironmentReferences) {
  setenv("TARN_DSC_VAR", "space S", 1);
  setenv("Q", "bus", 1);
  unsetenv("TARN_DSC_NONE");
  EXPECT_EQ(tokens("$(TARN_DSC_VAR) $Q x$(TARN_DSC_NONE)y"), "kw:294 id:S kw:263 id:xy");
}

// The bits start from initial, and number is the decimal value picked out of the letters.
struct Attr {
  const char* text;
  uint16_t initial;
  uint16_t want;
  uint16_t number;
};

// A letter sets its bit and a '-' before it clears the bit instead, so "-w" takes 0xff to 0xfe.
// Digits split by a bit letter are separate numbers and the last one wins: "x3w12" ends with 12,
// not 312.
TEST(EelLex, AttributeLetters) {
  const Attr cases[] = {
      {"w", 0, 0x01, 0},        {"R", 0, 0x02, 0},       {"bxif", 0, 0xd8, 0},
      {"-w", 0xff, 0xfe, 0},    {"w-R", 0xffff, 0xfffd, 0}, {"psrz", 0, 0, 0},
      {"-gw", 0xff, 0xfe, 0},   // 'g' keeps a pending '-'
      {"1g2x", 0, 0x10, 12},    // and does not end a number
      {"x3w12", 0x1000, 0x1011, 12}, {"5", 0, 0, 5},
  };
  for (const Attr& c : cases) {
    uint16_t number = 0;
    EXPECT_EQ(eel_dsc_attr_bits_as(&number, c.initial, c.text, "-Rpswxgbif0123456789", false), c.want) << c.text;
    EXPECT_EQ(number, c.number) << c.text;
  }
}

}  // namespace
