#!/usr/bin/env python3
"""Small seeds for the level fuzz target, chosen by the coverage they reach.

The shipped levels run up to 250 KB; as seeds they make every input slow, and each input made
from a large seed is as slow as it. Each level is cut down to what its code paths need
(repeated entities, the same components under a name no script looks for, kept once; white
space gone) and then into pieces: each entity alone; with the player's pieces beside it or
moved onto it; its neighbourhood (everything within NEAR units along x); the player with the
camera's family; small levels whole; a family of many children with one child at a time. Each
piece comes as it is and asking for FRAMES of play through the scene's "frames" attribute,
for the scripts that need time.

The fuzz target runs every piece alone, twice, and reports the edges it reaches both times
(the background loads make a few edges come and go). The seeds are then picked greedily by new edges per millisecond that the target takes over them (each timed
TIMING_RUNS times): first until they reach every edge that the seeds committed before reach
(those stay candidates, so a new cut never loses what they reached), then while a piece still
adds at least MIN_EDGES_PER_MS.

    ./run.sh fuzz 1 level            # builds build-fuzz/fuzz/fuzz_level
    scripts/fuzz_level_seeds.py      # rewrites fuzz/corpus/level/from-*.xml

It prints the edges of the levels, of the seeds before and of the new ones. TOLVARA_SEED_JOBS
runs that many pieces at once (2).
"""
import copy
import math
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "Assets", "Data", "Levels")
OUT = os.path.join(ROOT, "fuzz", "corpus", "level")
TARGET = os.path.join(ROOT, "build-fuzz", "fuzz", "fuzz_level")
PLAYER_PIECES = {"Player", "hitbox", "JumpCheck", "Ground"}
MOVING_PIECES = {"Player", "hitbox", "JumpCheck"}
SKY_PIECES = {"camera", "Weather", "Sky"}
WHOLE_BYTES = 16000
NEAR = 450
FAMILY_CHILDREN = 4
SMALL_NEIGHBOUR_BYTES = 2000
FRAMES = (None, 30, 120)
MIN_EDGES_PER_MS = 1.0
TIMING_RUNS = 3


def script_names():
    """Every word the scripts quote: the entity names they look for among them."""
    names = set()
    for folder, _, files in os.walk(os.path.join(ROOT, "src", "scripts")):
        for file in files:
            if file.endswith((".cpp", ".h")):
                with open(os.path.join(folder, file), encoding="utf-8") as text:
                    names.update(re.findall(r'"([A-Za-z_][A-Za-z0-9_ ]*)"', text.read()))
    return names


def name(entity):
    values = list(entity.attrib.values())
    return values[0] if values else ""


def base_name(text):
    return re.sub(r"\(\d+\)$", "", text)


def children_of(entity):
    return next((child for child in entity if child.tag != "component"), None)


def signature(entity):
    components = tuple(sorted(c.get("comp_type", "") for c in entity if c.tag == "component"))
    family = children_of(entity)
    children = tuple(sorted({signature(grandchild) for grandchild in family})) if family is not None else ()
    return components, children


def keep_one_of_each(parent, looked_for):
    seen = set()
    for entity in list(parent):
        if entity.tag == "component":
            continue
        key = signature(entity)
        if base_name(name(entity)) in looked_for:
            key = (base_name(name(entity)), key)
        if key in seen:
            parent.remove(entity)
            continue
        seen.add(key)
        for child in entity:
            if child.tag != "component":
                keep_one_of_each(child, looked_for)


def position(entity):
    for component in entity:
        if component.tag == "component" and component.get("comp_type") == "transform":
            place = component.find("position")
            try:
                return float(place.get("x", "0")), float(place.get("y", "0"))
            except (AttributeError, ValueError):
                return 0.0, 0.0
    return 0.0, 0.0


def moved(entity, dx, dy):
    entity = copy.deepcopy(entity)
    for component in entity:
        if component.tag == "component" and component.get("comp_type") == "transform":
            place = component.find("position")
            if place is not None:
                x, y = position(entity)
                place.set("x", repr(x + dx))
                place.set("y", repr(y + dy))
    return entity


