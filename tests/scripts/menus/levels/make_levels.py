#!/usr/bin/env python3
"""Writes the menu test levels beside this file: the main menu, the splash screen and a
playable level with the pause menu (the player test level plus a pause menu and an
ambience loop). Run it again after changing it and commit what changed."""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
PLAYER_LEVEL = os.path.join(HERE, "..", "..", "player", "levels", "PlayerTest.xml")

BUTTON_W, BUTTON_H = 250, 55  # the 100 x 22 button cell at 2.5 x


def transform(x, y, sx, sy, indent):
    t = "\t" * indent
    return (f'{t}<component comp_type="transform">\n{t}\t<enabled comp_enabled="true" />\n'
            f'{t}\t<position x="{x}" y="{y}" z="0" />\n{t}\t<rotation theta="0" />\n'
            f'{t}\t<scale x="{sx}" y="{sy}" />\n{t}\t<immovable is_immovable="false" />\n'
            f'{t}</component>\n')


def sprite(anim, layer, indent, enabled=True):
    t = "\t" * indent
    return (f'{t}<component comp_type="sprite">\n{t}\t<enabled comp_enabled="{str(enabled).lower()}" />\n'
            f'{t}\t<texture layer="{layer}" curr_anim="0" curr_sprite="0" time_per_frame="0.100000001" '
            f'animating="false" repeat="true" flipped="false" onMask="false" custom_shade="false">\n'
            f'{t}\t\t<colour red="255" green="255" blue="255" alpha="255" />\n'
            f'{t}\t\t<anim0 animationName="{anim}" />\n{t}\t</texture>\n{t}</component>\n')


def sounds(names, indent, script=None):
    t = "\t" * indent
    rows = "".join(
        f'{t}\t\t<sound{i} soundName="{n}" volumeInit="1" volume="1" volumeMin="0" volumeMax="1" '
        f'rate="0" loopNum="0" affectByDistance="false" distanceMin="0" distanceMax="100" />\n'
        for i, n in enumerate(names))
    return (f'{t}<component comp_type="audio">\n{t}\t<enabled comp_enabled="true" />\n'
            f'{t}\t<audio curSound="0" />\n{t}\t<sound>\n{rows}{t}\t</sound>\n{t}</component>\n')


def box(w, h, indent):
    t = "\t" * indent
    hw, hh = w / 2, h / 2
    return (f'{t}<component comp_type="AABB collider">\n{t}\t<collision_mask collider_type="0" />\n'
            f'{t}\t<enabled comp_enabled="true" />\n{t}\t<minPos x="{-hw:g}" y="{-hh:g}" z="0" />\n'
            f'{t}\t<maxPos x="{hw:g}" y="{hh:g}" z="0" />\n{t}\t<rotated is_rotated="false" />\n'
            f'{t}\t<rotation theta="0" />\n'
            f'{t}\t<corners0 x="{-hw:g}" y="{-hh:g}" z="0" />\n{t}\t<corners1 x="{hw:g}" y="{-hh:g}" z="0" />\n'
            f'{t}\t<corners2 x="{hw:g}" y="{hh:g}" z="0" />\n{t}\t<corners3 x="{-hw:g}" y="{hh:g}" z="0" />\n'
            f'{t}</component>\n'
            f'{t}<component comp_type="rigidbody">\n{t}\t<enabled comp_enabled="true" />\n'
            f'{t}\t<ghost ghost="true" />\n{t}\t<states rigidbody_state="0" />\n'
            f'{t}\t<curr_velocity x="0" y="0" z="0" />\n{t}\t<offset off_x="0" off_y="0" off_z="0" />\n'
            f'{t}\t<additional mass="1" restitution="0" friction="1" />\n{t}</component>\n')


def script(name, indent, element=""):
    t = "\t" * indent
    inner = f"{t}\t{element}\n" if element else ""
    return f'{t}<component comp_type="{name}">\n{t}\t<enabled comp_enabled="true" />\n{inner}{t}</component>\n'


def entity(name, tag, components, children="", indent=1, container="children"):
    t = "\t" * indent
    kids = f"{t}\t<{container}>\n{children}{t}\t</{container}>\n" if children else ""
    return (f'{t}<entity_name name="{name}" player="false" tag="{tag}" persistant="false">\n'
            f"{components}{kids}{t}</entity_name>\n")


def button(name, tag, anim, kind, x, y, layer=10, enabled=True):
    """A child of a menu (indent 3); x, y relative to the menu."""
    comps = (sounds(["ButtonHover", "ButtonClick"], 3) + box(BUTTON_W, BUTTON_H, 3) +
             sprite(anim, layer, 3, enabled) + transform(x, y, BUTTON_W, BUTTON_H, 3) +
             script("button", 3, f'<Button type="{kind}">'
                    '<minPos x="0" y="0" z="0" /><maxPos x="0" y="0" z="0" /></Button>'))
    return entity(name, tag, comps, indent=2)


def panel(name, tag, anim, w, h, layer=5):
    return entity(name, tag, sprite(anim, layer, 3, False) + transform(0, 0, w, h, 3), indent=2)


