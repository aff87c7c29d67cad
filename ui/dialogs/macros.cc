/*
 * Edits macros in a State that lives as long as the dialog: work is the copy shown in the list,
 * and deleted remembers kernel macros removed from it. New, Edit, Delete and Load change the copy
 * and leave the kernel alone. OK and Save pass through apply, which turns the differences into
 * command lines and then marks them as done. Cancel drops whatever has not been applied, but
 * cannot take back an earlier Save. Row n of the name list stands for work[n], so both have to
 * change together.
 */
#include "ui/dialogs/macros.h"

#include <algorithm>
#include <fstream>

#include "kernel/lexer.h"
#include "kernel/settings.h"
#include "ui/dialogs/common.h"
#include "ui/dialogs/edit.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int {
  kOk = 1, kCancel = 2, kHelp = 3, kMacroGroup = 4, kNames = 5, kLines = 6, kNew = 7, kEdit = 8, kDelete = 9,
  kDeleteAll = 10, kFileGroup = 11, kFileLabel = 12, kFile = 13, kAutoload = 14, kAutosave = 15, kLoad = 16,
  kSave = 17, kSaveAs = 18,
};
constexpr int kResource = 107;

struct State {
  kit::Window opener = kit::kNoWindow;
  std::vector<MacroEdit> work;     // sorted by name
  std::vector<MacroEdit> deleted;  // macros of the kernel deleted here
  // Stays true after the last macro is deleted, so that the emptied list can still be saved.
  bool list_made = false;          // there were macros at opening or some were added
};

State& state_of(kit::Window dlg) { return *static_cast<State*>(kit::win_data(dlg)); }

// Edit and Delete need a macro to act on, so they follow the current size of work. Delete All and
// the save buttons follow list_made instead and stay enabled on a list that was emptied here.
void enable_buttons(kit::Window dlg) {
  const State& s = state_of(dlg);
  for (int id : {kEdit, kDelete}) kit::ctl_enable(dlg, id, !s.work.empty());
  for (int id : {kDeleteAll, kSave, kSaveAs}) kit::ctl_enable(dlg, id, s.list_made);
}

// Shows the body of row n. The lines are cleared first, so -1 or a row past the end leaves them
// empty; refill uses -1 for an empty list.
void select(kit::Window dlg, int n) {
  const State& s = state_of(dlg);
  kit::list_clear(dlg, kLines);
  if (n < 0 || n >= static_cast<int>(s.work.size())) return;
  kit::list_select(dlg, kNames, n, true);
  kit::list_add_all(dlg, kLines, s.work[n].lines);
}

void refill(kit::Window dlg) {
  State& s = state_of(dlg);
  kit::list_clear(dlg, kNames);
  for (const MacroEdit& m : s.work) kit::list_add(dlg, kNames, -1, m.name);
  select(dlg, s.work.empty() ? -1 : 0);
  enable_buttons(dlg);
}

// Inserts a new record before the first whose name compares greater.
void insert_sorted(kit::Window dlg, MacroEdit m) {
  State& s = state_of(dlg);
  // The search needs work to be sorted by name already. With m1 in the list, m0 is placed at row 0
  // and m2 at row 1.
  auto at = std::upper_bound(s.work.begin(), s.work.end(), m.name,
                             [](const std::string& name, const MacroEdit& e) { return name < e.name; });
  // The row number is taken before the insert, which makes the iterator invalid. The record is
  // moved in as well, so its name is read from work[n] from then on.
  int n = static_cast<int>(at - s.work.begin());
  s.work.insert(at, std::move(m));
  s.list_made = true;
  kit::list_add(dlg, kNames, n, s.work[n].name);
  select(dlg, n);
  enable_buttons(dlg);
}

bool in_work(const State& s, const std::string& name) {
  return std::any_of(s.work.begin(), s.work.end(), [&](const MacroEdit& m) { return m.name == name; });
}

void fill(kit::Window dlg) {
  State& s = state_of(dlg);
  // A copy, so that edits stay in the dialog until they are applied.
  s.work = copy_macro_list();
  s.list_made = !s.work.empty();
  refill(dlg);
  kit::ctl_set_text(dlg, kFile, GetRes("macro_file"));
  kit::ctl_check(dlg, kAutoload, GetResBool("macro_autoload"));
  kit::ctl_check(dlg, kAutosave, GetResBool("macro_autosave"));
}

