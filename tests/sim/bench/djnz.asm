; The benchmark's DJNZ loop for the end-to-end run: 40 million passes of
; the inner DJNZ in four levels of register loops, then the byte 0xA5,
; which MCS51 mode refuses as an illegal opcode (s51 stops on a
; breakpoint there instead).
; instructions: 40321289
	.area CODE (ABS)
	.org 0
	mov r3,#4
l3:	mov r2,#160
l2:	mov r1,#250
l1:	mov r0,#250
l0:	djnz r0,l0
	djnz r1,l1
	djnz r2,l2
	djnz r3,l3
done:	.db 0xa5
