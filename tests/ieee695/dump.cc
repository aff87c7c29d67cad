// Decodes IEEE-695 records from their bytes (see dump.h). Numbers print in
// decimal below 256, else as 0x and hex digits.
#include "tests/ieee695/dump.h"

#include <cstdio>
#include <map>
#include <optional>
#include <set>

namespace ieee695 {
namespace {

// Turns the bytes of an object file into a text listing, one line per record, followed by the
// errors found. Reader walks the bytes with one cursor: record() picks a decoder by the record
// code, the decoders take numbers, names and letters off the cursor, and emit() files the line
// under the record's offset. A fault is noted and reading goes on. Lines wait in lines_ until
// run() has read everything, because part headings come from offsets found on the way.
std::string hex(uint64_t v) {
  char b[24];
  std::snprintf(b, sizeof b, "0x%llX", (unsigned long long)v);
  return b;
}
std::string show(uint64_t v) { return v < 256 ? std::to_string(v) : hex(v); }

// Indexed by operator byte minus 0xA0, one entry for each value up to 0xBF; byte 0xA5 is entry 5,
// the plus sign. The table must keep all 32 entries, as its users check only the byte range.
constexpr const char* op_names[] = {
    "@F", "@T", "@ABS", "@NEG", "@NOT", "+", "-", "/", "*", "@MAX", "@MIN", "@MOD", "<", ">", "=",
    "!=", "@AND", "@OR", "@XOR", "@EXT", "@INS", "@ERR", "@IF", "@ELSE", "@END", "@ESCAPE",
    "0xBA", "0xBB", "0xBC", "0xBD", "(", ")"};

class Reader {
 public:
  Reader(const std::vector<uint8_t>& b, DumpOptions o) : b_(b), opt_(o) {}

  std::vector<std::string> run() {
    while (p_ < b_.size()) record();
    if (!open_.empty()) errors_.push_back("error: " + std::to_string(open_.size()) + " block(s) not ended");
    std::vector<std::string> out;
    // The map is ordered by offset, so lines come out in file order, each part heading just before
    // the record its offset names.
    for (auto& [offset, line] : lines_) {
      for (auto& [part, at] : parts_)
        if (at == offset) out.push_back("== part " + std::to_string(part));
      out.push_back(line);
    }
    // A part offset that falls inside a record, or on a byte that gave no line, matches no key and
    // becomes an error.
    for (auto& [part, at] : parts_)
      if (!lines_.count(at)) errors_.push_back("error: part " + std::to_string(part) + " offset " + hex(at) + " is no record start");
    out.insert(out.end(), errors_.begin(), errors_.end());
    return out;
  }

 private:
  // Bytes from 0xE0 up begin a record, so a list of fields stops there without a count. Name
  // characters and load data can hold such bytes and are therefore read by length, not with this
  // test.
  bool end() const { return p_ >= b_.size() || b_[p_] >= 0xE0; }
  void fault(const std::string& what) {
    errors_.push_back("error: " + what + " in the record at " + hex(start_));
  }

  // Bytes below 0x80 are the value itself; 0x81 to 0x88 announce one to eight bytes, high byte
  // first. So 84 00 00 01 00 gives 256, shown as 0x100. 0x80 is an omitted number: no value, but
  // no fault either, and num() prints a dash.
  std::optional<uint64_t> number() {
    if (end()) {
      fault("missing number");
      return std::nullopt;
    }
    uint8_t c = b_[p_++];
    if (c < 0x80) return c;
    if (c == 0x80) return std::nullopt;
    if (c > 0x88) {
      fault("bad number " + hex(c));
      return std::nullopt;
    }
    uint64_t v = 0;
    for (int i = 0; i < c - 0x80; ++i) {
      if (p_ >= b_.size()) {
        fault("number past the end");
        return std::nullopt;
      }
      v = v << 8 | b_[p_++];
    }
    return v;
  }
  std::string num() {
    auto v = number();
    return v ? show(*v) : "-";
  }
  std::string name() {
    if (end()) {
      fault("missing name");
      return "";
    }
    // The length is the first byte when below 0x80; 0xDE puts it in one more byte and 0xDF in two,
    // high byte first, so DF 01 00 starts a name of 256 characters.
    size_t n = b_[p_++];
    if (n == 0xDE) {
      n = p_ < b_.size() ? b_[p_++] : 0;
    } else if (n == 0xDF) {
      n = p_ + 1 < b_.size() ? size_t(b_[p_]) << 8 | b_[p_ + 1] : 0;
      p_ += 2;
    } else if (n >= 0x80) {
      fault("bad name length " + hex(n));
      return "";
    }
    if (p_ + n > b_.size()) {
      fault("name past the end");
      p_ = b_.size();
      return "";
    }
    std::string s(b_.begin() + long(p_), b_.begin() + long(p_ + n));
    p_ += n;
    return s;
  }
  std::string quoted() { return "\"" + name() + "\""; }
  char letter() {
    if (end() || b_[p_] < 0xC1 || b_[p_] > 0xDA) {
      fault("missing letter");
      return '?';
    }
    // The low five bits count from A: 0xC1 gives 1 and A, 0xDA gives 26 and Z.
    return char('@' + (b_[p_++] & 0x1F));
  }
  bool letter_next() const { return !end() && b_[p_] >= 0xC1 && b_[p_] <= 0xDA; }

