; Calls and returns (ACALL, LCALL, RET, RETI as a plain return), JMP
; @A+DPTR through a jump table, MOVC in both forms, CJNE in all forms,
; DJNZ on a register and on a direct byte, JBC, JB, JNB and backward SJMP.
	.area CODE (ABS)
	.org 0
	mov sp,#0x70
	mov r0,#0x40		; results from 0x40 on
	mov r5,#4
calls:	acall one
	lcall two
	djnz r5,calls
	mov 0x3f,#5
count:	inc 0x3e
	djnz 0x3f,count
	; jump table: A = 0..3
	mov r4,#0
table:	mov a,r4
	rl a
	mov dptr,#jumps
	jmp @a+dptr
back:	inc r4
	cjne r4,#4,table
	; CJNE forms, both outcomes and the carry
	mov a,#0x10
	mov 0x3d,#0x20
	cjne a,#0x10,bad
	cjne a,#0x11,c1
	sjmp bad
c1:	mov @r0,psw
	inc r0
	cjne a,0x3d,c2
	sjmp bad
c2:	mov @r0,psw
	inc r0
	mov r1,#0x3d
	cjne @r1,#0x20,bad
	cjne @r1,#0x05,c3
	sjmp bad
c3:	mov @r0,psw
	inc r0
	mov r3,#0x80
	cjne r3,#0x81,c4
	sjmp bad
c4:	mov @r0,psw
	inc r0
	; bit jumps
	mov 0x24,#0x05
	jbc 0x20,j1		; bit 0x20 = 0x24.0, set
	sjmp bad
j1:	jbc 0x20,bad		; now clear
	jb 0x22,j2
	sjmp bad
j2:	jnb 0x21,j3
	sjmp bad
j3:	mov @r0,0x24
	inc r0
	; MOVC A,@A+PC
	mov a,#2
	acall pick
	mov @r0,a
	inc r0
	sjmp done
bad:	mov 0x7f,#0xee
	sjmp done

one:	mov a,r5
	add a,#0x11
	mov @r0,a
	inc r0
	ret
two:	acall three
	reti
three:	mov @r0,sp
	inc r0
	ret

jumps:	ajmp t0
	ajmp t1
	ajmp t2
	ajmp t3
t0:	mov @r0,#0xa0
	sjmp tnext
t1:	mov @r0,#0xa1
	sjmp tnext
t2:	mov @r0,#0xa2
	sjmp tnext
t3:	mov @r0,#0xa3
tnext:	inc r0
	ajmp back

pick:	movc a,@a+pc
	ret
	.db 0x11,0x22,0x33,0x44
done:	sjmp done