def camera(indent=1):
    t = "\t" * indent
    comps = (f'{t}\t<component comp_type="camera">\n{t}\t\t<enabled comp_enabled="true" />\n'
             f'{t}\t\t<camera />\n{t}\t</component>\n' + transform(0, 0, 1, 1, indent + 1))
    return entity("Camera", "camera", comps, indent=indent)


def scene(body):
    return f'<?xml version="1.0"?>\n<scene>\n{body}</scene>\n'


def main_menu():
    main = [("Start Game", 0, "ButtonStartGame", 150), ("HTP Game", 2, "ButtonHowToPlay", 80),
            ("Level Select", 15, "ButtonLevelSelect", 10), ("Options", 8, "ButtonOptions", -60),
            ("Credits", 7, "ButtonCredits", -130), ("Quit Game", 3, "ButtonQuitGame", -200)]
    kids = entity("Logo", "Tolvara Logo", sprite("TolvaraLogo", 5, 3) + transform(0, 270, 516, 114, 3),
                  indent=2)
    for label, kind, anim, y in main:
        kids += button(label, f"{label} Button", anim, kind, 0, y)
    kids += panel("HTP Panel", "HTP Menu", "PanelHowToPlay", 720, 450)
    kids += panel("Confirm Panel", "Confirmation Menu", "PanelConfirm", 600, 270)
    kids += panel("Credits Panel", "Credit Menu", "PanelCredits", 720, 450)
    kids += panel("Level Select Panel", "Level Select Menu", "PanelLevelSelect", 720, 450)
    kids += panel("Options Panel", "Options Menu", "PanelOptions", 720, 450)
    sub = [("Yes", "Yes Button", "ButtonYes", 4, -150, 20), ("No", "No Button", "ButtonNo", 5, 150, 20),
           ("Back", "Back Button", "ButtonBack", 6, 0, -200),
           ("Level 1", "lvl1 Button", "ButtonLevel1", 11, -160, 180),
           ("Level 2", "lvl2 Button", "ButtonLevel2", 12, 160, 180),
           ("Level 3", "lvl3 Button", "ButtonLevel3", 13, -160, 90),
           ("Level 4", "lvl4 Button", "ButtonLevel4", 14, 160, 90),
           ("Sound On", "VolOn Button", "ButtonVolumeOn", 18, 0, 90),
           ("Sound Off", "VolOff Button", "ButtonVolumeOff", 10, 0, 90),
           ("Fullscreen", "Fullscreen Button", "ButtonFullscreen", 9, 0, 180),
           ("Windowed", "Windowed Button", "ButtonWindowed", 17, 0, 180)]
    for name, tag, anim, kind, x, y in sub:
        kids += button(name, tag, anim, kind, x, y)
    menu = entity("Main Menu", "Menu", transform(0, 0, 1, 1, 2) + script("mainmenuscript", 2), kids)
    back = entity("Backdrop", "None", sprite("MenuBackground", 0, 2) + transform(0, 0, 1280, 720, 2))
    music = entity("Menu Music", "None", sounds(["MusicMenu"], 2) + transform(0, 0, 1, 1, 2) +
                   script("audioplayer", 2, "<AudioPlayer />"))
    return scene(camera() + back + music + menu)


def splash():
    second = entity("Second Image", "Fireboar", sprite("SplashTolvara", 1, 3) + transform(0, 0, 1280, 720, 3),
                    indent=2)
    first = entity("Splash", "None", sprite("SplashBrassmoor", 0, 2) + transform(0, 0, 1280, 720, 2) +
                   script("splashscreen", 2), second)
    return scene(camera() + first)


def pause_level():
    text = open(PLAYER_LEVEL, encoding="utf-8").read()
    kids = panel("HTP Panel", "HTP Menu", "PanelHowToPlay", 720, 450, 62)
    kids += panel("Confirm Panel", "Confirmation Menu", "PanelConfirm", 600, 270, 62)
    for name, tag, anim, kind in [("Resume", "Resume Game Button", "ButtonResume", 1),
                                  ("HTP Game", "HTP Game Button", "ButtonHowToPlay", 2),
                                  ("Main Menu", "Main Menu Button", "ButtonMainMenu", 16),
                                  ("Quit", "Quit Game Button", "ButtonQuitGame", 3),
                                  ("Back", "Back Button", "ButtonBack", 6),
                                  ("Yes", "Yes Button", "ButtonYes", 4),
                                  ("No", "No Button", "ButtonNo", 5)]:
        kids += button(name, tag, anim, kind, 0, 0)
    menu = entity("Pause Menu", "Menu", sprite("PanelPause", 60, 2) + transform(0, 0, 1, 1, 2) +
                  script("pausemenuscript", 2), kids)
    ambience = entity("Ambience", "None", sounds(["DayLoop"], 2) + transform(0, 0, 1, 1, 2) +
                      script("audioplayer", 2, "<AudioPlayer />"))
    return re.sub(r"</scene>\s*$", lambda _: ambience + menu + "</scene>\n", text)


for name, text in [("Main Menu.xml", main_menu()), ("Splash.xml", splash()), ("Paused.xml", pause_level())]:
    with open(os.path.join(HERE, name), "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
