#!/usr/bin/env python3
"""Prints the include edges between the top folders of src/ and fails when they form a circle,
or when src/platform or src/startup include any other folder of src/.

Usage: scripts/folder-includes.py [SRC_DIR]   (default: the src/ beside this script)
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"', re.MULTILINE)
# Folders that include nothing of the others.
GROUND = {"platform", "startup"}


def edges(src):
    folders = {p.name for p in src.iterdir() if p.is_dir()}
    found = {}
    for path in src.rglob("*"):
        if path.suffix not in {".h", ".cpp"}:
            continue
        owner = path.relative_to(src).parts[0]
        for target in INCLUDE.findall(path.read_text(errors="replace")):
            if target in folders and target != owner:
                found.setdefault((owner, target), path.relative_to(src))
    return found


def circle(graph):
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return trail[trail.index(nxt):] + [nxt] if nxt in trail else trail + [nxt]
            if nxt not in state:
                found = visit(nxt, trail + [nxt])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def main():
    src = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    found = edges(src)
    graph = {}
    for (owner, target), example in sorted(found.items()):
        graph.setdefault(owner, set()).add(target)
        print(f"{owner} -> {target}   ({example})")
    faults = []
    for (owner, target), example in sorted(found.items()):
        if owner in GROUND:
            faults.append(f"{owner} includes {target}: {example}")
    loop = circle(graph)
    if loop:
        faults.append("circle: " + " -> ".join(loop))
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
