// End-to-end runner: reads a table of cases (format in docs/testing.md),
// runs the real programs in a fresh temporary directory per case, feeds
// them standard input and compares what they print, their exit status and
// the files they leave. Exit status 0 when every case passes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both directories are made absolute in main before the first case, because the programs run from
// another directory.
struct Options {
  std::string bin, src;
};
Options opt;

// Exact lines of a stream are compared together as its whole output; the other two kinds look at
// one line at a time.
enum class Check { kExact, kContains, kLacks };

// One expected line of output. The text keeps its ${...} variables until check_stream knows the
// temporary directory; line is the place in the table, for reports.
struct Expect {
  int stream;  // 1 stdout, 2 stderr
  Check kind;
  std::string text;
  int line;
};

// A check on a file after the run. The text is the whole content for kExact and a part of it for
// kContains and kLacks; the last two kinds leave it empty.
struct FileCheck {
  enum Kind { kExact, kContains, kLacks, kAbsent, kPresent } kind;
  std::string name;
  std::string text;
  int line;
};

// Here a is the file, source path, command or variable, and b is the file content or the copy's
// destination, empty where it is not needed.
struct Action {  // set-up before a run
  enum Kind { kFile, kHex, kCopy, kShell, kEnv, kUnset } kind;
  std::string a, b;
  int line;
};

// One run with the set-up before it and the checks after it. A step is open for set-up until its
// run line; set-up after that starts a new step. A last step may hold set-up alone, with has_run
// false.
struct Step {
  std::vector<Action> setup;
  std::vector<std::string> argv;
  std::string input;
  bool has_run = false;
  std::vector<Expect> expects;
  std::vector<FileCheck> files;
  // A value of -1 means that the program is expected to die from a signal.
  int status = -1000;  // -1000: not checked
  int timeout = 30;
  int line = 0;
};

struct Case {
  std::string name;
  std::vector<Step> steps;
  int line = 0;
};

// Replaces every ${TMP}, ${SRC} and ${BIN}. The search restarts at the front after each
// replacement, so a value must not contain its own variable.
std::string substitute(std::string s, const std::string& tmp) {
  const std::pair<std::string, std::string> vars[] = {
      {"${TMP}", tmp}, {"${SRC}", opt.src}, {"${BIN}", opt.bin}};
  for (const auto& [k, v] : vars)
    for (size_t p; (p = s.find(k)) != std::string::npos;) s.replace(p, k.size(), v);
  return s;
}

// Splits a run line into words: blanks separate, "..." groups (with \" and
// \\ escapes inside), everything else is literal.
std::vector<std::string> split_words(const std::string& s) {
  // Quotes may start inside a word: the line prog "a b"c "" gives three words, prog, a bc and an
  // empty one.
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) break;
    std::string w;
    // Tells an empty quoted word from no word at all, so that "" reaches the program as an empty
    // argument.
    bool any = false;
    while (i < s.size() && s[i] != ' ') {
      any = true;
      if (s[i] == '"') {
        ++i;
        while (i < s.size() && s[i] != '"') {
          if (s[i] == '\\' && i + 1 < s.size()) ++i;
          w += s[i++];
        }
        ++i;
      } else {
        w += s[i++];
      }
    }
    if (any) out.push_back(w);
  }
  return out;
}

// Turns backslash escapes into bytes. An unknown escape gives the character itself, which is how a
// double backslash becomes one, and a backslash at the very end is kept.
std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char c = s[++i];
    switch (c) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'e': out += '\x1b'; break;
      case '0': out += '\0'; break;
      case 'x':
        if (i + 2 < s.size() + 1) {
          // With i on the x, the digits start at i + 1: \x41 gives 'A', and i then moves past both
          // digits.
          out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
          i += 2;
        }
        break;
      default: out += c;
    }
  }
  return out;
}

