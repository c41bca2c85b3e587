#!/usr/bin/env python3
"""relay.py -- a bad network between two programs on this machine, for the online tests.

  relay.py --listen PORT --server PORT [--loss SHARE] [--delay-ms MS] [--jitter-ms MS]
           [--repeat SHARE] [--reorder SHARE] [--reorder-ms MS] [--seed N] [--seconds S]

Listens for UDP datagrams on 127.0.0.1:LISTEN. The first address that sends there is the
client; its datagrams go on to 127.0.0.1:SERVER, and what the server sends back goes to the
client. Datagrams from any other address are counted and dropped.

Each datagram, in either direction, is dropped with the chance LOSS; otherwise it is held for
DELAY_MS, give or take up to JITTER_MS (evenly spread, so close ones swap places), and with the
chance REORDER held REORDER_MS longer besides, so later ones overtake it; with the chance
REPEAT a second copy follows it 1 to 20 ms later. The chances come from one generator seeded
with SEED, drawn in the order the datagrams arrive.

Prints "relay: ready" when it listens. After SECONDS (or on SIGTERM or SIGINT) it sends what it
still holds, prints one line of counts and exits 0:
  relay: to_server received=N dropped=N sent=N repeated=N held=N to_client received=... strangers=N
"""
import argparse
import heapq
import random
import select
import signal
import socket
import sys
import time

LOCAL = "127.0.0.1"
BIGGEST = 65535
DIRECTIONS = ("to_server", "to_client")
COUNTS = ("received", "dropped", "sent", "repeated", "held")


def parse(argv):
    p = argparse.ArgumentParser(description="a lossy, late and shuffling UDP relay")
    p.add_argument("--listen", type=int, required=True)
    p.add_argument("--server", type=int, required=True)
    p.add_argument("--loss", type=float, default=0.0)
    p.add_argument("--delay-ms", type=float, default=0.0)
    p.add_argument("--jitter-ms", type=float, default=0.0)
    p.add_argument("--repeat", type=float, default=0.0)
    p.add_argument("--reorder", type=float, default=0.0)
    p.add_argument("--reorder-ms", type=float, default=50.0)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--seconds", type=float, default=60.0)
    args = p.parse_args(argv)
    for share in (args.loss, args.repeat, args.reorder):
        if not 0.0 <= share <= 1.0:
            p.error("a share is from 0 to 1")
    if args.seconds <= 0 or args.seconds > 3600:
        p.error("--seconds is from 0 to 3600")
    if min(args.delay_ms, args.jitter_ms, args.reorder_ms) < 0:
        p.error("times are not negative")
    return args


class Relay:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.front = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.front.bind((LOCAL, args.listen))
        self.back = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.back.bind((LOCAL, 0))
        self.server = (LOCAL, args.server)
        self.client = None
        self.queue = []  # (when, order, direction, data)
        self.order = 0
        self.counts = {d: dict.fromkeys(COUNTS, 0) for d in DIRECTIONS}
        self.strangers = 0

    def hold(self, when, direction, data):
        heapq.heappush(self.queue, (when, self.order, direction, data))
        self.order += 1

    def arrived(self, direction, data, now):
        a, c = self.args, self.counts[direction]
        c["received"] += 1
        if self.rng.random() < a.loss:
            c["dropped"] += 1
            return
        delay = a.delay_ms + self.rng.uniform(-a.jitter_ms, a.jitter_ms)
        if self.rng.random() < a.reorder:
            delay += a.reorder_ms
            c["held"] += 1
        when = now + max(0.0, delay) / 1000.0
        self.hold(when, direction, data)
        if self.rng.random() < a.repeat:
            c["repeated"] += 1
            self.hold(when + self.rng.uniform(1, 20) / 1000.0, direction, data)

    def send_due(self, now):
        while self.queue and self.queue[0][0] <= now:
            _, _, direction, data = heapq.heappop(self.queue)
            try:
                if direction == "to_server":
                    self.back.sendto(data, self.server)
                elif self.client:
                    self.front.sendto(data, self.client)
                else:
                    continue
            except OSError:
                continue  # nobody listening there yet: a lost datagram, as on a network
            self.counts[direction]["sent"] += 1

    def receive(self, sock, now):
        try:
            data, sender = sock.recvfrom(BIGGEST)
        except OSError:
            return  # an earlier send found no listener; nothing came
        if sock is self.back:
            if sender == self.server:
                self.arrived("to_client", data, now)
            else:
                self.strangers += 1
            return
        if self.client is None:
            self.client = sender
        if sender == self.client:
            self.arrived("to_server", data, now)
        else:
            self.strangers += 1

    def run(self, stop, wakeup):
        """Relays until the time is up or stop[0] is set; a signal handler sets it, and the
        signal's byte on `wakeup` ends the wait it came in."""
        end = time.monotonic() + self.args.seconds
        while not stop[0]:
            now = time.monotonic()
            if now >= end:
                break
            self.send_due(now)
            wake = min(end, self.queue[0][0]) if self.queue else end
            ready, _, _ = select.select([self.front, self.back, wakeup], [], [],
                                        max(0.0, wake - now))
            now = time.monotonic()
            for sock in ready:
                if sock is wakeup:
                    wakeup.recv(64)
                else:
                    self.receive(sock, now)
        self.send_due(float("inf"))

    def report(self):
        parts = ["relay:"]
        for d in DIRECTIONS:
            parts.append(d)
            parts += ["%s=%d" % (k, self.counts[d][k]) for k in COUNTS]
        parts.append("strangers=%d" % self.strangers)
        return " ".join(parts)


def main(argv):
    args = parse(argv)
    relay = Relay(args)
    stop = [False]

    def ask_to_stop(signum, frame):
        stop[0] = True

    wakeup, wakeup_writer = socket.socketpair()
    wakeup.setblocking(False)
    wakeup_writer.setblocking(False)
    signal.set_wakeup_fd(wakeup_writer.fileno())
    signal.signal(signal.SIGTERM, ask_to_stop)
    signal.signal(signal.SIGINT, ask_to_stop)
    print("relay: ready", flush=True)
    relay.run(stop, wakeup)
    print(relay.report(), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
