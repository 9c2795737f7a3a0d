#!/usr/bin/env python3
"""Another user's TCP traffic on this machine's loopback, for the idle bench.

    other_user_traffic.py steady|churn

steady: 20 connections to a listener of its own, each sending 1,400 bytes
every 10 ms (the machine's TCP counters move every moment).
churn: 20 idle connections, and a new one opened, written to and closed
every 50 ms (connections come and go all the time).

Run it as a user other than the app's (the bench runs it through setpriv as
nobody), so that none of its sockets is the app's to count: the app's
Network page at rest should not pay for them. Runs until killed.
"""
import socket
import sys
import threading
import time

mode = sys.argv[1] if len(sys.argv) > 1 else ""
if mode not in ("steady", "churn"):
    sys.exit("usage: other_user_traffic.py steady|churn")

listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 0))
listener.listen(128)
address = listener.getsockname()


def drain(connection):
    try:
        while connection.recv(65536):
            pass
    except OSError:
        pass
    connection.close()


def accept():
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=drain, args=(connection,), daemon=True).start()


threading.Thread(target=accept, daemon=True).start()
payload = b"x" * 1400
kept = [socket.create_connection(address) for _ in range(20)]
while True:
    if mode == "steady":
        for connection in kept:
            connection.sendall(payload)
        time.sleep(0.01)
    else:
        with socket.create_connection(address) as connection:
            connection.sendall(payload)
        time.sleep(0.05)
