"""Folders named in Chinese on the command line: converted exactly as the
same folder under an ASCII name is, and named readably in the messages.

A Windows build (under Wine with code page 936) takes each name from the
wide command line, and its messages show a name as they show their fixed
texts: GBK bytes on a pipe, `?` for a character that GBK lacks, the
wide-character call on a console. On POSIX a name is bytes, passed on and
printed as they are.
"""

import os
import re
import select
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

import support
from support import MorvaneTest, gbk
from test_platform_parity import folder_tree

WINDOWS = os.environ.get("MORVANE_TARGET") == "windows"

NOT_FOUND = "错误：找不到文件夹 "
NOT_OPENED = "错误：无法打开文件夹 "
SECOND_FOLDER = "多余的文件夹参数："
UNKNOWN_OPTION = "未知选项："
USAGE = "用法：morvane [选项] [文件夹]\n"


def shown_name(name):
    """A name's bytes in a message on a pipe: GBK, `?` for a character that
    GBK lacks, from a Windows build; its own bytes from a POSIX one."""
    if WINDOWS:
        return name.encode("gbk", errors="replace")
    return name.encode("utf-8")


# Wine's console draws each write between "hide cursor" and "show cursor",
# a blank at a write's end as "erase to the end of the line" and "cursor one
# to the right", and starts each new line with CR.
WINE_DRAWING = re.compile(rb"\x1b\[(\?25[lh]|K|(\d+)C)|\r")


def as_written(shown):
    """The text that Wine's console bytes on a terminal show."""
    return WINE_DRAWING.sub(
        lambda match: b" " * int(match.group(2) or 0), shown)


class ChineseFolderTest(MorvaneTest):
    def convert(self, parent, relative):
        """Lays the sample out at `relative` below `parent`, converts it by
        that name from `parent`, and returns the run and the folder's
        files."""
        mod = parent / relative
        mod.mkdir(parents=True)
        support.copy_sample(mod)
        run = support.run_morvane(parent, [relative])
        return run, folder_tree(mod)

    def test_converts_like_the_same_folder_under_an_ascii_name(self):
        ascii_run, ascii_files = self.convert(self.new_folder(), "sample_mod")
        self.assertEqual(ascii_run.status, 0)
        for relative in ("模组", os.path.join("mods", "第二层", "模组")):
            with self.subTest(folder=relative):
                run, files = self.convert(self.new_folder(), relative)
                self.assertEqual(run.out, ascii_run.out)
                self.assertEqual(run.err, ascii_run.err)
                self.assertEqual(run.status, ascii_run.status)
                self.assertEqual(files, ascii_files)

    def test_messages_name_the_folder_readably_on_a_pipe(self):
        os.mkdir(self.folder / "模组")
        # (arguments, exit status, error stream)
        cases = [
            (["不存在"], 1, gbk(NOT_FOUND) + shown_name("不存在") + b"\n"),
            (["模组/不存在"], 1,
             gbk(NOT_FOUND) + shown_name("模组/不存在") + b"\n"),
            # Hangul, which GBK lacks.
            (["한글"], 1, gbk(NOT_FOUND) + shown_name("한글") + b"\n"),
            (["模组", "第二个"], 2,
             gbk(SECOND_FOLDER) + shown_name("第二个") + b"\n" + gbk(USAGE)),
            (["--模组"], 2,
             gbk(UNKNOWN_OPTION) + shown_name("--模组") + b"\n" + gbk(USAGE)),
        ]
        for args, status, err in cases:
            with self.subTest(args=args):
                run = support.run_morvane(self.folder, args)
                self.assertEqual(run.status, status)
                self.assertEqual(run.out, b"")
                self.assertEqual(run.err, err)
        self.assertEqual(os.listdir(self.folder / "模组"), [])

    @unittest.skipIf(WINDOWS or os.name != "posix", "POSIX names are bytes")
    def test_posix_names_are_bytes_of_any_encoding(self):
        ascii_run, ascii_files = self.convert(self.new_folder(), "sample_mod")
        # 模组 in GBK: no UTF-8.
        name = os.fsdecode(b"\xc4\xa3\xd7\xe9")
        run, files = self.convert(self.new_folder(), name)
        self.assertEqual((run.status, run.out, run.err),
                         (ascii_run.status, ascii_run.out, ascii_run.err))
        self.assertEqual(files, ascii_files)
        run = support.run_morvane(self.folder, [b"\xb2\xbb\xff"])
        self.assertEqual(run.status, 1)
        self.assertEqual(run.err, gbk(NOT_FOUND) + b"\xb2\xbb\xff\n")

    @unittest.skipUnless(WINDOWS, "a POSIX build prints a name's bytes")
    def test_a_console_shows_the_name_through_the_wide_call(self):
        import fcntl
        import termios
        # Hangul too: the console shows what GBK lacks.
        for name in ("不存在", "한글"):
            with self.subTest(name=name):
                master, slave = os.openpty()
                # Wide enough that the console breaks no line.
                fcntl.ioctl(slave, termios.TIOCSWINSZ,
                            struct.pack("HHHH", 50, 500, 0, 0))
                try:
                    process = subprocess.Popen(
                        [support.MORVANE, name], cwd=self.folder,
                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                        stderr=slave)
                finally:
                    os.close(slave)
                shown = read_terminal(self, master)
                out, _ = process.communicate(timeout=support.RUN_TIMEOUT)
                self.assertEqual(process.returncode, 1)
                self.assertEqual(out, b"")
                self.assertEqual(as_written(shown),
                                 (NOT_FOUND + name + "\n").encode("utf-8"),
                                 shown)


