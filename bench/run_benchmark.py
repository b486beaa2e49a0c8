#!/usr/bin/env python3
"""Measures morvane against the input/output floor on generated modifications.

For each set (a shape and a size) it generates a modification folder
(bench/generate_mod.py, once, kept under build/bench-data), then runs, in
turns, the whole program on one thread (-j 1), the whole program on all
cores (no -j) and the floor: reading the same input files with cat and
writing files of the same sizes as the program's output with dd. For each
run of the program it takes the wall time, the user + system CPU time and
the peak resident memory. It prints the medians side by side, the ratios
and the growth from one size to the next, a table of how the wall time
scales with the thread count, and checks the targets. Both thread counts
must write the same console bytes and the same files. The peak memory is
taken with GNU time (/usr/bin/time; on Debian, apt-get install time).

    cmake --preset default && cmake --build --preset default -j"$(nproc)"
    bench/run_benchmark.py                       # standard 10, 100, 400 MB; others 100 MB
    bench/run_benchmark.py --sizes 10 --runs 3   # every shape at 10 MB, a quick look
    bench/run_benchmark.py --sizes 100 --shapes output-heavy,record-dense
    bench/run_benchmark.py --sizes 10,100 --shapes standard --scaling 10mb,100mb
"""

import argparse
import hashlib
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import generate_mod  # noqa: E402

# The files that the program reads: the seven module text files, and
# variables.txt, which it only opens. Input size counts the seven.
READ_FILES = generate_mod.MODULE_FILES + ["variables.txt"]

MB = 1000 * 1000
CORES = os.cpu_count() or 1
# The standard shape at three sizes, the others at the middle one.
DEFAULT_SIZES = {"standard": [10, 100, 400]}
OTHER_SHAPES_SIZE = 100
# The thread counts of the scaling table; the last one, None, is the
# program's default: every core.
SCALING_THREADS = [1, 2, 4, 8, None]
# The all-cores speed targets assume a machine of at least this many cores.
TARGET_CORES = 8


def threads_label(threads):
    return "all (%d)" % CORES if threads is None else "-j %d" % threads


def threads_argv(threads):
    return [] if threads is None else ["-j", str(threads)]


def run_measured(argv, cwd, stdout):
    """Runs argv to its end; returns (wall seconds, CPU seconds, peak RSS
    in bytes) of the process and the children it waited for.

    The peak RSS comes from /usr/bin/time, not from this script's wait:
    Python starts a child with vfork, and Linux counts the high-water mark
    of the memory a process had before its exec into that process's peak,
    so every child would seem to peak at least as high as this script."""
    rss_fd, rss_path = tempfile.mkstemp(prefix="morvane-bench-rss-")
    os.close(rss_fd)
    try:
        start = time.perf_counter()
        process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_path] + argv,
                                   cwd=cwd, stdin=subprocess.DEVNULL,
                                   stdout=stdout, stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        if process.returncode != 0:
            raise SystemExit("%s exited with status %d in %s" % (
                argv[0], process.returncode, cwd))
        with open(rss_path) as f:
            peak_kb = int(f.read().split()[-1])
    finally:
        os.remove(rss_path)
    return wall, usage.ru_utime + usage.ru_stime, peak_kb * 1024


def ensure_data(folder, size_mb, seed, shape):
    stamp = os.path.join(folder, ".generated")
    wanted = generate_mod.stamp_text(seed, float(size_mb), shape)
    if os.path.exists(stamp) and open(stamp).read() == wanted:
        return
    print("generating %s (%g MB, seed %d, shape %s) ..." % (folder, size_mb, seed, shape),
          flush=True)
    subprocess.run([sys.executable, os.path.join(HERE, "generate_mod.py"),
                    "--size-mb", str(float(size_mb)), "--seed", str(seed),
                    "--shape", shape, "--out", folder], check=True)


def output_digests(folder, console_path):
    """SHA-256 of the console bytes and of every written file, by name."""
    def digest_of(path):
        digest = hashlib.sha256()
        with open(path, "rb") as f:
            for chunk in iter(lambda: f.read(1 << 20), b""):
                digest.update(chunk)
        return digest.hexdigest()

    reserved = os.path.join(folder, "reserved")
    digests = {name: digest_of(os.path.join(reserved, name))
               for name in sorted(os.listdir(reserved))}
    digests["(console)"] = digest_of(console_path)
    return digests