// Reads a table line by line and appends its cases. The first word of a line selects the
// directive; set-up lines collect in a step, run closes it, and later lines attach checks and
// input to it. On false the caller must drop the cases, which may be half filled.
bool parse(const std::string& path, std::vector<Case>& cases) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << path << ": cannot open\n";
    return false;
  }
  std::string line;
  int n = 0;
  Case* c = nullptr;
  // Points into a string held by a vector element, so it must not outlive the next change to that
  // vector.
  std::string* block = nullptr;  // where "|" lines go
  // The step that set-up lines and the next run belong to. It opens a new one when the case has
  // none or the last one already has its run.
  auto step = [&]() -> Step& {
    if (c->steps.empty() || c->steps.back().has_run) {
      c->steps.emplace_back();
      // the timeout carries over to later runs of the case
      if (c->steps.size() > 1) c->steps.back().timeout = c->steps[c->steps.size() - 2].timeout;
    }
    return c->steps.back();
  };
  auto last_run = [&]() -> Step* {
    for (auto it = c->steps.rbegin(); it != c->steps.rend(); ++it)
      if (it->has_run) return &*it;
    return nullptr;
  };
  while (std::getline(in, line)) {
    ++n;
    // A blank line ends a file block, while a comment line may stand inside one.
    if (line.empty() || line[0] == '#') {
      if (line.empty()) block = nullptr;
      continue;
    }
    if (line.rfind("===", 0) == 0) {
      cases.emplace_back();
      // Growing the vector can move the cases, so c is taken again each time; no pointer to an
      // older case is used after this.
      c = &cases.back();
      // Skips leading '=' and blanks, so "=== load twice" is named "load twice". A line of '='
      // alone gives an empty name.
      c->name = line.substr(line.find_first_not_of("= ") == std::string::npos
                                ? line.size()
                                : line.find_first_not_of("= "));
      c->line = n;
      block = nullptr;
      continue;
    }
    if (!c) {
      std::cerr << path << ":" << n << ": text before the first case\n";
      return false;
    }
    // Only the first blank separates: in "|  x" the value is " x", so indentation in file contents
    // survives.
    size_t sp = line.find(' ');
    std::string key = line.substr(0, sp);
    std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
    if (key == "|") {
      if (!block) {
        std::cerr << path << ":" << n << ": '|' line outside a file block\n";
        return false;
      }
      *block += unescape(rest) + "\n";
      continue;
    }
    if (key == "|-") {  // content with no newline at its end
      if (!block) return false;
      *block += unescape(rest);
      continue;
    }
    // Any other directive closes the block, before the vectors that block points into can grow.
    block = nullptr;
    Step* run = last_run();
    // True only while the newest step has run. Once set-up for the next run has begun, checks for
    // the previous run are refused; where it is true, run is that newest step and not null.
    bool after_run = !c->steps.empty() && c->steps.back().has_run;
    // Stores the text as typed: unlike input and file blocks, expected output is not unescaped. A
    // false result makes the caller give up the table.
    auto add_expect = [&](int stream, Check kind) {
      if (!after_run) {
        std::cerr << path << ":" << n << ": expectation before any run\n";
        return false;
      }
      run->expects.push_back({stream, kind, rest, n});
      return true;
    };
    if (key == "run") {
      Step& s = step();
      s.argv = split_words(rest);
      s.has_run = true;
      s.line = n;
    } else if (key == "<") {
      if (!after_run) {
        std::cerr << path << ":" << n << ": input before run\n";
        return false;
      }
      // Each '<' line adds one line of input; '<-' adds text without the newline.
      run->input += unescape(rest) + "\n";
    } else if (key == "<-") {  // input with no newline
      if (!after_run) return false;
      run->input += unescape(rest);
    } else if (key == ">") {
      if (!add_expect(1, Check::kExact)) return false;
    } else if (key == "~") {
      if (!add_expect(1, Check::kContains)) return false;
    } else if (key == "!~") {
      if (!add_expect(1, Check::kLacks)) return false;
    } else if (key == "2>") {
      if (!add_expect(2, Check::kExact)) return false;
    } else if (key == "2~") {
      if (!add_expect(2, Check::kContains)) return false;
    } else if (key == "2!~") {
      if (!add_expect(2, Check::kLacks)) return false;
    } else if (key == "status") {
      if (!after_run) return false;
      // The word "signal" becomes -1, the value run_program returns for a program killed by a
      // signal.
      run->status = rest == "signal" ? -1 : std::stoi(rest);
    } else if (key == "timeout") {
      // Belongs to the next run, so it has to stand before the run line; written after one, it
      // opens a new step.
      step().timeout = std::stoi(rest);
    } else if (key == "file" || key == "expect-file") {
      // Both forms take their content from the '|' lines that follow, so block is aimed at the
      // string just added.
      if (key == "file") {
        Step& s = step();
        s.setup.push_back({Action::kFile, rest, "", n});
        block = &s.setup.back().b;
      } else {
        if (!after_run) return false;
        run->files.push_back({FileCheck::kExact, rest, "", n});
        block = &run->files.back().text;
      }
    } else if (key == "hex") {
      std::istringstream ws(rest);
      std::string name, byte, bytes;
      ws >> name;
      while (ws >> byte) bytes += static_cast<char>(std::stoi(byte, nullptr, 16));
      // Each hex line is an action of its own that appends to the file, so a long file can be
      // spread over several lines.
      step().setup.push_back({Action::kHex, name, bytes, n});
    } else if (key == "copy") {
      auto w = split_words(rest);
      if (w.empty()) return false;
      step().setup.push_back({Action::kCopy, w[0], w.size() > 1 ? w[1] : "", n});
    } else if (key == "sh") {
      step().setup.push_back({Action::kShell, rest, "", n});
    } else if (key == "env") {
      step().setup.push_back({Action::kEnv, rest, "", n});
    } else if (key == "unset") {
      step().setup.push_back({Action::kUnset, rest, "", n});
    } else if (key == "file-has" || key == "file-lacks") {
      if (!after_run) return false;
      size_t s2 = rest.find(' ');
      run->files.push_back({key == "file-has" ? FileCheck::kContains : FileCheck::kLacks,
                            rest.substr(0, s2), s2 == std::string::npos ? "" : unescape(rest.substr(s2 + 1)), n});
    } else if (key == "no-file") {
      if (!after_run) return false;
      run->files.push_back({FileCheck::kAbsent, rest, "", n});
    } else if (key == "has-file") {
      if (!after_run) return false;
      run->files.push_back({FileCheck::kPresent, rest, "", n});
    } else {
      std::cerr << path << ":" << n << ": unknown directive '" << key << "'\n";
      return false;
    }
  }
  return true;
}

