#!/usr/bin/env python3
"""Draws the structure of src/ from its includes.

    scripts/include_graph.py          the folders and the arrows between them, then what runs
                                      up the layer table and every circle across folders
    scripts/include_graph.py --dot    the folder graph in Graphviz form

Folders are ranked by their row in the layer table of docs/DEVELOPING.md (the first row is
the bottom floor). An arrow runs up when a folder includes one of a later row: the table
allows some for .cpp files, and they are listed with the files that make them. A circle is a
set of file pairs (X.h with X.cpp) that reach each other through their includes while lying
in more than one folder. Exits 1 when an arrow runs up that the table does not allow.
"""
import collections
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_rows():
    text = (ROOT / "docs/DEVELOPING.md").read_text()
    section = text[text.index("\n## Layers and include rules"):]
    section = section[: section.find("\n## ", 1)]
    rows, header = [], None
    for line in section.splitlines():
        if not line.startswith("|"):
            header = None
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if header is None:
            header = cells
            continue
        if "folder" not in header[0] or "headers include" not in " ".join(header) or cells[0].startswith("---"):
            continue
        names = lambda cell: [n.removeprefix("src/") for n in re.findall(r"`([^`]+)`", cell)]
        column = lambda word: next(i for i, h in enumerate(header) if word in h)
        rows.append({
            "folder": names(cells[0])[0],
            "headers": set(names(cells[column("headers include")])),
            "sources": set(names(cells[column(".cpp")])),
        })
    return rows


def folder_of(path, rows):
    """The row's folder a path below src/ belongs to ("scripts/*" for the script themes)."""
    folder = str(pathlib.PurePosixPath(path).parent)
    folder = path if folder == "." else folder
    best, length = None, 0
    for row in rows:
        key = row["folder"]
        themes = key.endswith("/*")
        prefix = key[:-1] if themes else key + "/"
        size = len(prefix) if themes else len(key)
        if (folder.startswith(prefix) or (not themes and folder == key)) and size > length:
            best, length = key, size
    return best


def includes():
    src = ROOT / "src"
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        relative = file.relative_to(src).as_posix()
        for number, line in enumerate(file.read_text().splitlines(), 1):
            match = INCLUDE.match(line)
            if match:
                yield relative, number, match.group(1)


def circles(edges, folder):
    """Strongly connected sets of file pairs that span more than one folder (Tarjan)."""
    index, low, stack, on, found, counter = {}, {}, [], set(), [], [0]
    sys.setrecursionlimit(10000)

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on.add(node)
        for target in edges.get(node, ()):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on.discard(member)
                group.append(member)
                if member == node:
                    break
            if len({folder[m] for m in group}) > 1:
                found.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return found


def main():
    rows = layer_rows()
    rank = {row["folder"]: i for i, row in enumerate(rows)}
    allowed = {row["folder"]: row for row in rows}
    arrows = collections.Counter()
    up = collections.defaultdict(list)
    pairs = collections.defaultdict(set)
    pair_folder = {}
    for file, number, target in includes():
        source, destination = folder_of(file, rows), folder_of(target, rows)
        if source is None or destination is None:
            continue
        pair, target_pair = file.rsplit(".", 1)[0], target.rsplit(".", 1)[0]
        pair_folder[pair], pair_folder[target_pair] = source, destination
        if pair != target_pair:
            pairs[pair].add(target_pair)
        if source == destination:
            continue
        arrows[(source, destination)] += 1
        if rank[destination] > rank[source]:
            up[(source, destination)].append(f"src/{file}:{number}")

    if "--dot" in sys.argv:
        print("digraph src {\n  rankdir=BT;")
        for (source, destination), count in sorted(arrows.items()):
            style = ' color="red"' if (source, destination) in up else ""
            print(f'  "{source}" -> "{destination}" [label="{count}"{style}];')
        print("}")
        return 0

    print("Arrows between folders (includes):")
    for (source, destination), count in sorted(arrows.items(), key=lambda a: (rank[a[0][0]], rank[a[0][1]])):
        print(f"  {source:12} -> {destination:12} {count}")
    unallowed = 0
    print("\nArrows running up the layer table:")
    for (source, destination), places in sorted(up.items()):
        row = allowed[source]
        in_sources = destination in row["sources"] and all(".cpp:" in place for place in places)
        permitted = destination in row["headers"] or in_sources
        unallowed += 0 if permitted else 1
        note = "NOT ALLOWED" if not permitted else "allowed" if destination in row["headers"] else "allowed for .cpp files"
        print(f"  {source} -> {destination} ({note}): {', '.join(places)}")
    if not up:
        print("  none")
    print("\nCircles of file pairs across folders:")
    found = circles(pairs, pair_folder)
    for group in found:
        print(f"  {len(group)} pairs: {', '.join(group)}")
    if not found:
        print("  none")
    return 1 if unallowed else 0


if __name__ == "__main__":
    sys.exit(main())
