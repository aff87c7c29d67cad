// The dialogs' tests: the kit with the debugger's resources, the kernel
// started in line mode in a fresh directory of the test's own (with its own
// pvn.ini), and the lines the dialogs hand to the kernel.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

#include "kernel/cmdfiles.h"
#include "kernel/settings.h"
#include "kernel/startup.h"
#include "ui/helpers.h"
#include "ui/registry.h"
#include "ui/kit/testing.h"
#include "ui/res/res.h"

class DialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { kit::add_resources(res::debugger_table()); }

  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(::testing::TempDir()) / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    write("pvn.ini", "");
    std::string program = TARN_BINARY_DIR "/bin/tarnwin";
    char* argv[] = {program.data(), const_cast<char*>("-nw"), nullptr};
    InitDebugger(2, argv);
    gui::set_trace([this](const std::string& line) { lines.push_back(line); });
  }

  void TearDown() override {
    gui::set_trace(nullptr);
    CloseCopyFiles();
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }

  static void write(const std::string& name, const std::string& text) { std::ofstream(name) << text; }
  static std::string read(const std::string& name) {
    std::ifstream in(name);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string dir() const { return dir_.string(); }

  // The next opening of modal dialog `number` is worked by `fn` (the kit's
  // responder keeps the first answer it was given for a number).
  void drive(int number, std::function<void(kit::Window)> fn) {
    if (!drivers_.count(number))
      kit::test::answer_dialog(number, [this, number](kit::Window d) {
        auto fn = drivers_[number];
        fn(d);
      });
    drivers_[number] = std::move(fn);
  }

  std::vector<std::string> lines;  // "run: LINE" for every line run

 private:
  std::filesystem::path dir_, old_dir_;
  std::map<int, std::function<void(kit::Window)>> drivers_;
};
