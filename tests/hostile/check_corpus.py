#!/usr/bin/env python3
"""Runs the built morvane on every input of a fuzz corpus and checks each
generated file with module_checker, so that the inputs that the fuzzers
found for their coverage also meet the Python-level check.

A per-kind corpus file replaces its file in the clean template modification
of hostile_corpus_test, run with --all when only the all-files mode reads
the kind; a list readers' corpus file is the list file that its first byte
selects, and replaces that file in the clean names template, run with
--all --names; a whole-run corpus file is cut into its files as the
whole-run target cuts it, and runs with --names when it holds list files
and with --all when it holds files of the all-files mode.

With --names a module file may hold the bare names of the lists that
hostile_corpus_test.BARE_NAME_MODULES gives for it, as
hostile_corpus_test.bare_names finds them in the list files' tokens (so a
fuzzed list that breaks its layout still gives every name it can), and the
ID files are checked as data.

Usage: check_corpus.py path/to/morvane CORPUS_ROOT
  CORPUS_ROOT  a folder with one subfolder per fuzz target
"""

import os
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
# The fuzz runner says which file each target reads and how the whole-run
# target's input is cut, so that both read a corpus the same way.
sys.path.insert(0, str(HERE.parents[1] / "fuzz"))
import hostile_corpus_test as hostile  # noqa: E402
from run_fuzzers import (KINDS, KIND_FILES, LIST_FILES,  # noqa: E402
                         LIST_TARGET, RUN_FILES, SEPARATOR)

# The kinds that only the all-files mode reads, and their files in the
# order of the kinds table, the order in which the whole-run target cuts
# them after the list files.
ALL_FILES_KINDS = {kind for kind, _, all_only in KINDS if all_only}
ALL_FILES = [name for _, name, all_only in KINDS if all_only]


def cases(root):
    """(label, files, names, all_files) for every input of the corpus."""
    for kind, name in KIND_FILES.items():
        folder = root / kind
        if folder.is_dir():
            for path in sorted(folder.iterdir()):
                yield (f"{kind}/{path.name}",
                       hostile.clean_modification(**{name: path.read_bytes()}),
                       False, kind in ALL_FILES_KINDS)
    folder = root / LIST_TARGET
    if folder.is_dir():
        for path in sorted(folder.iterdir()):
            data = path.read_bytes()
            if not data:
                continue  # selects no file; the target reads nothing
            name = LIST_FILES[data[0] % len(LIST_FILES)]
            yield (f"{LIST_TARGET}/{path.name} as {name}",
                   hostile.clean_modification(names=True,
                                              **{name: data[1:]}), True, True)
    folder = root / "conversion"
    if folder.is_dir():
        for path in sorted(folder.iterdir()):
            pieces = path.read_bytes().split(SEPARATOR)
            files = {"variables.txt": b""}
            files.update(zip(RUN_FILES, pieces))
            rest = pieces[len(RUN_FILES):]
            lists = dict(zip(LIST_FILES, rest))
            files.update(lists)
            all_files = dict(zip(ALL_FILES, rest[len(LIST_FILES):]))
            files.update(all_files)
            yield (f"conversion/{path.name}", files, bool(lists),
                   bool(all_files))


def main():
    hostile.MORVANE = os.path.abspath(sys.argv[1])
    found = list(cases(Path(sys.argv[2])))
    runs = []
    for names in (False, True):
        for all_files in (False, True):
            runs += hostile.run_all(
                [(label, files) for label, files, n, a in found
                 if (n, a) == (names, all_files)],
                names, hostile.bare_names, all_files)
    problems = [p for run in runs for p in run.problems()]
    written = sum(len(run.outputs) for run in runs)
    named = sum(run.names for run in runs)
    print(f"{len(runs)} corpus inputs ({named} with --names), {written} "
          f"generated files checked, {len(problems)} problems")
    print("\n".join(problems[:40]))
    return 1 if problems or not runs else 0


if __name__ == "__main__":
    sys.exit(main())
