#!/usr/bin/env python3
"""Small seeds for the level fuzz target, made from the game's levels.

The shipped levels run up to 250 KB; as seeds they make every input slow. Each level is cut
down to what its code paths need: repeated entities (the same components, a name no script
looks for) are kept once, white space goes, and a level still larger than WHOLE_BYTES is cut
into scenes of the player's pieces with one neighbourhood of entities each (everything
within NEAR units along x of one entity), plus one with the camera's family and the weather.
Scenes whose scripts need time to show their paths (cutscenes, the camera family) ask for
the most frames with the scene's "frames" attribute.

    scripts/fuzz_level_seeds.py      # rewrites fuzz/corpus/level/from-*.xml

Compare the coverage of the seeds with that of the levels before committing them:
    build-fuzz/fuzz/fuzz_level -runs=0 EMPTY_DIR fuzz/corpus/level          # the "cov:" of INITED
    build-fuzz/fuzz/fuzz_level -runs=0 EMPTY_DIR Assets/Data/Levels
"""
import copy
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "Assets", "Data", "Levels")
OUT = os.path.join(ROOT, "fuzz", "corpus", "level")
PLAYER_PIECES = {"Player", "hitbox", "JumpCheck", "Ground"}
SKY_PIECES = {"camera", "Weather", "Sky"}
WHOLE_BYTES = 16000
NEAR = 450
LONG_FRAMES = "120"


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


def signature(entity):
    components = tuple(sorted(c.get("comp_type", "") for c in entity if c.tag == "component"))
    children = ()
    for child in entity:
        if child.tag != "component":
            children = tuple(sorted({signature(grandchild) for grandchild in child}))
            break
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


def x_of(entity):
    for component in entity:
        if component.tag == "component" and component.get("comp_type") == "transform":
            position = component.find("position")
            try:
                return float(position.get("x", "0"))
            except (AttributeError, ValueError):
                return 0.0
    return 0.0


def write(path, entities, long_play):
    scene = ET.Element("scene", {"frames": LONG_FRAMES} if long_play else {})
    for entity in entities:
        scene.append(copy.deepcopy(entity))
    ET.ElementTree(scene).write(path, encoding="unicode")


def seeds_of(level, looked_for):
    root = ET.parse(level).getroot()
    keep_one_of_each(root, looked_for)
    for element in root.iter():
        if element.text and not element.text.strip():
            element.text = None
        if element.tail and not element.tail.strip():
            element.tail = None
    entities = list(root)
    if len(ET.tostring(root)) <= WHOLE_BYTES:
        return [(entities, True)]
    player = [e for e in entities if name(e) in PLAYER_PIECES]
    sky = [e for e in entities if name(e) in SKY_PIECES]
    rest = [e for e in entities if e not in player and e not in sky]
    scenes = [(player + sky, True)]
    seen = set()
    for entity in rest:
        near = [other for other in rest if abs(x_of(other) - x_of(entity)) <= NEAR]
        key = tuple(id(e) for e in near)
        if key not in seen:
            seen.add(key)
            scenes.append((player + near, False))
    return scenes


def main():
    looked_for = script_names()
    for old in os.listdir(OUT):
        if old.startswith("from-"):
            os.remove(os.path.join(OUT, old))
    count = 0
    for file in sorted(os.listdir(LEVELS)):
        if not file.endswith(".xml"):
            continue
        stem = os.path.splitext(file)[0].replace(" ", "_")
        for number, (entities, long_play) in enumerate(seeds_of(os.path.join(LEVELS, file), looked_for)):
            write(os.path.join(OUT, f"from-{stem}-{number}.xml"), entities, long_play)
            count += 1
    print(f"{count} seeds in {os.path.relpath(OUT, ROOT)}")


if __name__ == "__main__":
    sys.exit(main())
