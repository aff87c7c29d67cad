// The text description of a program for the fixture builder's front end.
// One directive a line, words split at blanks, "#" starts a comment; numbers
// are C literals (0x hex, leading 0 octal, decimal, a leading minus).
//
//   processor NAME | module NAME | maus N | nodebug | nolc | start ADDR
//   section NAME ADDR [SIZE]          then: bytes HH HH ...   (its data)
//   public NAME VALUE                 a public of the externals part
//   label NAME VALUE                  a locator label (__lc_ module)
//   type NAME pointer TYPE [SPACE] | array TYPE HIGH | typedef TYPE
//            | struct TAG SIZE | union TAG SIZE | enum TAG
//            | function RETURN [PARAM...] | bitfield signed|unsigned WIDTH
//   member NAME TYPE OFFSET           of the last struct or union
//   member NAME VALUE                 of the last enum
//   mod NAME [code SECTION START SIZE]
//   file NAME
//   global|static NAME TYPE ADDR      file scope, or a static local
//   const NAME TYPE VALUE
//   proc NAME START LAST [frame N] [type TYPE] [flags N] [static]
//                                     flags: the frame flags of its function
//                                     type (a copy of TYPE, else int ())
//   param|local NAME TYPE OFFSET      automatic variables (params first)
//   register NAME TYPE REG
//   block START LAST                  a nested block
//   line NUMBER ADDR [COLUMN]
//   end                               ends the innermost block or proc
//
// TYPE is a built-in (void char schar uchar short ushort int uint unsigned
// long ulong float double), a type index, or the NAME of an earlier type
// line; TAG "-" is no tag.
#include <cstdlib>
#include <map>
#include <sstream>

#include "tests/ieee695/builder.h"

namespace ieee695 {
namespace {

const std::map<std::string, uint32_t> builtins = {
    {"void", T_VOID},   {"char", T_CHAR},   {"schar", T_SCHAR},     {"uchar", T_UCHAR},
    {"short", T_SHORT}, {"ushort", T_USHORT}, {"int", T_INT},       {"uint", T_UINT},
    {"unsigned", T_UNSIGNED}, {"long", T_LONG}, {"ulong", T_ULONG}, {"float", T_FLOAT},
    {"double", T_DOUBLE}};

struct Parser {
  Program& p;
  std::map<std::string, uint32_t> named;
  std::vector<std::string> w;
  std::string why;
  // Where the next directive goes.
  Module* mod = nullptr;
  SourceFile* file = nullptr;
  Proc* proc = nullptr;
  std::vector<Block*> blocks;
  Type* last_type = nullptr;

  bool number(size_t i, int64_t& out) {
    if (i >= w.size()) return fail("missing number");
    char* end;
    out = std::strtoll(w[i].c_str(), &end, 0);
    if (*end) return fail("bad number '" + w[i] + "'");
    return true;
  }
  bool type(size_t i, uint32_t& out) {
    if (i >= w.size()) return fail("missing type");
    if (auto b = builtins.find(w[i]); b != builtins.end()) return out = b->second, true;
    if (auto n = named.find(w[i]); n != named.end()) return out = n->second, true;
    char* end;
    long long v = std::strtoll(w[i].c_str(), &end, 0);
    if (*end) return fail("unknown type '" + w[i] + "'");
    out = uint32_t(v);
    return true;
  }
  bool fail(const std::string& text) {
    if (why.empty()) why = text;
    return false;
  }
  bool need(size_t n) { return w.size() >= n || fail("too few words"); }

  std::vector<Var>* vars() {
    if (!blocks.empty()) return &blocks.back()->vars;
    if (proc) return &proc->vars;
    if (file) return &file->vars;
    return nullptr;
  }

  bool var(Var::Kind kind) {
    Var v;
    v.kind = kind;
    int64_t value;
    if (!need(4) || !type(2, v.type) || !number(3, value)) return false;
    v.name = w[1];
    v.value = value;
    std::vector<Var>* to = vars();
    if (!to) return fail("no file or procedure for " + w[0]);
    to->push_back(v);
    return true;
  }

