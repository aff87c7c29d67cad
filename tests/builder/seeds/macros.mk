A = 1
A += 2
X = a \
  b
all:
	echo $(A) $(X)
