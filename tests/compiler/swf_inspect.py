#!/usr/bin/env python3
"""Reads a SWF without the compiler's own tools and checks what the front end promised.

usage: swf_inspect.py FILE.swf --class NAME [--super PKG:NAME] [--version N]
                      [--string TEXT ...] [--double X ...]
Exit 0 when every check holds; otherwise prints each broken one and exits 1.
"""
import argparse
import struct
import sys
import zlib


class Reader:
    def __init__(self, data, pos=0):
        self.data, self.pos = data, pos

    def u8(self):
        self.pos += 1
        return self.data[self.pos - 1]

    def u16(self):
        self.pos += 2
        return struct.unpack_from("<H", self.data, self.pos - 2)[0]

    def u32(self):
        self.pos += 4
        return struct.unpack_from("<I", self.data, self.pos - 4)[0]

    def var(self):
        """The ABC's 1-5 byte variable-length integer (u30, u32 and s32 alike)."""
        result = shift = 0
        for _ in range(5):
            b = self.u8()
            result |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                break
        return result

    def skip(self, n):
        self.pos += n

    def cstring(self):
        end = self.data.index(b"\0", self.pos)
        text = self.data[self.pos:end].decode("utf-8")
        self.pos = end + 1
        return text


def read_swf(path):
    raw = open(path, "rb").read()
    sig, version = raw[:3].decode("latin-1"), raw[3]
    if sig == "FWS":
        body = raw[8:]
    elif sig == "CWS":
        body = zlib.decompress(raw[8:])
    else:
        raise ValueError(f"not a SWF (signature {raw[:3]!r})")
    r = Reader(body)
    nbits = r.data[0] >> 3
    r.skip((5 + 4 * nbits + 7) // 8)  # frame rectangle
    r.skip(4)  # frame rate, frame count
    tags = []
    while r.pos < len(body):
        head = r.u16()
        code, length = head >> 6, head & 0x3F
        if length == 0x3F:
            length = r.u32()
        tags.append((code, body[r.pos:r.pos + length]))
        r.skip(length)
        if code == 0:
            break
    return sig, version, tags


def read_abc(abc):
    r = Reader(abc, 4)  # minor and major version
    ints = [0] + [r.var() for _ in range(max(r.var() - 1, 0))]
    [r.var() for _ in range(max(r.var() - 1, 0))]  # uints
    doubles = [struct.unpack("<d", abc[r.pos + 8 * i:r.pos + 8 * i + 8])[0]
               for i in range(max(r.var() - 1, 0))]
    r.skip(8 * len(doubles))
    strings = [""]
    for _ in range(max(r.var() - 1, 0)):
        n = r.var()
        strings.append(abc[r.pos:r.pos + n].decode("utf-8"))
        r.skip(n)
    namespaces = [(0, "")]
    for _ in range(max(r.var() - 1, 0)):
        kind = r.u8()
        namespaces.append((kind, strings[r.var()]))
    for _ in range(max(r.var() - 1, 0)):  # namespace sets
        [r.var() for _ in range(r.var())]
    multinames = [None]
    for _ in range(max(r.var() - 1, 0)):
        kind = r.u8()
        if kind in (0x07, 0x0D):  # QName
            ns, name = r.var(), r.var()
            multinames.append((namespaces[ns][1], strings[name]))
        elif kind in (0x0F, 0x10, 0x09, 0x0E):  # RTQName, Multiname
            name = r.var()
            if kind in (0x09, 0x0E):
                r.var()
            multinames.append(("*", strings[name]))
        elif kind in (0x11, 0x12):
            multinames.append(None)
        elif kind in (0x1B, 0x1C):
            r.var()
            multinames.append(None)
        elif kind == 0x1D:  # parameterised type name
            r.var()
            [r.var() for _ in range(r.var())]
            multinames.append(None)
        else:
            raise ValueError(f"unknown multiname kind {kind:#x}")
    for _ in range(r.var()):  # methods
        params = r.var()
        r.var()
        [r.var() for _ in range(params)]
        r.var()
        flags = r.u8()
        if flags & 0x08:
            for _ in range(r.var()):
                r.var()
                r.u8()
        if flags & 0x80:
            [r.var() for _ in range(params)]
    for _ in range(r.var()):  # metadata
        r.var()
        [(r.var(), r.var()) for _ in range(r.var())]
    classes = []
    for _ in range(r.var()):
        name, super_name = multinames[r.var()], multinames[r.var()]
        flags = r.u8()
        if flags & 0x08:
            r.var()
        [r.var() for _ in range(r.var())]  # interfaces
        r.var()  # instance initialiser
        for _ in range(r.var()):  # traits
            r.var()
            kind = r.u8()
            if kind & 0x0F in (0, 6):
                r.var()
                r.var()
                if r.var():
                    r.u8()
            else:
                r.var()
                r.var()
            if (kind >> 4) & 0x04:
                [r.var() for _ in range(r.var())]
        classes.append((name, super_name))
    return strings, doubles, classes


def qualified(mn):
    if mn is None:
        return "*"
    ns, name = mn
    return f"{ns}:{name}" if ns else name


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("swf")
    ap.add_argument("--class", dest="cls", required=True)
    ap.add_argument("--super", default="flash.display:Sprite")
    ap.add_argument("--version", type=int)
    ap.add_argument("--string", action="append", default=[])
    ap.add_argument("--double", action="append", type=float, default=[])
    a = ap.parse_args()

    problems = []
    sig, version, tags = read_swf(a.swf)
    if a.version is not None and version != a.version:
        problems.append(f"SWF version {version}, expected {a.version}")
    symbols = {}
    strings, doubles, classes = [], [], []
    for code, body in tags:
        if code == 76:  # SymbolClass
            r = Reader(body)
            for _ in range(r.u16()):
                tag_id = r.u16()
                symbols[tag_id] = r.cstring()
        elif code in (72, 82):  # DoABC
            r = Reader(body)
            if code == 82:
                r.u32()
                r.cstring()
            s, d, c = read_abc(body[r.pos:])
            strings += s
            doubles += d
            classes += c
    if symbols.get(0) != a.cls:
        problems.append(f"document class (symbol 0) is {symbols.get(0)!r}, expected {a.cls!r}")
    defined = [(qualified(n), qualified(s)) for n, s in classes]
    if defined != [(a.cls, a.super)]:
        problems.append(f"classes defined {defined}, expected only {a.cls} extending {a.super}")
    for text in a.string:
        if text not in strings:
            problems.append(f"string {text!r} missing from the constant pool")
    for x in a.double:
        if x not in doubles:
            problems.append(f"number {x!r} missing from the constant pool")
    for p in problems:
        print(f"{a.swf}: {p}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