  // An expression: to the record's end.
  std::string expr() {
    std::string s;
    auto add = [&](const std::string& t) { s += (s.empty() ? "" : " ") + t; };
    while (!end()) {
      uint8_t c = b_[p_];
      if (c <= 0x88) {
        add(num());
      } else if (c >= 0xA0 && c <= 0xBF) {
        ++p_;
        add(op_names[c - 0xA0]);
      } else if (c >= 0xC1 && c <= 0xDA) {
        char l = letter();
        add(std::string(1, l) + num());
      } else {
        fault("bad expression byte " + hex(c));
        // The bad byte must be skipped, or the loop would never end.
        ++p_;
      }
    }
    return s;
  }
  std::string numbers() {
    std::string s;
    while (!end()) s += " " + num();
    return s;
  }

  void emit(const std::string& text) {
    // Indents two spaces per open block. block_begin() emits before it pushes and block_end()
    // after it pops, so BB and BE line up.
    lines_[start_] = std::string(2 * open_.size(), ' ') + text;
  }

  void record() {
    start_ = p_;
    uint8_t code = b_[p_++];
    if (code < 0xE0) {
      fault("byte " + hex(code) + " where a record should start");
      while (!end()) ++p_;
      return;
    }
    switch (code) {
      case 0xE0: {
        // The first name is read in its own statement because the operands of + may be evaluated
        // in any order; the same holds for the other records split this way.
        std::string s = "MB " + name();
        emit(s + " " + name());
        break;
      }
      case 0xEC: {
        std::string s = "AD " + num();
        s += " " + num();
        if (letter_next()) s += std::string(" ") + letter();
        emit(s);
        break;
      }
      case 0xE2: assignment(); break;
      case 0xF1: {
        std::string s = std::string("AT") + letter();
        for (int i = 0; i < 3; ++i) s += " " + num();  // index, type, attribute
        s += numbers();
        emit(s);
        break;
      }
      case 0xF0: { std::string n = num(); emit("NN " + n + " " + quoted()); break; }
      case 0xE6: {
        std::string s = "ST " + num();
        while (letter_next()) {
          char l = letter();
          s += std::string(" ") + l;
          if (l == 'Y') s += num();  // the variant form's section number
        }
        emit(s + " " + quoted());
        break;
      }
      case 0xE7: {
        std::string s = "SA " + num();
        emit(s + numbers());
        break;
      }
      case 0xE8: { std::string n = num(); emit("NI " + n + " " + quoted()); break; }
      case 0xE9: { std::string n = num(); emit("NX " + n + " " + quoted()); break; }
      case 0xF4: { std::string n = num(); emit("WX " + n + " " + expr()); break; }
      case 0xE5: emit("SB " + num()); break;
      case 0xED: load(); break;
      case 0xE4: load_items(); break;
      case 0xE1: emit("ME"); break;
      case 0xEA: { std::string n = num(); emit("CO " + n + " " + quoted()); break; }
      case 0xEB: emit("DT" + numbers()); break;
      case 0xF2: type(); break;
      case 0xF8: block_begin(); break;
      case 0xF9: block_end(); break;
      case 0xF6: { std::string n = num(); emit("F6 " + n + " " + quoted()); break; }
      case 0xFB: {
        std::string s = "FB " + num();
        emit(s + " " + num());
        break;
      }
      default: {
        std::string s = "?? " + hex(code);
        while (!end()) s += " " + hex(b_[p_++]);
        emit(s);
        fault("unknown record");
      }
    }
    // A handler that stopped early or met extra fields ends here; skipping the rest puts the
    // cursor on the next record code.
    if (!end()) {
      fault("bytes left over");
      while (!end()) ++p_;
    }
  }

  void assignment() {
    char l = letter();
    if (l == 'G') {  // the start address has no index
      emit("AS G " + expr());
      return;
    }
    auto index = number();
    std::string s = std::string("AS ") + l + (index ? show(*index) : "-");
    if (l == 'W') {
      auto v = number();
      if (v && index && *v) parts_[int(*index)] = size_t(*v);
      // Without the offsets option a nonzero offset prints as "set", so listings of files that
      // differ only in these offsets can still match.
      s += " " + (!v ? std::string("-") : *v == 0 ? std::string("0") : opt_.offsets ? hex(*v) : "set");
    } else {
      s += " " + expr();
    }
    emit(s);
  }

