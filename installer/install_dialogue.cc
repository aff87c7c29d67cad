// @(#)install_dialogue.cc	0.2
#include "installer/install_dialogue.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

#include "installer/extract.h"
#include "installer/install_console.h"
#include "installer/product_copy.h"
#include "installer/product_list.h"
#include "platform/process.h"

namespace {

// Drives the installation from command line to exit status. install_main checks the option and
// either shows a page or calls install, which asks its questions first, then creates the
// destination, copies, unpacks and optionally runs the Windows step. Helpers report trouble by
// throwing InstallAbort, which install_main turns into a message and status 1. The destination
// string always ends in a slash, and the later steps append file names to it directly.
constexpr const char* kUsage = "Usage: install [-[?|V|v]]\n\n";
constexpr const char* kProposedDestination = "/d251/";
constexpr const char* kDefaultSource = "a:";

// The Windows set-up toolkit's files, removed from bin/ after its run.
constexpr const char* kToolkitFiles[] = {
    "_mssetup.exe", "_mstest.exe",  "install.mst",  "mscomstf.dll", "msdetect.inc", "msdetstf.dll",
    "msinsstf.dll", "msshlstf.dll", "msuilstf.dll", "setup.exe",    "setupapi.inc", "mscuistf.dll",
};

constexpr const char* kHelpScreen[] = {
    "Install is the standard utility that is used to install Velmora\n",
    "products. The program is interactive: it will ask some questions\n",
    "to the operator.\n\n",
    "Invocation: install [-[?|V|v]]\n\n",
    " Options: \n",
    " -? gives more information\n",
    " -v displays detailed information about progress of installation\n",
    " -V displays version number of this program\n\n",
};

constexpr const char* kTestedSystems[] = {
    "Install has been tested with the following operating systems:\n\n",
    "   Debian GNU/Linux 12 (bookworm), in a terminal and through a pipe\n",
    "   Ubuntu 22.04 LTS\n\n",
};

constexpr const char* kTestedMachines[] = {
    "Install has been tested on the following PCs:\n\n",
    "   x86-64 PCs with 4 GB of memory or more\n",
    "   AArch64 machines running one of the systems above\n\n",
};

constexpr const char* kWelcome[] = {
    "You have started the installation procedure. This procedure asks you a\n",
    "number of questions and accepts the answers if you press <ENTER> or\n",
    "<RETURN>. Please make sure MS-Windows is not running.\n",
    "If you want to install the product in the default directory as defined\n",
    "by Qel/Velmora, answer the questions about directories just with <ENTER>\n",
    "or <RETURN>.\n",
    "Please make sure you have included the ANSI.SYS driver in the file CONFIG.SYS.\n",
    "Also the maximal number of open files must be set to at least 20 (files=20).\n",
};

void say_all(std::span<const char* const> lines) {
  for (const char* line : lines) say(line);
}

// Shows each page after clearing the screen. A no, an empty answer or end of input leaves the help
// early, and this is not an abort: the exit status is still 0.
void help() {
  const std::span<const char* const> screens[] = {kHelpScreen, kTestedSystems, kTestedMachines};
  for (auto screen : screens) {
    banner();
    say_all(screen);
    if (!ask_yes("Continue? [y|n]         : ")) return;
  }
}

std::string with_slash(std::string path) {
  if (!path.ends_with('/')) path += '/';
  return path;
}

// Returns an absolute path ending in a slash, provided cwd is absolute. With cwd "/home/u", the
// answer "vl" gives "/home/u/vl/", "/opt/vl" gives "/opt/vl/", and an empty answer gives the
// proposal unchanged.
std::string ask_destination(const std::string& cwd) {
  banner();
  say("Current path            : " + cwd + "\n");
  say(std::string("Default destination path: ") + kProposedDestination + "\n");
  std::string answer = ask_path("Enter destination path  : ");
  if (answer.empty()) return kProposedDestination;
  if (answer[0] == ':') throw InstallAbort{kAbortPath};
  if (answer[0] == '/') return with_slash(answer);
  return with_slash(with_slash(cwd) + answer);
}

// Returns a drive letter, a colon and a path ending in a slash: an empty answer becomes "a:/" and
// "b:dir" becomes "b:dir/". Whether the letter is mapped to a directory is found out only when
// copying starts.
std::string ask_source() {
  say(std::string("Default source directory: ") + kDefaultSource + "\n");
  std::string answer = ask_path("Enter source path:      : ");
  if (answer.empty()) answer = kDefaultSource;
  // The size test comes first because the later tests index characters 0 and 1. The copy code
  // relies on this form when it takes the letter and cuts off the first two characters.
  if (answer.size() < 2 || !std::isalpha(static_cast<unsigned char>(answer[0])) || answer[1] != ':')
    throw InstallAbort{kAbortDrive};
  return with_slash(answer);
}

// The archives to unpack: those copied, or under -x every *.car in the
// destination.
std::vector<std::string> archives_in(const std::string& destination) {
  std::vector<std::string> out;
  // A directory that cannot be opened yields an empty list, so nothing is unpacked and no abort
  // follows.
  if (DIR* d = ::opendir(destination.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      // The length test leaves out a file named just ".car".
      if (name.size() > 4 && name.ends_with(".car")) out.push_back(destination + name);
    }
    ::closedir(d);
  }
  // readdir promises no order; sorting makes the unpacking order repeatable, which matters when
  // two archives hold the same file name.
  std::sort(out.begin(), out.end());
  return out;
}

// Unpacks in list order and deletes each archive only after it was extracted without error. On a
// failure the abort carries the extractor's result as its detail, and the failing archive and
// those after it stay on disk.
void unpack(const std::vector<std::string>& archives, const std::string& destination) {
  for (const auto& archive : archives) {
    verbose("extracting car file " + archive + " into " + destination + "\n");
    int result = Extract(archive, destination, [](const std::string& name) { verbose("uncarring module " + name + "\n"); });
    if (result != 0) throw InstallAbort{kAbortExtract, result};
    ::unlink(archive.c_str());
  }
}

// Runs the toolkit's script driver under Windows, then removes the
// toolkit. The program is started directly with its arguments, so no
// command interpreter sees the paths. False when the run failed.
bool windows_setup(const std::string& windows, const std::string& destination) {
  std::vector<std::string> argv = {windows + "/win", destination + "bin/_mstest",
                                   destination + "bin/install.mst"};
  verbose("Starting Windows: " + argv[0] + " " + argv[1] + " " + argv[2] + "\n");
  banner();
  say("MS-Windows is started to install the MS-Windows components. After this part\n");
  say("of the installation is completed you must return to DOS. When you are back\n");
  say("at the DOS prompt you can start MS-Windows.\n");
  // Declining here aborts before the toolkit is removed, so its files stay in bin/.
  if (!ask_yes("Enter [y] to continue   : ")) throw InstallAbort{kAbortOperator};
  // Text still in this process's buffer must go out before the other program writes to the same
  // screen.
  std::fflush(stdout);
  bool ok = platform::run_program(argv) == 0;
  if (!ok) {
    say("Error while installing MS-Windows components.\n");
    std::string ignored;
    // Only a pause so the message can be read: the answer is dropped, and end of input is accepted
    // too.
    ask("Enter [y] to continue   : ", ignored);
  }
  verbose("Removing Windows installation files\n");
  // Runs after success and failure alike. The result of each unlink is not looked at, so a file
  // that is already gone does not stop the loop.
  for (const char* name : kToolkitFiles) {
    std::string path = destination + "bin/" + name;
    verbose("removing " + path + "\n");
    ::unlink(path.c_str());
  }
  return ok;
}

// Returns 0 when all steps finished and 1 when the Windows program failed; every other failure
// leaves as an InstallAbort. With extract_only the same questions are asked, but the copy is
// skipped and the archives already in the destination are unpacked.
int install(bool extract_only) {
  banner();
  say_all(kWelcome);
  confirm();

  std::string cwd;
  {
    std::vector<char> buf(4096);
    if (!::getcwd(buf.data(), buf.size())) throw InstallAbort{kAbortSystem};
    cwd = buf.data();
  }
  verbose("current directory " + cwd + "\n");
  verbose(std::string("proposal ") + kProposedDestination + "\n");

  std::string destination = ask_destination(cwd);
  std::string source = ask_source();

  banner();
  say("Copying from            : " + source + "\n");
  say("        to              : " + destination + "\n");
  confirm();

  // The last argument makes this replace a value already set. The change does not reach the shell
  // that launched the installer.
  if (::setenv("VLBASE", destination.c_str(), 1) != 0) throw InstallAbort{kAbortEnvironment};

  banner();
  say("This product contains MS-Windows components. This installation program\n");
  say("can install these MS-Windows components. Please make sure you are not yet\n");
  say("running MS-Windows.\n");
  bool with_windows = ask_yes("Install MS-Windows components? [y|n] : ");
  std::string windows;
  // Asked before any copying, so the path is known and confirmed by the time the Windows step
  // needs it.
  if (with_windows) {
    say("The installation program needs to know the path of Windows.\n");
    windows = ask_path("Enter MS-Windows path   : ");
    say("MS-Windows directory    : " + windows + "\n");
    confirm();
    say("Are you sure MS-Windows is not running?\n");
    confirm();
  }

  // Up to here nothing has been written to disk, so a refusal at any earlier question leaves the
  // destination as it was. Later aborts do not undo the files already copied or unpacked.
  say("Installation started\n");
  // Creates the root before either branch below: without it, extract_only would have no directory
  // to list or unpack into when the destination is new.
  make_directories(destination);
  // A normal run unpacks only the archives it copied: any other archive in
  // the destination is the user's and stays.
  std::vector<std::string> archives =
      extract_only ? archives_in(destination) : copy_product(source, destination);
  unpack(archives, destination);

  // The Windows step comes after unpacking because it starts files from the destination's bin/. If
  // it fails, the closing screen is skipped.
  if (with_windows && !windows_setup(windows, destination)) return 1;

  banner();
  say(" \nYou have now installed " + std::string(kOrderCode) + ": " + std::string(kProductTitle) + "\n\n");
  return 0;
}

}  // namespace

int install_main(int argc, char** argv) {
  std::string option = argc == 2 ? argv[1] : "";
  // No argument at all is a normal run. An empty string given as an argument is not, and gets the
  // usage text like any unknown option.
  if (argc > 2 || (argc == 2 && option != "-?" && option != "-V" && option != "-v" && option != "-x")) {
    say(kUsage);
    return 1;
  }
  if (option == "-?") {
    help();
    return 0;
  }
  if (option == "-V") {
    say("install release " + std::string(kRelease) + "\n");
    return 0;
  }
  // Set before install starts, since its first steps already print progress lines.
  g_verbose = option == "-v";
  try {
    return install(option == "-x");
  } catch (const InstallAbort& abort) {
    say(abort_text(abort.code, abort.detail));
    return 1;
  }
}
