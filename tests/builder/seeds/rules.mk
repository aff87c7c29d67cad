.SUFFIXES:
all: a a b
	echo all
a:
	echo a
b:
	echo b
