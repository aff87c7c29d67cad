// The execution environment on the simulator, set-up side: creating and
// tearing down the simulator with its memory map and trace buffer, target
// memory and registers by debugger address, code and data breakpoint marks
// with the access callbacks that report marked bytes, the guard that holds
// a break signal during a memory operation, and the emulator services that
// the simulator answers with constant results.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "kernel/error.h"
#include "kernel/host.h"
#include "kernel/output.h"
#include "kernel/settings.h"
#include "objlib/eel_load.h"
#include "objlib/eel_model.h"
#include "program/process.h"
#include "sim/core/core.h"
#include "sim/ee.h"
#include "sim/ee_map.h"
#include "sim/ee_state.h"
#include "sim/regfile.h"
#include "sim/regs.h"
#include "sim/space.h"
#include "sim/target_addr.h"

// The one instance that the functions below share: the simulator pointer, the trace buffer, the
// data breakpoint list and the state counters. sim can be null, before ee_init and after ee_exit,
// so code that needs a simulator goes through EeSim or tests the pointer itself.
EeState vEe;
// The access callbacks only OR bits in: 1 for a code mark met by a fetch, 2 for a data hit. One
// fetch can leave 3.
uint16_t ee_stop_flags = 0;

namespace {

// Special function registers sit at this base in the simulator's linear space, so PSW at SFR
// address 0xD0 is linear 0x4000D0.
constexpr uint32_t kSfrBase = 0x400000;
constexpr uint32_t kPsw = 0x4000D0, kAcc = 0x4000E0;
// These overlap: kDpx is four bytes from 0x38, most significant first, so its low word at 0x3A is
// kDptr. Writing one changes what the other reads.
constexpr uint32_t kDptr = 0x40003A, kSp = 0x40003E, kDpx = 0x400038;

// The guard: a break signal during a memory operation is held and handed
// to the previous handler afterwards.
SigHandler guard_previous = nullptr;
// Nesting count; only the outermost begin and end swap the signal handler.
int guard_depth = 0;
bool guard_noted = false;

// Installs itself again first, because on platforms where delivery resets a handler to the
// default, a second break in the same operation would end the program. It only notes the break, so
// several breaks in one operation become one.
void GuardHandler(int) {
  SetSigHandler(kSigInt, GuardHandler);
  guard_noted = true;
}

void KeyboardHook() {}

// The simulator goes first because it holds pointers into the trace buffer. Swapping with an empty
// vector gives the memory back, which clear() need not do.
void FreeSimulator() {
  if (vEe.sim) sim_destroy(vEe.sim);
  vEe.sim = nullptr;
  std::vector<uint32_t>().swap(vEe.trace);
}

// The parts of ee_init and ee_reinit after the simulator exists.
void SetUpSimulator() {
  if (build_memory_map(vEe.sim, MsgPrintf) != 0) ReportError("cannot initialize simulator");
  if (sim_core_init(vEe.sim) != 0) ReportError("no room, cannot initialize simulator");
  // A negative setting counts as 0 and gives an empty buffer, with begin, position and end equal.
  int n = std::max(GetResInt("init_ctrace_max"), 0);
  try {
    vEe.trace.assign(size_t(n), 0);
  } catch (const std::bad_alloc&) {
    ReportError("no room for trace buffer");
  }
  sim_state* s = vEe.sim;
  // The simulator keeps raw pointers into the vector, so vEe.trace must not be resized without
  // setting these again.
  s->trace_begin = vEe.trace.data();
  s->trace_pos = vEe.trace.data();
  s->trace_end = vEe.trace.data() + n;
  s->trace_wraps = 0;
  EeTraceRestart();
  s->states = 0;
  // Zeroed together with the simulator's counter; otherwise the drop to 0 would look like a 32-bit
  // wrap in EeNoteStates.
  vEe.states_high = vEe.states_seen = 0;
  // A new simulator keeps the MCS51 switch in force.
  sim_set_cpu_mode(s, vEe.mcs51 ? 0 : 1);
  // The reset comes after the mode switch, as in ee_set_mcs51, since the core takes up its opcode
  // arrangement at a reset.
  sim_core_reset(s);
}

void CreateSimulator() {
  vEe.sim = sim_create(ee_read_hit, ee_write_hit, ee_fetch_hit);
  if (!vEe.sim) ReportError("no room");
}

uint8_t ReadLinearByte(uint32_t linear) {
  uint8_t b;
  EeReadLinear(linear, &b, 1);
  return b;
}

// n bytes (1-4), most significant first, at a linear address.
uint32_t ReadLinearBig(uint32_t linear, int n) {
  uint8_t b[4];
  EeReadLinear(linear, b, uint32_t(n));
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | b[i];
  return v;
}

void WriteLinearBig(uint32_t linear, uint32_t value, int n) {
  uint8_t b[4];
  // With n = 2 and value 0x1234 the shifts are 8 and 0, which stores 12 34. Bits above the width
  // are dropped.
  for (int i = 0; i < n; ++i) b[i] = uint8_t(value >> (8 * (n - 1 - i)));
  EeWriteLinear(linear, b, uint32_t(n));
}

// The same by debugger address, inside the guard.
void WriteBig(uint32_t addr, uint32_t value, int n) {
  ee_guard_begin();
  WriteLinearBig(EeLinear(addr), value, n);
  ee_guard_end();
}

uint32_t ReadBig(uint32_t addr, int n) {
  ee_guard_begin();
  uint32_t v = ReadLinearBig(EeLinear(addr), n);
  ee_guard_end();
  return v;
}

// The long flag wins over the word flag; with neither the register is one byte.
int Width(uint8_t flags) { return flags & kRegLong ? 4 : flags & kRegWord ? 2 : 1; }

// The byte of a bit register's address (the sfr byte address * 8 + bit).
uint32_t BitByte(uint32_t addr) { return (addr & 0xF8000000u) | ((addr & 0x07FFFFFFu) >> 3); }

const char* AccessName(uint32_t addr, int n) {
  const char* name = RegNameFAddr(addr);
  return name ? name : Regs().bare[size_t(n)];
}

// Kind 1: the register bank that PSW selects.
uint32_t BankAddress(int n, int* width) {
  // PSW bits 3 and 4 are the bank number times 8, so the masked value is already the bank's first
  // address. With PSW = 0x10, register 11 is the byte at 0x10 + 3 = 0x13. The byte, word and long
  // registers below are views of the same eight bytes.
  uint32_t base = ReadLinearByte(kPsw) & 0x18;
  if (n >= 8 && n <= 15) {
    *width = 1;
    return base + uint32_t(n - 8);
  }
  if (n >= 16 && n <= 19) {
    *width = 2;
    return base + 2u * uint32_t(n - 16);
  }
  *width = 4;
  // Takes any other index as a long register, so callers check IsBankRegister first. 20 and 21
  // give offsets 0 and 4.
  return base + 4u * uint32_t(n - 20);
}

bool IsBankRegister(int n) { return n >= 8 && n <= 21; }

// Returns 0 so that a read can pass it straight on as its result.
uint32_t UnknownRegister(int n) {
  MsgPrintf("Unknown register accessed (index=%d).\n", n);
  return 0;
}

// A state counter the user sets starts the 64-bit count afresh.
void SetStates(uint32_t value) {
  if (vEe.sim) vEe.sim->states = value;
  vEe.states_high = 0;
  // Without this, setting the counter to 100 after 5000 had been seen would be taken for a wrap
  // and add 2^32 to the total.
  vEe.states_seen = value;
}

// Access 0 is read, 1 is write, and other values count as both. ClearMask gives the matching AND
// mask: 0xF9 is the complement of 6, so bit 0, the code mark, survives.
uint8_t DataMark(int access) { return access == 0 ? SIM_MARK_READ : access == 1 ? SIM_MARK_WRITE : 6; }
uint8_t ClearMask(int access) { return access == 0 ? 0xFD : access == 1 ? 0xFB : 0xF9; }

}  // namespace

