"""The key wait of a run started in a console window of its own: a
double-clicked program, or a folder dropped on it, which Windows starts with
the folder as its argument. Such a run is the only process on its console,
and it waits for a key at its end whatever its arguments; a run with an
argument from a shell, which shares its console, does not.

Under Wine (run_e2e_under_wine.sh), MORVANE_ALONE_ON_CONSOLE starts the
program alone on the console that Wine gives it on a terminal; the launcher
that every test uses starts it from a shell, on the shell's console. A
POSIX build keeps the rule of arguments alone (test_command_line.py).
"""

import os
import unittest

import sample_expected
import support
from support import MorvaneTest, TerminalRun, gbk

ALONE = os.environ.get("MORVANE_ALONE_ON_CONSOLE")

NOT_FOUND = "错误：找不到文件夹 "
USAGE = "用法：morvane [选项] [文件夹]\n"


@unittest.skipUnless(ALONE, "needs the Windows build alone on a console")
class AloneOnItsConsoleTest(MorvaneTest):
    def start(self, args):
        terminal = TerminalRun(self, self.folder, args=args, program=ALONE)
        self.addCleanup(terminal.close)
        return terminal

    def assertEndsAfterOneKey(self, terminal, status, err=b""):
        terminal.assert_waiting()
        terminal.press_key(b"k")
        ended, rest, got_err = terminal.finish()
        self.assertEqual(ended, status)
        self.assertEqual(rest, b"")
        self.assertEqual(got_err, err)

    def test_a_dropped_folder_is_converted_then_waits_for_a_key(self):
        mod = self.folder / "模组"
        mod.mkdir()
        support.copy_sample(mod)
        terminal = self.start(["模组"])
        terminal.read_until(gbk(sample_expected.TRANSCRIPT))
        self.assertEndsAfterOneKey(terminal, 0)
        for name, expected in sample_expected.FILES.items():
            self.assertEqual(self.read_output(name, mod), expected, name)

    def test_runs_that_end_early_wait_too(self):
        # A file dropped in place of a folder, and a fault of the options.
        (self.folder / "scripts.txt").write_bytes(b"scriptsfile version 1\n")
        # (arguments, exit status, error stream)
        cases = [
            (["scripts.txt"], 1, gbk(NOT_FOUND + "scripts.txt\n")),
            (["--bogus"], 2, gbk("未知选项：--bogus\n" + USAGE)),
        ]
        for args, status, err in cases:
            with self.subTest(args=args):
                terminal = self.start(args)
                self.assertEndsAfterOneKey(terminal, status, err)
        terminal = self.start(["--version"])
        terminal.read_until(b"morvane 1.0.0\n")
        self.assertEndsAfterOneKey(terminal, 0)


@unittest.skipUnless(hasattr(os, "openpty"), "needs a pseudo-terminal")
class FromAShellTest(MorvaneTest):
    def test_a_folder_argument_ends_without_a_key(self):
        mod = self.folder / "模组"
        mod.mkdir()
        support.copy_sample(mod)
        terminal = TerminalRun(self, self.folder, args=["模组"])
        self.addCleanup(terminal.close)
        status, out, err = terminal.finish()
        self.assertEqual(status, 0)
        self.assertEqual(out, gbk(sample_expected.TRANSCRIPT))
        self.assertEqual(err, b"")


if __name__ == "__main__":
    support.main()
