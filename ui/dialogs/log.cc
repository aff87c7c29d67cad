/*
 * Serves three kinds of copy file with one dialog, driven by a table of titles, keys and command
 * words. The command number in the argument picks a row, and the row's CopyFile tells fill which
 * buttons make sense at that moment. Start, Stop, Suspend and Resume each build a command line,
 * close the dialog and run the line in the opener's window, so the dialog does not change the
 * stream itself. The buttons are set once, at opening.
 */
#include "ui/dialogs/log.h"

#include <cstring>

#include "kernel/cmdfiles.h"
#include "kernel/settings.h"
#include "ui/dialogs/common.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int {
  kStart = 1, kCancel = 2, kStop = 3, kResume = 4, kSuspend = 5, kSetup = 6, kBrowse = 7, kHelp = 8,
  kFileLabel = 9, kFile = 10, kAutostart = 11,
};

// The fields follow the order of LogKind. The first row doubles as the answer for an unknown
// command, so moving it changes what log_kind falls back to. The last field points at the kernel's
// own file record, so its state is read as it is at opening.
const LogKind kKinds[] = {
    {1215, "Record", "record_file", "record_autostart", "Enter Command File", "cmd", ">", 200, &vRecordFile},
    {1217, "Log Command Input/Output", "cmdio_log_file", "cmdio_log_autostart", "Enter Log File", "log", ">>", 201,
     &vOutputFile},
    {1004, "Log Pervane - Emulator I/O", "rawio_log_file", "rawio_log_autostart", "Enter Log File", "log", ">&", 202,
     &vLogFile},
};

// Lives on the stack of log_dialog_create for as long as the modal dialog runs; kind points into
// the constant table.
struct State {
  CommandRecord opener;
  const LogKind* kind;
};

State& state_of(kit::Window dlg) { return *static_cast<State*>(kit::win_data(dlg)); }

// Enables the buttons from the file's state. Closed gives Start and Setup, open and recording
// gives Stop and Suspend, open and suspended gives Stop and Resume. Opening the dialog can also
// write the name key, when the open file has another name, and Cancel does not undo that.
void fill(kit::Window dlg) {
  const LogKind& k = *state_of(dlg).kind;
  // A closed file can count as suspended here too, which is why both Suspend and Resume also test
  // open.
  bool open = k.file->stream != nullptr, suspended = !k.file->recording;
  // The kernel keeps only the head of a long name: a key that begins with
  // it names the same file and stays whole.
  if (open && std::strncmp(GetRes(k.file_key), k.file->name.c_str(), k.file->name.size()) != 0)
    DefineRes(k.file_key, k.file->name.c_str());
  kit::win_set_title(dlg, k.title);
  kit::ctl_set_text(dlg, kFile, GetRes(k.file_key));
  kit::ctl_check(dlg, kAutostart, GetResBool(k.autostart_key));
  kit::ctl_enable(dlg, kStart, !open);
  kit::ctl_enable(dlg, kStop, open);
  kit::ctl_enable(dlg, kSuspend, open && !suspended);
  kit::ctl_enable(dlg, kResume, open && suspended);
  kit::ctl_enable(dlg, kSetup, !open);
  kit::edit_select_all(dlg, kFile);
}

// The field, the check box and the opener are read first, because the window is gone by the time
// the line runs. With start false the line is built but not run, so Setup leaves just the two keys
// changed.
void store_and_start(kit::Window dlg, bool start) {
  const State& s = state_of(dlg);
  std::string file = kit::ctl_text(dlg, kFile);
  DefineRes(s.kind->file_key, file.c_str());
  DefineResBool(s.kind->autostart_key, kit::ctl_checked(dlg, kAutostart));
  std::string line = log_start_line(*s.kind, file);
  kit::Window opener = s.opener.win;
  kit::win_destroy(dlg);
  if (start) run_command_line(opener, line);
}

// Joins the kind's word and one letter, with no blank: ">>" and 'f' make ">>f". As in
// store_and_start, the opener is copied out before the dialog is destroyed.
void run_word(kit::Window dlg, char letter) {
  const State& s = state_of(dlg);
  std::string line = s.kind->start + std::string(1, letter);
  kit::Window opener = s.opener.win;
  kit::win_destroy(dlg);
  run_command_line(opener, line);
}

void control(kit::Window dlg, const kit::ControlData& ctl) {
  switch (ctl.id) {
    case kStart: store_and_start(dlg, true); break;
    case kSetup: store_and_start(dlg, false); break;
    case kCancel: kit::win_destroy(dlg); break;
    case kStop: run_word(dlg, 'c'); break;
    case kSuspend: run_word(dlg, 'f'); break;
    case kResume: run_word(dlg, 't'); break;
    case kBrowse: {
      const LogKind& k = *state_of(dlg).kind;
      browse_into_field(dlg, kFile, k.type, k.box_title, false);
      break;
    }
    case kHelp: show_help(state_of(dlg).kind->help); break;
    case kAutostart: toggle_check_box(dlg, ctl.id); break;
    case kFile: break;
    default: post_unrecognized_control(dlg); break;
  }
}

void handler(kit::Window dlg, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE: fill(dlg); break;
    case kit::E_CLOSE: kit::win_destroy(dlg); break;
    case kit::E_CONTROL: control(dlg, ev.ctl); break;
    case kit::E_USER: kit::post_note("unknown user event"); break;
    default: break;
  }
}

}  // namespace

const LogKind& log_kind(int command) {
  for (const LogKind& k : kKinds)
    if (k.command == command) return k;
  return kKinds[0];
}

// A file called c, t or f would read as stop, resume or suspend right after the word, so it goes
// out quoted: ">" and c give >"c", while cc gives >cc.
std::string log_start_line(const LogKind& kind, const std::string& file) {
  return kind.start + quote_file_name(file, true);
}

long log_dialog_create(void* argument) {
  const CommandRecord& record = *static_cast<const CommandRecord*>(argument);
  State state{record, &log_kind(record.command)};
  // The dialog gets the address of the local state, so this call must last as long as the dialog
  // does.
  kit::dlg_create_res(kit::Modality::Modal, 106, handler, &state);
  return 0;
}

}  // namespace gui