// Creates a missing simulator on demand, but only once ee_init has completed; before that the
// result is null. As ee_exit leaves the initialised flag set, a later access through here builds a
// new simulator.
sim_state* EeSim() {
  if (!vEe.sim && vEe.initialised) ee_init();
  return vEe.sim;
}

uint32_t EeLinear(uint32_t addr) {
  // The top five bits of a debugger address name the space and the low 27 are the offset in it.
  // The final mask keeps the result inside the simulator's address range.
  int space = int(addr >> 27);
  uint32_t offset = addr & 0x07FFFFFFu;
  if (space == kSpaceSfr) return (kSfrBase + offset) & SIM_ADDR_MASK;
  return LinFAddr(addr) & 0x07FFFFFFu & SIM_ADDR_MASK;
}

// With no simulator to be had, reads deliver 0xFF bytes and EeWriteLinear drops its data, so
// callers need no test of their own.
void EeReadLinear(uint32_t linear, uint8_t* buffer, uint32_t n) {
  if (EeSim())
    sim_read_bytes(vEe.sim, linear & SIM_ADDR_MASK, buffer, n);
  else
    std::memset(buffer, 0xFF, n);
}

void EeWriteLinear(uint32_t linear, const uint8_t* buffer, uint32_t n) {
  if (EeSim()) sim_write_bytes(vEe.sim, linear & SIM_ADDR_MASK, buffer, n);
}

