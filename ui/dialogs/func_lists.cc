// Function Lists (118): the program's procedures, global and static, with
// the address of the selected one.
#include <map>
#include <string>

#include "kernel/value.h"
#include "program/process.h"
#include "program/symtab.h"
#include "sim/target_addr.h"
#include "ui/dialogs/name_lists.h"

namespace gui {

namespace {

// Lives on the stack of function_lists_create and is reached through the window's data.
struct Dialog {
  NameLists lists;
  std::map<std::string, std::string> addresses;
};

// Called back by name_lists_handler to fill both lists. Without a loaded program both stay as they
// came. Otherwise static procedures go to local and the rest to global, and addresses gets the
// start address under the same name, for the lookup in function_lists_create.
void fill(Dialog& d, std::vector<std::string>& global, std::vector<std::string>& local) {
  if (!ProgramLoaded()) return;
  for (long ipd = 0; ipd < CurProcess()->procedure_count; ++ipd) {
    ProcDesc& pd = PdFIpd(ipd);
    Symbol& sym = SymFIsym(pd.isym);
    std::string name = sym.name ? sym.name : "";
    (sym.st() == stStaticProc ? local : global).push_back(name);
    d.addresses[name] = SzFAddr(pd.start);
  }
}

void handler(kit::Window win, const kit::Event& ev) {
  Dialog& d = *static_cast<Dialog*>(kit::win_data(win));
  name_lists_handler(win, ev, [&](auto& global, auto& local) { fill(d, global, local); });
}

}  // namespace

long function_lists_create(void* argument) {
  Dialog d{{static_cast<PickRequest*>(argument), "D_FUNC_LISTS", 118, 7, {}}, {}};
  // Set after d is built because it captures d by reference; d must outlive the modal dialog that
  // calls it.
  d.lists.address = [&d](int, const std::string& name) {
    auto it = d.addresses.find(name);
    return it == d.addresses.end() ? std::string("Unknown variable") : it->second;
  };
  kit::dlg_create_res(kit::Modality::Modal, 118, handler, &d);
  return 0;
}

}  // namespace gui
