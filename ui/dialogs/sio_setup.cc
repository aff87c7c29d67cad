/*
 * Edits a table of stream records and turns it into settings and sio command lines when OK is
 * pressed. The controls show one stream at a time: its fields go into its record when another is
 * selected or OK is pressed, and the buttons only set state bits until then. The table, the
 * current stream number and the opener sit in one State that the callbacks reach through the
 * window's data. The functions that build lines and settings read only the table, so they work
 * without a dialog.
 */
#include "ui/dialogs/sio_setup.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "kernel/dispatch.h"
#include "kernel/executor.h"
#include "kernel/settings.h"
#include "sim/sio.h"
#include "ui/dialogs/common.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int {
  kOk = 1, kCancel = 2, kHelp = 3, kStreams = 5, kDeviceGroup = 6, kScreen = 7, kFileRadio = 8, kFile = 9,
  kBrowse = 10, kFormatGroup = 11, kChar = 12, kHex = 13, kOctal = 14, kDirectionGroup = 15, kInput = 16,
  kOutput = 17, kAddress = 21, kLength = 22, kPrompt = 24, kActivate = 25, kDeactivate = 26,
};
constexpr int kResource = 150;

const std::vector<int> kDevices = {kScreen, kFileRadio};
const std::vector<int> kFormats = {kChar, kHex, kOctal};
const std::vector<int> kDirections = {kInput, kOutput};

// Lives on the stack of the create function for as long as the modal dialog runs.
struct State {
  kit::Window opener = kit::kNoWindow;
  SioSetupTable table;
  int current = 0;
};

State& state_of(kit::Window dlg) { return *static_cast<State*>(kit::win_data(dlg)); }

std::string key(int n, const char* field) { return "sio_" + std::to_string(n) + "_" + field; }

// The fields the current stream shows: its own when edited here, the
// stream's when it is open with nothing pending, else its settings.
SioStreamSetup shown_fields(int n, const SioStreamSetup& s) {
  // Fields stored earlier in this dialog win, so switching away and back keeps what was typed.
  if (s.state & kSioEdited) return s;
  SioStreamSetup f;
  // If the open stream's set-up cannot be read, its settings are shown instead. Those hold no
  // address or length, so a closed stream shows both empty.
  if (s.in_use() && !(s.state & kSioActivate) &&
      SioGetSetup(n, &f.file, &f.direction, &f.format, &f.prompt, &f.address, &f.length) == 0)
    return f;
  f.prompt = GetRes(key(n, "prompt").c_str());
  f.direction = GetRes(key(n, "direction").c_str());
  f.format = GetRes(key(n, "format").c_str());
  f.file = GetRes(key(n, "file").c_str());
  return f;
}

// Fields of an open stream are locked until Deactivate is pressed: state 1 locks them, state 3
// (was active, deactivate) frees them and enables Activate. A stream merely waiting for
// activation, state 4, stays editable but already offers Deactivate.
void enable(kit::Window dlg) {
  const State& st = state_of(dlg);
  const SioStreamSetup& s = st.table[size_t(st.current)];
  bool free = !s.in_use();
  for (int id : {kDeviceGroup, kScreen, kFileRadio, kFormatGroup, kChar, kHex, kOctal, kDirectionGroup, kInput,
                 kOutput, kPrompt})
    kit::ctl_enable(dlg, id, free);
  // Depends on the radio button as it stands now, so the device group must be set before this
  // function is called.
  bool file = free && kit::ctl_checked(dlg, kFileRadio);
  kit::ctl_enable(dlg, kFile, file);
  kit::ctl_enable(dlg, kBrowse, file);
  kit::ctl_enable(dlg, kActivate, !s.shown_active());
  kit::ctl_enable(dlg, kDeactivate, s.shown_active());
}

void show_list(kit::Window dlg) {
  const State& st = state_of(dlg);
  std::vector<std::string> lines;
  for (int n = 0; n < kSioStreams; ++n) lines.push_back(sio_list_line(n, st.table[size_t(n)]));
  sync_list_box(dlg, kStreams, lines);
  // The selection is put back on the current stream after the lines have been brought up to date.
  kit::list_select(dlg, kStreams, st.current, true);
}

// Sets the radio groups before calling enable, which reads the device choice. Texts that match no
// known value fall back to output, characters and screen.
void show_stream(kit::Window dlg) {
  const State& st = state_of(dlg);
  SioStreamSetup f = shown_fields(st.current, st.table[size_t(st.current)]);
  check_radio_group(dlg, f.direction == "i" ? kInput : kOutput, kDirections);
  check_radio_group(dlg, f.format == "o" ? kOctal : f.format == "x" ? kHex : kChar, kFormats);
  bool screen = f.file.empty() || f.file == "screen";
  check_radio_group(dlg, screen ? kScreen : kFileRadio, kDevices);
  kit::ctl_set_text(dlg, kFile, screen ? "" : f.file);
  kit::ctl_set_text(dlg, kPrompt, f.prompt);
  kit::ctl_set_text(dlg, kAddress, f.address);
  kit::ctl_set_text(dlg, kLength, f.length);
  show_list(dlg);
  enable(dlg);
}

