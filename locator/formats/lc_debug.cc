// The debug part of the IEEE-695 outputs: blocks with their sizes patched
// in, the merged types, the collected blocks of the debug tree and the
// locator's module of labels.
#include "locator/formats/lc_debug.h"

#include <cstring>
#include <map>

#include "locator/formats/lc_format.h"
#include "locator/lc_err.h"
#include "locator/lc_sect.h"
#include "locator/lc_types.h"
#include "objlib/i3e_dbg.h"
#include "objlib/i3e_emlw.h"
#include "objlib/i3e_expr.h"
#include "objlib/i3e_var.h"

namespace {

constexpr int kAttributeLabel = 19;
bool lc_module_written = false;

class Writer {
 public:
  explicit Writer(FILE* out) : out_(out) {}

  void types(bool standard) {
    const std::vector<LcOutputType>& types = type_output();
    if (types.empty()) return;
    open(standard ? REC_BB1 : REC_BB2);
    i3e_emit_name("types", out_);
    std::map<uint32_t, const LcOutputType*> by_index;
    for (const LcOutputType& t : types) by_index[t.index] = &t;
    for (const auto& [index, t] : by_index) type(*t);
    close(nullptr);
  }

  // The blocks under a node of the debug tree, in order.
  void tree(const I3E_DBLOCK* node) {
    for (auto* b = static_cast<const I3E_DBLOCK*>(node->list); b; b = b->next) {
      if (i3e_dbg_kind(b) != DB_BLOCK) continue;
      if (b->db_levl < 0)
        tree(b);  // a root nested in the outer one
      else
        block(b);
    }
  }

  void lc_module(const std::vector<LcLabel>& labels) {
    open(REC_BB10);
    i3e_emit_name("__lc_", out_);
    i3e_emit_name("", out_);
    i3e_emit_num(0, out_);
    i3e_emit_name("", out_);
    for (const LcLabel& l : labels) {
      uint32_t n = i3e_nvar_next();
      i3e_emit_record(REC_NN, out_);
      i3e_emit_long(n, out_);
      i3e_emit_name(l.name.c_str(), out_);
      attribute('N', n, {0, kAttributeLabel});
      assign('N', n, l.value);
    }
    close(nullptr);
  }

 private:
  void number(uint64_t v) {
    if (v == LC_DEBUG_OMITTED) {
      i3e_emit_byte(0x80, out_);
    } else if (v <= 0xFFFFFFFFu) {
      i3e_emit_long(static_cast<uint32_t>(v), out_);
    } else {
      EXPR cell{};
      i3e_u64_to_num(v, &cell);
      i3e_emit_expr(&cell, out_);
    }
  }
  void address(uint64_t v) {
    EXPR cell{};
    i3e_u64_to_num(v, &cell);
    i3e_emit_expr(&cell, out_);
  }
  static uint64_t mapped_type(uint64_t t) {
    return t == LC_DEBUG_OMITTED || t < 256 ? t : type_map(static_cast<uint32_t>(t));
  }
  // A fresh N index for each of the object's.
  uint32_t name_index(int letter, uint32_t index) {
    if ((letter & 0x1F) != ('N' & 0x1F)) return index;
    auto [it, fresh] = n_map_.try_emplace(index, 0);
    if (fresh) it->second = i3e_nvar_next();
    return it->second;
  }

  // A block: its record, the size placeholder; the size, from the block's
  // first byte through its BE record, is patched in at its end.
  void open(int record) {
    starts_.push_back(std::ftell(out_));
    i3e_emit_record(record, out_);
    static const uint8_t placeholder[] = {0x84, 0, 0, 0, 0};
    i3e_emit_bytes(placeholder, sizeof placeholder, out_);
  }
  void close(const uint64_t* value) {
    i3e_emit_record(REC_BE, out_);
    if (value) address(*value);
    long start = starts_.back();
    starts_.pop_back();
    long end = std::ftell(out_);
    if (start < 0 || end < 0) return;  // the stream fails; the end step reports it
    uint32_t size = static_cast<uint32_t>(end - start);
    const uint8_t cell[] = {0x84, uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8),
                            uint8_t(size)};
    std::fseek(out_, start + 2, SEEK_SET);
    i3e_emit_bytes(cell, sizeof cell, out_);
    std::fseek(out_, end, SEEK_SET);
  }

  void attribute(int letter, uint32_t n, const std::vector<uint64_t>& numbers) {
    i3e_emit_record(REC_AT, out_);
    i3e_emit_var(letter, out_);
    i3e_emit_long(n, out_);
    for (size_t i = 0; i < numbers.size(); ++i) number(i == 0 ? mapped_type(numbers[0]) : numbers[i]);
  }
  void assign(int letter, uint32_t n, uint64_t value) {
    i3e_emit_record(REC_AS, out_);
    i3e_emit_var(letter, out_);
    i3e_emit_long(n, out_);
    address(value);
  }

