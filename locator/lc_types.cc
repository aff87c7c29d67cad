// Debug type merging of the locator.
#include "locator/lc_types.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "locator/lc_alloc.h"
#include "locator/lc_err.h"
#include "locator/lc_hash2.h"
#include "locator/lc_job.h"
#include "locator/lc_mufom.h"

namespace {

constexpr int kChains = 63;
constexpr uint32_t kNone = 0xFFFF;

struct Pending {
  uint32_t index;
  std::vector<LcTypeAtom> atoms;  // references as input indexes
  int hash;
};

LcTypeNameHook name_hook = nullptr;
std::vector<uint8_t> raw;                   // the body being stored
std::vector<std::unique_ptr<Pending>> pending;
std::map<uint32_t, Pending*> by_input;      // the current object's types
std::map<uint32_t, uint32_t> mapping;       // input index -> output index (kNone: none)
std::vector<LcOutputType> output;
std::vector<std::vector<size_t>> chains(kChains);  // positions in `output`
int comparing = 0;                          // depth of structural comparisons
std::set<uint32_t> undefined;               // reported with E247 for this object

// A comparison assumes its pair equal while it runs (so that a cycle
// compares equal); `assumed` holds the depth at which each such mapping was
// made. A comparison that failed without relying on an assumption of an
// enclosing one fails in every context and is not tried again: without
// this, two chains of types that differ only at their ends cost time
// exponential in their length.
std::map<uint32_t, int> assumed;
int relied_on = 0;                          // shallowest assumption consulted
std::vector<uint32_t> made;                 // mappings made while comparing, to undo
std::set<std::pair<uint32_t, size_t>> unequal;  // input index, output position
std::map<uint32_t, size_t> tried;  // input index: so many of its chain are unequal to it

// Splits a body into atoms: numbers (one byte, or 0x80+n and n bytes),
// operators, and the letters N and T with the number that follows.
std::vector<LcTypeAtom> atoms_of(const std::vector<uint8_t>& body) {
  std::vector<LcTypeAtom> atoms;
  size_t i = 0;
  auto number = [&]() -> uint64_t {
    if (i >= body.size()) return 0;
    uint8_t b = body[i++];
    if (b < 0x80) return b;
    uint64_t v = 0;
    for (int n = b & 0x0F; n > 0 && i < body.size(); --n) v = (v << 8) | body[i++];
    return v;
  };
  while (i < body.size()) {
    uint8_t b = body[i];
    if (b == 0xCE || b == 0xD4) {
      ++i;
      LcTypeAtom::Kind kind = b == 0xCE ? LcTypeAtom::NAME_REF : LcTypeAtom::TYPE_REF;
      atoms.push_back({kind, number(), {}});
    } else if (b >= 0x90 && b <= 0xBF) {
      ++i;
      atoms.push_back({LcTypeAtom::OPERATOR, b, {}});
    } else {
      atoms.push_back({LcTypeAtom::NUMBER, number(), {}});
    }
  }
  return atoms;
}

// Type references are left out of the hash: their input indexes differ
// between objects that define the same type.
int hash_of(const std::vector<LcTypeAtom>& atoms) {
  uint64_t h = 0;
  for (const LcTypeAtom& a : atoms) {
    h += a.kind;
    if (a.kind == LcTypeAtom::NUMBER || a.kind == LcTypeAtom::OPERATOR) h += a.value;
    if (a.kind == LcTypeAtom::NUMBER && a.value == 0xFFFFFFFFu) h += 1024;
    for (char c : a.name) h += static_cast<uint8_t>(c);
  }
  return static_cast<int>(h % kChains);
}

uint32_t map_type(uint32_t index);

bool same(const Pending& t, const LcOutputType& known) {
  if (t.atoms.size() != known.atoms.size()) return false;
  for (size_t i = 0; i < t.atoms.size(); ++i) {
    const LcTypeAtom& a = t.atoms[i];
    const LcTypeAtom& b = known.atoms[i];
    if (a.kind != b.kind) return false;
    if (a.kind == LcTypeAtom::TYPE_REF) {
      uint32_t mapped = a.value < 256 ? static_cast<uint32_t>(a.value)
                                      : map_type(static_cast<uint32_t>(a.value));
      if (mapped == 0 || mapped != b.value) return false;
    } else if (a.kind == LcTypeAtom::NAME_REF) {
      if (a.name != b.name) return false;
    } else if (a.value != b.value) {
      return false;
    }
  }
  return true;
}

uint32_t map_type(uint32_t index) {
  if (index < 256) return index;
  auto done = mapping.find(index);
  if (done != mapping.end()) {
    if (auto a = assumed.find(index); a != assumed.end()) relied_on = std::min(relied_on, a->second);
    return done->second == kNone ? 0 : done->second;
  }
  auto found = by_input.find(index);
  if (found == by_input.end()) {
    if (undefined.insert(index).second) report(lcm::E247, static_cast<unsigned>(index));
    mapping[index] = kNone;
    if (comparing > 0) made.push_back(index);
    return 0;
  }
  const Pending& t = *found->second;
  const std::vector<size_t>& chain = chains[static_cast<size_t>(t.hash)];
  size_t& from = tried[index];
  for (size_t c = from; c < chain.size(); ++c) {
    size_t position = chain[c];
    if (unequal.count({index, position})) {
      if (c == from) ++from;
      continue;
    }
    const LcOutputType& candidate = output[position];
    // Provisional: a cycle compares equal. A failed comparison takes back
    // everything it assumed.
    size_t undo = made.size();
    mapping[index] = candidate.index;
    made.push_back(index);
    int depth = ++comparing;
    assumed[index] = depth;
    int outer = relied_on;
    relied_on = depth;
    bool equal = same(t, candidate);
    --comparing;
    if (!equal && relied_on >= depth) {
      unequal.insert({index, position});
      if (c == from) ++from;
    }
    relied_on = std::min(outer, relied_on);
    if (equal) {
      if (comparing == 0) {  // what the comparison assumed holds
        assumed.clear();
        made.clear();
      }
      return candidate.index;
    }
    for (size_t i = undo; i < made.size(); ++i) {
      mapping.erase(made[i]);
      assumed.erase(made[i]);
    }
    made.resize(undo);
  }
  if (comparing > 0) return 0;
  // The slot is taken before the references are mapped: a new type they
  // lead to takes the next one.
  size_t position = output.size();
  uint32_t merged = static_cast<uint32_t>(256 + position);
  output.push_back({merged, {}});
  mapping[index] = merged;
  std::vector<LcTypeAtom> atoms = t.atoms;
  for (LcTypeAtom& a : atoms)
    if (a.kind == LcTypeAtom::TYPE_REF) a.value = map_type(static_cast<uint32_t>(a.value));
  output[position].atoms = std::move(atoms);
  chains[static_cast<size_t>(t.hash)].push_back(position);
  return merged;
}

}  // namespace

