"""The one palette every sprite, background and title card is drawn from."""

# name -> (r, g, b, a); index 0 is the transparent colour of every sprite.
COLOURS = [
    ("clear", (0, 0, 0, 0)),
    ("ink", (18, 14, 26, 255)),          # outlines, deepest silhouettes
    ("night", (27, 25, 50, 255)),
    ("dusk1", (44, 34, 70, 255)),
    ("dusk2", (70, 46, 88, 255)),
    ("dusk3", (110, 60, 96, 255)),
    ("ember", (168, 78, 82, 255)),
    ("orange", (234, 134, 58, 255)),
    ("yellow", (252, 208, 92, 255)),
    ("cream", (255, 245, 218, 255)),
    ("silver", (188, 192, 206, 255)),
    ("steel", (118, 124, 148, 255)),
    ("gunmetal", (66, 70, 94, 255)),
    ("moss", (30, 78, 66, 255)),
    ("green", (56, 138, 84, 255)),
    ("lime", (138, 198, 92, 255)),
    ("soot", (54, 36, 42, 255)),
    ("brown", (104, 66, 52, 255)),
    ("tan", (202, 146, 100, 255)),
    ("red", (184, 44, 52, 255)),
    ("wine", (104, 26, 44, 255)),
    # The pellet's halo: the pellet colours again, half see-through.
    ("halo_orange", (234, 134, 58, 110)),
    ("halo_yellow", (252, 208, 92, 190)),
]

INDEX = {name: i for i, (name, _) in enumerate(COLOURS)}
