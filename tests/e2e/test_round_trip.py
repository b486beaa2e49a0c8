"""What the names mode writes compiles back to the numbers it read: every
module file, the all-files mode's too, evaluated as a module build evaluates
it, with every quoted and bare name looked up in the same folder's own
files (bare names through the ID files the program wrote, each holding the
names that may be written bare), gives back its input's records statement
by statement, and each data-only file token for token
(tests/support/module_build.py, written apart from the program). On the
sample and on generated folders of each shape."""

import subprocess
import sys
import tempfile
from pathlib import Path

import support
from support import MorvaneTest

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "support"))
import module_build  # noqa: E402

SHAPES = ["standard", "output-heavy", "record-dense"]


class RoundTripTest(MorvaneTest):
    def assertRoundTrip(self, folder):
        run = support.run_morvane(folder, ["--all", "--names"])
        self.assertEqual(run.status, 0, run.out.decode("gbk", "replace"))
        self.assertEqual(module_build.compare_folder(folder), [])

    def test_sample(self):
        support.copy_sample(self.folder)
        self.assertRoundTrip(self.folder)

    def test_generated_folders(self):
        for shape in SHAPES:
            with self.subTest(shape=shape):
                folder = self.new_folder()
                subprocess.run(
                    [sys.executable, str(REPO / "bench" / "generate_mod.py"),
                     "--size-mb", "1", "--seed", "3", "--shape", shape,
                     "--out", str(folder)], check=True,
                    stdout=subprocess.DEVNULL)
                self.assertRoundTrip(folder)


if __name__ == "__main__":
    support.main()
