// tarnloc: the MCS-251 locator.
#include "locator/lc_main.h"

int main(int argc, char** argv) { return lc_main(argc, argv); }
