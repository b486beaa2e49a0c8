#!/usr/bin/env python3
"""Peak memory of morvane on input shapes that stress it, against the bytes of
the input files read.

Each shape is a folder of module text files that hold their header lines
only, but for one file (or two) of the shape:
  line     one line of one-byte tokens ("a a a ...") after the file's header
           lines, in each module text file in turn (the seven, the list files
           of the names mode, each file of --all);
  line at  the same line where the file's reader takes it as a list: a
           block line after a script's name line, a troop's inventory, an
           item's meshes, a trigger line of a record, a party template's
           slots, and so on; a block of one-byte tokens opens with the count
           -1, which takes every operation of its line;
  entries  variables.txt and quick_strings.txt of one-byte entries;
  warns    a file in which every line is malformed (meshes.txt with --all).
Each is run with -j 1 and on all cores, under GNU time (/usr/bin/time; on
Debian, apt-get install time), and the peak resident size is printed with its
ratio to the input bytes. The target: at most 4 times the input plus 50 MB.

    bench/memory_shapes.py --program build/default/morvane --size-mb 100
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
import file_kinds  # noqa: E402
import header_lines  # noqa: E402

MB = 1000 * 1000

# The header lines of each module text file, with no record after them.
HEADERS = header_lines.HEADER_LINES


def write_folder(folder, files):
    """Every file: its whole text where `files` has one, else its header
    lines."""
    for name, header in HEADERS.items():
        with open(os.path.join(folder, name), "w", newline="") as f:
            f.write(files.get(name, header))


def peak_rss_kb(program, folder, args):
    result = subprocess.run(
        ["/usr/bin/time", "-v", program, *args], cwd=folder,
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE, check=False)
    found = re.search(rb"Maximum resident set size \(kbytes\): (\d+)",
                      result.stderr)
    if found is None:
        raise RuntimeError(result.stderr.decode("latin-1")[-2000:])
    return int(found.group(1)), result.returncode


# Where a reader takes a long line as a list of tokens, beyond the line
# right after a file's header lines: (file, where, text before the line,
# whether the line is a block, text after it). The text before it follows
# the file's header lines, but where it holds header lines of its own
# (OWN_HEADERS).
PLACES = [
    ("troops.txt", "a troop's first line", "trp_", False, ""),
    ("troops.txt", "an inventory", "trp_a A A 0 0 0 0 0 0 0\n", False,
     "1 2 3 4 5\n1 2 3 4 5 6 7\n1 2 3 4 5 6\n1 2 3 4 5 6 7 8\n"),
    ("troops.txt", "the attributes", "trp_a A A 0 0 0 0 0 0 0\n0\n", False,
     "1 2 3 4 5 6 7\n1 2 3 4 5 6\n1 2 3 4 5 6 7 8\n"),
    ("conversation.txt", "a condition block", "dlga_a:b 0 0 ", True, ""),
    ("scripts.txt", "a block line", "s\n", False, ""),
    ("scripts.txt", "a block line of -1", "s\n", True, ""),
    ("triggers.txt", "a condition block", "0 0 0 ", True, ""),
    ("mission_templates.txt", "a header line", "mst_", False,
     "d\n\n0 0\n"),
    ("mission_templates.txt", "an entry", "mst_a n 0 0\nd\n\n1 ", False,
     "0\n"),
    ("mission_templates.txt", "a trigger line",
     "mst_a n 0 0\nd\n\n0 1\n0 0 0 ", True, ""),
    ("menus.txt", "an options line", "menu_a 0 t t 0\nmno_a ", True, ""),
    ("simple_triggers.txt", "a block", "0 ", True, ""),
    ("presentations.txt", "a trigger line", "prsnt_a 0 0 1\n0 ", True, ""),
    ("scene_props.txt", "a trigger line", "spr_a 0 0 0 0 1\n0 ", True, ""),
    ("item_kinds1.txt", "the meshes", "itm_a a a 99999999 ", False, ""),
    ("item_kinds1.txt", "a faction line",
     "itm_a a a 0" + " 0" * 17 + "\n1\n", False, "0\n"),
    ("item_kinds1.txt", "a trigger line",
     "itm_a a a 0" + " 0" * 17 + "\n0\n\n1\n0 ", True, ""),
    ("tableau_materials.txt", "a block", "tab_a 0 a 0 0 0 0 0 0 ", True, ""),
    ("map_icons.txt", "a trigger line", "a 0 a 0 0 0 0 0 1\n0 ", True, ""),
    ("factions.txt", "a relations line", "fac_a a 0 0\n", False, ""),
    ("party_templates.txt", "the slots", "pt_a a 0 0 0 0 ", False, ""),
    ("sounds.txt", "a sound's samples",
     "soundsfile version 3\n1\n a 0\n1\nsnd_a 0 99999999 ", False, ""),
    ("skins.txt", "the face keys", "a 0\n b c h\n h 99999999 ", False, ""),
    ("actions.txt", "a sequence line", "a 0 0 1\n 1.0 ", False, ""),
    ("scenes.txt", "the passages", "scn_a a 0 m b 0 0 1 1 0 0\n99999999 ",
     False, ""),
]
OWN_HEADERS = {"sounds.txt"}


def shapes(size):
    """(label, the text of each file that is more than its header lines,
    arguments) for every shape."""
    line = "a " * (size // 2) + "\n"
    block = "-1 " + line
    every = ["--names", "--all"]
    for kind in file_kinds.KINDS:
        yield (f"line in {kind.input}",
               {kind.input: HEADERS[kind.input] + line}, every)
    for name, where, before, is_block, after in PLACES:
        head = "" if name in OWN_HEADERS else HEADERS[name]
        text = head + before + (block if is_block else line) + after
        yield f"line at {where} ({name})", {name: text}, every
    for name in ["quick_strings.txt", "variables.txt"]:
        yield f"line in {name}", {name: HEADERS[name] + line}, every
    yield ("entries of variables.txt", {"variables.txt": "a\n" * (size // 2)},
           ["--names"])
    yield ("entries of quick_strings.txt",
           {"quick_strings.txt": "0\n" + "a b\n" * (size // 4)}, ["--names"])
    yield ("every line warns (meshes.txt)",
           {"meshes.txt": "0\n" + "x\n" * (size // 2)}, every)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--size-mb", type=float, default=100)
    parser.add_argument("--only", help="run the shapes whose label has this")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    size = int(args.size_mb * MB)
    print("| shape | input MB | -j 1 peak MB | ratio | all cores peak MB | ratio |")
    print("|---|---|---|---|---|---|")
    failed = False
    for label, big, run_args in shapes(size):
        if args.only and args.only not in label:
            continue
        folder = tempfile.mkdtemp(prefix="morvane-memory-")
        try:
            write_folder(folder, big)
            read = sum(os.path.getsize(os.path.join(folder, name))
                       for name in os.listdir(folder))
            cells = []
            for threads in (["-j", "1"], []):
                shutil.rmtree(os.path.join(folder, "reserved"),
                              ignore_errors=True)
                kb, status = peak_rss_kb(program, folder, run_args + threads)
                peak = kb * 1024
                ratio = peak / read
                if peak > 4 * read + 50 * MB or status not in (0, 1):
                    failed = True
                cells += [f"{peak / MB:.0f}", f"{ratio:.2f}"]
            print(f"| {label} | {read / MB:.0f} | " + " | ".join(cells) + " |",
                  flush=True)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
