// The load road end to end in one process: fixture files written by the
// library's emitters, loaded into the per-program record, read back
// through the accessors and address maps; and the bad files that must
// leave the debugger ready.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kernel/ctype.h"
#include "kernel/error.h"
#include "kernel/host.h"
#include "kernel/settings.h"
#include "kernel/value.h"
#include "program/ieee_read.h"
#include "program/process.h"
#include "program/program_testing.h"
#include "program/scope.h"
#include "program/specials.h"
#include "program/symtab.h"
#include "sim/cpumode.h"
#include "tests/ieee695/builder.h"

namespace {

using namespace ieee695;
using Bytes = std::vector<uint8_t>;

// Two modules given out of address order, types, globals, procedures with
// lines, and the locator's labels.
Program Demo() {
  Program p;
  p.processor = "251B";
  p.module = "demo";
  Section code{"CODE", 0xFF0000, 0x200, {}};
  // Only 0x20 of the section's 0x200 bytes have data, each equal to its offset, which lets
  // ImageChunks check content by position.
  for (int i = 0; i < 0x20; ++i) code.data.push_back(uint8_t(i));
  p.sections.push_back(code);
  p.sections.push_back({"DATA", 0x10000, 64, {}});

  uint32_t t_point = p.add_type({'S', "point", T_INT, 4, false, {{"x", T_INT, 0}, {"y", T_INT, 2}}, {}});
  uint32_t t_ppoint = p.add_type({'P', "", t_point, 0, false, {}, {}});
  // The 9 is the highest index, not the count: ten ints of two bytes, hence the size of 20
  // expected later.
  uint32_t t_table = p.add_type({'Z', "", T_INT, 9, false, {}, {}});
  uint32_t t_fn = p.add_type({'x', "", T_INT, 0, false, {}, {T_INT, t_ppoint}});

  Proc later{"later", false, 0, 0, 0xFF0100, 0xFF010F, {}, {}, {{40, 0xFF0100}, {41, 0xFF0108}}};
  // Pushed first although it lies higher, to show that loading orders modules by address. In the
  // tests below modules[1] is therefore the module with demo.c, and its procs[0] is main.
  p.modules.push_back({"second", {{"second.c", {}, {later}}}, 1, 0xFF0100, 0x10});

  Proc main_{"main", false, t_fn, 4, 0xFF0010, 0xFF002F, {}, {}, {}};
  // The first two are parameters because t_fn lists two argument types; i, the third, is a local.
  main_.vars = {{Var::Auto, "a", T_INT, 4}, {Var::Register, "p", t_ppoint, 6}, {Var::Auto, "i", T_INT, -2}};
  main_.lines = {{10, 0xFF0010}, {11, 0xFF0018}, {13, 0xFF0028}};
  // The flag makes helper a static procedure. It is added after main but starts lower, so it gets
  // index 0.
  Proc helper{"helper", true, 0, 0, 0xFF0000, 0xFF000F, {}, {}, {{3, 0xFF0000}}};
  SourceFile file{"demo.c",
                  {{Var::Global, "counter", T_INT, 0x10000},
                   {Var::Global, "table", t_table, 0x10002},
                   {Var::Global, "origin", t_point, 0x10016},
                   {Var::Static, "where", t_ppoint, 0x1001A}},
                  {main_, helper}};
  p.modules.push_back({"demo", {file}, 1, 0xFF0000, 0x30});
  // The stack is expected to begin one below this label, at 0x20.
  p.lc_labels = {{Var::Label, "__lc_bs", 0, 0x21}};
  p.start = 0xFF0000;
  return p;
}

class LoadTest : public testing::Test {
 protected:
  void SetUp() override {
    InitProgramModelForTests();
    dir_ = testing::TempDir();
  }