def combined(digests):
    """One digest of a run's whole output, to print."""
    digest = hashlib.sha256()
    for name, value in sorted(digests.items()):
        digest.update(("%s %s\n" % (name, value)).encode())
    return digest.hexdigest()


def floor_command(folder, output_sizes):
    """One shell command: cat the input files, then dd one file per output
    file of the same size."""
    floor_dir = os.path.join(folder, "floor-out")
    os.makedirs(floor_dir, exist_ok=True)
    parts = ["cat %s > /dev/null" % " ".join(shlex.quote(n) for n in READ_FILES)]
    for name, size in sorted(output_sizes.items()):
        parts.append("dd if=/dev/zero of=%s bs=1M count=%d iflag=count_bytes status=none"
                     % (shlex.quote(os.path.join("floor-out", name)), size))
    return ["sh", "-c", " && ".join(parts)]


def median(samples, i):
    return statistics.median(s[i] for s in samples)


class ProgramRuns:
    """Runs the program with one thread count on one folder, its console
    into a file of its own, and checks that every run writes the same."""

    def __init__(self, morvane, folder, threads):
        self.argv = [morvane] + threads_argv(threads)
        self.folder = folder
        self.console = "%s-console-%s.txt" % (folder, "all" if threads is None
                                              else "j%d" % threads)
        # A first run into an empty reserved folder gives the output that
        # every later run must write again, and warms the page cache.
        shutil.rmtree(os.path.join(folder, "reserved"), ignore_errors=True)
        self.samples = []
        self.run(keep=False)
        self.digests = output_digests(folder, self.console)

    def run(self, keep=True):
        with open(self.console, "wb") as out:
            sample = run_measured(self.argv, self.folder, out)
        if keep:
            self.samples.append(sample)
            if output_digests(self.folder, self.console) != self.digests:
                raise SystemExit("the output of %s changed between runs in %s"
                                 % (" ".join(self.argv), self.folder))

    def medians(self):
        return {"wall": median(self.samples, 0), "cpu": median(self.samples, 1),
                "rss": median(self.samples, 2)}


def measure_set(morvane, folder, runs):
    """The medians of -j 1, of all cores and of the floor on one folder, and
    the names of the outputs in which the two thread counts differ."""
    input_bytes = sum(os.path.getsize(os.path.join(folder, n))
                      for n in generate_mod.MODULE_FILES)
    one = ProgramRuns(morvane, folder, 1)
    every = ProgramRuns(morvane, folder, None)
    differing = sorted(name for name in set(one.digests) | set(every.digests)
                       if one.digests.get(name) != every.digests.get(name))
    reserved = os.path.join(folder, "reserved")
    output_sizes = {n: os.path.getsize(os.path.join(reserved, n))
                    for n in os.listdir(reserved)}
    floor = floor_command(folder, output_sizes)
    run_measured(floor, folder, subprocess.DEVNULL)

    baseline = []
    for _ in range(runs):
        one.run()
        every.run()
        baseline.append(run_measured(floor, folder, subprocess.DEVNULL))

    return {
        "input": input_bytes,
        "output": sum(output_sizes.values()),
        "floor": median(baseline, 0),
        1: one.medians(),
        None: every.medians(),
        "digest": combined(one.digests),
        "differing": differing,
    }


def measure_scaling(morvane, folder, runs):
    """The median wall and CPU time for each thread count of the scaling
    table, measured in turns."""
    programs = [ProgramRuns(morvane, folder, threads) for threads in SCALING_THREADS]
    for _ in range(runs):
        for program in programs:
            program.run()
    return [(threads, program.medians())
            for threads, program in zip(SCALING_THREADS, programs)]


def build_type(morvane):
    cache = os.path.join(os.path.dirname(os.path.abspath(morvane)), "CMakeCache.txt")
    try:
        for line in open(cache):
            if line.startswith("CMAKE_BUILD_TYPE:"):
                return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return "unknown"


def cpu_model():
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown"


def set_name(shape, size):
    return "%dmb" % size if shape == "standard" else "%dmb-%s" % (size, shape)


