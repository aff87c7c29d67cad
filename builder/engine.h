// The update engine: compares file times over the dependencies, uses a
// target's own rule or infers one from the suffix list or .DEFAULT, sets
// the automatic macros and has the runner execute the commands (or touches
// the target under -t). It also removes a half-made target.
#pragma once

#include <cstdint>
#include <string>

#include "builder/builder.h"

namespace mk {

// Brings the target up to date. Returns 1 when it is available afterwards
// (already considered, exists, or its commands ran or would have run),
// else 0. A missing target that nothing can make is fatal when
// `must_exist` is set.
int make_target(Builder& b, const std::string& name, bool must_exist);

// The file's time; a missing file gives the start time when
// `missing_is_now`, else kMissing.
int64_t file_time(Builder& b, const std::string& name, bool missing_is_now = false);

// Deletes the current target unless it is listed under .PRECIOUS, saying
// so on standard error; the current target is cleared in every case.
void remove_current_target(Builder& b);

}  // namespace mk
