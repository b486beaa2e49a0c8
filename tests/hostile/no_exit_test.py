#!/usr/bin/env python3
"""No code in src/ ends the process by itself, but main().

Loaders report an early end as LoadStatus and runConversion() returns the
status, so tests and fuzz targets that run the program in process can catch
every end. A call that ends the process from inside a step would take that
away; main() itself, which nothing calls in process, may end it.
"""

import re
import sys
from pathlib import Path

SOURCES = Path(__file__).resolve().parents[2] / "src"
ENDS_PROCESS = re.compile(
    r"\b(?:std::)?(?:exit|_exit|_Exit|quick_exit|abort|terminate)\s*\(")

found = []
for path in sorted(SOURCES.rglob("*")):
    if path.suffix not in (".cpp", ".h") or path == SOURCES / "driver/main.cpp":
        continue
    for number, line in enumerate(path.read_text().splitlines(), 1):
        code = line.split("//", 1)[0]
        if ENDS_PROCESS.search(code):
            found.append(f"{path.relative_to(SOURCES)}:{number}: {line.strip()}")
print("\n".join(found) or "no call ends the process")
sys.exit(1 if found else 0)
