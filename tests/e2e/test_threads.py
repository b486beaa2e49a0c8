"""Every thread count gives the same run: the console bytes, the error
stream, the exit status and every file written are those of -j 1, on
folders whose reports (warnings, unknown opcodes, indexes out of range, in
many files and far apart) come from many tasks at once."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

import support
from support import MorvaneTest

REPO = Path(__file__).resolve().parents[2]
THREAD_ARGUMENTS = [["-j", "1"], ["-j", "2"], ["-j", "7"], []]


def tagged(tag, index):
    return tag << 56 | index


def with_reports(folder):
    """Adds, to a generated folder, scripts and dialogs whose operands name
    records past their lists, operations without names, and malformed
    lines, at its start and its end."""
    bad = [tagged(5, 999999), tagged(13, 888888), tagged(3, 777777),
           tagged(11, 555555), tagged(12, 444444)]
    block = " %d %s " % (len(bad) + 1, " ".join(
        ["2133 2 %d 0" % operand for operand in bad] + ["2901 1 7"]))
    scripts = (folder / "scripts.txt").read_bytes().split(b"\n")
    extra = [b"report_script_%d -1" % i for i in range(3)]
    lines = scripts[:2] + [extra[0], block.encode(), extra[1], b" 2 31 2 1"]
    lines += scripts[2:]
    while lines and lines[-1] == b"":
        lines.pop()
    lines += [extra[2], block.encode(), b""]
    (folder / "scripts.txt").write_bytes(b"\n".join(lines))
    strings = (folder / "strings.txt").read_bytes()
    (folder / "strings.txt").write_bytes(strings + b"str_a b c\n")


class ThreadCountTest(MorvaneTest):
    def runs(self, folder, args):
        """The outcome of each thread count, each in a copy of `folder`."""
        outcomes = []
        for threads in THREAD_ARGUMENTS:
            copy = self.new_folder()
            shutil.rmtree(copy)
            shutil.copytree(folder, copy)
            run = support.run_morvane(copy, threads + args)
            files = {path.name: path.read_bytes()
                     for path in sorted((copy / "reserved").iterdir())}
            outcomes.append((threads, run.status, run.out, run.err, files))
        return outcomes

    def assertSameOutcome(self, folder, args=(), writes=True):
        outcomes = self.runs(folder, list(args))
        first = outcomes[0]
        self.assertEqual(bool(first[4]), writes)
        for outcome in outcomes[1:]:
            with self.subTest(threads=outcome[0], args=args):
                self.assertEqual(outcome[1], first[1])
                self.assertEqual(outcome[2], first[2])
                self.assertEqual(outcome[3], first[3])
                self.assertEqual(sorted(outcome[4]), sorted(first[4]))
                for name in first[4]:
                    self.assertEqual(outcome[4][name], first[4][name], name)
        return first

    def test_generated_folders_with_reports(self):
        for shape in ["standard", "record-dense"]:
            folder = self.new_folder()
            subprocess.run(
                [sys.executable, str(REPO / "bench" / "generate_mod.py"),
                 "--size-mb", "1", "--seed", "5", "--shape", shape,
                 "--out", str(folder)], check=True, stdout=subprocess.DEVNULL)
            with_reports(folder)
            status, out, err = self.assertSameOutcome(folder)[1:4]
            self.assertEqual(status, 0)
            # The reports are there, each where the one-thread run puts it.
            self.assertIn(support.gbk("Vector越界"), out)
            self.assertIn(b"opcode:2901", out)
            self.assertIn(support.gbk("警告：strings.txt"), out)
            self.assertEqual(err.count(b"invalid vector<T> subscript"), 10)
            self.assertSameOutcome(folder, ["--names", "--all"])

    def test_the_sample_and_an_early_end(self):
        support.copy_sample(self.folder)
        self.assertSameOutcome(self.folder, ["--names", "--all"])
        os.remove(self.folder / "menus.txt")
        status = self.assertSameOutcome(self.folder, writes=False)[1]
        self.assertEqual(status, 1)


if __name__ == "__main__":
    support.main()
