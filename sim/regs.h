// The register layer above the execution environment: registers by number
// and by the size an expression fetches or assigns, the register dump and
// the program-status flag line, register names and address texts by
// address (for access messages and the disassembler), and the frame
// helpers of breakpoints and stepping.
#pragma once

#include <cstdint>

#include "kernel/value.h"

// Register numbers the debugger relies on.
enum : int {
  kRegA = 0,
  kRegCarry = 1,
  kRegDptr = 2,
  kRegPc = 3,
  kRegSp = 4,
  kRegFrame = 5,
  kRegStates = 6,
  kRegLimit = 7,
  kRegR0 = 8,
  kRegStackByte = 51,
  kRegPsw = 54,
  kRegPsw1 = 55,
  kRegB = 56,
  kRegOtherStates = 57,
  kRegConfig = 58,
  kRegDpx = 60,
};

// Register 5 is the current program's stack value minus 2; every other
// register is the execution environment's.
uint32_t RegRead(int n);
// Register 3 also sets the program's current address, 51 its stack value;
// register 5 is not written.
void RegWrite(int n, uint32_t value);
// The value of register n fetched with `size` bytes: an 8-bit bank
// register combines with its successors (R0 as a word is R0 * 256 + R1).
uint32_t RegReadSized(uint32_t* out, int n, int size);
// Assigns the value record y to the register that x names, split over the
// bank registers by y's size (0x1234 into R0 gives R0 0x12, R1 0x34).
void RegAssign(const Se& x, const Se& y);
// The register's name without its '$' ("R7" for 15); null for a number
// past the register file's.
const char* RegName(int n);

// The five lines of the register dump.
void RegDump();
// "CY AC F0 BANK0 OV UD P N Z" with "--" or "-" for clear flags; a
// non-zero heading shows every name and bank 3.
const char* RegPswText(int heading);

// The bare name of the register at a debugger address (a 16-bit register
// also answers for its second byte); bit registers are not looked at.
const char* RegNameFAddr(uint32_t addr);
// For a disassembler operand: a bit register of the byte's bit (kind 0),
// else the register at the byte (kind 1); null (kind 1) when none. A bit
// below 0 looks for byte registers only.
const char* RegNameFOperand(uint32_t byte_addr, int bit, int* kind);
// "$NAME.bit" or "<address>.bit" of an sfr bit address.
const char* SzFBitAddr(uint32_t bit_addr);
// The address text of register n, null when it has no address.
const char* RegAddrText(int n);
// The debugger address of a memory-mapped register, all ones when none.
uint32_t RegAddr(int n);

// Target adjustment of a procedure-entry breakpoint address: none here.
uint32_t BreakAddrFAddr(uint32_t addr);
// Where a breakpoint at a procedure goes: the entry (first line) of the
// procedure that holds addr; addr itself outside procedures with lines.
uint32_t EntryAddrFAddr(uint32_t addr);

// One step of a stack walk: from the frame at *code to its caller. The
// frame's base (the stack pointer at its procedure's entry) is its stack
// value less the procedure's frame size; the return address lies there and
// the caller's stack value is base - 2. Under the frame-link model the
// stack value is the frame link, the next one the xdat word it points at.
// *code becomes the return address, *stack and *stack_copy the caller's
// stack value; *stack is 0 when the caller is the bottom frame, or when
// there is no caller at all (*code unchanged then). Returns 2 when the
// frame left belongs to an interrupt routine, else 0. A walk starts at the
// stop (the current pc, stack and frame values) after UnwindReset: in a
// recursion a return address can equal the pc, so the code address cannot
// tell a new walk.
void UnwindReset();
int UnwindFrame(uint32_t* stack, uint32_t* stack_copy, uint32_t* code);

// Called by the relocation of a register-class local: nothing to do here.
void RegVarHook(int a, int b, int c, int d);