// Extends the simulator's 32-bit state counter. A value below the last one seen means one wrap:
// seen 0xFFFFFFF0, now 0x10, adds one to the high half. It has to run at least once per 2^32
// states, since two wraps between calls would count as one.
void EeNoteStates() {
  if (!vEe.sim) return;
  if (vEe.sim->states < vEe.states_seen) ++vEe.states_high;
  vEe.states_seen = vEe.sim->states;
}

uint64_t EeStates64() {
  uint32_t now = vEe.sim ? vEe.sim->states : 0;
  // Adds a wrap that EeNoteStates has not recorded yet, without storing it, so repeated calls do
  // not count it twice.
  uint64_t high = vEe.states_high + (now < vEe.states_seen ? 1 : 0);
  return high << 32 | now;
}

// Set-up and tear-down.

void ee_init() {
  KeyboardHook();
  if (!vEe.description_loaded) ee_load_description(0);
  CreateSimulator();
  SetUpSimulator();
  vEe.initialised = true;
}

void ee_reinit() {
  // Comes before FreeSimulator so that a description error, which leaves by exception, does not
  // take the existing simulator down.
  ee_load_description(0);
  FreeSimulator();
  CreateSimulator();
  SetUpSimulator();
  vEe.initialised = true;
}

namespace {

// The description reader's messages: nothing for verbose ones, else the
// file, the text and the level's name.
void DescriptionMessage(int level, const char* context, const char* text) {
  static constexpr const char* kLevels[] = {"Verbose", "Warning", "Error", "Fatal"};
  if (level <= 0) return;
  if (context && *context) MsgPrintf("%s: ", context);
  // Levels above 3 are shown as Fatal, which keeps the index inside the table.
  MsgPrintf("%s (%s)\n", text, kLevels[std::min(level, 3)]);
}

}  // namespace

// Drops the loaded model and reads the one for cpu_type, with "251" as the default. Failures leave
// through ReportError with description_loaded still false, so ee_init will try the load again.
void ee_load_description(int announce) {
  // What a failed load left behind goes too, or the next load adds to it.
  eel_free_model();
  vEe.description_loaded = false;
  if (!*GetRes("cpu_type")) DefineRes("cpu_type", "251");
  std::string cpu = GetRes("cpu_type");
  char name[16];
  // At most eight characters of the name are used; with ".dsc" and the terminator that is 13
  // bytes, which fits the buffer.
  std::snprintf(name, sizeof name, "%.8s.dsc", cpu.c_str());
  // The description found first is read again from where it was found,
  // whichever directory a program load has moved to since.
  auto found = vEe.description_paths.find(cpu);
  bool again = found != vEe.description_paths.end();
  int result = eel_load_description(again ? found->second.c_str() : name, DescriptionMessage, nullptr);
  switch (result) {
    case 0:
      vEe.description_loaded = true;
      if (!again) {
        std::error_code error;
        // Stored as an absolute path because a relative one would stop working after a change of
        // directory.
        vEe.description_paths[cpu] = std::filesystem::absolute(eel_dsc_file_name(), error).string();
      }
      // A name that loads is the one the settings file keeps.
      DefineRes("cpu_type", cpu.c_str());
      if (announce) MsgPrintf("Using description file '%s'\n", eel_dsc_file_name());
      break;
    // The user error ends the line itself.
    case 2: ReportError("Cannot open description file '%s'", name);
    case 3: ReportError("Not enough memory");
    default: ReportError("Incorrect description file '%s'", name);
  }
}

