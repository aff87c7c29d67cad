; AJMP and ACALL into each 256-byte page of the 2 KB block (every x1
; opcode), RET back, and counted passes through the chain.
	.area CODE (ABS)
	.org 0
	mov sp,#0x60
	mov r0,#0x40
	mov r7,#2
again:
	acall c1
	acall c2
	acall c3
	acall c4
	acall c5
	acall c6
	acall c7
	ajmp j1
next:	djnz r7,again
	ljmp done
	.org 0x100
c1:	mov @r0,#0x11
	inc r0
	ret
j1:	inc 0x71
	ajmp j2
	.org 0x200
c2:	mov @r0,#0x21
	inc r0
	ret
j2:	inc 0x72
	ajmp j3
	.org 0x300
c3:	mov @r0,#0x31
	inc r0
	ret
j3:	inc 0x73
	ajmp j4
	.org 0x400
c4:	mov @r0,#0x41
	inc r0
	ret
j4:	inc 0x74
	ajmp j5
	.org 0x500
c5:	mov @r0,#0x51
	inc r0
	ret
j5:	inc 0x75
	ajmp j6
	.org 0x600
c6:	mov @r0,#0x61
	inc r0
	ret
j6:	inc 0x76
	ajmp j7
	.org 0x700
c7:	mov @r0,#0x71
	inc r0
	ret
j7:	inc 0x77
	ajmp back
back:	ajmp next
done:	sjmp done