  bool type_line() {
    if (!need(3)) return false;
    Type t;
    const std::string& kind = w[2];
    int64_t n = 0;
    if (kind == "pointer") {
      t.letter = 'P';
      if (!type(3, t.to)) return false;
      if (w.size() > 4 && !number(4, n)) return false;
      t.number = uint32_t(n);
    } else if (kind == "array") {
      t.letter = 'Z';
      if (!type(3, t.to) || !number(4, n)) return false;
      t.number = uint32_t(n);
    } else if (kind == "typedef") {
      t.letter = 'T';
      t.name = w[1];
      if (!type(3, t.to)) return false;
    } else if (kind == "struct" || kind == "union" || kind == "enum") {
      t.letter = kind == "struct" ? 'S' : kind == "union" ? 'U' : 'N';
      if (!need(4)) return false;
      t.name = w[3] == "-" ? "" : w[3];
      if (t.letter != 'N') {
        if (!number(4, n)) return false;
        t.number = uint32_t(n);
      }
    } else if (kind == "function") {
      t.letter = 'x';
      if (!type(3, t.to)) return false;
      for (size_t i = 4; i < w.size(); ++i) {
        uint32_t pt;
        if (!type(i, pt)) return false;
        t.params.push_back(pt);
      }
    } else if (kind == "bitfield") {
      t.letter = 'g';
      if (!need(5) || !number(4, n)) return false;
      t.is_signed = w[3] == "signed";
      t.number = uint32_t(n);
    } else {
      return fail("unknown type kind '" + kind + "'");
    }
    named[w[1]] = p.add_type(t);
    last_type = &p.types.back();
    return true;
  }

  bool member() {
    if (!last_type || (last_type->letter != 'S' && last_type->letter != 'U' && last_type->letter != 'N'))
      return fail("member without struct, union or enum");
    Member m;
    if (!need(3)) return false;
    m.name = w[1];
    if (last_type->letter == 'N') return number(2, m.offset) && (last_type->members.push_back(m), true);
    if (!need(4) || !type(2, m.type) || !number(3, m.offset)) return false;
    last_type->members.push_back(m);
    return true;
  }

  bool proc_line() {
    if (!file) return fail("proc outside a file");
    if (proc) return fail("proc inside a proc");
    Proc pr;
    int64_t a, b, flags = -1;
    if (!need(4) || !number(2, a) || !number(3, b)) return false;
    pr.name = w[1];
    pr.start = uint32_t(a);
    pr.last = uint32_t(b);
    for (size_t i = 4; i < w.size(); ++i) {
      int64_t n;
      if (w[i] == "static") {
        pr.is_static = true;
      } else if (w[i] == "frame") {
        if (!number(++i, n)) return false;
        pr.frame = uint32_t(n);
      } else if (w[i] == "type") {
        if (!type(++i, pr.type)) return false;
      } else if (w[i] == "flags") {
        if (!number(++i, flags)) return false;
      } else {
        return fail("unknown word '" + w[i] + "'");
      }
    }
    if (flags >= 0) {
      Type t;
      t.letter = 'x';
      size_t at = pr.type - T_USER;
      if (pr.type >= T_USER && at < p.types.size() && p.types[at].letter == 'x') t = p.types[at];
      t.flags = uint32_t(flags);
      pr.type = p.add_type(t);
      last_type = nullptr;  // the table may have moved
    }
    file->procs.push_back(pr);
    proc = &file->procs.back();
    return true;
  }

