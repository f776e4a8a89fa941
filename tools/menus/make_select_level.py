#!/usr/bin/env python3
"""Writes the level-selection scene, generated so that its fourteen mission
buttons follow the mission table:

  content/scenes/SelectLevel.json  "SelectLevel": the town's map behind the
      fourteen mission buttons (number, name, district and lock), the way
      back to the main menu, and the loading screen a chosen mission opens
      behind; LevelSelection locks the buttons as the save says, Loading
      prepares the chosen mission and opens it after the pre-mission ad.

from content/missions/missions.json (each button's label is its mission's
number and name).

Run this after changing the table or the plan and commit the result.
Nothing in the build runs it.

Usage: tools/menus/make_select_level.py [--check]
  --check  exits 1 when the committed file differs from what the plan makes.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generated_files  # noqa: E402
from ui import (ACCENT, BUTTON, DIM, GOLD, GREY, PALE, PANEL, RED, at, button, call, card, fill, icon,  # noqa: E402
                image, label, rect, ui)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MISSIONS = 14          # the save keeps one unlock flag for each
ROWS = 7               # buttons per column, one column either side of the map
ROW_STEP = 80          # canvas units from one button to the next
BUTTON_SIZE = (340, 68)
MAP_SIZE = 520         # the town's map between the columns, canvas units


def read_missions():
    with open(os.path.join(ROOT, "content", "missions", "missions.json")) as f:
        missions = json.load(f)["missions"]
    if len(missions) != MISSIONS:
        sys.exit("missions.json: level selection has a button for each of the %d missions; the table lists %d"
                 % (MISSIONS, len(missions)))
    return missions


def button_label(n, mission):
    """The label a player (and the bot) presses: the mission's number and name."""
    return "%d. %s" % (n + 1, mission["name"])


def mission_button(n, mission):
    column, row = divmod(n, ROWS)
    x = 30 if column == 0 else -30
    anchor = (0, 1) if column == 0 else (1, 1)
    layout = at(anchor, (x, -118 - ROW_STEP * row), BUTTON_SIZE, anchor)
    calls = [call("loading", "LoadLevelTask", n), call("levelAnalytics", "lEVELPlauy", n),
             call("loading", "LoadLevel", n)]
    badge = image(f"level{n}Badge", "Number", at((0, 0.5), (10, 0), (48, 48), (0, 0.5)), (0.62, 0.08, 0.05, 1),
                  [label(f"level{n}Number", "Number", str(n + 1), fill(), 24, PALE, True)], blocks=False)
    district = label(f"level{n}District", "District", mission["district"].upper(),
                     rect((0, 0), (1, 0.42), (70, 4), (-120, 0), (0, 0)), 14, GREY, align=3)
    lock = icon(f"level{n}Lock", "Lock", at((1, 0.5), (-12, 0), (40, 40), (1, 0.5)), "menu_lock")
    return button(f"level{n}", f"Mission {n + 1}", layout, button_label(n, mission), calls, BUTTON, 20,
                  [badge, district, lock], caption_layout=rect((0, 0.38), (1, 1), (70, -2), (-120, 0), (0, 0.5)),
                  align=3)


def level_panel(missions):
    town_map = image("levelMap", "Town Map", at((0.5, 0.5), (0, -20), (MAP_SIZE, MAP_SIZE)), (0.8, 0.8, 0.85, 0.9),
                     texture="town_minimap", blocks=False)
    frame = image("levelMapFrame", "Map Frame", at((0.5, 0.5), (0, -20), (MAP_SIZE + 12, MAP_SIZE + 12)),
                  PANEL, [town_map], blocks=False)
    title = label("levelTitle", "Title", "CHOOSE A MISSION", at((0.5, 1), (0, -22), (700, 60), (0.5, 1)), 44, RED,
                  True, outline=True)
    hint = label("levelHint", "Hint", "A won mission opens the next one",
                 at((0.5, 1), (0, -76), (700, 28), (0.5, 1)), 18, GOLD)
    back = button("levelBack", "Back", at((0, 1), (30, -22), (150, 52), (0, 1)), "BACK",
                  [call("loadingScreen", "LoadScene", "MainMenu")], size=22)
    buttons = [mission_button(n, m) for n, m in enumerate(missions)]
    backdrop = image("levelBackdrop", "Backdrop", fill(), (0.025, 0.03, 0.045, 1), blocks=False)
    return [backdrop, frame, title, hint, back] + buttons