// The last line counts with or without its newline: "a\nb" and "a\nb\n" both give a and b, so an
// exact check does not tell them apart.
std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : s) {
    if (ch == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// A file that cannot be opened sets *ok to false and gives empty text, which tells it from an
// empty file.
std::string read_file(const std::string& path, bool* ok = nullptr) {
  std::ifstream in(path, std::ios::binary);
  if (ok) *ok = static_cast<bool>(in);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A name with a slash is used as it stands, relative to the case's directory. Other names are
// tried in the bin directory, then in the tests directory beside it.
std::string resolve_program(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  for (const std::string& dir : {opt.bin, opt.bin + "/../tests"})
    if (::access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  return name;  // left to PATH
}

// What one run produced. A status of -2 means that the pipes could not be made and nothing ran.
struct Result {
  std::string out, err;
  int status = 0;  // exit status, or -1 when killed by a signal
  int signal = 0;
  bool timed_out = false;
};

// Runs the program in dir and serves its three pipes from one poll loop. Feeding all input before
// reading could block for good: the program stops on a full output pipe while the runner waits for
// it to take more input.
Result run_program(const Step& s, const std::string& dir, const std::vector<std::string>& argv) {
  Result r;
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) {
    r.status = -2;
    return r;
  }
  pid_t pid = fork();
  if (pid == 0) {
    // Gives the program its own process group, so that a timeout can also kill the processes it
    // started.
    setpgid(0, 0);
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The copies on 0, 1 and 2 remain. If the program kept in[1], the write end of its own input,
    // it would never see end of file.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Returns only on failure; _exit then ends the child without flushing output buffers copied
    // from the runner.
    execvp(args[0], args.data());
    fprintf(stderr, "e2e: cannot run %s\n", args[0]);
    _exit(127);
  }
  // The runner drops the child's ends. With out[1] or err[1] still open here, read would never
  // report end of file and each run would last until its deadline.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // A pipe that polls as writable may have room for only part of the input; without this flag a
  // large write would block and stop the reading.
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  size_t written = 0;
  // With nothing to send, the program must see end of file at once.
  if (s.input.empty()) {
    close(in[1]);
    in[1] = -1;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(s.timeout);
  bool out_open = true, err_open = true;
  char buf[65536];
  // Lasts until both outputs are at end of file, not until the program exits, so a background
  // process that holds an output open prolongs it.
  while (out_open || err_open) {
    pollfd p[3];
    int np = 0;
    // Positions in p, or -1 for a pipe not polled this round. They shift as pipes close: once
    // stdout is done, stderr is p[0].
    int io = -1, oo = -1, eo = -1;
    if (out_open) p[oo = np++] = {out[0], POLLIN, 0};
    if (err_open) p[eo = np++] = {err[0], POLLIN, 0};
    if (in[1] >= 0) p[io = np++] = {in[1], POLLOUT, 0};
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      r.timed_out = true;
      // The negative pid addresses the whole group. Output read so far is kept for the report, and
      // waitpid below still collects the program.
      kill(-pid, SIGKILL);
      break;
    }
    int rc = poll(p, np, static_cast<int>(left));
    // An interrupted poll goes on with revents still 0, so nothing is read and the next round
    // works out the time left again.
    if (rc < 0 && errno != EINTR) break;
    // Tests for any event, because a closed pipe may report only POLLHUP; the read then returns 0
    // and ends the stream.
    if (oo >= 0 && p[oo].revents) {
      ssize_t k = read(out[0], buf, sizeof buf);
      if (k > 0) r.out.append(buf, k); else out_open = false;
    }
    if (eo >= 0 && p[eo].revents) {
      ssize_t k = read(err[0], buf, sizeof buf);
      if (k > 0) r.err.append(buf, k); else err_open = false;
    }
    if (io >= 0 && p[io].revents) {
      // The program no longer reads its input. That is no failure, so the rest is dropped.
      if (p[io].revents & (POLLERR | POLLHUP)) {
        close(in[1]);
        in[1] = -1;
      } else {
        ssize_t k = write(in[1], s.input.data() + written, s.input.size() - written);
        if (k > 0) written += k;
        // An error other than a full pipe counts as everything written, which closes the pipe just
        // below.
        if (k < 0 && errno != EAGAIN) written = s.input.size();
        if (written >= s.input.size()) {
          close(in[1]);
          in[1] = -1;
        }
      }
    }
  }
  if (in[1] >= 0) close(in[1]);
  close(out[0]);
  close(err[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    r.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    r.status = -1;
    r.signal = WTERMSIG(status);
  }
  return r;
}

// Checks one stream and adds each mismatch to the report. Wanted and unwanted text must lie within
// a single line. Exact lines must together equal the whole output in order; a stream without any
// is not compared as a whole.
bool check_stream(const std::vector<Expect>& expects, int stream, const std::string& text,
                  const std::string& tmp, std::string& report) {
  bool ok = true;
  std::vector<std::string> lines = lines_of(text);
  std::vector<std::string> exact;
  for (const auto& e : expects) {
    if (e.stream != stream) continue;
    std::string want = substitute(e.text, tmp);
    if (e.kind == Check::kExact) {
      exact.push_back(want);
      continue;
    }
    bool found = false;
    for (const auto& l : lines)
      if (l.find(want) != std::string::npos) found = true;
    // Fails when wanted text was not found and when unwanted text was.
    if (found != (e.kind == Check::kContains)) {
      ok = false;
      report += "  line " + std::to_string(e.line) + ": " +
                (e.kind == Check::kContains ? "missing: " : "unwanted: ") + want + "\n";
    }
  }
  bool any_exact = false;
  for (const auto& e : expects)
    if (e.stream == stream && e.kind == Check::kExact) any_exact = true;
  if (any_exact && exact != lines) {
    ok = false;
    report += std::string("  ") + (stream == 1 ? "stdout" : "stderr") + " differs:\n";
    // Lines are paired by position, so one missing line marks the following ones as different too.
    size_t n = std::max(exact.size(), lines.size());
    for (size_t i = 0; i < n; ++i) {
      std::string w = i < exact.size() ? exact[i] : "<none>";
      std::string g = i < lines.size() ? lines[i] : "<none>";
      report += std::string(w == g ? "    " : "  * ") + "want [" + w + "]\n";
      if (w != g) report += "      got  [" + g + "]\n";
    }
  }
  return ok;
}

// Runs the steps of a case in one temporary directory, so later steps see the files that earlier
// ones left. A failure is noted but does not stop the remaining steps, and the report is printed
// at the end.
bool run_case(const Case& c, const std::string& file) {
  fs::path tmp = fs::temp_directory_path() / ("tarn-e2e-XXXXXX");
  std::string pattern = tmp.string();
  // mkdtemp replaces the X's in the buffer it is given, so the real name is read from pattern
  // afterwards.
  if (!mkdtemp(pattern.data())) return false;
  std::string dir = pattern;
  std::string report;
  bool ok = true;
  std::vector<std::pair<std::string, std::optional<std::string>>> env_saved;
  for (const Step& s : c.steps) {
    for (const Action& a : s.setup) {
      switch (a.kind) {
        case Action::kFile:
        case Action::kHex: {
          fs::path p = fs::path(dir) / substitute(a.a, dir);
          fs::create_directories(p.parent_path());
          // A file action starts the file afresh, a hex action adds to what is there.
          std::ofstream o(p, std::ios::binary | (a.kind == Action::kHex ? std::ios::app : std::ios::trunc));
          // Hex bytes are written as given, so a sequence that looks like a variable is not
          // replaced.
          o << (a.kind == Action::kFile ? substitute(a.b, dir) : a.b);
          break;
        }
        case Action::kCopy: {
          fs::path from = fs::path(opt.src) / a.a;
          fs::path to = fs::path(dir) / (a.b.empty() ? from.filename().string() : a.b);
          std::error_code ec;
          fs::create_directories(to.parent_path(), ec);
          fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
          if (ec) {
            ok = false;
            report += "  line " + std::to_string(a.line) + ": cannot copy " + from.string() + "\n";
          }
          break;
        }
        case Action::kShell: {
          // The cd affects only this shell. Variables set by earlier env lines are visible to the
          // command.
          std::string cmd = "cd '" + dir + "' && " + substitute(a.a, dir);
          if (std::system(cmd.c_str()) != 0) {
            ok = false;
            report += "  line " + std::to_string(a.line) + ": set-up failed: " + a.a + "\n";
          }
          break;
        }
        // Changes the runner's own environment, which programs inherit. The change lasts for the
        // later steps of the case and is undone after the last one; a word without '=' sets an
        // empty value.
        case Action::kEnv: {
          std::string kv = substitute(a.a, dir);
          size_t eq = kv.find('=');
          std::string name = kv.substr(0, eq);
          const char* old = getenv(name.c_str());
          env_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
          setenv(name.c_str(), eq == std::string::npos ? "" : kv.substr(eq + 1).c_str(), 1);
          break;
        }
        case Action::kUnset: {
          const char* old = getenv(a.a.c_str());
          env_saved.push_back({a.a, old ? std::optional<std::string>(old) : std::nullopt});
          unsetenv(a.a.c_str());
          break;
        }
      }
    }
    if (!s.has_run) continue;
    std::vector<std::string> argv;
    for (const auto& w : s.argv) argv.push_back(substitute(w, dir));
    if (argv.empty()) continue;
    argv[0] = resolve_program(argv[0]);
    // Works on a copy, since the case is constant and its input may name the temporary directory.
    Step fed = s;
    fed.input = substitute(s.input, dir);
    Result r = run_program(fed, dir, argv);
    std::string where = "  run at line " + std::to_string(s.line) + ":\n";
    std::string sub;
    bool step_ok = true;
    // The timeout is tested first because its SIGKILL also gives status -1. Any other death by
    // signal fails unless the table expects one, whereas an exit status is compared only if a
    // status line was given.
    if (r.timed_out) {
      step_ok = false;
      sub += "  timed out after " + std::to_string(s.timeout) + " s\n";
    } else if (r.status == -1 && s.status != -1) {
      step_ok = false;
      sub += "  killed by signal " + std::to_string(r.signal) + "\n";
    } else if (s.status != -1000 && r.status != s.status) {
      step_ok = false;
      sub += "  status " + std::to_string(r.status) + ", want " + std::to_string(s.status) + "\n";
    }
    // The &= operator does not short-circuit, so both streams are checked and reported even after
    // a failure.
    step_ok &= check_stream(s.expects, 1, r.out, dir, sub);
    step_ok &= check_stream(s.expects, 2, r.err, dir, sub);
    for (const FileCheck& f : s.files) {
      std::string path = dir + "/" + substitute(f.name, dir);
      bool exists = false;
      std::string content = read_file(path, &exists);
      std::string want = substitute(f.text, dir);
      bool good = true;
      switch (f.kind) {
        case FileCheck::kExact: good = exists && content == want; break;
        case FileCheck::kContains: good = exists && content.find(want) != std::string::npos; break;
        case FileCheck::kLacks: good = exists && content.find(want) == std::string::npos; break;
        case FileCheck::kAbsent: good = !exists; break;
        case FileCheck::kPresent: good = exists; break;
      }
      if (!good) {
        step_ok = false;
        sub += "  line " + std::to_string(f.line) + ": file " + f.name +
               (exists ? " holds:\n" + content : " is missing") + "\n";
      }
    }
    if (!step_ok) {
      ok = false;
      report += where + sub + "  --- stdout ---\n" + r.out + "  --- stderr ---\n" + r.err + "\n";
    }
  }
  // Goes backwards so that the oldest saved value wins: if X was unset and then set to 1 and 2,
  // this sets 1 and finally removes it.
  for (auto it = env_saved.rbegin(); it != env_saved.rend(); ++it) {
    if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
    else unsetenv(it->first.c_str());
  }
  // Only a passed case removes its directory; a failed one leaves it for inspection.
  if (ok) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::cout << "ok   " << c.name << "\n";
  } else {
    std::cout << "FAIL " << c.name << " (" << file << ":" << c.line << ", kept in " << dir << ")\n"
              << report;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--bin" && i + 1 < argc) opt.bin = argv[++i];
    else if (a == "--src" && i + 1 < argc) opt.src = argv[++i];
    else if (a == "--only" && i + 1 < argc) only = argv[++i];
    else files.push_back(a);
  }
  if (opt.bin.empty() || files.empty()) {
    std::cerr << "usage: e2e_runner --bin DIR --src DIR [--only NAME] FILE...\n";
    return 2;
  }
  // Made absolute because the child changes directory before execvp, where a relative path would
  // no longer lead to the program.
  opt.bin = fs::absolute(opt.bin).string();
  opt.src = fs::absolute(opt.src.empty() ? "." : opt.src).string();
  // Without this, writing input to a program that has already quit would kill the runner instead
  // of returning an error.
  signal(SIGPIPE, SIG_IGN);
  int failed = 0, total = 0;
  for (const auto& f : files) {
    std::vector<Case> cases;
    // A faulty table ends everything with status 2 and no total, though cases from earlier tables
    // have already run.
    if (!parse(f, cases)) return 2;
    for (const auto& c : cases) {
      // --only matches any part of the name, and skipped cases are left out of the total.
      if (!only.empty() && c.name.find(only) == std::string::npos) continue;
      ++total;
      if (!run_case(c, f)) ++failed;
    }
  }
  std::cout << total - failed << " of " << total << " cases passed\n";
  return failed ? 1 : 0;
}
