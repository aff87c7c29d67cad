#!/usr/bin/env python3
"""Writes display_test_rows.txt, the table kernel/display_test.cc checks.

Each row is an object of target memory (name, C type, its bytes at
xdat:0x200, the bytes after them 0xff) shown through a display format, and
the text the printer must give, computed here from the printer's rules with
Python's own C-style conversions: the target's sizes (char 1, short and int
2, long and float 4), big-endian values, the retyping a given length does,
field widths and items per line, the name on the first line and the
address at the start of every other one.

Run it from this directory after changing the rows: python3 display_test_rows.py
"""
import re
import struct

ADDR = 0x10200  # xdat:0x200
SIZE = dict(char=1, uchar=1, short=2, ushort=2, int=2, uint=2, long=4, ulong=4, float=4)
SIGNED = {"char", "short", "int", "long"}
MODES = {"n": 0, "d": 1, "D": 1, "u": 2, "U": 2, "o": 3, "O": 3, "x": 4, "X": 4,
         "f": 5, "F": 5, "e": 6, "E": 6, "g": 7, "G": 7, "c": 8, "a": 11}
NATURAL = dict(char=8, uchar=2, short=1, ushort=2, int=1, uint=2, long=1, ulong=2, float=7)


class FormatError(Exception):
    pass


def parse(fmt):
    m = re.fullmatch(r"(\d*)(\w*)", fmt)
    count = int(m.group(1)) if m.group(1) else 1
    if count <= 0 or count > 32767:
        raise FormatError("Improper display count")
    word = m.group(2)
    if not word:
        return count, 0, -1
    letter, rest = word[0], word[1:]
    if letter not in MODES:
        raise FormatError("Unknown display mode")
    mode = MODES[letter]
    if letter in "doux":
        lengths = {"": -1, "b": 1, "s": 2, "l": 4, "1": 1, "2": 2, "4": 4}
        if rest not in lengths:
            raise FormatError("Improper integer format length")
        length = lengths[rest]
    elif letter in "DOUXEFG":
        length = 4
    elif letter in "efg":
        if rest not in ("", "4"):
            raise FormatError("Improper floating point format length")
        length = -1 if rest == "" else 4
    elif letter in "ac":
        if rest and (not rest.isdigit() or int(rest) > 32767):
            raise FormatError("Improper string format length")
        length = int(rest) if rest else (1 if letter == "c" else -1)
    else:
        length = -1
    if mode == 8 and length > 1:
        mode = 11
    return count, mode, length


def retype(item, length, mode):
    new = None
    if length == 1 and item not in ("char", "uchar"):
        new = "char"
    elif length == 2 and item not in ("short", "ushort"):
        new = "int"
    elif length == 4:
        if 5 <= mode <= 7:
            new = "float"
        elif item not in ("long", "ulong"):
            new = "long"
    if new is None:
        return item
    if mode == 2:
        new = {"char": "uchar", "int": "ushort", "long": "ulong"}.get(new, new)
    return new


def value_of(item, raw):
    if item == "float":
        return struct.unpack(">f", raw)[0]
    v = int.from_bytes(raw, "big")
    if item in SIGNED and v >> (8 * len(raw) - 1):
        v -= 1 << (8 * len(raw))
    return v


def char_text(c):
    c &= 0xFF
    if 32 <= c <= 125:
        return chr(c)
    c &= 0x7F
    c = c + 64 if c < 32 else c - 64 if c > 125 else c
    return "^" + chr(c)


def item_text(item, raw, mode, length, fixed):
    v = value_of(item, raw)
    as_long = v if item != "float" or mode in (5, 6, 7) else int(v)  # C truncates toward zero
    mask = {1: 0xFF, 2: 0xFFFF}.get(length, 0xFFFFFFFF)
    if mode == 1:
        return "%d" % as_long
    if mode == 2:
        return "%u" % (as_long & 0xFFFFFFFF & mask)
    if mode in (3, 4):
        digits = {1: 2, 2: 4}.get(length, 8) if fixed else 0
        conv = "o" if mode == 3 else "x"
        prefix = "0" if mode == 3 else "0x"
        return prefix + ("%0*" + conv) % (digits, as_long & 0xFFFFFFFF & mask)
    if mode in (5, 6, 7):
        return {5: "%.10f", 6: "%.17e", 7: "%.17g"}[mode] % float(v)
    if mode == 8:
        return "'" + char_text(as_long) + "'"
    raise ValueError(mode)


