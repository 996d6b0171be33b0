"""The player ("dravon"), the enemy ("hivardek") and the fireball, as logical-pixel canvases."""

from pixelcanvas import Canvas

DRAGON = dict(base="green", shadow="moss", light="lime")
INKS = {"k": "ink", "w": "cream", "c": "cream", "m": "moss", "R": "wine"}


def dravon(grinning):
    """A stubby fire dragon seen from behind, head turned up and right towards the sky: 40 x 50."""
    c = Canvas(40, 50)
    tail = c.line_mask([(12, 45), (6, 45), (3, 42), (2, 38)], width=4)
    c.outlined(tail, depth=1, **DRAGON)
    c.outlined(c.polygon_mask([(1, 36), (3, 31), (6, 36), (3, 38)]), "orange", "ember", "yellow",
               depth=1)
    for fx in (13, 27):
        c.outlined(c.ellipse_mask(fx, 46.5, 5, 2.8), **DRAGON)
    body = c.ellipse_mask(20, 35, 13, 12.5) | c.ellipse_mask(20, 27, 10, 8)
    c.outlined(body, depth=3, **DRAGON)
    # a sliver of striped belly shows on the side it turns towards
    belly = body & ~c.ellipse_mask(18, 34, 13, 13.5) & c.rect_mask(24, 20, 40, 50)
    c.fill(belly, "tan")
    for y in range(28, 46, 3):
        c.fill(belly & c.rect_mask(0, y, 40, y), "brown")
    for wing in (
        [(14, 24), (5, 13), (5, 18), (2, 20), (5, 22), (3, 25), (7, 26), (13, 29)],
        [(27, 24), (35, 14), (35, 19), (37, 21), (35, 23), (36, 26), (32, 26), (28, 29)],
    ):
        c.outlined(c.polygon_mask(wing), "dusk3", "wine", "ember", depth=1)
    head = c.ellipse_mask(18, 14, 11, 10)
    snout = c.ellipse_mask(32, 12, 6.5, 4.5)
    c.outlined(head | snout, depth=2, **DRAGON)
    for horn in ([(11, 9), (7, 1), (14, 6)], [(17, 6), (18, 0), (22, 5)]):
        c.outlined(c.polygon_mask(horn), "cream", "silver", depth=1)
    c.fill(c.line_mask([(26, 9), (25, 11)]), "moss")
    # ridge plates down the back
    for x, y in ((16, 6), (14, 10), (13, 15), (15, 24), (15, 29), (14, 34), (15, 39)):
        c.outlined(c.polygon_mask([(x, y), (x - 2, y + 1), (x, y + 2)]), "orange", "ember", depth=1)
        c.put(x, y + 1, "yellow")
    # the eye looks up at what is falling
    c.ascii([".mmmm.", "mkkkkm", "kwwkkk", "kwwkck", "kwwwwk", ".kkkk."], INKS, 20, 5)
    c.ascii(["k", "k"], INKS, 36, 9)
    if grinning:
        c.ascii(
            [
                "k............k",
                ".kkkkkkkkkkkk.",
                ".kcRcRcRcRcRck",
                ".kRRRRRRRRRRk.",
                "..kcRcRcRcRk..",
                "...kkkkkkkk...",
            ],
            INKS,
            25,
            10,
        )
    else:
        c.ascii(["k.........k", ".kkkkkkkkk.", "....c......"], INKS, 26, 12)
    for x in (9, 11, 13, 23, 25, 27):
        c.put(x, 48, "cream")
    return c


HIVARDEK_LEGEND = {
    "k": "ink",
    "S": "silver",
    "s": "steel",
    "d": "gunmetal",
    "y": "yellow",
    "t": "tan",
    "b": "brown",
    "r": "red",
    "R": "wine",
    "w": "cream",
}

HELMET = [
    ".......kk.......",
    "......kSdk......",
    "......kSdk......",
    "....kkkSdkkk....",
    "...kSSSsssddk...",
    "..kSSssssssddk..",
    "..kSsssssssddk..",
    ".kSysssysssyddk.",
    "kSSssssssssssddk",
    "kddddddddddddddk",
]

SCOWL = [
    ".kbwkbbbbbbkwbk.",
    ".ktwwkttttkwwtk.",
    ".krttttttttttrk.",
    ".kttttkkkktttbk.",
    "..kttkttttktbk..",
    "...kkkkkkkkkk...",
]

SHOUT = [
    ".kbwkbbbbbbkwbk.",
    ".ktwwkttttkwwtk.",
    ".krtttkkkktttrk.",
    ".ktttkRRRRkttbk.",
    "..kttkRrrRktbk..",
    "...kkkkkkkkkk...",
]


def hivardek(speaking):
    """A grumpy round fellow under a helmet far too big for him: 16 x 16."""
    c = Canvas(16, 16)
    c.ascii(HELMET + (SHOUT if speaking else SCOWL), HIVARDEK_LEGEND)
    return c


FIREBALL = [
    "..hhhh..",
    ".hYyyYh.",
    "hYywwyYh",
    "hywwwwyh",
    "hywwwwyh",
    "hYywwyYh",
    "hoyyyyoh",
    ".hoyyoh.",
    ".hoyooh.",
    ".hroorh.",
    "..hoyh..",
    "..hroh..",
    "..hror..",
    "...hoh..",
    "...hr...",
    "....h...",
]


def fireball():
    """A white-hot pellet with a flickering tail, flying upwards: 8 x 16."""
    c = Canvas(8, 16)
    c.ascii(FIREBALL,
            {"h": "halo_orange", "Y": "halo_yellow", "y": "yellow", "w": "cream", "o": "orange",
             "r": "red"})
    return c
