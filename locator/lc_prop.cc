// The layout proposal: the description's load modules, then its layout
// space by space and block by block, each cluster with what the locate step
// put into it, as text that can be pasted into a description.
#include "locator/lc_prop.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "locator/lc_alloc.h"
#include "locator/lc_job.h"
#include "locator/lc_locat.h"
#include "objlib/eel_model.h"
#include "objlib/i3e_num.h"

namespace {

// Prints the located layout as a software part: the load modules first, then the spaces, their
// blocks and the clusters that start in each block. A cluster's body comes from the section list
// in its cluster data, so the locate step must have run before. Headers and braces are written
// late, when the first thing inside them turns up, and so a space or block without clusters leaves
// no text. The written mark stays in the cluster data, which puts a cluster that matches several
// blocks under the first of them.
constexpr uint8_t kWritten = 0x02;  // cluster data marks: proposed once

FILE* out() { return lc.proposal_stream ? lc.proposal_stream : stdout; }

unsigned long hex(uint64_t v) { return static_cast<unsigned long>(v); }

// A missing number and an omitted one (code 0x80) both give 0, so such an address prints as 0x0.
uint64_t value_of(const I3E_NUM* n) { return n && n->code != 0x80 ? i3e_num_value(n) : 0; }

LcClusterData* data_of(const EE_LAYOUT* l) {
  return static_cast<LcClusterData*>(eel_layout_user(l));
}

void attributes(int bits, const std::string& indent) {
  // Bit 0x04 has no letter in the table below. Alone it would print an attribute line with nothing
  // in it. Bits 0x12 print as "attribute rx;".
  if ((bits & ~0x04) == 0) return;
  static constexpr struct {
    int bit;
    char letter;
  } kLetters[] = {{0x01, 'w'}, {0x02, 'r'}, {0x08, 'b'}, {0x10, 'x'},
                  {0x20, 'g'}, {0x40, 'i'}, {0x80, 'f'}};
  std::fprintf(out(), "%sattribute ", indent.c_str());
  for (const auto& k : kLetters)
    if (bits & k.bit) std::fputc(k.letter, out());
  std::fputs(";\n", out());
}

int entry_kind(const LcSection* n) {
  return eel_sec_kind(static_cast<const EE_SECTION*>(n->description));
}

void cluster_body(const EE_LAYOUT* cluster, const std::string& indent) {
  const LcClusterData* cd = data_of(cluster);
  bool opened = false;
  // Writes the brace and the attributes on the first call and does nothing afterwards. A cluster
  // that never calls it is closed with a bare semicolon at the end of the function.
  auto open = [&] {
    if (opened) return;
    opened = true;
    std::fputs("{\n", out());
    attributes(eel_layout_attr(cluster), indent + "\t");
  };
  const char* I = indent.c_str();
  // Reserved areas (kind 4) get a pass of their own, so they stand ahead of the addressing-mode
  // groups and outside them.
  for (const LcSection* n = cd ? cd->sections : nullptr; n; n = n->next_in_cluster) {
    if (entry_kind(n) != 4) continue;
    open();
    const auto* sec = static_cast<const EE_SECTION*>(n->description);
    std::fprintf(out(), "%s\treserved addr=0x%lx leng=0x%lx;\n", I, hex(value_of(eel_sec_address(sec))),
                 hex(n->size));
  }
  const EE_AMODE* group = nullptr;
  for (const LcSection* n = cd ? cd->sections : nullptr; n; n = n->next_in_cluster) {
    int kind = entry_kind(n);
    if (kind != 1 && kind != 3) continue;
    const auto* sec = static_cast<const EE_SECTION*>(n->description);
    open();
    // A fixed address stands outside the addressing-mode groups: inside
    // one it would be ordered with that group's sections when read again.
    if (kind == 3) {
      if (group) std::fprintf(out(), "%s\t}\n", I);
      group = nullptr;
      std::fprintf(out(), "%s\tfixed addr = 0x%lx;\n", I, hex(value_of(eel_sec_address(sec))));
      continue;
    }
    const EE_AMODE* mode = eel_sec_amode(sec);
    // Neighbours in the list share a group, and the list order is kept: modes A, A, B, A give
    // three groups, not two.
    if (mode != group) {
      if (group) std::fprintf(out(), "%s\t}\n", I);
      std::fprintf(out(), "%s\tamode %s {\n", I, mode ? eel_amode_name(mode) : "");
      group = mode;
    }
    // This test comes after the group was opened, so a group can be printed with nothing in it
    // when its sections are empty.
    if ((n->flags & LC_SF_RESERVED) || n->size == 0) continue;
    const char* name = n->name ? n->name : "";
    if (n->state & LC_SS_STACK) {
      std::fprintf(out(), "%s\t\tstack length=0x%lx;\n", I, hex(n->size));
    } else if (n->state & LC_SS_HEAP) {
      std::fprintf(out(), "%s\t\theap length=0x%lx;\n", I, hex(n->size));
    } else if (n->state & LC_SS_USER) {
      std::fprintf(out(), "%s\t\treserved label=%s length=0x%lx;\n", I, name, hex(n->size));
    } else if (n->state & LC_SS_TABLE) {
      std::fprintf(out(), "%s\t\ttable;\n", I);
    } else {
      // Pads the names to 20 columns so that the length comments line up: a name of 5 characters
      // gets 15 blanks. A longer name gets 0, since a negative width would mean left-justified
      // padding to printf.
      int pad = 20 - static_cast<int>(std::strlen(name));
      std::fprintf(out(), "%s\t\tsection %s;%*s\t//Length: 0x%lx\n", I, name, pad > 0 ? pad : 0, "",
                   hex(n->size));
    }
  }
  if (group) std::fprintf(out(), "%s\t}\n", I);
  if (opened)
    std::fprintf(out(), "%s}\n", I);
  else
    std::fputs(";\n", out());
}

}  // namespace

