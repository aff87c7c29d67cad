; fact: a recursive factorial for the stack-frame tests, 8051 code run in
; the 80C251's binary mode (configuration byte 0FEh at 0FF0080h).
; Rebuild the bytes of tests/program/fact.txt (they are in fact.lst) with
;   sdas8051 -plo fact.asm
;
;    3  unsigned int fact(unsigned char num)  /* frame 1: rest */
;    4  {
;    5    if (num == 0) return 1;
;    6    rest = num - 1;
;    7    r = fact(rest);
;    8    return num * r;
;    9  }
;   11  void main(void)                     /* frame 1: the argument */
;   12  {
;   13    result = fact(5);
;   14  }
;
; main pushes the argument and calls fact, which keeps one byte on the
; stack: its local rest, also the argument of the recursive call. The
; frame base is the stack pointer at fact's entry (the return address's
; high byte): num lies at base - 2, rest at base + 1. fact returns num! in
; R6:R7; main stores the low byte at data 30h and stops on A5 A5, which
; binary mode refuses as an illegal opcode.
	.area CODE (ABS)
	.org 0
main:	mov a,#5		; 12 {  13 result = fact(5);
	push acc
	lcall fact
	dec sp
	mov 0x30,r7
	.db 0xa5,0xa5		; 14 }
fact:	inc sp			; 4 {
	mov a,sp		; 5 if (num == 0) return 1;
	add a,#0xfd
	mov r0,a
	mov a,@r0
	jnz 1$
	mov r6,#0
	mov r7,#1
	sjmp 2$
1$:	dec a			; 6 rest = num - 1;
	mov r1,sp
	mov @r1,a
	lcall fact		; 7 r = fact(rest);
	mov a,sp		; 8 return num * r;
	add a,#0xfd
	mov r0,a
	mov a,@r0
	mov b,r7
	mul ab
	mov r7,a
	mov r6,b
2$:	dec sp			; 9 }
	ret