def print_table(results):
    header = ("| set | threads | input MB | output MB | wall s | CPU s | peak RSS MB | MB/s "
              "| floor s | morvane/floor | RSS/input | time growth | RSS growth |")
    print(header)
    print("|" + "---|" * (header.count("|") - 1))
    previous = {}
    for (shape, size), r in results:
        for threads in (1, None):
            m = r[threads]
            growth = ("", "")
            before = previous.get((shape, threads))
            if before is not None:
                growth = ("%.2fx (input %.2fx)" % (m["wall"] / before[threads]["wall"],
                                                  r["input"] / before["input"]),
                          "%.2fx" % (m["rss"] / before[threads]["rss"]))
            print("| %s | %s | %.1f | %.1f | %.3f | %.3f | %.0f | %.0f | %.3f | %.2f "
                  "| %.2f | %s | %s |" % (
                      set_name(shape, size), threads_label(threads), r["input"] / MB,
                      r["output"] / MB, m["wall"], m["cpu"], m["rss"] / MB,
                      r["input"] / MB / m["wall"], r["floor"], m["wall"] / r["floor"],
                      m["rss"] / r["input"], growth[0], growth[1]))
            previous[(shape, threads)] = r


def print_scaling(scaling):
    print("| set | threads | wall s | CPU s | speed-up over -j 1 |")
    print("|---|---|---|---|---|")
    for name, rows in scaling:
        single = rows[0][1]["wall"]
        for threads, m in rows:
            print("| %s | %s | %.3f | %.3f | %.2fx |" % (
                name, threads_label(threads), m["wall"], m["cpu"], single / m["wall"]))


def check_at_most(failures, what, value, limit, unit=""):
    if value > limit:
        failures.append("%s: %.2f%s, target at most %g%s (%.1f %% over)" % (
            what, value, unit, limit, unit, (value / limit - 1) * 100))