  void Write(const std::string& name, const Bytes& bytes) {
    FILE* f = std::fopen((dir_ + name + ".abs").c_str(), "wb");
    // ASSERT returns from Write alone; the calling test goes on and fails at its load.
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  static Bytes Build(const Program& p) {
    std::string error;
    Bytes b = build(p, &error);
    EXPECT_FALSE(b.empty()) << error;
    return b;
  }

  // Loads name from the test's directory; what it printed, and whether it
  // loaded.
  bool Load(const std::string& name, std::string* out) {
    // The program is opened by its bare name from this directory, so the output says "Reading
    // demo.abs" with no path that varies between machines. The old directory comes back when the
    // object goes out of scope.
    DirKeeper in(dir_);
    testing::internal::CaptureStdout();
    bool ok = true;
    try {
      create_process(name.c_str());
    } catch (const UserError&) {
      ok = false;
      ReleaseProcess(CurProcess());
    }
    *out = testing::internal::GetCapturedStdout();
    return ok;
  }

  std::string dir_;
};

TEST_F(LoadTest, TablesFromAGoodFile) {
  Write("demo", Build(Demo()));
  std::string out;
  ASSERT_TRUE(Load("demo", &out)) << out;
  EXPECT_EQ(out, "Reading demo.abs\nApplication assumes MCS251 binary mode\n");
  Process& p = *CurProcess();
  EXPECT_TRUE(ProgramLoaded());
  EXPECT_EQ(p.procedure_count, 3);
  // Modules by address: demo (0xff0000) before second (0xff0100).
  ASSERT_GE(p.file_count, 3);
  EXPECT_STREQ(NameFIfd(p.first_code_file), "demo.c");
  EXPECT_STREQ(NameFIfd(p.last_code_file), "second.c");
  EXPECT_STREQ(NameFIpd(0), "helper");
  EXPECT_STREQ(NameFIpd(1), "main");
  EXPECT_STREQ(NameFIpd(2), "later");
  EXPECT_EQ(SymFIsym(p.procs[0].isym).st(), stStaticProc);
  // One past the last procedure gives a placeholder name, not an invalid access.
  EXPECT_STREQ(NameFIpd(3), "???");
  // This is the address of main, not the 0xFF0000 that the file gives as its start.
  EXPECT_EQ(p.start_addr, 0xFF0010u);
  EXPECT_EQ(p.stack_begin, 0x20u);

  struct AddrRow {
    uint32_t addr;
    long ipd;
    long line;
    uint32_t offset;
  } rows[] = {
      {0xFF0000, 0, 3, 0},  {0xFF0012, 1, 10, 2}, {0xFF0018, 1, 11, 0}, {0xFF002F, 1, 13, 7},
      {0xFF0030, -1, -1, 0}, {0xFF0104, 2, 40, 4}, {0xFF0110, -1, -1, 0}, {0xFEFFFF, -1, -1, 0},
  };
  for (const AddrRow& r : rows) {
    SCOPED_TRACE(r.addr);
    EXPECT_EQ(IpdFAddr(r.addr), r.ipd);
    LineAt at = LineFAddr(r.addr);
    EXPECT_EQ(at.line, r.line);
    if (r.ipd >= 0) {
      EXPECT_EQ(at.offset, r.offset);
    }
  }
  EXPECT_EQ(AddrFIpdLine(1, 12), 0xFF0028u);
  EXPECT_EQ(AddrFIpdLine(1, 14), kNoAddr);
  EXPECT_EQ(AddrFIfdLine(IfdFAddr(0xFF0100), 41), 0xFF0108u);
  EXPECT_EQ(EndFIpd(1), 0xFF002Fu);

  // Globals with their types, for the expression evaluator.
  Se v;
  ASSERT_TRUE(ProgramScope().FGlobalFName("table", v));
  EXPECT_EQ(v.value, 0x10002u);
  EXPECT_EQ(TypeSize(v), 20);
  ASSERT_TRUE(ProgramScope().FGlobalFName("origin", v));
  EXPECT_EQ(v.bt(), btStruct);
  EXPECT_EQ(TypeSize(v), 4);
  ASSERT_TRUE(ProgramScope().FGlobalFName("COUNTER", v));  // searches fold case
  EXPECT_EQ(v.bt(), btInt);
  EXPECT_FALSE(ProgramScope().FGlobalFName("where", v));  // a static
  ASSERT_TRUE(ProgramScope().FProcFName("main", v));
  EXPECT_EQ(GetTq(v, 0), tqProc);
  EXPECT_EQ(v.value, 0xFF0010u);

  // The parameters of main come first, by its type's count.
  long isym = p.procs[1].isym;
  EXPECT_EQ(SymFIsym(isym + 1).st(), stParam);
  EXPECT_EQ(SymFIsym(isym + 2).st(), stParam);
  EXPECT_EQ(SymFIsym(isym + 3).st(), stLocal);
  EXPECT_TRUE(FProcHasVars(isym, true));
}

TEST_F(LoadTest, SymbolScans) {
  Write("demo", Build(Demo()));
  std::string out;
  ASSERT_TRUE(Load("demo", &out));
  auto names = [](uint32_t mask, bool flat, const char* name = nullptr, long from = 0) {
    std::string got;
    // The scan's position lives in the symbol table code, so each call sets it anew; the -1 below
    // means no stop kind.
    SetNextSym(from);
    while (FNextSym(mask, -1, flat, name)) got += std::string(NameFSym(CurSymIndex())) + " ";
    return got;
  };
  // Flat scans see every symbol; the others pass over the contents of
  // files and procedures.
  EXPECT_EQ(names(1u << stGlobal, true), "counter table origin ");
  EXPECT_EQ(names((1u << stLocal) | (1u << stParam), true), "a p i ");
  // Files stand in the order the file gives them, second.c before demo.c, although procedures are
  // numbered by address.
  EXPECT_EQ(names(1u << stFile, false), "demo.abs types second.c demo.c __lc_ ");
  // From symbol 0 the scan meets only whole files and steps over them, so globals inside stay
  // hidden until it starts at file + 1.
  EXPECT_EQ(names(1u << stGlobal, false), "");
  long file = FdFIfd(IfdFAddr(0xFF0000)).isym;
  EXPECT_EQ(names((1u << stGlobal) | (1u << stProc) | (1u << stStaticProc), false, nullptr, file + 1),
            "counter table origin main helper ");
  // Locals and parameters sit one level deeper, within the procedures, and stay hidden even from
  // inside the file.
  EXPECT_EQ(names((1u << stLocal) | (1u << stParam), false, nullptr, file + 1), "");
  EXPECT_EQ(names(1u << stGlobal, true, "TABLE"), "table ");
  // A scan stops at the stop kind.
  SetNextSym(0);
  EXPECT_TRUE(FNextSym(1u << stProc, -1, true));
  long main_sym = CurSymIndex();
  SetNextSym(main_sym + 1);
  EXPECT_FALSE(FNextSym(1u << stGlobal, stEnd, true));
  // The failed scan rests on the stEnd that stopped it, and the index of an stEnd leads back to
  // the symbol that opened the block.
  EXPECT_EQ(SymFIsym(CurSymIndex()).index, main_sym);
}

TEST_F(LoadTest, BiasMovesProceduresAndFiles) {
  Write("demo", Build(Demo()));
  std::string out;
  ASSERT_TRUE(Load("demo", &out));
  testing::internal::CaptureStdout();
  SetAddrBias("");
  SetAddrBias("=0x100");
  SetAddrBias(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "address bias is 0x0\naddress bias is 0x100\n");
  EXPECT_EQ(IpdFAddr(0xFF0012), -1);
  // All procedures move together: main now covers 0xFF0110 to 0xFF012F, and the old address falls
  // below helper, which begins at 0xFF0100.
  EXPECT_EQ(IpdFAddr(0xFF0112), 1);
  Se v;
  ASSERT_TRUE(ProgramScope().FProcFName("main", v));
  EXPECT_EQ(v.value, 0xFF0110u);
  SetAddrBias("010");  // octal
  // A new bias replaces the old one: 0xFF0010 plus 8 is 0xFF0018, where adding to the earlier
  // 0x100 would give 0xFF0118.
  EXPECT_EQ(CurProcess()->procs[1].start, 0xFF0018u);
}

TEST_F(LoadTest, SecondLoadReusesTheSlot) {
  Write("demo", Build(Demo()));
  Program other = Demo();
  other.processor = "251S";
  other.lc_module = false;
  Write("other", Build(other));
  std::string out;
  ASSERT_TRUE(Load("demo", &out));
  ASSERT_TRUE(Load("demo", &out)) << out;
  // Still three, not six: the second load starts from an empty table.
  EXPECT_EQ(CurProcess()->procedure_count, 3);
  ASSERT_TRUE(Load("other", &out)) << out;
  EXPECT_EQ(out,
            "Reading other.abs\n"
            "Application assumes MCS251 source mode\n"
            "Warning: begin of stack not specified (locator label __lc_bs)\n");
  // Without the label the load succeeds with a warning and the stack begins at 7.
  EXPECT_EQ(CurProcess()->stack_begin, 7u);
  EXPECT_EQ(CurProcess()->procedure_count, 3);
}

TEST_F(LoadTest, ImageChunks) {
  Write("demo", Build(Demo()));
  std::string out;
  ASSERT_TRUE(Load("demo", &out));
  // Load has already left the directory, and ieee_open_image opens the file by name again.
  DirKeeper in(dir_);
  long start = 0, end = 0;
  ASSERT_TRUE(ieee_open_image(nullptr, &start, &end));
  EXPECT_EQ(uint32_t(start), ieee_part_offset(kPartImage));
  uint32_t addr = 0;
  const uint8_t* data = nullptr;
  long total = 0;
  for (long n; (n = ieee_next_image_chunk(&addr, &data)) > 0;) {
    // How the image is split is left open: the running total gives the address and first byte each
    // chunk must have, provided chunks follow one another without a gap.
    EXPECT_EQ(addr, 0xFF0000u + uint32_t(total));
    for (long i = 0; i < n; ++i) EXPECT_EQ(data[i], uint8_t(total + i));
    total += n;
  }
  ieee_close_image();
  EXPECT_EQ(total, 0x20);

  // An image part past the end of the file is missing.
  Bytes cut = Build(Demo());
  // One byte short of where the image begins. The part offsets kept from the load still describe
  // the longer file, so the mismatch shows only on opening.
  cut.resize(ieee_part_offset(kPartImage) - 1);
  Write("demo", cut);
  testing::internal::CaptureStdout();
  EXPECT_THROW(ieee_open_image(nullptr, &start, &end), UserError);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Data image part missing\n");
}

// Bad files: each gives its diagnostic or load error, and the record is
// left ready for the next load.
struct BadFile {
  const char* name;
  Bytes bytes;
  std::string expected;  // the start of the output
  // For text that cannot be placed at the start, such as a message behind an offset. The empty
  // default is found in any output, so rows without it pass that check.
  std::string contains = "";
};

uint32_t Part(const Bytes& b, int part) {
  // Looks for the directory entry of the part, an AS W record with a four-byte number, high byte
  // first. The bound keeps b[i + 7] inside and lets short input through; without an entry the
  // result is 0.
  for (size_t i = 0; i + 8 < b.size(); ++i)
    if (b[i] == 0xE2 && b[i + 1] == 0xD7 && b[i + 2] == part && b[i + 3] == 0x84)
      return uint32_t(b[i + 4]) << 24 | uint32_t(b[i + 5]) << 16 | uint32_t(b[i + 6]) << 8 | b[i + 7];
  return 0;
}

size_t Find(const Bytes& b, const Bytes& what, size_t from = 0) {
  // Adding on the left avoids the wrap that b.size() - what.size() would suffer on short input. No
  // match returns b.size(), which is not a valid index, so callers must search for bytes known to
  // be there.
  for (size_t i = from; i + what.size() <= b.size(); ++i)
    if (std::equal(what.begin(), what.end(), b.begin() + long(i))) return i;
  return b.size();
}

std::string Hex4(size_t v) {
  char t[16];
  std::snprintf(t, sizeof t, "%04lX", static_cast<unsigned long>(v));
  return t;
}

TEST_F(LoadTest, BadFilesAreReported) {
  const Bytes good = Build(Demo());
  const std::string head = "Reading bad.abs\nApplication assumes MCS251 binary mode\n";
  const std::string unreadable = "Symbol file bad.abs is either unreadable or too short\n";
  std::vector<BadFile> rows;

  Bytes b = good;
  size_t debug = Part(good, kPartDebug);
  b[debug] = 0xEA;
  std::string dump = "record: XX [";
  // Hex4 pads to four digits, so substr(2) leaves two for a byte: 0xEA gives "00EA", then "EA".
  for (size_t i = 0; i < 13; ++i) dump += (i ? " " : "") + Hex4(b[debug + i]).substr(2);
  rows.push_back({"unknown record header", b,
                  head + "(01) " + Hex4(debug) + " XX: unknown record header.\n" + dump + "]\n" + unreadable});

  b = good;
  size_t asn = Find(good, {0xE2, 0xCE}, debug);
  b[asn + 3] = 0x80;  // AS N2 <omitted>
  rows.push_back({"missing argument", b,
                  head + "(07) " + Hex4(asn) + " AS: missing argument 3 for record.\n"});

  b = good;
  b[0] = 0xE1;
  // The mode line is absent because reading stops before the processor's name is taken.
  rows.push_back({"first record not MB", b, "Reading bad.abs\nIllegal record code 60 in header part\n" + unreadable});

  b = good;
  size_t format = Find(good, {0xF1, 0xCE, 0x00, 0x00, 0x26, 0x01});
  b[format + 5] = 0x02;
  rows.push_back({"relocatable", b, head + "not an absolute program\n" + unreadable});

  b = good;
  size_t w4 = Find(good, {0xE2, 0xD7, 0x04, 0x84});
  uint32_t past = uint32_t(good.size() + 0x100);
  // Writes the offset high byte first over the entry's number, which starts after E2 D7 04 84.
  for (int k = 0; k < 4; ++k) b[w4 + 4 + size_t(k)] = uint8_t(past >> (24 - 8 * k));
  rows.push_back({"debug part past the end of the file", b, head + unreadable});

  Program p = Demo();
  p.debug = false;
  rows.push_back({"no debug part", Build(p), head + "Symbolic debug information missing\n"});

  p = Demo();
  // The offset of this record depends on the builder's layout, so the row checks the message
  // through contains.
  p.modules[1].files[0].vars.push_back({Var::Global, std::string(40000, 'g'), T_INT, 0x10030});
  rows.push_back({"record too long", Build(p), head, " NN: not enough buffer space for record.\n"});

  p = Demo();
  p.modules[1].files[0].vars.push_back({Var::Global, "huge", 0x20000, 0x10030});
  rows.push_back({"type index above the table's limit", Build(p), head, ") Illegal IEEE type index 131072\n"});

  p = Demo();
  p.types.push_back({'P', "", 300, 0, false, {}, {}});
  rows.push_back({"forward reference never resolved", Build(p),
                  head + "Forward type reference in non-Type IEEE record\n"});

  p = Demo();
  // The index the next added type will get: ta takes it and names loop + 1, which is tb, and tb
  // names loop again.
  uint32_t loop = T_USER + uint32_t(p.types.size());
  p.add_type({'T', "ta", loop + 1, 0, false, {}, {}});
  p.add_type({'T', "tb", loop, 0, false, {}, {}});
  rows.push_back({"typedefs naming each other", Build(p),
                  head + "Forward type reference in non-Type IEEE record\n"});

  p = Demo();
  uint32_t first = T_USER + uint32_t(p.types.size());
  // Every link resolves and the last is an int, so this chain is finite; only its depth is
  // refused. The message names the fourth typedef, first + 3.
  for (uint32_t i = 0; i < 20; ++i) p.add_type({'T', "t" + std::to_string(i), first + i + 1, 0, false, {}, {}});
  p.add_type({'T', "last", T_INT, 0, false, {}, {}});
  rows.push_back({"typedef chain too long", Build(p),
                  head + "Type dereference nesting too deep or recursive for \"" + std::to_string(first + 3) + "\"\n"});

  p = Demo();
  Block deep{0xFF0010, 0xFF0011, {}, {}};
  // Each turn wraps the block so far in a new one, giving 41 levels against a limit of 32.
  for (int i = 0; i < 40; ++i) deep = Block{0xFF0010, 0xFF0011, {}, {deep}};
  p.modules[1].files[0].procs[0].blocks.push_back(deep);
  rows.push_back({"blocks nested without bound", Build(p), head + "Debug blocks nested too deeply (> 32)\n"});

  for (const BadFile& r : rows) {
    SCOPED_TRACE(r.name);
    Write("bad", r.bytes);
    std::string out;
    EXPECT_FALSE(Load("bad", &out));
    // Only the start is compared, so a row may leave out what is printed after its own diagnostic.
    EXPECT_EQ(out.substr(0, r.expected.size()), r.expected);
    EXPECT_NE(out.find(r.contains), std::string::npos) << out;
    EXPECT_FALSE(ProgramLoaded());
    EXPECT_NE(out.find("Reading bad.abs"), std::string::npos);
  }
  // The record is ready: the good file loads after all of them.
  Write("bad", good);
  // Uses the same name and slot as the failures, so anything they left behind would show here.
  std::string out;
  EXPECT_TRUE(Load("bad", &out)) << out;
}

// A type may name one defined by the TY right after it (a structure and
// the pointer to it), also along a chain of them.
TEST_F(LoadTest, ForwardTypeReferencesResolve) {
  Program p = Demo();
  // Computed before the types exist: ppnode, pnode and the structure take three successive
  // indexes, and the structure is the third. Adding a type between them would break both
  // references.
  uint32_t node = T_USER + uint32_t(p.types.size()) + 2;
  uint32_t ppnode = p.add_type({'P', "", node - 1, 0, false, {}, {}});
  uint32_t pnode = p.add_type({'P', "", node, 0, false, {}, {}});
  p.add_type({'S', "node", T_INT, 4, false, {{"next", pnode, 0}, {"val", T_INT, 2}}, {}});
  p.modules[1].files[0].vars.push_back({Var::Global, "head", pnode, 0x10030});
  p.modules[1].files[0].vars.push_back({Var::Global, "handle", ppnode, 0x10032});
  Write("fwd", Build(p));
  std::string out;
  ASSERT_TRUE(Load("fwd", &out)) << out;
  Se v;
  ASSERT_TRUE(ProgramScope().FGlobalFName("head", v));
  EXPECT_EQ(v.bt(), btStruct);
  EXPECT_EQ(GetTq(v, 0), tqPtr);
  ASSERT_TRUE(ProgramScope().FGlobalFName("handle", v));
  EXPECT_EQ(v.bt(), btStruct);
  // handle reaches the structure through two pointers, so both forward links were followed.
  EXPECT_EQ(TqDepth(v), 2);
  // The member that points back to its own structure.
  const Process& proc = *CurProcess();
  long next = 0;
  for (size_t i = 1; i < proc.syms.size(); ++i)
    if (proc.syms[i].st() == stMember && std::string(proc.syms[i].name) == "next") next = long(i);
  ASSERT_GT(next, 0);
  // The member's symbol holds an index into the auxiliary words, where its type is packed: a
  // pointer to a structure.
  uint32_t w = AuxFIaux(SymFIsym(next).index);
  EXPECT_EQ(AuxBt(w), btStruct);
  EXPECT_EQ(AuxTq(w, 0), tqPtr);
}

// Inserts records at the start of a part; the directory's later offsets
// move with them.
Bytes InsertIntoPart(const Bytes& good, int part, const Bytes& records) {
  uint32_t at = Part(good, part);
  Bytes b = good;
  b.insert(b.begin() + long(at), records.begin(), records.end());
  // The directory lies before the parts, so the search ends at the insertion point and cannot
  // alter bytes of the part's own content.
  for (size_t i = 0; i + 8 < at; ++i) {
    if (b[i] != 0xE2 || b[i + 1] != 0xD7 || b[i + 3] != 0x84) continue;
    // Offsets come from good, not from b, so one already moved is never moved twice.
    uint32_t o = Part(good, b[i + 2]);
    // The grown part keeps its offset, since the new records become its beginning. With the 18
    // bytes used below, each part after it moves up by 18.
    if (o <= at || b[i + 2] == part) continue;
    o += uint32_t(records.size());
    for (int k = 0; k < 4; ++k) b[i + 4 + size_t(k)] = uint8_t(o >> (24 - 8 * k));
  }
  return b;
}

// The filling pass also reads the trailer, which the counting pass did
// not: a variable there may name a type the table was not sized for.
TEST_F(LoadTest, VariableInTheTrailerNamesATypeBeyondTheTable) {
  const Bytes late = {0xF0, 0x28, 0x04, 'l', 'a', 't', 'e',         // NN 40 "late"
                      0xF1, 0xCE, 0x28, 0x82, 0x50, 0x00, 0x08,    // ATN 40 0x5000 8
                      0xE2, 0xCE, 0x28, 0x30};                     // AS N40 0x30
  Write("late", InsertIntoPart(Build(Demo()), kPartTrailer, late));
  std::string out;
  ASSERT_TRUE(Load("late", &out)) << out;
  // The load still succeeds; a type number outside the table costs the variable its type and gives
  // a warning.
  EXPECT_NE(out.find("Warning: unresolved type for \"late\"\n"), std::string::npos) << out;
}

TEST_F(LoadTest, LongNameIsCutAndTheRecordUsed) {
  Program p = Demo();
  p.modules[1].files[0].vars.push_back({Var::Global, std::string(300, 'g'), T_INT, 0x10030});
  Write("long", Build(p));
  std::string out;
  ASSERT_TRUE(Load("long", &out)) << out;
  EXPECT_NE(out.find(" NN: string too long for argument 3, truncated.\n"), std::string::npos) << out;
  Se v;
  // The symbol is stored under the cut name, so a lookup has to use 254 characters, not 300.
  ASSERT_TRUE(ProgramScope().FGlobalFName(std::string(254, 'g').c_str(), v));
  EXPECT_EQ(v.value, 0x10030u);
}

TEST_F(LoadTest, TruncatedFilesNeverLoad) {
  const Bytes good = Build(Demo());
  // Every tenth length from the empty file up, always shorter than the whole, so each cut must
  // fail to load wherever it falls.
  for (size_t n = 0; n < good.size(); n += 10) {
    SCOPED_TRACE(n);
    Write("cut", Bytes(good.begin(), good.begin() + long(n)));
    std::string out;
    EXPECT_FALSE(Load("cut", &out));
    EXPECT_FALSE(ProgramLoaded());
  }
}

TEST_F(LoadTest, NamesCannotCarryCommands) {
  Program p = Demo();
  p.modules[1].files[0].procs[0].name = "f;q {x}";
  Write("names", Build(p));
  std::string out;
  ASSERT_TRUE(Load("names", &out)) << out;
  // The semicolon, the blank and both braces each become one "?", so the name keeps its length,
  // and main keeps index 1.
  EXPECT_STREQ(NameFIpd(1), "f?q??x?");
}

}  // namespace
