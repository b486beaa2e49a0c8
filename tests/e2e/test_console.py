"""The console as a user sees it: on a terminal whose locale is UTF-8 the
fixed texts come as UTF-8, one stream at a time; on a terminal of another
locale, in a pipe or a file, as today's GBK bytes. A Windows build (under
Wine, whose console shows the text in the terminal's character set) writes
a console through its wide-character call instead, whatever the code page.
"""

import os
import re
import select
import subprocess
import time
import unittest

import sample_expected
import support
from support import MorvaneTest, gbk
from test_platform_parity import (LINE_ENDS_ERR, LINE_ENDS_OUT_AFTER,
                                  LINE_ENDS_OUT_BEFORE, lay_out, line_ends_mod)

WINDOWS = os.environ.get("MORVANE_TARGET") == "windows"
# Wine's console draws every write between "hide cursor" and "show cursor",
# and starts each new line with CR LF; neither is part of the text.
WINE_CURSOR = re.compile(rb"\x1b\[\?25[lh]")


def as_written(shown):
    """The text that the terminal's bytes show."""
    if WINDOWS:
        shown = WINE_CURSOR.sub(b"", shown).replace(b"\r\n", b"\n")
    return shown


def utf8(text):
    return text.encode("utf-8")


def locale_environment(lang):
    env = {name: value for name, value in os.environ.items()
           if not name.startswith("LC_") and name != "LANG"}
    env["LANG"] = lang
    return env


@unittest.skipUnless(hasattr(os, "openpty"), "needs a pseudo-terminal")
class TerminalConsoleTest(MorvaneTest):
    def run_on_terminal(self, folder, lang, out_terminal, err_terminal):
        """Runs the program with standard input on the null device and each
        chosen stream on one pseudo-terminal (output processing off, so its
        bytes come through as written), the others on pipes. Returns the
        exit status, the terminal's bytes and the pipes' bytes."""
        import fcntl
        import struct
        import termios
        master, slave = os.openpty()
        mode = termios.tcgetattr(slave)
        mode[1] &= ~termios.OPOST
        termios.tcsetattr(slave, termios.TCSANOW, mode)
        # Wide enough that no console breaks a line of the transcript.
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 500,
                                                           0, 0))
        try:
            process = subprocess.Popen(
                [support.MORVANE], cwd=folder, stdin=subprocess.DEVNULL,
                stdout=slave if out_terminal else subprocess.PIPE,
                stderr=slave if err_terminal else subprocess.PIPE,
                env=locale_environment(lang))
        finally:
            os.close(slave)
        shown = b""
        deadline = time.monotonic() + support.RUN_TIMEOUT
        while True:
            self.assertLess(time.monotonic(), deadline, "timed out")
            ready, _, _ = select.select([master], [], [], 0.1)
            if ready:
                try:
                    chunk = os.read(master, 65536)
                except OSError:  # every end of the terminal closed
                    chunk = b""
                if not chunk:
                    break
                shown += chunk
        os.close(master)
        piped_out, piped_err = process.communicate(timeout=support.RUN_TIMEOUT)
        support.compile_module_files(folder)
        return (process.returncode, as_written(shown),
                piped_out or b"", piped_err or b"")

    def test_utf8_locale_terminal_shows_utf8_and_pipes_keep_gbk(self):
        lay_out(self.folder, line_ends_mod())
        out_text = LINE_ENDS_OUT_BEFORE + LINE_ENDS_OUT_AFTER
        cases = [
            # (stdout on the terminal, stderr on it, terminal, stdout, stderr)
            (True, False, utf8(out_text), b"", gbk(LINE_ENDS_ERR)),
            (False, True, utf8(LINE_ENDS_ERR), gbk(out_text), b""),
            (True, True,
             utf8(LINE_ENDS_OUT_BEFORE + LINE_ENDS_ERR + LINE_ENDS_OUT_AFTER),
             b"", b""),
        ]
        for out_terminal, err_terminal, shown, out, err in cases:
            with self.subTest(out_terminal=out_terminal,
                              err_terminal=err_terminal):
                status, got_shown, got_out, got_err = self.run_on_terminal(
                    self.folder, "C.UTF-8", out_terminal, err_terminal)
                self.assertEqual(status, 0)
                self.assertEqual(got_shown, shown)
                self.assertEqual(got_out, out)
                self.assertEqual(got_err, err)

    def test_sample_transcript_on_a_utf8_terminal(self):
        support.copy_sample(self.folder)
        status, shown, _, _ = self.run_on_terminal(self.folder, "C.UTF-8",
                                                   True, True)
        self.assertEqual(status, 0)
        self.assertEqual(shown, utf8(sample_expected.TRANSCRIPT))

    @unittest.skipIf(WINDOWS, "a console shows what its character set can")
    def test_terminal_of_another_locale_keeps_gbk(self):
        support.copy_sample(self.folder)
        for lang in ("C", "POSIX"):
            with self.subTest(lang=lang):
                status, shown, _, _ = self.run_on_terminal(self.folder, lang,
                                                           True, True)
                self.assertEqual(status, 0)
                self.assertEqual(shown, gbk(sample_expected.TRANSCRIPT))


class PipedConsoleTest(MorvaneTest):
    def test_pipes_get_gbk_whatever_the_locale(self):
        support.copy_sample(self.folder)
        for lang in ("C.UTF-8", "C"):
            with self.subTest(lang=lang):
                done = subprocess.run(
                    [support.MORVANE], cwd=self.folder,
                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                    stderr=subprocess.PIPE, env=locale_environment(lang),
                    timeout=support.RUN_TIMEOUT)
                self.assertEqual(done.returncode, 0)
                self.assertEqual(done.stdout, gbk(sample_expected.TRANSCRIPT))
                self.assertEqual(done.stderr, b"")


if __name__ == "__main__":
    support.main()
