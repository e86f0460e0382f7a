#!/usr/bin/env python3
"""Doxygen input filter for the public headers: makes their plain // comments documentation.

The headers are written for people first, with ordinary // comments; converting them to
Doxygen's /// in the files would touch every line that other work edits. This filter does it on
the way into Doxygen instead:
  - the comment block that opens a header becomes the file's documentation (its manual);
  - a // comment line before a declaration documents that declaration (///);
  - a // comment after code on the same line documents what that line declares (///<).
Line numbers are kept, so Doxygen's warnings point at the real lines.
"""
import re
import sys

def main(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = []
    opening = True  # inside the comment block at the top of the file
    owe_line = False  # the @file line added one: the first blank line after the block gives it back
    for line in lines:
        stripped = line.lstrip()
        if opening:
            if stripped.startswith("//"):
                if not out:
                    out.append("/// @file")
                    owe_line = True
                out.append("/// " + stripped[2:].lstrip("/").strip())
                continue
            opening = False
        if owe_line and not stripped:
            owe_line = False
            continue
        if stripped.startswith("//") and not stripped.startswith("///"):
            indent = line[: len(line) - len(stripped)]
            out.append(indent + "///" + stripped[2:])
            continue
        # A trailing comment after code (not inside a string: the headers have no // in strings).
        m = re.match(r"^(.*?\S.*?)(\s+)//(?!/)(.*)$", line)
        if m and '"' not in m.group(1):
            out.append(m.group(1) + m.group(2) + "///<" + m.group(3))
            continue
        out.append(line)
    sys.stdout.write("\n".join(out))

if __name__ == "__main__":
    main(sys.argv[1])
