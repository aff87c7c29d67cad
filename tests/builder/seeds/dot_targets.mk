.SUFFIXES:
.SUFFIXES: .obj .c
.c.obj:
	echo $* $<
	cp $< $@
.PRECIOUS: a
.SILENT:
.IGNORE:
V = hi
export V
