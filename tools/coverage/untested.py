#!/usr/bin/env python3
"""Lists the functions of the client's own folders that no test or world ran.

Reads the counters a --coverage build left (.gcda beside each object) through
gcov's JSON output and writes, per folder, the functions whose every copy
(inline functions are compiled into many objects) ran zero times.

usage: untested.py --build build/coverage --source . [--folders core screens match]
"""
import argparse
import collections
import json
import os
import subprocess
import sys


def gcov_json(gcda_paths, object_dir):
    """Yields gcov's JSON documents for a batch of counter files."""
    out = subprocess.run(
        ["gcov", "--json-format", "--stdout", "--demangled-names", *gcda_paths],
        cwd=object_dir, capture_output=True, check=False)
    for line in out.stdout.splitlines():
        line = line.strip()
        if not line:
            continue
        try:
            yield json.loads(line)
        except json.JSONDecodeError:
            continue


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--folders", nargs="+", default=["core", "screens", "match"])
    parser.add_argument("--out", default="")
    args = parser.parse_args()
    source = os.path.realpath(args.source)
    build = os.path.realpath(args.build)

    by_dir = collections.defaultdict(list)
    for root, _, files in os.walk(build):
        for name in files:
            if name.endswith(".gcda"):
                by_dir[root].append(os.path.join(root, name))
    if not by_dir:
        print("untested: no counters under %s; run the tests first" % build, file=sys.stderr)
        return 1

    # (file, function) -> the highest count of any copy
    counts = {}
    for object_dir, paths in by_dir.items():
        for start in range(0, len(paths), 200):
            for doc in gcov_json(paths[start:start + 200], object_dir):
                cwd = doc.get("current_working_directory", object_dir)
                for entry in doc.get("files", []):
                    path = os.path.realpath(os.path.join(cwd, entry.get("file", "")))
                    if not path.startswith(source + os.sep):
                        continue
                    rel = os.path.relpath(path, source)
                    if rel.split(os.sep)[0] not in args.folders:
                        continue
                    for fn in entry.get("functions", []):
                        key = (rel, fn.get("demangled_name") or fn.get("name"), fn.get("start_line", 0))
                        counts[key] = max(counts.get(key, 0), fn.get("execution_count", 0))

    folders = collections.defaultdict(lambda: [0, []])
    for (rel, name, line), count in sorted(counts.items()):
        folder = os.path.dirname(rel)
        folders[folder][0] += 1
        if count == 0:
            folders[folder][1].append("%s:%d %s" % (rel, line, name))

    lines = []
    total = sum(len(v[1]) for v in folders.values())
    lines.append("functions never run: %d of %d" % (total, len(counts)))
    for folder in sorted(folders):
        seen, never = folders[folder]
        lines.append("")
        lines.append("%s: %d of %d never run" % (folder, len(never), seen))
        lines.extend("  " + item for item in never)
    text = "\n".join(lines) + "\n"
    if args.out:
        with open(args.out, "w") as out:
            out.write(text)
    sys.stdout.write("\n".join(lines[:1] + [l for l in lines if l and not l.startswith("  ")][1:]) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
