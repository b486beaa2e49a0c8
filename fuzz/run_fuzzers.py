#!/usr/bin/env python3
"""Runs the libFuzzer targets for a bounded time each, a few at once.

Seeds come from fuzz/corpus/<target>/, the test fixtures and the sample
modification; each kind's target gets every file of its kind that a folder
holds. The whole-run target gets one seed per folder of module text files,
its files joined by the separator that the target cuts at, one more with
the folder's list files after them where it has any, and one with the list
files and then the files of the all-files mode where it has any of those
(the block files and the data-only files, which also give the names mode
its names). A file that the folder lacks is a hand-made seed. The list
readers' target gets each list file of a folder after its selector byte.
New corpus entries and any finding go into a work folder, never into the
repository. Exits non-zero when a target reports anything (crash, leak,
timeout, sanitizer report) or leaves an artifact.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
FUZZ = REPO / "fuzz"
CONVERTERS = REPO / "src" / "converters"
sys.path.insert(0, str(REPO / "tests" / "support"))
import file_kinds  # noqa: E402  (the kinds as file_kinds.def declares them)


def kinds_table():
    """Each kind's name with the module text file it reads, in the order of
    the kinds table (src/converters/file_kinds.def), and whether only the
    all-files mode reads it. The kinds that every run reads come first, in
    loading order, the order in which the whole-run target cuts its input."""
    return [(kind.name, kind.input, kind.runs != "Every")
            for kind in file_kinds.KINDS]


def list_files_table():
    """The list files in the order of kListFiles
    (src/converters/identifier_lists.cpp): a selector byte of the list
    readers' target picks the file at its index, and the whole-run target
    cuts the pieces after the module text files in this order."""
    source = (CONVERTERS / "identifier_lists.cpp").read_text()
    constants = dict(re.findall(
        r'constexpr std::string_view (k\w+File) = "([^"]+)";', source))
    table = source[source.index("kListFiles = {{"):]
    rows = re.findall(r"\{(k\w+File), OperandTag::\w+,", table)
    assert rows, "no rows found in kListFiles"
    return [constants[constant] for constant in rows]


KINDS = kinds_table()
# Each per-kind target with the module text file it reads.
KIND_FILES = {kind: file_name for kind, file_name, _ in KINDS}
# The whole-run target's pieces, in the order it cuts them: the module text
# files that every run reads, then the list files, with which the run uses
# the names mode.
RUN_FILES = [file_name for _, file_name, all_only in KINDS if not all_only]
LIST_FILES = list_files_table()
# The pieces after the list files: the files of the all-files mode, in the
# kinds table's order.
ALL_FILES = [file_name for _, file_name, all_only in KINDS if all_only]
SEPARATOR = b"\n@@FILE@@\n"
LIST_TARGET = "identifier_lists"
TARGETS = list(KIND_FILES) + [LIST_TARGET, "conversion"]


def seed_folders():
    """Folders that may hold module text files: the sample and fixtures."""
    folders = []
    sample = REPO / "examples" / "sample_mod"
    if sample.is_dir():
        folders.append(sample)
    fixtures = REPO / "tests" / "fixtures"
    if fixtures.is_dir():
        folders.extend(sorted(p for p in fixtures.rglob("*") if p.is_dir()))
        folders.append(fixtures)
    return folders


def hand_seed(kind):
    """The first hand-made seed of a kind, as bytes."""
    seeds = sorted((FUZZ / "corpus" / kind).glob("*"))
    return seeds[0].read_bytes() if seeds else b""


def hand_list_seed(name):
    """The text of the first hand-made seed of the list readers' target
    whose selector byte picks the list file `name`."""
    selector = LIST_FILES.index(name)
    for seed in sorted((FUZZ / "corpus" / LIST_TARGET).glob("*")):
        data = seed.read_bytes()
        if data and data[0] % len(LIST_FILES) == selector:
            return data[1:]
    return b""


def gather_seeds(work):
    """Fills work/seeds/<target>/ with the seeds found outside fuzz/."""
    seeds = work / "seeds"
    for target in TARGETS:
        (seeds / target).mkdir(parents=True, exist_ok=True)
    by_kind = {name: kind for kind, name in KIND_FILES.items()}
    run_count = 0
    for folder in seed_folders():
        present = [n for n in RUN_FILES if (folder / n).is_file()]
        lists = [n for n in LIST_FILES if (folder / n).is_file()]
        all_files = [n for n in ALL_FILES if (folder / n).is_file()]
        label = re.sub(r"[^A-Za-z0-9]+", "_", str(folder.relative_to(REPO)))
        for name in present + all_files:
            data = (folder / name).read_bytes()
            (seeds / by_kind[name] / f"{label}_{name}").write_bytes(data)
        for name in lists:
            data = bytes([LIST_FILES.index(name)]) + (folder /
                                                      name).read_bytes()
            (seeds / LIST_TARGET / f"{label}_{name}").write_bytes(data)
        if not present:
            continue
        pieces = []
        for name in RUN_FILES:
            if (folder / name).is_file():
                pieces.append((folder / name).read_bytes())
            else:
                pieces.append(hand_seed(by_kind[name]))
        (seeds / "conversion" / f"folder_{run_count}").write_bytes(
            SEPARATOR.join(pieces))
        if lists or all_files:
            for name in LIST_FILES:
                if (folder / name).is_file():
                    pieces.append((folder / name).read_bytes())
                else:
                    pieces.append(hand_list_seed(name))
            (seeds / "conversion" / f"folder_{run_count}_names").write_bytes(
                SEPARATOR.join(pieces))
        if all_files:
            for name in ALL_FILES:
                if (folder / name).is_file():
                    pieces.append((folder / name).read_bytes())
                else:
                    pieces.append(hand_seed(by_kind[name]))
            (seeds / "conversion" / f"folder_{run_count}_all").write_bytes(
                SEPARATOR.join(pieces))
        run_count += 1
    # One whole-run seed from the hand-made seeds alone, one that lacks the
    # last file, one with every list file after them, and one with the files
    # of the all-files mode after those.
    pieces = [hand_seed(by_kind[n]) for n in RUN_FILES]
    (seeds / "conversion" / "hand_made").write_bytes(SEPARATOR.join(pieces))
    (seeds / "conversion" / "hand_made_no_strings").write_bytes(
        SEPARATOR.join(pieces[:-1]))
    pieces += [hand_list_seed(n) for n in LIST_FILES]
    (seeds / "conversion" / "hand_made_names").write_bytes(
        SEPARATOR.join(pieces))
    pieces += [hand_seed(by_kind[n]) for n in ALL_FILES]
    (seeds / "conversion" / "hand_made_all").write_bytes(
        SEPARATOR.join(pieces))
    return seeds


def target_environment():
    """The targets write their output files into TMPDIR: a memory file
    system where there is one, so that the disk does not set the pace."""
    env = dict(os.environ)
    if Path("/dev/shm").is_dir() and os.access("/dev/shm", os.W_OK):
        env["TMPDIR"] = "/dev/shm"
    return env


def final_stat(text, name):
    found = re.findall(rf"stat::{name}:\s+(\d+)", text)
    return int(found[-1]) if found else None


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build-dir", default=str(REPO / "build" / "fuzz" / "fuzz"),
                        help="folder of the built targets")
    parser.add_argument("--seconds", type=int, default=60,
                        help="run time of each target")
    parser.add_argument("--jobs", type=int, default=4,
                        help="targets run at once")
    parser.add_argument("--work-dir", help="keeps corpora and logs here")
    parser.add_argument("--check-with", metavar="MORVANE",
                        help="afterwards, run this morvane on every corpus "
                        "input and check the generated files as Python")
    parser.add_argument("targets", nargs="*", default=TARGETS)
    args = parser.parse_args()

    work = Path(args.work_dir or tempfile.mkdtemp(prefix="morvane-fuzz-run-"))
    work.mkdir(parents=True, exist_ok=True)
    seeds = gather_seeds(work)
    build = Path(args.build_dir)

    pending = list(args.targets)
    running = {}
    results = {}
    while pending or running:
        while pending and len(running) < args.jobs:
            target = pending.pop(0)
            corpus = work / "corpus" / target
            corpus.mkdir(parents=True, exist_ok=True)
            artifacts = work / "artifacts" / target
            artifacts.mkdir(parents=True, exist_ok=True)
            log = open(work / f"{target}.log", "wb")
            command = [
                str(build / f"{target}_fuzzer"),
                f"-max_total_time={args.seconds}",
                "-timeout=10",
                "-rss_limit_mb=4096",
                "-print_final_stats=1",
                f"-dict={FUZZ / 'morvane.dict'}",
                f"-artifact_prefix={artifacts}/",
                str(corpus),
            ] + [str(folder) for folder in (FUZZ / "corpus" / target,
                                             seeds / target)
                 if folder.is_dir()]
            process = subprocess.Popen(command, stdout=log,
                                       stderr=subprocess.STDOUT, cwd=work,
                                       env=target_environment())
            running[process.pid] = (target, process, log, time.time())
        pid, status, usage = os.wait4(-1, 0)
        if pid not in running:
            continue
        target, process, log, started = running.pop(pid)
        log.close()
        process.returncode = os.waitstatus_to_exitcode(status)
        text = (work / f"{target}.log").read_text(errors="replace")
        artifacts = list((work / "artifacts" / target).iterdir())
        results[target] = {
            "status": process.returncode,
            "runs": final_stat(text, "number_of_executed_units"),
            "rate": final_stat(text, "average_exec_per_sec"),
            "peak_mb": final_stat(text, "peak_rss_mb"),
            "cpu": usage.ru_utime + usage.ru_stime,
            "wall": time.time() - started,
            "artifacts": artifacts,
        }

    passed = failed = 0
    print(f"{'target':<18} {'runs':>12} {'runs/s':>8} {'cpu s':>8} "
          f"{'peak MB':>8}  result")
    for target in args.targets:
        r = results[target]
        ok = r["status"] == 0 and not r["artifacts"] and r["runs"]
        passed, failed = (passed + 1, failed) if ok else (passed, failed + 1)
        print(f"{target:<18} {r['runs'] or 0:>12} {r['rate'] or 0:>8} "
              f"{r['cpu']:>8.1f} {r['peak_mb'] or 0:>8}  "
              f"{'ok' if ok else 'FAILED (status %d)' % r['status']}")
        for artifact in r["artifacts"]:
            print(f"  finding: {artifact}")
        if not ok:
            log_text = (work / f"{target}.log").read_text(errors="replace")
            print("\n".join(log_text.splitlines()[-60:]))
    if args.check_with:
        # The corpora that the targets built, checked as Python.
        checker = REPO / "tests" / "hostile" / "check_corpus.py"
        ok = subprocess.run([sys.executable, str(checker), args.check_with,
                             str(work / "corpus")]).returncode == 0
        passed, failed = (passed + 1, failed) if ok else (passed, failed + 1)
    print(f"fuzz: {passed} passed, {failed} failed")
    if failed or args.work_dir:
        print(f"logs and corpora in {work}")
    else:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
