// The program's scope for the expression evaluator.
#include "program/scope.h"

#include <cstring>

#include "kernel/ctype.h"
#include "kernel/error.h"
#include "kernel/expr_fetch.h"
#include "kernel/startup.h"
#include "program/frames.h"
#include "program/process.h"
#include "program/source.h"
#include "program/specials.h"
#include "program/symtab.h"
#include "sim/cpumode.h"

// Answers the expression evaluator's questions about names, types, members and parameters from the
// current process's symbol and aux tables, stack frames and special variables. The central step
// turns a symbol into a value record by decoding its aux words; globals, labels, procedures,
// members and parameters go through it, and the struct, union and enum lookups then go back to the
// aux table through the index it leaves in the record. The lookup object holds no data of its own
// and asks for the current process on each call. The evaluator reaches it only after
// InstallProgramScope has run.
bool vfMixedAsm = false;

namespace {

RegisterLookup vRegisterLookup = nullptr;

// The symbol kinds whose index SeFSym follows to a type word in the aux table; for the others
// type, aux and dimensions keep their seNil values.
bool IsTyped(int st) {
  switch (st) {
    case stGlobal: case stStatic: case stParam: case stLocal: case stProc: case stMember:
    case stTypedef: case stStaticProc: case stConstant:
      return true;
    default:
      return false;
  }
}

// The text of a text-valued special variable now.
std::string SpecialText(const SpecialVar& v) {
  // $FILE and $PROCEDURE are worked out from the process at each read, an unset (negative) index
  // giving an empty text; other names return their stored text.
  const Process& p = *CurProcess();
  if (v.name == "$FILE") return p.cur_file >= 0 ? NameFIfd(p.cur_file) : "";
  if (v.name == "$PROCEDURE") return p.cur_proc >= 0 ? NameFIpd(p.cur_proc) : "";
  return v.text;
}

// The value of a numeric special variable now.
void SpecialValue(SpecialVar& v) {
  if (v.name == "$LINE") v.value.Put(int32_t(CurProcess()->line));
  if (v.name == "$result") {
    // The whole record is replaced because the result's type can change along with its value; the
    // variable's own name is saved and put back around that.
    const char* name = v.value.name;
    v.value = ResultValue();
    v.value.name = name;
  }
  if (v.name == "$mixedasm") v.value.Put(int32_t(vfMixedAsm));
  if (v.name == "$autosrc") v.value.Put(int32_t(vfAutoSwitch));
  if (v.name == "$symbols") v.value.Put(int32_t(vfSymbolicAsm));
}

// Finds the variable again from the name in the record. Callers dereference the result unchecked,
// so they depend on ReportError not returning.
SpecialVar* SpecialOf(const Se& x) {
  SpecialVar* v = FindSpecial(x.name);
  if (!v) ReportError("Unknown name '%s'", x.name ? x.name : "");
  return v;
}

// Symbols of one kind by name; the first one found.
bool FindSymbol(uint32_t mask, const char* name, Se& out, bool bias) {
  const Process& p = *CurProcess();
  // Index 0 is skipped; elsewhere a block index of 0 likewise means no symbol. When the mask holds
  // several kinds, table order alone decides which one is found.
  for (size_t i = 1; i < p.syms.size(); ++i) {
    const Symbol& s = p.syms[i];
    if (((mask >> s.st()) & 1) && FSzEqual(s.name, name)) {
      SeFSym(out, long(i), bias);
      return true;
    }
  }
  return false;
}

// A code address as a pointer value, as &routine gives.
void CodePointer(uint32_t addr, Se& out) {
  out = BasicType(btUChar, false);
  PushTq(out, tqPtr);
  // The level index is depth - 1, so the pointer level has to be pushed first.
  SetPq(out, TqDepth(out) - 1, pqCode);
  ZeroBytes(out.bytes, sizeof out.bytes);
  out.Put(addr);
  out.value = addr;
  out.SetSt(stComputed);
  out.SetHeld(true);
}

class Scope : public ExprScope {
 public:
  bool FSpcFName(const char* name, Se& out) override {
    if (vRegisterLookup && vRegisterLookup(name, out)) return true;
    SpecialVar* v = FindSpecial(name);
    // An unknown name becomes a new user variable, so this lookup succeeds for any name, even one
    // that is only being read.
    if (!v) v = NewUserSpecial(name);
    if (v->is_text) {
      std::string text = SpecialText(*v);
      out = seNil;
      out.name = InternName(v->name);
      out.SetBt(btChar);
      PushTq(out, tqArray);
      // The dimension is the last index, as in SeFSym: "abc" gives 3, one past its last character.
      out.dim[0] = int32_t(text.size());
      out.SetSt(stGlobal);
      out.SetSc(scHost);
      out.value = AddHostData(text);
      return true;
    }
    // Refreshed in the stored variable before copying, so the copy has the present value. The name
    // set below is what lets SpecialOf find the variable again later.
    SpecialValue(*v);
    out = v->value;
    out.name = InternName(v->name);
    out.SetSt(stGlobal);
    out.SetSc(scSpecial);
    out.SetHeld(false);
    out.SetFetched(false);
    return true;
  }