// Sends the pending differences as commands, then clears the marks that caused them. Save followed
// by OK therefore sends a change once, not twice.
void apply(kit::Window dlg) {
  State& s = state_of(dlg);
  for (const std::string& line : macro_apply_lines(s.work, s.deleted)) run_command_line(s.opener, line);
  // What was applied now counts as the kernel's.
  for (MacroEdit& m : s.work) m.changed = false, m.exists = true;
  s.deleted.clear();
}

void new_macro(kit::Window dlg) {
  State& s = state_of(dlg);
  EditRequest r;
  r.owner = dlg;
  r.title = "New Macro";
  r.label = "Macro name:";
  // The name is checked against the working copy, not the kernel, so a name deleted in this dialog
  // can be used again before anything is applied.
  r.name_taken = [&s](kit::Window, const std::string& name) { return in_work(s, name); };
  r.is_new = true;
  invoke(108, &r);
  if (!r.accepted) return;
  // Name and body are read after the accepted test has passed. The two flags say changed and not
  // yet in the kernel, so apply sends a plain set line without "!".
  MacroEdit m{*r.name, *r.body, split_lines(*r.body), true, false};
  insert_sorted(dlg, std::move(m));
}

void edit_macro(kit::Window dlg) {
  State& s = state_of(dlg);
  int n = kit::list_first_selected(dlg, kNames);
  if (n < 0 || n >= static_cast<int>(s.work.size())) {
    kit::post_note("No macro has been selected to be edited");
    return;
  }
  EditRequest r;
  r.owner = dlg;
  r.title = "Edit Macro";
  r.label = "Macro name:";
  r.name = s.work[n].name;
  r.body = s.work[n].body;
  invoke(108, &r);
  if (!r.accepted) return;
  // Just the body is taken back. The name keeps its value, and with it the row keeps its place in
  // the sorted list. The record counts as changed even if the text is the same.
  MacroEdit& m = s.work[n];
  m.body = *r.body;
  m.lines = split_lines(m.body);
  m.changed = true;
  select(dlg, n);
}

// A macro the kernel has must be remembered for an unset line; one that was created or loaded here
// and not yet applied simply disappears. The erase moves later records down by one, so
// delete_macro can empty the list by deleting row 0 again and again.
void delete_at(State& s, int n) {
  if (s.work[n].exists) s.deleted.push_back(std::move(s.work[n]));
  s.work.erase(s.work.begin() + n);
}

void delete_macro(kit::Window dlg, bool all) {
  State& s = state_of(dlg);
  if (all) {
    while (!s.work.empty()) delete_at(s, 0);
  } else {
    int n = kit::list_first_selected(dlg, kNames);
    if (n < 0 || n >= static_cast<int>(s.work.size())) return;
    delete_at(s, n);
  }
  refill(dlg);
}

// Adds a file's macros to the working copy, where they wait for OK or Save. The browse box puts
// the chosen path into the file field, and it is read from there; leaving the box without a choice
// ends the load.
void load_file(kit::Window dlg) {
  State& s = state_of(dlg);
  if (!browse_into_field(dlg, kFile, "mac", "Open Macro File", false)) return;
  std::string path = kit::ctl_text(dlg, kFile);
  std::ifstream in(path);
  if (!in) {
    kit::post_note("Can't open macro definitions file: '" + path + "'.");
    return;
  }
  std::string line, name, body;
  // The two failures differ: a line that does not parse, an empty one included, ends the reading,
  // while a name already in the list skips just that line. Macros added before the stop remain.
  while (std::getline(in, line)) {
    if (!parse_macro_line(line, name, body)) {
      kit::post_error("Corrupt maco file, stop reading file\n File syntax: set macro_name \"comands\"");
      break;
    }
    if (in_work(s, name)) {
      kit::post_error("Macro: " + name + ", already defined\nRetaining old macro definition");
      continue;
    }
    insert_sorted(dlg, MacroEdit{name, body, split_lines(body), true, false});
  }
}

