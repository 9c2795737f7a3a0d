"""What a program and every process under it cost, read from /proc as a user would.

The CPU of a tree is the root's own time (utime + stime), the time of the
children it reaped (cutime + cstime), and the same four of every descendant
alive now, found through /proc/<pid>/task/<tid>/children. A descendant that
ends moves its time into its parent's reaped time, so the sum does not drop
or count twice as processes come and go; one that its parent never reaps
keeps counting while it lives.

TreeSampler samples that sum (at 20 Hz in the idle bench) and the root's
VmRSS (every 2 s); windows() cuts the samples into windows of equal length
and gives each one's CPU as a percentage of one core.
"""
import os
import statistics
import time

TICKS = os.sysconf("SC_CLK_TCK")


def _stat_fields(pid):
    with open(f"/proc/{pid}/stat") as f:
        text = f.read()
    return text[text.rindex(")") + 2:].split()


def own_and_reaped(pid):
    """(utime + stime, cutime + cstime) of one process, in seconds."""
    fields = _stat_fields(pid)
    return (int(fields[11]) + int(fields[12])) / TICKS, (int(fields[13]) + int(fields[14])) / TICKS


def children(pid):
    found = []
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return found
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/children") as f:
                found.extend(int(word) for word in f.read().split())
        except OSError:
            pass
    return found


def descendants(pid):
    out, queue = [], children(pid)
    while queue:
        child = queue.pop()
        out.append(child)
        queue.extend(children(child))
    return out


def tree_cpu(pid):
    """Seconds of CPU of `pid`, the children it reaped and every live descendant."""
    own, reaped = own_and_reaped(pid)
    total = own + reaped
    for child in descendants(pid):
        try:
            child_own, child_reaped = own_and_reaped(child)
        except (OSError, ValueError, IndexError):
            continue  # ended between the listing and the read: its parent holds its time now
        total += child_own + child_reaped
    return total


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


class TreeSampler:
    """CPU samples of a process tree and RSS samples of its root, on the monotonic clock."""

    def __init__(self, pid, rss_every=2.0):
        self.pid = pid
        self.rss_every = rss_every
        self.cpu = []  # (time, seconds of CPU)
        self.rss = []  # (time, MB)
        self._next_rss = None

    def sample(self, now=None):
        now = time.monotonic() if now is None else now
        self.cpu.append((now, tree_cpu(self.pid)))
        if self._next_rss is None or now >= self._next_rss:
            self.rss.append((now, rss_mb(self.pid)))
            self._next_rss = now + self.rss_every

    def windows(self, length, slack=0.1):
        """Each whole window's CPU in % of one core, from the first sample on.

        A window that the last sample misses by less than `slack` seconds
        (the first sample comes a moment after the measure begins) counts
        as whole."""
        if not self.cpu:
            return []
        start, out = self.cpu[0][0], []
        for begin in (start + length * index for index in range(int((self.cpu[-1][0] - start + slack) // length))):
            first = self._at(begin)
            last = self._at(begin + length)
            out.append(100 * (last - first) / length)
        return out

    def _at(self, moment):
        """The CPU of the last sample at or before `moment`."""
        value = self.cpu[0][1]
        for at, seconds in self.cpu:
            if at > moment:
                break
            value = seconds
        return value

    def total_percent(self):
        if len(self.cpu) < 2:
            return 0.0
        return 100 * (self.cpu[-1][1] - self.cpu[0][1]) / (self.cpu[-1][0] - self.cpu[0][0])

    def rss_figures(self):
        """Median, most and spread (most less least) of the RSS samples, in MB."""
        values = [mb for _, mb in self.rss] or [0.0]
        return statistics.median(values), max(values), max(values) - min(values)
