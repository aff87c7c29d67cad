// The object-file grammar of the locator, by recursive descent over the
// scanner's tokens with one token of lookahead. Names and data bytes are
// read straight from the stream after their length token, before the next
// token is scanned.
#include "locator/lc_gram.h"

#include <algorithm>
#include <cstring>

#include "locator/lc_alloc.h"
#include "locator/lc_err.h"
#include "locator/lc_job.h"
#include "locator/lc_scan.h"
#include "locator/lc_util.h"

// Set by the first object in pass 1 and compared with each later one. It lasts across objects, and
// pass 2 uses its unit size for the length of load records.
LcTarget lc_target;
// Pass 1 stops after the externals and an optional BB2 block; pass 2 reads the whole object.
int lc_pass = 1;

namespace {

// Stands in until actions are installed, so that act() can call the hook without a null test.
void no_action(const LcAction&) {}

// Bounds the open blocks and the waiting operands together, and with them the recursion of
// block().
constexpr int kMaxDepth = 150;
// Deeper expression trees are refused, as the library refuses them.
constexpr int kMaxHeight = 1000;

// The lookahead token; its value is in lc_token. This and the variables below are the state of one
// parse, set again by object_grammar, so only one object can be parsed at a time.
int tok = T_END;
int part = 0;
int depth = 0;
bool debug_file = false;
std::vector<bool> defined_sections;

using Tree = std::unique_ptr<LcExpr>;
using Trees = std::vector<Tree>;

// Does not return, and callers rely on that: after a failed check they go on as if it had held.
[[noreturn]] void syntax() { object_syntax_error("syntax error"); }

// Replaces lc_token as well, so whatever is needed of the current token must be copied before this
// call.
void advance() { tok = object_lexer(); }

void expect(int token) {
  if (tok != token) syntax();
  advance();
}

// Nesting of blocks and expression operands stands for the parser's stack.
struct Nest {
  // If syntax() leaves from here the destructor does not run and the count stays raised;
  // object_grammar sets it back to 0 for the next object.
  Nest() {
    if (++depth > kMaxDepth) syntax();
  }
  ~Nest() { --depth; }
};

// 0xC1 is A, so 0xCC gives L.
char letter_of(int byte) { return static_cast<char>('A' + (byte - 0xC1)); }

// Leaves the token in place. This matters where raw bytes follow the number: advancing would scan
// them as tokens.
uint64_t number_value() {
  if (tok != T_NUMBER) syntax();
  return i3e_num_value(&lc_token.num);
}

uint64_t take_number() {
  uint64_t v = number_value();
  advance();
  return v;
}

// Capped so that a huge number cannot turn negative and be taken for -1, which means "no index".
int64_t as_index(uint64_t v) { return v > INT64_MAX ? INT64_MAX : static_cast<int64_t>(v); }

// A name: a length and its characters, or an omitted field.
bool take_name(std::string& out) {
  // False and an empty name for an omitted field; a length of 0 gives an empty name too, but
  // returns true.
  out.clear();
  if (tok == T_OMITTED) {
    advance();
    return false;
  }
  uint64_t length = number_value();
  // The stream stands right behind the length token here. The characters must be read before
  // advance(), which would otherwise scan the first of them as a token.
  out = object_read_bytes(length);
  advance();
  return true;
}

// Expression pointers in the action point into trees that the calling function owns and frees when
// it returns, so a hook that wants to keep one must copy it.
void act(LcAction& a) {
  a.part = part;
  a.for_output = part == 5 && debug_file;
  lc_action_hook(a);
}

void act_simple(LcActionKind kind, int64_t index = -1) {
  LcAction a{kind};
  a.index = index;
  act(a);
}

// ---- expressions ----------------------------------------------------------

int arity(int code) {
  // Codes that are not listed, such as + and @AND, take two operands.
  switch (code) {
    case 0xA0: case 0xA1: case 0x93: return 0;
    case 0x94: case 0xA2: case 0xA3: case 0xA4: case 0xB9: case 0xB6: case 0xB7: return 1;
    case 0xB3: case 0xB5: case 0xB8: return 3;
    case 0xB4: case 0x92: return 4;
    default: return 2;
  }
}

// @IF and @ELSE results are not values; they may stand only as the first two operands of @END.
bool is_condition_part(const Tree& t) {
  return t->kind == LcExpr::OPERATOR && (t->code == 0xB6 || t->code == 0xB7);
}

Tree variable(int byte, int64_t index) {
  Tree t = std::make_unique<LcExpr>();
  t->kind = LcExpr::VARIABLE;
  t->code = byte;
  t->index = index;
  return t;
}

// Reads the postfix items that follow while they belong to an expression.
Trees take_expressions() {
  // Works as a stack: 8 6 + pushes two numbers and replaces them with one sum. Values that no
  // operator joins stay side by side, so the result may hold none, one or several trees. The token
  // that ends the run is left for the caller.
  Trees stack;
  for (;;) {
    // Operands that wait for an operator count towards the nesting limit together with the open
    // blocks.
    if (static_cast<int>(stack.size()) + depth > kMaxDepth) syntax();
    if (tok == T_NUMBER) {
      Tree t = std::make_unique<LcExpr>();
      t->num = lc_token.num;
      stack.push_back(std::move(t));
      advance();
    } else if (tok == T_LETTER) {
      int byte = lc_token.byte;
      char c = letter_of(byte);
      if (c == 'G') {
        advance();
        stack.push_back(variable(byte, -1));
      } else if (std::strchr("HQOWINX", c)) {
        advance();
        stack.push_back(variable(byte, as_index(take_number())));
      } else if (std::strchr("LPRS", c)) {
        advance();
        // A section variable may omit its index and then keeps -1; for the letters above it a
        // number is required.
        int64_t index = -1;
        if (tok == T_OMITTED)
          advance();
        else
          index = as_index(take_number());
        stack.push_back(variable(byte, index));
      } else {
        break;
      }
    } else if (tok == T_OP) {
      int code = lc_token.byte;
      size_t n = static_cast<size_t>(arity(code));
      // Too few operands on the stack. Without this check the index below would wrap under zero.
      if (stack.size() < n) syntax();
      Tree t = std::make_unique<LcExpr>();
      t->kind = LcExpr::OPERATOR;
      t->code = code;
      // Starts at the deepest of the n operands, so they keep the order in which they were
      // written.
      for (size_t i = stack.size() - n; i < stack.size(); ++i) {
        t->height = std::max(t->height, stack[i]->height + 1);
        t->operands.push_back(std::move(stack[i]));
      }
      // Later walks over the tree, its destruction included, recurse once per level, so the height
      // is limited while the tree is built.
      if (t->height > kMaxHeight) syntax();
      stack.resize(stack.size() - n);
      // Conditions only in the form c @IF t @ELSE e @END.
      for (size_t i = 0; i < t->operands.size(); ++i) {
        // The first two operands of @END must be an @IF and an @ELSE, in that order; a condition
        // part anywhere else is refused, and so is an @END without them.
        bool wanted = code == 0xB8 && i < 2;
        bool is = is_condition_part(t->operands[i]);
        if (is != wanted || (wanted && t->operands[i]->code != (i == 0 ? 0xB6 : 0xB7))) syntax();
      }
      stack.push_back(std::move(t));
      advance();
    } else {
      break;
    }
  }
  // A condition part still on the stack was never closed by an @END.
  for (const Tree& t : stack)
    if (is_condition_part(t)) syntax();
  return stack;
}

Tree take_expression() {
  Trees trees = take_expressions();
  if (trees.size() != 1) syntax();
  return std::move(trees[0]);
}

// ---- records --------------------------------------------------------------

struct Variable {
  int byte;
  int64_t index;
};

// The callers choose the letters their record may use. The index is -1 for G and for a section
// letter whose index is omitted.
Variable take_variable(const char* allowed) {
  if (tok != T_LETTER) syntax();
  int byte = lc_token.byte;
  char c = letter_of(byte);
  if (!std::strchr(allowed, c)) syntax();
  advance();
  if (c == 'G') return {byte, -1};
  if (std::strchr("LPRS", c) && tok == T_OMITTED) {
    advance();
    return {byte, -1};
  }
  return {byte, as_index(take_number())};
}

// Covers a missing index (-1), one past the end of the table and a gap between defined sections;
// all three count as unknown.
bool section_known(int64_t index) {
  return index >= 0 && static_cast<uint64_t>(index) < defined_sections.size() &&
         defined_sections[static_cast<size_t>(index)];
}

// AS variable expression; `emit` says whether the locator wants it.
void assignment(const char* allowed, bool emit, bool check_section = false) {
  expect(T_AS);
  Variable v = take_variable(allowed);
  // An omitted index is let through, since it names no section that could be checked.
  if (check_section && v.index >= 0 && !section_known(v.index)) report(lcm::F405);
  Tree value = take_expression();
  // The record is parsed in full even when nobody wants it, as the next one starts only behind it.
  if (!emit) return;
  LcAction a{LC_ACT_ASSIGN};
  a.letter = v.byte;
  a.index = v.index;
  a.expr = value.get();
  act(a);
}

// AT variable, then number-or-omitted and one or more numbers or omitted.
void attribute(bool emit) {
  expect(T_AT);
  Variable v = take_variable("INXGHQOW");
  LcAction a{LC_ACT_ATTRIBUTE};
  a.letter = v.byte;
  a.index = v.index;
  int fields = 0;
  while (tok == T_NUMBER || tok == T_OMITTED) {
    a.numbers.push_back(lc_token.num);
    advance();
    ++fields;
  }
  // The first field and at least one more are required, omitted ones included.
  if (fields < 2) syntax();
  if (emit) act(a);
}

void debug_name(bool emit) {
  expect(T_NN);
  LcAction a{LC_ACT_DEBUG_NAME};
  a.index = as_index(take_number());
  a.has_name = take_name(a.name);
  if (emit) act(a);
}

// TY index and its body, copied atom by atom from the stream.
void type_record(bool emit) {
  if (tok != T_TY) syntax();
  advance();
  LcAction a{LC_ACT_TYPE};
  // No advance here: the body lies in the stream right behind the index token, and scanning a
  // token would swallow its first atom.
  a.index = as_index(number_value());
  // A negative value marks the end of the body; the advance() after the loop then scans the next
  // record's token.
  for (int atom; (atom = object_raw_atom()) >= 0;) a.bytes += static_cast<char>(atom);
  advance();
  if (emit) act(a);
}

void up_to_six_numbers(std::vector<I3E_NUM>& numbers) {
  // A seventh number is not consumed but stays as the lookahead for the caller.
  for (int i = 0; i < 6 && tok == T_NUMBER; ++i) {
    numbers.push_back(lc_token.num);
    advance();
  }
}

// ---- header, environment, sections, externals -----------------------------

void check_processor(const std::string& processor) {
  // The first object sets the name. A later one must begin with it and may be longer: after "ab",
  // "abc" is accepted and becomes the name to match, while "ax" gives F415.
  if (lc_pass != 1) return;
  if (lc_target.processor.empty()) {
    lc_target.processor = processor;
  } else if (processor.compare(0, lc_target.processor.size(), lc_target.processor) != 0) {
    if (!lc_target.mismatch_reported) report(lcm::F415, lc_target.processor.c_str());
  } else if (processor.size() > lc_target.processor.size()) {
    lc_target.processor = processor;
  }
}

void check_module_name(const std::string& module) {
  if (lc_pass != 1 || !lc.current_file || !lc.current_file->name) return;
  // Both names lose their directory and extension first: module "main" in "obj/m.out" compares
  // "main" with "m" and gives W108.
  std::string a = strip_extension(base_name(std::string_view(module)));
  std::string b = strip_extension(base_name(std::string_view(lc.current_file->name)));
  if (a != b) report(lcm::W108, module.c_str());
}

void check_characteristics(uint64_t mau, uint64_t maus, char order) {
  // The unit must be a power of two of at least 8 bits, and an address may have at most 64 bits:
  // units of 16 bits allow up to 4 of them. Dividing 64 by the unit avoids a product that could
  // overflow. The test runs in both passes, ahead of the pass check.
  bool power_of_two = mau >= 8 && (mau & (mau - 1)) == 0;
  if (!power_of_two || maus == 0 || mau > 64 || maus > 64 / mau) object_malformed();
  if (lc_pass != 1) return;
  if (!lc_target.known) {
    lc_target.known = true;
    lc_target.mau_bits = static_cast<int>(mau);
    lc_target.address_maus = static_cast<int>(maus);
    lc_target.order = order;
  } else if ((static_cast<int>(mau) != lc_target.mau_bits ||
              static_cast<int>(maus) != lc_target.address_maus) &&
             !lc_target.mismatch_reported) {
    // Set before the report, so E241 appears once for the run however many objects differ.
    lc_target.mismatch_reported = true;
    report(lcm::E241);
  }
}

void header() {
  part = 1;
  expect(T_MB);
  std::string processor, module;
  take_name(processor);
  take_name(module);
  check_processor(processor);
  check_module_name(module);
  LcAction a{LC_ACT_MODULE_BEGIN};
  a.has_name = true;
  a.name = module;
  a.letters = processor;
  act(a);

  expect(T_AD);
  uint64_t mau = take_number();
  uint64_t maus = take_number();
  // Used when the record has no order letter.
  char order = 'M';
  if (tok == T_LETTER) {
    order = letter_of(lc_token.byte);
    if (order != 'L' && order != 'M') syntax();
    advance();
  }
  check_characteristics(mau, maus, order);

  // At least one assignment must follow; these are read but not handed on.
  if (tok != T_AS) syntax();
  while (tok == T_AS) assignment("GHQOW", false);
}

void environment() {
  part = 2;
  // Only an object marked for debug output gets its environment names handed on, and only in pass
  // 2.
  bool emit = lc_pass == 2 && debug_file;
  // The part may not be empty: at least one of its three kinds of record is required.
  if (tok != T_NN && tok != T_CO && tok != T_DT) syntax();
  for (;;) {
    if (tok == T_NN) {
      debug_name(emit);
      while (tok == T_AT) attribute(emit);
    } else if (tok == T_CO) {
      advance();
      take_number();
      std::string text;
      take_name(text);
    } else if (tok == T_DT) {
      advance();
      std::vector<I3E_NUM> ignored;
      up_to_six_numbers(ignored);
    } else {
      return;
    }
  }
}

void define_section_index(uint64_t index) {
  // The index comes from the object and decides the size of the table, so it is limited first; the
  // table cannot grow beyond 65536 entries.
  if (index > 0xFFFF) object_malformed();
  if (defined_sections.size() <= index) defined_sections.resize(static_cast<size_t>(index) + 1);
  defined_sections[static_cast<size_t>(index)] = true;
}

void sections() {
  part = 3;
  while (tok == T_ST) {
    advance();
    LcAction st{LC_ACT_SECTION};
    uint64_t index = take_number();
    // Registered before the records that follow, which refer to the section by this index and get
    // F405 when it is unknown.
    define_section_index(index);
    st.index = static_cast<int64_t>(index);
    while (tok == T_LETTER) {
      char c = letter_of(lc_token.byte);
      st.letters += c;
      advance();
      // Y is the one letter with a number behind it, which joins the text as digits: C, then Y
      // with 4, gives "CY4".
      if (c == 'Y') {
        uint64_t mode = take_number();
        if (mode > 0xFFFF) object_malformed();
        st.letters += std::to_string(mode);
      }
    }
    st.has_name = take_name(st.name);
    // Sent in both passes, unlike the unit size, alignment and assignments below, which go out in
    // pass 1 only.
    act(st);

    if (tok == T_REC_FB) {
      advance();
      LcAction fb{LC_ACT_SECTION_MAU};
      fb.index = as_index(take_number());
      if (!section_known(fb.index)) report(lcm::F405);
      // number_value() does not advance, so lc_token still holds the number when it is pushed.
      uint64_t mau = number_value();
      if (mau < 8 || (mau & (mau - 1)) != 0 || mau > 64) object_malformed();
      fb.numbers.push_back(lc_token.num);
      advance();
      if (lc_pass == 1) act(fb);
    }
    if (tok == T_SA) {
      advance();
      LcAction sa{LC_ACT_SECTION_ALIGN};
      sa.index = as_index(take_number());
      if (!section_known(sa.index)) report(lcm::F405);
      uint64_t alignment = number_value();
      advance();
      // Zero counts as no alignment, the same as 1.
      if (alignment == 0) alignment = 1;
      if ((alignment & (alignment - 1)) != 0) object_malformed();
      // The action receives the exponent, not the alignment: 16 becomes 4 and 1 becomes 0. The
      // loop ends on an exact match because the value is a power of two here.
      int exponent = 0;
      while ((uint64_t{1} << exponent) < alignment) ++exponent;
      I3E_NUM e;
      sa.numbers.push_back(*i3e_ulong_to_num(static_cast<uint32_t>(exponent), &e));
      while (tok == T_NUMBER) {
        sa.numbers.push_back(lc_token.num);
        advance();
      }
      if (lc_pass == 1) act(sa);
    }
    while (tok == T_AS) assignment("LPRS", lc_pass == 1, true);
  }
  if (tok == T_NN) {
    // Overlay groups: names followed by an assignment.
    while (tok == T_NN) debug_name(false);
    // F417 ends the run; syntax() is reached when no assignment follows the names.
    if (tok == T_AS) report(lcm::F417);
    syntax();
  }
}

void externals() {
  part = 4;
  const bool emit = true;  // both passes: pass 2 needs the variables for its evaluations
  for (;;) {
    if (tok == T_NI) {
      advance();
      LcAction ni{LC_ACT_PUBLIC};
      ni.index = as_index(take_number());
      ni.has_name = take_name(ni.name);
      // The public goes out before its assignments and attributes, so the actions know the index
      // these refer to.
      if (emit) act(ni);
      for (;;) {
        if (tok == T_AS)
          assignment("INXGHQOW", emit);
        else if (tok == T_AT)
          attribute(emit);
        else
          break;
      }
    } else if (tok == T_NX) {
      advance();
      LcAction nx{LC_ACT_EXTERNAL};
      nx.index = as_index(take_number());
      nx.has_name = take_name(nx.name);
      if (emit) act(nx);
      for (;;) {
        if (tok == T_WX) {
          advance();
          LcAction wx{LC_ACT_WEAK};
          wx.index = as_index(take_number());
          Trees value = take_expressions();
          // The weak value is optional: no expression gives a null pointer, two or more are an
          // error.
          if (value.size() > 1) syntax();
          wx.expr = value.empty() ? nullptr : value[0].get();
          if (emit) act(wx);
        } else if (tok == T_AT) {
          attribute(emit);
        } else if (tok == T_REC_F6) {
          advance();
          LcAction f6{LC_ACT_EXTERNAL_SECTION};
          f6.index = as_index(take_number());
          f6.has_name = take_name(f6.name);
          if (emit) act(f6);
        } else {
          break;
        }
      }
    } else {
      return;
    }
  }
}

// ---- debug part -----------------------------------------------------------

void block(bool emit);

// The words of a BB4 or BB6 head: numbers, omitted fields, variables of any
// letter and operators, as the trees they build.
Trees head_words() {
  // take_expressions() stops at an omitted field and at letters outside its own set; those are
  // taken here and the reading resumes. An operator cannot reach operands from before such a stop,
  // since each call starts with an empty stack.
  Trees words;
  for (;;) {
    if (tok == T_OMITTED) {
      auto t = std::make_unique<LcExpr>();
      t->num.code = 0x80;
      words.push_back(std::move(t));
      advance();
    } else if (tok == T_LETTER && !std::strchr("GHQOWINXLPRS", letter_of(lc_token.byte))) {
      int byte = lc_token.byte;
      advance();
      words.push_back(variable(byte, as_index(take_number())));
    } else {
      Trees more = take_expressions();
      if (more.empty()) return words;
      for (Tree& t : more) words.push_back(std::move(t));
    }
    // Words collected over several calls count towards the same limit as a single expression.
    if (static_cast<int>(words.size()) + depth > kMaxDepth) syntax();
  }
}

// The caller lists the block kinds that may be nested at this place. Any other token ends the
// body, and close_block() then insists on the block end.
void block_body(bool emit, std::initializer_list<int> nested) {
  for (;;) {
    bool is_nested = false;
    for (int t : nested) is_nested |= tok == t;
    if (is_nested)
      block(emit);
    else if (tok == T_NN)
      debug_name(emit);
    else if (tok == T_AT)
      attribute(emit);
    else if (tok == T_AS)
      assignment("INXGHQOWLPRS", emit);
    else
      return;
  }
}

void close_block(bool emit, int type, bool with_end_address) {
  expect(T_BE);
  // Declared outside the condition so that the tree lives until the action has run.
  Tree end;
  if (with_end_address) end = take_expression();
  if (!emit) return;
  LcAction a{LC_ACT_BLOCK_CLOSE};
  a.index = type;
  a.expr = end.get();
  act(a);
}

void block(bool emit) {
  Nest nest;
  // Kept because advance() replaces tok, while the choice of the body below still needs the
  // opening token.
  int token = tok;
  // Indexed by the distance from T_BB0, so the block tokens must stay consecutive and in this
  // order: T_BB10 is at position 7 and T_BB11 at 8. Callers must make sure that tok is a block
  // token.
  static constexpr int kTypes[] = {0, 1, 2, 3, 4, 5, 6, 10, 11};
  int type = kTypes[token - T_BB0];
  advance();
  LcAction open{LC_ACT_BLOCK_OPEN};
  open.index = type;
  // Pushed before take_number(), which moves on to the next token and its value; if this was no
  // number, take_number() refuses it.
  open.numbers.push_back(lc_token.num);
  take_number();  // the block size, or BB0's number
  if (type != 0) open.has_name = take_name(open.name);
  switch (token) {
    case T_BB0:
      // The opening action goes out before the body in each case, so nested actions arrive between
      // the open and the close of their block.
      if (emit) act(open);
      while (tok == T_AS) assignment("LPRS", emit);
      close_block(emit, type, false);
      return;
    case T_BB1:
    case T_BB2:
      if (emit) act(open);
      for (;;) {
        if (tok == T_NN)
          debug_name(emit);
        else if (tok == T_TY)
          type_record(emit && debug_file);
        else
          break;
      }
      close_block(emit, type, false);
      return;
    case T_BB3:
      if (emit) act(open);
      block_body(emit, {T_BB4, T_BB6});
      close_block(emit, type, false);
      return;
    case T_BB4:
    case T_BB6: {
      // Words: the frame size, the type index and the start address.
      Trees words = head_words();
      if (words.empty()) syntax();
      // Only the first two words become numbers, and one that is not a plain number is passed as
      // omitted (0x80). The third stays an expression; further words are read and dropped.
      for (size_t i = 0; i < words.size() && i < 2; ++i) {
        I3E_NUM n{};
        n.code = 0x80;
        if (words[i]->kind == LcExpr::NUMBER) n = words[i]->num;
        open.numbers.push_back(n);
      }
      if (words.size() > 2) open.expr = words[2].get();
      if (emit) act(open);
      block_body(emit, {T_BB6});
      close_block(emit, type, true);
      return;
    }
    case T_BB5:
      up_to_six_numbers(open.numbers);
      if (emit) act(open);
      block_body(emit, {T_BB5});
      close_block(emit, type, false);
      return;
    case T_BB10: {
      take_name(open.letters);  // the second name
      open.numbers.push_back(lc_token.num);
      take_number();
      // The third name and its numbers are an optional tail, recognised by the name's length or an
      // omitted field.
      if (tok == T_NUMBER || tok == T_OMITTED) {
        take_name(open.third_name);
        up_to_six_numbers(open.numbers);
      }
      if (emit) act(open);
      block_body(emit, {T_BB11, T_BB10});
      close_block(emit, type, false);
      return;
    }
    case T_BB11:
      for (int i = 0; i < 2; ++i) {
        open.numbers.push_back(lc_token.num);
        take_number();
      }
      {
        // The tree lives only in this scope, so the action must run inside it; open.expr may not
        // be used afterwards.
        Tree start = take_expression();
        open.expr = start.get();
        if (emit) act(open);
      }
      close_block(emit, type, true);
      return;
  }
}

void debug_part() {
  part = 5;
  // Pass 1 reads no further than a BB2 block; what follows it in the object is first checked in
  // pass 2.
  if (lc_pass == 1) {
    if (tok == T_BB2) block(false);
    return;
  }
  // Pass 2 hands every object's blocks on; what goes to the output is
  // the actions' choice (the map lists every object's sections).
  const bool emit = true;
  if (tok == T_BB2) block(emit);
  for (;;) {
    if (tok == T_BB1) {
      block(emit);
      // BB3 is accepted only directly after BB1, and BB5 only after that BB3. A block out of place
      // is left to the data part, which refuses it.
      if (tok == T_BB3) {
        block(emit);
        if (tok == T_BB5) block(emit);
      }
    } else if (tok == T_BB10 || tok == T_BB0) {
      block(emit);
    } else {
      return;
    }
  }
}

// ---- data part and trailer ------------------------------------------------

void load_item() {
  // The trees are declared up here because the action at the end points into them.
  LcAction a{LC_ACT_LOAD_ITEM};
  Tree e;
  Trees pair;
  if (tok == T_NUMBER) {
    a.bytes = object_read_bytes(number_value());
    advance();
  } else if (tok == T_LETTER) {
    int byte = lc_token.byte;
    advance();
    e = variable(byte, as_index(take_number()));
    a.expr = e.get();
  } else if (tok == T_LBRACKET) {
    advance();
    e = take_expression();
    expect(T_RBRACKET);
    a.letter = '[';
    a.expr = e.get();
  } else if (tok == T_LPAREN) {
    advance();
    pair = take_expressions();
    // One or two expressions may stand in parentheses; the second goes into expr2.
    if (pair.empty() || pair.size() > 2) syntax();
    expect(T_RPAREN);
    a.letter = '(';
    a.expr = pair[0].get();
    if (pair.size() == 2) a.expr2 = pair[1].get();
  }
  act(a);
}

bool is_load_item() {
  return tok == T_NUMBER || tok == T_LETTER || tok == T_LBRACKET || tok == T_LPAREN;
}

void data_and_trailer() {
  part = 6;
  // The data part is read again from here for every further process; an
  // empty one is served here.
  if (tok == T_ME) {
    while (++lc_process_counter < lc_scan_hooks.process_count()) lc_scan_hooks.next_process();
  } else {
    lc_data_offset = lc_token_offset;
  }
  for (;;) {
    if (lc_process_switch_pending) {
      // The flag is cleared before the hook runs, so one request switches once. This happens
      // between records, so none is split between two processes.
      lc_process_switch_pending = false;
      lc_scan_hooks.next_process();
    }
    switch (tok) {
      case T_SB: {
        part = 6;
        advance();
        int64_t index = as_index(take_number());
        if (!section_known(index)) report(lcm::F405);
        act_simple(LC_ACT_SELECT_SECTION, index);
        break;
      }
      case T_LD: {
        part = 6;
        advance();
        // The count is in units of the target, not bytes: with 16-bit units a count of 10 reads 20
        // bytes. Until a unit size is known, a unit counts as one byte.
        uint64_t count = number_value();
        uint64_t per = static_cast<uint64_t>(lc_target.mau_bits ? lc_target.mau_bits / 8 : 1);
        // Tested by division, since the product itself could wrap and read too little.
        if (count > UINT64_MAX / per) object_malformed();
        LcAction a{LC_ACT_LOAD};
        a.bytes = object_read_bytes(count * per);
        advance();
        act(a);
        break;
      }
      case T_IR: {
        part = 6;
        advance();
        if (tok != T_LETTER) syntax();
        advance();
        // One expression, and after it at most a plain number; the record is checked for form but
        // starts no action.
        Trees trees = take_expressions();
        if (trees.empty() || trees.size() > 2 ||
            (trees.size() == 2 && trees[1]->kind != LcExpr::NUMBER))
          syntax();
        break;
      }
      case T_LR:
        part = 6;
        advance();
        if (!is_load_item()) syntax();
        while (is_load_item()) load_item();
        break;
      case T_RE:
        part = 6;
        advance();
        take_expression();
        break;
      case T_AS: {
        advance();
        if (tok != T_LETTER) syntax();
        char c = letter_of(lc_token.byte);
        // The letter decides the part: section variables belong to the data and reach the actions,
        // the others belong to the trailer and are dropped.
        if (std::strchr("LPRS", c)) {
          part = 6;
          Variable v = take_variable("LPRS");
          if (v.index >= 0 && !section_known(v.index)) report(lcm::F405);
          Tree value = take_expression();
          LcAction a{LC_ACT_ASSIGN};
          a.letter = v.byte;
          a.index = v.index;
          a.expr = value.get();
          act(a);
        } else {
          part = 7;
          take_variable("GHQOW");
          take_expression();
        }
        break;
      }
      case T_REC_EE:
        part = 7;
        advance();
        take_number();
        break;
      case T_REC_EF:
        part = 7;
        advance();
        break;
      case T_ME:
        part = 7;
        // Returns without another advance(), so nothing behind the module end is scanned.
        act_simple(LC_ACT_MODULE_END);
        return;
      default:
        syntax();
    }
  }
}

}  // namespace

