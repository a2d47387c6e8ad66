#!/usr/bin/env python3
"""Writes bare_dialogue.c from the writes a program makes for the dialogue.

    strace -xx -s 200 -e trace=write -o TRACE PROGRAM <INPUT >/dev/null
    bench/floor/make_bare_dialogue.py TRACE >bench/floor/bare_dialogue.c

TRACE is that program's trace for process_bench.sh's input; the writes up to
the second prompt come before the floor's one read, the rest after it.
"""
import re
import sys

chunks = []
for line in open(sys.argv[1]):
    m = re.match(r'write\(1, "(.*)", (\d+)\)\s+=\s+\d+', line)
    if m:
        data = bytes(int(h, 16) for h in re.findall(r'\\x([0-9a-f]{2})', m.group(1)))
        assert len(data) == int(m.group(2)), line
        chunks.append(data)


def c_string(data):
    out = ''
    for byte in data:
        ch = chr(byte)
        out += {'\r': '\\r', '\n': '\\n', '"': '\\"', '\\': '\\\\'}.get(ch, ch)
    return '"' + out + '"'


def table(rows):
    return '\n'.join('    {%s, %d},' % (c_string(c), len(c)) for c in rows)


# The read comes after the first prompt's last line ("acisini...").
first_prompt_end = next(i for i, c in enumerate(chunks) if c.startswith(b'acisini'))
template = open(__file__.replace('make_bare_dialogue.py', 'bare_dialogue.c.in')).read()
sys.stdout.write(template.replace('@BEFORE@', table(chunks[:first_prompt_end + 1]))
                 .replace('@AFTER@', table(chunks[first_prompt_end + 1:])))