void ee_select_description(const std::string& cpu) {
  std::string before = GetRes("cpu_type");
  DefineResForRun("cpu_type", cpu.c_str());
  // Before ee_init only the setting changes; the load follows when ee_init runs.
  if (!vEe.initialised) return;
  try {
    ee_load_description(0);
  } catch (const UserError&) {
    // The failed load has already freed the old model, so the earlier name is restored and loaded
    // again before the error is passed on.
    DefineResForRun("cpu_type", before.c_str());
    ee_load_description(0);
    throw;
  }
}

void ee_exit() {
  FreeSimulator();
  if (vEe.description_loaded) {
    eel_free_model();
    vEe.description_loaded = false;
  }
}

void ee_disconnect() {}

void ee_show_map() {
  const char* title = nullptr;
  ee_product_names(nullptr, nullptr, nullptr, &title);
  MsgPrintf("%s\n", title);
  if (EeSim()) sim_dump_map(vEe.sim, [](const char* text) { MsgPrintf("%s", text); });
}

const char* ee_product_names(const char** program, const char** title, const char** title2,
                             const char** simulator) {
  // Each output pointer may be null when the caller does not want that name.
  static const char* kTitle = "Pervane MCS251";
  if (program) *program = "tarnwin";
  if (title) *title = kTitle;
  if (title2) *title2 = kTitle;
  if (simulator) *simulator = "Pervane MCS251 Simulator";
  return kTitle;
}

// Guard.

void ee_guard_begin() {
  if (guard_depth++ > 0) return;
  guard_noted = false;
  guard_previous = SetSigHandler(kSigInt, GuardHandler);
}

void ee_guard_end() {
  // An end without a begin is ignored, and an inner end only lowers the count.
  if (guard_depth == 0 || --guard_depth > 0) return;
  // The previous handler is back in place before it is called, so it runs outside the guard. If it
  // was null or kSigIgnore, the held break is dropped.
  SetSigHandler(kSigInt, guard_previous);
  if (guard_noted) {
    guard_noted = false;
    if (guard_previous && guard_previous != kSigIgnore) guard_previous(kSigInt);
  }
}

// Memory.

void ee_read_block(uint32_t addr, void* buffer, long n) {
  if (n <= 0) return;
  ee_guard_begin();
  EeReadLinear(EeLinear(addr), static_cast<uint8_t*>(buffer), uint32_t(n));
  ee_guard_end();
}

void ee_write_block(uint32_t addr, const void* buffer, long n) {
  if (n <= 0) return;
  ee_guard_begin();
  EeWriteLinear(EeLinear(addr), static_cast<const uint8_t*>(buffer), uint32_t(n));
  ee_guard_end();
}

uint32_t ee_read_long(uint32_t addr) { return ReadBig(addr, 4); }
uint16_t ee_read_word(uint32_t addr) { return uint16_t(ReadBig(addr, 2)); }
uint8_t ee_read_byte(uint32_t addr) { return uint8_t(ReadBig(addr, 1)); }
void ee_write_long(uint32_t addr, uint32_t value) { WriteBig(addr, value, 4); }
void ee_write_word(uint32_t addr, uint16_t value) { WriteBig(addr, value, 2); }
void ee_write_byte(uint32_t addr, uint8_t value) { WriteBig(addr, value, 1); }

void ee_copy_block(uint32_t dest, uint32_t source, long n) {
  uint8_t buffer[256];
  ee_guard_begin();
  // Both addresses are translated once and then advance linearly, whatever the spaces of the two
  // blocks. The guard covers the whole copy, so a break is delivered only after the last piece.
  uint32_t to = EeLinear(dest), from = EeLinear(source);
  while (n > 0) {
    uint32_t piece = uint32_t(std::min<long>(n, long(sizeof buffer)));
    EeReadLinear(from, buffer, piece);
    EeWriteLinear(to, buffer, piece);
    from += piece;
    to += piece;
    n -= long(piece);
  }
  ee_guard_end();
}

// Registers.

