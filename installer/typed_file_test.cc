#include "installer/typed_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "installer/block_file.h"

namespace {

uint8_t detect(const std::string& s, std::string_view name = "f") {
  return tf_detect(reinterpret_cast<const uint8_t*>(s.data()), s.size(), name);
}

TEST(TypedFile, DetectsTypeFromFirstBytes) {
  std::string module = std::string("\x02\x01VLOBJ\x05main1", 13) + std::string(40, ' ');
  struct Row {
    std::string data;
    const char* name;
    uint8_t type;
  } rows[] = {
      {"a\nb\n", "f", kTypeTextLines},
      {"ab", "f", kTypeTextPlain},
      {std::string("a\0b", 3), "f", kTypeBinary},
      {"", "f", kTypeTextPlain},
      {"\x7f" "ELF\x02\x01", "f", kTypeExecutable},
      {"MZ\x90", "tool.OBJ", kTypeObject},
      {"MZ\x90", "tool.exe", kTypeExecutable},
      {"#!/bin/sh\n", "f", kTypeText},
      {"#!", "f", kTypeBinary},  // text without newlines
      {std::string("\xe0\x06", 2), "f", kTypeObject},
      {module, "f", kTypeObjectModule},
      {module.substr(0, 47), "f", kTypeTextPlain},
  };
  for (const auto& row : rows) EXPECT_EQ(detect(row.data, row.name), row.type) << row.data;
}

class TypedFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/typed-XXXXXX";
    dir = ::mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string write(const std::string& name, const std::string& data) {
    std::ofstream(dir + "/" + name, std::ios::binary) << data;
    return dir + "/" + name;
  }
  std::string dir;
};

TEST_F(TypedFileOnDisk, OnlyTheFirst1024BytesDecideAndAllAreRead) {
  std::string late_nul = std::string(1024, 'a') + '\n' + std::string(1, '\0');
  TypedFile f;
  ASSERT_TRUE(tf_open_read(f, write("late", late_nul), 0));
  EXPECT_EQ(f.type, kTypeTextPlain);
  std::string back(2000, '?');
  size_t got = 0;
  for (long n; (n = tf_read(f, reinterpret_cast<uint8_t*>(back.data()) + got, back.size() - got)) > 0;)
    got += static_cast<size_t>(n);
  EXPECT_EQ(back.substr(0, got), late_nul);
  EXPECT_TRUE(tf_close(f));

  ASSERT_TRUE(tf_open_read(f, write("nul", std::string("ab\0", 3)), 0));
  EXPECT_EQ(f.type, kTypeBinary);
  tf_close(f);
  EXPECT_FALSE(tf_open_read(f, dir + "/none", 0));
}

TEST_F(TypedFileOnDisk, TranslatesNewlinesOfTextTypesWhenAsked) {
  std::string path = write("t", "a\nb\n");
  for (auto [type, translate, expected] : {std::tuple{3, 0, std::string("a\0b\0", 4)},
                                           {9, 0, std::string("a\0b\0", 4)},
                                           {3, 1, std::string("a\nb\n")},
                                           {4, 0, std::string("a\nb\n")}}) {
    TypedFile f;
    f.translate = translate;
    ASSERT_TRUE(tf_open_read(f, path, static_cast<uint8_t>(type)));
    std::string back(8, '?');
    long n = tf_read(f, reinterpret_cast<uint8_t*>(back.data()), back.size());
    EXPECT_EQ(back.substr(0, n > 0 ? n : 0), expected) << type << translate;
    tf_close(f);
  }
}

TEST_F(TypedFileOnDisk, BlockFileBuffersReadsAndWrites) {
  auto f = bf_create(3);
  ASSERT_TRUE(f);
  ASSERT_TRUE(bf_open_write(*f, dir + "/b"));
  const uint8_t data[] = {'1', '2', '3', '4', '5', '6', '7'};
  EXPECT_EQ(bf_write(*f, data, 7), 7);
  EXPECT_TRUE(bf_close(*f));
  ASSERT_TRUE(bf_open_read(*f, dir + "/b"));
  uint8_t back[10];
  EXPECT_EQ(bf_read(*f, back, 10), 7);
  EXPECT_EQ(std::string(back, back + 7), "1234567");
  EXPECT_EQ(bf_read(*f, back, 10), 0);
  // Writing into a file opened for reading fails at the flush.
  EXPECT_EQ(bf_write(*f, data, 2), 2);
  EXPECT_FALSE(bf_flush(*f));
  EXPECT_FALSE(bf_close(*f));
  EXPECT_FALSE(bf_open_read(*f, dir + "/none"));
}

}  // namespace
