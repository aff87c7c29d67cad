/*
 * Runs Extract on a stored archive and on archives built packet by packet, each test in a fresh
 * temporary root. The fixture writes the archive beside the destination, extracts it and records
 * the names reported as progress. The tests compare the result and the files made, and those for
 * damaged archives and escaping names also check that nothing beside the destination changed.
 */
#include "installer/extract.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdlib.h>

#include "installer/archive/car_testing.h"

namespace fs = std::filesystem;

namespace {

const char* const kGoldenPath = TARN_SOURCE_DIR "/tests/installer/golden.car";

Bytes golden() {
  std::ifstream f(kGoldenPath, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

std::string slurp(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Every file and directory under `root`, relative, sorted.
std::vector<std::string> tree(const fs::path& root) {
  std::vector<std::string> out;
  for (auto& e : fs::recursive_directory_iterator(root)) out.push_back(fs::relative(e.path(), root).string());
  // Directory iteration has no fixed order, so the list is sorted before it is compared.
  std::sort(out.begin(), out.end());
  return out;
}

// A fresh directory holding the destination "dest" and, beside it, a
// sibling "outside" that archives aim at.
class ExtractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/extract-XXXXXX";
    root = ::mkdtemp(pattern);
    dest = root / "dest";
    fs::create_directory(dest);
    fs::create_directory(root / "outside");
    std::ofstream(root / "outside" / "keep") << "kept";
  }
  void TearDown() override { fs::remove_all(root); }

  // The archive lies in the root, so "a.car" belongs to the expected top level. An empty `to`
  // means the plain destination.
  int extract(const Bytes& archive, std::string to = "") {
    std::ofstream(root / "a.car", std::ios::binary).write(reinterpret_cast<const char*>(archive.data()), archive.size());
    names.clear();
    return Extract((root / "a.car").string(), to.empty() ? dest.string() : to,
                   [this](const std::string& n) { names.push_back(n); });
  }
  void expect_outside_untouched() {
    EXPECT_EQ(tree(root / "outside"), std::vector<std::string>{"keep"});
    EXPECT_EQ(slurp(root / "outside" / "keep"), "kept");
    std::vector<std::string> top = tree(root);
    // Only entries below the two directories are dropped. What remains is the top level of the
    // root, where a stray or temporary file would show up.
    top.erase(std::remove_if(top.begin(), top.end(), [](const std::string& p) {
      return p.starts_with("dest/") || p.starts_with("outside/");
    }), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"a.car", "dest", "outside"}));
  }

  fs::path root, dest;
  std::vector<std::string> names;
};

TEST_F(ExtractTest, GoldenArchiveUnpacksWithOrWithoutTrailingSlash) {
  for (std::string to : {dest.string(), dest.string() + "/"}) {
    // The destination is emptied so that the second round cannot pass on files left by the first.
    fs::remove_all(dest);
    fs::create_directory(dest);
    EXPECT_EQ(extract(golden(), to), 0);
    EXPECT_EQ(tree(dest), (std::vector<std::string>{"doc", "doc/readme.txt"}));
    EXPECT_EQ(slurp(dest / "doc/readme.txt"), "hi\n");
    EXPECT_EQ(names, (std::vector<std::string>{"doc", "doc/readme.txt"}));
  }
}

TEST_F(ExtractTest, DamagedArchivesGiveTheirResult) {
  Bytes g = golden();
  auto changed = [&](size_t at, uint8_t v) {
    Bytes b = g;
    b[at] = v;
    return b;
  };
  // A packet ends at byte 70. 72 stops two bytes into the next header of 4, and 75 one byte into
  // its payload. The cut at 70 also gives -8, since an archive that ends before its return shows
  // as a short header.
  auto cut = [&](size_t n) { return Bytes(g.begin(), g.begin() + n); };
  ArchiveBuilder op7_first;
  op7_first.name("x").ret();
  ArchiveBuilder other_version;
  other_version.version({1, 0, 1, 0}).ret();
  Bytes long_length = g;  // the second packet claims 8193 bytes
  // The first packet takes bytes 0 to 8, so the second has its length at 11 and 12, high byte
  // first: 0x20 * 256 + 1 = 8193.
  long_length[11] = 0x20;
  long_length[12] = 0x01;
  ArchiveBuilder op33;
  op33.version().add(33).ret();
  ArchiveBuilder no_file;
  no_file.version().add(kOpData, bytes_of("x")).ret();

  // Negative results are machine statuses mapped by Extract, while 3 and 19 are statuses passed on
  // as they are. The byte 0x83 is one more than 130, the sequence number that the first packet
  // must carry.
  struct Row {
    const char* name;
    Bytes archive;
    int result;
  } rows[] = {
      {"first sum a5", changed(8, 0xa5), -3},
      {"cut inside the data payload", cut(75), -8},
      {"cut inside a header", cut(72), -8},
      {"cut at a packet boundary", cut(70), -8},
      {"empty file", {}, -8},
      {"first byte 83", changed(0, 0x83), -7},
      {"op 7 before the version", op7_first.bytes(), -9},
      {"version 01 00 01 00", other_version.bytes(), -9},
      {"length 8193", long_length, -3},
      {"opcode 33", op33.bytes(), 3},
      {"data with no file open", no_file.bytes(), 19},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(extract(row.archive), row.result) << row.name;
    expect_outside_untouched();
  }
  EXPECT_EQ(Extract((root / "none.car").string(), dest.string(), {}), -2);
}

