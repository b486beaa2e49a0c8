#!/usr/bin/env python3
"""A hostile file system: links planted where the program writes, two runs
in one folder, inputs that are no regular files, a file-size limit, a
console that cannot be written, and an address-space limit.

Whatever is planted, no file outside the folder changes, a module file is
old or complete, never partial, a run prints "完成" only for a file that it
wrote, and a failure comes back as its message and exit status 1 instead of
a hang or a signal.

Usage: file_system_test.py path/to/morvane
"""

import os
import resource
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "e2e"))
sys.path.insert(0, str(HERE))
import sample_expected  # noqa: E402
import support  # noqa: E402
from kill_test import modification  # noqa: E402
from support import (CONSTANTS_FILE, HEADERS_ONLY, HEADERS_ONLY_TRANSCRIPT,  # noqa: E402
                     LOADING_ORDER, OUTPUT_FILES, VARIABLES_MISSING, DONE,
                     gbk, loading_lines, open_failure, write_failure, writing)
from test_platform_parity import HEADERS_ONLY_FILES  # noqa: E402

MORVANE = None  # set from the command line
TIMEOUT = 30  # a run that takes longer hangs
INPUTS = LOADING_ORDER + ["variables.txt"]


def tree(folder):
    """Every entry below `folder`: path to its bytes, to ("link", target)
    for a link, or to None for a folder."""
    found = {}
    for path in sorted(Path(folder).rglob("*")):
        key = path.relative_to(folder).as_posix()
        if path.is_symlink():
            found[key] = ("link", os.readlink(path))
        elif path.is_dir():
            found[key] = None
        else:
            found[key] = path.read_bytes()
    return found


def temporaries(reserved):
    return sorted(p.name for p in Path(reserved).iterdir()
                  if p.name.endswith(".tmp") and not p.is_symlink())


def run(folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        preexec_fn=None):
    done = subprocess.run([MORVANE], cwd=folder, stdin=subprocess.DEVNULL,
                          stdout=stdout, stderr=stderr, timeout=TIMEOUT,
                          preexec_fn=preexec_fn)
    support.compile_module_files(folder)
    return done


def headers_only(folder):
    support.write_mod(folder, HEADERS_ONLY)


class FileSystemTest(unittest.TestCase):
    def setUp(self):
        self.work = Path(tempfile.mkdtemp(prefix="morvane-fs-"))

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def folder(self, name):
        path = self.work / name
        path.mkdir()
        return path

    def assertSampleWritten(self, reserved):
        for name, data in sample_expected.FILES.items():
            path = Path(reserved) / name
            self.assertFalse(path.is_symlink(), name)
            self.assertEqual(path.read_bytes(), data, name)


class PlantedLinksTest(FileSystemTest):
    def test_links_at_every_output_and_temporary_name_change_nothing_outside(self):
        folder = self.folder("mod")
        support.copy_sample(folder)
        outside = self.folder("outside")
        reserved = folder / "reserved"
        reserved.mkdir()
        # The program's number is known once it is forked, before it runs:
        # links go to the names it would choose first, to the fixed names
        # of old, and to every output name; some point at files outside,
        # some at names outside that do not exist.
        read_end, write_end = os.pipe()
        pid = os.fork()
        if pid == 0:
            try:
                os.close(write_end)
                os.read(read_end, 1)
                os.chdir(folder)
                null = os.open(os.devnull, os.O_RDWR)
                log = os.open(self.work / "out.txt",
                              os.O_WRONLY | os.O_CREAT, 0o644)
                os.dup2(null, 0)
                os.dup2(log, 1)
                os.dup2(null, 2)
                os.execv(MORVANE, [MORVANE])
            finally:
                os._exit(127)
        os.close(read_end)
        planted = 0
        for name in OUTPUT_FILES:
            names = [name, name + ".tmp"] + [
                "%s.%d.%d.tmp" % (name, pid, attempt) for attempt in range(5)]
            for index, link in enumerate(names):
                target = outside / ("%s.%d" % (name, index))
                if index % 2 == 0:
                    target.write_bytes(b"outside\n")
                os.symlink(target, reserved / link)
                planted += 1
        before = tree(outside)
        os.write(write_end, b"go")
        os.close(write_end)
        _, status = os.waitpid(pid, 0)
        support.compile_module_files(folder)

        self.assertEqual(os.waitstatus_to_exitcode(status), 0)
        self.assertEqual((self.work / "out.txt").read_bytes(),
                         gbk(sample_expected.TRANSCRIPT))
        self.assertEqual(tree(outside), before)
        self.assertSampleWritten(reserved)
        # The planted temporary names are left as they were.
        links = [p for p in reserved.iterdir() if p.is_symlink()]
        self.assertEqual(len(links), planted - len(OUTPUT_FILES))
        self.assertEqual(temporaries(reserved), [])


class TwoRunsTest(FileSystemTest):
    PAIRS = 100

    def test_two_runs_in_one_folder_never_share_a_file(self):
        files = modification("p", 1)
        reference = self.folder("reference")
        support.write_mod(reference, files)
        solo = run(reference)
        self.assertEqual(solo.returncode, 0)
        expected = {name: (reference / "reserved" / name).read_bytes()
                    for name in OUTPUT_FILES}
        for pair in range(self.PAIRS):
            folder = self.folder("pair%d" % pair)
            for name in files:
                os.link(reference / name, folder / name)
            runs = [subprocess.Popen([MORVANE], cwd=folder,
                                     stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE)
                    for _ in range(2)]
            results = [process.communicate(timeout=TIMEOUT) for process in runs]
            for process, (out, err) in zip(runs, results):
                # Each run wrote and renamed every file itself: "完成" for
                # all, as a run alone prints.
                self.assertEqual(process.returncode, 0, "pair %d" % pair)
                self.assertEqual(out, solo.stdout, "pair %d" % pair)
                self.assertEqual(err, solo.stderr, "pair %d" % pair)
            for name, data in expected.items():
                self.assertEqual((folder / "reserved" / name).read_bytes(),
                                 data, "pair %d: %s" % (pair, name))
            self.assertEqual(temporaries(folder / "reserved"), [])
            shutil.rmtree(folder)


