X = 1
ifdef X
Y = yes
else
Y = no
endif
ifndef Z
W = w
endif
include inc.mk
all:
	echo $(Y) $(W) $(I)
