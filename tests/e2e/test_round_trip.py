"""What the names mode writes compiles back to the numbers it read: every
module file, the all-files mode's too, evaluated as a module build evaluates
it, with every quoted and bare name looked up in the same folder's own
files (bare names through the ID files the program wrote, each holding the
names that may be written bare), gives back its input's records statement
by statement, and each data-only file token for token
(tests/support/module_build.py, written apart from the program). On the
sample and on generated folders of each shape, with --all and with
--all --names, tagged and untagged: in an untagged folder plain operands are
named by their positions, as bare ID constants that build back to the same
plain numbers; in a tagged one no operand is a bare name."""

import ast
import shutil
import subprocess
import sys
import tempfile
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


def names_in(node):
    """The names that an expression holds."""
    if isinstance(node, ast.Name):
        return [node.id]
    if isinstance(node, ast.Constant):
        return []
    return [each.id for each in ast.walk(node) if isinstance(each, ast.Name)]


def operation_of(head):
    """The operation that a tuple's first element names, or None: a tuple
    is a statement when it starts with an operation's name, bare or with
    its flags (neg|this_or_next|eq)."""
    operations = [name for name in names_in(head)
                  if name in module_build.OPERATIONS]
    return operations[0] if len(operations) == 1 else None


def bare_operands(folder):
    """(module file, operation, operand position, name) of each operand of
    the module files in reserved/ that is, or holds, a name of an ID file
    that the run wrote."""
    reserved = Path(folder) / "reserved"
    id_names = set()
    for path in reserved.glob("ID_*.py"):
        id_names |= set(module_build.written_id_names(path))
    found = []
    for path in sorted(reserved.glob("module_*.py")):
        tree = ast.parse(path.read_bytes().decode("latin-1"), str(path))
        for node in ast.walk(tree):
            if not isinstance(node, ast.Tuple) or not node.elts:
                continue
            operation = operation_of(node.elts[0])
            if operation is None:
                continue
            for position, operand in enumerate(node.elts[1:]):
                found += [(path.name, operation, position, name)
                          for name in names_in(operand) if name in id_names]
    return found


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

    def generate(self, *options):
        """A generated folder of each shape, generated side by side."""
        folders = {shape: self.new_folder() for shape in SHAPES}
        generators = [subprocess.Popen(
            [sys.executable, str(REPO / "bench" / "generate_mod.py"),
             "--size-mb", "1", "--seed", "3", "--shape", shape,
             "--out", str(folder), *options], stdout=subprocess.DEVNULL)
            for shape, folder in folders.items()]
        for generator in generators:
            self.assertEqual(generator.wait(), 0)
        return folders

    def copy_of(self, folder):
        copy = self.new_folder()
        shutil.copytree(folder, copy, dirs_exist_ok=True)
        return copy

    def test_sample(self):
        # The sample's data-only files hold only what a build gives back:
        # nothing to note, every token the same.
        for args in MODES:
            with self.subTest(args=args):
                folder = self.new_folder()
                support.copy_sample(folder)
                lists = self.assertRoundTrip(folder, args)
                self.assertEqual(bare_operands(folder), [])
                for kind in module_build.DATA_KINDS:
                    with self.subTest(module=kind.module):
                        result = module_build.compare_kind(folder, kind, lists)
                        self.assertEqual(result.notes, [])
                        self.assertGreater(result.count, 0)

    def test_generated_folders(self):
        for shape, generated in self.generate().items():
            for args in MODES:
                with self.subTest(shape=shape, args=args):
                    folder = self.copy_of(generated)
                    self.assertRoundTrip(folder, args)
                    self.assertEqual(bare_operands(folder), [])

    def test_generated_untagged_folders(self):
        named = []
        for shape, folder in self.generate("--untagged").items():
            with self.subTest(shape=shape):
                self.assertRoundTrip(folder, ["--all", "--names"])
                # Named by position: the scripts called and the records at
                # the positions that take them.
                found = bare_operands(folder)
                self.assertIn("script_", {name[:7] for _, _, _, name in found})
                self.assertIn("trp_", {name[:4] for _, _, _, name in found})
                named += found
        # And parameters that the called script types.
        self.assertTrue(any(operation == "call_script" and position > 0
                            for _, operation, position, _ in named))


if __name__ == "__main__":
    support.main()
