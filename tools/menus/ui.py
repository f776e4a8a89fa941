"""Interface pieces of the main menu in the engine's scene format: rectangles,
labels, images, buttons, bars, calls and slides (tools/menus/make_main_menu.py
builds the panels from them). Sizes are canvas units of the 1280 x 720
reference canvas; positions are from the anchor, y up.
"""

PANEL = (0.035, 0.04, 0.055, 0.9)
PANEL_EDGE = (0.55, 0.09, 0.06, 0.9)
BUTTON = (0.12, 0.14, 0.18, 0.95)
ACCENT = (0.62, 0.08, 0.05, 0.97)
DIM = (0, 0, 0, 0.66)
GOLD = (1.0, 0.82, 0.35)
PALE = (0.93, 0.91, 0.86)
GREY = (0.62, 0.64, 0.68)
RED = (0.86, 0.12, 0.07)
GREEN = (0.45, 0.85, 0.4)
TEXT_ON_BUTTON = (0.96, 0.94, 0.9)


def rect(anchor_min, anchor_max, position=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(position), "sizeDelta": list(size)}


def at(anchor, position, size, pivot=None):
    """A fixed-size box pinned to a point of its parent."""
    return rect(anchor, anchor, position, size, pivot or anchor)


def fill(inset=0):
    return rect((0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset))


def ui(oid, name, components, children=None, active=True):
    o = {"id": oid, "name": name, "layer": "UI", "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def text(oid, value, size, color=PALE, bold=False, align=4, outline=False, wrap=True):
    t = {"type": "Text", "id": oid, "text": value, "fontSize": size, "color": list(color), "alignment": align}
    if bold:
        t["bold"] = True
    if outline:
        t["outline"] = True
    if not wrap:
        t["wrap"] = False
    return t


def label(oid, name, value, layout, size, color=PALE, bold=False, align=4, outline=False, active=True):
    """A label on an object of its own; the Text's id is `oid`, the object's `oid` + "Object"."""
    return ui(oid + "Object", name, [layout, text(oid, value, size, color, bold, align, outline)], active=active)


def image(oid, name, layout, color, children=None, active=True, texture=None, blocks=True, extra=None):
    """An image; one that does not block lets the pointer through."""
    img = {"type": "Image", "id": oid + "Image", "color": list(color)}
    if texture:
        img["texture"] = texture
    if not blocks:
        img["raycastTarget"] = False
    comps = [layout, img] + (extra or [])
    return ui(oid, name, comps, children, active)


def icon(oid, name, layout, texture, color=(1, 1, 1, 1), active=True):
    return image(oid, name, layout, color, texture=texture, blocks=False, active=active)


def call(target, op, arg=None, component=None):
    c = {"target": target, "op": op}
    if component:
        c["component"] = component
    if arg is not None:
        c["arg"] = arg
    return c


def button(oid, name, layout, caption, calls, color=BUTTON, size=24, children=None, active=True, texture=None,
           caption_layout=None, align=4):
    """A button with a caption; its Button's id is `oid` + "Button"."""
    b = {"type": "Button", "id": oid + "Button", "onClick": calls,
         "pressedColor": [0.75, 0.75, 0.75, 1], "disabledColor": [0.5, 0.5, 0.5, 0.6]}
    kids = [label(oid + "Caption", "Caption", caption, caption_layout or fill(), size, TEXT_ON_BUTTON, True, align)]
    return image(oid, name, layout, color, kids + (children or []), active, texture=texture, extra=[b])


def bar(oid, name, layout, color, maximum=100, back=(0.2, 0.21, 0.24, 0.9)):
    """A bar that shows a value out of `maximum`: a slider that takes no presses."""
    fill_obj = ui(oid + "Fill", "Fill", [rect((0, 0), (0.5, 1)), {"type": "Image", "id": oid + "FillImage",
                                                                    "color": list(color), "raycastTarget": False}])
    slider = {"type": "Slider", "id": oid, "minValue": 0, "maxValue": maximum, "wholeNumbers": True, "value": 0,
              "interactable": False, "disabledColor": [1, 1, 1, 1], "fillRect": oid + "Fill"}
    return ui(oid + "Object", name, [layout, {"type": "Image", "id": oid + "Back", "color": list(back),
                                              "raycastTarget": False}, slider], [fill_obj])


def hidden_number(oid, name, maximum):
    """A slider nobody sees, carrying a number for the button it sits under."""
    return ui(oid + "Object", name, [fill(), {"type": "Slider", "id": oid, "minValue": 0, "maxValue": maximum,
                                              "wholeNumbers": True, "value": 0, "interactable": False}],
              active=False)


def slide(edge_in, edge_out, duration=0.4, delay=0.0):
    """A UIAnimationItem: edges 0 left, 1 right, 2 top, 3 bottom."""
    item = {"type": "UIAnimationItem", "moveInFrom": edge_in, "moveOutTo": edge_out, "duration": duration,
            "ease": 2}
    if delay:
        item["delay"] = delay
    return item


def card(oid, name, layout, children, color=PANEL, edge=PANEL_EDGE):
    """A panel's card: a dark plate with a thin red line along its top."""
    line = image(oid + "Edge", "Edge", rect((0, 1), (1, 1), (0, 0), (0, 4), (0.5, 1)), edge, blocks=False)
    return image(oid, name, layout, color, [line] + children)
