#!/usr/bin/env python3
"""Checks the IDL before it is compiled; any finding fails the build.

usage: lint_idl.py --root IDL_ROOT DIR [DIR...]

- Two IDL files anywhere under IDL_ROOT (and the DIRs) whose base names
  differ only in case, or match: their generated files would collide.
- A field declared out of ascending id order (or an id used twice).
- `required` or `optional` anywhere: every field is always written and may
  always be absent.
- A field named like a type (struct, union, exception, enum, typedef) of
  the same file: the generated member would hide the type.
"""
import argparse
import os
import re
import sys

TYPE_KEYWORDS = ('struct', 'union', 'exception', 'enum', 'senum', 'typedef')
RECORD_KEYWORDS = ('struct', 'union', 'exception')

TOKEN_RE = re.compile(r'''
    (?P<ws>[ \t\r]+)
  | (?P<nl>\n)
  | (?P<lcomment>(//|\#)[^\n]*)
  | (?P<bcomment>/\*.*?\*/)
  | (?P<string>"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*')
  | (?P<number>[+-]?(?:0x[0-9A-Fa-f]+|\d+(?:\.\d*)?(?:[eE][+-]?\d+)?))
  | (?P<ident>[A-Za-z_][\w.]*)
  | (?P<punct>[{}()<>\[\],;:=*])
  | (?P<other>.)
''', re.S | re.X)


class LintError(Exception):
    pass


def tokenize(text, path):
    """Tokens as (kind, value, line); comments and blanks dropped."""
    tokens = []
    line = 1
    pos = 0
    while pos < len(text):
        m = TOKEN_RE.match(text, pos)
        kind = m.lastgroup
        value = m.group(kind)
        if kind == 'other':
            raise LintError(f'{path}:{line}: unexpected character {value!r}')
        if kind in ('string', 'number', 'ident', 'punct'):
            tokens.append((kind, value, line))
        line += value.count('\n')
        pos = m.end()
    return tokens


class Parser:
    def __init__(self, tokens, path):
        self.toks = tokens
        self.i = 0
        self.path = path

    def peek(self, offset=0):
        j = self.i + offset
        return self.toks[j] if j < len(self.toks) else ('eof', '', self.toks[-1][2] if self.toks else 1)

    def next(self):
        t = self.peek()
        self.i += 1
        return t

    def expect(self, value):
        t = self.next()
        if t[1] != value:
            raise LintError(f'{self.path}:{t[2]}: expected {value!r}, found {t[1]!r}')
        return t

    def skip_balanced(self, open_, close):
        depth = 0
        while True:
            t = self.next()
            if t[0] == 'eof':
                raise LintError(f'{self.path}: unbalanced {open_!r}')
            if t[1] == open_:
                depth += 1
            elif t[1] == close:
                depth -= 1
                if depth == 0:
                    return

    def skip_type(self):
        t = self.next()
        if t[0] != 'ident':
            raise LintError(f'{self.path}:{t[2]}: expected a type, found {t[1]!r}')
        if self.peek()[1] == '<':
            self.skip_balanced('<', '>')
        if self.peek()[1] == '(':
            self.skip_balanced('(', ')')

    def skip_value(self):
        t = self.peek()
        if t[1] == '[':
            self.skip_balanced('[', ']')
        elif t[1] == '{':
            self.skip_balanced('{', '}')
        else:
            self.next()

    def fields(self):
        """Fields of a record body up to its closing brace: (id, name, line)."""
        out = []
        while True:
            t = self.peek()
            if t[1] == '}':
                self.next()
                return out
            if t[0] == 'eof':
                raise LintError(f'{self.path}: record body not closed')
            if t[0] != 'number' or self.peek(1)[1] != ':':
                raise LintError(f'{self.path}:{t[2]}: field without an id ({t[1]!r})')
            self.next()
            self.expect(':')
            fid = int(t[1], 0)
            if self.peek()[1] in ('required', 'optional'):
                self.next()  # reported on its own
            self.skip_type()
            name = self.next()
            if name[0] != 'ident':
                raise LintError(f'{self.path}:{name[2]}: expected a field name, found {name[1]!r}')
            if self.peek()[1] == '=':
                self.next()
                self.skip_value()
            if self.peek()[1] == '(':
                self.skip_balanced('(', ')')
            if self.peek()[1] in (',', ';'):
                self.next()
            out.append((fid, name[1], t[2]))


