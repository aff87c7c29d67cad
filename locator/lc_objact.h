// The locator's side of the object grammar: what each record read from an
// object does to the locator's tables.
#pragma once

struct LcAction;

// The grammar's action hook while tarnloc runs.
void lc_object_action(const LcAction& action);

// Forgets the object's debug names and installs the type merging's name
// lookup (a new run).
void lc_objact_reset();
