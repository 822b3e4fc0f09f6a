#!/usr/bin/env python3
"""Talks to a compile server socket as a client would not, bypassing the client's checks.

    raw_request.py SOCKET COMPILER_ARGS...    sends a whole request with these arguments
    raw_request.py --send-nothing SOCKET      connects and sends nothing
    raw_request.py --send-half SOCKET         sends the first half of a request
    raw_request.py --send-oversized SOCKET    sends the head of a request far past the bounds

Once connected it prints "connected", then waits at most 120 s for an answer.
Exit status: 0 the server took the compile, 3 it closed the connection
without a byte, 4 no connection, 5 anything else came back, 6 nothing came
back in time, 7 it refused the request (the reason on standard output).
"""
import socket
import struct
import sys


def request(args):
    encoded = [a.encode() for a in args]
    return b"MXC1" + struct.pack(">I", len(encoded)) + b"".join(struct.pack(">I", len(a)) + a for a in encoded)


def receive(connection, size):
    data = b""
    while len(data) < size:
        chunk = connection.recv(size - len(data))
        if not chunk:
            break
        data += chunk
    return data


def main():
    mode = sys.argv[1] if sys.argv[1].startswith("--") else "--send-whole"
    path = sys.argv[2] if mode != "--send-whole" else sys.argv[1]
    whole = request(sys.argv[2:])
    sent = {
        "--send-whole": whole,
        "--send-nothing": b"",
        "--send-half": request(["-target-player=10.1", "/nowhere/half.as"])[:14],
        # What the bounds once let through: 1024 arguments of 64 KiB each.
        "--send-oversized": b"MXC1" + struct.pack(">II", 1024, 65536),
    }[mode]
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.settimeout(120)
    try:
        connection.connect(path)
    except OSError:
        return 4
    print("connected", flush=True)
    try:
        connection.sendall(sent)
        first = connection.recv(1)
        if first == b"R":
            length = struct.unpack(">I", receive(connection, 4))[0]
            print(receive(connection, length).decode(errors="replace"))
            return 7
    except socket.timeout:
        return 6
    except OSError:
        # A reset is as much a refusal as an orderly close.
        return 3
    if first == b"":
        return 3
    return 0 if first == b"S" else 5


sys.exit(main())
