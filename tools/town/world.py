"""The interactive world in the town: the doors of the rooms carved into
its buildings and what stands in those rooms, the office's double doors,
the spear traps, flickering lamps, warning beacons, road flares, the texts
the locked doors show, and the views the screenshots are taken from.

Rooms come from the buildings (scene.rooms, see rooms.py); their doors and
furniture are children of their building, placed in its own frame.
"""
from carve import Room
from rooms import HOUSE_PORCH
from scene import Rect, vec

# Where the spear traps lie: on Elm Street, a park path, the shops' service
# yard and the factory yard.
SPEAR_TRAPS = [(-112, -58.5), (-100, 45), (31.5, -58), (120, -80)]
# Road flares burning by wrecks.
FLARES = [(-117.5, 3.5, 30), (32.5, 1.0, 110), (-67.5, -54.5, 60)]
# Views for pictures of the world: (name, x, z, yaw); a view stands the player
# in reach of what it looks at.
VIEWS = [("View_HouseDoor", -124.75, -43.25, 22), ("View_SpearTrap", -113.75, -58.5, 90)]
DOOR_TEXTS = {"locked": "doorLockedText", "open": "doorOpenText"}


def child(scene, kind, name, position, components, rotation=None, scale=None):
    o = {"id": scene.new_id(kind), "name": name, "position": vec(position)}
    if rotation:
        o["rotation"] = vec(rotation)
    if scale:
        o["scale"] = vec(scale)
    o["components"] = components
    return o


def instance(scene, template, position, yaw=0.0, overrides=None, name=None):
    o = {"template": template, "id": scene.new_id(template.replace("world_", "")), "position": vec(position)}
    if name:
        o["name"] = name
    if yaw:
        o["rotation"] = vec((0, yaw, 0))
    if overrides:
        o["overrides"] = overrides
    return o


def slab(scene, name, size, position, material, solid=True):
    comps = [{"type": "MeshRenderer", "mesh": "box", "material": material}]
    if solid:
        comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
    return child(scene, "slab", name, position, comps, scale=size)


def furniture(scene, name, mesh, materials, position, size, center, yaw=0.0):
    return child(scene, "furniture", name, position,
                 [{"type": "MeshRenderer", "mesh": mesh, "materials": materials},
                  {"type": "BoxCollider", "size": list(size), "center": list(center)}], rotation=(0, yaw, 0))


def locked_texts():
    return {"doorTrigger": {"DoorLockedText": DOOR_TEXTS["locked"], "DoorOpenText": DOOR_TEXTS["open"]}}


def house_hall(scene, entry):
    """The hall behind a house's front door: its floor at porch height, the
    door, a flickering lamp and what was left there."""
    room: Room = entry["room"]
    x0, z0, x1, z1 = room.inner()
    mid = (z0 + z1) / 2
    dx, dy, dz = room.doorway_centre()
    locked = entry["use"] == "locked"
    door = instance(scene, "world_locked_door" if locked else "world_house_door", (dx, HOUSE_PORCH, dz),
                    overrides=locked_texts() if locked else None)
    # The floor runs on through the doorway to the porch.
    floor = slab(scene, "Hall Floor", (x1 - x0, HOUSE_PORCH, room.front - z0), (0, HOUSE_PORCH / 2, (z0 + room.front) / 2),
                 "town_wood")
    return [floor, door, instance(scene, "world_flickering_lamp", (0, room.height, mid - 0.4)),
            {"template": "town_blood_pool", "id": scene.new_id("blood_pool"), "position": vec((0.3, HOUSE_PORCH, mid))},
            {"template": "ammo_box", "id": scene.new_id("ammo_box"), "position": vec((0, HOUSE_PORCH, z0 + 0.7))}]


def shop_floor(scene, entry):
    """A shop's floor behind its double doors: shelves along the walls, the
    counter, and a cupboard or a ceiling fan."""
    room: Room = entry["room"]
    x0, z0, x1, z1 = room.inner()
    dx, _, dz = room.doorway_centre()
    items = [instance(scene, "world_double_door", (dx, 0, dz)),
             slab(scene, "Shop Floor", (x1 - x0, 0.02, z1 - z0), (0, 0.01, (z0 + z1) / 2), "town_sidewalk", solid=False),
             furniture(scene, "Counter", "world_counter", ["town_wood", "town_metal"], (-2.6, 0, z1 - 2.2),
                       (2.4, 1.1, 0.7), (0, 0.55, 0)),
             child(scene, "shopLight", "Shop Light", (0, room.height - 0.3, (z0 + z1) / 2), [
                 {"type": "Light", "lightType": 2, "color": [0.85, 0.9, 1.0], "intensity": 1.4, "range": 10}])]
    for z in (z0 + 1.4, z0 + 3.6):
        for side in (-1, 1):
            items.append(furniture(scene, "Shelves", "world_shop_shelf", ["town_wood", "town_paint"],
                                   (side * (x1 - 0.3), 0, z), (2.0, 1.8, 0.45), (0, 0.9, 0), yaw=90 * side))
    if entry["use"] == "cupboard":
        items.append(instance(scene, "world_cupboard", (2.4, 0, z0 + 0.27)))
        items.append(instance(scene, "world_flickering_lamp", (2.4, room.height, z0 + 1.6)))
    else:
        items.append(instance(scene, "world_ceiling_fan", (0, room.height, (z0 + z1) / 2 + 1.0)))
    return items


