/*
 * Covers chores that several dialogs have in common: quoting names for command lines, unpacking a
 * window argument, reporting unknown controls and filling a field from a file box. The functions
 * keep no state of their own and do not call one another.
 */
#include "ui/dialogs/common.h"

#include <cstdint>
#include <filesystem>

#include "kernel/dispatch.h"

namespace gui {

std::string quote_file_name(const std::string& name, bool log_word) {
  bool plain = name.find_first_of(" \t\"\\;{}") == std::string::npos &&
               !(log_word && (name == "c" || name == "t" || name == "f"));
  return plain ? name : QuoteFileName(name);
}

kit::Window argument_window(void* argument) {
  return static_cast<kit::Window>(reinterpret_cast<std::uintptr_t>(argument));
}

void post_unrecognized_control(kit::Window dlg) {
  const res::WinDef* def = kit::find_window_def(kit::win_resource(dlg));
  kit::post_error(std::string("Unrecognized control in \"") + (def ? def->name : "") + "\"");
}

kit::Handler dialog_handler(void (*fill)(kit::Window), void (*control)(kit::Window, const kit::ControlData&)) {
  // The two function pointers are captured by value, so the handler stays usable after this call
  // returns.
  return [fill, control](kit::Window dlg, const kit::Event& ev) {
    switch (ev.kind) {
      case kit::E_CREATE: fill(dlg); break;
      case kit::E_CLOSE: kit::win_destroy(dlg); break;
      case kit::E_CONTROL: control(dlg, ev.ctl); break;
      default: break;
    }
  };
}

bool browse_into_field(kit::Window dlg, int field, const std::string& type, const std::string& title,
                       bool from_field, bool save, const char* failure) {
  kit::FileSpec spec;
  spec.dir = kit::default_dir();
  spec.type = type;
  if (from_field) {
    std::filesystem::path dir = kit::ctl_text(dlg, field);
    std::error_code ec;
    // The error_code overload reports a bad path as false instead of throwing. With "/tmp/a.txt"
    // in the field the box starts in /tmp; a bare "a.txt" has an empty parent and keeps the
    // default directory.
    if (!std::filesystem::is_directory(dir, ec)) dir = dir.parent_path();
    if (!dir.empty() && std::filesystem::is_directory(dir, ec)) spec.dir = dir.string();
  }
  kit::FileResult result = save ? kit::post_file_save(spec, title) : kit::post_file_open(spec, title);
  if (result == kit::FileResult::Failed) kit::post_error(failure);
  if (result != kit::FileResult::Ok) return false;
  std::string path = spec.dir;
  if (path.empty() || path.back() != '/') path += '/';
  kit::ctl_set_text(dlg, field, path + spec.name);
  return true;
}

}  // namespace gui
