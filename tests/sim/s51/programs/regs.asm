; Every register form of the register columns 6..F, each result saved:
; ADD, ADDC, SUBB, ORL, ANL, XRL, MOV, XCH, INC, DEC, CJNE and DJNZ on
; @R0, @R1 and R0..R7, with A and PSW stored after each group.
	.area CODE (ABS)
	.org 0
	mov r0,#0x50
	mov r1,#0x51
	mov r2,#0x5a
	add a,@r0
	add a,@r1
	add a,r0
	add a,r1
	add a,r2
	add a,r3
	add a,r4
	add a,r5
	add a,r6
	add a,r7
	mov 0x60,a
	mov 0x61,psw
	addc a,@r0
	addc a,@r1
	addc a,r0
	addc a,r1
	addc a,r2
	addc a,r3
	addc a,r4
	addc a,r5
	addc a,r6
	addc a,r7
	mov 0x62,a
	mov 0x63,psw
	subb a,@r0
	subb a,@r1
	subb a,r0
	subb a,r1
	subb a,r2
	subb a,r3
	subb a,r4
	subb a,r5
	subb a,r6
	subb a,r7
	mov 0x64,a
	mov 0x65,psw
	orl a,@r0
	orl a,@r1
	orl a,r0
	orl a,r1
	orl a,r2
	orl a,r3
	orl a,r4
	orl a,r5
	orl a,r6
	orl a,r7
	mov 0x66,a
	mov 0x67,psw
	anl a,@r0
	anl a,@r1
	anl a,r0
	anl a,r1
	anl a,r2
	anl a,r3
	anl a,r4
	anl a,r5
	anl a,r6
	anl a,r7
	mov 0x68,a
	mov 0x69,psw
	xrl a,@r0
	xrl a,@r1
	xrl a,r0
	xrl a,r1
	xrl a,r2
	xrl a,r3
	xrl a,r4
	xrl a,r5
	xrl a,r6
	xrl a,r7
	mov 0x6a,a
	mov 0x6b,psw
	inc @r0
	xch a,@r0
	dec @r0
	mov @r0,a
	inc @r1
	xch a,@r1
	dec @r1
	mov @r1,a
	inc r0
	xch a,r0
	dec r0
	mov r0,a
	inc r1
	xch a,r1
	dec r1
	mov r1,a
	inc r2
	xch a,r2
	dec r2
	mov r2,a
	inc r3
	xch a,r3
	dec r3
	mov r3,a
	inc r4
	xch a,r4
	dec r4
	mov r4,a
	inc r5
	xch a,r5
	dec r5
	mov r5,a
	inc r6
	xch a,r6
	dec r6
	mov r6,a
	inc r7
	xch a,r7
	dec r7
	mov r7,a
	mov 0x6c,a
	mov @r0,#0x30
	mov a,@r0
	mov @r0,0x40
	mov 0x70,@r0
	cjne @r0,#0x33,c0
	inc a
c0:	mov 0x7a,psw
	mov @r1,#0x31
	mov a,@r1
	mov @r1,0x41
	mov 0x71,@r1
	cjne @r1,#0x33,c1
	inc a
c1:	mov 0x7a,psw
	mov r0,#0x32
	mov a,r0
	mov r0,0x42
	mov 0x72,r0
	cjne r0,#0x33,c2
	inc a
c2:	mov 0x7a,psw
	mov r1,#0x33
	mov a,r1
	mov r1,0x43
	mov 0x73,r1
	cjne r1,#0x33,c3
	inc a
c3:	mov 0x7a,psw
	mov r2,#0x34
	mov a,r2
	mov r2,0x44
	mov 0x74,r2
	cjne r2,#0x33,c4
	inc a
c4:	mov 0x7a,psw
	mov r3,#0x35
	mov a,r3
	mov r3,0x45
	mov 0x75,r3
	cjne r3,#0x33,c5
	inc a
c5:	mov 0x7a,psw
	mov r4,#0x36
	mov a,r4
	mov r4,0x46
	mov 0x76,r4
	cjne r4,#0x33,c6
	inc a
c6:	mov 0x7a,psw
	mov r5,#0x37
	mov a,r5
	mov r5,0x47
	mov 0x77,r5
	cjne r5,#0x33,c7
	inc a
c7:	mov 0x7a,psw
	mov r6,#0x38
	mov a,r6
	mov r6,0x48
	mov 0x78,r6
	cjne r6,#0x33,c8
	inc a
c8:	mov 0x7a,psw
	mov r7,#0x39
	mov a,r7
	mov r7,0x49
	mov 0x79,r7
	cjne r7,#0x33,c9
	inc a
c9:	mov 0x7a,psw
	mov r0,#3
d0:	inc 0x7b
	djnz r0,d0
	mov r1,#3
d1:	inc 0x7b
	djnz r1,d1
	mov r2,#3
d2:	inc 0x7b
	djnz r2,d2
	mov r3,#3
d3:	inc 0x7b
	djnz r3,d3
	mov r4,#3
d4:	inc 0x7b
	djnz r4,d4
	mov r5,#3
d5:	inc 0x7b
	djnz r5,d5
	mov r6,#3
d6:	inc 0x7b
	djnz r6,d6
	mov r7,#3
d7:	inc 0x7b
	djnz r7,d7
	mov r0,#0x58
	mov a,#0x12
	xchd a,@r0
	mov r1,#0x59
	xchd a,@r1
	mov 0x6d,a
done:	sjmp done
