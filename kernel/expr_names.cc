// Name resolution of the expression evaluator, and the no-program scope.
#include "kernel/expr_names.h"

#include "kernel/ctype.h"
#include "kernel/error.h"
#include "kernel/expr_fetch.h"

// Turns names into records and records into held values. The ExprScope bodies here are the
// fallbacks, which report an error for the explicit scope forms and special variables. ResolveName
// asks the scope in force, and FetchIfNeeded resolves before it loads the bytes.
int32_t ExprScope::AuxTypeSize(const Se& se) {
  return se.bt() == btEnum ? vrgTargetTypeSize[ttInt] : 0;
}

void ExprScope::FetchSpecial(const Se& x, uint8_t*) {
  ReportError("Unknown name '%s'", x.name ? x.name : "");
}

void ExprScope::StoreSpecial(Se& x, const Se&) {
  ReportError("Unknown name '%s'", x.name ? x.name : "");
}

void ExprScope::LineOfRoutine(const char* routine, int32_t, Se&) {
  ReportError("No symbol information for routine \"%s\" present", routine);
}

void ExprScope::LocalOfFrame(int32_t, const char* name, Se&) {
  ReportError("No such local: %s", name);
}

void ExprScope::LocalOfProc(const char* proc, const char*, Se&) {
  ReportError("Unknown name '%s'", proc);
}

void ExprScope::GlobalOnly(const char* name, Se&) { ReportError("No such global: %s", name); }

void ExprScope::LineOfModule(const char* module, int32_t, Se&) {
  ReportError("Unknown name '%s'", module);
}

void ExprScope::StaticOfModule(const char* module, const char*, Se&) {
  ReportError("Unknown name '%s'", module);
}

void ExprScope::CurrentLocation(Se&) { ReportError("Unknown name '%s'", "."); }

// A depth, not a flag: nested skipped operands may each add one, and reading resumes at 0.
int vcSkipEval = 0;

namespace {
ExprScope vNoProgram;
ExprScope* vpScope = &vNoProgram;
}  // namespace

ExprScope& CurExprScope() { return *vpScope; }
void SetExprScope(ExprScope* scope) { vpScope = scope ? scope : &vNoProgram; }

void ResolveName(Se& se) {
  if (se.st() != stUnresolved) return;
  const char* name = se.name ? se.name : "";
  ExprScope& scope = CurExprScope();
  Se found = seNil;
  // The first hit wins, so a local hides a global of the same name. A $ name that is no special
  // variable still goes through the other lookups.
  bool ok = (name[0] == '$' && scope.FSpcFName(name, found)) ||
            (scope.HasCurrentProc() && scope.FLocalFName(name, found)) ||
            scope.FGlobalFName(name, found) || scope.FProcFName(name, found);
  if (!ok) ReportError("Unknown name '%s'", name);
  se = found;
}

void FetchIfNeeded(Se& se) {
  bool unresolved = se.st() == stUnresolved;
  // A computed record outside the register class has no object to read, so its bytes stay as they
  // are even when held is not set.
  bool object = se.st() != stComputed || se.sc() == scRegister;
  if (!unresolved && (se.held() || !object)) return;
  ResolveName(se);
  if (vcSkipEval)
    ZeroBytes(se.bytes, sizeof se.bytes);
  else
    FetchValue(se.bytes, se);
  se.SetHeld(true);
  se.SetFetched(true);
}

void EnumConstant(Se& enum_type, Se& name) {
  int32_t v = 0;
  const char* text = name.name ? name.name : "";
  if (!CurExprScope().FEnumMember(enum_type, text, v))
    ReportError("\"%s\" is not defined for \"enum %s\"", text, CurExprScope().EnumTag(enum_type));
  name = SeFLong(btUInt, v);
}