def lint_file(path):
    problems = []
    with open(path, 'r', encoding='utf-8') as f:
        text = f.read()
    try:
        tokens = tokenize(text, path)
    except LintError as e:
        return [str(e)]

    for kind, value, line in tokens:
        if kind == 'ident' and value in ('required', 'optional'):
            problems.append(f'{path}:{line}: `{value}` is not allowed; declare the field plainly')

    type_names = set()
    for j, (kind, value, line) in enumerate(tokens):
        if kind == 'ident' and value in TYPE_KEYWORDS and j + 1 < len(tokens):
            if value == 'typedef':
                # typedef TYPE NAME: the name is the last identifier before the next declaration.
                k = j + 1
                depth = 0
                while k < len(tokens):
                    if tokens[k][1] == '<':
                        depth += 1
                    elif tokens[k][1] == '>':
                        depth -= 1
                    elif depth == 0 and k > j + 1 and tokens[k][0] == 'ident':
                        type_names.add(tokens[k][1])
                        break
                    k += 1
            elif tokens[j + 1][0] == 'ident':
                type_names.add(tokens[j + 1][1])

    p = Parser(tokens, path)
    try:
        while p.peek()[0] != 'eof':
            t = p.next()
            if t[0] == 'ident' and t[1] in RECORD_KEYWORDS:
                rec = p.next()
                if p.peek()[1] == '(':
                    p.skip_balanced('(', ')')
                p.expect('{')
                last = None
                for fid, name, line in p.fields():
                    if last is not None and fid <= last:
                        problems.append(
                            f'{path}:{line}: field {name!r} (id {fid}) of {rec[1]!r} is declared after id {last}; '
                            'ids must ascend')
                    last = fid if last is None else max(last, fid)
                    if name in type_names:
                        problems.append(
                            f'{path}:{line}: field {name!r} of {rec[1]!r} is named like a type of the same file')
            elif t[1] == '{':
                # enum, service or constant bodies
                p.i -= 1
                p.skip_balanced('{', '}')
    except LintError as e:
        problems.append(str(e))
    return problems


def idl_files(folder):
    found = []
    for dirpath, dirnames, filenames in os.walk(folder):
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith('.thrift'):
                found.append(os.path.join(dirpath, name))
    return found


def main(argv=None):
    ap = argparse.ArgumentParser(description='Check the IDL files before they are compiled.')
    ap.add_argument('--root', required=True, help='folder whose IDL base names must be unique')
    ap.add_argument('dirs', nargs='+', help='folders whose IDL files are checked')
    args = ap.parse_args(argv)

    problems = []
    by_base = {}
    seen = set()
    for folder in [args.root] + args.dirs:
        for path in idl_files(folder):
            real = os.path.realpath(path)
            if real in seen:
                continue
            seen.add(real)
            base = os.path.splitext(os.path.basename(path))[0].lower()
            by_base.setdefault(base, []).append(path)
    for base, paths in sorted(by_base.items()):
        if len(paths) > 1:
            problems.append('duplicate IDL base name (case-insensitive): ' + ', '.join(paths))

    for folder in args.dirs:
        for path in idl_files(folder):
            problems.extend(lint_file(path))

    if problems:
        for line in problems:
            sys.stderr.write('idl lint: ' + line + '\n')
        sys.stderr.write(f'idl lint: {len(problems)} problem(s) found\n')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
