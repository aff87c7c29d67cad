/*
 * Lets the user choose a command file and its two options, keeps them in settings, and can play
 * the file at once. The command number in the opener's record picks a PlaybackKind, whose keys and
 * title steer one shared dialog. fill loads the stored settings into the controls, and
 * store_and_run writes them back, closes the dialog and, for Execute, runs the line built by
 * playback_line.
 */
#include "ui/dialogs/playback.h"

#include "kernel/settings.h"
#include "ui/dialogs/common.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int {
  kExecute = 1, kCancel = 2, kBrowse = 3, kHelp = 4, kFileLabel = 5, kFile = 6, kContinuous = 7, kAutostart = 8,
  kSetup = 9,
};

// The first row doubles as the fallback for unknown commands, so its place matters.
constexpr PlaybackKind kKinds[] = {
    {1204, "Pervane Playback", "pvnpback_file", "pvnpback_autostart", "pvnpback_continuous", 210},
    {1205, "Emulator Playback", "emupback_file", "emupback_autostart", "emupback_continuous", 211},
};

struct State {
  CommandRecord opener;
  const PlaybackKind* kind;
};

State& state_of(kit::Window dlg) { return *static_cast<State*>(kit::win_data(dlg)); }

void fill(kit::Window dlg) {
  const PlaybackKind& k = *state_of(dlg).kind;
  kit::win_set_title(dlg, k.title);
  kit::ctl_set_text(dlg, kFile, GetRes(k.file_key));
  kit::ctl_check(dlg, kAutostart, GetResBool(k.autostart_key));
  kit::ctl_check(dlg, kContinuous, GetResBool(k.continuous_key));
  kit::edit_select_all(dlg, kFile);
}

void store_and_run(kit::Window dlg, bool execute) {
  const State& s = state_of(dlg);
  std::string file = kit::ctl_text(dlg, kFile);
  // Checked before anything is stored, so a refused Execute leaves both the settings and the
  // dialog as they were. Setup skips the check and accepts a file that does not exist yet.
  if (execute && !is_readable_file(file)) {
    kit::post_error("File '" + file + "' is not readable");
    return;
  }
  DefineRes(s.kind->file_key, file.c_str());
  DefineResBool(s.kind->autostart_key, kit::ctl_checked(dlg, kAutostart));
  DefineResBool(s.kind->continuous_key, kit::ctl_checked(dlg, kContinuous));
  // The line and the opener are collected while the dialog still exists, because the command is
  // run only after it has been destroyed.
  std::string line = playback_line(file, GetResBool(s.kind->continuous_key));
  kit::Window opener = s.opener.win;
  kit::win_destroy(dlg);
  if (execute) run_command_line(opener, line);
}

void control(kit::Window dlg, const kit::ControlData& ctl) {
  switch (ctl.id) {
    case kExecute: store_and_run(dlg, true); break;
    case kSetup: store_and_run(dlg, false); break;
    case kCancel: kit::win_destroy(dlg); break;
    case kBrowse: browse_into_field(dlg, kFile, "cmd", "Enter Command File", true); break;
    case kHelp: show_help(state_of(dlg).kind->help); break;
    case kContinuous:
    case kAutostart: toggle_check_box(dlg, ctl.id); break;
    case kFile: break;
    default: post_unrecognized_control(dlg); break;
  }
}

}  // namespace

const PlaybackKind& playback_kind(int command) {
  for (const PlaybackKind& k : kKinds)
    if (k.command == command) return k;
  return kKinds[0];
}

std::string playback_line(const std::string& file, bool continuous) {
  return (continuous ? "<" : "<<") + quote_file_name(file);
}

long playback_dialog_create(void* argument) {
  const CommandRecord& record = *static_cast<const CommandRecord*>(argument);
  // The state lives on this stack frame and the dialog holds a pointer to it, which works because
  // the modal call returns only after the dialog has closed.
  State state{record, &playback_kind(record.command)};
  kit::dlg_create_res(kit::Modality::Modal, 103, dialog_handler(fill, control), &state);
  return 0;
}

}  // namespace gui
