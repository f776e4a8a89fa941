"""The town's materials, one file each under content/materials.

Materials are shared by name: every renderer that names "town_brick_red"
draws with the same object, so the renderer can batch them. Lit things
(windows, shop fronts, signs, lamp heads, screens) are unlit so they glow in
the dark; the moon sits far out in the fog and glows strongly enough to be
seen through it.
"""


def standard(color, texture=None, tiling=None, gloss=0.1):
    m = {"shader": "Standard", "_Color": list(color)}
    if texture:
        m["_MainTex"] = texture
    if tiling:
        m["_MainTex_ST"] = [tiling[0], tiling[1], 0, 0]
    m["_Glossiness"] = gloss
    return m


def glowing(color, emission=None):
    return {"shader": "Unlit", "_Color": list(color), "_EmissionColor": list(emission or color)}


MATERIALS = {
    # Ground and streets.
    "town_ground": standard((0.16, 0.17, 0.12), "surface_gravel", (2, 2), 0.02),
    "town_grass": standard((0.13, 0.2, 0.09), "surface_grass", (2, 2), 0.03),
    "town_asphalt": standard((0.16, 0.16, 0.17), "surface_asphalt", (1, 1), 0.15),
    "town_sidewalk": standard((0.36, 0.35, 0.33), "checker", (1, 1), 0.05),
    "town_gravel": standard((0.34, 0.3, 0.24), "surface_gravel", (2, 2), 0.02),
    "town_road_line": standard((0.75, 0.72, 0.6), "surface_road_paint", (1, 1), 0.2),
    "town_concrete": standard((0.42, 0.41, 0.39), "surface_concrete", (1, 1), 0.05),
    # Walls and buildings.
    "town_wall": standard((0.32, 0.19, 0.15), "surface_brick", (1, 1), 0.04),
    "town_brick_red": standard((0.47, 0.21, 0.16), "surface_brick", (1, 1), 0.05),
    "town_brick_brown": standard((0.35, 0.25, 0.19), "surface_brick", (1, 1), 0.05),
    "town_plaster_cream": standard((0.62, 0.56, 0.44), "surface_plaster", (1, 1), 0.05),
    "town_plaster_blue": standard((0.38, 0.45, 0.52), "surface_plaster", (1, 1), 0.05),
    "town_plaster_green": standard((0.4, 0.48, 0.38), "surface_plaster", (1, 1), 0.05),
    "town_hospital": standard((0.72, 0.74, 0.74), "surface_plaster", (1, 1), 0.1),
    "town_roof": standard((0.17, 0.15, 0.16), "surface_asphalt", (1, 1), 0.08),
    "town_window_lit": glowing((1.0, 0.78, 0.45), (0.95, 0.68, 0.35)),
    "town_window_dark": standard((0.05, 0.06, 0.09), "surface_glass", (1, 1), 0.85),
    "town_wood": standard((0.38, 0.26, 0.17), "surface_wood", (1, 1), 0.08),
    "town_metal": standard((0.26, 0.27, 0.29), "surface_metal", (1, 1), 0.55),
    "town_factory": standard((0.36, 0.38, 0.37), "surface_metal", (1, 1), 0.2),
    # Shops.
    "town_shopfront": glowing((0.85, 0.9, 0.95), (0.62, 0.7, 0.78)),
    "town_shopfront_dark": standard((0.04, 0.05, 0.07), "surface_glass", (1, 1), 0.9),
    "town_sign_red": glowing((1.0, 0.2, 0.15)),
    "town_sign_green": glowing((0.25, 1.0, 0.45)),
    "town_sign_blue": glowing((0.25, 0.55, 1.0)),
    "town_sign_yellow": glowing((1.0, 0.85, 0.25)),
    "town_awning": standard((1, 1, 1), None, None, 0.05),
    # Lamps, screens, the moon.
    "town_lamp_glow": glowing((1.0, 0.86, 0.6), (1.0, 0.8, 0.5)),
    "town_floodlight_glow": glowing((0.9, 0.95, 1.0)),
    "town_screen": glowing((0.3, 0.85, 0.6), (0.25, 0.8, 0.55)),
    "town_cross": glowing((1.0, 0.12, 0.1)),
    "town_beacon_glow": glowing((1.0, 0.55, 0.1)),
    "town_moon": glowing((1.0, 1.0, 0.95), (30.0, 30.0, 28.0)),
    # Vehicles.
    "town_car_red": standard((0.5, 0.08, 0.07), None, None, 0.6),
    "town_car_blue": standard((0.1, 0.18, 0.4), None, None, 0.6),
    "town_car_grey": standard((0.4, 0.41, 0.43), None, None, 0.6),
    "town_car_white": standard((0.75, 0.75, 0.72), None, None, 0.6),
    "town_car_burnt": standard((0.09, 0.08, 0.07), "surface_metal", (1, 1), 0.05),
    "town_glass": standard((0.07, 0.09, 0.11), "surface_glass", (1, 1), 0.85),
    "town_rubber": standard((0.05, 0.05, 0.05), None, None, 0.1),
    "town_army": standard((0.26, 0.29, 0.16), "surface_metal", (1, 1), 0.1),
    "town_canvas": standard((0.32, 0.33, 0.21), "surface_cloth", (2, 2), 0.02),
    # Yard and checkpoint.
    "town_container_red": standard((0.47, 0.14, 0.09), "surface_metal", (1, 1), 0.2),
    "town_container_blue": standard((0.11, 0.23, 0.4), "surface_metal", (1, 1), 0.2),
    "town_container_green": standard((0.15, 0.31, 0.18), "surface_metal", (1, 1), 0.2),
    "town_sandbag": standard((0.45, 0.4, 0.28), "surface_cloth", (2, 2), 0.02),
    "town_warning": standard((0.8, 0.65, 0.1), None, None, 0.2),
    # Park.
    "town_bark": standard((0.21, 0.15, 0.11), "surface_wood", (2, 1), 0.02),
    "town_leaves": standard((0.11, 0.22, 0.09), "noise", (2, 2), 0.05),
    "town_water": standard((0.03, 0.06, 0.1), None, None, 0.95),
    "town_stone": standard((0.42, 0.41, 0.39), "surface_concrete", (1, 1), 0.05),
    # Mess.
    "town_blood": standard((0.3, 0.02, 0.02), None, None, 0.7),
    "town_debris": standard((0.29, 0.26, 0.23), "surface_concrete", (2, 2), 0.03),
    "town_corpse": standard((1, 1, 1), None, None, 0.2),
    "town_paint": standard((1, 1, 1), None, None, 0.2),
}
