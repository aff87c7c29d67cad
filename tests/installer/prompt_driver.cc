// prompt_driver [--disks LINK PREFIX] PROGRAM ARGS...
//
// Runs PROGRAM and answers its prompts with the lines of standard input,
// one line per prompt (output that ends in ": " or "RETURN"), echoing each
// answer as a terminal would; when the lines run out the program's input
// is closed. With --disks, a prompt "Please insert diskette N" first points
// the symbolic link LINK at PREFIX followed by N, as a user changes disks.
// Exits with the program's status.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

bool is_prompt(const std::string& s) { return s.ends_with(": ") || s.ends_with("RETURN"); }

void change_disk(const std::string& pending, const std::string& link, const std::string& prefix) {
  const std::string key = "Please insert diskette ";
  size_t at = pending.rfind(key);
  if (at == std::string::npos) return;
  std::string number;
  for (size_t i = at + key.size(); i < pending.size() && isdigit(static_cast<unsigned char>(pending[i])); ++i)
    number += pending[i];
  std::string tmp = link + ".new";
  unlink(tmp.c_str());
  if (symlink((prefix + number).c_str(), tmp.c_str()) != 0 || rename(tmp.c_str(), link.c_str()) != 0) {
    perror("prompt_driver: changing the disk");
    exit(99);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  std::string link, prefix;
  if (argc > 3 && std::string(argv[1]) == "--disks") {
    link = argv[2];
    prefix = argv[3];
    first = 4;
  }
  if (first >= argc) {
    std::cerr << "usage: prompt_driver [--disks LINK PREFIX] PROGRAM ARGS...\n";
    return 99;
  }
  std::vector<std::string> answers;
  for (std::string line; std::getline(std::cin, line);) answers.push_back(line);

  int to_child[2], from_child[2];
  if (pipe(to_child) || pipe(from_child)) return 99;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    close(to_child[0]);
    close(to_child[1]);
    close(from_child[0]);
    close(from_child[1]);
    execv(argv[first], argv + first);
    perror("prompt_driver: exec");
    _exit(127);
  }
  close(to_child[0]);
  close(from_child[1]);
  signal(SIGPIPE, SIG_IGN);

  std::string pending;
  size_t next = 0;
  int in = to_child[1];
  for (;;) {
    pollfd p = {from_child[0], POLLIN, 0};
    // A prompt not recognised still gets its answer after a quiet second.
    int ready = poll(&p, 1, 1000);
    if (ready > 0) {
      char buf[4096];
      ssize_t n = read(from_child[0], buf, sizeof buf);
      if (n <= 0) break;
      fwrite(buf, 1, static_cast<size_t>(n), stdout);
      pending.append(buf, static_cast<size_t>(n));
      if (!is_prompt(pending)) continue;
    } else if (ready < 0 || pending.empty()) {
      continue;
    }
    if (!link.empty()) change_disk(pending, link, prefix);
    pending.clear();
    if (in < 0) continue;
    if (next < answers.size()) {
      std::string line = answers[next++] + "\n";
      fwrite(line.data(), 1, line.size(), stdout);
      if (write(in, line.data(), line.size()) < 0) {
        close(in);
        in = -1;
      }
    } else {
      close(in);
      in = -1;
    }
    fflush(stdout);
  }
  fflush(stdout);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
