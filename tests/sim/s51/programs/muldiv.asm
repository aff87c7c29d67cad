; MUL AB and DIV AB over a grid of 16 x 16 operands (zero divisors
; included): A, B and PSW of each go to external data from 0x2000 on.
;! xram 0x2000 0x25ff
	.area CODE (ABS)
	.org 0
	mov sp,#0x60
	mov 0x40,#0x00
	mov 0x41,#0x20
	mov r6,#0
outer:	mov r7,#0
inner:	mov a,r7
	mov dptr,#vals
	movc a,@a+dptr
	mov b,a
	mov a,r6
	movc a,@a+dptr
	mov 0x30,a
	mov 0x31,b
	mov dpl,0x40
	mov dph,0x41
	mul ab
	acall store
	mov a,0x30
	mov b,0x31
	div ab
	acall store
	mov 0x40,dpl
	mov 0x41,dph
	inc r7
	cjne r7,#16,inner
	inc r6
	cjne r6,#16,outer
	sjmp done

store:	movx @dptr,a
	inc dptr
	mov a,b
	movx @dptr,a
	inc dptr
	mov a,psw
	movx @dptr,a
	inc dptr
	ret

vals:	.db 0x00,0x01,0x02,0x03,0x07,0x0f,0x10,0x11,0x7f,0x80,0x81,0xc8,0xfe,0xff,0x55,0x0a
done:	sjmp done