void lc_proposal() {
  FILE* f = out();
  std::fputs("// Suggested software part:\n\n", f);
  std::fputs("software {\n\n", f);
  bool any = false;
  for (EE_LOADMOD* lm = eel_first_lm(); lm; lm = eel_next_lm(lm)) {
    if (eel_lm_flags(lm) & 0x01) continue;
    any = true;
    std::fprintf(f, "\tload_mod %s\t", eel_lm_name(lm));
    const char* start = eel_lm_start(lm);
    std::fprintf(f, "start = %s;\n", start ? start : "");
  }
  // With no module listed above, one nameless line still states a start, taken from the library's
  // answer for a null module.
  if (!any) {
    const char* start = eel_lm_start(nullptr);
    std::fprintf(f, "\tload_mod\tstart = %s;\n", start ? start : "");
  }
  std::fputs("\n\tlayout {\n", f);
  for (EE_SPACE* space = eel_first_space(); space; space = eel_next_space(space)) {
    bool space_open = false;
    for (EE_MAP* block = eel_space_maps(space); block; block = eel_map_next(block)) {
      bool block_open = false;
      for (EE_LAYOUT* l = eel_next_cluster(nullptr); l; l = eel_next_cluster(l)) {
        LcClusterData* cd = data_of(l);
        if (!cd || (cd->marks & kWritten) || !lc_cluster_starts_at(l, block)) continue;
        cd->marks |= kWritten;
        // The space header must come before the block header. space_open lives across the blocks
        // of a space, while block_open starts afresh for each block.
        if (!space_open) std::fprintf(f, "\t\tspace %s {\n", eel_space_name(space));
        if (!block_open) std::fprintf(f, "\t\t\tblock %s {\n", eel_map_chip_name(block));
        space_open = block_open = true;
        std::fprintf(f, "\t\t\t\tcluster %s", eel_layout_name(l));
        cluster_body(l, "\t\t\t\t");
      }
      if (block_open) std::fputs("\t\t\t}\n", f);
    }
    if (space_open) std::fputs("\t\t}\n", f);
  }
  std::fputs("\t}\n", f);
  std::fputs("}\n\n", f);
  // run_pass1 may end the run on errors right after this, so the text is pushed out now.
  std::fflush(f);
}
