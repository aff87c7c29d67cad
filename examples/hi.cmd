/* The located example: the objects examples/hi.out and examples/greet.out */
/* (mkobj texts hi.txt and greet.txt), located by tarnloc into            */
/* examples/hi.abs, loaded with their locator labels, downloaded, reset  */
/* and run until the illegal opcode at their end stops them.             */
N examples/hi
dn
/* The reset reads the configuration bytes at 0xFF0080: binary mode.     */
rst
C
/* What _greet wrote to external data ("Hi"), the call count _count      */
/* (data 0x30, the first byte above the register banks and the bit-      */
/* addressable bytes) and the stack pointer (__lc_bs - 1, above _count). */
xdat:0x100
xdat:0x101
data:0x30
$SP
