/*
 * Keeps the bookkeeping the builder's parts share: an interrupt flag that stays set, macro records
 * unwound like a stack, name and rule records made on first use, and errors that leave by throwing
 * Exit.
 */
#include "builder/builder.h"

#include <cstdio>

#include "platform/signals.h"

namespace mk {

bool interrupted() {
  static bool latched = false;
  if (platform::take_interrupt()) latched = true;
  return latched;
}

// Works from the newest record back, so that newest steps down the shadowed chain: with one name
// at 0 and 3, dropping 3 makes 0 current again.
void MacroTable::truncate(size_t size) {
  while (records.size() > size) {
    Macro& m = records.back();
    if (m.shadowed == SIZE_MAX)
      newest.erase(m.name);
    else
      newest[m.name] = m.shadowed;
    records.pop_back();
  }
}

NameRecord& Tables::name(const std::string& n) {
  auto [it, made] = names.try_emplace(n);
  if (made) it->second.name = n;
  return it->second;
}

NameRecord* Tables::find_name(const std::string& n) {
  auto it = names.find(n);
  return it == names.end() ? nullptr : &it->second;
}

Rule& Tables::rule(const std::string& n) {
  auto [it, made] = rules.try_emplace(n);
  // An unordered_map keeps its elements' addresses when it grows, so the pointer to the name
  // record stays good.
  if (made) it->second.name = &name(n);
  return it->second;
}

Rule* Tables::find_rule(const std::string& n) {
  auto it = rules.find(n);
  return it == rules.end() ? nullptr : &it->second;
}

void report(Builder& b, int code, const std::string& text) {
  std::string message = std::string(kProgram) + ": ";
  if (b.line != -1) message += b.makefile + ", line " + std::to_string(b.line) + ": ";
  message += text + "\n";
  std::fflush(stdout);
  std::fwrite(message.data(), 1, message.size(), b.errors);
  std::fflush(b.errors);
  if (code != 0) throw Exit{code & 0xff};
}

void fatal(Builder& b, const std::string& text) {
  report(b, 1, text);
  throw Exit{1};
}

void check_interrupt(Builder& b) {
  if (interrupted()) throw Exit{1};
}

}  // namespace mk