def check_targets(results, scaling, kind):
    """The targets missed, each with how far, and notes on targets that
    this machine cannot be held to."""
    failures, notes = [], []
    by_set = dict(results)
    if kind != "Release":
        failures.append("the program is a %s build, not Release" % kind)
    speed_failures = []
    for (shape, size), r in results:
        name = set_name(shape, size)
        if r["differing"]:
            failures.append("%s: -j 1 and all cores differ in %s" % (
                name, ", ".join(r["differing"])))
        for threads in (1, None):
            check_at_most(failures, "%s %s peak RSS / input" % (name, threads_label(threads)),
                          r[threads]["rss"] / r["input"], 2.5)
        check_at_most(speed_failures, "%s all cores / floor" % name,
                      r[None]["wall"] / r["floor"], 2.5)
        rate = r["input"] / MB / r[None]["wall"]
        if rate < 300:
            speed_failures.append("%s all cores: %.1f MB/s, target at least 300 MB/s "
                                  "(%.1f %% under)" % (name, rate, (1 - rate / 300) * 100))
    # The output-heavy set must gain past four threads.
    for name, rows in scaling:
        if not name.endswith("output-heavy"):
            continue
        walls = {threads: medians["wall"] for threads, medians in rows}
        if 4 in walls and 8 in walls:
            gain = walls[4] / walls[8]
            if gain < 1.3:
                speed_failures.append("%s: -j 8 %.2f times as fast as -j 4, target at "
                                      "least 1.3" % (name, gain))
    if CORES >= TARGET_CORES:
        failures += speed_failures
    elif speed_failures:
        notes.append("this machine has %d cores; the all-cores speed targets are meant "
                     "for %d or more, so these are not counted: %s"
                     % (CORES, TARGET_CORES, "; ".join(speed_failures)))

    middle = by_set.get(("standard", 100))
    large = by_set.get(("standard", 400))
    if middle is not None and large is not None:
        ratio_100 = middle[None]["wall"] / middle["floor"]
        ratio_400 = large[None]["wall"] / large["floor"]
        change = ratio_400 / ratio_100 - 1
        if abs(change) > 0.2:
            failures.append("400mb all cores: %.2f times the floor against %.2f on 100mb "
                            "(%+.0f %%), target within 20 %%"
                            % (ratio_400, ratio_100, change * 100))
        for key, what in (("wall", "time"), ("rss", "memory")):
            check_at_most(failures, "%s growth 100mb to 400mb all cores" % what,
                          large[None][key] / middle[None][key], 4.4, "x")
    return failures, notes


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sizes",
                        help="input sizes in MB, comma-separated, for every shape "
                             "(default: 10,100,400 for standard, 100 for the others)")
    parser.add_argument("--shapes", "--shape", default=",".join(generate_mod.SHAPES),
                        help="shapes of the generated modifications, comma-separated "
                             "(default: %s)" % ",".join(generate_mod.SHAPES))
    parser.add_argument("--scaling",
                        help="sets to measure at -j 1, 2, 4, 8 and all cores, by name "
                             "(100mb, 100mb-record-dense, ...), comma-separated, or none "
                             "(default: 100mb if measured, else the largest standard set)")
    parser.add_argument("--runs", type=int, default=5, help="timed runs per set")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--data", default=os.path.join(REPO, "build", "bench-data"),
                        help="folder for the generated modifications")
    parser.add_argument("--morvane", default=os.path.join(REPO, "build", "default", "morvane"))
    args = parser.parse_args()

    morvane = os.path.abspath(args.morvane)
    if not os.access(morvane, os.X_OK):
        raise SystemExit("%s not found: build it first (cmake --preset default && "
                         "cmake --build --preset default)" % morvane)
    if not os.access("/usr/bin/time", os.X_OK):
        raise SystemExit("/usr/bin/time not found: install GNU time (apt-get install time)")
    kind = build_type(morvane)
    shapes = args.shapes.split(",")
    for shape in shapes:
        if shape not in generate_mod.SHAPES:
            parser.error("unknown shape %s (choose from %s)" % (
                shape, ", ".join(generate_mod.SHAPES)))
    sets = []
    for shape in shapes:
        if args.sizes:
            sizes = [int(s) for s in args.sizes.split(",")]
        else:
            sizes = DEFAULT_SIZES.get(shape, [OTHER_SHAPES_SIZE])
        sets += [(shape, size) for size in sizes]
    names = {set_name(shape, size): (shape, size) for shape, size in sets}
    if args.scaling is None:
        standard = [size for shape, size in sets if shape == "standard"]
        scaled = ["100mb" if 100 in standard else set_name("standard", max(standard))] \
            if standard else []
        # The output-heavy set is held to gaining past four threads.
        scaled += [set_name(shape, size) for shape, size in sets if shape == "output-heavy"]
    elif args.scaling == "none":
        scaled = []
    else:
        scaled = args.scaling.split(",")
        for name in scaled:
            if name not in names:
                parser.error("--scaling %s: not a measured set (measured: %s)" % (
                    name, ", ".join(names)))

    load_before = os.getloadavg()[0]
    results, scaling = [], []
    for shape, size in sets:
        name = set_name(shape, size)
        folder = os.path.join(os.path.abspath(args.data), name)
        ensure_data(folder, size, args.seed, shape)
        print("measuring %s ..." % folder, flush=True)
        results.append(((shape, size), measure_set(morvane, folder, args.runs)))
        if name in scaled:
            print("measuring %s at %s ..." % (name, ", ".join(
                threads_label(t) for t in SCALING_THREADS)), flush=True)
            scaling.append((name, measure_scaling(morvane, folder, args.runs)))

    print()
    print("morvane %s build, %s, %d cores, median of %d runs, "
          "load average %.1f before and %.1f after"
          % (kind, cpu_model(), CORES, args.runs, load_before, os.getloadavg()[0]))
    print("floor: cat of the files the program reads > /dev/null, then dd from "
          "/dev/zero of one file per output file, of the same size")
    print_table(results)
    if scaling:
        print()
        print_scaling(scaling)
    print()
    for (shape, size), r in results:
        same = "same" if not r["differing"] else "DIFFERENT"
        print("output digest %s: %s (-j 1 and all cores: %s)" % (
            set_name(shape, size), r["digest"], same))

    failures, notes = check_targets(results, scaling, kind)
    print()
    for note in notes:
        print("note: " + note)
    if failures:
        print("targets missed:")
        for failure in failures:
            print("  " + failure)
        return 1
    print("all targets met")
    return 0


if __name__ == "__main__":
    sys.exit(main())