void type_set_name_hook(LcTypeNameHook hook) { name_hook = hook; }

void type_store_begin() { raw.clear(); }

void type_store_byte(uint8_t atom) { raw.push_back(atom); }

void type_store_end(uint32_t index) {
  auto t = std::make_unique<Pending>();
  t->index = index;
  t->atoms = atoms_of(raw);
  for (LcTypeAtom& a : t->atoms)
    if (a.kind == LcTypeAtom::NAME_REF && name_hook)
      if (const char* name = name_hook(a.value)) a.name = name;
  t->hash = hash_of(t->atoms);
  by_input[index] = t.get();
  pending.push_back(std::move(t));
  raw.clear();
}

void type_merge_pending() {
  for (const auto& t : pending) map_type(t->index);
}

uint32_t type_map(uint32_t index) { return map_type(index); }

const std::vector<LcOutputType>& type_output() { return output; }

void type_next_object() {
  pending.clear();
  by_input.clear();
  mapping.clear();
  undefined.clear();
  assumed.clear();
  made.clear();
  unequal.clear();
  tried.clear();
  relied_on = 0;
  raw.clear();
}

void type_reset() {
  type_next_object();
  output.clear();
  for (auto& chain : chains) chain.clear();
  comparing = 0;
}

void renumber_public_types() {
  LcInputFile* file = lc.current_file;
  if (!file) return;
  std::set<const LcSymbol*> externals;
  for (const LcExternal* e = static_cast<const LcExternal*>(file->externals); e; e = e->next)
    externals.insert(e->symbol);
  for (LcSymbol* s = file->symbols; s; s = s->file_next)
    if (!externals.count(s) && s->type >= 256) s->type = type_map(s->type);
  std::set<const LcSymbol*> publics;
  for (const LcSymbol* s = file->symbols; s; s = s->file_next) publics.insert(s);
  for (const LcExternal* e = static_cast<const LcExternal*>(file->externals); e; e = e->next)
    if (e->symbol && !publics.count(e->symbol) && e->symbol->type >= 256)
      e->symbol->type = type_map(e->symbol->type);
}