def loading_panel():
    """The loading screen: the map faint behind the bar."""
    bar_back = image("loadingBarBack", "Bar", at((0.5, 0), (0, 120), (640, 18), (0.5, 0)), (0.2, 0.21, 0.24, 0.9),
                     [ui("loadingBarFill", "Fill", [fill(), {"type": "Image", "id": "loadingBar",
                                                             "color": list(ACCENT[:3]) + [1], "fillMethod": 1,
                                                             "fillAmount": 0, "raycastTarget": False}])],
                     blocks=False)
    return image("loadingPanel", "Loading Screen", fill(), (0.01, 0.012, 0.02, 1), [
        image("loadingMap", "Town Map", at((0.5, 0.5), (0, 40), (420, 420)), (0.35, 0.35, 0.4, 0.6),
              texture="town_minimap", blocks=False),
        label("loadingTitle", "Title", "LOADING", at((0.5, 0), (0, 170), (640, 60), (0.5, 0)), 40, PALE, True,
              outline=True),
        bar_back,
        label("loadingPercent", "Percent", "0%", at((0.5, 0), (0, 84), (200, 30), (0.5, 0)), 20, GREY),
        label("loadingHint", "Hint", "Keep to the light. They hear you before they see you.",
              at((0.5, 0), (0, 40), (900, 30), (0.5, 0)), 18, GREY)], active=False)


def select_level():
    missions = read_missions()
    level_buttons = [f"level{n}" for n in range(len(missions))]
    menu = ui("levelCanvasObject", "Level Canvas",
              [{"type": "Canvas", "id": "levelCanvas", "sortingOrder": 10, "referenceResolution": [1280, 720]},
               {"type": "MenuFocus", "frameColor": list(GOLD) + [1], "frameWidth": 4},
               {"type": "LevelSelection", "id": "levelSelection",
                "OBLevelselection": {"LevelSelectionO": level_buttons}},
               {"type": "Loading", "id": "loading", "mm": "loadingScreen", "info": "missionInfo"}],
              level_panel(missions))
    loading = ui("loadingCanvasObject", "Loading Canvas",
                 [{"type": "Canvas", "id": "loadingCanvas", "sortingOrder": 800, "referenceResolution": [1280, 720]},
                  {"type": "LoadingScreenManager", "id": "loadingScreen", "minimumSeconds": 1.5,
                   "panel": "loadingPanel", "progressBar": "loadingBar", "progressText": "loadingPercent"}],
                 [loading_panel()])
    objects = [
        {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 1.7, -5],
         "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": [0.02, 0.025, 0.04]},
                        {"type": "AudioListener"}]},
        {"id": "gameController", "name": "GameController", "tag": "GameController",
         "components": [{"type": "GameController", "weaponp": [{"Power": 0, "damage": 0} for _ in range(4)]}]},
        {"id": "missionInfoObject", "name": "AllMissionInfo",
         "components": [{"type": "AllMissionInfo", "id": "missionInfo", "table": "missions"}]},
        # The analytics manager came with the main menu and stays; this copy
        # stands in when level selection is the first scene.
        {"id": "analytics", "name": "Analytics", "components": [{"type": "AnalyticsManager"}]},
        {"id": "levelAnalyticsObject", "name": "Level Analytics",
         "components": [{"type": "MenuAnalytics", "id": "levelAnalytics"}]},
        menu,
        loading,
        # The banner, the ads (the pre-mission one among them) and consent
        # (tools/rewards/make_reward_content.py).
        {"template": "ad_mediation", "id": "mediation"},
        {"template": "menu_ads", "id": "ads"},
    ]
    return {"note": "Generated by tools/menus/make_select_level.py from content/missions/missions.json: "
                    "edit those and run it.",
            "objects": objects}


def main():
    generated_files.write_or_check({os.path.join(ROOT, "content", "scenes", "SelectLevel.json"): select_level()})


if __name__ == "__main__":
    main()
