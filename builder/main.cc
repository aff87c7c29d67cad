// tarnmake: the MCS-251 tool set's program builder.
#include "builder/driver.h"

int main(int argc, char** argv) { return mk::tarnmake_main(argc, argv); }
