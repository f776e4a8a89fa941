"""The rooms the player can walk into, and which buildings have them.

A few houses have a front hall behind their door, two shops a shop floor
behind double doors, the factory hall a loading bay behind its middle
roller door and the hospital a lobby behind its sliding entrance. Each room
is carved out of its building's box (carve.py); the doors, lamps and
furniture inside are the interactive world's (world.py).
"""
from carve import Room

HOUSE_PORCH = 0.3   # metres: the porch and the hall floor stand this high
SHOP_DOOR = 2.6     # metres: the double doors of the shops and the office


def house_hall(depth):
    return Room(front=depth / 2, width=2.4, depth=3.6, height=2.8, door=1.2, door_height=2.6, wall=0.2)


def shop_floor(depth):
    return Room(front=depth / 2, width=9.0, depth=7.0, height=3.4, door=SHOP_DOOR, door_height=2.7, wall=0.25)


FACTORY_BAY = Room(front=35 / 2, width=10.0, depth=12.0, height=7.0, door=5.5, door_height=6.0, wall=0.3)
HOSPITAL_LOBBY = Room(front=22 / 2, width=12.0, depth=8.0, height=3.4, door=3.0, door_height=3.0, wall=0.3)

# Residential houses with a hall, by (row, place in the row): how their door opens.
#   "swing"   an interactive door that opens for whoever walks up and closes after a while;
#   "locked"  a simple door that opens only once the mission has unlocked the doors.
OPEN_HOUSES = {(1, 1): "swing", (2, 2): "swing", (0, 3): "swing", (3, 4): "swing", (4, 0): "locked",
               (2, 4): "locked"}

# Shops with a shop floor, by (side of Market Street, place in the row): what stands inside.
OPEN_SHOPS = {(-1, 3): "cupboard", (1, 5): "fan"}
