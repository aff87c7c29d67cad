#include "program/assert.h"

// No assertion can be defined yet; only the mode exists.
static bool active = true;

int AssertCount() { return 0; }
int AssertActiveCount() { return 0; }
bool AssertionsActive() { return active; }
void SetAssertionsActive(bool a) { active = a; }
void MarkAssertionRunInterrupted() {}
