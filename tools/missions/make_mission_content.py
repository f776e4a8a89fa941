#!/usr/bin/env python3
"""Writes the mission run's content, generated so that its layout reads as a
plan and its many cross-references stay consistent:

  content/templates/mission_run.json  everything a mission scene needs beyond
      its town (which carries the zombies' registry and the sound pool, as
      every playable scene does): the gameplay manager and mission set-up,
      the mission table, the player, the mission HUD
      (cash, medals, clock, kills, ammunition, compass, minimap, pause,
      grenade, armour and zoom buttons), the sniper zoom, the pause,
      game-over and mission-complete screens, the briefing, the music;
  content/scenes/MissionTest.json  a small walled town of six districts with
      every place the missions name, for tests and trying missions out
      (level selection and the main menu are tools/menus/'s).

Run this after changing the plan and commit the result. Nothing in the build
runs it.

Usage: tools/missions/make_mission_content.py [--check]
  --check  exits 1 when a committed file differs from what the plan makes.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generated_files  # noqa: E402

import quest_content

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def out_path(*parts):
    return os.path.join(ROOT, "content", *parts)


# ---------------------------------------------------------------- interface helpers

def rect(anchor_min, anchor_max, position=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(position), "sizeDelta": list(size)}


def at(anchor, position, size, pivot=None):
    """A fixed-size box pinned to a point of its parent."""
    return rect(anchor, anchor, position, size, pivot or anchor)


def fill():
    return rect((0, 0), (1, 1))


def ui(oid, name, components, children=None, active=True):
    o = {"id": oid, "name": name, "layer": "UI", "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def label(oid, name, text, layout, size, color=(1, 1, 1), bold=False, align=4, outline=True):
    return ui(oid + "Object", name, [layout, {"type": "Text", "id": oid, "text": text, "fontSize": size,
                                               "color": list(color), "alignment": align, "bold": bold,
                                               "outline": outline}])


def image(oid, name, layout, color, children=None, active=True, extra=None, blocks=True):
    """An image; one that does not block lets touches through to the game."""
    img = {"type": "Image", "id": oid + "Image", "color": list(color)}
    if not blocks:
        img["raycastTarget"] = False
    comps = [layout, img]
    if extra:
        comps += extra
    return ui(oid, name, comps, children, active)


def button(oid, name, layout, text, calls, color=(0.12, 0.14, 0.18, 0.88), size=24, shortcut=None,
           children=None, active=True):
    b = {"type": "Button", "id": oid + "Button", "onClick": calls}
    if shortcut:
        b["shortcut"] = shortcut
    kids = [label(oid + "Text", "Label", text, fill(), size, (0.95, 0.93, 0.88), True)] + (children or [])
    return image(oid, name, layout, color, kids, active, [b])


def call(target, op, arg=None, component=None):
    c = {"target": target, "op": op}
    if component:
        c["component"] = component
    if arg is not None:
        c["arg"] = arg
    return c


def canvas(oid, name, order, children, active=True, extra=None):
    comps = [{"type": "Canvas", "id": oid + "Canvas", "sortingOrder": order, "referenceResolution": [1280, 720]}]
    if extra:
        comps += extra
    o = ui(oid, name, comps, children, active)
    return o


HINTS = [
    "A shot to the head puts a zombie down for good.",
    "Shots to the legs make them limp or crawl; a crawler is slow but still bites.",
    "Your flashlight draws the dead to you. Switch it off with F to slip past.",
    "Zombies hear gunfire and screams: a loud fight brings the street to you.",
    "Feeding zombies are busy. Take them from behind.",
    "Reload behind cover, not in the open.",
    "A fallen zombie may stand up again. Make sure.",
    "Ammunition boxes restock every weapon you carry.",
]

GOLD = (1.0, 0.82, 0.35)
PALE = (0.92, 0.9, 0.84)
RED = (0.85, 0.1, 0.06)

# ---------------------------------------------------------------- the mission HUD


def mission_hud():
    pause_calls = [call("gp", "Pause"), call("pausePanelSlide", "MoveIn")]
    compass = image("compassStrip", "Compass Strip", at((0.5, 1), (0, -16), (420, 30), (0.5, 1)),
                    (0, 0, 0, 0), blocks=False,
                    extra=[{"type": "CompassController", "id": "compassPointer", "pointer": "compassMarker",
                            "player": "player", "compassLine": "compassStripRect"}],
                    children=[
                        ui("compassStripTexture", "Heading Strip",
                           [fill(), {"type": "RawImage", "id": "compassRaw", "texture": "compass_strip",
                                     "color": [1, 1, 1, 0.8], "raycastTarget": False}]),
                        image("compassMarker", "Objective Marker", at((0.5, 0.5), (0, -18), (14, 14)), GOLD,
                              blocks=False),
                    ])
    # The strip's own rectangle is the line the marker slides along.
    compass["components"][0]["id"] = "compassStripRect"
    heading = ui("compassLabelObject", "Heading",
                 [at((0.5, 1), (0, -52), (120, 26), (0.5, 1)),
                  {"type": "Text", "id": "compassLabel", "text": "N", "fontSize": 22, "color": list(PALE),
                   "alignment": 4, "bold": True, "outline": True},
                  {"type": "CompassY", "compassImage": "compassRaw", "Player": "player"}])

    def stat(oid, caption, value, x, y, width=150, anchor=(0.5, 1)):
        return ui(oid + "Group", caption.title(), [at(anchor, (x, y), (width, 44), anchor)], [
            label(oid + "Caption", "Caption", caption, rect((0, 0.55), (1, 1)), 14, (0.7, 0.7, 0.7)),
            label(oid, "Value", value, rect((0, 0), (1, 0.62)), 26, PALE, True)])

    armour = button("armorButton", "Armour Button", rect((0.72, 0.67), (0.82, 0.81)), "ARMOUR",
                    [call("gp", "usearmor")], size=18,
                    children=[image("armorGlow", "Armour Glow", rect((0, 0), (1, 1), (0, 0), (10, 10)),
                                    (0.3, 0.7, 1.0, 0.35), active=False, blocks=False),
                              label("armorAdsText", "Free Armour", "WATCH AD", at((0.5, 0), (0, -14), (120, 20)),
                                    14, GOLD)])
    armour["children"][-1]["active"] = False
    banner = image("taskBanner", "Task Banner", at((0.5, 1), (0, -150), (780, 56), (0.5, 1)), (0, 0, 0, 0.55),
                   active=False, blocks=False, children=[
                       label("taskText", "Task", "", rect((0, 0), (1, 1), (0, 0), (-24, 0)), 24, PALE, True),
                       label("restartNotice", "Mission Restarted", "MISSION RESTARTED",
                             at((0.5, 0), (0, -18), (400, 26)), 18, GOLD, True)])
    banner["children"][-1]["active"] = False
    menu = ui("hudMenu", "Mission HUD", [fill()], [
        compass, heading,
        stat("hudTime", "TIME", "0:00", -90, -84),
        stat("hudKills", "KILLS", "0/0", 90, -84),
        stat("hudCash", "COINS", "0", 270, -84, 110),
        stat("hudMedals", "MEDALS", "0", 390, -84, 110),
        label("hudAmmo", "Ammunition", "", at((1, 1), (-66, -20), (260, 44), (1, 1)), 30, PALE, True, 5),
        button("pauseButton", "Pause Button", at((0.5, 1), (280, -14), (56, 40), (0.5, 1)), "II", pause_calls,
               size=22),
        button("grenadeButton", "Grenade Button", rect((0.72, 0.50), (0.82, 0.64)), "GRENADE",
               [call("gp", "usegarnade")], size=18),
        armour,
        button("zoomButton", "Zoom Button", rect((0.58, 0.25), (0.68, 0.41)), "ZOOM", [call("gp", "Zoom_in1")],
               size=18),
        banner,
    ])
    # The player is the middle of the map, heading up.
    minimap = ui("minimap", "Minimap", [at((0, 1), (190, -100), (140, 140), (0, 1)),
                                       {"type": "Minimap", "id": "minimapView", "target": "player",
                                        "worldRadius": 35, "rotateWithTarget": True,
                                        "color": [0.16, 0.19, 0.24, 0.55], "raycastTarget": False}],
                 [image("minimapPlayer", "Player Marker", at((0.5, 0.5), (0, 0), (8, 12)), (0.9, 0.95, 1.0, 0.95),
                        blocks=False)])
    # The scope: the view narrows to a slit between dark bars and zooms with
    # the slider; the gun is hidden from the weapon camera meanwhile.
    bars = [image(f"scopeBar{i}", "Scope Bar", r, (0, 0, 0, 0.92), blocks=False) for i, r in enumerate((
        rect((0, 0), (0.22, 1)), rect((0.78, 0), (1, 1)), rect((0.22, 0), (0.78, 0.12)), rect((0.22, 0.88), (0.78, 1))))]
    zoom = ui("zoomOverlay", "Scope Overlay",
              [fill(), {"type": "SniperZoom", "_Zoom": "zoomSlider", "zom": "zoomRing", "camSniper": "player/camera"}],
              bars + [
                  ui("zoomRing", "Scope Ring", [fill()], [
                      image("zoomCrossH", "Cross", at((0.5, 0.5), (0, 0), (180, 2)), (0, 0, 0, 0.9), blocks=False),
                      image("zoomCrossV", "Cross", at((0.5, 0.5), (0, 0), (2, 180)), (0, 0, 0, 0.9), blocks=False)],
                     active=False),
                  image("zoomSliderObject", "Zoom Slider", rect((0.8, 0.2), (0.84, 0.8)), (0.1, 0.1, 0.1, 0.8),
                        extra=[{"type": "Slider", "id": "zoomSlider", "minValue": 10, "maxValue": 60, "value": 45,
                                "direction": 3, "fillRect": "zoomSliderFillRect",
                                "onValueChanged": [call("gp", "ValueChangeCheck")]}],
                        children=[ui("zoomSliderFill", "Fill", [dict(rect((0, 0), (1, 1)), id="zoomSliderFillRect"),
                                                                {"type": "Image", "color": [0.8, 0.7, 0.4, 0.8]}])]),
                  button("zoomOutButton", "Zoom Out", rect((0.86, 0.8), (0.96, 0.95)), "X", [call("gp", "Zoom_out")],
                         size=26),
              ], active=False)
    menu["children"] += quest_content.objective_list(sys.modules[__name__])
    return canvas("missionHud", "Mission HUD Canvas", 6, [menu, minimap, zoom])


# ---------------------------------------------------------------- pause and result screens

def screen(oid, name, title, title_color, rows, buttons):
    return image(oid, name, fill(), (0.02, 0.02, 0.04, 0.78), active=False, children=[
        label(oid + "Title", "Title", title, at((0.5, 0.5), (0, 200), (900, 90)), 72, title_color, True),
        *rows,
        *[button(oid + b[0], b[1], at((0.5, 0.5), (x, -210), (250, 62)), b[2], b[3], shortcut=b[4] if len(b) > 4 else None)
          for b, x in zip(buttons, [-270 * (len(buttons) - 1) / 2 + 270 * i for i in range(len(buttons))])],
    ])


def hint_row(oid):
    return label(oid, "Hint", "", at((0.5, 0.5), (0, -110), (900, 60)), 22, (0.8, 0.78, 0.7))


def result_screens():
    pause = screen("pausePanel", "Pause Panel", "PAUSED", PALE, [hint_row("pauseHint")], [
        ("Resume", "Resume", "RESUME", [call("gp", "Resume"), call("pausePanelSlide", "MoveOut")], "Continue"),
        ("Replay", "Restart", "RESTART", [call("gp", "Replay")]),
        ("Levels", "Missions", "MISSIONS", [call("gp", "LoadLevelMenu")]),
        ("Home", "Main Menu", "MAIN MENU", [call("gp", "HomeSaveProgress")]),
    ])
    pause["components"].append({"type": "UIAnimationItem", "id": "pausePanelSlide", "moveInFrom": 2, "moveOutTo": 2,
                                 "duration": 0.25, "deactivateWhenOut": True})
    over = screen("gameOverPanel", "Game Over Panel", "YOU DIED", RED, [hint_row("gameOverHint")], [
        ("Replay", "Restart", "PLAY AGAIN", [call("gp", "Replay")], "Continue"),
        ("Levels", "Missions", "MISSIONS", [call("gp", "LoadLevelMenu")]),
        ("Home", "Main Menu", "MAIN MENU", [call("gp", "Home")]),
    ])

    def earned(oid, caption, x):
        return ui(oid + "Group", caption.title(), [at((0.5, 0.5), (x, 40), (260, 110))], [
            label(oid, "Amount", "+0", rect((0, 0.35), (1, 1)), 56, GOLD, True),
            label(oid + "Caption", "Caption", caption, rect((0, 0), (1, 0.35)), 20, (0.75, 0.75, 0.75))])

    complete = screen("completePanel", "Mission Complete Panel", "MISSION COMPLETE", GOLD,
                      [label("completeSubtitle", "Mission", "The street is quiet, for now.",
                             at((0.5, 0.5), (0, 130), (900, 40)), 26, PALE),
                       earned("completeMedals", "MEDALS", -150), earned("completeCoins", "COINS", 150),
                       hint_row("completeHint")], [
        ("Next", "Next Mission", "NEXT MISSION", [call("gp", "NextMission")], "Continue"),
        ("Replay", "Replay", "REPLAY", [call("gp", "Replay")]),
        ("Levels", "Missions", "MISSIONS", [call("gp", "LoadLevelMenu")]),
    ])
    return canvas("resultScreens", "Result Screens", 20, [pause, over, complete])


# ---------------------------------------------------------------- the introduction

def introduction():
    # The introduction dims the view without taking it: only its buttons
    # take touches, so a finger already on the stick or the look pad keeps
    # working when it goes.
    first = image("firstMissionInfo", "First Mission Info", fill(), (0.01, 0.01, 0.02, 0.9), active=False,
                  blocks=False, extra=[
        {"type": "Info", "m_Canvas": "introCanvas", "title": "infoTitle", "skip": "infoSkip",
         "music": "infoMusic", "Missioninfosimple": "briefingPanel", "skiptime": 15},
        {"type": "SoundPlayer", "id": "infoMusic", "clip": "music/level_ambience", "volume": 0.6, "loop": True,
         "output": "GameMixer/Music"}], children=[
        ui("infoTitle", "Title", [at((0.5, 0.5), (0, 190), (1000, 150)),
                                  {"type": "UIAnimationItem", "moveInFrom": 2, "duration": 0.6}], [
            label("infoTitleText", "Name", "GRAVE SHIFT", rect((0, 0.4), (1, 1)), 84, RED, True),
            label("infoTitleSub", "Subtitle", "The night the town stopped sleeping", rect((0, 0), (1, 0.4)), 28,
                  PALE)]),
        label("infoStory", "Story",
              "You came off the late shift to sirens and an empty street. The radio says to stay indoors.\n"
              "The people walking Alder Street are not people any more.\n"
              "Move with the left stick, look with the right of the screen, and aim for the head.",
              at((0.5, 0.5), (0, -20), (1040, 200)), 26, PALE),
        button("infoSkip", "Skip", at((1, 0), (-40, 40), (200, 60), (1, 0)), "SKIP",
               [call("firstMissionInfo", "skipinfo", component="Info"), call("startControl", "StartNow")],
               shortcut="Continue"),
    ])
    first["children"][-1]["components"].append({"type": "UIAnimationItem", "moveInFrom": 1, "duration": 0.5})

    lines = [("Init", "IsInitialize", 150, 26, (0.6, 0.85, 0.6)), ("Name", "IsName", 80, 40, GOLD),
             ("Date", "IsDate", 20, 28, PALE), ("Location", "IsLocation", -30, 28, PALE)]
    typed = []
    for i, (key, flag, y, size, color) in enumerate(lines):
        tw = {"type": "Typewriter", "id": f"typewriter{key}", flag: True, "letterDelay": 0.03,
              "MissionDetailsTextField": f"briefing{key}", "ads": "typingSound", "ObAllmissoninfo": "allMissionInfo",
              "info": "briefingPanel", "doStart": i == 0}
        if i + 1 < len(lines):
            tw["nextTypewriter"] = f"typewriter{lines[i + 1][0]}"
        o = label(f"briefing{key}", key, "", at((0.5, 0.5), (0, y), (1000, size * 1.6)), size, color, i == 1, 3)
        o["components"].append(tw)
        typed.append(o)
    briefing = image("briefingPanel", "Briefing", fill(), (0.01, 0.015, 0.02, 0.8), active=False, blocks=False, extra=[
        {"type": "SoundPlayer", "id": "typingSound", "clip": "ui/typing_1", "loop": True, "volume": 0.6,
         "output": "GameMixer/UI"}], children=typed + [
        button("briefingStart", "Start", at((1, 0), (-40, 40), (220, 60), (1, 0)), "START",
               [call("startControl", "StartNow")], shortcut="Continue")])
    return canvas("intro", "Mission Intro", 30, [first, briefing])


# ---------------------------------------------------------------- the template

def scene_services():
    """What every playable scene carries beside the mission run: the zombies'
    registry with its blood, and the sound pool."""
    return [{"id": "sceneManager", "name": "Game Scene Manager", "components": [
        {"type": "GameSceneManager", "_bloodParticles": "bloodFx"}],
        "children": [{"id": "blood", "name": "Blood Particles", "components": [
            {"type": "ParticleSystem", "id": "bloodFx", "looping": False, "playOnAwake": False,
             "startLifetime": 0.7, "startSpeed": 3.5, "startSpeedRandom": 0.6, "startSize": 0.07,
             "startSizeRandom": 0.5, "startColor": [0.45, 0.02, 0.02, 1], "gravityModifier": 1.2,
             "maxParticles": 600, "simulationSpace": 1, "shape": 1, "shapeRadius": 0.1,
             "colorOverLifetime": [[1, 1, 1, 1], [0.6, 0.6, 0.6, 0]], "material": "arena_blood"}]}]},
            {"id": "audio", "name": "Audio Manager", "components": [
                {"type": "AudioManager", "_mixer": "GameMixer", "_maxSounds": 16}]}]


# Before the first mission the camera flies in over the district: from high
# behind the start, round to one side and down to the player's eyes, looking
# ahead into the streets. Its points hang under the player's spawn (which the
# mission puts on its start place), so the flight fits either town. It is
# switched on for mission 0 only.
FLIGHT_MOVE = [(0, 45, -50), (-28, 28, -12), (-10, 10, 8), (0, 0.7, 0)]
FLIGHT_LOOK = [(0, 0, 45), (0, 0, 35), (0, 1, 22), (0, 0.7, 12)]


def town_flight():
    points = [{"id": f"flightMove{i}", "name": f"Flight Point {i}", "position": list(p)}
              for i, p in enumerate(FLIGHT_MOVE)]
    points += [{"id": f"flightLook{i}", "name": f"Flight Look {i}", "position": list(p)}
               for i, p in enumerate(FLIGHT_LOOK)]
    return {"id": "townFlightPath", "name": "Town Flight Path", "children": points + [
        {"id": "townFlight", "name": "Town Flight", "active": False,
         "position": list(FLIGHT_MOVE[0]), "components": [
             # Over the player's view and its hands, under the interface.
             {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 500, "depth": 5},
             {"type": "FlythroughCameraController",
              "movePath": [f"flightMove{i}" for i in range(len(FLIGHT_MOVE))],
              "lookPath": [f"flightLook{i}" for i in range(len(FLIGHT_LOOK))],
              "FlayingCamera": "townFlight", "staytimeflycamera": 0.7, "cameraFarplan": 300}]}]}


def mission_run():
    gp = {
        "type": "GP_manager", "id": "gp", "is_apply_change": True, "HeliCopterobj": "helicopter",
        "GameRestarted": "restartNotice",
        "GPMain": {"TxtCash": "hudCash", "TxtMedal": "hudMedals", "TxtTime": "hudTime", "TxtKill": "hudKills",
                   "TxtAmmo": "hudAmmo", "Menu": "hudMenu", "Pause": "pausePanel", "Minimap": "minimap",
                   "GlowArmor": "armorGlow", "ArmorAds": "armorAdsTextObject"},
        # Hidden while zoomed: the pause button, the armour and grenade
        # buttons, the weapon bar and the crosshair.
        "GPZoom": {"Zoomimage": "zoomOverlay", "MainMenu": "pauseButton", "Jump": "armorButton",
                   "garnade": "grenadeButton", "Gun": "player/hud/weaponBar", "MoveInput": "player/hud/crosshair",
                   "ZoomSlider": "zoomSlider", "WeaponCamera": "player/camera"},
        "GPGameCompleted": {"TxtCash": "completeCoins", "TxtMedals": "completeMedals", "Hint": "completeHint",
                            "Gamecompleted": "completePanel", "LevelWinClip": "winClip"},
        "GPGamePause": {"hint": "pauseHint", "Pause": "pausePanel", "music": "missionMusicPlayer"},
        "GPGameOver": {"GameOver": "gameOverPanel", "Hint": "gameOverHint"},
        "hints": HINTS,
    }
    # The set-up starts first, and this object before the player: it moves
    # the player's spawn point before the player's controller starts on it,
    # and makes a progress holder before the manager shows the balances.
    manager = {"id": "gpObject", "name": "GP_Manager", "components": [
        {"type": "MissionSetup", "id": "setup", "missions": "allMissionInfo", "manager": "gp", "player": "player",
         "playerSpawn": "playerSpawn", "standHeight": 0.95, "objectivePointer": "compassPointer",
         "firstMissionOnly": ["townFlight"],
         "progressHolder": "mission_progress_holder",
         "onTargetReached": [call("slowMotion", "DoSlowmotion")]},
        # The row's scripted enemies and their spawners (game/enemies).
        {"type": "MissionEnemies", "missions": "allMissionInfo"},
        gp,
        {"type": "GP_animation", "id": "banner", "TargetTextObject": "taskBanner", "m_Canvas": "missionHudCanvas",
         "TxtTargetTask": "taskText"},
        {"type": "StartLevel_info", "startLevel": "intro", "Level_One_info": "firstMissionInfo",
         "other_level_info": "briefingPanel"},
        {"type": "MissionStartControl", "id": "startControl", "intro": "intro",
         "panels": ["firstMissionInfo", "briefingPanel"], "briefing": "typewriterLocation", "holdSeconds": 2.5,
         "heldUntilStart": ["player/fps", "player/behaviorListener"],
         # A briefing skipped mid-flight ends the flight: the player plays
         # through their own eyes from the first moment.
         "onMissionStart": [call("gp", "_StartGame"), call("townFlight", "CompleteAniamtion")]},
        {"type": "MissionHudFeed", "player": "player/characterManager", "weapons": "player/changingGun",
         "manager": "gp"},
        {"type": "TimeManager", "id": "slowMotion", "slowdownFactor": 0.05, "slowdownLength": 2},
        # The level-end ad and the pick-up notices (tools/rewards/make_reward_content.py).
        {"type": "AdmobManager", "id": "missionAds"},
        {"type": "ExtraItemADs", "m_Canvas": "notices", "Cash": "notices/cash", "AmmoEquiped": "notices/ammoNotice",
         "armorEquiped": "notices/armorNotice", "healthEquiped": "notices/healthNotice",
         "healthFull": "notices/healthFullNotice", "HeadShoot": "notices/headShotNotice",
         "MagazineFull": "notices/magazineNotice", "FreeGrenade": "notices/grenadeNotice",
         "FreeArmor": "notices/freeArmorNotice", "TxtCash": "notices/cashText", "counting": "notices/counting",
         "AudioHeadShoot": "notices/headShot", "AudioSwipe": "notices/swipe"},
        quest_content.manager_component()]}
    helicopter = {"id": "helicopter", "name": "Helicopter", "active": False, "position": [0, 38, 0],
                  "rotation": [0, 30, 0], "components": [
                      {"type": "MeshRenderer", "material": "arena_metal", "mesh": {"parts": [
                          {"shape": "box", "size": [2.2, 1.8, 5.0], "color": [0.2, 0.24, 0.2]},
                          {"shape": "box", "size": [0.4, 0.5, 4.5], "position": [0, 0.4, -4.5],
                           "color": [0.2, 0.24, 0.2]},
                          {"shape": "box", "size": [11, 0.08, 0.35], "position": [0, 1.15, 0],
                           "color": [0.1, 0.1, 0.1]},
                          {"shape": "box", "size": [0.35, 0.08, 11], "position": [0, 1.15, 0],
                           "color": [0.1, 0.1, 0.1]}]}}],
                  "children": [{"id": "helicopterLight", "name": "Searchlight", "rotation": [70, 0, 0],
                                "position": [0, -1, 1.5], "components": [
                                    {"type": "Light", "lightType": 0, "color": [1, 0.97, 0.9], "intensity": 3,
                                     "range": 60, "spotAngle": 24}]}]}
    root = {"id": "missionRoot", "name": "Mission Run",
            "note": "Generated by tools/missions/make_mission_content.py; edit the plan there, not this file.",
            "children": [
                manager,
                {"id": "allMissionInfoObject", "name": "AllMissionInfo", "components": [
                    {"type": "AllMissionInfo", "id": "allMissionInfo", "table": "missions"}]},
                {"id": "playerSpawn", "name": "Player Spawn", "position": [0, 0.95, 0],
                 "children": [town_flight()]},
                {"template": "player", "id": "player", "position": [0, 0.95, 0],
                 "overrides": {"fps": {"PlayerPossition": ["playerSpawn"]},
                               # The mission HUD shows the ammunition in its own place.
                               "hud/ammoCounterObject": {"active": False}}},
                {"id": "missionMusic", "name": "Mission Music", "components": [
                    {"type": "SoundPlayer", "id": "missionMusicPlayer", "clip": "music/mission_theme",
                     "volume": 0.45, "loop": True, "playOnAwake": True, "output": "GameMixer/Music"}]},
                {"id": "winClipObject", "name": "Win Clip", "components": [
                    {"type": "SoundPlayer", "id": "winClip", "clip": "ui/victory", "volume": 0.9,
                     "ignoreListenerPause": True, "output": "GameMixer/UI"}]},
                quest_content.helicopter_pick_up(helicopter),
                # The quality level follows the frame rate of a live window.
                {"id": "qualityControl", "name": "Quality Control", "components": [{"type": "Auto_Quality_FPS"}]},
                # The look pad takes the saved sensitivity, also in a mission started on its own.
                {"id": "touchSensitivity", "name": "Touch Sensitivity", "components": [{"type": "testtouch"}]},
                mission_hud(),
                {"template": "mission_notices", "id": "notices"},
                result_screens(),
                introduction(),
            ] + quest_content.world_objects()}
    return {"object": root}


# ---------------------------------------------------------------- the test town

DISTRICTS = ["Residential", "Shops", "Industrial", "Checkpoint", "Hospital", "Park"]
CELL = 26.0          # each district is a square of this side, metres
COLS, ROWS = 3, 2
objects = []


def solid(oid, name, size, position, material, rotation=(0, 0, 0), collide=True):
    comps = [{"type": "MeshRenderer", "mesh": {"shape": "box", "size": list(size)}, "material": material}]
    if collide:
        comps.append({"type": "BoxCollider", "size": list(size)})
    objects.append({"id": oid, "name": name, "position": list(position), "rotation": list(rotation),
                    "components": comps})


def place(name, position, yaw=0, scale=None):
    o = {"id": name, "name": name, "position": list(position), "rotation": [0, yaw, 0]}
    if scale:
        o["scale"] = list(scale)
    objects.append(o)
    return o


def cell_centre(i):
    col, row = i % COLS, i // COLS
    width, depth = COLS * CELL, ROWS * CELL
    return (-width / 2 + CELL * (col + 0.5), -depth / 2 + CELL * (row + 0.5))


def test_town():
    objects.clear()
    width, depth = COLS * CELL, ROWS * CELL
    objects.append({"id": "lighting", "name": "Night", "components": [
        {"type": "SceneLighting", "ambientSkyColor": [0.12, 0.14, 0.24], "ambientGroundColor": [0.04, 0.04, 0.05],
         "ambientIntensity": 1.0, "fog": True, "fogMode": 2, "fogColor": [0.04, 0.05, 0.08], "fogDensity": 0.025}]})
    objects.append({"id": "moon", "name": "Moon", "rotation": [50, -30, 0], "components": [
        {"type": "Light", "lightType": 1, "color": [0.6, 0.66, 0.9], "intensity": 0.5, "shadows": True}]})
    solid("ground", "Ground", (width + 4, 0.4, depth + 4), (0, -0.2, 0), "arena_asphalt")
    h, t = 4.0, 1.0
    for i, (pos, size) in enumerate((((0, h / 2, depth / 2 + t / 2), (width + 2 * t, h, t)),
                                     ((0, h / 2, -depth / 2 - t / 2), (width + 2 * t, h, t)),
                                     ((width / 2 + t / 2, h / 2, 0), (t, h, depth)),
                                     ((-width / 2 - t / 2, h / 2, 0), (t, h, depth)))):
        solid(f"wall{i}", "Town Wall", size, pos, "arena_brick")
    # Low walls between districts, each with a wide gap to walk through.
    gap = 8.0
    for c in range(1, COLS):
        x = -width / 2 + CELL * c
        for r in range(ROWS):
            z0 = -depth / 2 + CELL * r
            seg = (CELL - gap) / 2
            for k, zc in enumerate((z0 + seg / 2, z0 + CELL - seg / 2)):
                solid(f"divider_x{c}_{r}_{k}", "District Wall", (0.5, 2.2, seg), (x, 1.1, zc), "arena_concrete")
    for c in range(COLS):
        x0 = -width / 2 + CELL * c
        seg = (CELL - gap) / 2
        for k, xc in enumerate((x0 + seg / 2, x0 + CELL - seg / 2)):
            solid(f"divider_z{c}_{k}", "District Wall", (seg, 2.2, 0.5), (xc, 1.1, 0), "arena_concrete")

    for i, d in enumerate(DISTRICTS):
        cx, cz = cell_centre(i)
        place(f"Centre_{d}", (cx, 0, cz))
        # The start is near the district's outer wall, facing its centre.
        sz = cz + (-9 if cz < 0 else 9)
        place(f"Start_{d}", (cx, 0, sz), 0 if cz < 0 else 180)
        # A block in the middle of each district to walk around, and crates.
        solid(f"block_{d}", f"{d} Block", (4, 3, 4), (cx, 1.5, cz), "arena_plaster")
        solid(f"crate_{d}", "Crate", (1.2, 1.2, 1.2), (cx + 6, 0.6, cz + 3), "arena_wood", (0, 25, 0))
        waypoints = [(cx - 7, cz - 7), (cx + 7, cz - 7), (cx + 7, cz + 7), (cx - 7, cz + 7)]
        children = [{"id": f"wp_{d}{k}", "name": f"Waypoint {k}", "position": [x - cx, 0, z - cz]}
                    for k, (x, z) in enumerate(waypoints)]
        objects.append({"id": f"Patrol_{d}", "name": f"Patrol_{d}", "position": [cx, 0, cz], "children": children,
                        "components": [{"type": "AIWaypointNetwork", "Waypoints": [f"wp_{d}{k}" for k in range(4)]}]})
        # Three spawn areas away from the start; scale x/z is the half size.
        far = cz + (5 if cz < 0 else -5)
        for n, (x, z) in enumerate(((cx - 6, far), (cx + 6, far), (cx + 7, cz - 2 if cz < 0 else cz + 2))):
            place(f"Spawn_{d}_{n}", (x, 0, z), 0, (2.5, 1, 2.5))
        objects.append({"id": f"lamp_{d}", "name": "Street Lamp", "position": [cx - 5, 4.5, cz + 5], "components": [
            {"type": "Light", "lightType": 2, "color": [1.0, 0.74, 0.42], "intensity": 2.2, "range": 16}]})
        objects.append({"template": "ammo_box", "id": f"ammo_{d}", "position": [cx - 3, 0, sz]})
    special_places = {"Helipad": "Residential", "Tank": "Checkpoint", "ComputerRoom": "Industrial", "SafeSpot": "Hospital",
                "BombSite_0": "Shops", "MineField_0": "Park"}
    for name, d in special_places.items():
        cx, cz = cell_centre(DISTRICTS.index(d))
        place(name, (cx - 8, 0, cz))
    objects.extend(scene_services())
    objects.append({"template": "mission_run", "id": "mission"})
    return {"note": "Generated by tools/missions/make_mission_content.py: a small walled town with every place "
                    "the missions name, for tests and trying missions out (./play --mission N --scene MissionTest).",
            "objects": list(objects)}


# ---------------------------------------------------------------- output

def progress_holder():
    return {"object": {"id": "gameController", "name": "GameController", "tag": "GameController",
                       "note": "Made by the mission set-up when a mission scene starts without one.",
                       "components": [{"type": "GameController",
                                       "weaponp": [{"Power": 0, "damage": 0} for _ in range(4)]}]}}


def files():
    return {
        out_path("templates", "mission_run.json"): mission_run(),
        out_path("templates", "mission_progress_holder.json"): progress_holder(),
        out_path("templates", "quest_row.json"): quest_content.row_template(),
        out_path("scenes", "MissionTest.json"): test_town(),
    }


def main():
    generated_files.write_or_check(files())


if __name__ == "__main__":
    main()
