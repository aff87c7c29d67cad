// Library-wide services of the IEEE-695 side: the error texts that calls
// reachable from file data return instead of asserting, the assertion that
// ends the program on an internal inconsistency, and one reset of every
// piece of global state (for tests, which run many cases in one process).
#pragma once

// Records text as the last error and passes it to the error hook when one is
// installed. The text must outlive the next error (string literals).
void i3e_error(const char* text);
// The text of the last error, or "" when none since the last clear.
const char* i3e_last_error();
void i3e_clear_error();
using i3e_error_hook = void (*)(const char* text);
// Returns the previous hook.
i3e_error_hook i3e_set_error_hook(i3e_error_hook hook);

// Prints "Assertion failed: <text>, file <file>, line <line>" and aborts.
[[noreturn]] void i3e_assert_fail(const char* text, const char* file, int line);
#define I3E_ASSERT(cond, text) \
  ((cond) ? (void)0 : i3e_assert_fail(text, __FILE__, __LINE__))

// Returns every block the IEEE-695 side holds to the heap and puts all of
// its global state (allocators, tables, stack, debug tree, emitter settings,
// hooks) back to the state at program start.
void i3e_reset();
