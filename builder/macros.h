// The macro table and macro expansion: lookup (an unknown name takes the
// environment's value), definitions with priorities and `+=`, and the
// expansion of "$(name)", "${name}" and "$c" references with loop
// detection; a reference with a blank in it calls a built-in function.
#pragma once

#include <string>
#include <string_view>

#include "builder/builder.h"

namespace mk {

// The newest record of the name, made (from the environment) when missing.
// A record whose value is being expanded is a loop: fatal.
Macro& lookup_macro(Builder& b, const std::string& name, int priority = 0);

// Priority 0 is a makefile definition, which never replaces one of
// priority 1. A definition made inside a nested build goes into a record
// of its own, so it vanishes when that build returns.
void define_macro(Builder& b, const std::string& name, const std::string& value, int priority);

// Defines from "name=value" or "name+=value", the value expanded at once
// (references to the macro itself and function calls kept as text).
// Returns false when the text holds no "=".
bool define_from_text(Builder& b, std::string_view text, int priority);

// The macros every build starts with: "$" is "$", so "$$" gives "$".
void define_builtin_macros(Builder& b);

// Replaces every macro reference of the text. References to `kept` and
// function calls are put back as written when `kept` is given.
std::string expand(Builder& b, std::string_view text, const std::string* kept = nullptr);

// The macro's value expanded while it is marked busy ("" when it has none).
std::string expand_value(Builder& b, Macro& m, const std::string* kept = nullptr);

}  // namespace mk