def factory_bay(scene, entry):
    """The loading bay: its roller door with a beacon over it, crates, drums and a lamp."""
    room: Room = entry["room"]
    x0, z0, x1, z1 = room.inner()
    dx, _, dz = room.doorway_centre()
    items = [instance(scene, "world_roller_door", (dx, 0, dz)),
             instance(scene, "world_warning_beacon", (room.door / 2 + 0.6, room.door_height + 0.3, room.front + 0.25)),
             instance(scene, "world_flickering_lamp", (0, room.height, (z0 + z1) / 2))]
    for i, (x, z) in enumerate(((x0 + 0.6, z0 + 0.6), (x0 + 1.5, z0 + 0.6), (x0 + 0.6, z0 + 1.5), (x1 - 0.6, z0 + 0.8))):
        items.append({"template": "town_loose_crate", "id": scene.new_id("loose_crate"), "position": vec((x, 0.4, z)),
                      "rotation": [0, i * 17, 0]})
    for x, z in ((x1 - 0.6, z0 + 2.4), (x1 - 1.3, z0 + 2.2)):
        items.append({"template": "town_barrel", "id": scene.new_id("barrel"), "position": vec((x, 0, z))})
    return items


def hospital_lobby(scene, entry):
    """The lobby behind the hospital's sliding entrance: reception, benches, two failing lamps."""
    room: Room = entry["room"]
    x0, z0, x1, z1 = room.inner()
    dx, _, dz = room.doorway_centre()
    # The hospital faces south, so its own +x runs west: the panel slides that way, into the wall.
    door = instance(scene, "world_sliding_door", (dx, 0, dz), overrides=dict(
        locked_texts(), door={"SlideDirection": [-1, 0, 0]}))
    items = [door, slab(scene, "Lobby Floor", (x1 - x0, 0.02, z1 - z0), (0, 0.01, (z0 + z1) / 2), "town_sidewalk",
                        solid=False),
             furniture(scene, "Reception", "world_counter", ["town_hospital", "town_metal"], (3.0, 0, z0 + 2.0),
                             (2.4, 1.1, 0.7), (0, 0.55, 0)),
             {"template": "town_bench", "id": scene.new_id("bench"), "position": vec((-4.5, 0, z0 + 3.5)), "rotation": [0, 90, 0]},
             {"template": "town_bench", "id": scene.new_id("bench"), "position": vec((-4.5, 0, z0 + 5.5)), "rotation": [0, 90, 0]},
             {"template": "town_corpse", "id": scene.new_id("corpse"), "position": vec((1.0, 0, z0 + 4.5)), "rotation": [0, 70, 0]}]
    for x in (-3, 3):
        items.append(instance(scene, "world_flickering_lamp", (x, room.height, (z0 + z1) / 2)))
    return items


FURNISH = {"house": house_hall, "shop": shop_floor, "factory": factory_bay, "hospital": hospital_lobby}


def furnish(scene):
    """Doors and furniture for every room the buildings carved out."""
    for entry in scene.rooms:
        entry["object"].setdefault("children", []).extend(FURNISH[entry["kind"]](scene, entry))


def office_doors(scene, office):
    """The office's glass double doors, opening onto the street to the south."""
    cx, cz = office["centre"]
    t = 0.3
    scene.add(dict(instance(scene, "world_double_door", (cx, 0, cz - office["size"][1] / 2 + t / 2), 180),
                   name="Office Doors"))


def spear_traps(scene):
    for x, z in SPEAR_TRAPS:
        scene.add(instance(scene, "world_spear_trap", (x, 0, z)))
        # Scattered props stay off the grate.
        scene.solids.append(Rect(x - 2.0, z - 2.0, x + 2.0, z + 2.0, "reserved"))


def flares(scene):
    for x, z, yaw in FLARES:
        scene.add(instance(scene, "world_road_flare", (x, 0, z), yaw))


def beacons(scene):
    """On the checkpoint's guard booth, warning whoever comes up the road."""
    scene.add(instance(scene, "world_warning_beacon", (89.5, 2.8, 114)))


def views(scene):
    scene.add({"id": "views", "name": "Views", "children": [
        {"id": scene.new_id("view"), "name": name, "position": vec((x, 0, z)), "rotation": [0, yaw, 0]}
        for name, x, z, yaw in VIEWS]})


def label(oid, name, text, y, font_size):
    """A hidden line of text across the middle of the screen, `y` pixels above its centre."""
    return {"id": oid + "Object", "name": name, "layer": "UI", "active": False, "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, y], "sizeDelta": [900, font_size * 1.6]},
        {"type": "Text", "id": oid, "text": text, "fontSize": font_size, "color": [0.95, 0.9, 0.75],
         "alignment": 4, "bold": True, "outline": True}]}


def door_texts(scene):
    """What the locked doors show while the player stands at one."""
    labels = [label(DOOR_TEXTS[key], "Door " + key.title() + " Text", text, -210, 30)
              for key, text in (("locked", "THE DOOR IS LOCKED"), ("open", "THE DOOR IS OPEN"))]
    scene.add({"id": "doorSignsCanvas", "name": "Door Signs", "layer": "UI", "components": [
        {"type": "Canvas", "sortingOrder": 5, "referenceResolution": [1280, 720]}], "children": labels})
