"""The value of -j and the faults of a command line, as a user meets them:
a thread count is any run of decimal digits from 1 to 4096, "--jobs=" lacks
its value, and a usage fault exits with status 2 even when the error stream
cannot be written."""

import os
import subprocess
import unittest

import sample_expected
import support
from support import MorvaneTest, gbk

USAGE = "用法：morvane [选项] [文件夹]\n"


def bad_value(value):
    return "选项参数无效：" + value + "\n" + USAGE


class UsageFaultTest(MorvaneTest):
    def test_thread_counts_and_their_faults(self):
        support.copy_sample(self.folder)
        # (arguments, exit status, error stream); a run of status 0 converts
        # the sample.
        cases = [
            (["-j", "00001"], 0, ""),
            (["-j", "0004"], 0, ""),
            (["--jobs=04096"], 0, ""),
            (["--jobs="], 2, "选项缺少参数：--jobs\n" + USAGE),
            (["--jobs=", "4"], 2, "选项缺少参数：--jobs\n" + USAGE),
            (["-j", "000"], 2, bad_value("000")),
            (["-j", "4097"], 2, bad_value("4097")),
            (["-j", "+4"], 2, bad_value("+4")),
            (["-j4x"], 2, bad_value("4x")),
            (["-j", ""], 2, bad_value("")),
        ]
        for args, status, err in cases:
            with self.subTest(args=args):
                run = support.run_morvane(self.folder, args)
                self.assertEqual(run.status, status)
                self.assertEqual(run.err, gbk(err))
                if status == 0:
                    self.assertEqual(run.out, gbk(sample_expected.TRANSCRIPT))
                    for name, expected in sample_expected.FILES.items():
                        self.assertEqual(self.read_output(name), expected,
                                         name)
                else:
                    self.assertEqual(run.out, b"")

    @unittest.skipUnless(os.path.exists("/dev/full"), "needs /dev/full")
    def test_a_usage_fault_exits_2_when_its_stream_cannot_be_written(self):
        support.copy_sample(self.folder)
        read_end, write_end = os.pipe()
        os.close(read_end)
        try:
            with open("/dev/full", "wb") as full:
                for name, stderr in (("/dev/full", full),
                                     ("a closed pipe", write_end)):
                    for args in (["--bogus"], ["-j", "0"], [".", "b"]):
                        with self.subTest(stderr=name, args=args):
                            done = subprocess.run(
                                [support.MORVANE, *args], cwd=self.folder,
                                stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=stderr,
                                timeout=support.RUN_TIMEOUT)
                            self.assertEqual(done.returncode, 2)
                            self.assertEqual(done.stdout, b"")
                            self.assertFalse(self.reserved().exists())
        finally:
            os.close(write_end)


if __name__ == "__main__":
    support.main()
