// Test support for the output formats: a fresh job with the library set up
// as the locator has it, output sections with their location counters, and
// the output and the messages caught in temporary files. A write goes
// through the format table at a section's current address, which then
// advances as the grammar advances it.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "locator/formats/lc_format.h"
#include "locator/lc_alloc.h"
#include "locator/lc_err.h"
#include "locator/lc_gram.h"
#include "locator/lc_hash2.h"
#include "locator/lc_job.h"
#include "locator/lc_mufom.h"
#include "locator/lc_types.h"
#include "objlib/i3e_alloc.h"
#include "objlib/i3e_expr.h"
#include "objlib/i3e_lib.h"
#include "objlib/i3e_sect.h"
#include "objlib/i3e_var.h"

namespace lc_testing {

inline std::string read_all(FILE* f) {
  std::string text;
  std::fflush(f);
  std::rewind(f);
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  return text;
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
    lines.push_back(text.substr(from, nl - from));
  if (from < text.size()) lines.push_back(text.substr(from));
  return lines;
}

inline EXPR* number_cell(uint64_t v) {
  EXPR cell{};
  i3e_u64_to_num(v, &cell);
  return i3e_expr_copy(&cell);
}

inline void set_value(MUFOM* m, EXPR* value) {
  auto* s = static_cast<LcSymbol*>(m);
  i3e_expr_free(s->value_expr);
  s->value_expr = value;
}

// Names parameterised cases after their `name` field.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string n = info.param.name;
    for (char& ch : n)
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
  }
};

class FormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lc_reset_job();
    lc_reset_messages();
    lc_reset_formats();
    lc_gram_reset();
    type_reset();
    i3e_reset();
    i3e_set_mufom_size(sizeof(LcSymbol), lc_report_hook, lcm::F411);
    lc_alloc_init();
    lc_target.known = true;
    lc_target.processor = "251B";
    lc_target.mau_bits = 8;
    lc_target.address_maus = 3;
    lc_target.order = 'M';
    out_ = std::tmpfile();
    messages_ = std::tmpfile();
    lc.output_stream = out_;
    lc.messages = messages_;
    lc.output_name = "a.abs";
  }
  void TearDown() override {
    if (lc.spool_stream) std::fclose(lc.spool_stream);
    if (!lc.temp_name.empty()) std::remove(lc.temp_name.c_str());
    lc.spool_stream = nullptr;
    if (lc.output_stream) std::fclose(lc.output_stream);
    std::fclose(messages_);
    lc_reset_job();
    lc_reset_formats();
    lc_reset_symbols();
    type_reset();
    i3e_reset();
    lc_alloc_release();
  }

  // Runs a format step; an F message ends it as a run would.
  template <class Step>
  int run(Step step) {
    try {
      step();
    } catch (const LcExit& e) {
      return e.code;
    }
    return 0;
  }

  // An absolute output section at `address`, its location counter there.
  int section(const char* name, uint64_t address, uint64_t size) {
    int out = 0;
    int n = i3e_sect_attr(name, "A", &out, 0);
    int fresh = 0;
    set_value(i3e_var_get('L', uint32_t(n), nullptr, &fresh), number_cell(address));
    set_value(i3e_var_get('S', uint32_t(n), nullptr, &fresh), number_cell(size));
    set_value(i3e_var_get('P', uint32_t(n), nullptr, &fresh), number_cell(address));
    return n;
  }
  void move_to(int section, uint64_t address) {
    int fresh = 0;
    set_value(i3e_var_get('P', uint32_t(section), nullptr, &fresh), number_cell(address));
  }
  uint64_t counter(int section) {
    uint64_t a = 0;
    lc_section_address(section, &a);
    return a;
  }
  // A write at the section's counter, which then advances.
  void write(int section, std::vector<uint8_t> bytes, int raw = 1) {
    uint64_t at = counter(section);
    format_write(lc.format_index, bytes.size(), bytes.data(), section, raw);
    uint64_t mau = lc_target.mau_bits > 8 ? lc_target.mau_bits / 8 : 1;
    move_to(section, at + bytes.size() / mau);
  }
  void write_at(int section, uint64_t address, std::vector<uint8_t> bytes, int raw = 1) {
    move_to(section, address);
    write(section, std::move(bytes), raw);
  }
  static std::vector<uint8_t> run_of(size_t n, uint8_t first = 0) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i);
    return v;
  }

  void setup(int format, const char* sub = "") {
    lc.format_index = format;
    format_setup(format, sub);
  }
  void set_start(uint64_t address) {
    start_ = number_cell(address);
    lc_format_start = start_;
  }
  void set_start_expression(EXPR* e) {
    start_ = e;
    lc_format_start = e;
  }

  std::string output() { return read_all(out_); }
  std::vector<std::string> output_lines() { return lines_of(output()); }
  std::vector<uint8_t> output_bytes() {
    std::string s = output();
    return std::vector<uint8_t>(s.begin(), s.end());
  }
  std::string messages() { return read_all(messages_); }

  FILE* out_ = nullptr;
  FILE* messages_ = nullptr;
  EXPR* start_ = nullptr;
};

}  // namespace lc_testing
