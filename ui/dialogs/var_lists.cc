// Variable Lists (120): the locals of the current procedure and the
// statics and globals in scope, with the address of the selected one.
#include <string>

#include "kernel/error.h"
#include "kernel/expr_names.h"
#include "kernel/value.h"
#include "program/process.h"
#include "program/symtab.h"
#include "sim/target_addr.h"
#include "ui/dialogs/name_lists.h"

namespace gui {

namespace {

// The parameters, then the other locals, of the current procedure.
void fill_locals(std::vector<std::string>& names) {
  long ipd = CurProcess()->cur_proc;
  if (ipd < 0) return;
  long isym = PdFIpd(ipd).isym;
  long end = EndSymFIsym(isym);
  for (int kind : {stParam, stLocal})
    for (long i = isym + 1; i < end && i < CurProcess()->symbol_count; ++i)
      if (SymFIsym(i).st() == kind) names.push_back(SymFIsym(i).name);
}

void fill_globals(std::vector<std::string>& names) {
  Process& p = *CurProcess();
  if (p.cur_file > 0 && p.cur_file < p.file_count) {
    SetNextSym(FdFIfd(p.cur_file).isym + 1);
    while (FNextSym(1u << stStatic, stEnd, false)) names.push_back(NameFSym(CurSymIndex()));
  }
  for (long i = 1; i < p.symbol_count; ++i)
    if (SymFIsym(i).st() == stGlobal) names.push_back(SymFIsym(i).name);
}

void fill(std::vector<std::string>& global, std::vector<std::string>& local) {
  if (!ProgramLoaded()) return;
  // Each list under its own catch: a failing symbol ends that list.
  try {
    fill_locals(local);
  } catch (const UserError&) {
  }
  try {
    fill_globals(global);
  } catch (const UserError&) {
  }
}

std::string address_of(const std::string& name) {
  Se se = SeFName(name);
  ResolveName(se);
  if (se.sc() == scRegister) return "Register [" + std::to_string(se.value) + "]";
  return SzFAddr(se.value);
}

void handler(kit::Window win, const kit::Event& ev) { name_lists_handler(win, ev, fill); }

}  // namespace

long variable_lists_create(void* argument) {
  NameLists lists{static_cast<PickRequest*>(argument), "D_VAR_LISTS", 120, 8,
                  [](int, const std::string& name) { return address_of(name); }};
  kit::dlg_create_res(kit::Modality::Modal, 120, handler, &lists);
  return 0;
}

}  // namespace gui
