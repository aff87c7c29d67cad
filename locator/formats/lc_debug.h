// The debug part of an IEEE-695 output: the merged types, the blocks that
// pass 2 collected from the object that carries the debug information, and
// (standard form) the locator's own module "__lc_" of its labels.
//
// What pass 2 puts into the library's debug tree (objlib/i3e_dbg.h) for the
// writer: each BB record of the object opens a block
// (i3e_dbg_open(name, 0, nullptr)) whose first entry is its head, a record
// of kind LC_DEBUG_HEAD added with i3e_dbg_add_line; every NN, AT and AS
// record inside the block follows as a record of its own kind
// (i3e_dbg_add_line), in file order; BE closes the block with
// i3e_dbg_close(record of kind LC_DEBUG_END, or null). Values are located
// and folded to numbers by then; type and N indices are the object's (the
// writer maps types through the type merging and gives every N index a
// fresh one). Types units (BB1, BB2) need not be collected: their TY
// records go to the type merging, whose types the writer writes. The
// records belong to pass 2 and must live until the debug step has run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum LcDebugKind : uint8_t {
  LC_DEBUG_HEAD,       // a block's head: block, names, numbers, value
  LC_DEBUG_NAME,       // NN: index, names[0]
  LC_DEBUG_ATTRIBUTE,  // AT: letter, index, numbers (type index, attribute number, values)
  LC_DEBUG_VALUE,      // AS: letter, index, value
  LC_DEBUG_END,        // BE: value when has_value
};

// An omitted field among the numbers (written as 0x80).
constexpr uint64_t LC_DEBUG_OMITTED = ~uint64_t{0};

struct LcDebugRecord {
  LcDebugKind kind = LC_DEBUG_NAME;
  int block = 0;       // HEAD: the block type (3, 4, 5, 6, 10, 11)
  int letter = 'N';    // NAME, ATTRIBUTE, VALUE: the variable's letter
  uint32_t index = 0;  // NAME, ATTRIBUTE, VALUE: the variable's index
  // HEAD: the head's names in order (BB10: module, input file, version);
  // NAME: the name.
  std::vector<std::string> names;
  // HEAD: the head's numbers in order (BB4/BB6: frame size, type index;
  // BB5: the date; BB10: tool type, then the date; BB11: section type,
  // section number); ATTRIBUTE: type index, attribute number, values.
  std::vector<uint64_t> numbers;
  // HEAD of BB4, BB6 and BB11: the start address; VALUE: the value; END:
  // the end address or size.
  bool has_value = false;
  uint64_t value = 0;
};

struct LcLabel;

// Writes the debug part at the stream's position: the merged types (a BB1
// unit, in the variant form a BB2), every block of the debug tree, and in
// the standard form the "__lc_" module of the labels, once per run.
void lc_write_debug_part(FILE* out, bool standard, const std::vector<LcLabel>& labels);

// Forgets that the "__lc_" module was written (a new run).
void lc_reset_debug_part();
