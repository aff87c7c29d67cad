; MOVX through @DPTR and through @R0/@R1 in the page that P2 selects.
;! xram 0x1200 0x12ff
;! xram 0x3400 0x34ff
	.area CODE (ABS)
	.org 0
	mov p2,#0x12
	mov r0,#0x34
	mov a,#0x77
	movx @r0,a		; 0x1234
	mov r1,#0xff
	movx a,@r1		; 0x12ff
	mov 0x30,a
	inc a
	movx @r1,a
	mov p2,#0x34
	movx a,@r0		; 0x3434
	mov 0x31,a
	cpl a
	movx @r0,a
	mov dptr,#0x12fe
	movx a,@dptr
	mov 0x32,a
	inc dptr
	inc dptr		; 0x1300: outside the windows
	mov a,#0x5a
	movx @dptr,a
	movx a,@dptr
	mov 0x33,a
	mov dptr,#0x00ff
	inc dptr
	movx @dptr,a		; 0x0100
	mov dptr,#0xffff
	movx a,@dptr
	mov 0x34,a
	inc dptr		; wraps to 0x0000
	movx @dptr,a
	mov 0x35,dpl
	mov 0x36,dph
	mov p2,#0xff
	mov r0,#0x80
	movx a,@r0		; 0xff80
	mov 0x37,a
done:	sjmp done
