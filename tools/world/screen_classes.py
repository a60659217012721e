#!/usr/bin/env python3
"""Writes the names of every scene class of the client into a C++ source.

usage: screen_classes.py --root SOURCE_ROOT --out FILE FOLDER...

A scene class is one that derives, directly or through others, from a class
named Scene (the engine's or the library's). The headless runner refuses a
world that names a screen outside this list before it starts anything.
"""
import argparse
import os
import re

CLASS_RE = re.compile(r'\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:\s*([^{;]+)\{')
COMMENT_RE = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)


def base_names(text):
    names = []
    depth = 0
    current = ''
    for ch in text:
        if ch == '<':
            depth += 1
        elif ch == '>':
            depth -= 1
        elif ch == ',' and depth == 0:
            names.append(current)
            current = ''
            continue
        if depth == 0 and ch not in '<>':
            current += ch
    names.append(current)
    out = []
    for name in names:
        words = [w for w in name.split() if w not in ('public', 'protected', 'private', 'virtual')]
        if words:
            out.append(words[-1].split('::')[-1])
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--root', required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('folders', nargs='+')
    args = parser.parse_args()
    bases = {}
    for folder in args.folders:
        for top, _, files in os.walk(os.path.join(args.root, folder)):
            for name in sorted(files):
                if not name.endswith('.h'):
                    continue
                with open(os.path.join(top, name), encoding='utf-8', errors='replace') as f:
                    text = COMMENT_RE.sub(' ', f.read())
                for m in CLASS_RE.finditer(text):
                    bases.setdefault(m.group(1), set()).update(base_names(m.group(2)))
    scenes = {'Scene'}
    grew = True
    while grew:
        grew = False
        for name, of in bases.items():
            if name not in scenes and of & scenes:
                scenes.add(name)
                grew = True
    lines = ['// Written by tools/world/screen_classes.py at build time.',
             '#include "app/WorldScreens.h"', '', 'namespace kickvale {', '',
             'const std::vector<std::string>& screenClassNames() {',
             '    static const std::vector<std::string> names = {']
    lines += ['        "%s",' % name for name in sorted(scenes)]
    lines += ['    };', '    return names;', '}', '', '}  // namespace kickvale', '']
    text = '\n'.join(lines)
    try:
        with open(args.out, encoding='utf-8') as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(args.out, 'w', encoding='utf-8') as f:
        f.write(text)


if __name__ == '__main__':
    main()