  // Before the location is set, the stop's procedure is the current one.
  bool HasCurrentProc() override {
    const Process& p = *CurProcess();
    return p.cur_proc >= 0 || (p.state && IpdFAddr(p.pc) >= 0);
  }

  bool FLocalFName(const char* name, Se& out) override {
    // False both without a current frame and when the frame has no such local; the frame is read
    // only once CurrentFrame has filled it.
    StackFrame f;
    return CurrentFrame(&f) && FrameLocal(f, name, out);
  }

  void LocalOfFrame(int32_t level, const char* name, Se& out) override {
    StackFrame f = FrameAtLevel(level);
    if (!FrameLocal(f, name, out)) ReportError("No such local: %s", name);
  }

  void LocalOfProc(const char* proc, const char* name, Se& out) override {
    Se p = seNil;
    if (!FProcFName(proc, p)) ReportError("Unknown name '%s'", proc);
    StackFrame f;
    // FProcFName applies the code bias, so p.value is a run-time address that IpdFAddr can map
    // back to the procedure.
    if (!FrameOfProc(IpdFAddr(p.value), &f)) ReportError("Procedure \"%s\" is not active on the stack.", proc);
    if (!FrameLocal(f, name, out)) ReportError("No such local: %s", name);
  }

  bool FGlobalFName(const char* name, Se& out) override {
    // Two passes rather than one mask, so a global wins over a label of the same name wherever
    // they stand in the table. Only the label takes the code bias.
    return FindSymbol(1u << stGlobal, name, out, false) || FindSymbol(1u << stLabel, name, out, true);
  }

  bool FProcFName(const char* name, Se& out) override {
    return FindSymbol((1u << stProc) | (1u << stStaticProc), name, out, true);
  }

  // routine # line: the code address of that line of the routine.
  void LineOfRoutine(const char* routine, int32_t line, Se& out) override {
    long ipd = IpdFName(routine);
    if (ipd < 0) ReportError("No symbol information for routine \"%s\" present", routine);
    if (PdFIpd(ipd).iline <= 0) ReportError("No line numbers for routine \"%s\" present", routine);
    uint32_t addr = AddrFIpdLine(ipd, line);
    if (addr == kNoAddr) ReportError("There is no code at that line");
    CodePointer(addr, out);
  }

  // '.': the current location's address.
  void CurrentLocation(Se& out) override {
    uint32_t addr = CurProcess()->cur_addr;
    if (addr == kNoAddr) ReportError("There is no current location");
    CodePointer(addr, out);
  }

  void GlobalOnly(const char* name, Se& out) override {
    if (!FGlobalFName(name, out)) ReportError("No such global: %s", name);
  }

  void FetchSpecial(const Se& x, uint8_t out[8]) override {
    SpecialVar* v = SpecialOf(x);
    SpecialValue(*v);
    std::memcpy(out, v->value.bytes, sizeof v->value.bytes);
  }

  void StoreSpecial(Se& x, const Se& y) override {
    SpecialVar* v = SpecialOf(x);
    if (v->read_only || v->is_text) ReportError("You may not assign to a constant");
    const char* name = v->value.name;
    // The variable takes over y's type as well as its value, but keeps its own name and storage
    // class.
    v->value = y;
    v->value.name = name;
    v->value.SetSc(scSpecial);
    std::memcpy(x.bytes, y.bytes, sizeof x.bytes);
    // Any nonzero value turns a switch on. Storing the integer 5 in $mixedasm sets the flag, and
    // the next read gives 1, since SpecialValue rewrites the value from the flag.
    int32_t on = y.Get<int32_t>() != 0;
    if (v->name == "$mixedasm") vfMixedAsm = on;
    if (v->name == "$autosrc") vfAutoSwitch = on;
    if (v->name == "$symbols") vfSymbolicAsm = on;
  }

  // The source window's switches take "on" and "off" as well as numbers.
  static bool StoreSwitchText(SpecialVar& v, Se& x, std::string_view text) {
    bool* flag = v.name == "$autosrc" ? &vfAutoSwitch : v.name == "$symbols" ? &vfSymbolicAsm : nullptr;
    // The match is exact, so "On" is refused; false means that nothing was changed.
    if (!flag || (text != "on" && text != "off")) return false;
    *flag = text == "on";
    v.value.Put(int32_t(*flag));
    std::memcpy(x.bytes, v.value.bytes, sizeof x.bytes);
    return true;
  }