TEST_F(ExtractTest, NamesCannotLeaveTheDestination) {
  std::string outside = (root / "outside" / "x").string();
  // The full run of packets for one file. The refusal comes at the disk form, so the open and the
  // data after it are not reached.
  auto through_disk_form = [](const std::string& name) {
    ArchiveBuilder b;
    b.version().name(name).type(2).add(kOpDiskForm).add(kOpOpenWrite).add(kOpData, bytes_of("bad")).add(kOpClose).ret();
    return b.bytes();
  };
  // Without the disk form no name is recorded as made, so the first operation that touches the
  // disk ends the run.
  auto named_only = [](const std::string& name, std::initializer_list<uint8_t> ops) {
    ArchiveBuilder b;
    b.version().name(name).type(2);
    for (uint8_t op : ops) op == kOpData ? b.add(op, bytes_of("bad")) : b.add(op);
    return b.ret().bytes();
  };
  // The disk form leaves "outside/x" under the destination, and stripping turns it into "x". That
  // no longer equals the recorded name, so the open is refused.
  ArchiveBuilder stripped;  // a made name, then its directory stripped away
  stripped.version().name("outside/x").type(2).add(kOpDiskForm).add(kOpStripDir).add(kOpOpenWrite).ret();

  struct Row {
    const char* name;
    Bytes archive;
  } rows[] = {
      {"../x", through_disk_form("../outside/x")},
      {"doc/../../x", through_disk_form("doc/../../outside/x")},
      {"..", through_disk_form("..")},
      {"absolute", through_disk_form(outside)},
      {"absolute with no disk form", named_only(outside, {kOpOpenWrite, kOpData})},
      {"standard output", named_only(" sTdOuT ", {kOpOpenWrite, kOpData})},
      {"dash", named_only("-", {kOpOpenWrite, kOpData})},
      {"make directory with no disk form", named_only((root / "outside" / "d").string(), {kOpMakeDir})},
      {"remove with no disk form", named_only((root / "outside" / "keep").string(), {kOpRemove})},
      {"open for reading with no disk form", named_only((root / "outside" / "keep").string(), {kOpOpenRead})},
      {"stripped after the disk form", stripped.bytes()},
      // Relative names with no disk form would act on the current
      // directory, which is "outside" here.
      {"relative make directory with no disk form", named_only("x", {kOpMakeDir})},
      {"relative remove with no disk form", named_only("keep", {kOpRemove})},
      {"relative open with no disk form", named_only("x", {kOpOpenWrite, kOpData})},
  };
  fs::path cwd = fs::current_path();
  fs::current_path(root / "outside");
  // Output is captured because the " sTdOuT " and "-" rows would show their data there if they
  // were opened.
  testing::internal::CaptureStdout();
  for (const auto& row : rows) {
    EXPECT_EQ(extract(row.archive), -4) << row.name;
    expect_outside_untouched();
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The old directory is restored before TearDown removes the current one.
  fs::current_path(cwd);
}

TEST_F(ExtractTest, FailedFileIsRemovedAtClose) {
  ArchiveBuilder b;
  b.version().name("f").type(2).add(kOpDiskForm).add(kOpOpenWrite).add(kOpData, bytes_of("x"));
  // The status is set after the open, because opening resets it to 0. The close then sees 12,
  // deletes the temporary file instead of renaming it to "f", and ends the run with 12.
  b.add(kOpSetStatus, {12}).add(kOpClose).ret();
  EXPECT_EQ(extract(b.bytes()), 12);
  EXPECT_FALSE(fs::exists(dest / "f"));
}

TEST_F(ExtractTest, AnswersCannotBeWrittenIntoTheArchive) {
  ArchiveBuilder b;
  // Asking for the status makes the machine send a packet to its stream, which is the archive
  // opened for reading only. The flush fails, the end-test reports it as the end of the stream,
  // and that status is passed on unmapped.
  b.version().add(kOpGetStatus).ret();
  EXPECT_EQ(extract(b.bytes()), kCarEndOfStream);
}

}  // namespace