uint32_t ee_read_register(int n) {
  // Called for its side effect: the cases below use vEe.sim directly, and this creates the
  // simulator if that is possible.
  EeSim();
  const RegTable& regs = Regs();
  if (n < 0 || n >= regs.count) return UnknownRegister(n);
  uint8_t f = regs.entries[size_t(n)].flags;
  uint32_t a = regs.entries[size_t(n)].addr;
  if ((f & kRegMarkR) && !(f & kRegMarkW)) {
    MsgPrintf("No read access: register \"%s\" at address %s\n", AccessName(a, n), SzFAddr(a));
    return 0;
  }
  switch (f & kRegKindMask) {
    case kRegKindMemory:
      if (f & kRegBit) {
        // The address holds byte address * 8 + bit. For PSW.7 the offset is 0xD0 * 8 + 7 = 0x687:
        // shifted right by 3 it gives 0xD0, and its low three bits give 7.
        uint32_t byte = ReadBig(BitByte(a), 1);
        return (byte >> (a & 7)) & 1;
      }
      return ReadBig(a, Width(f));
    case kRegKindBank: {
      if (!IsBankRegister(n)) return UnknownRegister(n);
      int width = 1;
      uint32_t addr = BankAddress(n, &width);
      return ReadLinearBig(addr, width);
    }
    case kRegKindFixed:
      switch (n) {
        case 0: return ReadLinearByte(kAcc);
        case 1: return (ReadLinearByte(kPsw) >> 7) & 1;
        case 2: return ReadLinearBig(kDptr, 2);
        case 3: return vEe.sim ? vEe.sim->pc : 0;
        case 4: return ReadLinearBig(kSp, 2);
        case 6: return vEe.sim ? vEe.sim->states : 0;
        case 7: return vEe.sim ? vEe.sim->limit : 0xFFFFFFFF;
        case 57:
          if (!vEe.sim) return 0;
          // Index 57 depends on the mode: a separate counter in MCS51 mode, otherwise the same one
          // as index 6. ee_write_register makes the same choice.
          return vEe.mcs51 ? vEe.sim->other_states : vEe.sim->states;
        case 60: return ReadLinearBig(kDpx, 4);
        default: return UnknownRegister(n);
      }
    default: return UnknownRegister(n);
  }
}

int ee_write_register(int n, uint32_t value) {
  EeSim();
  const RegTable& regs = Regs();
  if (n < 0 || n >= regs.count) {
    UnknownRegister(n);
    return 0;
  }
  uint8_t f = regs.entries[size_t(n)].flags;
  uint32_t a = regs.entries[size_t(n)].addr;
  if ((f & kRegMarkW) && !(f & kRegMarkR))
    MsgPrintf("No write access: register \"%s\" at address %s\n", AccessName(a, n), SzFAddr(a));
  switch (f & kRegKindMask) {
    case kRegKindMemory:
      if (f & kRegBit) {
        // Read, change and write back, so the other seven bits of the byte keep their values. Any
        // nonzero value sets the bit.
        uint32_t byte = ReadBig(BitByte(a), 1);
        uint32_t bit = 1u << (a & 7);
        WriteBig(BitByte(a), value ? byte | bit : byte & ~bit, 1);
      } else {
        WriteBig(a, value, Width(f));
      }
      return 1;
    case kRegKindBank: {
      if (!IsBankRegister(n)) break;
      int width = 1;
      uint32_t addr = BankAddress(n, &width);
      WriteLinearBig(addr, value, width);
      return 1;
    }
    case kRegKindFixed:
      switch (n) {
        case 0: WriteLinearBig(kAcc, value, 1); return 1;
        case 1: {
          uint8_t psw = ReadLinearByte(kPsw);
          // Only bit 7, the carry, changes: clearing it in 0x81 leaves 0x01.
          WriteLinearBig(kPsw, value ? psw | 0x80u : psw & 0x7Fu, 1);
          return 1;
        }
        case 2: WriteLinearBig(kDptr, value, 2); return 1;
        case 3:
          if (vEe.sim) vEe.sim->pc = value & SIM_ADDR_MASK;
          return 1;
        case 4: WriteLinearBig(kSp, value, 2); return 1;
        case 6: SetStates(value); return 1;
        case 7:
          if (vEe.sim) vEe.sim->limit = value;
          return 1;
        case 57:
          if (!vEe.mcs51)
            SetStates(value);
          else if (vEe.sim)
            vEe.sim->other_states = value;
          return 1;
        case 60: WriteLinearBig(kDpx, value, 4); return 1;
        default: break;
      }
      break;
    default: break;
  }
  // Reached by every index that no case above handled; the 0 tells the caller that nothing was
  // written.
  UnknownRegister(n);
  return 0;
}