@unittest.skipIf(WINDOWS and os.geteuid() == 0,
                 "Wine runs only as its prefix's owner, here root, whom no "
                 "permission stops")
class FolderWithoutSearchPermissionTest(MorvaneTest):
    def test_is_named_as_a_folder_that_cannot_be_opened(self):
        os.chmod(self.folder, 0o755)
        for name in ("locked", "锁住"):
            with self.subTest(name=name):
                locked = self.folder / name
                locked.mkdir()
                support.copy_sample(locked)
                # POSIX: read but not searched, so its files cannot be opened.
                # Wine opens any folder that it may read: none at all there.
                os.chmod(locked, 0o000 if WINDOWS else 0o644)
                try:
                    run = run_without_root(self.folder, [name])
                finally:
                    os.chmod(locked, 0o755)
                self.assertEqual(run.status, 1)
                self.assertEqual(run.out, b"")
                self.assertEqual(run.err,
                                 gbk(NOT_OPENED) + shown_name(name) + b"\n")
                self.assertFalse((locked / "reserved").exists())


def run_without_root(folder, args):
    """Runs the program in `folder`; as the user nobody when this is root,
    whom no permission stops. That user runs a copy of the program in a
    folder of its own, since the build's folder may lie where only root can
    reach it (a checkout in a folder that mktemp made)."""
    if os.geteuid() != 0:
        done = subprocess.run(
            [support.MORVANE, *args], cwd=folder, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            timeout=support.RUN_TIMEOUT)
        return support.Run(done.returncode, done.stdout, done.stderr)

    def drop_root():
        os.setgroups([])
        os.setgid(65534)
        os.setuid(65534)

    with tempfile.TemporaryDirectory() as place:
        os.chmod(place, 0o755)
        program = os.path.join(place, "morvane")
        shutil.copy(support.MORVANE, program)
        os.chmod(program, 0o755)
        done = subprocess.run(
            [program, *args], cwd=folder, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            preexec_fn=drop_root, timeout=support.RUN_TIMEOUT)
    return support.Run(done.returncode, done.stdout, done.stderr)


def read_terminal(test, master):
    """Everything written to the terminal whose other end is `master`, up to
    the moment no process has it open."""
    shown = b""
    deadline = time.monotonic() + support.RUN_TIMEOUT
    while True:
        test.assertLess(time.monotonic(), deadline, "timed out")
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
    return shown


if __name__ == "__main__":
    support.main()
