"""Who is in the town when it is opened on its own: the player at
"Start_Residential" with its HUD, a few zombies patrolling each district's
route, and the scene's managers. Missions place their own player and
zombies; this is what `--scene Environment` shows and plays.
"""
from places import PLACES, patrol_component_id, start_of

# Per district: the zombie kinds that walk its route, each starting at a waypoint.
ZOMBIES = {
    "Residential": ["zombie_walker", "zombie_limper", "zombie_walker"],
    "Shops": ["zombie_walker", "zombie_fast", "zombie_crawler"],
    "Industrial": ["zombie_walker", "zombie_limper", "zombie_fast"],
    "Park": ["zombie_walker", "zombie_crawler", "zombie_walker"],
    "Hospital": ["zombie_limper", "zombie_walker", "zombie_fast"],
    "Checkpoint": ["zombie_walker", "zombie_walker", "zombie_limper"],
}

# The navigation mesh of the whole town: the Arena's agent, coarser cells
# (the town is twenty times the Arena's floor) and big tiles, so that it
# builds in a few seconds.
NAV_SETTINGS = {"agentRadius": 0.5, "agentHeight": 2.0, "agentMaxClimb": 0.4, "agentMaxSlope": 45,
                "cellSize": 0.3, "cellHeight": 0.1, "tileSize": 128, "minRegionArea": 4}


def zombies(scene):
    n = 0
    for district, kinds in ZOMBIES.items():
        route = PLACES[district]["patrol"]
        for i, kind in enumerate(kinds):
            x, z = route[(i * 2 + 1) % len(route)]
            scene.add({"template": kind, "id": f"z{n}", "name": f"Zombie {n + 1}", "position": [x + 1.5, 0, z + 1.0],
                       "rotation": [0, (n * 73) % 360, 0],
                       "overrides": {"zombie/sm": {"_waypointNetwork": patrol_component_id(district),
                                                   "_randomPatrol": i % 2 == 0}}})
            n += 1


def player(scene):
    x, y, z, yaw = start_of("Residential")
    scene.add({"template": "player", "id": "player", "position": [x, y, z], "rotation": [0, yaw, 0],
               "overrides": {"fps": {"PlayerPossition": ["startResidential"]}}})


def managers(scene):
    scene.add({"id": "navigation", "name": "Navigation", "components": [dict(type="NavMeshSurface", **NAV_SETTINGS)]})
    scene.add({"id": "sceneManager", "name": "Game Scene Manager", "components": [
        {"type": "GameSceneManager", "_bloodParticles": "bloodFx"}],
        "children": [{"id": "blood", "name": "Blood Particles", "components": [
            {"type": "ParticleSystem", "id": "bloodFx", "looping": False, "playOnAwake": False,
             "startLifetime": 0.7, "startSpeed": 3.5, "startSpeedRandom": 0.6, "startSize": 0.07,
             "startSizeRandom": 0.5, "startColor": [0.45, 0.02, 0.02, 1], "gravityModifier": 1.2,
             "maxParticles": 600, "simulationSpace": 1, "shape": 1, "shapeRadius": 0.1,
             "colorOverLifetime": [[1, 1, 1, 1], [0.6, 0.6, 0.6, 0]], "material": "arena_blood"}]}]})
    scene.add({"id": "audio", "name": "Audio Manager", "components": [
        {"type": "AudioManager", "_mixer": "GameMixer", "_maxSounds": 16}]})
    # Until the mission run starts the game, the zombies' decisions run from the first frame.
    scene.add({"id": "start", "name": "Town Start", "components": [{"type": "ArenaStart"}]})
    scene.add({"id": "gameController", "name": "GameController", "tag": "GameController",
               "components": [{"type": "GameController", "weaponp": [{"Power": 0, "damage": 0} for _ in range(4)]}]})


def rect(anchor_min, anchor_max, position=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": [0.5, 0.5], "anchoredPosition": list(position), "sizeDelta": list(size)}


def label(oid, name, text, y, font_size, color, bold=False, width=900, height=None):
    return {"id": oid + "Object", "name": name, "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, y), (width, height or font_size * 1.6)),
        {"type": "Text", "id": oid, "text": text, "fontSize": font_size, "color": color,
         "alignment": 4, "bold": bold, "outline": True}]}


def end_screen(scene):
    """After a death, a press of fire or jump (or the button) opens the town afresh."""
    button = {"id": "playAgainButton", "name": "Play Again", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, -150), (300, 64)),
        {"type": "Image", "color": [0.55, 0.06, 0.04, 0.9]},
        {"type": "Button", "onClick": [{"target": "endScreen", "op": "PlayAgain"}]}],
        "children": [label("playAgainText", "Label", "PLAY AGAIN", 0, 28, [1, 0.95, 0.9], True, 300, 64)]}
    panel = {"id": "endPanel", "name": "Game Over Panel", "layer": "UI", "components": [
        rect((0, 0), (1, 1)), {"type": "Image", "color": [0.05, 0, 0, 0.72]}],
        "children": [label("endTitle", "Title", "YOU DIED", 90, 84, [0.85, 0.08, 0.05], True),
                     label("endHint", "Hint", "", -70, 24, [0.8, 0.78, 0.7]), button]}
    scene.add({"id": "endScreenCanvas", "name": "Town End Screen", "layer": "UI", "components": [
        {"type": "Canvas", "sortingOrder": 20, "referenceResolution": [1280, 720]},
        {"type": "ArenaGameOver", "id": "endScreen", "panel": "endPanel", "hint": "endHint", "restartDelay": 2}],
        "children": [panel]})
