all:
	cat <<EOF
	one
	EOF
