"""What the program writes compiles back to the numbers it read: every
module file, the all-files mode's too, evaluated as a module build evaluates
it, with every quoted and bare name looked up in the same folder's own
files (bare names through the ID files the program wrote, each holding the
names that may be written bare), gives back its input's records statement
by statement, and each data-only file token for token
(tests/support/module_build.py, written apart from the program). On the
sample and on generated folders of each shape, with --all and with
--all --names."""

import shutil
import subprocess
import sys
from pathlib import Path

import support
from support import MorvaneTest

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "support"))
import file_kinds  # noqa: E402
import module_build  # noqa: E402

SHAPES = ["standard", "output-heavy", "record-dense"]
MODES = [["--all"], ["--all", "--names"]]
DATA_MODULES = [kind.module for kind in file_kinds.KINDS if kind.runs == "Data"]


class RoundTripTest(MorvaneTest):
    def assertRoundTrip(self, folder, args):
        """Runs the program with `args` and compares every module file with
        its input; returns the round-trip build's lists of the folder."""
        run = support.run_morvane(folder, args)
        self.assertEqual(run.status, 0, run.out.decode("gbk", "replace"))
        self.assertEqual(module_build.compare_folder(folder), [])
        # Every data-only file was written, so compared.
        written = {path.name for path in self.reserved(folder).iterdir()}
        self.assertEqual(set(DATA_MODULES) - written, set())
        return module_build.read_lists(folder)

    def test_sample(self):
        # The sample's data-only files hold only what a build gives back:
        # nothing to note, every token the same.
        for args in MODES:
            with self.subTest(args=args):
                folder = self.new_folder()
                support.copy_sample(folder)
                lists = self.assertRoundTrip(folder, args)
                for kind in module_build.DATA_KINDS:
                    with self.subTest(module=kind.module):
                        result = module_build.compare_kind(folder, kind, lists)
                        self.assertEqual(result.notes, [])
                        self.assertGreater(result.count, 0)

    def test_generated_folders(self):
        for shape in SHAPES:
            generated = self.new_folder()
            subprocess.run(
                [sys.executable, str(REPO / "bench" / "generate_mod.py"),
                 "--size-mb", "1", "--seed", "3", "--shape", shape,
                 "--out", str(generated)], check=True,
                stdout=subprocess.DEVNULL)
            for args in MODES:
                with self.subTest(shape=shape, args=args):
                    folder = self.new_folder()
                    shutil.copytree(generated, folder, dirs_exist_ok=True)
                    self.assertRoundTrip(folder, args)


if __name__ == "__main__":
    support.main()