  bool StoreTextSpecial(Se& x, const Se& y) override {
    SpecialVar* v = FindSpecial(x.name);
    if (!v) return false;
    // Only a text the debugger holds whole (a string, a text special)
    // names a setting: arithmetic on one leaves no text behind.
    int depth = TqDepth(y);
    std::string_view data = HostData(y.value);
    bool text = y.sc() == scHost && y.st() != stComputed && depth > 0 &&
                GetTq(y, depth - 1) == tqArray && !data.empty();
    if (!v->is_text) return text && StoreSwitchText(*v, x, data.substr(0, data.find('\0')));
    bool cpu = v->name == "$dsc" || v->name == "$mcs51";
    if (!cpu || !text) ReportError("You may not assign to a constant");
    std::string value(data.substr(0, data.find('\0')));
    // x shows the text that vrgCpuSpc hands back, not the one that was typed.
    const std::string& stored = vrgCpuSpc(v->name.c_str(), value);
    x.value = AddHostData(stored);
    x.dim[0] = int32_t(stored.size());
    return true;
  }

  int32_t AuxTypeSize(const Se& se) override {
    // A type's block symbol carries its size as its value; types without a block go to the base
    // class.
    long block = TypeBlock(se);
    return block ? int32_t(CurProcess()->syms[size_t(block)].value) : ExprScope::AuxTypeSize(se);
  }

  bool FFieldFName(const Se& agg, const char* name, Se& member) override {
    // Members come with their offsets already applied to agg, so the match can be used as it is.
    // On a miss, member is left alone.
    for (const Se& m : Members(agg))
      if (FSzEqual(m.name, name)) {
        member = m;
        return true;
      }
    return false;
  }

  std::vector<Se> Members(const Se& agg) override {
    std::vector<Se> members;
    long block = TypeBlock(agg);
    // Enums have a block too, but their members are constants without a place in an aggregate.
    if (!block || (agg.bt() != btStruct && agg.bt() != btUnion)) return members;
    const Process& p = *CurProcess();
    // Members must directly follow their block symbol: the first symbol of another kind ends the
    // list.
    for (size_t i = size_t(block) + 1; i < p.syms.size() && p.syms[i].st() == stMember; ++i) {
      Se m;
      SeFSym(m, long(i), false);
      AddFieldOffset(agg, m);
      members.push_back(m);
    }
    return members;
  }

  bool FTypeFName(int bt, const char* tag, Se& out) override {
    // A tagged type is its type word (the basic type alone) followed by
    // its block symbol.
    const Process& p = *CurProcess();
    // The scan tries every aux word, not just type words, so a count that happens to equal bt must
    // be weeded out by the block and tag checks. Comparing the whole word passes over pointers,
    // arrays and qualified uses of the type.
    for (size_t i = 1; i + 1 < p.aux.size(); ++i) {
      if (p.aux[i] != uint32_t(bt)) continue;
      uint32_t block = p.aux[i + 1];
      if (block == 0 || block >= p.syms.size() || p.syms[block].st() != stBlock) continue;
      if (!FSzEqual(p.syms[block].name, tag)) continue;
      out = seNil;
      out.SetBt(bt);
      // TypeBlock finds the block again at aux + 1.
      out.aux = uint32_t(i);
      return true;
    }
    return false;
  }

  bool FEnumMember(const Se& enum_type, const char* name, int32_t& value) override {
    const Symbol* m = EnumMemberWhere(enum_type, [&](const Symbol& s) { return FSzEqual(s.name, name); });
    if (m) value = int32_t(m->value);
    return m != nullptr;
  }

  const char* EnumName(const Se& enum_type, int32_t value) override {
    // When several members share a value, the first one declared gives the name.
    const Symbol* m = EnumMemberWhere(enum_type, [&](const Symbol& s) { return int32_t(s.value) == value; });
    return m ? m->name : nullptr;
  }

  const char* EnumTag(const Se& type) override {
    // Despite its name it also gives the tags of structs and unions; a type without a block gives
    // "".
    long block = TypeBlock(type);
    return block ? CurProcess()->syms[size_t(block)].name : "";
  }

  // Parameters are appended to params without clearing it, and on false neither output is touched.
  bool ProcParams(uint32_t addr, const char** name, std::vector<Se>* params) override {
    long ipd = IpdFAddr(addr);
    if (ipd < 0) return false;
    *name = NameFIpd(ipd);
    long isym = PdFIpd(ipd).isym;
    long end = EndSymFIsym(isym);
    for (long i = isym + 1; i < end; ++i) {
      if (SymFIsym(i).st() != stParam) continue;
      Se param;
      SeFSym(param, i, false);
      params->push_back(param);
    }
    return true;
  }

