#!/usr/bin/env python3
"""Runs a program at a pseudo-terminal and types at it.

Usage: pty_keys.py PROGRAM [ARG...] < keys

Each line of standard input is typed once the program shows its prompt
("> ") and its output has gone quiet, followed by Enter, unless the line
ends in a control character (Ctrl+C, Ctrl+R, ...), which is typed as it
stands. The program's output is
printed with carriage returns and terminal control sequences taken out; the
exit status is the program's (128 + N for a signal).
"""
import os
import pty
import re
import select
import sys
import time


def main():
    keys = sys.stdin.read().split("\n")
    if keys and keys[-1] == "":
        keys.pop()
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(sys.argv[1], sys.argv[1:])
    output = bytearray()

    def clean(data):
        return re.sub(r"\x1b\[[0-9;?]*[A-Za-z]|[\r\x07\x08]", "", data.decode("latin-1"))

    def settle(quiet=0.1, limit=10.0, prompt=True):
        start = len(output)
        end = time.time() + limit
        last = time.time()
        while time.time() < end and (time.time() - last < quiet or
                                     (prompt and not clean(output[start:]).endswith("> "))):
            ready, _, _ = select.select([fd], [], [], 0.05)
            if not ready:
                continue
            try:
                data = os.read(fd, 4096)
            except OSError:
                return False
            if not data:
                return False
            output.extend(data)
            last = time.time()
        return True

    alive = settle()
    for line in keys:
        if not alive:
            break
        text = line if line and ord(line[-1]) < 0x20 else line + "\r"
        os.write(fd, text.encode("latin-1"))
        alive = settle()
    # The program ends by itself; the terminal closes when it does.
    deadline = time.time() + 10
    while alive and time.time() < deadline:
        alive = settle(limit=0.5, prompt=False)
    if alive:
        os.kill(pid, 9)
    _, status = os.waitpid(pid, 0)
    sys.stdout.write(clean(output))
    sys.exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))


main()
