; calls: an 80C251 program (binary mode, 8051 code) for the debugger's
; breakpoint, stepping and simulated-I/O tests. Its C source would be
;
;    4  int result[2];
;    5  void main(void) {
;    6      int n = 3;
;    7      result[0] = sq(n);
;    8      result[1] = sq(result[0]);
;    9  }                               /* the end: A5 A5 */
;   10  int sq(register unsigned char x) {  /* x in R7 */
;   11      /* A = B = x */
;   12      return x * x;               /* MUL AB */
;   13  }
;
; main puts 3 in R7 and calls sq twice, storing each result (R6:R7, high
; byte first) at data 0x30 and 0x32; sq returns R7 squared. tests/program/
; calls.txt holds these bytes (at 0xFF0000) with the debug information.
;
; Rebuild the bytes with SDCC's assembler and linker:
;   sdas8051 -plosgff calls.rel calls.asm && sdld -i calls.ihx calls.rel
	.area CODE (ABS)
	.org 0
main:	mov sp,#0x5f		; line 5
	mov r7,#3		; line 6
	lcall sq		; line 7
	mov 0x30,r6
	mov 0x31,r7
	lcall sq		; line 8
	mov 0x32,r6
	mov 0x33,r7
	.db 0xA5, 0xA5		; line 9: the end
sq:	mov a,r7		; line 11
	mov b,a
	mul ab			; line 12
	mov r7,a		; line 13
	mov r6,b
	ret
