#!/usr/bin/env python3
"""The layout of the musl program's code and constants for the redirected
dialogue (cmake/dialogue_path.ld), from a run of the program under valgrind's
lackey, which lists every instruction fetched and every datum read or
written.

    cmake/dialogue_path.py write PROGRAM MAP > cmake/dialogue_path.ld
    cmake/dialogue_path.py check PROGRAM

`write` gives the input sections the dialogue reads, in the order of the
linker's map MAP (the musl build writes it beside the program,
alan_hesabi.map), then the tables of the sine and the conversions. `check`
fails, naming the symbols, when the dialogue reads the program's code
segment beyond its first 64 KiB window.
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
   there matches nothing. Written by `cmake/dialogue_path.py write`;
   `cmake/dialogue_path.py check` names whatever the dialogue reads beyond
   the window. */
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
    """Every address the dialogue's run fetched, read or wrote, in order."""
    with tempfile.TemporaryDirectory() as work:
        trace = os.path.join(work, "trace")
        given = os.path.join(work, "in")
        with open(given, "w") as f:
            f.write("3,4,90\n2,3,60\n\n")
        with open(given) as stdin:
            out = subprocess.run(["valgrind", "--tool=lackey", "--trace-mem=yes",
                                  "--log-file=" + trace, program], stdin=stdin,
                                 capture_output=True, text=True, check=True).stdout
        if "2.598076" not in out:
            sys.exit("the dialogue did not run")
        addresses = []
        for line in open(trace):
            parts = line.split()
            if len(parts) == 2 and parts[0] in ("I", "L", "S", "M"):
                addresses.append(int(parts[1].split(",")[0], 16))
    if len(addresses) < 1000:
        sys.exit("lackey listed %d accesses" % len(addresses))
    return addresses


def member(file):
    """libc.a(memcpy.lo) -> *libc.a:memcpy.lo; /path/crt1.o -> *crt1.o."""
    inner = re.match(r"^(?:.*/)?([^/(]+)\((.*)\)$", file)
    if inner:
        return "*%s:%s" % (inner[1], inner[2])
    return "*" + os.path.basename(file)


def write(program, map_path):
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


def code_segment(program):
    """(start, end) of the program's executable segment."""
    headers = subprocess.run(["readelf", "-lW", program], capture_output=True, text=True,
                             check=True).stdout
    for line in headers.split("\n"):
        fields = line.split()
        if fields[:1] == ["LOAD"] and " E " in line:
            return int(fields[2], 16), int(fields[2], 16) + int(fields[5], 16)
    sys.exit("no code segment in " + program)


def check(program):
    start, end = code_segment(program)
    window_end = (start & ~0xFFFF) + 0x10000
    outside = sorted({a for a in touched_addresses(program) if window_end <= a < end})
    if not outside:
        print("%s: the dialogue reads its code and constants below 0x%x alone"
              % (program, window_end))
        return
    symbols = []
    for line in subprocess.run(["nm", "-n", program], capture_output=True, text=True,
                               check=True).stdout.split("\n"):
        fields = line.split()
        if len(fields) == 3 and fields[1] in "TtRrDdBbVvWw":
            symbols.append((int(fields[0], 16), fields[2]))
    addresses = [a for a, _ in symbols]
    # Each address under the last symbol at or before it (a literal pool has
    # none of its own), each symbol once, with its first address.
    first = {}
    for a in outside:
        j = bisect.bisect_right(addresses, a) - 1
        first.setdefault(symbols[j][1] if j >= 0 else "", a)
    print("the dialogue reads %s beyond its first 64 KiB (up to 0x%x):" % (program, window_end),
          file=sys.stderr)
    for name, a in sorted(first.items()):
        print("  at or after %s 0x%x" % (name, a), file=sys.stderr)
    sys.exit(1)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "check":
        check(sys.argv[2])
    else:
        sys.exit(__doc__)
