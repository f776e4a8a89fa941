"""Prop templates of the town (content/templates/town_*.json).

A template is one prop as the scene places it: its named mesh, its shared
materials (one per submesh) and a collider the size of what blocks you.
Repeated props are instances of one template, so a hundred street lamps are
one mesh and two materials. Flat things (blood, planks) have no collider.
"""


def renderer(mesh, materials, shadows=True):
    r = {"type": "MeshRenderer", "id": "renderer", "mesh": mesh, "materials": list(materials)}
    if not shadows:
        r["castShadows"] = False
    return r


def box_collider(size, center):
    return {"type": "BoxCollider", "id": "collider", "size": list(size), "center": list(center)}


def capsule_collider(radius, height, center):
    return {"type": "CapsuleCollider", "id": "collider", "radius": radius, "height": height, "center": list(center)}


def template(name, note, components, children=None, tag=None):
    o = {"id": "prop", "name": name, "note": note}
    if tag:
        o["tag"] = tag
    o["components"] = components
    if children:
        o["children"] = children
    return {"object": o}


def light(oid, position, color, intensity, rng):
    return {"id": oid, "name": "Light", "position": list(position), "components": [
        {"type": "Light", "id": oid + "Light", "lightType": 2, "color": list(color), "intensity": intensity,
         "range": rng}]}


CAR_BOX = box_collider((1.9, 1.5, 4.4), (0, 0.76, 0))


def car(colour):
    return template("Car", "A parked car.", [renderer("town_car", [f"town_car_{colour}", "town_glass", "town_rubber"]),
                                            CAR_BOX])


