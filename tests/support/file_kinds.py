"""The module text file kinds, as src/converters/file_kinds.def declares them,
for the test scripts: one FileKind per line, in the kinds table's order."""

import re
from collections import namedtuple
from pathlib import Path

DEF_FILE = (Path(__file__).resolve().parents[2] / "src" / "converters"
            / "file_kinds.def")

# runs: "Every" for the seven that every run converts, "AllFiles" and "Data"
# for those that only the all-files mode converts (Data: the data-only files).
FileKind = namedtuple("FileKind", "id name input module runs")

LINE = re.compile(r'^MORVANE_FILE_KIND\((\w+), (\w+), \w+, \w+, "([^"]+)", '
                  r'"([^"]+)", (Every|AllFiles|Data)\)$')


def read_kinds(path=DEF_FILE):
    kinds = []
    for line in Path(path).read_text().splitlines():
        if line.startswith("MORVANE_FILE_KIND("):
            match = LINE.match(line)
            if match is None:
                raise ValueError(f"{path}: unreadable kind line: {line}")
            kinds.append(FileKind(*match.groups()))
    if not kinds:
        raise ValueError(f"{path} declares no kind")
    return kinds


KINDS = read_kinds()