  bool line(const std::string& text) {
    std::istringstream in(text.substr(0, text.find('#')));
    w.clear();
    for (std::string word; in >> word;) w.push_back(word);
    if (w.empty()) return true;
    const std::string& d = w[0];
    int64_t n, m;
    if (d == "processor" && need(2)) return p.processor = w[1], true;
    if (d == "module" && need(2)) return p.module = w[1], true;
    if (d == "maus") return number(1, n) && (p.maus_per_address = uint16_t(n), true);
    if (d == "nodebug") return p.debug = false, true;
    if (d == "nolc") return p.lc_module = false, true;
    if (d == "start") return number(1, n) && (p.start = uint32_t(n), true);
    if (d == "section") {
      Section s;
      if (!need(3) || !number(2, n)) return false;
      s.name = w[1];
      s.address = uint32_t(n);
      if (w.size() > 3) {
        if (!number(3, m)) return false;
        s.size = uint32_t(m);
      }
      p.sections.push_back(s);
      return true;
    }
    if (d == "bytes") {
      if (p.sections.empty()) return fail("bytes without section");
      for (size_t i = 1; i < w.size(); ++i) {
        char* end;
        long b = std::strtol(w[i].c_str(), &end, 16);
        if (*end || b < 0 || b > 255) return fail("bad byte '" + w[i] + "'");
        p.sections.back().data.push_back(uint8_t(b));
      }
      return true;
    }
    if (d == "public" || d == "label") {
      if (!need(3) || !number(2, n)) return false;
      if (d == "public")
        p.publics.push_back({w[1], uint32_t(n)});
      else
        p.lc_labels.push_back({Var::Label, w[1], 0, n});
      return true;
    }
    if (d == "type") return type_line();
    if (d == "member") return member();
    if (d == "mod") {
      if (!need(2)) return false;
      Module md;
      md.name = w[1];
      if (w.size() > 2) {
        int64_t sec, start, size;
        if (w[2] != "code" || !number(3, sec) || !number(4, start) || !number(5, size))
          return fail("mod NAME code SECTION START SIZE");
        md.code_section = uint16_t(sec);
        md.code_start = uint32_t(start);
        md.code_size = uint32_t(size);
      }
      p.modules.push_back(md);
      mod = &p.modules.back();
      file = nullptr;
      proc = nullptr;
      blocks.clear();
      return true;
    }
    if (d == "file") {
      if (!mod) return fail("file outside a mod");
      if (!need(2)) return false;
      mod->files.push_back({w[1], {}, {}});
      file = &mod->files.back();
      proc = nullptr;
      blocks.clear();
      return true;
    }
    if (d == "global") return var(Var::Global);
    if (d == "static") return var(Var::Static);
    if (d == "const") return var(Var::Constant);
    if (d == "param" || d == "local") return var(Var::Auto);
    if (d == "register") return var(Var::Register);
    if (d == "proc") return proc_line();
    if (d == "block") {
      if (!proc) return fail("block outside a proc");
      if (!need(3) || !number(1, n) || !number(2, m)) return false;
      std::vector<Block>& to = blocks.empty() ? proc->blocks : blocks.back()->blocks;
      to.push_back({uint32_t(n), uint32_t(m), {}, {}});
      blocks.push_back(&to.back());
      return true;
    }
    if (d == "line") {
      if (!proc) return fail("line outside a proc");
      int64_t col = 0;
      if (!need(3) || !number(1, n) || !number(2, m)) return false;
      if (w.size() > 3 && !number(3, col)) return false;
      proc->lines.push_back({uint32_t(n), uint32_t(m), uint32_t(col)});
      return true;
    }
    if (d == "end") {
      if (!blocks.empty())
        blocks.pop_back();
      else if (proc)
        proc = nullptr;
      else
        return fail("end without proc or block");
      return true;
    }
    return fail("unknown directive '" + d + "'");
  }
};

}  // namespace

bool parse_program_text(const std::string& text, Program& p, std::string* error) {
  Parser parser{p, {}, {}, {}, nullptr, nullptr, nullptr, {}, nullptr};
  std::istringstream in(text);
  int number = 0;
  for (std::string l; std::getline(in, l);) {
    ++number;
    if (!parser.line(l)) {
      if (error) *error = "line " + std::to_string(number) + ": " + parser.why;
      return false;
    }
  }
  return true;
}

}  // namespace ieee695
