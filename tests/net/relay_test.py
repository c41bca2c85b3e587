#!/usr/bin/env python3
"""relay_test.py -- the test relay does to datagrams what it is asked to and tells what it did.

Each case starts the relay between a client socket and a server socket of the test's own on
127.0.0.1, sends numbered datagrams both ways, and compares what arrived with the relay's
counts. Every wait is bounded in time, every loop in count.
"""
import os
import select
import socket
import subprocess
import sys
import time
import unittest

RELAY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "relay.py")
LOCAL = "127.0.0.1"
FIRST_PORT = int(os.environ.get("RELAY_TEST_PORT", "17710"))  # this test's ports: 10 from here
WAIT = 10.0  # seconds any one wait may take


def parse_counts(line):
    """The relay's last line as {"to_server": {...}, "to_client": {...}, "strangers": N}."""
    words = line.split()
    assert words[0] == "relay:", line
    out, part = {}, None
    for w in words[1:]:
        if "=" not in w:
            part = out.setdefault(w, {})
            continue
        k, v = w.split("=")
        if k == "strangers":
            out[k] = int(v)
        else:
            part[k] = int(v)
    return out


class Link:
    """A relay with a client and a server socket around it."""

    def __init__(self, slot, *options, seconds=20):
        listen, server = FIRST_PORT + 2 * slot, FIRST_PORT + 2 * slot + 1
        self.server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.server.bind((LOCAL, server))
        self.client = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.client.bind((LOCAL, 0))
        self.relay_address = (LOCAL, listen)
        self.process = subprocess.Popen(
            [sys.executable, RELAY, "--listen", str(listen), "--server", str(server),
             "--seconds", str(seconds)] + [str(o) for o in options],
            stdout=subprocess.PIPE, text=True)
        ready, _, _ = select.select([self.process.stdout], [], [], WAIT)
        assert ready and self.process.stdout.readline().strip() == "relay: ready"
        self.client_address = None

    def send_to_server(self, numbers):
        for n in numbers:
            self.client.sendto(b"%d" % n, self.relay_address)

    def send_to_client(self, numbers, relay_side):
        for n in numbers:
            self.server.sendto(b"%d" % n, relay_side)

    @staticmethod
    def collect(sock, expected, quiet=0.5):
        """What arrives at sock, with arrival times: until `expected` have come, or nothing
        has come for `quiet` seconds, or WAIT has passed."""
        got, senders = [], set()
        end = time.monotonic() + WAIT
        while len(got) < expected and time.monotonic() < end:
            ready, _, _ = select.select([sock], [], [], quiet)
            if not ready:
                break
            data, sender = sock.recvfrom(65535)
            senders.add(sender)
            got.append((int(data), time.monotonic()))
        return got, senders

    def finish(self):
        """Ends the relay and returns its counts."""
        self.process.terminate()
        out, _ = self.process.communicate(timeout=WAIT)
        self.server.close()
        self.client.close()
        assert self.process.returncode == 0
        return parse_counts(out.strip().splitlines()[-1])


