// The editor of a name and a command text (D_EDIT, 108), opened by the
// macro and assertion dialogs with an EditRequest as its argument. It is
// modal: when invoke returns, `accepted` says whether OK took the texts.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/kit/kit.h"

namespace gui {

struct EditRequest {
  kit::Window owner = kit::kNoWindow;
  std::string title;
  std::string label;                // the name's label; empty: an illegal request
  std::optional<std::string> name;  // required unless is_new
  std::optional<std::string> body;
  // True when the name is taken (is_new only); none: any name goes.
  std::function<bool(kit::Window owner, const std::string& name)> name_taken;
  bool is_new = false;  // a new name is typed; else the name is fixed
  bool accepted = false;
};

// Why OK refuses the texts, or "" when it takes them.
std::string edit_refusal(const EditRequest& request, const std::string& name, const std::string& body);

long edit_dialog_create(void* argument);

}  // namespace gui
