; ADD, ADDC and SUBB with both carries, each followed by its PSW, and DA
; after ADD, over a grid of 16 x 16 operands. Results go to external data
; from 0x1000 on through MOVX @DPTR.
;! xram 0x1000 0x1bff
	.area CODE (ABS)
	.org 0
	mov sp,#0x60
	mov dptr,#0x1000
	mov r6,#0
outer:	mov r7,#0
inner:	mov a,r6
	acall val
	mov 0x30,a		; first operand
	mov a,r7
	acall val
	mov 0x31,a		; second operand
	mov a,0x30
	add a,0x31
	acall store
	da a
	acall store
	clr c
	mov a,0x30
	addc a,0x31
	acall store
	setb c
	mov a,0x30
	addc a,0x31
	acall store
	clr c
	mov a,0x30
	subb a,0x31
	acall store
	setb c
	mov a,0x30
	subb a,0x31
	acall store
	inc r7
	cjne r7,#16,inner
	inc r6
	cjne r6,#16,outer
	sjmp done

; A and PSW to @DPTR, DPTR + 2; A is kept.
store:	movx @dptr,a
	inc dptr
	mov 0x32,a
	mov a,psw
	movx @dptr,a
	inc dptr
	mov a,0x32
	ret

; A = vals[A]
val:	inc a
	movc a,@a+pc
	ret
	.db 0x00,0x01,0x0f,0x10,0x7f,0x80,0x81,0xff,0x99,0x50,0x09,0x66,0x3c,0xc3,0x5a,0xa5
done:	sjmp done
