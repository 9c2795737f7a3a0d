#!/usr/bin/env python3
"""Holds idle TCP connections over the loopback, as a busy program would.

    socket_holder.py <connections> [host]

Listens on <host> (127.0.0.1 unless given) at a port the kernel picks,
makes <connections> connections to itself and accepts each, so this one
process holds both ends of every one (twice as many sockets, plus the
listener), then prints "holding <connections> <port>" and sleeps until its
standard input closes or it is sent SIGTERM. Nothing is sent on them: they
stay established and idle. The descriptor limit is raised to what is needed.
"""
import resource
import signal
import socket
import sys


def hold(count, host="127.0.0.1"):
    """The listener and both ends of `count` connections."""
    needed = 2 * count + 64
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if soft != resource.RLIM_INFINITY and soft < needed:
        if hard != resource.RLIM_INFINITY and hard < needed:
            raise OSError(f"{count} connections need {needed} descriptors; the limit is {hard}")
        resource.setrlimit(resource.RLIMIT_NOFILE, (needed, hard))
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind((host, 0))
    listener.listen(min(count, 4096) or 1)
    ends = []
    for _ in range(count):
        client = socket.create_connection(listener.getsockname())
        server, _ = listener.accept()
        ends.extend((client, server))
    return listener, ends


def main():
    count = int(sys.argv[1])
    host = sys.argv[2] if len(sys.argv) > 2 else "127.0.0.1"
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    listener, ends = hold(count, host)
    print(f"holding {len(ends) // 2} {listener.getsockname()[1]}", flush=True)
    sys.stdin.read()  # until the caller closes it
    for end in ends:
        end.close()


if __name__ == "__main__":
    main()
