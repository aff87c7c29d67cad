/*
 * Feeds small makefiles to the reader over an in-memory host and checks the macros, rules,
 * options, listing and error text that result. Constructing a Read does the whole run, and the
 * checks then query what it left behind. Most tests are tables of rows, each row read into a
 * builder of its own, so no state passes from one row to the next.
 */
#include "builder/reader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "builder/fake_host.h"
#include "builder/macros.h"

namespace mk {
namespace {

// One makefile read into a fresh builder; `status` is -1 when the read
// ended normally, else the status of the report that ended it.
struct Read {
  // Declared before the builder, which is constructed from it.
  FakeHost host;
  Builder b{host};
  int status = -1;
  std::string err, out;

  // `setup` runs after the built-in macros exist and before the first line is read, so it can
  // plant environment values, files, options and definitions.
  explicit Read(const std::string& text, void (*setup)(Read&) = nullptr) {
    // Also stored as a file, so that a makefile can include itself and $(exist makefile ...) finds
    // it.
    host.files["makefile"] = text;
    define_builtin_macros(b);
    if (setup) setup(*this);
    std::istringstream in(text);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // Exit is caught between starting and ending the captures, so the output of a failed read can
    // still be fetched.
    try {
      read_makefile(b, in, "makefile");
    } catch (const Exit& e) {
      status = e.status;
    }
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
  }
  // The stored text, not expanded further; the marker keeps an undefined macro apart from one
  // defined as "".
  std::string value(const std::string& name) {
    auto v = lookup_macro(b, name).value;
    return v ? *v : "<undefined>";
  }
  std::string expanded(const std::string& text) { return expand(b, text); }
  Rule* rule(const std::string& name) { return b.tables.find_rule(name); }
  // The target must have a rule, as the null that find_rule gives for an unknown one is not
  // checked.
  std::vector<std::string> deps(const std::string& target) {
    std::vector<std::string> names;
    for (NameRecord* n : rule(target)->deps) names.push_back(n->name);
    return names;
  }
};

// Values are expanded when defined, so B keeps "1" after A becomes "2". "+=" joins with one blank,
// but adds none when there was no value: "Y+=3" gives "3". An environment value loses to "Y = mk"
// unless env_override is set, yet "Y += mk" starts from it and gives "env mk".
TEST(Macros, DefinitionsAndPriorities) {
  struct Row {
    const char* makefile;
    const char* name;
    const char* value;
    // Needed only by the rows that must prepare the environment, an option or a definition of
    // higher priority.
    void (*setup)(Read&) = nullptr;
  } rows[] = {
      {"A = 1\nB = $(A)\nA = 2\n", "B", "1"},
      {"A = 1\nA += 2\n", "A", "1 2"},
      {"A = 1\nA+=2\n", "A", "1 2"},
      {"Y+=3\n", "Y", "3"},
      {"X = a \\\n  b\n", "X", "a   b"},
      {"C = $$HOME\n", "C", "$HOME"},
      {"E =\n", "E", ""},
      {"x: y=z\n", "x:", "z"},
      {"N = $(UNSET)x\n", "N", "x"},
      {"X = mk\n", "X", "cl", [](Read& r) { define_macro(r.b, "X", "cl", 1); }},
      {"Y = mk\n", "Y", "mk", [](Read& r) { r.host.env["Y"] = "env"; }},
      {"Y = mk\n", "Y", "env", [](Read& r) { r.host.env["Y"] = "env"; r.b.opt.env_override = true; }},
      {"Y += mk\n", "Y", "env mk", [](Read& r) { r.host.env["Y"] = "env"; }},
  };
  for (const Row& r : rows) {
    Read read(r.makefile, r.setup);
    EXPECT_EQ(read.status, -1) << r.makefile << read.err;
    EXPECT_EQ(read.value(r.name), r.value) << r.makefile;
  }
}

TEST(Macros, FunctionCallsAreKeptInDefinitions) {
  Read r("F = $(match .c $(SRC))\nSRC = x.c\nG = $(F)\n", [](Read& r) { r.host.env["SRC"] = "a.c b.o"; });
  // The call is kept as text but the reference inside it was expanded at definition time, so the
  // later "SRC = x.c" has no effect on F.
  EXPECT_EQ(r.value("F"), "$(match .c a.c b.o)");
  EXPECT_EQ(r.expanded("$(F)"), "a.c");
  EXPECT_EQ(r.value("G"), "$(match .c a.c b.o)");

  // Calls expanded directly. Backslash escapes in a quoted separator are decoded, so "\101", octal
  // for "A", gives "xAy". In the nested match the inner call yields "a.o" first, which the outer
  // one then filters.
  struct Row {
    const char* call;
    const char* result;
  } rows[] = {
      {"$(match .c a.c b.o c.c)", "a.c c.c"},
      {"$(match .c ab)", ""},
      {"$(separate , a b c)", "a,b,c"},
      {"$(separate \"\\t\" a b)", "a\tb"},
      {"$(separate \"\\101\" x y)", "xAy"},
      {"$(separate \"\\n-\" x y)", "x\n-y"},
      {"$(protect a b)", "\"a b\""},
      {"$(protect )", ""},
      {"$(exist makefile yes it is)", "yes it is"},
      {"$(exist nosuch yes)", ""},
      {"${match .o $(match .o a.o b.c)}", "a.o"},
      {"$( )", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(r.expanded(row.call), row.result) << row.call;
}

// A name found only in the environment counts as defined, and so does an empty macro. With NONE
// undefined, both else branches are read and the second leaves R as "c". In the last row the
// missing include, the empty export name and the stray command would each be fatal if they were
// not skipped.
TEST(Conditionals, BranchesEnvironmentAndElse) {
  struct Row {
    const char* makefile;
    const char* r;
  } rows[] = {
      {"ifdef ONLYENV\nR = yes\nelse\nR = no\nendif\n", "yes"},
      {"E =\nifdef E\nR = yes\nelse\nR = no\nendif\n", "yes"},
      {"ifndef NONE\nR = yes\nendif\n", "yes"},
      {"ifdef NONE\nR = a\nelse\nR = b\nelse\nR = c\nendif\n", "c"},
      {"ifdef ONLYENV\nR = a\nelse\nR = b\nelse\nR = c\nendif\n", "a"},
      {"ifdef NONE\nifdef ONLYENV\nR = a\nelse\nR = b\nendif\nelse\nR = c\nendif\n", "c"},
      {"ifdef NONE\ninclude nosuch\nexport $(NONE)\n\tcommand\nendif\nR = ok\n", "ok"},
  };
  for (const Row& row : rows) {
    Read r(row.makefile, [](Read& r) { r.host.env["ONLYENV"] = "1"; });
    EXPECT_EQ(r.status, -1) << row.makefile << r.err;
    EXPECT_EQ(r.value("R"), row.r) << row.makefile;
  }
}

// The comment and the "x: y=z" definition make no rule, so "all" is the default goal. Its commands
// are the text after ";" and the two indented lines; the empty line between them does not end the
// rule.
TEST(Rules, TargetsDependenciesCommands) {
  Read r("# top\nx: y=z\nall: a ; echo $(X) hi\n\t@-echo x\n\n\t+cc  -c \"a#b\" # note\na b: c\n\techo $@\n.SUFFIXES: .obj .c\n");
  ASSERT_EQ(r.status, -1) << r.err;
  EXPECT_EQ(r.b.tables.default_goal, r.rule("all"));
  EXPECT_EQ(r.deps("all"), std::vector<std::string>{"a"});
  const auto& cmds = r.rule("all")->commands;
  // Asserted, because the indexing below needs all three.
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[0]->text, "echo $(X) hi");
  EXPECT_EQ(cmds[1]->text, "echo x");
  EXPECT_TRUE(cmds[1]->silent && cmds[1]->ignore && !cmds[1]->shell);
  // Inner blanks and the quoted "#" are kept, while the trailing comment and the blank before it
  // are cut.
  EXPECT_EQ(cmds[2]->text, "cc  -c \"a#b\"");
  EXPECT_TRUE(cmds[2]->shell);
  EXPECT_EQ(r.deps("a"), std::vector<std::string>{"c"});
  // Compares pointers: both targets hold the same Command record, not equal copies.
  EXPECT_EQ(r.rule("a")->commands, r.rule("b")->commands);
  EXPECT_EQ(r.b.tables.suffixes, r.rule(".SUFFIXES"));
  EXPECT_EQ(r.deps(".SUFFIXES"), (std::vector<std::string>{".obj", ".c"}));
  EXPECT_EQ(r.rule("x"), nullptr);  // x: y=z is a definition
}

// X brings in the deciding ";", so "b" ends up in the command instead of the dependencies. $(Z) is
// unexpanded because the text from the written ";" on is joined after the expansion.
TEST(Rules, FirstSemicolonAfterExpansionStartsTheCommand) {
  Read r("X = a;echo x\nall: $(X) b ; more $(Z)\n");
  ASSERT_EQ(r.status, -1) << r.err;
  EXPECT_EQ(r.deps("all"), std::vector<std::string>{"a"});
  ASSERT_EQ(r.rule("all")->commands.size(), 1u);
  EXPECT_EQ(r.rule("all")->commands[0]->text, "echo x b ; more $(Z)");
}

// The last ".SUFFIXES:" empties the list set before it, whereas ".PRECIOUS:" leaves "a" in place.
// For target "a", "a:b c" needs no blank after the colon, and the later "a: d" adds a dependency
// without touching the single command.
TEST(Rules, SpecialTargets) {
  Read r(".SUFFIXES:\nall: x\n.SUFFIXES: .obj .c\n.SUFFIXES:\n.PRECIOUS: a\n.PRECIOUS:\n.SILENT:\n.IGNORE:\n"
         "a:b c\n\techo 1\na: d\n");
  ASSERT_EQ(r.status, -1) << r.err;
  EXPECT_EQ(r.b.tables.default_goal, r.rule("all"));
  EXPECT_TRUE(r.deps(".SUFFIXES").empty());
  EXPECT_EQ(r.deps(".PRECIOUS"), std::vector<std::string>{"a"});
  EXPECT_TRUE(r.b.opt.silent);
  EXPECT_TRUE(r.b.opt.ignore);
  EXPECT_EQ(r.deps("a"), (std::vector<std::string>{"b", "c", "d"}));
  EXPECT_EQ(r.rule("a")->commands.size(), 1u);
}

TEST(Reader, IncludeExportAndListing) {
  Read r("A = outer\ninclude $(INC)\nB = $(I)\nV = $(A)-v\nexport V\n", [](Read& r) {
    r.host.env["INC"] = "inc.mk";
    r.host.files["inc.mk"] = "I = inc\nifdef A\nJ = seen\nendif\n";
    r.b.opt.print_lines = true;
  });
  ASSERT_EQ(r.status, -1) << r.err;
  EXPECT_EQ(r.value("B"), "inc");
  EXPECT_EQ(r.value("J"), "seen");
  EXPECT_EQ(r.host.env["V"], "outer-v");
  EXPECT_EQ(r.out,
            ">>>>>>>>>>>>>> Reading makefile\nA = outer\n>>>>>>>>>>>>>> Reading inc.mk\nI = inc\nJ = seen\n"
            ">>>>>>>>>>>>>> End of  inc.mk\nB = $(I)\nV = $(A)-v\n>>>>>>>>>>>>>> End of  makefile\n");
  EXPECT_EQ(r.b.line, -1);
}

TEST(Reader, ErrorsNameTheIncludedFile) {
  Read r("A = 1\ninclude inc.mk\nelse\n", [](Read& r) { r.host.files["inc.mk"] = "B = 2\n\nall: ab$(A\n"; });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tarnmake: inc.mk, line 3: Improper macro.\nall: ab\n");

  Read after("include inc.mk\n\nelse\n", [](Read& r) { r.host.files["inc.mk"] = "B = 2\n"; });
  EXPECT_EQ(after.err, "tarnmake: makefile, line 3: else: too much else\n");
}

TEST(Reader, Reports) {
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    while (n-- > 0) out += s;
    return out;
  };
  // Seven levels are one more than the reader accepts.
  std::string seven_ifdefs = repeat("ifdef X\n", 7), deep40 = repeat("$(", 40);
  struct Row {
    std::string makefile;
    int line;
    std::string text;
    int status = 1;
  } rows[] = {
      {"= x\n", 1, "Badly formed macro"},
      {"+= x\n", 1, "Badly formed macro"},
      {"$(NONE) = x\n", 1, "Badly formed macro"},
      {"all: a$\n", 1, "syntax error, incomplete macro."},
      {"all: ab$(A\n", 1, "Improper macro.\nall: ab"},
      {"X = $(X) a\nall: $(X)\n", 2, "Loop detected while expanding X"},
      {"all: $(frob a)\n", 1, "Unknown function: frob"},
      {"all: $(match c a.c)\n", 1, "match: first argument (suffix) is missing"},
      {"all: $(separate )\n", 1, "separate: first argument (separator) is missing"},
      {"all: $(separate " + std::string(82, ',') + " a)\n", 1, "separate: first argument too long"},
      {"all: $(exist )\n", 1, "exist: first argument (file name) is missing"},
      {"all: $(exist makefile)\n", 1, "exist: second argument is missing"},
      {"all: " + deep40 + "\n", 1, "Macro/function nesting too deep: " + std::string(deep40.begin(), deep40.begin() + 62)},
      {"all: $(" + std::string(200, 'n') + ")\n", 1, "Macro too long: " + std::string(96, 'n')},
      {seven_ifdefs, 7, "ifdef/ifndef: nesting too deep"},
      {"ifdef $(NONE)\n", 1, "ifdef: missing or invalid macro name"},
      {"export $(NONE)\n", 1, "export: missing or invalid macro name"},
      {"else\n", 1, "else: too much else"},
      {"endif\n", 1, "endif: too much endif"},
      {"ifdef X\n", 2, "missing endif"},
      {"include $(NONE)\n", 1, "include: requires a pathname"},
      {"include nosuch.mk\n", 1, "cannot open nosuch.mk"},
      {"\techo hi\n", 1, "rules must be after target"},
      {"ifeq (a,b)\n", 1, "Unexpected end of line seen", 255},
      {"a:\n\techo 1\na:\n\techo 2\nb:\n", 5, "Too many rules defined for target a"},
      {"include makefile\n", 1, "cannot open makefile"},
      {"A = xxxxxxxxxxxxxxxx\n" + repeat("B = $(A)$(A)\nA = $(B)\n", 21), 42, "no room"},
  };
  for (const Row& row : rows) {
    Read r(row.makefile);
    EXPECT_EQ(r.status, row.status) << row.makefile;
    // Compares the whole error output, so a second message would fail the row too.
    EXPECT_EQ(r.err, "tarnmake: makefile, line " + std::to_string(row.line) + ": " + row.text + "\n") << row.makefile;
  }

  // The limits themselves are accepted.
  for (const std::string& ok : {"all: " + repeat("$(", 30) + "X" + repeat(")", 30) + "\n",
                                "all: $(" + std::string(90, 'n') + ")\n",
                                "all: $(separate " + std::string(81, ',') + " a)\n",
                                repeat("ifdef X\n", 6) + repeat("endif\n", 6)}) {
    // Counterparts of rows above: 81 commas and six ifdefs pass, where 82 and seven are reported.
    Read r(ok);
    EXPECT_EQ(r.status, -1) << ok << r.err;
  }
}

}  // namespace
}  // namespace mk