 private:
  // The block symbol of a struct, union or enum type: the aux record
  // after its type word (0 when there is none).
  static long TypeBlock(const Se& se) {
    const Process& p = *CurProcess();
    int bt = se.bt();
    // With aux 10 the type word is at 10 and the block index at 11. An aux of 0 means the type has
    // no record.
    size_t at = size_t(se.aux) + 1;
    if ((bt != btStruct && bt != btUnion && bt != btEnum) || se.aux == 0 || at >= p.aux.size())
      return 0;
    uint32_t block = p.aux[at];
    if (block == 0 || block >= p.syms.size() || p.syms[block].st() != stBlock) return 0;
    return long(block);
  }

  // The returned pointer leads into the process's symbol table and lasts only as long as that
  // table is unchanged.
  template <typename Match>
  static const Symbol* EnumMemberWhere(const Se& enum_type, Match match) {
    long block = TypeBlock(enum_type);
    if (!block || enum_type.bt() != btEnum) return nullptr;
    const Process& p = *CurProcess();
    for (size_t i = size_t(block) + 1; i < p.syms.size() && p.syms[i].st() == stMember; ++i)
      if (match(p.syms[i])) return &p.syms[i];
    return nullptr;
  }
};

Scope vScope;

}  // namespace

void SeFSym(Se& se, long isym, bool bias) {
  const Symbol& s = SymFIsym(isym);
  int st = s.st();
  if (st == 0 || st == stEnd || st == stFile || st == 13 || st >= 16)
    FatalError("Bad st in SeFSym (%d)", st);
  se = seNil;
  se.name = s.name;
  se.value = s.value;
  se.sym = s.flags;
  if ((st == stLabel || st == stProc || st == stStaticProc) && bias) se.value += CodeBias();
  if (IsTyped(st)) {
    const Process& p = *CurProcess();
    long aux = s.index;
    // An index of 0 or beyond the table reads as type word 0 instead of failing.
    uint32_t w = aux > 0 && size_t(aux) < p.aux.size() ? p.aux[size_t(aux)] : 0;
    se.aux = uint32_t(aux > 0 ? aux : 0);
    se.type = uint16_t(w & 0xFFFF);
    // The upper half without its bits 2 and 3: the word 0x000F0004 gives type 0x0004 and qual
    // 0x0003.
    se.qual = uint16_t((w >> 16) & ~0xCu);
    // The records after the type word: tag, array counts, bit width.
    size_t next = size_t(aux) + 1;
    // Each record present moves the next one along, so the order of these steps matters. A
    // one-level array of structs at aux 20 has its block at 21 and its count at 22; a count of 5
    // gives dim 4, and a bit width would be read at 23.
    bool tagged = AuxBt(w) == btStruct || AuxBt(w) == btUnion || AuxBt(w) == btEnum;
    if (tagged) ++next;
    for (int level = 0; level < kTqLevels; ++level) {
      if (AuxTq(w, level) != tqArray) continue;
      uint32_t count = next < p.aux.size() ? p.aux[next] : 0;
      se.dim[level] = int32_t(count) - 1;
      ++next;
    }
    if ((w & kAuxBitField) && next < p.aux.size()) se.bitWidth = p.aux[next];
    // A procedure of unknown type is still a function.
    if ((st == stProc || st == stStaticProc) && TqDepth(se) == 0) PushTq(se, tqProc);
  }
  // Only a member with a bit width becomes scBit, which AddFieldOffset relies on to tell bit
  // fields apart.
  switch (s.sc()) {
    case scRegister: se.SetSc(scRegister); break;
    case scAuto: se.SetSc(scFrame); break;
    default: se.SetSc(se.bitWidth && st == stMember ? scBit : scNil); break;
  }
}

void AddFieldOffset(const Se& agg, Se& member) {
  // A bit field's value is a bit offset and any other member's a byte offset. In an aggregate at
  // 0x100, a bit field with value 35 gets bitOffset 35 and address 0x100, while a plain member
  // with value 8 gets 0x108. Apply it once per record: a second call would take the address for an
  // offset.
  if (member.sc() == scBit) {
    member.bitOffset = member.value;
    member.value = agg.value;
  } else {
    member.value = agg.value + member.value;
  }
}

void SetRegisterLookup(RegisterLookup lookup) { vRegisterLookup = lookup; }

void InstallProgramScope() { SetExprScope(&vScope); }

ExprScope& ProgramScope() { return vScope; }