class SpecialInputsTest(FileSystemTest):
    """A FIFO blocked the run for good, /dev/zero read until memory ran
    out; each of them, and a folder, is a file that cannot be opened."""

    def plant(self, path, kind):
        if kind == "fifo":
            os.mkfifo(path)
        elif kind == "device":
            os.symlink("/dev/zero", path)
        else:
            path.mkdir()

    def test_fifo_device_and_folder_in_place_of_each_input(self):
        for name in INPUTS:
            for kind in ("fifo", "device", "folder"):
                with self.subTest(name=name, kind=kind):
                    folder = self.folder("%s-%s" % (name, kind))
                    headers_only(folder)
                    (folder / name).unlink()
                    self.plant(folder / name, kind)
                    done = run(folder)
                    self.assertEqual(done.stderr, b"")
                    if name == "variables.txt":
                        # Its check prints two lines, and the run goes on.
                        self.assertEqual(done.stdout, gbk(
                            VARIABLES_MISSING + HEADERS_ONLY_TRANSCRIPT))
                        self.assertEqual(done.returncode, 0)
                        continue
                    before = LOADING_ORDER[:LOADING_ORDER.index(name)]
                    self.assertEqual(done.stdout, gbk(
                        loading_lines(before) + open_failure(name)))
                    self.assertEqual(done.returncode, 1)
                    self.assertEqual(os.listdir(folder / "reserved"), [])


def is_sanitized(program):
    """A sanitizer build reserves terabytes of shadow memory at start."""
    binary = Path(program).read_bytes()
    return b"__asan_init" in binary or b"__tsan_init" in binary


class LimitsTest(FileSystemTest):
    def test_file_size_limit_fails_the_files_past_it_only(self):
        folder = self.folder("mod")
        headers_only(folder)
        # Some 40 kB of module_scripts.py; every other file stays under
        # the limit.
        limit = 16384
        scripts = ["scriptsfile version 1", " 300"]
        for i in range(300):
            scripts += ["script_number_%d -1" % i, "1 2133 2 72057594037927936 %d" % i]
        (folder / "scripts.txt").write_text("\n".join(scripts) + "\n")
        (folder / "reserved").mkdir()
        old = b"scripts = []\r\n"
        (folder / "reserved" / "module_scripts.py").write_bytes(old)

        def limit_file_size():
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

        done = run(folder, preexec_fn=limit_file_size)
        scripts_line = writing("module_scripts.py")
        self.assertEqual(done.stdout, gbk(HEADERS_ONLY_TRANSCRIPT.replace(
            scripts_line + DONE,
            scripts_line + write_failure("module_scripts.py"))))
        self.assertEqual(done.stderr, b"")
        self.assertEqual(done.returncode, 1)
        reserved = folder / "reserved"
        self.assertEqual((reserved / "module_scripts.py").read_bytes(), old)
        for name, text in HEADERS_ONLY_FILES.items():
            if name != "module_scripts.py":
                self.assertEqual((reserved / name).read_bytes(),
                                 text.encode(), name)
        self.assertEqual(sorted(os.listdir(reserved)), OUTPUT_FILES)

    def test_console_that_cannot_be_written_fails_after_every_file(self):
        read_end, write_end = os.pipe()
        os.close(read_end)
        try:
            with open("/dev/full", "wb") as full:
                cases = {"stdout on /dev/full": (full, subprocess.PIPE),
                         "stdout into a closed pipe": (write_end,
                                                       subprocess.PIPE),
                         "both into a closed pipe": (write_end, write_end)}
                for number, (case, (stdout, stderr)) in enumerate(
                        cases.items()):
                    with self.subTest(case):
                        folder = self.folder("case%d" % number)
                        support.copy_sample(folder)
                        done = run(folder, stdout=stdout, stderr=stderr)
                        self.assertEqual(done.returncode, 1)
                        self.assertEqual(done.stderr or b"", b"")
                        self.assertEqual(sorted(os.listdir(folder / "reserved")),
                                         OUTPUT_FILES)
                        self.assertSampleWritten(folder / "reserved")
        finally:
            os.close(write_end)

    def test_out_of_memory_prints_its_line_and_keeps_every_file(self):
        if is_sanitized(MORVANE):
            self.skipTest("a sanitizer build cannot start under an "
                          "address-space limit")
        folder = self.folder("mod")
        headers_only(folder)
        # Some 40 MB of short strings: the records take several times that.
        count = 1500000
        (folder / "strings.txt").write_bytes(
            b"stringsfile version 1\n%d\n" % count
            + b"".join(b"str_s%d Text_%d\n" % (i, i) for i in range(count)))
        reserved = folder / "reserved"
        reserved.mkdir()
        old = {name: b"old = %d\r\n" % i for i, name in enumerate(OUTPUT_FILES)}
        for name, data in old.items():
            (reserved / name).write_bytes(data)
        limit = 64 << 20

        def limit_address_space():
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

        done = run(folder, preexec_fn=limit_address_space)
        self.assertEqual(done.stderr, gbk("错误：内存不足。\n"))
        self.assertEqual(done.returncode, 1)
        self.assertTrue(done.stdout.startswith(gbk(
            loading_lines(LOADING_ORDER[:-1]))), done.stdout)
        self.assertEqual(tree(reserved), old)


if __name__ == "__main__":
    MORVANE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
