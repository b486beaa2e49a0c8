#!/usr/bin/env python3
"""The layers of src/ include one way only: driver, converters, operations,
modfile, platform, each only itself and the layers after it. And no file
outside a converter names one converter but the kinds table: the driver and
the fuzz targets reach every kind through kFileKinds, so that adding a kind
touches the table and the kind's own files only.

Usage: layering_test.py [REPOSITORY]
"""

import re
import sys
from pathlib import Path

REPO = Path(sys.argv[1]) if len(sys.argv) > 1 else \
    Path(__file__).resolve().parents[2]
LAYERS = ["driver", "converters", "operations", "modfile", "platform"]
INCLUDE = re.compile(r'^#include "([a-z_]+)/([a-z_]+)\.h"', re.MULTILINE)
KINDS_TABLE = {"converters/file_kinds.h", "converters/file_kinds.cpp"}


def converter_units():
    """The file kinds' own units: the converter headers that name a module
    text file (k<Kind>File), which only the kinds table may reach."""
    kind_file = re.compile(r"inline constexpr std::string_view k\w+File =")
    return {path.stem for path in (REPO / "src" / "converters").glob("*.h")
            if kind_file.search(path.read_text())}


def faults():
    found = []
    converters = converter_units()
    for path in sorted((REPO / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        relative = path.relative_to(REPO / "src").as_posix()
        layer = relative.split("/", 1)[0]
        for folder, unit in INCLUDE.findall(path.read_text()):
            if folder not in LAYERS:
                found.append(f"src/{relative}: includes {folder}/{unit}.h, "
                             "which is no layer")
            elif LAYERS.index(folder) < LAYERS.index(layer):
                found.append(f"src/{relative}: {layer} includes "
                             f"{folder}/{unit}.h of a layer above it")
            elif (folder == "converters" and unit in converters
                  and layer != "converters"):
                found.append(f"src/{relative}: names the converter "
                             f"{unit}; use the kinds table")
    for path in sorted((REPO / "fuzz").glob("*.cpp")):
        for folder, unit in INCLUDE.findall(path.read_text()):
            if folder == "converters" and unit in converters:
                found.append(f"fuzz/{path.name}: names the converter {unit}; "
                             "use the kinds table")
    return found


def main():
    found = faults()
    print("\n".join(found) or "every include points down the layers")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
