"""The key waits: one key, without echo or Enter, when stdin is a terminal;
none at all when it is a file, a pipe or /dev/null."""

import os
import signal
import subprocess
import tempfile
import unittest

import sample_expected
import support
from support import (VARIABLES_MISSING, MorvaneTest, TerminalRun, gbk,
                     open_failure)

EMPTY_FOLDER_CONSOLE = VARIABLES_MISSING + open_failure("troops.txt")

# Under Wine, a signal reaches Wine, which turns Ctrl-C into a console event
# of its own: the POSIX build's handler is what these tests are about.
WINDOWS = os.environ.get("MORVANE_TARGET") == "windows"
POSIX_SIGNALS = "the signal handler of the POSIX build"


@unittest.skipUnless(os.name == "posix", "pseudo-terminals are POSIX only")
class TerminalKeyWaitTest(MorvaneTest):
    def start(self, controlling=False):
        terminal = TerminalRun(self, self.folder, controlling)
        self.addCleanup(terminal.close)
        return terminal

    def assertEndedByTheKey(self, terminal, status):
        ended, rest, err = terminal.finish()
        self.assertEqual(ended, status)
        self.assertEqual(rest, b"")
        self.assertEqual(err, b"")
        self.assertEqual(terminal.echoed(), b"")
        self.assertEqual(terminal.mode(), terminal.initial_mode)

    def test_waits_for_one_key_after_the_closing_block(self):
        support.copy_sample(self.folder)
        terminal = self.start()
        terminal.read_until(gbk(sample_expected.TRANSCRIPT))
        terminal.assert_waiting()
        terminal.press_key(b"k")  # no Enter
        self.assertEndedByTheKey(terminal, 0)

    def test_waits_at_the_missing_variables_and_troops_files(self):
        terminal = self.start()
        terminal.read_until(gbk(VARIABLES_MISSING))
        terminal.assert_waiting()
        terminal.press_key(b" ")
        terminal.read_until(gbk(EMPTY_FOLDER_CONSOLE))
        terminal.assert_waiting()
        terminal.press_key(b"q")
        self.assertEndedByTheKey(terminal, 1)

    def test_an_arrow_key_answers_one_wait_only(self):
        terminal = self.start()
        terminal.read_until(gbk(VARIABLES_MISSING))
        terminal.assert_waiting()
        terminal.press_key(b"\x1b[A")  # one key, three bytes
        terminal.read_until(gbk(EMPTY_FOLDER_CONSOLE))
        terminal.assert_waiting()
        terminal.press_key(b"q")
        self.assertEndedByTheKey(terminal, 1)

    def assertEndedBySignal(self, terminal, number):
        ended, _, err = terminal.finish()
        self.assertEqual(ended, -number)
        self.assertEqual(err, b"")
        self.assertEqual(terminal.mode(), terminal.initial_mode)

    @unittest.skipIf(WINDOWS, POSIX_SIGNALS)
    def test_a_signal_at_the_wait_gives_the_terminal_its_mode_back(self):
        for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number.name):
                terminal = self.start()
                terminal.read_until(gbk(VARIABLES_MISSING))
                terminal.assert_waiting()
                # Raw mode while it waits, so the signal has a mode to undo.
                self.assertNotEqual(terminal.mode(), terminal.initial_mode)
                terminal.process.send_signal(number)
                self.assertEndedBySignal(terminal, number)

    @unittest.skipIf(WINDOWS, POSIX_SIGNALS)
    def test_ctrl_c_at_the_wait_gives_the_terminal_its_mode_back(self):
        terminal = self.start(controlling=True)
        terminal.read_until(gbk(VARIABLES_MISSING))
        terminal.assert_waiting()
        terminal.press_key(b"\x03")  # the terminal's interrupt character
        self.assertEndedBySignal(terminal, signal.SIGINT)


class OtherInputNeverWaitsTest(MorvaneTest):
    """A wait here would block on the pipe that stays open, or take a byte
    of the file."""

    def run_each_input(self, folder, check):
        with tempfile.TemporaryFile() as keys:
            keys.write(b"kkk\n")
            keys.seek(0)
            run = support.run_morvane(folder, stdin=keys)
            self.assertEqual(os.lseek(keys.fileno(), 0, os.SEEK_CUR), 0)
            check(run)
        read_end, write_end = os.pipe()
        try:
            check(support.run_morvane(folder, stdin=read_end))
        finally:
            os.close(read_end)
            os.close(write_end)
        check(support.run_morvane(folder, stdin=subprocess.DEVNULL))

    def test_sample_run_ends_without_a_key(self):
        support.copy_sample(self.folder)

        def check(run):
            self.assertEqual(run.out, gbk(sample_expected.TRANSCRIPT))
            self.assertEqual(run.status, 0)

        self.run_each_input(self.folder, check)

    def test_early_end_does_not_wait_either(self):
        def check(run):
            self.assertEqual(run.out, gbk(EMPTY_FOLDER_CONSOLE))
            self.assertEqual(run.status, 1)

        self.run_each_input(self.folder, check)


if __name__ == "__main__":
    support.main()