void ee_load_context() {
  Process* p = CurProcess();
  p->pc = ee_read_register(3);
  p->stack = ee_read_register(4);
  // Goes through RegRead because ee_read_register has no case for index 5 among its fixed
  // registers.
  p->frame = RegRead(5);
  p->saved_frame = p->frame;
}

void ee_show_registers() { RegDump(); }

// The core's arrangement since its last reset; the configuration byte
// only before the simulator exists.
int ee_is_binary_mode() {
  if (sim_state* s = EeSim()) return s->binary ? 1 : 0;
  // Bit 0 clear means binary mode, so 0xFE gives 1 and 0xFF gives 0.
  return (ee_read_register(58) & 1) == 0 ? 1 : 0;
}

void ee_set_mcs51(int on) {
  // Stored before EeSim is called, so a simulator created there already starts in the new mode.
  // The reset at the end makes the core take up the matching opcode arrangement.
  vEe.mcs51 = on != 0;
  if (EeSim()) sim_set_cpu_mode(vEe.sim, on ? 0 : 1);
  ee_reset();
}

int ee_mcs51() { return vEe.mcs51; }

// Breakpoints.

int ee_set_code_break(uint32_t addr) {
  if (EeSim()) {
    uint32_t a = EeLinear(addr);
    // sim_set_marks takes an AND mask and then the bits to set. 0xFF keeps the marks already
    // there, so a data breakpoint on the same byte stays.
    sim_set_marks(vEe.sim, a, a, 0xFF, SIM_MARK_CODE);
  }
  return 1;
}

void ee_clear_code_break(uint32_t addr) {
  if (!vEe.sim) return;
  uint32_t a = EeLinear(addr);
  // 0xFE removes only the code mark. Without a simulator there are no marks to remove, so none is
  // created for this.
  sim_set_marks(vEe.sim, a, a, 0xFE, 0);
}

int ee_set_data_break(uint32_t first, uint32_t length, int access) {
  uint32_t lin = EeLinear(first);
  // Computed in 64 bits so that a large length cannot wrap past the check below. Start 0x10 with
  // length 4 ends at 0x13; length 0 covers one byte, like length 1.
  uint64_t last = length ? uint64_t(lin) + length - 1 : lin;
  // A range may not wrap around the end of the 16 MB space.
  if (last > SIM_ADDR_MASK) {
    MsgPrintf("Data breakpoint range exceeds the address space.\n");
    return 0;
  }
  uint8_t mark = DataMark(access);
  if (access < 0 || access > 2) MsgPrintf("Illegal data breakpoint type, using Read/Write type.\n");
  // Numbers count upwards and are not given back when a breakpoint is cleared. The number is also
  // the return value, with 0 standing for failure.
  EeDataBreak b{uint16_t(++vEe.data_break_count), lin, uint32_t(last), uint16_t(access)};
  try {
    vEe.data_breaks.push_back(b);
  } catch (const std::bad_alloc&) {
    --vEe.data_break_count;
    return 0;
  }
  if (EeSim()) sim_set_marks(vEe.sim, b.first, b.last, 0xFF, mark);
  return b.number;
}

void ee_clear_data_break(int number) {
  auto it = std::find_if(vEe.data_breaks.begin(), vEe.data_breaks.end(),
                         [number](const EeDataBreak& b) { return b.number == number; });
  if (it == vEe.data_breaks.end()) {
    MsgPrintf("Data breakpoint %d doesn't exist.\n", number);
    return;
  }
  // Copied because erase invalidates the iterator, while the range and access are still needed for
  // the marks.
  EeDataBreak gone = *it;
  vEe.data_breaks.erase(it);
  if (!vEe.sim) return;
  // This also strips marks that others need: clearing a write breakpoint on 0x10-0x1F unmarks
  // 0x18-0x1F of another one on 0x18-0x27.
  sim_set_marks(vEe.sim, gone.first, gone.last, ClearMask(gone.access), 0);
  // Marks are per byte and shared: re-mark every breakpoint that overlaps.
  for (const EeDataBreak& b : vEe.data_breaks)
    if (!(b.last < gone.first || gone.last < b.first))
      sim_set_marks(vEe.sim, b.first, b.last, 0xFF, DataMark(b.access));
}

