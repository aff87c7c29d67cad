// What the tests that compare tarnwin's stops with s51's share: a stop's
// registers, s51's stop reports read from its output, the text of a stop
// as the recordings hold it, and reading a recording.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/process.h"

namespace s51peer {

// One stop: pc R0-R7 ACC B PSW SP DPTR.
using Stop = std::vector<unsigned long>;

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string TempDir(const std::string& prefix) {
  std::string dir = platform::make_temp_file(prefix);
  std::remove(dir.c_str());
  platform::run_shell("mkdir '" + dir + "'");
  return dir;
}

inline unsigned long Hex(const std::string& s) { return std::stoul(s, nullptr, 16); }

// Every "Stop at" report of s51's output with the registers shown after it.
inline std::vector<Stop> S51Stops(const std::string& text) {
  std::vector<Stop> stops;
  std::regex stop(R"(Stop at 0x([0-9a-f]+):)"), regs(R"(^\s+((?:[0-9a-f]{2} ){7}[0-9a-f]{2})\s*$)"),
      acc(R"(ACC= 0x([0-9a-f]+).*B= 0x([0-9a-f]+))"), psw(R"(PSW= 0x([0-9a-f]+))"), sp(R"(^SP 0x([0-9a-f]+))"),
      dptr(R"(DPTR= 0x([0-9a-f]+))");
  std::istringstream in(text);
  std::string l;
  Stop s;
  while (std::getline(in, l)) {
    std::smatch m;
    if (std::regex_search(l, m, stop)) {
      s = {Hex(m[1].str())};
    } else if (s.size() == 1 && std::regex_match(l, m, regs)) {
      std::istringstream bytes(m[1].str());
      std::string b;
      while (bytes >> b) s.push_back(Hex(b));
    } else if (s.size() == 9 && std::regex_search(l, m, acc)) {
      s.push_back(Hex(m[1].str()));
      s.push_back(Hex(m[2].str()));
    } else if (s.size() == 11 && std::regex_search(l, m, psw)) {
      s.push_back(Hex(m[1].str()));
    } else if (s.size() == 12 && std::regex_search(l, m, sp)) {
      s.push_back(Hex(m[1].str()));
    } else if (s.size() == 13 && std::regex_search(l, m, dptr)) {
      s.push_back(Hex(m[1].str()));
      stops.push_back(s);
      s.clear();
    }
  }
  return stops;
}

// "NAME pc r0 ... r7 acc b psw sp dptr" in hex.
inline std::string Line(const std::string& name, const Stop& s) {
  std::string l = name;
  char b[16];
  for (unsigned long v : s) {
    std::snprintf(b, sizeof b, " %lx", v);
    l += b;
  }
  return l;
}

// The lines of a recording, without its comments.
inline std::vector<std::string> Recorded(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  std::string l;
  while (std::getline(in, l))
    if (!l.empty() && l[0] != '#') lines.push_back(l);
  return lines;
}

// Whether s51 and its assembler are here to run live.
inline bool Live() { return !platform::find_on_path("s51").empty() && !platform::find_on_path("sdas8051").empty(); }

// The scenarios' stops, ours and (live) s51's, each as its Line with the
// scenario's name, against the recording: s51's must still give it, ours
// must equal it. TARN_S51_RECORD=1 writes s51's stops as the recording
// first, under the heading comment.
template <typename Scenario, typename Ours, typename Theirs>
void CompareWithRecording(const std::string& prefix, const std::string& record, const std::string& heading,
                          const std::vector<Scenario>& scenarios, Ours run_ours, Theirs run_s51, size_t count) {
  std::string dir = TempDir(prefix);
  ASSERT_FALSE(dir.empty());
  bool live = Live();
  std::vector<std::string> theirs, ours;
  for (const Scenario& sc : scenarios) {
    for (const Stop& s : run_ours(sc, dir)) ours.push_back(Line(sc.name, s));
    if (live)
      for (const Stop& s : run_s51(sc, dir)) theirs.push_back(Line(sc.name, s));
  }
  platform::run_shell("rm -rf '" + dir + "'");
  if (live && std::getenv("TARN_S51_RECORD")) {
    std::ofstream out(record);
    out << "# " << heading << "\n";
    for (const std::string& l : theirs) out << l << "\n";
  }
  std::vector<std::string> recorded = Recorded(record);
  ASSERT_EQ(recorded.size(), count);
  if (live) {
    EXPECT_EQ(theirs, recorded) << "s51 no longer gives the recorded stops";
  }
  EXPECT_EQ(ours, recorded);
}

}  // namespace s51peer
