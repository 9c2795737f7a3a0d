"""What a program and every process under it cost, read from /proc as a user would.

The CPU of a tree is the root's own time (utime + stime), the time of the
children it reaped (cutime + cstime), and the same four of every descendant
alive now, found through /proc/<pid>/task/<tid>/children. A descendant that
ends moves its time into its parent's reaped time, so the sum does not drop
or count twice as processes come and go; one that its parent never reaps
keeps counting while it lives.

TreeSampler samples that sum (at 20 Hz in the idle bench) and the root's
VmRSS (every 2 s), split into what the program itself holds (RssAnon: its
heap, stacks and other private pages) and mapped files (RssFile: its code,
read-only data and fonts), which the kernel takes back by itself when the
machine runs short and the program faults in again as it runs that code; the
machine's memory stall (the "some" line of /proc/pressure/memory) is read
beside, so a fall of every copy's mapped files at once shows as the
machine's doing. windows() cuts the samples into windows of equal length and
gives each one's CPU as a percentage of one core.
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
    return rss_parts_mb(pid)["total"]


def rss_parts_mb(pid):
    """VmRSS and its heap-and-private (RssAnon) and mapped-file (RssFile) parts, in MB."""
    keys = {"VmRSS:": "total", "RssAnon:": "anon", "RssFile:": "file"}
    parts = dict.fromkeys(keys.values(), 0.0)
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key = line.split(None, 1)[0] if line.strip() else ""
            if key in keys:
                parts[keys[key]] = int(line.split()[1]) / 1024
    return parts


def memory_stall_seconds(path="/proc/pressure/memory"):
    """Seconds some task of the machine has waited for memory since boot; None without PSI."""
    try:
        with open(path) as f:
            for line in f:
                if line.startswith("some "):
                    return int(line.rsplit("total=", 1)[1]) / 1e6
    except (OSError, ValueError, IndexError):
        pass
    return None


class TreeSampler:
    """CPU samples of a process tree and RSS samples of its root, on the monotonic clock."""

    def __init__(self, pid, rss_every=2.0):
        self.pid = pid
        self.rss_every = rss_every
        self.cpu = []  # (time, seconds of CPU)
        self.rss = []  # (time, MB)
        self.parts = []  # (time, anon MB, file MB)
        self.stall = []  # (time, seconds the machine waited for memory)
        self._next_rss = None

    def sample(self, now=None):
        now = time.monotonic() if now is None else now
        self.cpu.append((now, tree_cpu(self.pid)))
        if self._next_rss is None or now >= self._next_rss:
            parts = rss_parts_mb(self.pid)
            self.rss.append((now, parts["total"]))
            self.parts.append((now, parts["anon"], parts["file"]))
            stall = memory_stall_seconds()
            if stall is not None:
                self.stall.append((now, stall))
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

    def rss_spreads(self):
        """The spread (most less least) of the heap-and-private part and of the mapped files, in MB."""
        anon = [mb for _, mb, _ in self.parts] or [0.0]
        files = [mb for _, _, mb in self.parts] or [0.0]
        return max(anon) - min(anon), max(files) - min(files)

    def memory_stall_percent(self):
        """The share of the sampled time some task of the machine waited for memory; None without PSI."""
        if len(self.stall) < 2 or self.stall[-1][0] <= self.stall[0][0]:
            return None
        return 100 * (self.stall[-1][1] - self.stall[0][1]) / (self.stall[-1][0] - self.stall[0][0])
