#!/usr/bin/python3
"""online_noise.py -- what a bad network and a bad peer send an online game's host.

  online_noise.py junk PORT SECONDS
      sends random datagrams of every length to 127.0.0.1:PORT, from new sockets, for SECONDS
  online_noise.py replay LISTEN PORT SECONDS
      forwards datagrams between a guest at 127.0.0.1:LISTEN and the host at 127.0.0.1:PORT,
      and sends every guest datagram to the host again a little later, with random junk
      between them, for SECONDS
  online_noise.py tamper LISTEN PORT SECONDS
      forwards datagrams between a guest at 127.0.0.1:LISTEN and the host at 127.0.0.1:PORT,
      and changes the seed in the host's settings on the way, as a faulty link might: the
      two sides then play different games, which their check values must find
"""
import random
import select
import socket
import sys
import time


def junk(port, seconds):
    end = time.monotonic() + seconds
    sent = 0
    while time.monotonic() < end:
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        for _ in range(20):
            n = random.choice([0, 1, 2, 3, 4, 8, 12, 16, 24, 48, 100, 500, 1400])
            data = bytes(random.getrandbits(8) for _ in range(n))
            s.sendto(data, ("127.0.0.1", port))
            sent += 1
        s.close()
        time.sleep(0.01)
    print(f"sent {sent} random datagrams")


SETTINGS_HEADER = b"GN\x01\x02"  # the magic, protocol version 1, the settings packet


def tamper(listen, port, seconds):
    guest_side = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    guest_side.bind(("127.0.0.1", listen))
    host_side = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    host_side.connect(("127.0.0.1", port))
    guest = None
    changed = 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        ready, _, _ = select.select([guest_side, host_side], [], [], 0.05)
        if guest_side in ready:
            data, guest = guest_side.recvfrom(65536)
            host_side.send(data)
        if host_side in ready and guest:
            data = bytearray(host_side.recv(65536))
            at = data.find(SETTINGS_HEADER)
            if at >= 0 and at + 4 < len(data):
                data[at + 4] ^= 0x5A  # the seed's lowest byte
                changed += 1
            guest_side.sendto(bytes(data), guest)
    print(f"changed {changed} settings")


def replay(listen, port, seconds):
    guest_side = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    guest_side.bind(("127.0.0.1", listen))
    host_side = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    host_side.connect(("127.0.0.1", port))
    guest = None
    later = []  # (when, datagram) to send the host again
    end = time.monotonic() + seconds
    replayed = 0
    while time.monotonic() < end:
        ready, _, _ = select.select([guest_side, host_side], [], [], 0.01)
        if guest_side in ready:
            data, guest = guest_side.recvfrom(65536)
            host_side.send(data)
            later.append((time.monotonic() + random.uniform(0.05, 0.5), data))
        if host_side in ready and guest:
            data = host_side.recv(65536)
            guest_side.sendto(data, guest)
        now = time.monotonic()
        due = [d for when, d in later if when <= now]
        later = [(when, d) for when, d in later if when > now]
        for data in due:
            host_side.send(data)
            replayed += 1
            if random.random() < 0.2:
                host_side.send(bytes(random.getrandbits(8) for _ in range(random.randint(0, 64))))
    print(f"replayed {replayed} datagrams")


if __name__ == "__main__":
    if sys.argv[1] == "junk":
        junk(int(sys.argv[2]), float(sys.argv[3]))
    elif sys.argv[1] == "tamper":
        tamper(int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]))
    elif sys.argv[1] == "replay":
        replay(int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]))
    else:
        sys.exit(f"unknown command {sys.argv[1]}")