// Takes the current stream's fields into its record; false (with the
// box, the stream selected) when its file is to be activated and cannot
// be used.
bool store_stream(kit::Window dlg) {
  State& st = state_of(dlg);
  SioStreamSetup& s = st.table[size_t(st.current)];
  // Set before the file check, so after a refusal the record still holds the texts just taken.
  s.state |= kSioEdited;
  s.prompt = kit::ctl_text(dlg, kPrompt);
  s.direction = kit::ctl_checked(dlg, kInput) ? "i" : "o";
  s.format = kit::ctl_checked(dlg, kChar) ? "c" : kit::ctl_checked(dlg, kHex) ? "x" : "o";
  s.file = kit::ctl_checked(dlg, kScreen) ? "screen" : kit::ctl_text(dlg, kFile);
  s.address = kit::ctl_text(dlg, kAddress);
  s.length = kit::ctl_text(dlg, kLength);
  // Only a stream waiting for activation is checked; any file name may be stored for one that
  // stays closed. The direction decides between reading and writing.
  if (s.file != "screen" && (s.state & kSioActivate) && !sio_file_usable(s.file, s.direction == "i")) {
    // The click may already have moved the list to another row; this takes it back to the stream
    // whose fields are still shown.
    kit::list_select(dlg, kStreams, st.current, true);
    kit::post_error("Can not open file (" + s.file + ")");
    return false;
  }
  return true;
}

void select_stream(kit::Window dlg, const kit::ControlData& ctl) {
  State& st = state_of(dlg);
  // No row is selected, but the dialog needs a current stream, so the old one is selected again.
  if (ctl.selection < 0) {
    kit::list_select(dlg, kStreams, st.current, true);
    return;
  }
  if (ctl.selection != st.current) {
    // Must come before current changes, because store_stream writes to the record of the current
    // stream. When it refuses, the switch is dropped.
    if (!store_stream(dlg)) return;
    st.current = ctl.selection;
  }
  SioStreamSetup& s = st.table[size_t(st.current)];
  // A double click acts as Activate on the stream just selected and does nothing to one already
  // shown active.
  if (ctl.double_click && !s.shown_active()) s.state |= kSioActivate;
  show_stream(dlg);
}

// Only the current stream still has to be stored, as the others were stored when they were left. A
// refusal keeps the dialog open with no setting defined and no line run.
void ok(kit::Window dlg) {
  if (!store_stream(dlg)) return;
  const State& st = state_of(dlg);
  for (const auto& [name, value] : sio_setup_settings(st.table)) DefineRes(name.c_str(), value.c_str());
  // The settings are defined before the first line runs, and the dialog closes after the last.
  for (const SioLine& line : sio_setup_lines(st.table)) {
    if (line.user_line) {
      trace("run: " + line.text);
      ExecUserLine(line.text.c_str());
    } else {
      run_command_line(st.opener, line.text);
    }
  }
  kit::win_destroy(dlg);
}

// The kernel's limit counts one place more than the text may use: with a limit of 16, a prompt of
// 17 characters is cut to its first 15. The cut text passes the length test, so a further Text
// event for it ends there.
void limit_prompt(kit::Window dlg) {
  int most = SioPromptMax() - 1;
  std::string text = kit::ctl_text(dlg, kPrompt);
  if (int(text.size()) <= most) return;
  kit::post_error("Maximal " + std::to_string(most) + " characters allowed in prompt");
  kit::ctl_set_text(dlg, kPrompt, text.substr(0, size_t(most)));
  kit::edit_caret_to(dlg, kPrompt, true);
}

