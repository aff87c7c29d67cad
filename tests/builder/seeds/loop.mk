X = $(X) a
all: $(X)
