#!/usr/bin/env python3
"""Tells which compiler wrote each SWF: the compiler's SWFs carry a Metadata
tag naming it, the front end's native path writes none.

usage: swf_writer.py FILE.swf...   prints "FILE native" or "FILE compiler" per file
"""
import struct
import sys
import zlib

METADATA = 77


def tag_codes(path):
    raw = open(path, "rb").read()
    body = zlib.decompress(raw[8:]) if raw[:3] == b"CWS" else raw[8:]
    pos = (5 + 4 * (body[0] >> 3) + 7) // 8 + 4
    codes = []
    while pos < len(body):
        head = struct.unpack_from("<H", body, pos)[0]
        pos += 2
        length = head & 0x3F
        if length == 0x3F:
            length = struct.unpack_from("<I", body, pos)[0]
            pos += 4
        codes.append(head >> 6)
        pos += length
    return codes


for path in sys.argv[1:]:
    print(path, "compiler" if METADATA in tag_codes(path) else "native")
