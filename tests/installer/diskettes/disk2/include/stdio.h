/* fixture */
int printf(const char *, ...);
