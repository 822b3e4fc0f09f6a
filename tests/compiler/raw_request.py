#!/usr/bin/env python3
"""Sends one compile request to a compile server socket, bypassing the client's checks.

    raw_request.py SOCKET COMPILER_ARGS...

Exit status: 0 the server took the compile, 3 it closed the connection
without a byte, 4 no connection, 5 anything else came back.
"""
import socket
import struct
import sys


def main():
    path, args = sys.argv[1], [a.encode() for a in sys.argv[2:]]
    request = b"MXC1" + struct.pack(">I", len(args))
    request += b"".join(struct.pack(">I", len(a)) + a for a in args)
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.settimeout(60)
    try:
        connection.connect(path)
    except OSError:
        return 4
    try:
        connection.sendall(request)
        first = connection.recv(1)
    except OSError:
        # A reset is as much a refusal as an orderly close.
        return 3
    if first == b"":
        return 3
    return 0 if first == b"S" else 5


sys.exit(main())
