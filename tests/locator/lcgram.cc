// lcgram: runs the locator's object grammar on objects, in pass 1 or 2 with
// a chosen process count, and prints every action the grammar hands on and
// every message, as the locator would print them.
// Usage: lcgram [-1|-2] [-p N] [-g] file.out...   (exit code as tarnloc's)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "locator/lc_alloc.h"
#include "locator/lc_arg.h"
#include "locator/lc_err.h"
#include "locator/lc_gram.h"
#include "locator/lc_job.h"
#include "locator/lc_scan.h"

namespace {

int processes = 1;

int process_count() { return processes; }
void next_process() { std::printf("next process %d\n", lc_process_counter); }

std::string hex(const std::string& bytes) {
  std::string s;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02x", c);
    s += b;
  }
  return s;
}

std::string number(const I3E_NUM& n) {
  if (n.code == 0x80) return "-";
  if (n.code >= 0x90 && n.code <= 0xBF) {
    char b[8];
    std::snprintf(b, sizeof b, "@%02X", n.code);
    return b;
  }
  return std::to_string(static_cast<unsigned long long>(i3e_num_value(&n)));
}

std::string variable(int letter, int64_t index) {
  std::string s(1, static_cast<char>('A' + (letter - 0xC1)));
  if (index >= 0) s += std::to_string(index);
  return s;
}

void print(const LcAction& a) {
  static constexpr const char* kNames[] = {
      "MODULE_BEGIN", "SECTION", "SECTION_MAU", "SECTION_ALIGN", "ASSIGN", "PUBLIC",
      "EXTERNAL", "WEAK", "EXTERNAL_SECTION", "ATTRIBUTE", "EXTERNALS_END", "DEBUG_NAME",
      "BLOCK_OPEN", "BLOCK_CLOSE", "TYPE", "DEBUG_END", "SELECT_SECTION", "LOAD", "LOAD_ITEM",
      "MODULE_END"};
  std::string s = std::string(kNames[a.kind]) + " part " + std::to_string(a.part);
  switch (a.kind) {
    case LC_ACT_ASSIGN:
    case LC_ACT_ATTRIBUTE:
      s += " " + variable(a.letter, a.index);
      break;
    default:
      if (a.index >= 0) s += " " + std::to_string(a.index);
  }
  if (!a.letters.empty()) s += " letters " + a.letters;
  if (!a.third_name.empty()) s += " third '" + a.third_name + "'";
  if (a.has_name) s += " name '" + a.name + "'";
  for (const I3E_NUM& n : a.numbers) s += " " + number(n);
  if (a.letter == '[' || a.letter == '(') s += std::string(" ") + static_cast<char>(a.letter);
  if (a.expr) s += " = " + lc_expr_text(*a.expr);
  if (a.expr2) s += " , " + lc_expr_text(*a.expr2);
  if (!a.bytes.empty()) s += " bytes " + hex(a.bytes);
  if (a.part == 5 && a.kind != LC_ACT_DEBUG_END && lc_pass == 2 && !a.for_output) s += " (dropped)";
  std::puts(s.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  lc_reset_job();
  lc_reset_messages();
  lc_gram_reset();
  lc_alloc_init();
  lc_pass = 1;
  bool mark = false;
  lc_action_hook = print;
  lc_scan_hooks = {process_count, next_process};
  int code = 0;
  try {
    for (int i = 1; i < argc; ++i) {
      if (std::strcmp(argv[i], "-1") == 0) {
        lc_pass = 1;
      } else if (std::strcmp(argv[i], "-2") == 0) {
        lc_pass = 2;
      } else if (std::strcmp(argv[i], "-g") == 0) {
        mark = true;
      } else if (std::strcmp(argv[i], "-p") == 0 && i + 1 < argc) {
        processes = std::atoi(argv[++i]);
      } else {
        LcInputFile* file = add_input_file(argv[i]);
        if (mark) file->flags |= LC_DEBUG_MARK;
        lc.current_file = file;
        lc.object_stream = std::fopen(argv[i], "rb");
        if (!lc.object_stream) report(lcm::F401, argv[i]);
        std::printf("== %s pass %d\n", argv[i], lc_pass);
        object_grammar();
        std::fclose(lc.object_stream);
        lc.object_stream = nullptr;
      }
    }
    code = lc.exit_code;
  } catch (const LcExit& e) {
    code = e.code;
  }
  lc_alloc_release();
  return code;
}
