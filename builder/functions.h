// The built-in functions of macro references: match, separate, protect
// and exist. A call is the whole reference text, function word first.
#pragma once

#include <string>
#include <string_view>

#include "builder/builder.h"

namespace mk {

std::string call_function(Builder& b, std::string_view call);

}  // namespace mk
