// The table of special variables.
#include "program/specials.h"

#include <cstring>
#include <memory>
#include <vector>

#include "kernel/error.h"
#include "kernel/settings.h"

namespace {

// Held by pointer so that a SpecialVar* handed out stays valid while the vector grows;
// InitSpecials clears the table and ends them all.
std::vector<std::unique_ptr<SpecialVar>> vSpecials;
int vUserSpecials = 0;

SpecialVar* Add(const char* name) {
  vSpecials.push_back(std::make_unique<SpecialVar>());
  SpecialVar* v = vSpecials.back().get();
  v->name = name;
  v->value = SeFLong(btInt, 0);
  v->value.name = InternName(name);
  return v;
}

}  // namespace

void InitSpecials() {
  vSpecials.clear();
  vUserSpecials = 0;
  for (const char* name : {"$FILE", "$PROCEDURE"}) {
    SpecialVar* v = Add(name);
    v->is_text = true;
    v->read_only = true;
  }
  // A long: sources run past 32767 lines.
  SpecialVar* line = Add("$LINE");
  line->read_only = true;
  line->value = SeFLong(btLong, 0);
  // The assignment above replaced the whole record, and with it the name Add had stored, so the
  // name goes in again.
  line->value.name = InternName("$LINE");
  Add("$result")->read_only = true;
  for (const char* name : {"$mixedasm", "$autosrc", "$symbols"}) Add(name);
}

SpecialVar* FindSpecial(const char* name) {
  if (!name) return nullptr;
  for (auto& v : vSpecials)
    if (v->name == name) return v.get();
  return nullptr;
}

SpecialVar* DefineTextSpecial(const char* name, const std::string& text) {
  SpecialVar* v = FindSpecial(name);
  // An existing variable is changed in place, keeping its address and position; neither path
  // counts towards the user limit.
  if (!v) v = Add(name);
  v->is_text = true;
  v->text = text;
  return v;
}

SpecialVar* SpecialAt(size_t i) { return i < vSpecials.size() ? vSpecials[i].get() : nullptr; }

int UserSpecialCount() { return vUserSpecials; }

// A user special variable, made on its first use.
SpecialVar* NewUserSpecial(const char* name) {
  // The name is not looked up here: a repeated name would add an entry that FindSpecial, which
  // returns the earliest match, never reaches. With a limit of 26, the 27th call reports.
  int limit = GetResInt("init_special_max");
  if (limit <= 0) limit = 26;
  if (vUserSpecials >= limit) ReportError("Too many special variables (> %d)", limit);
  ++vUserSpecials;
  return Add(name);
}
