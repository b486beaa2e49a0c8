#!/usr/bin/env python3
"""Measures morvane against the input/output floor on generated modifications.

For each size it generates a modification folder (bench/generate_mod.py, once,
kept under build/bench-data), then runs, in turns, the whole program (wall
time, user + system CPU time, peak resident memory) and the floor: reading the
same input files with cat and writing files of the same sizes as the program's
output with dd. It prints the medians side by side, the ratios and the growth
from one size to the next, and checks the targets.

    cmake --preset default && cmake --build --preset default -j4
    bench/run_benchmark.py                      # 10, 100 and 400 MB, 5 runs
    bench/run_benchmark.py --sizes 10 --runs 3  # a quick look
    bench/run_benchmark.py --sizes 100 --shape output-heavy
"""

import argparse
import hashlib
import os
import shlex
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


def output_digest(folder, console_path):
    """SHA-256 of every written file (name and bytes) and the console bytes."""
    digest = hashlib.sha256()
    reserved = os.path.join(folder, "reserved")
    for name in sorted(os.listdir(reserved)):
        digest.update(name.encode() + b"\0")
        with open(os.path.join(reserved, name), "rb") as f:
            digest.update(f.read())
        digest.update(b"\0")
    with open(console_path, "rb") as f:
        digest.update(f.read())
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


def measure_size(morvane, folder, runs):
    console = os.path.join(folder, "..", os.path.basename(folder) + "-console.txt")
    input_bytes = sum(os.path.getsize(os.path.join(folder, n))
                      for n in generate_mod.MODULE_FILES)
    # A first run of each warms the page cache and gives the output sizes.
    with open(console, "wb") as out:
        run_measured([morvane], folder, out)
    reserved = os.path.join(folder, "reserved")
    output_sizes = {n: os.path.getsize(os.path.join(reserved, n))
                    for n in os.listdir(reserved)}
    digest = output_digest(folder, console)
    floor = floor_command(folder, output_sizes)
    run_measured(floor, folder, subprocess.DEVNULL)

    program, baseline = [], []
    for _ in range(runs):
        with open(console, "wb") as out:
            program.append(run_measured([morvane], folder, out))
        baseline.append(run_measured(floor, folder, subprocess.DEVNULL))
        if output_digest(folder, console) != digest:
            raise SystemExit("output changed between runs in %s" % folder)

    def median(samples, i):
        return statistics.median(s[i] for s in samples)

    return {
        "input": input_bytes,
        "output": sum(output_sizes.values()),
        "wall": median(program, 0),
        "cpu": median(program, 1),
        "rss": median(program, 2),
        "floor": median(baseline, 0),
        "floor_cpu": median(baseline, 1),
        "digest": digest,
    }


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sizes", default="10,100,400",
                        help="input sizes in MB, comma-separated (default 10,100,400)")
    parser.add_argument("--runs", type=int, default=5, help="timed runs per size")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--shape", choices=list(generate_mod.SHAPES), default="standard",
                        help="shape of the generated modifications (default standard)")
    parser.add_argument("--data", default=os.path.join(REPO, "build", "bench-data"),
                        help="folder for the generated modifications")
    parser.add_argument("--morvane", default=os.path.join(REPO, "build", "default", "morvane"))
    args = parser.parse_args()

    morvane = os.path.abspath(args.morvane)
    if not os.access(morvane, os.X_OK):
        raise SystemExit("%s not found: build it first (cmake --preset default && "
                         "cmake --build --preset default)" % morvane)
    kind = build_type(morvane)
    sizes = [int(s) for s in args.sizes.split(",")]

    load_before = os.getloadavg()[0]
    results = []
    for size in sizes:
        name = "%dmb" % size if args.shape == "standard" else "%dmb-%s" % (size, args.shape)
        folder = os.path.join(os.path.abspath(args.data), name)
        ensure_data(folder, size, args.seed, args.shape)
        print("measuring %s ..." % folder, flush=True)
        results.append((size, measure_size(morvane, folder, args.runs)))

    print()
    print("morvane %s build, %s, nproc %d, median of %d runs, single thread, "
          "load average %.1f before and %.1f after"
          % (kind, cpu_model(), os.cpu_count(), args.runs, load_before,
             os.getloadavg()[0]))
    print("floor: cat of the files the program reads > /dev/null, then dd from "
          "/dev/zero of one file per output file, of the same size")
    header = ("| set | input MB | output MB | wall s | CPU s | peak RSS MB | MB/s "
              "| floor s | morvane/floor | RSS/input | time growth | RSS growth |")
    print(header)
    print("|" + "---|" * (header.count("|") - 1))
    previous = None
    for size, r in results:
        growth = ("", "")
        if previous is not None:
            growth = ("%.2fx (input %.2fx)" % (r["wall"] / previous["wall"],
                                              r["input"] / previous["input"]),
                      "%.2fx" % (r["rss"] / previous["rss"]))
        print("| %d MB | %.1f | %.1f | %.3f | %.3f | %.0f | %.0f | %.3f | %.2f | %.2f | %s | %s |" % (
            size, r["input"] / MB, r["output"] / MB, r["wall"], r["cpu"], r["rss"] / MB,
            r["input"] / MB / r["wall"], r["floor"], r["wall"] / r["floor"],
            r["rss"] / r["input"], growth[0], growth[1]))
        previous = r
    print()
    for size, r in results:
        print("output digest %d MB: %s" % (size, r["digest"]))

    failures = []
    by_size = dict(results)
    if kind != "Release":
        failures.append("the program is a %s build, not Release" % kind)
    if 100 in by_size and by_size[100]["input"] / MB / by_size[100]["wall"] < 200:
        failures.append("below 200 MB/s on the 100 MB set")
    for size, r in results:
        if r["wall"] > 4 * r["floor"]:
            failures.append("more than 4 times the floor on the %d MB set" % size)
        if r["rss"] > 4 * r["input"]:
            failures.append("peak RSS above 4 times the input on the %d MB set" % size)
    if 100 in by_size and 400 in by_size:
        for key, what in (("wall", "time"), ("rss", "memory")):
            if by_size[400][key] > 4.4 * by_size[100][key]:
                failures.append("the 400 MB set costs more than 4.4 times the 100 MB set in " + what)
    print()
    if failures:
        print("targets missed: " + "; ".join(failures))
        return 1
    print("all targets met")
    return 0


if __name__ == "__main__":
    sys.exit(main())
