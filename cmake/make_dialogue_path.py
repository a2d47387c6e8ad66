#!/usr/bin/env python3
"""Writes cmake/dialogue_path.ld from a run of the musl program: the input
sections that the redirected dialogue reads, in the order of the linker's map,
then the tables of the sine and the conversions.

    cmake/make_dialogue_path.py PROGRAM MAP > cmake/dialogue_path.ld

PROGRAM is the musl program, MAP the linker's map of it (the musl build writes
it beside the program, alan_hesabi.map). The dialogue runs under valgrind's
lackey, which lists every instruction fetched and every datum read.
"""
import bisect
import os
import re
import subprocess
import sys
import tempfile

HEADER = """/* The layout of the musl program's code and constants: everything a run of
   the redirected dialogue reads of its image first, within the first 64 KiB
   of its file. The kernel maps the pages of a program's file 16 at a time,
   those of the aligned 64 KiB window around the page asked for, and each
   mapped page costs its start and its exit; with this layout a run maps one
   window where it mapped two. Everything else follows in the usual order.

   Added to the linker's own script (INSERT); an input section no longer
   there matches nothing. Written by cmake/make_dialogue_path.py;
   tests/layers/dialogue_path_test.sh names whatever the dialogue reads
   beyond the window. */
SECTIONS
{
  .text.dialogue :
  {"""

# Sections whose name says nothing of what they hold: the program's own are
# taken whole by the rule for its constants, the C library's by their file.
GENERIC = re.compile(r"^\.(text|rodata|rodata\.cst\d+|rodata\.str1\.\d+|.*\.str1\.\d+)$")
# Texts, which the linker merges across files: a text of one file may be read
# where another file's copy of it was kept.
STRINGS = re.compile(r"^\.rodata(\..*)?\.str1\.\d+$")
# The suffixes the compiler gives to copies of a function (link-time
# optimisation, partial inlining, constant propagation).
COPY_SUFFIX = re.compile(r"(\.(isra|constprop|part|lto_priv)\.\d+)+$")
TABLES = (".rodata._ZN4edit10sine_table10sine_stepsE", ".rodata._ZN4edit18power_of_ten_tableE")


def input_sections(map_path):
    """(address, size, section, file) of every input section of the image."""
    lines = open(map_path).read().split("\n")
    start = next(i for i, l in enumerate(lines) if l.startswith("Linker script and memory map"))
    found = []
    i = start
    while i < len(lines):
        line = lines[i]
        alone = re.match(r"^ (\.\S+)\s*$", line)
        if alone and i + 1 < len(lines):
            rest = re.match(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(.*)$", lines[i + 1])
            if rest:
                found.append((int(rest[1], 16), int(rest[2], 16), alone[1], rest[3]))
                i += 2
                continue
        whole = re.match(r"^ (\.\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(.*)$", line)
        if whole:
            found.append((int(whole[2], 16), int(whole[3], 16), whole[1], whole[4]))
        i += 1
    return sorted(s for s in found if s[0] > 0 and s[1] > 0)


def touched_addresses(program):
    with tempfile.TemporaryDirectory() as work:
        trace = os.path.join(work, "trace")
        with open(os.path.join(work, "in"), "w") as f:
            f.write("3,4,90\n2,3,60\n\n")
        with open(os.path.join(work, "in")) as given:
            subprocess.run(["valgrind", "--tool=lackey", "--trace-mem=yes",
                            "--log-file=" + trace, program], stdin=given,
                           stdout=subprocess.DEVNULL, check=True)
        for line in open(trace):
            kind = line[:2].strip()
            if kind in ("I", "L", "S", "M"):
                yield int(line[3:].split(",")[0], 16)


def member(file):
    """libc.a(memcpy.lo) -> *libc.a:memcpy.lo; /path/crt1.o -> *crt1.o."""
    inner = re.match(r"^(?:.*/)?([^/(]+)\((.*)\)$", file)
    if inner:
        return "*%s:%s" % (inner[1], inner[2])
    return "*" + os.path.basename(file)


def main(program, map_path):
    sections = input_sections(map_path)
    starts = [s[0] for s in sections]
    used = set()
    for address in touched_addresses(program):
        j = bisect.bisect_right(starts, address) - 1
        if j >= 0 and address < sections[j][0] + sections[j][1]:
            used.add(j)
    own, theirs = [], []
    for j in sorted(used):
        _, _, name, file = sections[j]
        if not (name.startswith(".text") or name.startswith(".rodata")):
            continue  # writable data, and .init, which follows the window
        if name in TABLES:
            continue
        ours = "libalan_" in file or file.endswith((".cpp.o", ".ltrans.o"))
        if STRINGS.match(name):
            continue  # merged texts: taken whole by the rules below
        if ours:
            if not GENERIC.match(name):
                pattern = "*(%s*)" % COPY_SUFFIX.sub("", name)
                if pattern not in own:
                    own.append(pattern)
        else:
            pattern = "%s(%s)" % (member(file), name)
            if pattern not in theirs:
                theirs.append(pattern)
    print(HEADER)
    print("    /* The start files and the C library: the start-up, the calls the\n"
          "       dialogue makes, the exit. */")
    for pattern in theirs:
        print("    " + pattern)
    print("    /* The program's own functions and named constants on the dialogue's\n"
          "       path. */")
    for pattern in own:
        print("    " + pattern)
    print("    /* The literal pools and the texts, which the linker merges across\n"
          "       files (a few hundred bytes of them not on the path). */\n"
          "    *libalan_*.a:*(.rodata.cst* .rodata.str1.* .rodata.*.str1.*)\n"
          "    *.ltrans.o(.rodata.cst* .rodata.str1.* .rodata.*.str1.*)\n"
          "    *libc.a:*(.rodata.str1.* .rodata.*.str1.*)\n"
          "    /* The tables of the sine and the conversions, of which a run reads a\n"
          "       few entries. */")
    for table in TABLES:
        print("    *(%s)" % table)
    print("  }\n}\nINSERT BEFORE .init;")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