def level_text(entities, frames):
    scene = ET.Element("scene", {"frames": str(frames)} if frames else {})
    scene.extend(copy.deepcopy(entity) for entity in entities)
    return ET.tostring(scene, encoding="unicode")


def trimmed_level(path, looked_for):
    root = ET.parse(path).getroot()
    keep_one_of_each(root, looked_for)
    for element in root.iter():
        if element.text and not element.text.strip():
            element.text = None
        if element.tail and not element.tail.strip():
            element.tail = None
    return root


def one_child_families(entities):
    """A family of many children once per child, beside the level's small entities."""
    for number, entity in enumerate(entities):
        family = children_of(entity)
        if family is None or len(family) < FAMILY_CHILDREN:
            continue
        small = [other for other in entities if other is not entity and len(ET.tostring(other)) < SMALL_NEIGHBOUR_BYTES]
        for kept in range(len(family)):
            single = copy.deepcopy(entity)
            single_family = children_of(single)
            for index, child in enumerate(list(single_family)):
                if index != kept:
                    single_family.remove(child)
            yield f"kid-{number}-{kept}", small + [single]


def pieces_of(root):
    """(name, entities) of each piece of one trimmed level."""
    entities = list(root)
    player = [e for e in entities if name(e) in PLAYER_PIECES]
    moving = [e for e in player if name(e) in MOVING_PIECES]
    sky = [e for e in entities if name(e) in SKY_PIECES]
    rest = [e for e in entities if e not in player and e not in sky]
    if len(ET.tostring(root)) <= WHOLE_BYTES:
        yield "whole", entities
    if player:
        yield "player", player
    if player or sky:
        yield "playersky", player + sky
    for number, entity in enumerate(entities):
        yield f"one-{number}", [entity]
        if player and entity not in player:
            yield f"withplayer-{number}", player + [entity]
    hero = next((e for e in moving if name(e) == "Player"), None)
    for number, entity in enumerate(rest):
        x, y = position(entity)
        near = [other for other in rest if abs(position(other)[0] - x) <= NEAR]
        if len(near) > 1:
            yield f"near-{number}", near
        if hero is not None:
            hero_x, hero_y = position(hero)
            # Just above it, so that what the player touches is touched in the first frames.
            onto = [moved(piece, x - hero_x, y - hero_y + 60) for piece in moving]
            yield f"at-{number}", onto + [entity]
            if len(near) > 1:
                yield f"atnear-{number}", onto + near
    yield from one_child_families(entities)


def candidates(looked_for):
    """{file name: level text} of every piece of every level, at each number of frames."""
    found = {}
    for file in sorted(os.listdir(LEVELS)):
        if not file.endswith(".xml"):
            continue
        stem = os.path.splitext(file)[0].replace(" ", "_")
        for piece, entities in pieces_of(trimmed_level(os.path.join(LEVELS, file), looked_for)):
            for frames in FRAMES:
                suffix = f"-f{frames}" if frames else ""
                found[f"from-{stem}-{piece}{suffix}.xml"] = level_text(entities, frames)
    return found


