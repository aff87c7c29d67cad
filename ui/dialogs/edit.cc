/*
 * Fills a modal editor from the caller's request, checks the texts on OK and writes them back into
 * that same request. The window carries only a pointer to it, so the caller's object must outlive
 * the dialog. A refused OK leaves the window open for another try, while Cancel and close leave
 * the request as it was.
 */
#include "ui/dialogs/edit.h"

#include "ui/dialogs/common.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int { kOk = 1, kCancel = 2, kHelp = 3, kLabel = 4, kName = 5, kBody = 6, kGroup = 7 };
constexpr int kResource = 108;

EditRequest& request_of(kit::Window dlg) { return *static_cast<EditRequest*>(kit::win_data(dlg)); }

void fill(kit::Window dlg) {
  const EditRequest& r = request_of(dlg);
  // Without a label, or without the name of an existing entry, there is nothing to edit. The
  // return matters, as the calls below would use a destroyed window.
  if (r.label.empty() || (!r.is_new && !r.name)) {
    kit::post_error("Edit Dialog called with illegal document structure");
    kit::win_destroy(dlg);
    return;
  }
  kit::win_set_title(dlg, r.title);
  kit::ctl_set_text(dlg, kLabel, r.label);
  if (r.is_new) {
    kit::edit_select_all(dlg, kName);
  } else {
    // The check above guarantees a name here. Label and name are greyed since only the body of an
    // existing entry may change.
    kit::ctl_set_text(dlg, kName, *r.name);
    kit::ctl_enable(dlg, kLabel, false);
    kit::ctl_enable(dlg, kName, false);
  }
  if (r.body) kit::ctl_set_text(dlg, kBody, *r.body);
  if (!r.is_new) kit::edit_caret_to(dlg, kBody, false);
  kit::ctl_set_focus(dlg, r.is_new ? kName : kBody);
}

void ok(kit::Window dlg) {
  EditRequest& r = request_of(dlg);
  // The name of an existing entry comes from the request, not from its greyed field.
  std::string name = r.is_new ? kit::ctl_text(dlg, kName) : r.name.value_or("");
  std::string body = kit::ctl_text(dlg, kBody);
  std::string refusal = edit_refusal(r, name, body);
  if (!refusal.empty()) {
    kit::post_error(refusal);
    return;
  }
  if (r.is_new) r.name = name;
  r.body = body;
  r.accepted = true;
  kit::win_destroy(dlg);
}

void handler(kit::Window dlg, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE: fill(dlg); break;
    case kit::E_CLOSE: kit::win_destroy(dlg); break;
    case kit::E_CONTROL:
      switch (ev.ctl.id) {
        case kOk: ok(dlg); break;
        case kCancel: kit::win_destroy(dlg); break;
        case kHelp: show_help(kResource); break;
        // Typing needs no action, because both texts are read only on OK.
        case kName:
        case kBody: break;
        default: post_unrecognized_control(dlg); break;
      }
      break;
    default: break;
  }
}

}  // namespace

// The first failing check decides the message. An existing entry is checked for an empty body
// alone, so its own name is never reported as already defined.
std::string edit_refusal(const EditRequest& r, const std::string& name, const std::string& body) {
  if (r.is_new) {
    if (name.empty()) return "No " + r.label + " name supplied";
    if (r.name_taken && r.name_taken(r.owner, name)) return r.label + " " + name + ", already defined\nChange name";
  }
  if (body.empty()) return "Command field is empty\nEnter a command or Cancel";
  return "";
}

long edit_dialog_create(void* argument) {
  kit::dlg_create_res(kit::Modality::Modal, kResource, handler, argument);
  return 0;
}

}  // namespace gui
