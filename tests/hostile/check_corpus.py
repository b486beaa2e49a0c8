#!/usr/bin/env python3
"""Runs the built morvane on every input of a fuzz corpus and checks each
generated file with module_checker, so that the inputs that the fuzzers
found for their coverage also meet the Python-level check.

A per-kind corpus file replaces its file in the clean template modification
of hostile_corpus_test; a whole-run corpus file is cut into its files as the
whole-run target cuts it.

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
from run_fuzzers import KIND_FILES, RUN_FILES, SEPARATOR  # noqa: E402


def cases(root):
    for kind, name in KIND_FILES.items():
        folder = root / kind
        if folder.is_dir():
            for path in sorted(folder.iterdir()):
                yield (f"{kind}/{path.name}",
                       hostile.clean_modification(**{name: path.read_bytes()}))
    folder = root / "conversion"
    if folder.is_dir():
        for path in sorted(folder.iterdir()):
            files = {"variables.txt": b""}
            files.update(zip(RUN_FILES, path.read_bytes().split(SEPARATOR)))
            yield f"conversion/{path.name}", files


def main():
    hostile.MORVANE = os.path.abspath(sys.argv[1])
    runs = hostile.run_all(list(cases(Path(sys.argv[2]))))
    problems = [p for run in runs for p in run.problems()]
    written = sum(len(run.outputs) for run in runs)
    print(f"{len(runs)} corpus inputs, {written} generated files checked, "
          f"{len(problems)} problems")
    print("\n".join(problems[:40]))
    return 1 if problems or not runs else 0


if __name__ == "__main__":
    sys.exit(main())