void save(kit::Window dlg, bool ask_name) {
  State& s = state_of(dlg);
  // The save command writes the kernel's macros, not this dialog's copy, so pending edits have to
  // reach the kernel first. They stay applied even if the file box is then cancelled.
  apply(dlg);
  std::string name = ask_name ? "" : kit::ctl_text(dlg, kFile);
  // An empty name asks for a file, whether it comes from Save As or from Save with nothing in the
  // field.
  if (name.empty()) {
    if (!browse_into_field(dlg, kFile, "mac", "Save Macro File", false, true)) return;
    name = kit::ctl_text(dlg, kFile);
  }
  if (!run_command_line(s.opener, "save " + quote_file_name(name))) return;
  // After a successful save the list is read again from the kernel, so it shows what the kernel
  // now holds. A failed save returns earlier and leaves the list as it was.
  s.work = copy_macro_list();
  s.deleted.clear();
  refill(dlg);
}

void ok(kit::Window dlg) {
  apply(dlg);
  // The file name and both switches are stored on OK alone; Save does not write these keys.
  DefineRes("macro_file", kit::ctl_text(dlg, kFile).c_str());
  DefineResBool("macro_autoload", kit::ctl_checked(dlg, kAutoload));
  DefineResBool("macro_autosave", kit::ctl_checked(dlg, kAutosave));
  kit::win_destroy(dlg);
}

void control(kit::Window dlg, const kit::ControlData& ctl) {
  switch (ctl.id) {
    case kOk: ok(dlg); break;
    case kCancel: kit::win_destroy(dlg); break;
    case kHelp: show_help(kResource); break;
    case kNames:
      // Other actions on the name list are ignored; a selection shows that row's body.
      if (ctl.action == kit::CtlAction::Select) select(dlg, ctl.selection);
      break;
    case kNew: new_macro(dlg); break;
    case kEdit: edit_macro(dlg); break;
    case kDelete: delete_macro(dlg, false); break;
    case kDeleteAll: delete_macro(dlg, true); break;
    case kAutoload:
    case kAutosave: toggle_check_box(dlg, ctl.id); break;
    case kLoad: load_file(dlg); break;
    case kSave: save(dlg, false); break;
    case kSaveAs: save(dlg, true); break;
    case kLines:
    case kFile: break;
    default: post_unrecognized_control(dlg); break;
  }
}

}  // namespace

// Blanks the controls first, then puts a backslash before quotes and backslashes, so that the body
// stays one quoted string. For a macro m1 that exists, the body echo "x" gives set m1! "echo
// \"x\"".
std::string macro_set_line(const MacroEdit& m) {
  std::string line = "set " + m.name + (m.exists ? "!" : "") + " \"";
  for (char c : blank_controls(m.body)) {
    if (c == '"' || c == '\\') line += '\\';
    line += c;
  }
  return line + "\"";
}

// Unset lines come first because a macro may be deleted and then created again under the same
// name. For m1 that gives unset m1! and then a plain set m1; in the other order the new macro
// would be removed.
std::vector<std::string> macro_apply_lines(const std::vector<MacroEdit>& work, const std::vector<MacroEdit>& deleted) {
  std::vector<std::string> lines;
  for (const MacroEdit& m : deleted) lines.push_back("unset " + m.name + "!");
  for (const MacroEdit& m : work)
    if (m.changed) lines.push_back(macro_set_line(m));
  return lines;
}

// Walks the line with one pointer, and the string's closing zero stops every loop. On false, name
// and body may already have been cleared or partly filled, so they are of use just after true.
// Whatever follows the closing quote is ignored.
bool parse_macro_line(const std::string& line, std::string& name, std::string& body) {
  const char* p = line.c_str();
  auto blanks = [&p] {
    while (*p == ' ' || *p == '\t') ++p;
  };
  blanks();
  // Four characters are compared so that a blank must follow the word: "setx" is refused, and so
  // is a bare "set". The pointer then moves by three, and blanks() skips the rest.
  if (std::string_view(p).substr(0, 4) != "set " && std::string_view(p).substr(0, 4) != "set\t") return false;
  p += 3;
  blanks();
  name.clear();
  while (*p && *p != ' ' && *p != '\t') name += *p++;
  blanks();
  if (name.empty() || *p != '"') return false;
  ++p;
  body.clear();
  while (*p && *p != '"') body += static_cast<char>(ReadCharEscape(&p));
  return true;
}

long macro_dialog_create(void* argument) {
  State state;
  state.opener = argument_window(argument);
  // The state is local, so the modal call has to last as long as the dialog uses it.
  kit::dlg_create_res(kit::Modality::Modal, kResource, dialog_handler(fill, control), &state);
  return 0;
}

}  // namespace gui