void control(kit::Window dlg, const kit::ControlData& ctl) {
  State& st = state_of(dlg);
  SioStreamSetup& s = st.table[size_t(st.current)];
  switch (ctl.id) {
    case kOk: ok(dlg); break;
    case kCancel: kit::win_destroy(dlg); break;
    case kHelp: show_help(kResource); break;
    case kStreams: select_stream(dlg, ctl); break;
    case kScreen:
    case kFileRadio:
      check_radio_group(dlg, ctl.id, kDevices);
      // The file field and Browse follow the device choice.
      enable(dlg);
      break;
    case kBrowse:
      browse_into_field(dlg, kFile, "sio",
                        kit::ctl_checked(dlg, kInput) ? "Select SIO Input File" : "Select SIO Output File", true,
                        false, "Error in getting file name");
      break;
    case kChar:
    case kHex:
    case kOctal: check_radio_group(dlg, ctl.id, kFormats); break;
    case kInput:
    case kOutput: check_radio_group(dlg, ctl.id, kDirections); break;
    case kPrompt:
      if (ctl.action == kit::CtlAction::Text) limit_prompt(dlg);
      break;
    case kActivate:
    case kDeactivate:
      if (ctl.id == kActivate) {
        // Leaves an earlier Deactivate bit in place: an open stream that is deactivated and
        // activated again has state 7 and is closed, then reopened with the new fields.
        s.state |= kSioActivate;
      } else {
        // Withdraws a waiting activation. On a stream that was not open the Deactivate bit alone
        // has no effect, since sio_setup_lines also asks for kSioWasActive.
        s.state &= ~unsigned(kSioActivate);
        s.state |= kSioDeactivate;
      }
      show_list(dlg);
      enable(dlg);
      break;
    case kFile:
    case kAddress:
    case kLength: break;
    default: post_unrecognized_control(dlg); break;
  }
}

// The open streams must be marked before show_stream, which derives the list, the fields and the
// enabled controls from those marks.
void fill(kit::Window dlg) {
  State& st = state_of(dlg);
  for (int n = 0; n < kSioStreams; ++n)
    if (SioActive(n)) st.table[size_t(n)].state |= kSioWasActive;
  kit::ctl_set_font(dlg, kStreams, kit::Font{});  // the marks line up
  show_stream(dlg);
}

}  // namespace

std::string sio_list_line(int n, const SioStreamSetup& s) {
  return std::string(s.shown_active() ? "*" : " ") + "  " + std::to_string(n);
}

std::vector<std::pair<std::string, std::string>> sio_setup_settings(const SioSetupTable& table) {
  std::vector<std::pair<std::string, std::string>> settings;
  for (int n = 0; n < kSioStreams; ++n) {
    const SioStreamSetup& s = table[size_t(n)];
    // Streams not visited in this dialog keep their settings untouched.
    if (!(s.state & kSioEdited)) continue;
    settings.emplace_back(key(n, "prompt"), s.prompt);
    settings.emplace_back(key(n, "direction"), s.direction);
    settings.emplace_back(key(n, "format"), s.format);
    settings.emplace_back(key(n, "file"), s.file);
  }
  return settings;
}

// For each stream the close comes before the reopening, and the prompt after it, since the prompt
// line applies to an input stream. State 7 on stream 4 with output, file f and format x gives "4
// sio d", then "4 sio o f /x".
std::vector<SioLine> sio_setup_lines(const SioSetupTable& table) {
  std::vector<SioLine> lines;
  for (int n = 0; n < kSioStreams; ++n) {
    const SioStreamSetup& s = table[size_t(n)];
    std::string number = std::to_string(n);
    if ((s.state & kSioWasActive) && (s.state & kSioDeactivate)) lines.push_back({true, number + " sio d"});
    if (!(s.state & kSioActivate)) continue;
    lines.push_back({false, number + " sio " + s.direction + " " + quote_file_name(s.file) + " /" + s.format});
    if (s.direction == "i") lines.push_back({false, number + " sio p " + QuoteFileName(s.prompt)});
  }
  return lines;
}

// Opening an output file for writing would create or empty it, so output is judged by permissions
// alone and only input is really opened.
bool sio_file_usable(const std::string& name, bool input) {
  if (input) {
    FILE* f = std::fopen(name.c_str(), "r");
    if (f) std::fclose(f);
    return f != nullptr;
  }
  std::error_code ec;
  // The overloads with an error code report trouble as false instead of throwing.
  if (std::filesystem::exists(name, ec))
    return !std::filesystem::is_directory(name, ec) && access(name.c_str(), W_OK) == 0;
  std::filesystem::path dir = std::filesystem::path(name).parent_path();
  // A bare name such as out.txt has no parent path and belongs to the working directory. For
  // nodir/out.txt the parent is nodir, and the name is refused when that does not exist.
  if (dir.empty()) dir = ".";
  return std::filesystem::is_directory(dir, ec) && access(dir.c_str(), W_OK) == 0;
}

long sio_setup_dialog_create(void* argument) {
  const auto* request = static_cast<const SioSetupRequest*>(argument);
  State state;
  if (request) {
    state.opener = request->win;
    // A stream number out of range leaves stream 0 current; it would otherwise index past the
    // table.
    if (request->zero >= 0 && request->zero < kSioStreams) state.current = request->zero;
  }
  // The dialog gets a pointer to a local variable, which holds only because the modal call returns
  // after the dialog has ended.
  kit::dlg_create_res(kit::Modality::Modal, kResource, dialog_handler(fill, control), &state);
  return 0;
}

}  // namespace gui