TEMPLATES = {
    "town_street_lamp": template(
        "Street Lamp", "A street lamp: the post blocks, the head lights the street below it.",
        [renderer("town_street_lamp", ["town_metal", "town_lamp_glow"]), capsule_collider(0.2, 6.0, (0, 3.0, 0))],
        [light("lamp", (1.1, 5.5, 0), (1.0, 0.74, 0.42), 2.6, 17)]),
    "town_floodlight": template(
        "Floodlight", "A floodlight mast of the checkpoint: cold light over the road and the sandbags.",
        [renderer("town_floodlight", ["town_metal", "town_floodlight_glow"]), capsule_collider(0.2, 8.0, (0, 4.0, 0))],
        [light("flood", (0, 7.6, 1.5), (0.8, 0.88, 1.0), 3.0, 26)]),
    "town_car_red": car("red"), "town_car_blue": car("blue"), "town_car_grey": car("grey"),
    "town_car_white": car("white"),
    "town_car_burnt": template("Burnt Car", "A burnt-out wreck: the glass is gone, the paint is soot.",
                               [renderer("town_car", ["town_car_burnt", "town_car_burnt", "town_rubber"]), CAR_BOX]),
    "town_ambulance": template("Ambulance", "An ambulance left at the hospital.",
                               [renderer("town_van", ["town_car_white", "town_glass", "town_rubber", "town_cross"]),
                                box_collider((2.2, 2.6, 5.5), (0, 1.3, 0))]),
    "town_army_truck": template("Army Truck", "A covered army lorry.",
                                [renderer("town_army_truck", ["town_army", "town_glass", "town_rubber", "town_canvas"]),
                                 box_collider((2.5, 3.8, 7.5), (0, 1.9, 0))]),
    "town_tank": template("Tank", "A main battle tank parked at the checkpoint; you can take cover behind it.",
                          [renderer("town_tank", ["town_army", "town_army", "town_rubber"]),
                           box_collider((4.4, 2.6, 7.2), (0, 1.3, 0))]),
    "town_container_red": template("Container", "A shipping container.",
                                   [renderer("town_container", ["town_container_red"]),
                                    box_collider((2.44, 2.59, 6.06), (0, 1.295, 0))]),
    "town_container_blue": template("Container", "A shipping container.",
                                    [renderer("town_container", ["town_container_blue"]),
                                     box_collider((2.44, 2.59, 6.06), (0, 1.295, 0))]),
    "town_container_green": template("Container", "A shipping container.",
                                     [renderer("town_container", ["town_container_green"]),
                                      box_collider((2.44, 2.59, 6.06), (0, 1.295, 0))]),
    "town_tree_broad": template("Tree", "A broad-leaved tree; the trunk blocks, the crown is overhead.",
                                [renderer("town_tree_broad", ["town_bark", "town_leaves"]),
                                 capsule_collider(0.35, 4.0, (0, 2.0, 0))]),
    "town_tree_conifer": template("Fir", "A fir tree; the trunk and lowest boughs block.",
                                  [renderer("town_tree_conifer", ["town_bark", "town_leaves"]),
                                   capsule_collider(0.6, 4.0, (0, 2.0, 0))]),
    "town_bush": template("Bush", "A garden bush.", [renderer("town_bush", ["town_leaves"]),
                                                     box_collider((1.6, 1.0, 1.4), (0, 0.5, 0))]),
    "town_bench": template("Bench", "A park bench.", [renderer("town_bench", ["town_wood", "town_metal"]),
                                                      box_collider((1.8, 0.9, 0.55), (0, 0.45, -0.05))]),
    "town_wheelie_bin": template("Bin", "A wheelie bin.", [renderer("town_wheelie_bin", ["town_paint"]),
                                                           box_collider((0.62, 1.05, 0.72), (0, 0.52, 0))]),
    "town_dumpster": template("Dumpster", "A skip behind the shops.", [renderer("town_dumpster", ["town_paint"]),
                                                                     box_collider((1.95, 1.35, 1.25), (0, 0.68, 0))]),
    "town_barrel": template("Barrel", "An oil drum.", [renderer("town_barrel", ["town_paint"]),
                                                       capsule_collider(0.3, 0.9, (0, 0.45, 0))]),
    "town_sandbags": template("Sandbags", "Three metres of sandbag wall, waist high.",
                              [renderer("town_sandbags", ["town_sandbag"]), box_collider((3.0, 1.05, 0.7), (0, 0.52, 0))]),
    "town_jersey_barrier": template("Concrete Barrier", "A concrete road barrier.",
                                    [renderer("town_jersey_barrier", ["town_concrete"]),
                                     box_collider((3.0, 0.85, 0.62), (0, 0.42, 0))]),
    "town_barricade": template("Barricade", "A wooden road barricade on trestles.",
                               [renderer("town_barricade", ["town_wood", "town_warning"]),
                                box_collider((3.0, 1.15, 0.6), (0, 0.57, 0.05))]),
    "town_boom_gate": template("Boom Gate", "The checkpoint's barrier, its arm raised.",
                               [renderer("town_boom_gate", ["town_paint"]), box_collider((0.6, 1.1, 0.6), (0, 0.55, 0))]),
    "town_guard_booth": template("Guard Booth", "The checkpoint's guard booth, lit inside.",
                                 [renderer("town_guard_booth", ["town_plaster_green", "town_roof", "town_window_lit"]),
                                  box_collider((2.6, 2.8, 2.6), (0, 1.4, 0))]),
    "town_army_tent": template("Army Tent", "A ridge tent of the army camp.",
                               [renderer("town_army_tent", ["town_canvas"]), box_collider((4.2, 2.3, 6.0), (0, 1.15, 0))]),
    "town_rubble": template("Rubble", "A knee-high heap of broken masonry; you can step over its edge.",
                            [renderer("town_rubble", ["town_debris"]), box_collider((1.6, 0.32, 1.3), (0, 0.16, 0))]),
    "town_planks": template("Planks", "Loose planks and a block on the ground.",
                            [renderer("town_planks", ["town_wood"], shadows=False)]),
    "town_blood_pool": template("Blood", "A pool of blood with a smear leading away.",
                                [renderer("town_blood_pool", ["town_blood"], shadows=False)]),
    "town_corpse": template("Corpse", "A body on the ground; zombies that find it stop to feed.",
                            [renderer("town_corpse", ["town_corpse"]), box_collider((0.6, 0.3, 1.9), (0, 0.15, 0.1))],
                            tag="AI Food"),
    "town_desk": template("Desk", "An office desk with a computer, its screen on.",
                          [renderer("town_desk", ["town_wood", "town_metal", "town_screen"]),
                           box_collider((1.6, 0.8, 0.8), (0, 0.4, 0))]),
    "town_server_rack": template("Server Rack", "A rack of computers, lights blinking.",
                                 [renderer("town_server_rack", ["town_metal", "town_screen"]),
                                  box_collider((0.8, 2.0, 0.9), (0, 1.0, 0))]),
    "town_warning_sign": template("Mine Warning", "A warning sign at the edge of a mined field.",
                                  [renderer("town_warning_sign", ["town_warning", "town_wood"])]),
    "town_loose_crate": template("Crate", "A loose wooden crate; the player bumping into it knocks it about.",
                                 [renderer("town_crate", ["town_wood"]), box_collider((0.8, 0.8, 0.8), (0, 0, 0)),
                                  {"type": "Rigidbody", "id": "body", "mass": 15}], tag="BuildingBlock"),
    "town_fountain": template("Fountain", "The fountain in the middle of the park's pond.",
                              [renderer("town_fountain", ["town_stone", "town_water"]),
                               capsule_collider(1.6, 3.2, (0, 1.6, 0))]),
    "town_helipad_mark": template("Helipad Marking", "The painted H and ring of the landing zone.",
                                  [renderer("town_helipad_mark", ["town_road_line"], shadows=False)]),
}
