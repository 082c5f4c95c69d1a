#!/usr/bin/env python3
"""Checks the build's layering: the target graph has no cycle; no file of a lower library's folder
includes a header of the folders of the libraries above it; and no library defines a function of a
class or namespace that a header of the other library's folder declares.

check_layers.py GRAPH --lower TARGET --upper TARGET [--upper TARGET ...]
                [--archive TARGET=FILE ...]
GRAPH is the build's target-graph.tsv. Exits 1 and names every fault."""

import argparse
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
DECLARED = re.compile(r'^(?:class|struct|namespace)\s+(?:[A-Z_]+_EXPORT\s+)?(\w+)\b(?![^\n]*;\s*$)', re.M)


def read_graph(path):
    graph = {}
    with open(path, encoding="utf-8") as listing:
        for line in listing:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 5:
                continue
            name, kind, folder, sources, links = fields
            graph[name] = {
                "kind": kind,
                "folder": folder,
                "sources": [os.path.join(folder, s) for s in sources.split(";") if s and not s.startswith("$<")],
                "links": [l for l in links.split(";") if l],
            }
    return graph


def find_cycle(graph):
    """A cycle of targets as a list of names, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in graph[node]["links"]:
            if nxt not in graph:
                continue
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def files_below(folder, suffixes):
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(suffixes):
                yield os.path.join(root, name)


def folder_of(graph, target):
    if target not in graph:
        sys.exit(f"check_layers: no target {target} in the graph")
    return os.path.realpath(graph[target]["folder"])


def inside(path, folder):
    return os.path.commonpath([os.path.realpath(path), folder]) == folder


def declared_names(folder):
    names = set()
    for header in files_below(folder, (".h",)):
        with open(header, encoding="utf-8", errors="replace") as text:
            names.update(DECLARED.findall(text.read()))
    return names


def defined_functions(archive):
    out = subprocess.run(["nm", "-C", "--defined-only", archive], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] == "T":
            yield parts[2]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("graph")
    parser.add_argument("--lower", required=True)
    parser.add_argument("--upper", action="append", required=True)
    parser.add_argument("--archive", action="append", default=[])
    args = parser.parse_args()

    graph = read_graph(args.graph)
    faults = []

    cycle = find_cycle(graph)
    if cycle:
        faults.append("the target graph has a cycle: " + " -> ".join(cycle))

    lower = folder_of(graph, args.lower)
    uppers = [folder_of(graph, target) for target in args.upper]
    shared = [f"{args.lower} and {target} share the folder {folder}"
              for target, folder in zip(args.upper, uppers) if inside(folder, lower) or inside(lower, folder)]
    if shared:
        # The folder checks below mean nothing then.
        print("\n".join(faults + shared))
        return 1
    upper_headers = {}
    for folder in uppers:
        for header in files_below(folder, (".h",)):
            upper_headers.setdefault(os.path.basename(header), header)
    for path in files_below(lower, (".h", ".cpp")):
        with open(path, encoding="utf-8", errors="replace") as text:
            for name in INCLUDE.findall(text.read()):
                header = upper_headers.get(os.path.basename(name))
                if header:
                    faults.append(f"{os.path.relpath(path, lower)} (of {args.lower}) includes "
                                  f"{header}, a header above it")
    for target in args.upper:
        for source in graph[target]["sources"]:
            if inside(source, lower):
                faults.append(f"{source} is in {args.lower}'s folder but built into {target}")

    archives = dict(item.split("=", 1) for item in args.archive)
    if args.lower in archives:
        lower_names = declared_names(lower)
        for target in args.upper:
            if target not in archives:
                continue
            upper_names = declared_names(folder_of(graph, target))
            for symbol in defined_functions(archives[target]):
                owner = symbol.split("::", 1)[0] if "::" in symbol.split("(", 1)[0] else None
                if owner in lower_names and owner not in upper_names:
                    faults.append(f"{target} defines {symbol}, declared by a header of {args.lower}")
            for symbol in defined_functions(archives[args.lower]):
                owner = symbol.split("::", 1)[0] if "::" in symbol.split("(", 1)[0] else None
                if owner in upper_names and owner not in lower_names:
                    faults.append(f"{args.lower} defines {symbol}, declared by a header of {target}")

    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"layers: no cycle in {len(graph)} targets; {args.lower} stands below {', '.join(args.upper)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
