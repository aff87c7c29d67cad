// The source window (503), the desktop colour and font setup (505) and the
// icons of the source window's button bar (2006-2017).
#include <string>
#include <vector>

#include "ui/res/srcwin.h"

namespace res {

namespace {

// The last number of the font size field, 16, is its limit in characters and not the largest font
// size. The other controls leave the limit at 0.
constexpr Control kColourControls[] = {
    {4, CtlKind::Radio, "&Execution colours", {8, 8, 18, 96}},
    {5, CtlKind::Radio, "&Breakpoint colours", {24, 8, 34, 96}},
    {10, CtlKind::Text, "Font size:", {42, 8, 52, 50}},
    {9, CtlKind::Edit, "", {40, 54, 52, 80}, 0, 16},
    {11, CtlKind::Text, "Foreground", {50, 16, 59, 80}},
    {12, CtlKind::Text, "Background", {50, 106, 59, 170}},
    {1, CtlKind::Button, "OK", {108, 20, 122, 70}, Default},
    {2, CtlKind::Button, "Cancel", {108, 80, 122, 130}},
    {3, CtlKind::Button, "&Help", {108, 140, 122, 190}},
};

// A raised grey button face 28 x 22 pixels with a 16 x 14 glyph in its
// middle ('.' in a glyph is the face).
constexpr int kIconWidth = 28, kIconHeight = 22, kGlyphLeft = 6, kGlyphTop = 4;

// The compiler checks the count of rows but not their length. Each row needs 16 characters,
// because `source_icons` reads columns 0 to 15 of it.
struct Glyph {
  int number;
  const char* rows[14];
};

// The letters are the colour letters of `Icon`, but a '.' here ends up as the button face, not as
// a transparent pixel. The order of the entries is the order of the icons that `source_icons`
// returns.
constexpr Glyph kGlyphs[] = {
    {2006, {"................", "......kkkk......", "....kk....kk....", "...k...rr...k...", "..k...rrrr...k..",
            "..k..rrrrrr..k..", ".k..rrr..rrr..k.", ".k..rrr..rrr..k.", "..k..rrrrrr..k..", "..k...rrrr...k..",
            "...k...rr...k...", "....kk....kk....", "......kkkk......", "................"}},
    {2007, {"................", ".....kkk........", "....k...........", "....k.....k...k.", "..kkkkk..k.....k",
            "....k...k.......", "....k...k.......", "....k...k.......", "....k...k.......", "....k....k.....k",
            "....k.....k...k.", "................", "................", "................"}},
    {2008, {"................", "....k...........", "....kk..........", "....kgk.........", "....kggk........",
            "....kgggk.......", "....kggggk......", "....kggggk......", "....kgggk.......", "....kggk........",
            "....kgk.........", "....kk..........", "....k...........", "................"}},
    {2009, {"................", ".k..........kk..", ".kk.........kk..", ".kgk........kk..", ".kggk.......kk..",
            ".kgggk......kk..", ".kggggk.....kk..", ".kggggk.....kk..", ".kgggk......kk..", ".kggk.......kk..",
            ".kgk........kk..", ".kk.........kk..", ".k..........kk..", "................"}},
    {2010, {"................", ".....kkkkkk.....", "....krrrrrrk....", "...krrrrrrrrk...", "..krrrrrrrrrrk..",
            "..krrwwwwwwrrk..", "..krrwwwwwwrrk..", "..krrrrrrrrrrk..", "..krrrrrrrrrrk..", "...krrrrrrrrk...",
            "....krrrrrrk....", ".....kkkkkk.....", "................", "................"}},
    {2011, {"................", ".......bb.......", ".......bb.......", ".......bb.......", ".......bb.......",
            ".......bb.......", "....bbbbbbbb....", ".....bbbbbb.....", "......bbbb......", ".......bb.......",
            "................", "..kkkkkkkkkkkk..", "..kkkkkkkkkkkk..", "................"}},
    {2012, {"................", "....bbbbbb......", "...bb....bb.....", "..bb......bb....", "..bb......bb....",
            "..bb...bbbbbbbb.", "..bb....bbbbbb..", "..bb.....bbbb...", "..bb......bb....", "................",
            "................", "..kkkkkkkkkkkk..", "..kkkkkkkkkkkk..", "................"}},
    {2013, {"................", "...kkkk.........", "..k....k........", ".k......k.......", ".k......k.......",
            ".k......k.......", "..k....kk.......", "...kkkk.kk...b..", ".........kk..b..", "..........kk.b..",
            "...........bbbbb", "............bbb.", ".............b..", "................"}},
    {2014, {"................", "...kkkk......b..", "..k....k....bbb.", ".k......k..bbbbb", ".k......k....b..",
            ".k......k....b..", "..k....kk....b..", "...kkkk.kk......", ".........kk.....", "..........kk....",
            "...........kk...", "................", "................", "................"}},
    {2015, {"................", ".kkkkkkkkkkkkkk.", ".kbbbbbbbbbbbbk.", ".kkkkkkkkkkkkkk.", ".kwwwwwwwwwwwwk.",
            ".kwkkkwwkkkkwwk.", ".kwwwwwwwwwwwwk.", ".kwkkwwwkkkwwwk.", ".kwwwwwwwwwwwwk.", ".kwkkkkwwkkwwwk.",
            ".kwwwwwwwwwwwwk.", ".kkkkkkkkkkkkkk.", "................", "................"}},
    {2016, {"................", "...kkkk.........", "..kwwwwk........", ".kwkwwkwk.......", ".kwwkkwwk.......",
            ".kwwkkwwk.......", ".kwkwwkwk.......", "..kwwwwkk.......", "...kkkk.kk......", ".........kk.....",
            "..........kk....", "...........kk...", "............kk..", "................"}},
    {2017, {"................", ".....rrrrrr.....", "...rrrrrrrrrr...", "..rrrwwwwrrrrr..", "..rrrwrrrwrrrr..",
            ".rrrrwrrrrwrrrr.", ".rrrrwrrrrwrrrr.", ".rrrrwrrrrwrrrr.", ".rrrrwrrrrwrrrr.", "..rrrwrrrwrrrr..",
            "..rrrwwwwrrrrr..", "...rrrrrrrrrr...", ".....rrrrrr.....", "................"}},
};

// The order of the tests settles the corners. The white edge wins over the black one, so (0, 21)
// and (27, 0) are white, while (27, 21) is black.
char face_pixel(int x, int y) {
  if (y == 0 || x == 0) return 'w';
  if (y == kIconHeight - 1 || x == kIconWidth - 1) return 'k';
  // The grey shadow lies one pixel inside the black edge, on row 20 and column 26; where it meets
  // an outer edge, the tests above have already returned.
  if (y == kIconHeight - 2 || x == kIconWidth - 2) return 'a';
  return 'l';
}

}  // namespace

// Has no controls, so the client area is left to the code that paints the window. The size of 332
// x 252 units comes to 664 x 504 pixels.
const WinDef kSourceWindow{503, "W_SOURCE", "Source", WinKind::Window, {8, 8, 260, 340},
                           VScrollBar | HScrollBar, {}};

const WinDef kColourWindow{505, "W_COLOR", "Desktop Setup", WinKind::Window, {20, 40, 162, 236}, FixedSize,
                           kColourControls};

// The three static vectors build on each other: `pixels` owns the characters, `rows` points into
// them and `icons` holds spans over `rows`. None of them may change after the first call, or the
// returned spans would point at freed memory.
std::span<const Icon> source_icons() {
  static std::vector<std::string> pixels;
  static std::vector<const char*> rows;
  static std::vector<Icon> icons;
  // `icons` is filled last, so once it has an entry the other two vectors are complete as well.
  if (!icons.empty()) return icons;
  for (const Glyph& g : kGlyphs)
    for (int y = 0; y < kIconHeight; ++y) {
      std::string row;
      for (int x = 0; x < kIconWidth; ++x) {
        // Shifts the face's coordinates to the glyph's: pixel (6, 4) becomes (0, 0) and (21, 17)
        // becomes (15, 13). This leaves a margin of 6 pixels at each side and 4 above and below.
        int gx = x - kGlyphLeft, gy = y - kGlyphTop;
        // The range tests have to come before the lookup, as && stops at the first false one and
        // so keeps the index within the glyph's array.
        bool in_glyph = gx >= 0 && gx < 16 && gy >= 0 && gy < 14 && g.rows[gy][gx] != '.';
        row += in_glyph ? g.rows[gy][gx] : face_pixel(x, y);
      }
      pixels.push_back(row);
    }
  // Pointers are taken only after the last row is stored. An earlier `push_back` could move the
  // strings to new memory and leave the pointers behind.
  for (const std::string& p : pixels) rows.push_back(p.c_str());
  // Icon i owns the 22 rows from i * 22 on: for 2008, i is 2 and its rows are 44 to 65. `rows` no
  // longer grows here, so `data()` stays valid.
  for (std::size_t i = 0; i < std::size(kGlyphs); ++i)
    icons.push_back({kGlyphs[i].number, kIconWidth, kIconHeight,
                     std::span<const char* const>(rows.data() + i * kIconHeight, kIconHeight)});
  return icons;
}

}  // namespace res
