/* A first session with the debugger in line mode. */
/* Strings print as they stand; a macro names a piece of command text. */
"Hello from tarnwin"
set greet "\"macro says hi\""
greet
/* The information command: target, program, assertions, recording. */
I
