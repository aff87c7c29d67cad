// lcrecord: tarnloc with the recording format of the tests in the format
// table (see record_format.h): the same run in process, with every write
// of the output printed on standard output among the messages. It runs as
// "tarnloc" from its own directory, so messages and the support-file
// search are those of tarnloc.
#include <string>

#include "locator/lc_main.h"
#include "tests/locator/record_format.h"

int main(int argc, char** argv) {
  std::string self = argc > 0 && argv[0] ? argv[0] : "";
  size_t slash = self.rfind('/');
  std::string as_tarnloc = (slash == std::string::npos ? "" : self.substr(0, slash + 1)) + "tarnloc";
  if (argc > 0) argv[0] = as_tarnloc.data();
  lc_format_hook = lc_install_record_format;
  return lc_main(argc, argv);
}
