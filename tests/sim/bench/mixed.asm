; The benchmark's mixed loop for the end-to-end run: 40 passes of the
; in-process benchmark's loop of register-bank switches through PSW, SFR
; and bit writes, PUSH/POP and a read-modify-write of data, then the byte
; 0xA5, which MCS51 mode refuses as an illegal opcode (s51 stops on a
; breakpoint there instead).
; instructions: 30740561
	.area CODE (ABS)
	.org 0
	mov r4,#40
p:	mov r3,#0		; 256 passes
o:	mov r2,#250
l:	mov psw,#8
	inc r0
	mov a,0x08
	add a,b
	mov psw,#0
	xch a,0x09
	setb 0xe0
	push acc
	pop b
	mov dpl,a
	anl 0x30,#0x7f
	djnz r2,l
	djnz r3,o
	djnz r4,p
done:	.db 0xa5