LcActionHook lc_action_hook = no_action;

// Must run before a new set of objects, or its first object would be compared with the last
// target.
void lc_gram_reset() { lc_target = LcTarget{}; }

// Parses one object from start to end, with lc_pass and lc.current_file set beforehand. The return
// value is 0 in either pass; errors do not come back here but leave through the syntax and message
// calls.
int object_grammar() {
  part = 1;
  depth = 0;
  lc_process_counter = 0;
  lc_process_switch_pending = false;
  lc_data_offset = -1;
  lc_scan_reset();
  defined_sections.clear();
  // Read once for the object; without a current file it counts as unmarked.
  debug_file = lc.current_file && (lc.current_file->flags & LC_DEBUG_MARK);
  // Fills the lookahead, which each rule expects to find on entry. It must come after the
  // scanner's reset.
  advance();
  header();
  environment();
  sections();
  externals();
  // Sent in both passes, before pass 1 leaves.
  act_simple(LC_ACT_EXTERNALS_END);
  debug_part();
  if (lc_pass == 1) return 0;
  act_simple(LC_ACT_DEBUG_END);
  data_and_trailer();
  return 0;
}

// Writes the operands first, as in the object: (8 + 6) AND 12 gives "8 6 + 12 @AND". An omitted
// number shows as "-", and a variable without an index as its letter alone.
std::string lc_expr_text(const LcExpr& e) {
  static constexpr const char* kOps[] = {
      "@F", "@T", "@ABS", "@NEG", "@NOT", "+", "@-", "/", "*", "@MAX", "@MIN", "@MOD", "<", ">",
      "=", "/=", "@AND", "@OR", "@XOR", "@EXT", "@INS", "@ERR", "@IF", "@ELSE", "@END",
      "@ESCAPE"};
  switch (e.kind) {
    case LcExpr::NUMBER: {
      if (e.num.code == 0x80) return "-";
      char text[24];
      std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(i3e_num_value(&e.num)));
      return text;
    }
    case LcExpr::VARIABLE: {
      std::string s(1, letter_of(e.code));
      if (e.index >= 0) s += std::to_string(e.index);
      return s;
    }
    case LcExpr::OPERATOR: {
      std::string s;
      for (const auto& o : e.operands) s += lc_expr_text(*o) + " ";
      // The table covers 0xA0 to 0xB9 without gaps, so its order must follow the codes; others are
      // shown in hexadecimal, 0x92 as "@92".
      if (e.code >= 0xA0 && e.code <= 0xB9) {
        s += kOps[e.code - 0xA0];
      } else {
        char text[8];
        std::snprintf(text, sizeof text, "@%02X", e.code);
        s += text;
      }
      return s;
    }
  }
  return {};
}
