#!/usr/bin/env python3
"""Checks that every include points down the layers; any finding fails the build.

usage: lint_includes.py --root SOURCE_ROOT [--stamp FILE]

Our headers are included by their path from the top folder
("engine/Node.h", "quorvel/lists/ZelkList.h"); generated headers by their
bare name ("getUserBase_types.h" belongs to the layer of its IDL file; the
call codecs, "getUserBase_codec.h", belong to calls). Each top folder is one
layer, core/ is three (core/state, core/base; core/home is of the game), and
a layer includes only its own headers and those of the layers it may use:

    engine      third-party only
    platform    engine
    records     (Thrift)
    calls       records
    quorvel     engine, platform, records, calls
    state       quorvel and below (core/state: the client state and its rules)
    screenbase  state and below (core/base: the screen base, dialogs,
                overlay and the screen opener; screens above it are opened
                by name)
    game        screenbase and below (core/home, screens/ and match/ are one
                target: screens open each other)
    app         everything (the runner starts the loopback servers of tools/)
    tools       engine, records, calls

tests/ and bench/ may include what they test, so they are not checked.
core/ holds the folders of three layers; a file directly in core/ would be
of the game layer. Outside code may still name core/'s headers by their
flat paths ("core/GlobalData.h"): the build stages those for it, but they
are no files of the tree, so our code cannot use them.

Inside quorvel the folders are ordered too, from the real graph of who
builds on whom:

    base       the mix-ins controls, lists and screens are made of
               (NodeContainer, ControlHeader, EventCollection,
               AnimationPlayer, Layer, the selectors, the tutorial values,
               the screen metrics)
    util       helpers of every kind (text, files, JSON, zip, values)
    script     the Lua engine                  } neither uses the other
    net        the HTTP transport              }
    controls   the controls                    } each uses the other: lists
    lists      the lists and their cells       } are controls, and some
                                                 controls are built on lists
    scene      screens, the scene stack, the layout loader's table of every
               control, the screen setup

A folder includes its own files, the folders below it and its declared
peer; a new folder must be placed in the order here first.
"""
import argparse
import os
import re
import sys

# The layers a layer may include, itself included.
LAYER_USES = {
    'engine': {'engine'},
    'platform': {'platform', 'engine'},
    'records': {'records'},
    'calls': {'calls', 'records'},
    'quorvel': {'quorvel', 'engine', 'platform', 'records', 'calls'},
    'state': {'state', 'quorvel', 'engine', 'platform', 'records', 'calls'},
    'screenbase': {'screenbase', 'state', 'quorvel', 'engine', 'platform', 'records', 'calls'},
    'game': {'game', 'screenbase', 'state', 'quorvel', 'engine', 'platform', 'records', 'calls'},
    'app': {'app', 'game', 'screenbase', 'state', 'quorvel', 'engine', 'platform', 'records',
            'calls', 'tools'},
    'tools': {'tools', 'engine', 'records', 'calls'},
}

# Top folders (or folder paths) and the layer they make up.
FOLDER_LAYERS = [
    ('idl/records/', 'records'),
    ('idl/calls/', 'calls'),
    ('engine/', 'engine'),
    ('platform/', 'platform'),
    ('quorvel/', 'quorvel'),
    ('core/state/', 'state'),
    ('core/base/', 'screenbase'),
    ('core/home/', 'game'),
    ('core/', 'game'),
    ('screens/', 'game'),
    ('match/', 'game'),
    ('app/', 'app'),
    ('tools/', 'tools'),
]

CORE_FOLDERS = ('core/state/', 'core/base/', 'core/home/')

# Not checked: they may include what they test.
EXEMPT = ('tests/', 'bench/')

QUORVEL_LEVELS = {
    'base': 0,
    'util': 1,
    'script': 2,
    'net': 2,
    'controls': 3,
    'lists': 3,
    'scene': 4,
}
QUORVEL_PEERS = {frozenset(('controls', 'lists'))}

# Includes that run against the order on purpose, each with its reason.
ALLOWED = {
    # A tutorial step finds the screen that holds it, to reach the control
    # it points at; the step is typed by the screen class.
    ('quorvel/controls/ZelkTutorial.cpp', 'quorvel/scene/Scene.h'),
    # An auto-sizer outside a list cell sizes a control of the screen that
    # holds it.
    ('quorvel/controls/ZelkAutoSizer.cpp', 'quorvel/scene/Scene.h'),
}

