// What the debugger knows of the target processor beyond simulation: the
// processor name an absolute file carries (binary or source mode), the
// stack begin from the locator's label __lc_bs, the CPU special variables
// $dsc (the description file, setting cpu_type) and $mcs51 (MCS51
// compatibility mode), the target's basic-type sizes and the return
// address of a stack frame.
#pragma once

#include <cstdint>
#include <string>

// Fills the evaluator's table of target basic-type sizes.
void SetTargetTypes();
// At the target's set-up: defines $dsc from cpu_type and $mcs51 "OFF" and
// titles the register window.
void CpuInit();
void CpuInitHook();
// Before the program ends: takes the target-side breakpoints out.
void CpuExit();
const std::string& RegisterWindowTitle();

// The handler of an assignment to $dsc or $mcs51. $dsc stores the name as
// it stands as cpu_type for this run (saved once it loads). $mcs51's value
// is upper-cased in place (a-z only): "ON" switches MCS51 mode on, any
// other value stores "OFF" and switches it off. Returns the stored value.
// Any other name is "Unexpected entry access %d in vrgCpuSpc".
const std::string& vrgCpuSpc(const char* variable, std::string& value);

// "251B" and "251S" print the mode line and give 29; any other name (cut to
// 12 characters) gives the warning "Invalid processor name: %s" and 0.
int SetProcessorName(const char* name);

// The stack begin: __lc_bs of the module "__lc_" minus 1 (result 1); else
// the warning "Warning: begin of stack not specified (locator label
// __lc_bs)" and idat address 7.
int StackBeginFLabel(uint32_t* addr);

// The return address stored at a stack address: the 16-bit word at
// address + 2 under the frame-link model, else the byte at the address
// (high) and the one below it (low); the high 16 bits of the current pc.
uint32_t StackWordFAddr(uint32_t addr);
extern bool vfFrameLinkModel;

// The simulator cannot call a target function from the command line.
inline int ee_call_supported() { return 0; }
