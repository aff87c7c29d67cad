// Assertions: C expressions checked while the program runs. The kernel
// reads their state for the information command and toggles their mode.
#pragma once

// Number of defined assertions and of the active ones.
int AssertCount();
int AssertActiveCount();
// The assertion mode: true while assertions are checked ('A').
bool AssertionsActive();
void SetAssertionsActive(bool active);
// Marks a running assertion loop as interrupted.
void MarkAssertionRunInterrupted();
