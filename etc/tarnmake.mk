# Default rules of tarnmake, read before the makefile unless -r is given
# (searched in the current directory, then $HOME, then here). Its targets
# never become the default goal.
#
# A relocatable object (.out) is located into an absolute IEEE-695 file
# (.abs), Intel hex (.hex) or Motorola S records (.sre) by tarnloc, found
# beside tarnmake. LFLAGS passes options such as -dboard.dsc or -M.

.SUFFIXES: .abs .hex .sre .out

LOCATE = $(PRODDIR)/bin/tarnloc
LFLAGS =

.out.abs:
	$(LOCATE) $(LFLAGS) -o$@ $<

.out.hex:
	$(LOCATE) $(LFLAGS) -f3 -o$@ $<

.out.sre:
	$(LOCATE) $(LFLAGS) -f2 -o$@ $<
