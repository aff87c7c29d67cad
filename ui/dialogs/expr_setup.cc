// Expression Setup (143): an expression and its display format, returned
// as the command language writes it ("count/4x2").
#include <cstdlib>
#include <string>

#include "ui/dialogs/monitor.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int { kOk = 1, kCancel = 2, kHelp = 3, kExpr = 5, kFirstStyle = 7, kLastStyle = 17, kSize = 19, kCount = 21 };
constexpr char kLetters[] = "ntduxosafeg";  // buttons 7 to 17

// State of one open dialog, reached through the window's data. The request belongs to the opener,
// and a blank letter means that no style button has been pressed.
struct Dialog {
  ExprRequest* request;
  char letter = ' ';
};

std::vector<int> style_buttons() {
  std::vector<int> ids;
  for (int id = kFirstStyle; id <= kLastStyle; ++id) ids.push_back(id);
  return ids;
}

void press_style(kit::Window win, Dialog& d, int id) {
  kit::ctl_check_radio(win, id, style_buttons());
  // The id must lie between 7 and 17, which the handler checks before calling. Button 11, for
  // example, gives index 4, the letter "x".
  d.letter = kLetters[id - kFirstStyle];
  bool sized = id != 8;  // Type takes no size or count
  kit::ctl_enable(win, kSize, sized);
  kit::ctl_enable(win, kCount, sized);
}

void ok(kit::Window win, Dialog& d) {
  // The raw field texts go in and expr_with_format does the checking. On an error the dialog stays
  // open and the request is not touched.
  ExprText t = expr_with_format(kit::ctl_text(win, kExpr), d.letter, kit::ctl_text(win, kSize),
                                kit::ctl_text(win, kCount));
  if (!t.error.empty()) {
    kit::post_error(t.error);
    return;
  }
  // An empty expression is no error: the dialog closes with result false and an empty text.
  d.request->result = !t.text.empty();
  d.request->text = t.text;
  kit::win_destroy(win);
}

void handler(kit::Window win, const kit::Event& ev) {
  // The data pointer is followed on each event before the kind is known, so the window must be
  // created with a valid Dialog.
  Dialog& d = *static_cast<Dialog*>(kit::win_data(win));
  switch (ev.kind) {
    case kit::E_CREATE:
      kit::ctl_set_text(win, kExpr, d.request->text);
      kit::edit_select_all(win, kExpr);
      if (d.request->size > 0) {
        kit::ctl_set_text(win, kSize, std::to_string(d.request->size));
        if (d.request->style >= kFirstStyle && d.request->style <= kLastStyle)
          kit::ctl_check_radio(win, d.request->style, style_buttons());
      }
      if (d.request->count > 0) kit::ctl_set_text(win, kCount, std::to_string(d.request->count));
      break;
    case kit::E_CLOSE: kit::win_destroy(win); break;
    case kit::E_CONTROL:
      // The style buttons are caught as a range ahead of the switch, where they would otherwise
      // fall into the default branch and post an error.
      if (ev.ctl.id >= kFirstStyle && ev.ctl.id <= kLastStyle) {
        press_style(win, d, ev.ctl.id);
        break;
      }
      switch (ev.ctl.id) {
        case kOk: ok(win, d); break;
        case kCancel:
          d.request->result = false;
          kit::win_destroy(win);
          break;
        case kHelp: show_help(143); break;
        case kExpr: case kSize: case kCount: break;
        default: kit::post_error("Unrecognized control in \"D_EXPR_SETUP\"");
      }
      break;
    default: break;
  }
}

// A decimal number as "%d" reads it; empty (or no number) is 0.
int read_number(const std::string& text) { return std::atoi(text.c_str()); }

}  // namespace

ExprText expr_with_format(const std::string& expr, char letter, const std::string& size_text,
                          const std::string& count_text) {
  int size = read_number(size_text);
  // The size is checked before the count and before the empty expression, so "3" is refused even
  // when there is nothing to format. An empty field reads as 0 and passes.
  if (size != 0 && size != 1 && size != 2 && size != 4 && size != 8)
    return {"", "Value size: " + std::to_string(size) + " illegal.\nLegal values: none, 1, 2, 4, 8."};
  int count = read_number(count_text);
  if (count < 0)
    return {"", "Number of values: " + std::to_string(count) + " illegal.\nLegal values: none, 1, 2, 3, ..."};
  bool style = letter != ' ';
  std::string suffix;
  // The parts follow the slash in the order count, letter, size. Expression "count" with count 4,
  // letter "x" and size 2 grows from "/" through "/4" and "/4x" to "/4x2", giving "count/4x2".
  // With none of the three set, the expression stays as typed.
  if (size || count || style) {
    suffix = "/";
    if (count) suffix += std::to_string(count);
    if (style) suffix += letter;
    if (size && (count || style)) suffix += std::to_string(size);
  }
  if (expr.empty()) return {"", ""};
  return {expr + suffix, ""};
}

long expr_setup_create(void* argument) {
  // Only the request is given, so the letter keeps its blank default. Passing the address of a
  // local works because the dialog is modal and has closed before this function returns.
  Dialog d{static_cast<ExprRequest*>(argument)};
  kit::dlg_create_res(kit::Modality::Modal, 143, handler, &d);
  return 0;
}

}  // namespace gui