def render(name, ctype, data, fmt):
    try:
        count, mode, length = parse(fmt)
    except FormatError as e:
        return str(e) + "\n"
    array = ctype.endswith("]")
    item = ctype.split("[")[0]
    if mode == 0:
        mode = NATURAL[item]
    memory = data + b"\xff" * 64
    if mode == 11:
        limit = length if length >= 0 else 128
        text = bytes(memory).split(b"\0")[0][:limit]
        label = name + " = " if name else "0%xh  " % ADDR
        return label + '"' + "".join(char_text(c) for c in text) + '"'
    given = length >= 0
    if given:
        item = retype(item, length, mode)
    elif 1 <= mode <= 4 and item == "float":
        item = "long"
    if length < 0:
        length = SIZE[item]
    wide = length in (4, 8)
    if mode in (1, 2, 4):
        width, per = (12, 4) if wide else (7, 8)
    elif mode == 3:
        width, per = (15, 4) if wide else (8, 8)
    elif mode in (5, 6, 7):
        width, per = (12 if item == "float" else 15), 4
    else:
        width, per = 7, 8
    if count == 1:
        width = 0
    out = ""
    for i in range(count):
        if i and i % per == 0:
            out += "\n"
        if i % per == 0:
            out += name + " = " if i == 0 and name else "0%xh  " % (ADDR + i * length)
        raw = memory[i * length:(i + 1) * length]
        out += item_text(item, raw, mode, length, width > 0).ljust(width)
    return out


ROWS = [
    # name, type, bytes, format
    ("v", "int", "1234", ""),
    ("v", "int", "fffe", ""),
    ("v", "uint", "fffe", ""),
    ("v", "char", "41", ""),
    ("v", "char", "07", ""),
    ("v", "char", "7e", ""),
    ("v", "char", "7f", ""),
    ("v", "uchar", "c1", "c"),
    ("v", "uchar", "c1", ""),
    ("v", "long", "80000000", ""),
    ("v", "ulong", "80000000", ""),
    ("v", "float", "3fc00000", ""),
    ("v", "float", "3fc00000", "f"),
    ("v", "float", "3fc00000", "e"),
    ("v", "float", "3fc00000", "x"),
    ("v", "float", "c0490fdb", "d"),
    ("v", "int", "00ff", "o"),
    ("v", "int", "00ff", "x"),
    ("v", "int", "8001", "u"),
    ("v", "int", "8001", "xb"),
    ("v", "int", "8001", "ub"),
    ("v", "int", "1234", "xl"),
    ("v", "int", "1234", "X"),
    ("v", "int", "1234", "D"),
    ("v", "int", "1234", "f4"),
    ("v", "int", "0005", "g"),
    ("", "uchar", "48692100", "4x"),
    ("", "uchar", "48692100", "4d"),
    ("", "uchar", "48692100", "4o"),
    ("", "uchar", "48692100", "4c"),
    ("", "uchar", "48692100", "2xs"),
    ("", "uchar", "48692100", "2us"),
    ("", "uchar", "48692100", "x4"),
    ("", "uchar", "48692100", "c5"),
    ("", "uchar", "48692100", "c2"),
    ("", "uchar", "48692100", "a"),
    ("", "uchar", "fffefdfc", "12d"),
    ("", "uchar", "fffefdfc", "9u"),
    ("", "int", "00010002000300040005", "5o"),
    ("", "long", "0000000100000002fffffffe", "5d"),
    ("", "long", "0000000100000002fffffffe", "5X"),
    ("", "float", "3f800000400000004040000041200000bf000000", "5g"),
    ("tab", "int[12]", "000100020003000400050006000700080009000a000b000c", "4x"),
    ("tab", "int[12]", "000100020003000400050006000700080009000a000b000c", "12d"),
    ("tab", "int[12]", "000100020003000400050006000700080009000a000b000c", "3ub"),
    ("v", "int", "1234", "x3"),
    ("v", "int", "1234", "xq"),
    ("v", "int", "1234", "f2"),
    ("v", "int", "1234", "cq"),
    ("v", "int", "1234", "c32768"),
    ("v", "int", "1234", "q"),
    ("v", "int", "1234", "70000x"),
]


def escape(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n")


def main():
    with open("display_test_rows.txt", "w") as f:
        f.write("# Written by display_test_rows.py: name|type|bytes|format|expected text\n")
        for name, ctype, hexbytes, fmt in ROWS:
            text = render(name, ctype, bytes.fromhex(hexbytes), fmt)
            f.write("|".join([name, ctype, hexbytes, fmt, escape(text)]) + "\n")


if __name__ == "__main__":
    main()
