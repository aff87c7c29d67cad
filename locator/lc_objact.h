// The locator's side of the object grammar: what each record read from an
// object does to the locator's tables.
#pragma once

struct LcAction;

// The grammar's action hook while tarnloc runs.
void lc_object_action(const LcAction& action);
