// @(#)install_main.cc	0.2
// The install program: see install_dialogue.h.
#include "installer/install_dialogue.h"

int main(int argc, char** argv) { return install_main(argc, argv); }
