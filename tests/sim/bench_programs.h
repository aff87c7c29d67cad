// The two 8051 programs of the speed benchmark, shared by the benchmark and
// by the differential test that pins what they leave behind. Code runs from
// the reset address; `done` is the last instruction, an SJMP to itself.
#pragma once

#include <cstdint>
#include <vector>

namespace simbench {

struct Program {
  const char* name;
  std::vector<uint8_t> code;
  int passes;  // runs a timed figure takes, so that it covers some 10 million instructions
};

// mov r2,#160 / l2: mov r1,#250 / l1: mov r0,#250 / l0: djnz r0,l0 /
// djnz r1,l1 / djnz r2,l2 / done: sjmp done
inline const Program kDjnz = {"djnz loop", {0x7A, 160, 0x79, 250, 0x78, 250, 0xD8, 0xFE, 0xD9,
                                            0xFA, 0xDA, 0xF6, 0x80, 0xFE},
                                  1};

// mov r3,#0 (256 passes) / o: mov r2,#250 / l: mov psw,#8 / inc r0 / mov a,0x08 /
// add a,b / mov psw,#0 / xch a,0x09 / setb 0xE0 / push acc / pop b /
// mov dpl,a / anl 0x30,#0x7f / djnz r2,l / djnz r3,o / done: sjmp done
inline const Program kMixed = {"mixed loop",
                               {0x7B, 0,    0x7A, 250,  0x75, 0xD0, 0x08, 0x08, 0xE5,
                                0x08, 0x25, 0xF0, 0x75, 0xD0, 0x00, 0xC5, 0x09, 0xD2,
                                0xE0, 0xC0, 0xE0, 0xD0, 0xF0, 0xF5, 0x82, 0x53, 0x30,
                                0x7F, 0xDA, 0xE6, 0xDB, 0xE2, 0x80, 0xFE},
                               13};

inline uint32_t done_address(const Program& p) { return 0xFF0000 + uint32_t(p.code.size()) - 2; }

}  // namespace simbench
