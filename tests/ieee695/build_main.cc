// ieee695_build TEXT OUT: writes the absolute file that the text
// description TEXT (see program_text.cc) gives. Exit 0 on success, 1 with a message
// on standard error otherwise.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/ieee695/builder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: ieee695_build TEXT OUT\n";
    return 1;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "ieee695_build: cannot open " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  ieee695::Program p;
  std::string error;
  if (!ieee695::parse_program_text(text.str(), p, &error) || !ieee695::write_file(p, argv[2], &error)) {
    std::cerr << "ieee695_build: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  return 0;
}
