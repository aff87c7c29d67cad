// ieee695_dump [--offsets] FILE: prints the records of an IEEE-695 file,
// one a line, and the faults found in them. Exit 0 when there are none, 1
// otherwise.
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "tests/ieee695/dump.h"

int main(int argc, char** argv) {
  ieee695::DumpOptions opt;
  int i = 1;
  if (i < argc && std::strcmp(argv[i], "--offsets") == 0) {
    opt.offsets = true;
    ++i;
  }
  if (i + 1 != argc) {
    std::cerr << "usage: ieee695_dump [--offsets] FILE\n";
    return 1;
  }
  std::ifstream in(argv[i], std::ios::binary);
  if (!in) {
    std::cerr << "ieee695_dump: cannot open " << argv[i] << "\n";
    return 1;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int faults = 0;
  for (const std::string& line : ieee695::dump(bytes, opt)) {
    std::cout << line << "\n";
    if (line.rfind("error:", 0) == 0) ++faults;
  }
  return faults ? 1 : 0;
}
