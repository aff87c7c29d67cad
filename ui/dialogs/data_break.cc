// Data Breakpoint (146): a watched range, its access and command list.
#include <string>

#include "kernel/error.h"
#include "kernel/expr.h"
#include "kernel/lexer.h"
#include "program/breakpoints.h"
#include "ui/dialogs/breaks.h"
#include "ui/helpers.h"
#include "ui/windows/source.h"

namespace gui {

namespace {

enum : int { kOk = 1, kCancel = 2, kHelp = 3, kStart = 5, kEnd = 7, kRead = 8, kWrite = 9, kCommand = 13 };

BreakDialogRecord& record_of(kit::Window win) { return *static_cast<BreakDialogRecord*>(kit::win_data(win)); }

// The watched address of an expression; false when it does not evaluate
// to one (the kernel has reported why).
bool address_of(const std::string& text, std::uint32_t* addr) {
  // An empty text is refused before the kernel's lexer is touched.
  if (text.empty()) return false;
  try {
    SetLexCursor(text.c_str());
    // Loads the first token, from which EvalExpression starts.
    NextToken();
    Se value = seNil;
    EvalExpression(value);
    // The expression must use up the whole text; anything left over refuses it.
    if (CurToken().token != TK_EOL) return false;
    *addr = DataBreakAddr(value);
    return true;
  } catch (const UserError&) {
    return false;
  }
}

// Every check comes before the first write to the record, so a refusal leaves the record untouched
// and the dialog open for another try.
void ok(kit::Window win) {
  BreakDialogRecord& r = record_of(win);
  bool read = kit::ctl_checked(win, kRead), write = kit::ctl_checked(win, kWrite);
  if (!read && !write) {
    kit::post_error("No breakpoint type specified\nSelect: \"Read\", \"Write\" or \"Both\"");
    return;
  }
  std::string start = control_text(win, kStart), end = control_text(win, kEnd);
  std::uint32_t first = 0, last = 0;
  if (!address_of(start, &first)) {
    kit::post_error("Illegal start address\nEnter legal address or cancel");
    return;
  }
  if (!end.empty()) {
    if (!address_of(end, &last)) {
      kit::post_error("Illegal end address\nEnter legal address or cancel");
      return;
    }
    if (last < first) {
      kit::post_error("Illegal end address\n End address < start address");
      return;
    }
    if (last == first) end.clear();  // one byte: "bd"
  }
  // The expressions are stored as typed. Only the start's value goes along, in addr; the end's
  // value serves just the checks above.
  r.first = start;
  r.second = end;
  r.addr = first;
  // Read gives 0, write 1 and both 2, shifted up one bit: 0, 2 or 4. Bit 0 stays clear, and the
  // handler undoes the shift when it fills the boxes.
  r.access = (read && write ? 2 : write ? 1 : 0) << 1;
  r.list = control_text(win, kCommand);
  r.ok = true;
  kit::win_destroy(win);
}

void handler(kit::Window win, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE: {
      BreakDialogRecord& r = record_of(win);
      kit::win_set_title(win, r.is_new ? "New Data Breakpoint" : "Edit Data Breakpoint");
      kit::ctl_set_text(win, kStart, r.first);
      kit::ctl_set_text(win, kEnd, r.second);
      kit::ctl_set_text(win, kCommand, r.list);
      // An access of 4 gives code 2 and checks both boxes; 2 gives code 1 and checks only Write.
      int code = (r.access >> 1) & 3;
      kit::ctl_check(win, kRead, code == 0 || code == 2);
      kit::ctl_check(win, kWrite, code == 1 || code == 2);
      // A new breakpoint needs its address first, while an existing one opens at its commands.
      kit::ctl_set_focus(win, r.is_new ? kStart : kCommand);
      kit::edit_caret_to(win, r.is_new ? kStart : kCommand, true);
      break;
    }
    case kit::E_CLOSE: kit::win_destroy(win); break;
    case kit::E_CONTROL:
      switch (ev.ctl.id) {
        case kOk: ok(win); break;
        case kCancel: kit::win_destroy(win); break;
        case kHelp: show_help(146); break;
        case kRead: case kWrite: toggle_check_box(win, ev.ctl.id); break;
        // These edits are read on OK, so their events need no work, but without this case they
        // would raise the error box.
        case kStart: case kEnd: case kCommand: break;
        default: kit::post_error("Unrecognized control in \"D_DBREAK\"");
      }
      break;
    default: break;
  }
}

}  // namespace

// The argument becomes the window data unchanged and record_of casts it back, so it must be a
// BreakDialogRecord that lives until the modal call returns.
long data_break_dialog_create(void* argument) {
  kit::dlg_create_res(kit::Modality::Modal, 146, handler, argument);
  return 0;
}

}  // namespace gui
