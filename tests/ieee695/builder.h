// Fixture builder: writes IEEE-695 absolute files with debug information
// through the library's emitters, in the standard form and by the
// conventions of docs/ieee695-debug.md. Tests describe a program (sections
// and their bytes, publics, types, modules with source files, procedures,
// locals and lines, the locator's labels) and get the file's bytes. With
// fixed_date set (the default) the environment part carries the fixed date
// and host, so a build is the same on every run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ieee695 {

// Built-in type indices (docs/ieee695-debug.md); 32 + k points to k.
enum : uint32_t {
  T_UNKNOWN = 0, T_VOID = 1, T_SCHAR = 2, T_UCHAR = 3, T_SSHORT = 4, T_USHORT = 5,
  T_SLONG = 6, T_ULONG = 7, T_FLOAT = 10, T_DOUBLE = 11, T_INT = 16, T_UNSIGNED = 17,
  T_UINT = 18, T_CHAR = 19, T_LONG = 20, T_SHORT = 21, T_POINTER = 32, T_USER = 256
};

struct Member {
  std::string name;
  uint32_t type = T_INT;
  int64_t offset = 0;  // bytes; bits for a bit-field member; an enumerator's value
};

struct Type {
  char letter = 'T';         // P Z S U N T x g n
  std::string name;          // tag or typedef name; empty: unnamed
  uint32_t to = T_INT;       // P, Z, T, n: the type it builds on; x: the return type
  uint32_t number = 0;       // P: space; Z: high bound; S, U: size; g: width; n: qualifier
  bool is_signed = false;    // g
  std::vector<Member> members;      // S, U, N
  std::vector<uint32_t> params;     // x
  uint32_t flags = 0;               // x: frame flags (0x80 interrupt, 0x100 frame links)
};

struct Var {
  enum Kind { Global, Static, Auto, Register, Constant, Label } kind = Auto;
  std::string name;
  uint32_t type = T_INT;
  int64_t value = 0;  // address, frame offset, register number or constant
};

struct Line {
  uint32_t line;
  uint32_t address;
  uint32_t column = 0;
};

struct Block {
  uint32_t start = 0, last = 0;  // first and last byte
  std::vector<Var> vars;
  std::vector<Block> blocks;
};

struct Proc {
  std::string name;
  bool is_static = false;
  uint32_t type = 0;    // the procedure's x type, 0 when unknown
  uint32_t frame = 0;   // frame size in bytes
  uint32_t start = 0, last = 0;
  std::vector<Var> vars;  // parameters first
  std::vector<Block> blocks;
  std::vector<Line> lines;
};

struct SourceFile {
  std::string name;
  std::vector<Var> vars;  // file scope
  std::vector<Proc> procs;
};

struct Module {
  std::string name;
  std::vector<SourceFile> files;
  // The module's code range: section index (from 1, in Program::sections
  // order), start and size; no range when size is 0.
  uint16_t code_section = 1;
  uint32_t code_start = 0, code_size = 0;
};

struct Section {
  std::string name;
  uint32_t address = 0;
  uint32_t size = 0;  // at least the data's size
  std::vector<uint8_t> data;
};

struct Public {
  std::string name;
  uint32_t value;
};

struct Program {
  std::string processor = "80C251";
  std::string module = "prog";
  uint16_t maus_per_address = 3;
  std::vector<Section> sections;
  std::vector<Public> publics;
  std::vector<Type> types;  // type index T_USER + position
  std::vector<Module> modules;
  std::vector<Var> lc_labels;  // the locator's labels (__lc_bs and its kin)
  bool lc_module = true;       // write the __lc_ module (also when empty)
  bool debug = true;           // write a debug part
  std::optional<uint32_t> start;
  bool fixed_date = true;

  // Adds a user type and returns its index.
  uint32_t add_type(const Type& t) {
    types.push_back(t);
    return T_USER + uint32_t(types.size() - 1);
  }
};

// The file's bytes; empty with *error set when the emitters fail.
std::vector<uint8_t> build(const Program& p, std::string* error = nullptr);
// Builds and writes the file; false with *error set on failure.
bool write_file(const Program& p, const std::string& path, std::string* error = nullptr);

// Reads the text description of a program (the front end's format; see
// program_text.cc) into p; false with *error naming the line on a bad line.
bool parse_program_text(const std::string& text, Program& p, std::string* error);

}  // namespace ieee695
