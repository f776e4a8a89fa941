"""Who is in the town: the scene's managers and the mission run, which
places the player and the mission's zombies by the names of the town's
places when the mission starts.
"""

# The navigation mesh of the whole town: the Arena's agent, coarser cells
# (the town is twenty times the Arena's floor) and big tiles, so that it
# builds in a few seconds.
NAV_SETTINGS = {"agentRadius": 0.5, "agentHeight": 2.0, "agentMaxClimb": 0.4, "agentMaxSlope": 45,
                "cellSize": 0.3, "cellHeight": 0.1, "tileSize": 128, "minRegionArea": 4}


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
    scene.add({"id": "gameController", "name": "GameController", "tag": "GameController",
               "components": [{"type": "GameController", "weaponp": [{"Power": 0, "damage": 0} for _ in range(4)]}]})


def mission(scene):
    """The mission run: the player at the mission's start, its zombies on the
    mission's routes and spawn areas, the HUD, the briefing and the result
    screens, all from the mission table."""
    scene.add({"template": "mission_run", "id": "mission"})
