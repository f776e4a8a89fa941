"""The night over the town: a dim blue sky light, fog that swallows the far
streets, the moon's cold light with shadows, and the moon itself.

The moon is a glowing sphere in the direction its light comes from, near
enough to stay inside the camera's far plane from every corner of the town;
it glows hard enough to show through the fog.
"""
import math

from scene import vec

MOON_ROTATION = (40, -35, 0)   # pitch down, yaw: the light falls from the south-east
MOON_DISTANCE = 115.0           # metres from the town centre
MOON_RADIUS = 5.0


def moon_position():
    pitch, yaw = math.radians(MOON_ROTATION[0]), math.radians(MOON_ROTATION[1])
    forward = (math.sin(yaw) * math.cos(pitch), -math.sin(pitch), math.cos(yaw) * math.cos(pitch))
    return tuple(-c * MOON_DISTANCE for c in forward)


def night(scene):
    scene.add({"id": "lighting", "name": "Night", "components": [
        {"type": "SceneLighting", "ambientSkyColor": [0.16, 0.18, 0.3], "ambientGroundColor": [0.05, 0.05, 0.06],
         "ambientIntensity": 1.0, "fog": True, "fogMode": 2, "fogColor": [0.04, 0.05, 0.08], "fogDensity": 0.018}]})
    scene.add({"id": "moonLight", "name": "Moonlight", "rotation": list(MOON_ROTATION), "components": [
        {"type": "Light", "lightType": 1, "color": [0.55, 0.62, 0.85], "intensity": 0.5, "shadows": True}]})
    scene.add({"id": "moon", "name": "Moon", "position": vec(moon_position()),
               "scale": [2 * MOON_RADIUS] * 3, "components": [
                   {"type": "MeshRenderer", "mesh": "sphere", "material": "town_moon", "castShadows": False}]})
