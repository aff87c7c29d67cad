; Register banks selected by byte writes of PSW (MOV, ORL, ANL, XRL, POP,
; XCH): registers written in each bank and read back through direct and
; indirect addresses; PUSH and POP of SFRs and of registers by address.
	.area CODE (ABS)
	.org 0
	mov sp,#0x50
	mov psw,#0x00
	mov r0,#0x10
	mov r7,#0x17
	mov psw,#0x08
	mov r0,#0x20
	mov r7,#0x27
	orl psw,#0x10		; bank 3
	mov r0,#0x30
	mov r7,#0x37
	anl psw,#0xf7		; bank 2
	mov r0,#0x40
	mov r7,#0x47
	mov a,r0
	mov 0x60,0x00		; bank 0 R0 through its address
	mov 0x61,0x0f		; bank 1 R7
	mov 0x62,0x18		; bank 3 R0
	mov 0x63,0x10		; bank 2 R0, the current bank
	push psw
	xrl psw,#0x18		; bank 1
	mov 0x64,r7
	pop psw			; bank 2 again
	mov 0x65,r7
	mov a,#0x08
	xch a,psw		; bank 1, A = old PSW
	mov 0x66,a
	mov 0x67,r0
	mov r1,#0x1f		; bank 3 R7 through @R1
	mov 0x68,@r1
	mov @r1,#0x99
	mov psw,#0x18
	mov 0x69,r7
	mov psw,#0x00
	push 0x07		; R7 of bank 0 by address
	push acc
	push b
	push dpl
	push dph
	pop 0x6a
	pop 0x6b
	pop 0x6c
	pop 0x6d
	pop 0x6e
	mov 0x6f,sp
	mov sp,#0x52
	pop sp			; SP takes the popped byte
	mov 0x71,sp
	mov sp,#0x50
	inc a
done:	sjmp done
