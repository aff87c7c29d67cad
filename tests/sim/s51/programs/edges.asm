; Corners the other programs miss: DA over every A with each CY/AC pair;
; instructions and operands that straddle a 2 KB block; AJMP and ACALL whose
; next PC already lies in the next block; MOVC A,@A+PC and JMP @A+DPTR
; and MOVC A,@A+DPTR across a block; @Ri, CJNE, XCHD and the stack in the
; upper 128 bytes beside the SFRs of the same addresses. (s51 does not wrap
; DPTR + A at 0xFFFF; the 80C251 tables cover that.)
;! xram 0x2000 0x27ff
	.area CODE (ABS)
	.org 0
	mov sp,#0xc0
	mov dptr,#0x2000
	mov r5,#0		; CY/AC: 0x00, 0x40, 0x80, 0xc0
dal:	mov r6,#0
da2:	mov psw,r5
	mov a,r6		; also puts s51's P back in step
	da a
	movx @dptr,a
	inc dptr
	mov a,psw
	movx @dptr,a
	inc dptr
	inc r6
	cjne r6,#0,da2
	mov a,r5
	add a,#0x40
	mov r5,a
	jnz dal
	ljmp edge

	.org 0x7f0
edge:	mov a,#0x14
	movc a,@a+pc		; 0x7f3 + 0x14: the byte at 0x807
	mov 0x40,a
	sjmp e1
	.org 0x7fb
e1:	mov dptr,#0x0eff	; 0x7fb-0x7fd
	.db 0x11,0x08		; acall blk1 at 0x7fe: its next PC is in the block from 0x800
	ajmp e2			; 0x800-0x801
	.org 0x807
	.db 0x3c
blk1:	mov 0x41,sp
	ret
e2:	mov a,#0xfe
	jmp @a+dptr		; 0x0eff + 0xfe: 0x0ffd
	.org 0xffd
	nop
	mov 0x42,#0x99		; 0xffe-0x1000: straddles the block
	inc 0x42
	mov dptr,#0x07f8
	mov a,#0x0f
	movc a,@a+dptr		; 0x0807, across the block
	mov 0x43,a
	; @Ri above 0x7f is data, never an SFR
	mov r0,#0xca
	mov @r0,#0x33
	mov 0xca,#0x44
	cjne @r0,#0x34,u1	; 0x33 < 0x34: taken with CY
	ljmp done
u1:	mov 0x44,psw
	mov a,#0x5e
	xchd a,@r0
	mov 0x45,a
	mov r1,#0xcb
	mov @r1,#0x80
	cjne @r1,#0x7f,u2	; 0x80 > 0x7f: taken without CY
	ljmp done
u2:	mov 0x46,psw
	mov sp,#0xf0
	push 0xca		; SFR 0xca to data 0xf1
	push 0xcb
	mov 0x47,sp
	pop 0x48
	pop 0x49
	mov 0x4a,sp
	ajmp done
	.org 0x17fe
done:	sjmp done
