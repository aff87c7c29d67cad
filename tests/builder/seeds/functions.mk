F = $(match .c a.c b.o)
G = $(separate "\t" a b) $(protect a b) $(exist makefile yes)
all: $(F) ; echo $(G)
	@-echo x
