// The rows of the source window's disassembly views: a list of
// disassembled instructions (and, intermixed, the source lines of their
// code) that grows at its end, is rebuilt from any address and is trimmed
// from its head to 201 rows. A source-line row has no address of its own.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace gui {

constexpr std::uint32_t kNoRowAddr = 0xFFFFFFFF;
constexpr int kMaxRows = 201;

struct SrcRow {
  std::uint32_t addr = kNoRowAddr;  // none for a source-line row
  std::string text;
};

struct RowList {
  std::deque<SrcRow> rows;
  std::uint32_t first = kNoRowAddr;  // the first instruction's address
  std::uint32_t end = kNoRowAddr;    // the address after the last one listed

  void clear();
  // Lists `count` instructions from addr (appended, or as a new list),
  // with the source line before the first instruction of each line when
  // with_source. An error of the disassembler keeps the rows listed so
  // far. Gives the number of rows trimmed from the head.
  int fill(std::uint32_t addr, int count, bool append, bool with_source);
  // The address of row n (a source-line row: the next instruction's);
  // none past the end and for n < 0.
  std::uint32_t row_address(int n) const;
  // The row of an instruction address; -1 when none.
  int row_of_address(std::uint32_t addr) const;
  int count() const { return int(rows.size()); }
};

// The text of an instruction row: the address as SzFAddr prints it, two
// blanks and the instruction.
std::string instruction_row_text(std::uint32_t addr, int* length);

}  // namespace gui
