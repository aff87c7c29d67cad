#include "locator/lc_arg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "locator/formats/lc_format.h"
#include "locator/lc_alloc.h"
#include "locator/lc_err.h"
#include "locator/lc_job.h"

namespace {

struct Outcome {
  std::string settings;  // what the words left behind
  std::string messages;
  int code = -1;         // exit code when the run ended
};

// The input list as "name" per file, "*" marking the debug file.
std::string inputs() {
  std::string s;
  for (LcInputFile* f = lc.first_input; f; f = f->next)
    s += std::string(s.empty() ? "" : " ") + f->name + (f->flags & LC_DEBUG_MARK ? "*" : "");
  return s;
}

Outcome parse(std::vector<std::string> words) {
  lc_reset_job();
  lc_reset_messages();
  lc_reset_formats();
  lc_reset_arguments();
  lc_alloc_init();
  char* buffer = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&buffer, &size);
  lc.messages = stream;
  words.insert(words.begin(), "tarnloc");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  Outcome out;
  try {
    parse_arguments(static_cast<int>(argv.size()), argv.data());
  } catch (const LcExit& e) {
    out.code = e.code;
  }
  std::ostringstream s;
  s << "o=" << lc.output_name << " f=" << lc.format_index << " w=" << lc.warning_level
    << " mark=" << lc.debug_mark << " in=[" << inputs() << "]";
  if (lc.description_named) s << " d=" << lc.description_name;
  if (lc.map_file) s << " M";
  if (lc.proposal) s << " p";
  if (lc.verbose) s << " v";
  if (lc.clean_up) s << " e";
  if (lc.error_file) s << " err";
  out.settings = s.str();
  if (lc.messages != stream) {
    std::fclose(lc.messages);
    lc.messages = stream;
  }
  std::fclose(stream);
  out.messages.assign(buffer, size);
  std::free(buffer);
  lc_alloc_release();
  return out;
}

void write_file(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

class Arguments : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lc_arg_XXXXXX";
    dir_ = mkdtemp(pattern);
    old_ = std::getenv("PWD") ? std::getenv("PWD") : "/";
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    chdir(old_.c_str());
    std::system(("rm -rf " + dir_).c_str());
  }
  std::string dir_, old_;
};

TEST_F(Arguments, SettingsAndInputList) {
  struct Row {
    std::vector<std::string> words;
    std::string settings;
  } rows[] = {
      {{}, "o=a.abs f=1 w=8 mark=2 in=[]"},
      {{"-oout.abs"}, "o=out.abs f=1 w=8 mark=2 in=[]"},
      {{"-o", "out.abs"}, "o=out.abs f=1 w=8 mark=2 in=[]"},
      {{"-o"}, "o=a.abs f=1 w=8 mark=2 in=[]"},
      {{"-f2"}, "o=a.sre f=2 w=8 mark=2 in=[]"},
      {{"-f3", "-o", "x.hex"}, "o=x.hex f=3 w=8 mark=2 in=[]"},
      {{"-f", "3"}, "o=a.hex f=3 w=8 mark=2 in=[]"},
      {{"-w3", "-w5"}, "o=a.abs f=1 w=3 mark=2 in=[]"},
      {{"-w12"}, "o=a.abs f=1 w=8 mark=2 in=[]"},
      {{"-w12", "-w4"}, "o=a.abs f=1 w=4 mark=2 in=[]"},
      {{"-Mpv", "-e"}, "o=a.abs f=1 w=8 mark=2 in=[] M p v e"},
      {{"-t", "-y"}, "o=a.abs f=1 w=8 mark=2 in=[] v"},
      {{"-dDesc", "A.OUT", "b.Out"}, "o=a.abs f=1 w=8 mark=2 in=[A.OUT b.Out] d=Desc"},
      {{"My.DSC"}, "o=a.abs f=1 w=8 mark=2 in=[] d=My.DSC"},
      // Debug marks: a bare -g marks the next object, a g word names one,
      // -s leaves them unmarked; with neither, the passes mark the last.
      {{"-g", "a.out", "b.out"}, "o=a.abs f=1 w=8 mark=1 in=[a.out* b.out]"},
      {{"-gb.out", "a.out"}, "o=a.abs f=1 w=8 mark=1 in=[b.out* a.out]"},
      {{"a.out", "b.out"}, "o=a.abs f=1 w=8 mark=2 in=[a.out b.out]"},
      {{"-s", "a.out", "b.out"}, "o=a.abs f=1 w=8 mark=0 in=[a.out b.out]"},
      {{"-ga.out", "-s", "b.out"}, "o=a.abs f=1 w=8 mark=0 in=[a.out* b.out]"},
      {{"-ga.out", "-gb.out"}, "o=a.abs f=1 w=8 mark=1 in=[a.out* b.out]"},
      {{"a.out", "-g"}, "o=a.abs f=1 w=8 mark=2 in=[a.out]"},
  };
  for (const Row& r : rows) {
    Outcome out = parse(r.words);
    EXPECT_EQ(out.settings, r.settings) << testing::PrintToString(r.words) << out.messages;
  }
  EXPECT_NE(parse({"-ga.out", "-gb.out"}).messages.find("W102 (3): Only one -g switch allowed, "
                                                        "ignored -g before b.out"),
            std::string::npos);
}

TEST_F(Arguments, ClosingStepsRunOnceAfterEveryInvocationFile) {
  // An invocation file read first fixes nothing: the later -o and -f2 count,
  // and the debug mark is left for the passes to put on the last object.
  write_file("early.inv", "a.out\n");
  Outcome out = parse({"-fearly.inv", "-o", "named.abs", "-f2", "b.out"});
  EXPECT_EQ(out.settings, "o=named.abs f=2 w=8 mark=2 in=[a.out b.out]");
  EXPECT_EQ(out.messages, "");

  write_file("opts.inv", "-err\t-v\n\n  -o prog.abs\n");
  out = parse({"-fopts.inv", "x.out"});
  EXPECT_EQ(out.settings, "o=prog.abs f=1 w=8 mark=2 in=[x.out] v err");
  EXPECT_EQ(out.messages, "");  // they went to prog.elc
  std::ifstream elc("prog.elc");
  std::string first;
  std::getline(elc, first);
  EXPECT_EQ(first.substr(0, 38), "tarnloc V001 (1): Output format: IEEE ");
}

TEST_F(Arguments, LongWordsAndNestedFiles) {
  std::string longname(5000, 'n');
  write_file("inner.inv", longname + ".out -w2\n");
  write_file("outer.inv", "-finner.inv -finner.inv a.out");
  Outcome out = parse({"-fouter.inv"});
  EXPECT_EQ(out.settings, "o=a.abs f=1 w=2 mark=2 in=[" + longname + ".out " + longname +
                              ".out a.out]");
}

}  // namespace
