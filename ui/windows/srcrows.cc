/*
 * Builds the rows of the disassembly views by walking forward through instruction addresses.
 * RowList::fill formats each instruction with instruction_row_text, puts source lines in front
 * where asked, and trims the head; the lookups then map between row numbers and addresses. After a
 * fill, end is where an appending call can continue.
 */
#include "ui/windows/srcrows.h"

#include "kernel/error.h"
#include "program/process.h"
#include "program/source.h"
#include "program/symtab.h"
#include "sim/disasm.h"
#include "sim/target_addr.h"
#include "ui/textwin.h"
#include "ui/windows/source.h"

namespace gui {

namespace {

// Line n of file ifd without its number and newline; the program's
// current file stays current.
std::string source_text(long ifd, long n) {
  Process* p = CurProcess();
  long file = p->cur_file, proc = p->cur_proc;
  std::string text = SourceLineText(ifd, n);
  std::size_t tab = text.find(":\t");
  text = tab == std::string::npos ? text : text.substr(tab + 2);
  // Reading another file's line can change the current file. The saved values are assigned after
  // SelectSourceFile so that they hold whatever that call sets.
  if (p->cur_file != file) {
    if (file > 0) SelectSourceFile(file, false);
    p->cur_file = file;
    p->cur_proc = proc;
  }
  return expand_source_line(text);
}

}  // namespace

std::string instruction_row_text(std::uint32_t addr, int* length) {
  std::string head = SzFAddr(addr);
  return head + "  " + DisasmText(addr, length);
}

void RowList::clear() {
  rows.clear();
  first = end = kNoRowAddr;
}

int RowList::fill(std::uint32_t addr, int count, bool append, bool with_source) {
  if (!append) clear();
  std::uint32_t a = addr;
  try {
    for (int i = 0; i < count; ++i) {
      if (with_source && ProgramLoaded()) {
        LineAt at = LineFAddr(a);
        long ifd = IfdFAddr(a);
        // Offset 0 means the address begins the line's code, so later instructions of the same
        // line don't repeat it.
        if (at.line >= 0 && at.offset == 0 && ifd > 0)
          rows.push_back({kNoRowAddr, format_source_line(at.line, ' ', source_text(ifd, at.line))});
      }
      int length = 1;
      std::string text = instruction_row_text(a, &length);
      rows.push_back({a, text});
      // A length below 1 counts as 1, so the walk always advances.
      a = AddrAdd(a, length < 1 ? 1 : length);
      end = a;
    }
  } catch (const UserError&) {
    // The rows listed so far stay.
  }
  int trimmed = 0;
  while (int(rows.size()) > kMaxRows) {
    rows.pop_front();
    ++trimmed;
  }
  // Taken after the trim, since the head row may have changed.
  first = row_address(0);
  return trimmed;
}

std::uint32_t RowList::row_address(int n) const {
  if (n < 0) return kNoRowAddr;
  for (int i = n; i < int(rows.size()); ++i)
    if (rows[i].addr != kNoRowAddr) return rows[i].addr;
  return kNoRowAddr;
}

int RowList::row_of_address(std::uint32_t addr) const {
  for (int i = 0; i < int(rows.size()); ++i)
    if (rows[i].addr == addr) return i;
  return -1;
}

}  // namespace gui
