; fib: an 8051 program for the debugger's example session. It writes the
; first twelve Fibonacci numbers (16 bits each, high byte first) to
; external data from 0x0100 and keeps the last one in R6:R7 and the byte
; sum of the table at data 0x30; then, in register bank 1, it multiplies
; the last low byte by 3 (R1 low, R2 high) and stops on the byte 0xA5,
; which MCS51 mode refuses as an illegal opcode.
;
; Rebuild fib.hex with SDCC's assembler and linker:
;   sdas8051 -plosgff fib.rel fib.asm && sdld -i fib.ihx fib.rel && mv fib.ihx fib.hex
	.area CODE (ABS)
	.org 0
start:	mov sp,#0x5f
	mov dptr,#0x0100
	mov r4,#0		; previous: R4:R5 = 0
	mov r5,#0
	mov r6,#0		; current: R6:R7 = 1
	mov r7,#1
	mov r2,#12		; count
	mov 0x30,#0		; byte sum
loop:	mov a,r6		; store current, high byte first
	movx @dptr,a
	inc dptr
	add a,0x30
	mov 0x30,a
	mov a,r7
	movx @dptr,a
	inc dptr
	add a,0x30
	mov 0x30,a
	mov a,r7		; next = previous + current
	add a,r5
	mov r3,a		; next, low byte
	mov a,r6
	addc a,r4		; next, high byte
	xch a,r6		; current := next, previous := current
	mov r4,a
	mov a,r7
	mov r5,a
	mov a,r3
	mov r7,a
	djnz r2,loop
	mov psw,#0x08		; register bank 1
	mov a,0x07		; bank 0's R7
	mov b,#3
	mul ab
	mov r1,a
	mov r2,b
done:	.db 0xA5
