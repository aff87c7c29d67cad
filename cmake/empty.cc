// Keeps the debugger library non-empty while its folders are filled.