int ee_data_breaks_supported() { return 1; }

// Access callbacks.

void ee_note_data_hit(uint32_t addr, int access) {
  ee_stop_flags |= 2;
  vEe.hit_addr = addr;
  vEe.hit_access = uint16_t(access);
  vEe.hit_number = 0;
  for (const EeDataBreak& b : vEe.data_breaks) {
    bool type = b.access == access || (b.access != 0 && b.access != 1);
    if (b.first <= addr && addr <= b.last && type) {
      vEe.hit_number = b.number;
      return;
    }
  }
}

uint8_t ee_read_hit(uint32_t addr, unsigned marks) {
  // The marks come off so that the repeated access is an ordinary one and does not end up in this
  // callback again. They must go back afterwards exactly as they were, or the breakpoint would
  // work only once.
  sim_set_marks(vEe.sim, addr, addr, 0, 0);
  uint8_t v = sim_read_data_slow(addr);
  sim_set_marks(vEe.sim, addr, addr, 0, uint8_t(marks));
  if (marks & SIM_MARK_READ) {
    ee_note_data_hit(addr, 0);
    sim_stop_debugger();
  }
  return v;
}

void ee_write_hit(uint32_t addr, unsigned marks, uint8_t value) {
  sim_set_marks(vEe.sim, addr, addr, 0, 0);
  // The write is carried out before the stop is requested, so the debugger finds the new value in
  // memory.
  sim_write_data_slow(addr, value);
  sim_set_marks(vEe.sim, addr, addr, 0, uint8_t(marks));
  if (marks & SIM_MARK_WRITE) {
    ee_note_data_hit(addr, 1);
    sim_stop_debugger();
  }
}

uint8_t ee_fetch_hit(uint32_t addr, unsigned marks) {
  sim_set_marks(vEe.sim, addr, addr, 0, 0);
  uint8_t v = sim_read_code_slow(addr);
  sim_set_marks(vEe.sim, addr, addr, 0, uint8_t(marks));
  // A fetch from a byte with a read mark counts as a data read. If the byte has a code mark too,
  // both stop flags are set and one stop is requested.
  if (marks & SIM_MARK_READ) ee_note_data_hit(addr, 0);
  if (marks & SIM_MARK_CODE) ee_stop_flags |= 1;
  if (marks & (SIM_MARK_READ | SIM_MARK_CODE)) sim_stop_debugger();
  return v;
}

// Emulator services the simulator does not have.

void ee_call_function() { ReportError("Command line procedure call not supported."); }
const char* ee_emulator_output() { return ""; }
void ee_emulator_command(const char*) {}
// The support queries answer 0, and the actions around them do nothing.
int ee_has_transparency() { return 0; }
int ee_background_supported() { return 0; }
int ee_trace_setup_supported() { return 0; }
int ee_trace_setup_dialog(int, int) { return 0; }
int ee_trace_kinds() { return 6; }
int ee_tcpip_supported() { return 0; }
int ee_comm_link_used() { return 0; }
void ee_before_run() {}
void ee_command_done() {}
void ee_emulator_command_end() {}
void ee_break_resume_hook() {}
// Hands back the count it was given and never calls the output function.
long ee_trace_raw_dump(void (*)(const char*), long n) { return n; }
void ee_analyzer_start() {}
void ee_analyzer_stop() {}
void ee_analyzer_reset() {}
void ee_analyzer_clear() {}
void ee_analyzer_find() {}
void ee_analyzer_store() {}
void ee_analyzer_prestore() {}
void ee_analyzer_count() {}
void ee_analyzer_trigger_pos() {}
void ee_analyzer_status() {}
void ee_analyzer_select() {}
int ee_analyzer_pattern() { return 0; }
int ee_analyzer_range() { return 0; }
void ee_poll_background() {}
void ee_wait_target() {}
void ee_stop_background() {}
int ee_running_background() { return 0; }
