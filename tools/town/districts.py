"""The plan of the town: its districts and the streets that join them.

The town is 300 m x 300 m inside its wall (x and z from -150 to 150, x east,
z north). Main Street runs east-west through the middle; West and East
Avenue run north-south at x = -50 and x = 50. That makes six districts:

    Park        | Hospital | Checkpoint      (north of Main Street)
    Residential | Shops    | Industrial      (south of Main Street)

Streets are asphalt over sidewalks: asphalt is drawn 3 cm high and sidewalks
2 cm, so where streets cross, the road surface runs through the crossing.
Only the ground is solid; streets are paint on it.
"""

HALF = 150.0

# name: (x0, z0, x1, z1) of the district on the plan, and its centre (on a street or path).
DISTRICTS = {
    "Residential": ((-150, -150, -50, 0), (-100, -55)),
    "Shops": ((-50, -150, 50, 0), (0, -75)),
    "Industrial": ((50, -150, 150, 0), (100, -62)),
    "Park": ((-150, 0, -50, 150), (-100, 60)),
    "Hospital": ((-50, 0, 50, 150), (20, 45)),
    "Checkpoint": ((50, 0, 150, 150), (100, 80)),
}


class Street:
    """A straight street: the road's centre line from `a` to `b` along x or z,
    the road's half width and the sidewalk beside it."""

    def __init__(self, name, axis, at, start, end, road=5.0, sidewalk=2.5, lines=True):
        self.name, self.axis, self.at, self.start, self.end = name, axis, at, start, end
        self.road, self.sidewalk, self.lines = road, sidewalk, lines

    @property
    def paved(self):
        return self.road + self.sidewalk

    def rect(self, half):
        """(x0, z0, x1, z1) of the band `half` metres either side of the centre line."""
        if self.axis == "x":
            return self.start, self.at - half, self.end, self.at + half
        return self.at - half, self.start, self.at + half, self.end

    def point(self, along, across=0.0):
        return (along, self.at + across) if self.axis == "x" else (self.at + across, along)

    def length(self):
        return self.end - self.start


STREETS = [
    Street("Main Street", "x", 0, -HALF, HALF),
    Street("West Avenue", "z", -50, -HALF, HALF),
    Street("East Avenue", "z", 50, -HALF, HALF),
    Street("Elm Street", "x", -55, -HALF, -57.5),
    Street("Oak Street", "x", -105, -HALF, -57.5),
    Street("Market Street", "z", 0, -140, -7.5, road=4.0, sidewalk=4.0),
    Street("Factory Road", "x", -62, 57.5, 146),
    Street("Checkpoint Road", "z", 100, 7.5, HALF),
    Street("Hospital Drive", "z", 20, 7.5, 75, road=3.5, sidewalk=2.0, lines=False),
]


def in_road(x, z, margin=0.0):
    """Whether a point lies on some street's road (plus margin)."""
    for s in STREETS:
        x0, z0, x1, z1 = s.rect(s.road + margin)
        if x0 <= x <= x1 and z0 <= z <= z1:
            return True
    return False


def near_crossing(street, along, margin):
    """Whether a point on `street` lies within `margin` of another street's paving."""
    x, z = street.point(along)
    for s in STREETS:
        if s is street:
            continue
        x0, z0, x1, z1 = s.rect(s.paved + margin)
        if x0 <= x <= x1 and z0 <= z <= z1:
            return True
    return False


def pave(scene):
    """Ground, streets, sidewalks and lane markings."""
    scene.box("Ground", (2 * HALF + 12, 1.0, 2 * HALF + 12), (0, -0.5, 0), "town_ground", kind="ground")
    for s in STREETS:
        length = s.length()
        mid = (s.start + s.end) / 2
        for name, half, height, material, kind in (("Sidewalk", s.paved, 0.02, "town_sidewalk", "sidewalk"),
                                                    ("Road", s.road, 0.03, "town_asphalt", "asphalt")):
            x, z = s.point(mid)
            size = (length, height, 2 * half) if s.axis == "x" else (2 * half, height, length)
            scene.box(f"{s.name} {name}", size, (x, height / 2, z), material, solid=False)
            scene.paint(*s.rect(half), kind)
        if not s.lines:
            continue
        # Dashed centre line, broken where another street crosses.
        step = 9.0
        n = int(length // step)
        for i in range(n):
            along = s.start + (i + 0.5) * step
            if near_crossing(s, along, 1.0):
                continue
            x, z = s.point(along)
            size = (4.0, 0.01, 0.15) if s.axis == "x" else (0.15, 0.01, 4.0)
            scene.box("Lane Marking", size, (x, 0.035, z), "town_road_line", solid=False)
