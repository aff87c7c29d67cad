// Target CPU modes, the stack begin and the CPU special variables.
#include "sim/cpumode.h"

#include <cstring>

#include "kernel/ctype.h"
#include "kernel/error.h"
#include "kernel/output.h"
#include "kernel/settings.h"
#include "program/process.h"
#include "program/specials.h"
#include "program/symtab.h"
#include "sim/ee.h"
#include "sim/target_addr.h"

bool vfFrameLinkModel = false;

namespace {

// Both modes give the same result, so a caller can tell them apart only by the printed line.
constexpr int kModeResult = 29;
constexpr size_t kProcessorNameMax = 12;
std::string vszRegisterTitle;

}  // namespace

void SetTargetTypes() {
  constexpr int32_t kSizes[8] = {1, 2, 2, 4, 4, 4, 4, 1};
  for (int i = 0; i < 8; ++i) vrgTargetTypeSize[i] = kSizes[i];
  // The two pointer sizes are set after the loop, so that the general table cannot overwrite them.
  vrgTargetTypeSize[ttShortPtr] = 1;
  vrgTargetTypeSize[ttLongPtr] = 2;
}

void CpuInit() {
  SpecialVar* dsc = DefineTextSpecial("$dsc", GetRes("cpu_type"));
  SpecialVar* mcs51 = DefineTextSpecial("$mcs51", "OFF");
  dsc->flags |= kSpecialRegisterValue;
  mcs51->flags |= kSpecialRegisterValue;
  vszRegisterTitle = std::string("MCS251") + " REGISTERS";
}

void CpuInitHook() {}

// Takes the target-side breakpoints out before the program ends; this
// module sets none itself.
void CpuExit() {}

const std::string& RegisterWindowTitle() { return vszRegisterTitle; }

const std::string& vrgCpuSpc(const char* variable, std::string& value) {
  SpecialVar* v = FindSpecial(variable);
  bool dsc = variable && std::strcmp(variable, "$dsc") == 0;
  bool mcs51 = variable && std::strcmp(variable, "$mcs51") == 0;
  // The message shows the variable's flags, or -1 when no such variable exists.
  if (!v || (!dsc && !mcs51)) FatalError("Unexpected entry access %d in vrgCpuSpc", v ? int(v->flags) : -1);
  if (dsc) {
    // A file name keeps its case.
    ee_select_description(value);
    v->text = value;
  } else {
    for (char& c : value)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    bool on = value == "ON";
    v->text = on ? "ON" : "OFF";
    ee_set_mcs51(on ? 1 : 0);
  }
  return v->text;
}

int SetProcessorName(const char* name) {
  std::string n = name ? name : "";
  if (n == "251B") {
    MsgPrintf("Application assumes MCS251 binary mode\n");
    return kModeResult;
  }
  if (n == "251S") {
    MsgPrintf("Application assumes MCS251 source mode\n");
    return kModeResult;
  }
  n.resize(std::min(n.size(), kProcessorNameMax));
  // The cast keeps bytes from 0x80 up from turning negative and being replaced; just control
  // characters and 0x7F become '?'.
  for (char& c : n)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  MsgPrintf("Invalid processor name: %s\n", n.c_str());
  return 0;
}

int StackBeginFLabel(uint32_t* addr) {
  Process& p = *CurProcess();
  // The search starts at module 1, so entry 0 is never examined.
  for (size_t f = 1; f < p.files.size(); ++f) {
    if (p.files[f].name != "__lc_") continue;
    long isym = p.files[f].isym;
    long end = EndSymFIsym(isym);
    for (long i = isym + 1; i < end; ++i) {
      const Symbol& s = p.syms[size_t(i)];
      if (s.st() == stLabel && std::strcmp(s.name, "__lc_bs") == 0) {
        *addr = s.value - 1;
        return 1;
      }
    }
  }
  MsgPrintf("Warning: begin of stack not specified (locator label __lc_bs)\n");
  *addr = AddrFSpace(kSpaceIdat, 7);
  return 1;
}

uint32_t StackWordFAddr(uint32_t addr) {
  uint32_t ret;
  if (vfFrameLinkModel) {
    ret = ee_read_word(addr + 2);
  } else {
    // A call pushes the low byte first, so the high byte is on top: 0x12 at addr and 0x34 at addr
    // - 1 give 0x1234.
    ret = uint32_t(ee_read_byte(addr)) << 8 | ee_read_byte(addr - 1);
  }
  // The stack holds 16 bits, so the return is taken to lie in the current 64K region: with pc
  // 0xFF0100, 0x1234 becomes 0xFF1234.
  return (CurProcess()->pc & 0xFFFF0000u) | (ret & 0xFFFF);
}
