// How the expression evaluator finds names: the program model's special
// variables, locals, globals, procedures, struct members and tags, behind
// one interface (ExprScope) that the stack-frame module fills and installs
// with SetExprScope. The default scope is that of a debugger with no
// program loaded: it finds nothing, so every name is "Unknown name '%s'".
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/value.h"

class ExprScope {
 public:
  virtual ~ExprScope() = default;

  // $ names: the registers of the register file, the system and CPU
  // special variables, then the user special variables.
  virtual bool FSpcFName(const char* name, Se& out) { return false; }
  // A user special variable made by the first assignment to a $ name that
  // is none yet (as many as init_special_max allows); false when none can
  // be made, and the name is then unknown.
  virtual bool NewSpecial(const char* name, Se& out) { return false; }
  // Whether the current program has a current procedure (its index is not
  // all ones); only then are locals searched.
  virtual bool HasCurrentProc() { return false; }
  // Locals and parameters of the current procedure.
  virtual bool FLocalFName(const char* name, Se& out) { return false; }
  // Globals of the current program.
  virtual bool FGlobalFName(const char* name, Se& out) { return false; }
  // Procedures by name, filled through SeFSym with the code bias applied.
  virtual bool FProcFName(const char* name, Se& out) { return false; }
  // The member name of the struct or union agg, with its address
  // (AddFieldOffset applied); false when agg has no such member.
  virtual bool FFieldFName(const Se& agg, const char* name, Se& member) { return false; }
  // A struct (btStruct), union or enum tag: a record of that type.
  virtual bool FTypeFName(int bt, const char* tag, Se& out) { return false; }
  // The value of member name of the enum type of enum_type; its tag (""
  // when anonymous) for the message.
  virtual bool FEnumMember(const Se& enum_type, const char* name, int32_t& value) { return false; }
  // The tag of a struct, union or enum type ("" when anonymous).
  virtual const char* EnumTag(const Se& enum_type) { return ""; }
  // The members of the struct or union agg in declaration order, each with
  // its address (AddFieldOffset applied); empty without type information.
  virtual std::vector<Se> Members(const Se& agg) { return {}; }
  // The name of the first member of the enum type whose value is value (""
  // for an unnamed one); null when none has it.
  virtual const char* EnumName(const Se& enum_type, int32_t value) { return nullptr; }
  // The procedure that holds a code address: its name and its parameters;
  // false when none does.
  virtual bool ProcParams(uint32_t addr, const char** name, std::vector<Se>* params) {
    return false;
  }
  // The value bytes of a special variable (storage class 7), and the
  // store into one (its handler runs there).
  virtual void FetchSpecial(const Se& x, uint8_t out[8]);
  virtual void StoreSpecial(Se& x, const Se& y);
  // The assignment of a string to a text-valued special variable ($dsc,
  // $mcs51); false when x is none, and the assignment goes on as usual.
  virtual bool StoreTextSpecial(Se& x, const Se& y) { return false; }
  // Size of a struct, union, enum or typedef type from its aux record; an
  // enum without one has the target's int size.
  virtual int32_t AuxTypeSize(const Se& se);

  // The explicit scope forms. Each fills out or reports its own error:
  // name # number, the code address of a line of a routine ("No symbol
  // information for routine \"%s\" present", "No line numbers for routine
  // \"%s\" present", "There is no code at that line");
  virtual void LineOfRoutine(const char* routine, int32_t line, Se& out);
  // number # name, a local of the frame number levels up the stack, and
  // name # name, a local of a named procedure ("No such local: %s");
  virtual void LocalOfFrame(int32_t frame, const char* name, Se& out);
  virtual void LocalOfProc(const char* proc, const char* name, Se& out);
  // : name, a global only ("No such global: %s");
  virtual void GlobalOnly(const char* name, Se& out);
  // module \ number and module \ name: a line and a static of a source
  // file;
  virtual void LineOfModule(const char* module, int32_t line, Se& out);
  virtual void StaticOfModule(const char* module, const char* name, Se& out);
  // "." alone, the current location (a code address).
  virtual void CurrentLocation(Se& out);
};

// The scope in force; the no-program scope until SetExprScope installs
// another (null restores it).
ExprScope& CurExprScope();
void SetExprScope(ExprScope* scope);

// Looks up a record whose name is unresolved: $ names in the special
// variables first, then the locals (when there is a current procedure),
// the globals and the procedures; "Unknown name '%s'" when none has it.
void ResolveName(Se& se);

// Resolves and fetches a record whose value is not yet held. While
// vcSkipEval is set (an operand that C does not evaluate: the right side of
// a decided && or ||, the branch of ?: not taken) names are still resolved
// but nothing is read, and the value is 0.
void FetchIfNeeded(Se& se);
extern int vcSkipEval;

// A member of the enum type of enum_type, as an unsigned int with its value
// held; "\"%s\" is not defined for \"enum %s\"" when it is none.
void EnumConstant(Se& enum_type, Se& name);
