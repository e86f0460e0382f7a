#!/usr/bin/env python3
"""Reads Doxygen's warnings of the reference build and fails on an undocumented exported entry.

An exported entry is a function (flat or member) or an exported data item (a virtual table or
the system colour cache) declared in a public header; record fields, enumerators and macros are
not entries of the DLL and are left to the headers' own judgement. Every public header must
have none, except those in TO_DO, for which the count still to write is printed.
"""
import collections
import re
import sys

# Headers whose comments are still being written: their undocumented exported entries are
# counted, not failed. Every other public header, new ones included, must document each entry.
# An entry "header:Class" exempts one class of a header.
TO_DO = set()

pattern = re.compile(r"/include/orvane/([\w.]+):(\d+): warning: Member (.*) \((function|variable)\) of (?:file|class|struct) (\w+)")

def main(log):
    missing = collections.defaultdict(list)
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = pattern.search(line)
            if not m:
                continue
            header, number, name, kind, owner = m.groups()
            # Class fields are not exported; exported data are the virtual tables and the cache.
            if kind == "variable" and not re.match(r"(_vtbl_|SystemColour)", name):
                continue
            key = f"{header}:{owner}" if f"{header}:{owner}" in TO_DO else header
            missing[key].append(f"include/orvane/{header}:{number}: {name}")
    failed = False
    for header in sorted(missing):
        entries = missing[header]
        if header not in TO_DO:
            failed = True
            print(f"undocumented exported entries in {header}:")
            for e in entries:
                print("  " + e)
        else:
            print(f"{header}: {len(entries)} exported entries still to document")
    if TO_DO:
        print(f"still to document: {', '.join(sorted(TO_DO))}")
    if not failed:
        print("every exported entry of the public headers has its comment")
    return 1 if failed else 0

if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
