all: ab$(A
ifeq (a,b)
