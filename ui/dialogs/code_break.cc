// Code Breakpoint (130): a code breakpoint's location (file and line,
// function or address), its kind, count and command list.
#include <cctype>
#include <cstdlib>
#include <string>

#include "program/process.h"
#include "program/source.h"
#include "program/symtab.h"
#include "sim/target_addr.h"
#include "ui/dialogs/breaks.h"
#include "ui/dialogs/find.h"
#include "ui/dialogs/funcs.h"
#include "ui/helpers.h"
#include "ui/registry.h"
#include "ui/windows/source.h"

namespace gui {

namespace {

enum : int {
  kOk = 1, kCancel = 2, kHelp = 3, kFileButton = 4, kFile = 5, kLine = 7, kFunctionButton = 8, kFunction = 9,
  kAddress = 11, kApply = 12, kPermanent = 14, kTemporary = 15, kValue = 18, kResetOne = 19, kResetValue = 20,
  kCommand = 22,
};

// State of one open dialog. It lives on the stack of code_break_dialog_create, which works because
// the modal call lasts as long as the dialog. The record belongs to the opener and is changed in
// place before OK is pressed, so only r->ok tells whether the edits were accepted.
struct Dialog {
  BreakDialogRecord* r;
  long ifd = -1, line = -1;
  int pending = -1;  // the location control edited last, -1 none
  // Set while fill writes the controls, so that Text events arriving meanwhile are not taken for
  // typing.
  bool filling = false;
};

Dialog& dialog_of(kit::Window win) { return *static_cast<Dialog*>(kit::win_data(win)); }

void take_line_of_address(Dialog& d) {
  d.ifd = ProgramLoaded() ? IfdFAddr(d.r->addr) : -1;
  d.line = ProgramLoaded() ? LineFAddr(d.r->addr).line : -1;
}

void set_enabling(kit::Window win, const Dialog& d) {
  // A negative count stands for a temporary breakpoint, which has no count, reset or command list
  // of its own, so those controls are disabled.
  bool permanent = d.r->count >= 0;
  for (int id : {17, 18, 19, 20, 21, 22, 23}) kit::ctl_enable(win, id, permanent);
  // Count 5 with reset 5 checks the value radio; count 1 with reset 1 fits both and checks the
  // other one.
  if (permanent)
    kit::ctl_check_radio(win, d.r->reset != 1 && d.r->reset == d.r->count ? kResetValue : kResetOne,
                         {kResetOne, kResetValue});
}

void fill(kit::Window win, Dialog& d) {
  d.filling = true;
  const BreakDialogRecord& r = *d.r;
  kit::ctl_check_radio(win, r.count >= 0 ? kPermanent : kTemporary, {kPermanent, kTemporary});
  kit::ctl_set_text(win, kValue, std::to_string(r.count));
  kit::ctl_set_text(win, kLine, std::to_string(d.line));
  kit::ctl_set_text(win, kAddress, SzFAddr(r.addr));
  long ipd = ProgramLoaded() ? IpdFAddr(r.addr) : -1;
  kit::ctl_set_text(win, kFunction, ipd >= 0 ? NameFIpd(ipd) : "");
  kit::ctl_set_text(win, kFile, d.ifd > 0 ? NameFIfd(d.ifd) : "");
  // A temporary breakpoint shows an empty list while r.list keeps its text, so switching back to
  // permanent brings the commands back.
  kit::ctl_set_text(win, kCommand, r.count > 0 ? r.list : "");
  set_enabling(win, d);
  d.filling = false;
}

// The pending location into the address; false with the box shown when it
// is refused.
bool apply_location(kit::Window win, Dialog& d) {
  // The location control edited last decides which form is read: file with line, function, or
  // address. The other fields are ignored and rewritten by fill from the resulting address. With
  // nothing pending the address stands, but the clash check still runs.
  switch (d.pending) {
    case kFileButton: case kFile: case kLine: {
      std::string file = kit::ctl_text(win, kFile).substr(0, 80);
      long ifd = ProgramLoaded() ? IfdFName(file.c_str()) : -1;
      if (ifd < 0) {
        kit::post_error("'" + file + "' is not a file name");
        return false;
      }
      LineCommand line = find_line_command(kit::ctl_text(win, kLine).substr(0, 80));
      if (!line.error.empty()) {
        kit::post_error(line.error);
        return false;
      }
      long n = std::atol(line.line.c_str());
      std::uint32_t addr = AddrFIfdLine(ifd, n);
      // A line without an address falls back to the start of the file; the line shown is then
      // worked out again from that address instead of being the number typed.
      d.r->addr = addr != kNoAddr ? addr : FdFIfd(ifd).start;
      if (addr != kNoAddr) {
        d.ifd = ifd;
        d.line = n;
      } else {
        take_line_of_address(d);
      }
      break;
    }
    case kFunctionButton: case kFunction: {
      std::string name = kit::ctl_text(win, kFunction).substr(0, 80);
      long ipd = ProgramLoaded() ? IpdFName(name.c_str()) : -1;
      if (ipd < 0) {
        kit::post_error("'" + name + "' is not a procedure");
        return false;
      }
      d.r->addr = EntryAddrFIpd(ipd);
      take_line_of_address(d);
      break;
    }
    case kAddress: {
      std::uint32_t addr = 0;
      // The parser writes only on success, so a refused text leaves 0 in the record, and fill then
      // shows that address in place of the text.
      bool valid = parse_break_address(kit::ctl_text(win, kAddress).substr(0, 80), &addr);
      d.r->addr = addr;
      take_line_of_address(d);
      if (!valid) {
        kit::post_error("Invalid address");
        d.pending = -1;
        fill(win, d);
        return false;
      }
      break;
    }
    default: break;
  }
  // The location is settled and shown before the clash check, so after the note the fields already
  // describe the refused address. The record keeps it too: a second OK without an edit is refused
  // again. Passing existing_index keeps an edited breakpoint from clashing with itself.
  d.pending = -1;
  fill(win, d);
  if (break_dialog_clash(d.r->addr, d.r->existing_index)) {
    kit::post_note("This location already contains a breakpoint\nSelect another location or cancel");
    return false;
  }
  return true;
}

void ok(kit::Window win, Dialog& d) {
  BreakDialogRecord& r = *d.r;
  // This must come before the controls are read. A successful apply ends in fill, which rewrites
  // count and commands from the record; what was typed survives because the handler copies it into
  // the record as it changes.
  if (!apply_location(win, d)) return;
  bool permanent = kit::ctl_checked(win, kPermanent);
  if (permanent) {
    r.count = std::atoi(kit::ctl_text(win, kValue).substr(0, 16).c_str());
    if (r.count < 1) {
      kit::post_note("Breakpoint count must be > 0");
      return;
    }
  }
  r.reset = permanent && kit::ctl_checked(win, kResetValue) ? r.count : 1;
  r.list = permanent ? blank_controls(control_text(win, kCommand)) : "";
  r.ok = true;
  kit::win_destroy(win);
}

void browse(kit::Window win, Dialog& d, int button) {
  if (button == kFileButton) {
    ModuleRequest request{win, "", false};
    invoke(522, &request);
    if (!request.chosen) return;
    kit::ctl_set_text(win, kFile, request.name);
  } else {
    PickRequest request{win, ""};
    invoke(118, &request);
    if (!request.accepted) return;
    kit::ctl_set_text(win, kFunction, request.name);
  }
  // Nothing is looked up yet; the name is resolved on Apply or OK. The button's id leads to the
  // same case in apply_location as its field. A cancelled list returns earlier and leaves the
  // pending location alone.
  d.pending = button;
}

void handler(kit::Window win, const kit::Event& ev) {
  Dialog& d = dialog_of(win);
  switch (ev.kind) {
    case kit::E_CREATE:
      kit::win_set_title(win, d.r->is_new ? "New Code Breakpoint" : "Edit Code Breakpoint");
      take_line_of_address(d);
      fill(win, d);
      break;
    case kit::E_CLOSE: kit::win_destroy(win); break;
    case kit::E_CONTROL:
      switch (ev.ctl.id) {
        case kOk: ok(win, d); break;
        case kCancel: kit::win_destroy(win); break;
        case kHelp: show_help(130); break;
        case kApply: apply_location(win, d); break;
        case kFileButton: case kFunctionButton: browse(win, d, ev.ctl.id); break;
        case kFile: case kLine: case kFunction: case kAddress:
          if (ev.ctl.action == kit::CtlAction::Text && !d.filling) d.pending = ev.ctl.id;
          break;
        case kPermanent: case kTemporary:
          // Changing the kind discards the typed count: permanent starts again at 1, and -1 marks
          // temporary. fill then switches the dependent controls.
          d.r->count = ev.ctl.id == kPermanent ? 1 : -1;
          fill(win, d);
          break;
        case kValue:
          if (ev.ctl.action != kit::CtlAction::Text || d.filling) break;
          d.r->count = std::atoi(kit::ctl_text(win, kValue).substr(0, 16).c_str());
          // With the value radio on, the reset follows each keystroke: typing 5 and then 2 gives
          // 5, then 52.
          if (kit::ctl_checked(win, kResetValue)) d.r->reset = d.r->count;
          break;
        case kResetOne: case kResetValue:
          kit::ctl_check_radio(win, ev.ctl.id, {kResetOne, kResetValue});
          d.r->reset = ev.ctl.id == kResetOne ? 1 : d.r->count;
          break;
        case kCommand:
          if (ev.ctl.action == kit::CtlAction::Text && !d.filling) d.r->list = control_text(win, kCommand);
          break;
        default: kit::post_error("Unrecognized control in \"D_CBREAK\"");
      }
      break;
    default: break;
  }
}

}  // namespace

// Writes *addr only when the whole text is accepted. Only spaces are trimmed, so a tab at either
// end is refused as a bad digit.
bool parse_break_address(const std::string& text, std::uint32_t* addr) {
  size_t i = text.find_first_not_of(' ');
  size_t end = text.find_last_not_of(' ');
  if (i == std::string::npos) return false;
  std::string word = text.substr(i, end - i + 1);
  int base = 10;
  size_t digits = 0;
  if (word.size() > 1 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    digits = 2;
  } else if (word[0] == '0') {
    // The leading 0 stays in the digits, which does no harm: "017" runs 0, 1, 1 * 8 + 7 = 15, and
    // a lone "0" gives 0.
    base = 8;
  }
  // Refuses a bare "0x", where no digits follow the prefix.
  if (digits >= word.size()) return false;
  unsigned long value = 0;
  for (size_t k = digits; k < word.size(); ++k) {
    int c = static_cast<unsigned char>(word[k]);
    // 99 is above every base, so blanks inside the text and signs fail the same test as a digit
    // too large for the base, such as the 8 in "08" or the a (10) in "1a".
    int v = std::isdigit(c) ? c - '0' : std::isxdigit(c) ? std::tolower(c) - 'a' + 10 : 99;
    if (v >= base) return false;
    value = value * base + v;
  }
  *addr = static_cast<std::uint32_t>(value);
  return true;
}

long code_break_dialog_create(void* argument) {
  Dialog d{static_cast<BreakDialogRecord*>(argument)};
  kit::dlg_create_res(kit::Modality::Modal, 130, handler, &d);
  return 0;
}

}  // namespace gui