def edges_of(path, work):
    """The edges one input reaches beyond the target's own seed, from a merge's control file."""
    folder = tempfile.mkdtemp(dir=work)
    inputs, output = os.path.join(folder, "in"), os.path.join(folder, "out")
    os.makedirs(inputs)
    os.makedirs(output)
    os.symlink(path, os.path.join(inputs, "level.xml"))
    control = os.path.join(folder, "control")
    subprocess.run([TARGET, "-merge=1", "-use_counters=0", f"-merge_control_file={control}", output, inputs],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    edges = set()
    with open(control, encoding="utf-8") as lines:
        for line in lines:
            words = line.split()
            # Input 0 is the target's own seed, written into the first folder at start.
            if len(words) > 2 and words[0] == "COV" and words[1] == "1":
                edges.update(int(word) for word in words[2:])
    return edges


def times_of(paths):
    """Milliseconds an input takes, each run TIMING_RUNS times in one process after a first
    input that pays for the world's start."""
    result = subprocess.run([TARGET, f"-runs={TIMING_RUNS}", os.path.join(LEVELS, "Empty.xml"), *paths],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=False)
    times = {}
    for line in result.stderr.splitlines():
        found = re.match(r"Executed (.*) in (\d+) ms$", line)
        if found:
            times[found.group(1)] = max(int(found.group(2)), 1) / TIMING_RUNS
    return times


def pick(pieces, target):
    """Greedy: most new edges per millisecond, first of the target, then of anything."""
    chosen, reached = [], set()
    everything = set().union(*(entry[1] for entry in pieces.values()))
    for wanted, least in ((target, 0.0), (everything, MIN_EDGES_PER_MS)):
        while True:
            best, best_gain = None, least
            for file, (_, edges, milliseconds) in pieces.items():
                gain = len((edges & wanted) - reached) / milliseconds
                if file not in chosen and gain > best_gain:
                    best, best_gain = file, gain
            if best is None:
                break
            chosen.append(best)
            reached |= pieces[best][1]
    return chosen, reached


def main():
    if not os.access(TARGET, os.X_OK):
        print(f"{os.path.relpath(TARGET, ROOT)} is missing: build it with ./run.sh fuzz 1 level", file=sys.stderr)
        return 1
    os.environ.setdefault("TMPDIR", "/dev/shm" if os.path.isdir("/dev/shm") else tempfile.gettempdir())
    os.environ["TOLVARA_WORKER_THREADS"] = "1"
    os.environ["ASAN_OPTIONS"] = "detect_leaks=0"
    looked_for = script_names()
    with tempfile.TemporaryDirectory() as work:
        texts = candidates(looked_for)
        for file, text in texts.items():
            with open(os.path.join(work, file), "w", encoding="utf-8") as out:
                out.write(text)
        before = {file: os.path.join(OUT, file) for file in os.listdir(OUT) if file.startswith("from-")}
        levels = [os.path.join(LEVELS, file) for file in os.listdir(LEVELS) if file.endswith(".xml")]
        paths = [os.path.join(work, file) for file in texts] + list(before.values()) + levels
        # Twice: what a piece reaches in one run only (the background loads finish when
        # they do) counts for neither the old seeds nor the new.
        with ThreadPoolExecutor(int(os.environ.get("TOLVARA_SEED_JOBS", "2"))) as pool:
            runs = [list(pool.map(lambda path: edges_of(path, work), paths)) for _ in range(2)]
            edges = {path: first & second for path, first, second in zip(paths, *runs)}
            times = {}
            for part in pool.map(times_of, [paths[start::2] for start in range(2)]):
                times.update(part)
    old = set().union(*(edges[path] for path in before.values()))
    shipped = set().union(*(edges[path] for path in levels))
    # The seeds before stay candidates: a new cut never loses what they reached.
    # An input that stopped the timing run (a finding for the fuzzer) is never picked.
    pieces = {}
    for file, text in texts.items():
        path = os.path.join(work, file)
        pieces[file] = (text, edges[path], times.get(path, math.inf))
    for file, path in before.items():
        with open(path, encoding="utf-8") as text:
            pieces.setdefault(file, (text.read(), edges[path], times.get(path, math.inf)))
    chosen, reached = pick(pieces, old)
    for file in before:
        os.remove(os.path.join(OUT, file))
    for file in chosen:
        with open(os.path.join(OUT, file), "w", encoding="utf-8") as out:
            out.write(pieces[file][0])
    cost = sum(pieces[file][2] for file in chosen)
    cost_before = sum(pieces[file][2] for file in before)
    print(f"edges beyond the target's own seed: the levels {len(shipped)}, the seeds before {len(old)}, "
          f"the {len(chosen)} new seeds {len(reached)} ({len(old - reached)} of the old seeds' and "
          f"{len(shipped - reached)} of the levels' missing); {cost / len(chosen):.1f} ms a seed, "
          f"where the old took {cost_before / len(before):.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
