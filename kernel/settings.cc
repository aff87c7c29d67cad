#include "kernel/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>

#include "kernel/error.h"
#include "kernel/host.h"
#include "kernel/namehash.h"
#include "platform/files.h"

namespace {

constexpr const char* kResFile = "pvn.ini";

struct ResEntry : NameNode {
  std::string value;
  // A value for this run only: the file keeps saved_value (or nothing).
  bool for_run = false;
  bool had_saved = false;
  std::string saved_value;
  ResEntry* newer = nullptr;  // towards the head of the definition list
  ResEntry* older = nullptr;
};

struct ResStore {
  NameHash table{131};
  RecPool<ResEntry> pool{32};
  ResEntry* head = nullptr;  // most recently created entry
  bool changed = false;
  ResEntry* cache = nullptr;
};

std::unique_ptr<ResStore> store;

ResStore& Store() {
  if (!store) store = std::make_unique<ResStore>();
  return *store;
}

ResEntry* Find(const char* name) {
  ResStore& s = Store();
  if (s.cache && s.cache->name == name) return s.cache;
  auto* e = static_cast<ResEntry*>(s.table.Lookup(name));
  if (e) s.cache = e;
  return e;
}

const char* Define(const char* name, const std::string& value);

// Allocation failures of the store are the user error of the store.
const char* DefineGuarded(const char* name, const std::string& value) {
  try {
    return Define(name, value);
  } catch (const std::bad_alloc&) {
    ReportError("Can't define Res: out of space");
  }
}

const char* Define(const char* name, const std::string& value) {
  if (std::strchr(name, ':')) ReportError("Can't define Resource: Name contains a colon");
  ResStore& s = Store();
  bool created = false;
  auto* e = InsertName(s.table, name, s.pool, &created);
  // The same value given for keeps makes a value for this run the saved one.
  if (!created && e->value == value && !e->for_run) return nullptr;
  e->for_run = false;
  if (created) {
    e->older = s.head;
    if (s.head) s.head->newer = e;
    s.head = e;
  }
  s.changed = true;
  e->value = value;
  s.cache = e;
  return e->value.c_str();
}

}  // namespace

void DefineResForRun(const char* name, const char* value) {
  if (!value) return;
  ResEntry* before = Find(name);
  bool had = before != nullptr;
  std::string old = had ? before->value : "";
  bool was_for_run = had && before->for_run;
  bool changed = Store().changed;
  DefineGuarded(name, value);
  Store().changed = changed;
  ResEntry* e = Find(name);
  if (was_for_run) {
    e->for_run = true;  // keeps what the file had before the first override
  } else if (!had || old != value) {
    e->for_run = true;
    e->had_saved = had;
    e->saved_value = old;
  }
}

void InitResStore() { store = std::make_unique<ResStore>(); }

const char* DefineRes(const char* name, const char* value) {
  if (!value) return nullptr;
  return DefineGuarded(name, value);
}

const char* DefineResInt(const char* name, int value) { return DefineGuarded(name, std::to_string(value)); }

const char* DefineResBool(const char* name, bool flag) { return DefineGuarded(name, flag ? "TRUE" : "FALSE"); }

const char* GetRes(const char* name) {
  ResEntry* e = Find(name);
  return e ? e->value.c_str() : "";
}

int GetResInt(const char* name) {
  const char* text = GetRes(name);
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text) return 0;
  if (v > 0x7FFFFFFFL) return 0x7FFFFFFF;
  if (v < -0x7FFFFFFFL - 1) return -0x7FFFFFFF - 1;
  return static_cast<int>(v);
}

bool GetResBool(const char* name) {
  const char* v = GetRes(name);
  return std::strcmp(v, "TRUE") == 0 || std::strcmp(v, "true") == 0;
}

bool HasRes(const char* name) { return *GetRes(name) != '\0'; }

void UndefRes(const char* name) {
  ResStore& s = Store();
  auto* e = static_cast<ResEntry*>(s.table.Lookup(name));
  if (!e) ReportError("Unknown Res '%s'", name);
  if (e->newer)
    e->newer->older = e->older;
  else
    s.head = e->older;
  if (e->older) e->older->newer = e->newer;
  s.table.Remove(name);
  if (s.cache == e) s.cache = nullptr;
  // The record stays in the pool; only its texts go.
  e->name.clear();
  e->name.shrink_to_fit();
  e->value.clear();
  e->value.shrink_to_fit();
  e->for_run = false;
  e->newer = e->older = nullptr;
}

void ClearRes() {
  while (Store().head) {
    std::string name = Store().head->name;
    UndefRes(name.c_str());
  }
}

bool IsResDirty() { return Store().changed; }

std::vector<ResPair> ListRes() {
  std::vector<ResPair> out;
  for (ResEntry* e = Store().head; e; e = e->older) out.push_back({e->name, e->value});
  return out;
}

void ReadResFile() {
  // Whole lines are read, however long: a line cut into pieces would lose
  // its value and define junk settings from the pieces.
  DirKeeper keep(StartupDir());
  FILE* f = OpenEtcFile(kResFile, "r");
  if (!f) return;
  // A device read as the settings file would never end.
  if (!platform::is_regular_stream(f)) {
    std::fclose(f);
    return;
  }
  std::string line;
  int c;
  bool more = true;
  while (more) {
    line.clear();
    while ((c = std::fgetc(f)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    more = c != EOF;
    if (!more && line.empty()) break;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '!') continue;
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    // A NUL byte cannot be part of a name; such a line is junk.
    if (name.find('\0') != std::string::npos) continue;
    size_t start = line.find_first_not_of(" \t", colon + 1);
    DefineGuarded(name.c_str(), start == std::string::npos ? "" : line.substr(start));
  }
  std::fclose(f);
  Store().changed = false;
}

void WriteResFile() {
  ResStore& s = Store();
  if (!s.changed) return;
  std::string path = StartupDir() + kResFile;
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) FatalError("Unable to write out configuration resources");
  for (ResEntry* e = s.head; e; e = e->older) {
    if (e->for_run && !e->had_saved) continue;
    const std::string& value = e->for_run ? e->saved_value : e->value;
    std::fwrite(e->name.data(), 1, e->name.size(), f);
    std::fputs(": ", f);
    std::fwrite(value.data(), 1, value.size(), f);
    std::fputc('\n', f);
  }
  if (!platform::close_written(f)) FatalError("Unable to write out configuration resources");
  s.changed = false;
}