GENERATED_RE = re.compile(r'^(?P<base>[^/]+)_(?P<kind>types|constants|codec)\.h$')
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path):
    for prefix, layer in FOLDER_LAYERS:
        if path.startswith(prefix):
            return layer
    return None


def moved_core_header(root, target):
    """The layer's path of a flat core/ path, when one of core/'s folders has it."""
    parts = target.split('/')
    if len(parts) != 2 or parts[0] != 'core':
        return None
    for folder in CORE_FOLDERS:
        if os.path.exists(os.path.join(root, folder, parts[1])):
            return folder + parts[1]
    return None


def generated_layer(root, name):
    m = GENERATED_RE.match(name)
    if not m:
        return None
    # The call manifest's codecs are generated into the calls, whichever
    # IDL declares the messages.
    if m.group('kind') == 'codec':
        return 'calls'
    for folder, layer in (('idl/records', 'records'), ('idl/calls', 'calls')):
        if os.path.exists(os.path.join(root, folder, m.group('base') + '.thrift')):
            return layer
    return None


def quorvel_folder(path):
    parts = path.split('/')
    return parts[1] if len(parts) > 2 else None


def check_file(root, rel, problems, used):
    layer = layer_of(rel)
    with open(os.path.join(root, rel), 'r', encoding='utf-8', errors='replace') as f:
        lines = f.readlines()
    for number, line in enumerate(lines, 1):
        m = INCLUDE_RE.match(line)
        if not m:
            continue
        target = m.group(1)
        where = f'{rel}:{number}: "{target}"'
        if '/' in target:
            target_layer = layer_of(target)
            if target_layer is None:
                problems.append(f'{where}: not a header of a layer (include by the path '
                                f'from the top folder)')
                continue
            if not os.path.exists(os.path.join(root, target)):
                moved = moved_core_header(root, target)
                problems.append(f'{where}: no such header' +
                                (f' (it is "{moved}")' if moved else ''))
                continue
        else:
            target_layer = generated_layer(root, target)
            if target_layer is None:
                problems.append(f'{where}: include by the path from the top folder')
                continue
        if target_layer not in LAYER_USES[layer]:
            problems.append(f'{where}: {layer} may not include {target_layer}')
            continue
        if layer == 'quorvel' and target_layer == 'quorvel':
            check_quorvel(rel, target, where, problems, used)


def check_quorvel(rel, target, where, problems, used):
    source, wanted = quorvel_folder(rel), quorvel_folder(target)
    for folder in (source, wanted):
        if folder not in QUORVEL_LEVELS:
            problems.append(f'{where}: quorvel/{folder} has no place in the folder order '
                            f'(tools/layers/lint_includes.py)')
            return
    if source == wanted:
        return
    if (rel, target) in ALLOWED:
        used.add((rel, target))
        return
    if frozenset((source, wanted)) in QUORVEL_PEERS:
        return
    if QUORVEL_LEVELS[wanted] >= QUORVEL_LEVELS[source]:
        problems.append(f'{where}: quorvel/{source} may not include quorvel/{wanted} '
                        f'(it is not below)')


def sources(root):
    for top, _ in FOLDER_LAYERS:
        base = os.path.join(root, top)
        if not os.path.isdir(base):
            continue
        for folder, _, files in os.walk(base):
            for name in sorted(files):
                if name.endswith(('.h', '.cpp')):
                    full = os.path.join(folder, name)
                    yield os.path.relpath(full, root).replace(os.sep, '/')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--root', required=True)
    ap.add_argument('--stamp')
    args = ap.parse_args()
    root = os.path.abspath(args.root)

    problems = []
    used = set()
    for rel in sorted(set(sources(root))):
        if rel.startswith(EXEMPT):
            continue
        check_file(root, rel, problems, used)
    # An exception nobody needs any more goes, so it cannot cover a new one.
    for source, target in sorted(ALLOWED - used):
        if not os.path.exists(os.path.join(root, source)):
            continue
        problems.append(f'tools/layers/lint_includes.py: {source} no longer includes {target}; '
                        f'drop it from ALLOWED')
    if problems:
        for p in problems:
            sys.stderr.write(p + '\n')
        sys.stderr.write(f'{len(problems)} include(s) against the layers\n')
        return 1
    if args.stamp:
        with open(args.stamp, 'w', encoding='utf-8') as f:
            f.write('ok\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
