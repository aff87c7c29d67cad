; sio: an 80C251 program (binary mode, 8051 code) for the debugger's
; simulated I/O tests. Its C source would be
;
;    4  char idata buf[3] = "hi\n";     /* at data 0x40 */
;    5  void main(void) {
;    6      _simo(0, buf, sizeof buf);
;    7      _simo(0, buf, sizeof buf);
;    8      _simi(1, buf, sizeof buf);
;    9  }                               /* the end: A5 A5 */
;   11  void _simi(unsigned char stream, char idata *port, unsigned len) {}
;   12  void _simo(unsigned char stream, char idata *port, unsigned len) {}
;
; with the parameters in registers: stream in R7, port (a 4-byte pointer)
; in DR0 (R0 the high byte, R3 the low one), len in WR4 (R4 and R5).
; _simi is one RET; _simo's code starts with a NOP before its line, as a
; compiler's prologue would.
; tests/program/sio.txt holds these bytes (at 0xFF0000), the three bytes
; of buf in data memory and the debug information.
;
; Rebuild the bytes with SDCC's assembler and linker:
;   sdas8051 -plosgff sio.rel sio.asm && sdld -i sio.ihx sio.rel
	.area CODE (ABS)
	.org 0
main:	mov sp,#0x5f		; line 5
	mov r7,#0		; line 6
	mov r0,#0
	mov r1,#0
	mov r2,#0
	mov r3,#0x40
	mov r4,#0
	mov r5,#3
	lcall _simo
	lcall _simo		; line 7
	mov r7,#1		; line 8
	lcall _simi
	.db 0xA5, 0xA5		; line 9: the end
_simi:	ret			; line 11
_simo:	nop
	ret			; line 12
