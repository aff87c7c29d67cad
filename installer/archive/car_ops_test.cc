/*
 * Runs the standard handlers on small archives and checks what they leave behind. ArchiveBuilder
 * frames packets with a machine that only sends, and CarRun feeds the bytes to a second machine,
 * whose final status, name, file type and output are then read. The two share no state, so where
 * the reading machine changes its data-sum flag or sends packets of its own, a test must change
 * the builder's flags or sequence to match. The name conversions are also called directly.
 */
#include "installer/archive/car_ops.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdlib.h>
#include <sys/stat.h>

#include "installer/archive/car_testing.h"

namespace {

// mkdtemp writes the chosen name into the pattern, which therefore has to be a writable array.
std::string temp_dir() {
  char pattern[] = "/tmp/car-ops-XXXXXX";
  return ::mkdtemp(pattern);
}

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(CarOps, NamePayloadMustEndInItsNul) {
  struct Row {
    Bytes payload;
    uint8_t status;
  } rows[] = {{{}, kCarNoName}, {bytes_of("abc"), kCarBadName}, {Bytes(1025, 'a'), kCarBadName}};
  for (auto& row : rows) {
    ArchiveBuilder b;
    // A good name goes first, so that the empty name at the end shows the refused packet cleared
    // it. The return carries status 0, so 4 or 35 can only come from the name packet.
    b.version().name("old").add(kOpSetName, row.payload).ret();
    CarRun r(b.bytes());
    EXPECT_EQ(r.run(), row.status);
    EXPECT_EQ(r.m->name, "");
  }
}

TEST(CarOps, KindsListWithoutFourSkipsTheNextPacket) {
  // The packet after the list sets status 7. A final 7 means it ran, and 0 means it was skipped,
  // as happens for an empty list too.
  struct Row {
    Bytes kinds;
    uint8_t status;
  } rows[] = {{{1, 2, 3}, kCarOk}, {{}, kCarOk}, {{4}, 7}, {{1, 4, 9}, 7}};
  for (auto& row : rows) {
    ArchiveBuilder b;
    b.version().add(kOpKinds, row.kinds).add(kOpSetStatus, {7}).ret();
    CarRun r(b.bytes());
    EXPECT_EQ(r.run(), row.status);
  }
}

TEST(CarOps, NameForms) {
  // The disk form swaps the parts of an "ign." name and adds or changes an extension by type, but
  // keeps the case of the rest: "lib/X.O" gives "lib/X.obj". The archive form undoes this,
  // lower-cases, turns '\\' into '/' and drops the drive. "C:" has nothing left after that and
  // becomes "noname".
  struct Row {
    const char* name;
    uint8_t type;
    const char* archive;
    const char* disk;
  } rows[] = {
      {"doc/ign.readme", 3, "doc/ign.readme", "doc/readme.ign"},
      {"DOC/IGN.README", 3, "doc/ign.readme", "DOC/README.ign"},
      {"bin/tool", 6, "bin/tool", "bin/tool.exe"},
      {"bin/tool.cmd", 12, "bin/tool.cmd", "bin/tool.cmd"},
      {"lib/x.o", 8, "lib/x.o", "lib/x.obj"},
      {"lib/X.O", 10, "lib/x.o", "lib/X.obj"},
      {"C:\\BIN\\TOOL.EXE", 6, "/bin/tool", "C:\\BIN\\TOOL.EXE"},
      {"C:\\DOC\\README.IGN", 3, "/doc/ign.readme", "C:\\DOC\\README.IGN"},
      {"A:\\LIB\\X.OBJ", 8, "/lib/x.o", "A:\\LIB\\X.OBJ"},
      {"C:", 2, "noname", "C:"},
      {"Read.Me", 2, "read.me", "Read.Me"},
  };
  for (auto& row : rows) {
    EXPECT_EQ(car_archive_form(row.name, row.type), row.archive) << row.name;
    EXPECT_EQ(car_disk_form(row.name, row.type).value_or("?"), row.disk) << row.name;
  }
  // For type 2 the longest name that converts has 1011 characters.
  EXPECT_FALSE(car_disk_form(std::string(1012, 'a'), 2));
  EXPECT_TRUE(car_disk_form(std::string(1011, 'a'), 2));
}

TEST(CarOps, ConversionsRefuseMissingNamesAndTypes) {
  struct Row {
    uint8_t op;
    const char* name;
    uint8_t type;
    uint8_t status;
    const char* after;
  } rows[] = {
      {kOpDiskForm, "x", 0, kCarBadType, ""},
      {kOpArchiveForm, "x", 13, kCarBadType, ""},
      {kOpStripDir, "", 2, kCarNoName, ""},
      {kOpStripDir, "a:b/c/d", 2, kCarOk, "d"},
      {kOpDiskForm, " sTdOuT ", 0, kCarOk, " sTdOuT "},
  };
  for (auto& row : rows) {
    ArchiveBuilder b;
    b.version();
    // An empty name sends no packet at all. b.name("") would send a lone NUL, which is a valid
    // payload of one byte.
    if (*row.name) b.name(row.name);
    b.type(row.type).add(row.op).ret();
    CarRun r(b.bytes());
    EXPECT_EQ(r.run(), row.status) << row.name;
    EXPECT_EQ(r.m->name, row.after) << row.name;
  }
}

TEST(CarOps, TypeTakesExactlyOneByte) {
  ArchiveBuilder b;
  // The first packet sets type 6, so the final 0 shows that a payload of two bytes clears the type
  // instead of leaving it, and without a status.
  b.version().type(6).add(kOpSetType, {6, 6}).ret();
  CarRun r(b.bytes());
  EXPECT_EQ(r.run(), kCarOk);
  EXPECT_EQ(car_file_type(*r.m), 0);
}

TEST(CarOps, ExistenceTestSetsTheTypeOrStatus) {
  std::string dir = temp_dir();
  std::ofstream(dir + "/f") << "x";
  struct Row {
    std::string name;
    uint8_t type, status;
  } rows[] = {{dir, kTypeDirectory, kCarOk}, {dir + "/f", kTypePlainFile, kCarOk},
              {dir + "/none", 0, kCarNotFound}, {" sTdOuT ", 0, kCarNotFound}};
  for (auto& row : rows) {
    ArchiveBuilder b;
    // Type 9 is set beforehand so that a name that is not found can be seen to reset it to 0.
    b.version().name(row.name).type(9).add(kOpExists).ret();
    CarRun r(b.bytes());
    EXPECT_EQ(r.run(), row.status) << row.name;
    EXPECT_EQ(car_file_type(*r.m), row.type) << row.name;
  }
  std::filesystem::remove_all(dir);
}

TEST(CarOps, OpenForWritingRefusesDirectoryAndPlainFileTypes) {
  std::string dir = temp_dir();
  // 0 and 13 lie just outside the range 1..12, while 5 and 7 are the types refused within it. The
  // refusal must come before the file is created.
  for (uint8_t type : {0, 5, 7, 13}) {
    ArchiveBuilder b;
    b.version().name(dir + "/out").type(type).add(kOpOpenWrite).ret();
    CarRun r(b.bytes());
    EXPECT_EQ(r.run(), kCarBadType) << int(type);
    EXPECT_FALSE(std::filesystem::exists(dir + "/out"));
  }
  std::filesystem::remove_all(dir);
}

TEST(CarOps, WritesFilesWithAndWithoutTextTranslation) {
  std::string dir = temp_dir();
  struct Row {
    uint8_t version_third, type;
    bool data_sum;
    const char* expected;
  } rows[] = {{0, 3, true, "a\nb\n"}, {1, 3, true, std::string_view("a\0b\0", 4).data()},
              {0, 2, true, std::string_view("a\0b\0", 4).data()}, {0, 9, false, "a\nb\n"}};
  for (auto& row : rows) {
    ArchiveBuilder b;
    b.version({0, 0, row.version_third, 0}).name(dir + "/out").type(row.type).add(kOpOpenWrite);
    // The packet clears the flag in the reading machine only. The builder's own flag must follow,
    // or the two would disagree on where the packet after the data starts.
    if (!row.data_sum) {
      b.add(kOpClearFlags, {kCarFlagDataSum});
      b.m->flags = 0;  // the builder leaves the sum out too
    }
    b.add(kOpData, Bytes{'a', 0}).add(kOpData, Bytes{'b', 0});
    b.m->flags = kCarFlagDataSum;
    b.add(kOpSetFlags, {kCarFlagDataSum}).add(kOpClose).ret();
    CarRun r(b.bytes());
    EXPECT_EQ(r.run(), kCarOk);
    EXPECT_EQ(slurp(dir + "/out"), std::string(row.expected, 4)) << int(row.type);
  }
  std::filesystem::remove_all(dir);
}

TEST(CarOps, RemoveAndMakeDirectory) {
  std::string dir = temp_dir();
  std::ofstream(dir + "/f") << "x";
  struct Row {
    std::string name;
    uint8_t op, status;
  } rows[] = {{dir + "/f", kOpRemove, kCarOk},   {dir + "/f", kOpRemove, kCarRemoveFailed},
              {dir, kOpRemove, kCarRemoveFailed}, {" sTdOuT ", kOpRemove, kCarRemoveFailed},
              {dir + "/d", kOpMakeDir, kCarOk},  {dir + "/d", kOpMakeDir, kCarMakeDirFailed},
              {" sTdOuT ", kOpMakeDir, kCarMakeDirFailed}};
  // The rows depend on their order: the first removes "f", so the second finds it gone, and "d" is
  // made once before it is refused. By the third row the directory is empty, so its contents are
  // not the reason it cannot be removed.
  for (auto& row : rows) {
    ArchiveBuilder b;
    b.version().name(row.name).add(row.op).ret();
    CarRun r(b.bytes());
    EXPECT_EQ(r.run(), row.status) << row.name;
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/d"));

  ArchiveBuilder open;  // no removing while a file is open
  open.version().name(dir + "/g").type(2).add(kOpOpenWrite).add(kOpRemove).ret();
  CarRun r(open.bytes());
  EXPECT_EQ(r.run(), kCarRemoveWhileOpen);
  std::filesystem::remove_all(dir);
}

TEST(CarOps, SendsAFileAsDataThenCloseAndReturn) {
  std::string dir = temp_dir();
  std::string content(9000, 'q');
  content += "\n";
  std::ofstream(dir + "/f") << content;
  ArchiveBuilder b;
  b.version().name(dir + "/f").add(kOpOpenRead).add(kOpSendFile);
  // The five are the reader's version, two data packets, close and return, all sent before it
  // reads the builder's return.
  b.m->sequence += 5;  // one sequence serves both directions
  b.ret();
  CarRun r(b.bytes());
  EXPECT_EQ(r.run(), kCarOk);
  EXPECT_EQ(car_file_type(*r.m), kTypeTextPlain);  // no newline in the first 1024 bytes
  // Our version, data of 8192 and of 809 bytes, close, return.
  const Bytes& out = r.io.out;
  // A packet is a header of 4 bytes, the payload and a sum of 1 byte, so the version takes 9, the
  // close 5 and the return 6. The opcode is the second header byte, hence the + 1 below, and size
  // - 5 for the last packet, which starts at size - 6.
  ASSERT_EQ(out.size(), 9u + (4 + 8192 + 1) + (4 + 809 + 1) + 5 + 6);
  EXPECT_EQ(out[9 + 1], kOpData);
  EXPECT_EQ(out[9 + 8197 + 1], kOpData);
  EXPECT_EQ(out[9 + 8197 + 814 + 1], kOpClose);
  EXPECT_EQ(out[out.size() - 5], kOpReturn);

  ArchiveBuilder closed;  // nothing open: status 20, still close and return
  closed.version().add(kOpSendFile);
  closed.m->sequence += 3;
  closed.ret();
  CarRun c(closed.bytes());
  EXPECT_EQ(c.run(), kCarNotReading);
  EXPECT_EQ(c.io.out.size(), 9u + 5 + 6);
  std::filesystem::remove_all(dir);
}

TEST(CarOps, OpenForReadingWithAGivenType) {
  std::string dir = temp_dir();
  std::ofstream(dir + "/f") << "ab";
  struct Row {
    uint8_t type, status;
  } rows[] = {{3, kCarOk}, {4, kCarOk}, {2, kCarBadType}};
  for (auto& row : rows) {
    ArchiveBuilder b;
    // With this flag the type set by packet is used, and it must be one that reading accepts.
    b.version().name(dir + "/f").type(row.type).add(kOpSetFlags, {kCarFlagGivenType}).add(kOpOpenRead).ret();
    CarRun r(b.bytes());
    EXPECT_EQ(r.run(), row.status);
  }
  ArchiveBuilder missing;
  missing.version().name(dir + "/none").add(kOpOpenRead).ret();
  CarRun r(missing.bytes());
  EXPECT_EQ(r.run(), kCarOpenReadFailed);
  std::filesystem::remove_all(dir);
}

}  // namespace