  void type(const LcOutputType& t) {
    // The names the type uses stand in NN records before it.
    std::vector<uint32_t> names;
    for (const LcTypeAtom& a : t.atoms) {
      if (a.kind != LcTypeAtom::NAME_REF) continue;
      uint32_t n = 0;  // the AD extension's empty name
      if (!a.name.empty()) {
        n = i3e_nvar_next();
        i3e_emit_record(REC_NN, out_);
        i3e_emit_long(n, out_);
        i3e_emit_name(a.name.c_str(), out_);
      }
      names.push_back(n);
    }
    i3e_emit_record(REC_TY, out_);
    i3e_emit_long(t.index, out_);
    size_t name = 0;
    for (const LcTypeAtom& a : t.atoms) {
      switch (a.kind) {
        case LcTypeAtom::NAME_REF:
          i3e_emit_var('N', out_);
          i3e_emit_long(names[name++], out_);
          break;
        case LcTypeAtom::OPERATOR: i3e_emit_byte(static_cast<int>(a.value), out_); break;
        default: number(a.value); break;  // numbers and (output) type indexes
      }
    }
  }

  static const LcDebugRecord* record_of(const void* entry) {
    return static_cast<const LcDebugRecord*>(static_cast<const I3E_LINK*>(entry)->item);
  }

  void head(const LcDebugRecord& h) {
    auto name = [&](size_t i) { i3e_emit_name(i < h.names.size() ? h.names[i].c_str() : "", out_); };
    auto num = [&](size_t i) { number(i < h.numbers.size() ? h.numbers[i] : 0); };
    auto rest = [&](size_t from) {
      for (size_t i = from; i < h.numbers.size(); ++i) number(h.numbers[i]);
    };
    name(0);
    switch (h.block) {
      case 4:
      case 6:
        num(0);
        number(mapped_type(h.numbers.size() > 1 ? h.numbers[1] : 0));
        address(h.value);
        break;
      case 10:
        name(1);
        num(0);
        name(2);
        rest(1);
        break;
      case 11:
        num(0);
        num(1);
        address(h.value);
        break;
      default:
        rest(0);
        if (h.has_value) address(h.value);
        break;
    }
  }

  void block(const I3E_DBLOCK* b) {
    // The head is the first entry of the block's first sub-block.
    auto* first = static_cast<const I3E_DBLOCK*>(b->list);
    if (!first || i3e_dbg_kind(first) != DB_LINES || !first->list) return;
    const LcDebugRecord* h = record_of(first->list);
    if (!h || h->kind != LC_DEBUG_HEAD || h->block == 1 || h->block == 2) return;
    open(block_record(h->block));
    head(*h);
    for (auto* sub = first; sub; sub = sub->next) {
      if (i3e_dbg_kind(sub) == DB_BLOCK) {
        block(sub);
        continue;
      }
      if (i3e_dbg_kind(sub) != DB_LINES) continue;
      for (const void* e = sub->list; e; e = *static_cast<void* const*>(e)) {
        const LcDebugRecord* r = record_of(e);
        if (r && r != h) entry(*r);
      }
    }
    const LcDebugRecord* end = b->end ? static_cast<const LcDebugRecord*>(b->end->item) : nullptr;
    close(end && end->has_value ? &end->value : nullptr);
  }

  static int block_record(int block) {
    switch (block) {
      case 3: return REC_BB3;
      case 4: return REC_BB4;
      case 5: return REC_BB5;
      case 6: return REC_BB6;
      case 10: return REC_BB10;
      case 11: return REC_BB11;
      default: return REC_BB0;
    }
  }

  void entry(const LcDebugRecord& r) {
    uint32_t n = name_index(r.letter, r.index);
    switch (r.kind) {
      case LC_DEBUG_NAME:
        i3e_emit_record(REC_NN, out_);
        i3e_emit_long(n, out_);
        i3e_emit_name(r.names.empty() ? "" : r.names[0].c_str(), out_);
        break;
      case LC_DEBUG_ATTRIBUTE: attribute(r.letter, n, r.numbers); break;
      case LC_DEBUG_VALUE: assign(r.letter, n, r.value); break;
      default: break;
    }
  }

  FILE* out_;
  std::vector<long> starts_;
  std::map<uint32_t, uint32_t> n_map_;
};

}  // namespace

void lc_write_debug_part(FILE* out, bool standard, const std::vector<LcLabel>& labels) {
  if (!out) return;
  Writer w(out);
  w.types(standard);
  w.tree(i3e_dbg_root());
  if (standard && !lc_module_written) {
    w.lc_module(labels);
    lc_module_written = true;
  }
}

void lc_reset_debug_part() { lc_module_written = false; }
