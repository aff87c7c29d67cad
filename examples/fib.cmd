/* The simulator in line mode: an 8051 program (examples/fib.asm, built  */
/* with sdas8051 into examples/fib.hex) in MCS51 mode, downloaded and run */
/* until it stops on its illegal opcode; the stop shows the registers.    */
$mcs51 = "on"
dn examples/fib.hex
C
/* What it left in memory: the last number and the sum of the table.      */
xdat:0x117
data:0x30
