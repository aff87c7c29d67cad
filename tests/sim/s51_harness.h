// Differential testing of the core in MCS51 mode against SDCC's s51: 8051
// programs (hand-written or generated from a seed) are assembled with
// sdas8051/sdld, run in `s51 -t 8052` up to the label `done` from a filled
// memory, and the internal RAM, the SFRs, external-data windows and the
// clock count are compared with ours. Recordings of s51's results let the
// comparison run without the peers.
#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace s51diff {

struct Window {
  uint32_t first;
  std::vector<uint8_t> bytes;
};

// What one run leaves behind.
struct Result {
  std::vector<uint8_t> iram;     // 0x00-0xFF
  std::map<int, uint8_t> sfr;    // the compared SFRs
  std::vector<Window> xram;      // the compared external-data windows
  uint64_t clocks = 0;           // s51 clocks: 12 per machine cycle
};

// A program with everything needed to run it on either side.
struct Case {
  std::string name;
  std::string source;               // assembler text
  std::vector<uint8_t> image = {};      // code from address 0
  uint32_t stop = 0;                    // address of `done`
  std::vector<uint8_t> iram_fill = {};  // 256 bytes
  std::vector<Window> xram_fill = {};   // also the compared windows
  std::vector<int> sfrs = {};           // compared SFR addresses
};

// Generated straight-line programs: every base-page opcode but the A5
// prefix, with forward skips, calls, table reads and stack traffic.
std::string random_program(uint32_t seed);

// Builds a case from assembler text: image and stop address from the
// assembler, fills from the name, windows and SFRs from `;!` lines
// (";! xram 0x1200 0x12ff", ";! sfr 0x90"). Empty message on success.
std::string assemble(Case& c);
bool have_assembler();
bool have_s51();

// Runs s51 on the case; empty message on success.
std::string run_s51(const Case& c, Result& out);
// Runs our core in MCS51 mode on the case; adds the opcodes it executed.
Result run_ours(const Case& c, std::bitset<256>* opcodes = nullptr);

// Lists the differences (empty when equal).
std::string compare(const Result& expected, const Result& actual);

// Recorded cases: the case's image and fills with s51's result.
std::string write_record(const Case& c, const Result& r);
bool read_record(const std::string& text, Case& c, Result& r, std::string& error);

// Where the corpus lives in the source tree.
std::string corpus_dir();
std::vector<std::string> hand_programs();  // names of *.asm under corpus_dir()/programs
constexpr int kRandomPrograms = 48;
std::string random_name(int i);  // "random-NN"
uint32_t random_seed(int i);

}  // namespace s51diff
