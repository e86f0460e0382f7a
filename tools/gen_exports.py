#!/usr/bin/env python3
"""Generates, from the binding table include/orvane.def:
  - the DLL's own .def (one symbol per ordinal; an ordinal served by two names exports the first),
  - the callers' .def for dlltool (every name, so calls through either name reach the one body),
  - a table for the export test: ordinal, signature and the import slot of each name.
"""
import re
import sys

LINE = re.compile(r'^\s*([A-Za-z_$?@][\w$?@]*)\s+@(\d+)\s+NONAME(\s+DATA)?\s*(?:;\s*(.*))?$')


def parse(path):
    entries = []
    for number, raw in enumerate(open(path, encoding='utf-8'), 1):
        text = raw.strip()
        if not text or text.startswith(';') or text in ('EXPORTS',) or text.startswith('LIBRARY'):
            continue
        m = LINE.match(text)
        if not m:
            sys.exit(f'{path}:{number}: cannot read binding line: {text}')
        name, ordinal, data, signature = m.group(1), int(m.group(2)), bool(m.group(3)), (m.group(4) or '')
        if not 2 <= ordinal <= 1096:
            sys.exit(f'{path}:{number}: ordinal {ordinal} outside 2..1096')
        entries.append((ordinal, name, data, signature.strip()))
    return entries


def main(table, dll_def, callers_def, test_inc):
    entries = parse(table)
    ordinals_of = {}
    for ordinal, name, _, _ in entries:
        ordinals_of.setdefault(name, set()).add(ordinal)
    # At an ordinal that two names share, the DLL exports the body of the name that is also
    # exported elsewhere: the callers bind such a name at its lowest ordinal, so every ordinal
    # it is listed at must reach that same body. Otherwise the first line wins.
    first_at = {}
    for ordinal, name, data, _ in entries:
        held = first_at.get(ordinal)
        if held is None or (len(ordinals_of[name]) > 1 and len(ordinals_of[held[0]]) == 1):
            first_at[ordinal] = (name, data)

    # A name may serve several ordinals; ld needs a distinct export name for each extra one.
    exported_names = set()
    with open(dll_def, 'w') as out:
        out.write('LIBRARY Orvane.dll\nEXPORTS\n')
        for ordinal in sorted(first_at):
            name, data = first_at[ordinal]
            kind = ' DATA' if data else ''
            if name in exported_names:
                out.write(f'    {name}__ord{ordinal} = {name} @{ordinal} NONAME{kind}\n')
            else:
                exported_names.add(name)
                out.write(f'    {name} @{ordinal} NONAME{kind}\n')

    seen = set()
    with open(callers_def, 'w') as out:
        out.write('LIBRARY Orvane.dll\nEXPORTS\n')
        for ordinal, name, data, _ in sorted(entries):
            if name in seen:
                continue  # callers reach this body through its first ordinal
            seen.add(name)
            kind = ' DATA' if data else ''
            out.write(f'    {name} @{ordinal} NONAME{kind}\n')

    with open(test_inc, 'w') as out:
        out.write('// Generated from include/orvane.def.\n')
        slots = {}
        for _, name, _, _ in entries:
            if name not in slots:
                slots[name] = f'orv_imp_{len(slots)}'
                out.write(f'extern "C" void* {slots[name]} __asm__("__imp__{name}");\n')
        out.write('static const ExportBinding kBindings[] = {\n')
        for ordinal, name, _, signature in sorted(entries):
            sig = signature.replace('\\', '\\\\').replace('"', '\\"')
            out.write(f'    {{{ordinal}, "{name}", "{sig}", &{slots[name]}}},\n')
        out.write('};\n')
        out.write(f'static const int kDistinctOrdinals = {len(first_at)};\n')


if __name__ == '__main__':
    main(*sys.argv[1:5])
