"""Boxes with rooms carved out of them.

A closed building is a solid box; one the player can step into is the same
box less its rooms. A box less another is up to six boxes around the hole,
so the pieces that are left are what the mesh draws (their inner faces are
the room's walls, floor and ceiling) and what the colliders block. Boxes are
(x0, y0, z0, x1, y1, z1) in the building's own frame.
"""


def subtract(a, b):
    """The pieces of box a outside box b."""
    ax0, ay0, az0, ax1, ay1, az1 = a
    bx0, by0, bz0, bx1, by1, bz1 = b
    if bx0 >= ax1 or bx1 <= ax0 or by0 >= ay1 or by1 <= ay0 or bz0 >= az1 or bz1 <= az0:
        return [a]
    pieces = []
    # Slabs either side along x, then along y within the overlap in x, then along z.
    if bx0 > ax0:
        pieces.append((ax0, ay0, az0, bx0, ay1, az1))
    if bx1 < ax1:
        pieces.append((bx1, ay0, az0, ax1, ay1, az1))
    x0, x1 = max(ax0, bx0), min(ax1, bx1)
    if by0 > ay0:
        pieces.append((x0, ay0, az0, x1, by0, az1))
    if by1 < ay1:
        pieces.append((x0, by1, az0, x1, ay1, az1))
    y0, y1 = max(ay0, by0), min(ay1, by1)
    if bz0 > az0:
        pieces.append((x0, y0, az0, x1, y1, bz0))
    if bz1 < az1:
        pieces.append((x0, y0, bz1, x1, y1, az1))
    return pieces


def carve(box, holes):
    """The pieces of `box` left once every hole is taken out."""
    pieces = [box]
    for hole in holes:
        pieces = [p for piece in pieces for p in subtract(piece, hole)]
    return pieces


def sized(box):
    """(size, centre) of a box."""
    x0, y0, z0, x1, y1, z1 = box
    return (x1 - x0, y1 - y0, z1 - z0), ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)


def solid(size, centre):
    """The box of that size round that centre."""
    (sx, sy, sz), (cx, cy, cz) = size, centre
    return cx - sx / 2, cy - sy / 2, cz - sz / 2, cx + sx / 2, cy + sy / 2, cz + sz / 2


class Room:
    """A room carved into a building behind its front wall: `width` across,
    `depth` in, `height` from the ground, behind a doorway `door` wide and
    `door_height` high in a front wall `wall` thick. The front is the
    building's +z face at `front`."""

    def __init__(self, front, width, depth, height, door, door_height, wall=0.2, x=0.0):
        self.front, self.width, self.depth, self.height = front, width, depth, height
        self.door, self.door_height, self.wall, self.x = door, door_height, wall, x

    def holes(self):
        f, w, x = self.front, self.width / 2, self.x
        inside = (x - w, -1.0, f - self.wall - self.depth, x + w, self.height, f - self.wall)
        doorway = (x - self.door / 2, -1.0, f - self.wall - 0.01, x + self.door / 2, self.door_height, f + 1.0)
        return [inside, doorway]

    def doorway_centre(self):
        """Where the doorway's door stands: mid-wall, on the ground."""
        return self.x, 0.0, self.front - self.wall / 2

    def inner(self):
        """(x0, z0, x1, z1) of the floor inside."""
        f, w = self.front, self.width / 2
        return self.x - w, f - self.wall - self.depth, self.x + w, f - self.wall