class RelayTest(unittest.TestCase):
    def setUp(self):
        self.links = []

    def tearDown(self):
        for link in self.links:
            if link.process.returncode is None:
                link.process.kill()
                link.process.communicate(timeout=WAIT)

    def link(self, slot, *options):
        self.links.append(Link(slot, *options))
        return self.links[-1]

    def both_ways(self, slot, count, *options):
        """Sends count datagrams to the server and count back; returns what arrived each way
        and the relay's counts. The relay learns its client, and the test the relay's side
        the server sees, from datagrams numbered -1, sent until one gets through; those are
        left out of what arrived (but not out of the counts)."""
        link = self.link(slot, *options)
        primed, relay_side = [], None
        self.primes_sent = 0
        for _ in range(30):
            link.send_to_server([-1])
            self.primes_sent += 1
            primed, senders = Link.collect(link.server, 1, quiet=1.0)
            if primed:
                relay_side = senders.pop()
                break
        self.assertIsNotNone(relay_side, "a first datagram came through")
        link.send_to_server(range(count))
        at_server, _ = Link.collect(link.server, 10 * count)
        link.send_to_client(range(count), relay_side)
        at_client, _ = Link.collect(link.client, 10 * count)
        self.primes_through = len(primed) + sum(1 for n, _ in at_server if n < 0)
        up = [n for n, _ in at_server if n >= 0]
        return up, [n for n, _ in at_client], link.finish()

    def test_a_clean_link_passes_everything_in_order(self):
        up, down, counts = self.both_ways(0, 50)
        self.assertEqual(up, list(range(50)))
        self.assertEqual(down, list(range(50)))
        n = 50 + self.primes_sent
        self.assertEqual(counts["to_server"], {"received": n, "dropped": 0, "sent": n,
                                               "repeated": 0, "held": 0})
        self.assertEqual(counts["to_client"], {"received": 50, "dropped": 0, "sent": 50,
                                               "repeated": 0, "held": 0})

    def test_loss_drops_a_share_and_says_how_many(self):
        up, down, counts = self.both_ways(1, 200, "--loss", 0.5, "--seed", 3)
        c = counts["to_server"]
        self.assertEqual(c["sent"], len(up) + self.primes_through)
        self.assertEqual(c["received"] - c["dropped"], c["sent"])
        self.assertEqual(counts["to_client"]["received"], 200)
        self.assertEqual(counts["to_client"]["sent"], len(down))
        self.assertEqual(counts["to_client"]["dropped"], 200 - len(down))
        for got in (len(up), len(down)):
            self.assertGreater(got, 60)
            self.assertLess(got, 140)
        self.assertEqual(up, sorted(up), "losing reorders nothing")

    def one_way(self, slot, count, *options):
        """Sends count datagrams to the server at once; returns the numbers that arrived, in
        their order, and the relay's counts. The relay takes its client from the first
        datagram, whether it passes or not, so the chances are drawn in the same order."""
        link = self.link(slot, *options)
        link.send_to_server(range(count))
        got, _ = Link.collect(link.server, 10 * count, quiet=1.5)
        return [n for n, _ in got], link.finish()

    def test_the_same_seed_drops_the_same_datagrams(self):
        runs = [self.one_way(2, 100, "--loss", 0.3, "--seed", 11)[0] for _ in range(2)]
        self.assertEqual(runs[0], runs[1])
        self.assertNotEqual(runs[0], self.one_way(2, 100, "--loss", 0.3, "--seed", 12)[0])

    def test_delay_holds_every_datagram_at_least_delay_less_jitter(self):
        link = self.link(3, "--delay-ms", 100, "--jitter-ms", 30)
        sent_at = {}
        for n in range(20):
            sent_at[n] = time.monotonic()
            link.send_to_server([n])
        got, _ = Link.collect(link.server, 20)
        counts = link.finish()
        self.assertEqual(sorted(n for n, _ in got), list(range(20)))
        # Only the lower bound: a busy machine may hold a datagram longer, never shorter.
        for n, t in got:
            self.assertGreaterEqual(t - sent_at[n], 0.070, "datagram %d" % n)
        self.assertEqual(counts["to_server"]["sent"], 20)

    def test_repeat_sends_a_second_copy(self):
        up, down, counts = self.both_ways(4, 30, "--repeat", 1.0)
        self.assertEqual(sorted(up), sorted(list(range(30)) * 2), "every datagram twice")
        self.assertEqual(sorted(down), sorted(list(range(30)) * 2))
        self.assertEqual(counts["to_client"]["repeated"], 30)
        self.assertEqual(counts["to_client"]["sent"], 60)

    def test_reorder_lets_later_datagrams_overtake(self):
        # Held 300 ms: the burst is sent long before a held datagram comes out.
        order, counts = self.one_way(5, 40, "--reorder", 0.3, "--reorder-ms", 300, "--seed", 5)
        self.assertEqual(sorted(order), list(range(40)), "nothing lost")
        self.assertNotEqual(order, list(range(40)), "some came late")
        held = counts["to_server"]["held"]
        self.assertGreater(held, 0)
        self.assertEqual(order[-held:], sorted(order[-held:]), "the held ones come last")

    def test_a_second_sender_is_not_let_through(self):
        link = self.link(6)
        link.send_to_server([1])
        first, _ = Link.collect(link.server, 1, quiet=WAIT)
        stranger = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        stranger.bind((LOCAL, 0))
        for n in range(5):
            stranger.sendto(b"%d" % (100 + n), link.relay_address)
        link.send_to_server([2])
        rest, _ = Link.collect(link.server, 10)
        stranger.close()
        counts = link.finish()
        self.assertEqual([n for n, _ in first + rest], [1, 2])
        self.assertEqual(counts["strangers"], 5)

    def test_it_ends_by_itself_after_its_seconds(self):
        start = time.monotonic()
        process = subprocess.run(
            [sys.executable, RELAY, "--listen", str(FIRST_PORT + 14), "--server",
             str(FIRST_PORT + 15), "--seconds", "0.5"],
            capture_output=True, text=True, timeout=WAIT)
        self.assertEqual(process.returncode, 0)
        self.assertGreaterEqual(time.monotonic() - start, 0.5)
        lines = process.stdout.strip().splitlines()
        self.assertEqual(lines[0], "relay: ready")
        self.assertEqual(parse_counts(lines[-1])["strangers"], 0)

    def test_bad_options_are_refused(self):
        for options in (["--loss", "1.5"], ["--seconds", "0"], ["--delay-ms", "-1"]):
            process = subprocess.run(
                [sys.executable, RELAY, "--listen", str(FIRST_PORT + 16), "--server",
                 str(FIRST_PORT + 17)] + options, capture_output=True, text=True, timeout=WAIT)
            self.assertNotEqual(process.returncode, 0, options)


if __name__ == "__main__":
    unittest.main()
