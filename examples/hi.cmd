/* The located example: the objects examples/hi.out and examples/greet.out */
/* (mkobj texts hi.txt and greet.txt), located by tarnloc into            */
/* examples/hi.abs, loaded with their locator labels, downloaded and run  */
/* until the illegal opcode at their end stops them.                     */
N examples/hi
dn
C
/* What _greet wrote to external data ("Hi"), and the call count.        */
xdat:0x100
xdat:0x101
data:0x64