  void load() {
    if (end()) {
      fault("LD without count");
      emit("LD");
      return;
    }
    uint8_t n = b_[p_++];
    if (n >= 0x80) {
      fault("LD count is not one byte below 128");
      emit("LD ?");
      return;
    }
    std::string s = "LD " + std::to_string(n);
    for (int i = 0; i < n; ++i) {
      if (p_ >= b_.size()) {
        fault("LD data past the end");
        break;
      }
      char h[4];
      std::snprintf(h, sizeof h, " %02X", b_[p_++]);
      s += h;
    }
    emit(s);
  }

  // LR: items of a count below 128 and that many bytes, or a bracketed
  // expression; one "|"-separated list.
  void load_items() {
    std::string s = "LR";
    const char* sep = " ";
    while (!end()) {
      uint8_t c = b_[p_];
      s += sep;
      sep = " | ";
      if (c == 0xBE) {
        ++p_;
        std::string e;
        while (p_ < b_.size() && b_[p_] != 0xBF && !end()) {
          size_t at = p_;
          e += (e.empty() ? "" : " ") + expr_atom();
          if (p_ == at) break;
        }
        if (p_ < b_.size() && b_[p_] == 0xBF) ++p_;
        s += "[ " + e + " ]";
        continue;
      }
      if (c >= 0x80) {
        fault("LR item count is not one byte below 128");
        while (!end()) ++p_;
        break;
      }
      ++p_;
      s += std::to_string(c) + ":";
      for (int i = 0; i < c && p_ < b_.size(); ++i) {
        char h[4];
        std::snprintf(h, sizeof h, " %02X", b_[p_++]);
        s += h;
      }
    }
    emit(s);
  }
  // Takes one item, so that load_items() can look for the closing bracket between items; expr()
  // would run on to the end of the record.
  std::string expr_atom() {
    uint8_t c = b_[p_];
    if (c <= 0x88) return num();
    if (c >= 0xA0 && c <= 0xBE) {
      ++p_;
      return op_names[c - 0xA0];
    }
    if (c >= 0xC1 && c <= 0xDA) {
      char l = letter();
      return std::string(1, l) + num();
    }
    fault("bad expression byte " + hex(c));
    ++p_;
    return "?";
  }

  void type() {
    std::string s = "TY " + num();
    s += std::string(" ") + letter();
    s += num();
    // The type letter is stored as a number, its character code: 83 is S.
    auto l = number();
    if (!l) {
      emit(s);
      return;
    }
    char t = char(*l);
    s += std::string(" ") + t;
    // Members come as name, type and offset for S and U, but as name and value for N; they need
    // their own loops because numbers() cannot read names.
    if (t == 'S' || t == 'U') {
      s += " " + num();
      while (!end()) {
        s += " " + quoted();
        s += " " + num();
        s += " " + num();
      }
    } else if (t == 'N') {
      while (!end()) {
        s += " " + quoted();
        s += " " + num();
      }
    } else {
      s += numbers();
    }
    emit(s);
  }

  void block_begin() {
    auto type = number();
    // Kept to measure the size field: 0x84 and four bytes make 5, the form the builder patches in
    // place.
    size_t size_at = p_;
    auto size = number();
    if (!type || !size) {
      fault("BB without type or size");
      emit("BB");
      return;
    }
    if (p_ - size_at != 5) fault("block size is not a 4-byte number");
    std::string s = "BB" + std::to_string(*type);
    s += " " + quoted();
    switch (*type) {
      case 3: case 1: s += numbers(); break;
      // The start address is an expression and so has to be read last, as expr() runs to the
      // record's end.
      case 4:
      case 6:
        s += " " + num();  // frame
        s += " " + num();  // type
        s += " " + expr();
        break;
      case 5: s += numbers(); break;
      case 10:
        s += " " + quoted();  // input file
        s += " " + num();     // tool type
        s += " " + quoted();  // version
        s += numbers();
        break;
      case 11:
        s += " " + num();  // section type
        s += " " + num();  // section index
        s += " " + expr();
        break;
      default: s += numbers(); break;
    }
    emit(s);
    open_.push_back({start_, *size});
  }

  void block_end() {
    // The optional value is read first so that the cursor stands at the end of BE, up to which the
    // block's size is measured.
    std::string e = expr();
    if (open_.empty()) {
      fault("BE without block");
      emit("BE" + (e.empty() ? "" : " " + e));
      return;
    }
    auto [begin, size] = open_.back();
    open_.pop_back();
    emit("BE" + (e.empty() ? "" : " " + e));
    if (p_ - begin != size)
      errors_.push_back("error: block at " + hex(begin) + " has size " + hex(size) + ", spans " + hex(p_ - begin));
  }

  const std::vector<uint8_t>& b_;
  DumpOptions opt_;
  size_t p_ = 0, start_ = 0;
  std::map<size_t, std::string> lines_;
  std::map<int, size_t> parts_;
  // Start offset and stated size of each block still open, innermost last.
  std::vector<std::pair<size_t, uint64_t>> open_;
  std::vector<std::string> errors_;
};

}  // namespace

std::vector<std::string> dump(const std::vector<uint8_t>& bytes, DumpOptions options) {
  return Reader(bytes, options).run();
}

}  // namespace ieee695
