// The debugger's resource table: every window and dialog definition, menu
// bar, accelerator table and icon of tarnwin. Each window's or dialog's
// table file adds its entries here.
#include "ui/res/res.h"

namespace res {

const Table& debugger_table() {
  static const Table table{};
  return table;
}

}  // namespace res
