#!/usr/bin/env python3
"""Writes the campaign's level files and the level list.

Run from the repository root: python3 tools/make-levels.py
The output is committed, so the files a reader sees are the files the game
loads:
  data/levels/<pack>/NN.lvl   the levels of each pack
  data/Levels.xml             the level list, in playing order, with the pack
                              and the game description each pack starts

The first three levels of the list (level01 to level03) are hand-written and
kept as they are; this tool lists them and adds the rest. Layouts are drawn as
character maps or placed along lines, rings and spirals; moving groups are
keyframe animations. A group that turns or swings about a point rides a chain
of three nodes (move to the point, turn, move back), so its bricks keep their
places in the field and turn about that point.

Field: x 0 to 62.5, y 0 to 75; the pad runs at y 7. Half sizes of the brick
types (both descriptions use the same ids, the second with slimmer slabs):
  0 plain / slab     2 x 1   / 2.4 x 0.8
  1 tough / girder   hp 3    / hp 2
  2 steel / rivet    indestructible
  3 glass / pane     the ball passes, not needed to finish
  4 orb / pearl      round, radius 1.5 / 1.8
  5 bomb / charge    explodes
  6 cube / block     1 x 1, hp 2 / hp 3
  7 wedge / ramp     a ramp 4 x 2 falling to +x, hp 1 / hp 2
"""
import math
import os

DESC1 = "data/gamedescription.game"
DESC2 = "data/gamedescription2.game"
CENTRE_X = 31.25

PLAIN, TOUGH, STEEL, GLASS, ORB, BOMB, CUBE, WEDGE = range(8)
EXPLODING = {BOMB}

# Character maps: one character per cell.
CELL = {
    "p": PLAIN, "t": TOUGH, "s": STEEL, "g": GLASS, "o": ORB, "b": BOMB, "c": CUBE, "w": WEDGE,
    # a wedge turned about y, falling to -x
    "m": WEDGE,
}


def num(v):
    return "%.4f" % v


def quat_z(deg):
    a = math.radians(deg) / 2.0
    return (0.0, 0.0, math.sin(a), math.cos(a))


class Key:
    def __init__(self, time, x=0.0, y=0.0, z=0.0, turn=0.0):
        self.time, self.x, self.y, self.z = time, x, y, z
        self.q = quat_z(turn)

    def xml(self, pad):
        qx, qy, qz, qw = self.q
        return (pad + '<key m_time=%s  pitch=0.0000  qw=%s  qx=%s  qy=%s  qz=%s  roll=0.0000  x=%s  y=%s  '
                'yaw=0.0000  z=%s />' % (num(self.time), num(qw), num(qx), num(qy), num(qz), num(self.x),
                                         num(self.y), num(self.z)))


class Node:
    def __init__(self, index, parent, keys, bspline=False):
        self.index, self.parent, self.keys, self.bspline = index, parent, keys, bspline
        self.children = []


class Level:
    def __init__(self, title, hint, background, music, speed=35.0, maxspeed=135.0, acceleration=0.05,
                 gravity=0.05):
        self.title, self.hint = title, hint
        self.background, self.music = background, music
        self.speed, self.maxspeed, self.acceleration, self.gravity = speed, maxspeed, acceleration, gravity
        self.bricks = []
        self.nodes = []
        self.groups = [0] * 12
        self.next_group = 1

    # --- bricks ---
    def brick(self, kind, x, y, turn=0.0, group=0, drop="", explode=None, flip=False):
        if explode is None:
            explode = kind in EXPLODING
        assert 0 <= group < 12
        assert 1.0 < x < 61.5 and 10.0 < y < 74.0, (self.title, x, y)
        self.bricks.append((kind, x, y, turn, group, drop, explode, flip))

    def charmap(self, rows, top, dx, dy, group=0, drops=None, left=None, turn=0.0):
        """Draws a character map; row 0 at y = top, columns centred in the field
        (or starting at `left`). drops: {(row, column): power name}."""
        drops = drops or {}
        width = max(len(r) for r in rows)
        x0 = left if left is not None else CENTRE_X - (width - 1) * dx / 2.0
        for r, line in enumerate(rows):
            for c, ch in enumerate(line):
                if ch in CELL:
                    self.brick(CELL[ch], x0 + c * dx, top - r * dy, turn=turn, group=group,
                               drop=drops.get((r, c), ""), flip=(ch == "m"))
        for (r, c) in drops:
            assert rows[r][c] in CELL, (self.title, r, c)

    def ring(self, kind, cx, cy, radius, count, group=0, start=90.0, tangent=True, skip=(), drops=None):
        drops = drops or {}
        for i in range(count):
            if i in skip:
                continue
            a = start + 360.0 * i / count
            x = cx + radius * math.cos(math.radians(a))
            y = cy + radius * math.sin(math.radians(a))
            self.brick(kind, x, y, turn=(a - 90.0) if tangent else 0.0, group=group, drop=drops.get(i, ""))

    # --- animation ---
    def _node(self, parent, keys, bspline=False):
        if not self.nodes:
            root = Node(0, 0, [Key(1.0)])
            root.children.append(0)
            self.nodes.append(root)
        node = Node(len(self.nodes), parent, keys, bspline)
        self.nodes.append(node)
        self.nodes[parent].children.append(node.index)
        return node.index

    def _group(self, node):
        g = self.next_group
        assert g < 12, self.title
        self.next_group += 1
        self.groups[g] = node
        return g

    def slide_node(self, dx, dy, period, parent=0, phase=False):
        """Back and forth between -(dx, dy) and +(dx, dy) (or the other way
        round with `phase`); returns the node."""
        s = -1.0 if phase else 1.0
        return self._node(parent, [Key(period / 2.0, -dx * s, -dy * s), Key(period / 2.0, dx * s, dy * s)])

    def slide(self, dx, dy, period, parent=0, phase=False):
        return self._group(self.slide_node(dx, dy, period, parent, phase))

    def path(self, points, period, parent=0):
        """Along a closed smooth path of offsets."""
        step = period / len(points)
        return self._group(self._node(parent, [Key(step, x, y) for x, y in points], bspline=True))

    def orbit_points(self, radius, count=8, start=0.0, ry=None):
        ry = radius if ry is None else ry
        return [(radius * math.cos(math.radians(start + 360.0 * i / count)) - radius * math.cos(math.radians(start)),
                 ry * math.sin(math.radians(start + 360.0 * i / count)) - ry * math.sin(math.radians(start)))
                for i in range(count)]

    def _about(self, cx, cy, keys, parent=0):
        to = self._node(parent, [Key(1.0, cx, cy)])
        turn = self._node(to, keys)
        return self._node(turn, [Key(1.0, -cx, -cy)])

    def turn_node(self, cx, cy, period, clockwise=False, parent=0):
        s = -1.0 if clockwise else 1.0
        keys = [Key(period / 4.0, turn=s * 90.0 * i) for i in range(4)]
        return self._about(cx, cy, keys, parent)

    def turn(self, cx, cy, period, clockwise=False, parent=0):
        """Round and round about (cx, cy)."""
        return self._group(self.turn_node(cx, cy, period, clockwise, parent))

    def swing(self, cx, cy, angle, period, parent=0):
        """To and fro about (cx, cy) between -angle and +angle degrees."""
        q = period / 4.0
        keys = [Key(q, turn=0.0), Key(q, turn=angle), Key(q, turn=0.0), Key(q, turn=-angle)]
        return self._group(self._about(cx, cy, keys, parent))

    def group_on(self, node):
        return self._group(node)

    # --- file ---
    def xml(self):
        out = ["<xml>"]
        out.append('   <level acceleration=%s  background=%s  gravity=%s  height=75.0000  maxspeed=%s  music=%s  '
                   'normalspeed=%s >' % (num(self.acceleration), num(self.background), num(self.gravity),
                                         num(self.maxspeed), num(self.music), num(self.speed)))
        out.append("      <bricks>")
        for kind, x, y, turn, group, drop, explode, flip in self.bricks:
            c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
            # A flipped wedge is turned half round about y: x and z change sign.
            f = -1.0 if flip else 1.0
            r = [c * f, s * f, 0.0, -s, c, 0.0, 0.0, 0.0, f]
            rot = "  ".join("r%s=%s" % (k, num(v + 0.0)) for k, v in
                            zip(("00", "01", "02", "10", "11", "12", "20", "21", "22"), r))
            out.append('         <brick dropitem="%s"  explode=%s  group=%s  %s  type=%s  x=%s  y=%s  z=0.0000 />'
                       % (drop, num(1 if explode else 0), num(group), rot, num(kind), num(x), num(y)))
        out.append("      </bricks>")
        out.append("      <groups>")
        for node in self.groups:
            out.append("         <group animation=%s />" % num(node))
        out.append("      </groups>")
        out += texts_xml(self.title, self.hint)
        out.append("      <animation_tree>")
        if not self.nodes:
            out.append("         <nodes/>")
        else:
            out.append("         <nodes>")
            for n in self.nodes:
                out.append("            <animation_tree_node index=%s  parent=%s >" % (num(n.index), num(n.parent)))
                if n.children:
                    out.append("               <children>")
                    for c in n.children:
                        out.append("                  <index ix=%s />" % num(c))
                    out.append("               </children>")
                else:
                    out.append("               <children/>")
                out.append("               <animation BSpline=%s >" % num(1 if n.bspline else 0))
                out.append("                  <keyframes>")
                for k in n.keys:
                    out.append(k.xml("                     "))
                out.append("                  </keyframes>")
                out.append("               </animation>")
                out.append("            </animation_tree_node>")
            out.append("         </nodes>")
        out.append("      </animation_tree>")
        out.append("   </level>")
        out.append("</xml>")
        return "\n".join(out) + "\n"


def texts_xml(title, hint):
    """A level's title and its description line, as the level intro shows them."""
    return ["      <texts>",
            '         <text font="big"  h=0.1000  hAlign="center"  string="%s"  vAlign="top"  w=0.4000  '
            'x=0.3000  y=0.1000 />' % title,
            '         <text font="small"  h=0.0500  hAlign="center"  string="%s"  vAlign="bottom"  '
            'w=0.5000  x=0.2500  y=0.8500 />' % hint,
            "      </texts>"]


def retitle(name, title, hint):
    """Gives a hand-written level the title and description line of its own;
    its bricks and groups stay as they are."""
    with open(name) as f:
        lines = f.read().split("\n")
    start = next(i for i, line in enumerate(lines) if line.strip() in ("<texts>", "<texts/>"))
    end = start if lines[start].strip() == "<texts/>" else \
        next(i for i in range(start, len(lines)) if lines[i].strip() == "</texts>")
    lines[start:end + 1] = texts_xml(title, hint)
    with open(name, "w", newline="\n") as f:
        f.write("\n".join(lines))


def column_x(count, dx):
    return [CENTRE_X + (i - (count - 1) / 2.0) * dx for i in range(count)]


# Cell sizes: desc 1 bricks are 4 x 2, desc 2 slabs 4.8 x 1.6.
D1X, D1Y = 5.2, 3.0
D2X, D2Y = 5.6, 2.6


# ---------------------------------------------------------------- Foundations
def foundations():
    levels = []

    L = Level("Arrowhead", "Break the tip and the rest will follow.", 1, 1, speed=33)
    L.charmap(["....t....",
               "...ppp...",
               "..pp.pp..",
               ".pp.o.pp.",
               "pp.opo.pp",
               "p...p...p"], 66, D1X, D1Y,
              drops={(0, 4): "EnlargePad", (3, 4): "MultiBallPowerUp", (5, 0): "BonusScore", (5, 8): "BonusScore"})
    levels.append(L)

    L = Level("Glasshouse", "Glass lets the ball through; the rest does not.", 2, 2, speed=34)
    L.charmap(["........b..",
               "......ppppp",
               ".....ppppppp"[:11],
               "ppppppppppp",
               "pgggpgggpgp",
               "pgogpgogpgp",
               "pgggpgggpgp",
               "ppppppppppp"], 68, D1X, D1Y,
              drops={(0, 8): "Score20000", (5, 2): "FireBall", (5, 6): "MultiBallPowerUp", (7, 0): "ExtraLife"})
    levels.append(L)

    L = Level("Pendulum", "Time your shot as it swings past.", 3, 0, speed=34)
    L.charmap(["ppppppppppp"], 42, D1X, D1Y, drops={(0, 5): "EnlargePad"})
    g = L.swing(CENTRE_X, 72, 28.0, 5.0)
    for i, y in enumerate((66, 63, 60)):
        L.brick(PLAIN, CENTRE_X, y, group=g)
    L.charmap(["ttt", "ppp", "pop"], 57, D1X, D1Y, group=g, drops={(2, 1): "MultiBallPowerUp"})
    L.charmap(["p.........p", "p.........p"], 69, D1X, D1Y)
    levels.append(L)

    L = Level("Checkers", "The middle row will not sit still.", 4, 1, speed=35)
    L.charmap(["p.t.p.t.p.t",
               ".c.p.c.p.c.",
               "t.p.t.p.t.p"], 68, D1X, D1Y, drops={(0, 4): "GunPad", (2, 0): "SlowmoBalls"})
    g = L.slide(6.0, 0.0, 4.0)
    L.charmap(["ppoppoppo"], 57, D1X, D1Y, group=g, drops={(0, 4): "MultiBallPowerUp"})
    L.charmap([".c.p.c.p.c.",
               "p.t.p.t.p.t"], 51, D1X, D1Y, drops={(1, 10): "MiniPad"})
    levels.append(L)

    L = Level("Bomb Bay", "One spark and the whole row goes.", 5, 2, speed=35)
    L.charmap(["ppppppppppp",
               "pbpppbpppbp",
               "ttttttttttt",
               "ppppppppppp",
               "pppbpppbppp"], 68, D1X, D1Y,
              drops={(3, 5): "BonusScore", (0, 0): "FireBall", (3, 10): "MultiBallPowerUp"})
    L.charmap(["s...s..s...s"], 46, D1X * 0.95, D1Y)
    levels.append(L)

    L = Level("Twin Gates", "The gates open and close; aim for the gap.", 0, 0, speed=36)
    L.charmap(["ttttttttttt",
               "ppppcpcpppp",
               "ppopppppopp",
               "ppppcpcpppp"], 68, D1X, D1Y, drops={(2, 5): "MultiBallPowerUp", (0, 5): "ExtraLife"})
    left = L.slide(7.0, 0.0, 5.0)
    right = L.slide(7.0, 0.0, 5.0, phase=True)
    for x in (13.2, 18.4):
        L.brick(STEEL, x, 55, group=left)
    for x in (44.1, 49.3):
        L.brick(STEEL, x, 55, group=right)
    L.charmap(["p.p.p.p.p.p"], 48, D1X, D1Y, drops={(0, 0): "GunPad"})
    levels.append(L)

    L = Level("Wedges", "Ramps throw the ball where you did not send it.", 1, 1, speed=36)
    L.charmap(["w.w.w.w.w.w",
               "ppppppppppp",
               "pcccpppcccp",
               "ppppppppppp",
               ".m.m.m.m.m.",
               "ttttttttttt"], 68, D1X, D1Y,
              drops={(2, 5): "SlowMotion", (3, 0): "MultiBallPowerUp", (5, 5): "SpeedyBalls", (0, 4): "FireBall"})
    levels.append(L)

    L = Level("Keystone", "Take the keystone and the arch is yours.", 2, 2, speed=37)
    for i in range(13):
        a = 180.0 - 15.0 * i
        x = CENTRE_X + 24.0 * math.cos(math.radians(a))
        y = 40.0 + 24.0 * math.sin(math.radians(a))
        kind = STEEL if i in (0, 12) else (TOUGH if i % 3 == 0 else PLAIN)
        L.brick(kind, x, y, turn=a - 90.0, drop={6: "ExtraLife", 3: "MultiBallPowerUp", 9: "GunPad"}.get(i, ""))
    for i in range(11):
        a = 180.0 - 18.0 * i
        x = CENTRE_X + 18.0 * math.cos(math.radians(a))
        y = 40.0 + 18.0 * math.sin(math.radians(a))
        L.brick(CUBE if i % 2 else PLAIN, x, y, turn=a - 90.0)
    g = L.turn(CENTRE_X, 44.0, 8.0)
    L.ring(ORB, CENTRE_X, 44.0, 6.0, 6, group=g, tangent=False, drops={0: "FireBall"})
    L.brick(BOMB, CENTRE_X, 44.0)
    levels.append(L)
    return levels


# ------------------------------------------------------------------ Ironworks
def ironworks():
    levels = []

    L = Level("Conveyor", "Three belts, three speeds.", 3, 1, speed=35, maxspeed=120)
    for i, (period, rows) in enumerate(((4.0, "ppppppp"), (5.0, "tpptppt"), (6.0, "ppcppcp"))):
        g = L.slide(5.0, 0.0, period, phase=(i % 2 == 1))
        L.charmap([rows], 64 - i * 6, D2X, D2Y, group=g,
                  drops={(0, 3): ("MultiBallPowerUp", "GunPad", "EnlargePad")[i]})
    L.charmap(["s.........s", "s.........s", "s.........s"], 64, D2X, 6.0)
    levels.append(L)

    L = Level("Girder Bridge", "Panes keep the weather out, not the ball.", 4, 2, speed=35, maxspeed=120)
    L.charmap(["tttttttttt"], 64, D2X, D2Y, drops={(0, 0): "Score20000", (0, 9): "Score20000"})
    for i in range(9):
        x = CENTRE_X + (i - 4) * 5.6
        L.brick(TOUGH, x, 58.0, turn=45.0 if i % 2 == 0 else -45.0)
    L.charmap(["gggggggggg", "pppppppppp"], 52, D2X, D2Y, drops={(1, 4): "MultiBallPowerUp", (1, 6): "Barrier"})
    L.charmap(["s..o..o..s"], 46, D2X, D2Y)
    levels.append(L)

    L = Level("Piston", "Blocks rise and fall; strike on the down stroke.", 5, 0, speed=36, maxspeed=120)
    L.charmap(["pppppppppp", "pppppppppp"], 67, D2X, D2Y, drops={(1, 2): "GunPad", (1, 7): "EnlargePad"})
    for i, x in enumerate(column_x(5, 11.2)):
        g = L.slide(0.0, 4.0, 3.0 + 0.5 * i, phase=(i % 2 == 0))
        for y in (57.0, 54.5, 52.0):
            L.brick(CUBE, x, y, group=g, drop="MultiBallPowerUp" if (i == 2 and y == 52.0) else "")
    L.charmap(["s.t.t.t.t.s"], 44, D2X * 0.9, D2Y)
    levels.append(L)

    L = Level("Crane", "The jib swings a load of charges over the yard.", 0, 1, speed=36, maxspeed=125)
    # The jib swings low enough for its end to stay under the roof.
    g = L.swing(8.0, 64.0, 11.0, 6.0)
    for i in range(8):
        L.brick(TOUGH, 12.0 + i * 5.2, 64.0, group=g)
    L.charmap(["bb", "bb"], 60, 5.6, 2.6, left=46.0, group=g)
    L.charmap(["pppppppp", "ptpptppt", "pppppppp"], 42, D2X, D2Y,
              drops={(0, 1): "FireBall", (2, 6): "MultiBallPowerUp", (1, 4): "ExtraLife"})
    L.brick(STEEL, 8.0, 60.0)
    L.brick(STEEL, 8.0, 57.0)
    levels.append(L)

    L = Level("Gearwheel", "A ring of girders turns about its hub.", 1, 2, speed=36, maxspeed=125)
    g = L.turn(CENTRE_X, 52.0, 9.0)
    L.ring(TOUGH, CENTRE_X, 52.0, 11.0, 12, group=g, drops={0: "GunPad", 6: "MultiBallPowerUp"})
    L.ring(PLAIN, CENTRE_X, 52.0, 6.0, 6, group=g, start=0.0)
    L.brick(ORB, CENTRE_X, 52.0, drop="Score50000")
    for x, y in ((7.0, 68.0), (55.5, 68.0), (7.0, 36.0), (55.5, 36.0)):
        L.brick(STEEL, x, y)
        L.brick(CUBE, x, y - 3.5)
    levels.append(L)

    L = Level("Furnace", "Stoke it from below; it burns from within.", 2, 0, speed=37, maxspeed=125)
    L.charmap(["s.bbbbbbb.s",
               "s.bpbpbpb.s",
               "s.ppppppp.s",
               "s.ccccccc.s",
               "s.........s",
               "sss.....sss"], 66, D2X * 0.95, 3.0,
              drops={(2, 5): "MultiBallPowerUp", (3, 2): "HeavyBall", (3, 8): "Barrier"})
    # Nothing over the steel columns: a brick there, between the column, the
    # side wall and the roof, is reached only by a lucky bounce.
    L.charmap([".ppp...ppp."], 70, D2X * 0.95, D2Y, drops={(0, 1): "SlowmoBalls"})
    levels.append(L)

    L = Level("Ramps", "Zigzag down the ramps; the bar slides below.", 3, 1, speed=37, maxspeed=125)
    L.charmap(["w.w.w.w.w",
               ".m.m.m.m.",
               "w.w.w.w.w"], 68, D2X, 4.2, drops={(1, 3): "MultiBallPowerUp", (0, 4): "FireBall"})
    L.charmap(["cppcppcppc", "pttpttpttp"], 57, D2X, D2Y, drops={(1, 0): "GunPad", (1, 9): "EnlargePad"})
    g = L.slide(14.0, 0.0, 6.0)
    for x in column_x(4, 5.6):
        L.brick(STEEL, x, 46.0, group=g)
    levels.append(L)

    L = Level("Assembly Line", "A wheel turns on a carriage that runs the line.", 4, 2, speed=37, maxspeed=130)
    carriage = L.slide_node(12.0, 0.0, 8.0)
    body = L.group_on(carriage)
    L.charmap(["ppppp", "ptttp"], 48, D2X, D2Y, group=body, drops={(0, 2): "MultiBallPowerUp"})
    wheel = L.group_on(L.turn_node(CENTRE_X, 59.0, 4.0, parent=carriage))
    L.ring(PLAIN, CENTRE_X, 59.0, 6.0, 8, group=wheel, drops={4: "GunPad"})
    L.brick(CUBE, CENTRE_X, 59.0, group=body)
    L.charmap(["tttttttttt", "pppppppppp"], 71, D2X, D2Y, drops={(1, 0): "ExtraLife", (1, 9): "FireBall"})
    levels.append(L)

    L = Level("Foundry Heart", "The rivet ring turns; strike through its gaps.", 5, 0, speed=38, maxspeed=130)
    g = L.turn(CENTRE_X, 52.0, 12.0, clockwise=True)
    L.ring(STEEL, CENTRE_X, 52.0, 14.0, 16, group=g, skip=(0, 1, 8, 9))
    L.ring(BOMB, CENTRE_X, 52.0, 9.0, 6, tangent=True)
    L.charmap(["ccc", "ctc", "ccc"], 55, 2.6, 3.0, drops={(1, 1): "Score50000"})
    L.charmap(["pppppppppp", "tttttttttt"], 30 + 2.6, D2X, D2Y,
              drops={(0, 2): "MultiBallPowerUp", (0, 7): "GunPad", (1, 5): "FireBall"})
    L.charmap(["pp......pp", "pp......pp"], 71, D2X, D2Y)
    levels.append(L)
    return levels


# ------------------------------------------------------------------- Orbits
def orbits():
    levels = []

    L = Level("First Light", "A ring of orbs round a quiet core.", 0, 2, speed=34)
    L.ring(ORB, CENTRE_X, 54.0, 13.0, 16, tangent=False, drops={0: "EnlargePad", 8: "MultiBallPowerUp"})
    L.charmap(["ppp", "ptp", "ppp"], 57, D1X, D1Y, drops={(1, 1): "BonusScore"})
    levels.append(L)

    L = Level("Satellites", "Moons circle a tough planet.", 1, 0, speed=35)
    L.charmap([".ttt.", "ttttt", ".ttt."], 58, D1X, D1Y, drops={(1, 2): "FireBall"})
    for i, (start, cy) in enumerate(((0.0, 55.0), (120.0, 55.0), (240.0, 55.0))):
        x = CENTRE_X + 17.0 * math.cos(math.radians(start))
        y = cy + 12.0 * math.sin(math.radians(start))
        g = L.path(L.orbit_points(17.0, 8, start, ry=12.0), 6.0)
        L.brick(ORB, x, y, group=g, drop=("MultiBallPowerUp", "GunPad", "BonusScore")[i])
        L.brick(CUBE, x + 3.0, y, group=g)
    L.charmap(["ppppppppppp"], 34, D1X, D1Y)
    levels.append(L)

    L = Level("Spiral", "Follow the arm in to the middle.", 2, 1, speed=35)
    for i in range(26):
        a = 30.0 * i
        r = 26.0 - 0.85 * i
        x = CENTRE_X + r * math.cos(math.radians(a))
        y = 48.0 + 0.8 * r * math.sin(math.radians(a))
        kind = ORB if i % 5 == 4 else (TOUGH if i > 18 else PLAIN)
        L.brick(kind, x, y, turn=a + 90.0, drop={0: "SlowmoBalls", 12: "MultiBallPowerUp", 25: "Score20000"}.get(i, ""))
    levels.append(L)

    L = Level("Twin Stars", "Two wheels turn against each other.", 3, 2, speed=35)
    a = L.turn(18.0, 52.0, 7.0)
    b = L.turn(44.5, 52.0, 7.0, clockwise=True)
    L.ring(PLAIN, 18.0, 52.0, 9.0, 10, group=a, drops={0: "MultiBallPowerUp"})
    L.ring(PLAIN, 44.5, 52.0, 9.0, 10, group=b, drops={5: "GunPad"})
    L.brick(ORB, 18.0, 52.0, drop="BonusScore")
    L.brick(ORB, 44.5, 52.0, drop="BonusScore")
    L.charmap(["ttttttttttt"], 68, D1X, D1Y, drops={(0, 5): "ExtraLife"})
    levels.append(L)

    L = Level("Eclipse", "Steel covers the sun; the crescent slides past.", 4, 0, speed=36)
    L.ring(STEEL, CENTRE_X, 56.0, 8.5, 10, tangent=True, start=72.0, skip=(0, 9, 4, 5))
    L.ring(GLASS, CENTRE_X, 56.0, 12.0, 14)
    L.charmap(["ppp", "pop", "ppp"], 59, D1X, D1Y, drops={(1, 1): "FireBall"})
    g = L.slide(9.0, 0.0, 7.0)
    for i in range(7):
        a = 120.0 + 20.0 * i
        L.brick(TOUGH if i in (0, 6) else PLAIN, CENTRE_X + 20.0 * math.cos(math.radians(a)) + 4.0,
                44.0 + 20.0 * math.sin(math.radians(a)), turn=a - 90.0, group=g,
                drop="MultiBallPowerUp" if i == 3 else "")
    L.charmap(["c.c.c.c.c.c"], 36, D1X, D1Y)
    levels.append(L)

    L = Level("Comet", "Hit the head and its tail of fire follows.", 5, 1, speed=36)
    g = L.path([(0, 0), (-14, -6), (-22, 2), (-14, 8), (0, 4), (10, -4), (4, -10), (-4, -4)], 10.0)
    L.charmap(["bb", "bb"], 62, 4.4, 2.4, left=40.0, group=g, drops={(0, 0): "Score20000"})
    for i in range(5):
        L.brick(GLASS, 36.0 - 4.6 * i, 63.0 + 1.2 * i, group=g)
    L.charmap(["ppppppppppp", "tpppptppppt", "ppppppppppp"], 46, D1X, D1Y,
              drops={(0, 2): "MultiBallPowerUp", (2, 8): "GunPad", (1, 5): "Barrier"})
    levels.append(L)

    L = Level("Galaxy", "Arms wheel round a bright core.", 0, 2, speed=36)
    g = L.turn(CENTRE_X, 53.0, 10.0)
    for arm in range(3):
        for i in range(5):
            a = 120.0 * arm + 28.0 * i
            r = 3.5 + 3.0 * i
            L.brick(PLAIN if i < 4 else ORB, CENTRE_X + r * math.cos(math.radians(a)),
                    53.0 + r * math.sin(math.radians(a)), turn=a, group=g,
                    drop="MultiBallPowerUp" if (arm == 1 and i == 4) else "")
    L.brick(TOUGH, CENTRE_X, 53.0, drop="FireBall")
    L.ring(CUBE, CENTRE_X, 53.0, 20.0, 18, tangent=False, skip=(8, 9, 10), drops={0: "GunPad"})
    levels.append(L)

    L = Level("Saturn", "The ring sways; the planet stands.", 1, 0, speed=37)
    L.charmap([".ccc.", "ccccc", "cctcc", "ccccc", ".ccc."], 60, 2.6, 2.6, drops={(2, 2): "ExtraLife"})
    g = L.swing(CENTRE_X, 54.8, 12.0, 6.0)
    for i in range(10):
        x = CENTRE_X + (i - 4.5) * 5.2
        if abs(i - 4.5) < 1:
            continue
        L.brick(TOUGH if i in (0, 9) else PLAIN, x, 54.8 - 0.25 * (x - CENTRE_X), turn=-14.0, group=g,
                drop={1: "MultiBallPowerUp", 8: "FireBall"}.get(i, ""))
    L.charmap(["o.o.o.o.o.o"], 38, D1X, D1Y)
    L.charmap(["ppppppppppp"], 70, D1X, D1Y, drops={(0, 0): "GunPad"})
    levels.append(L)

    L = Level("Binary Pulsar", "Two stars circle each other as the pair turns.", 2, 1, speed=37)
    pair = L.turn_node(CENTRE_X, 54.0, 9.0)
    for i, start in enumerate((0.0, 180.0)):
        g = L.group_on(L.turn_node(CENTRE_X + (9.0 if i == 0 else -9.0), 54.0, 3.0, parent=pair,
                                   clockwise=True))
        cx = CENTRE_X + (9.0 if i == 0 else -9.0)
        L.ring(PLAIN, cx, 54.0, 4.5, 6, group=g, drops={0: ("MultiBallPowerUp", "GunPad")[i]})
        L.brick(ORB, cx, 54.0, group=g)
    L.charmap(["s.........s", "ttttttttttt"], 71, D1X, D1Y, drops={(1, 5): "Score50000"})
    L.charmap(["p.p.p.p.p.p", ".b.b.b.b.b."], 38, D1X, D1Y, drops={(0, 0): "SmallBall"})
    levels.append(L)

    L = Level("Event Horizon", "All falls toward the middle. Do not follow it.", 3, 2, speed=38)
    g = L.turn(CENTRE_X, 52.0, 11.0, clockwise=True)
    L.ring(STEEL, CENTRE_X, 52.0, 15.0, 18, group=g, skip=(0, 1, 6, 7, 12, 13))
    g2 = L.turn(CENTRE_X, 52.0, 7.0)
    L.ring(TOUGH, CENTRE_X, 52.0, 9.5, 10, group=g2, drops={0: "MultiBallPowerUp", 5: "FireBall"})
    L.charmap(["cbc", "btb", "cbc"], 55, 2.8, 3.0, drops={(1, 1): "ExtraLife"})
    L.charmap(["ppppppppppp", "ooooooooooo"], 32, D1X, D1Y, drops={(0, 5): "GunPad", (1, 0): "CrazyBall"})
    levels.append(L)
    return levels


# --------------------------------------------------------------- Storm Front
def storm():
    levels = []

    L = Level("Drizzle", "Slanting rain under a grey sky.", 4, 1, speed=37, maxspeed=130)
    L.charmap(["gggggggggg", ".gggggggg."], 71, D2X, 2.0)
    for col in range(9):
        for row in range(4):
            x = 8.0 + col * 5.8 - row * 1.6
            y = 62.0 - row * 5.0 - (col % 3) * 1.5
            L.brick(TOUGH if row == 0 else PLAIN, x, y, turn=65.0,
                    drop={(4, 2): "MultiBallPowerUp", (1, 3): "GunPad", (7, 1): "EnlargePad"}.get((col, row), ""))
    levels.append(L)

    L = Level("Gust", "The flags flap in the wind.", 5, 2, speed=37, maxspeed=130)
    # The top flag low enough for its tip to stay under the roof.
    for i, y in enumerate((64.0, 55.0, 46.0)):
        g = L.swing(6.0, y, 10.0, 3.0 + i)
        for k in range(9):
            L.brick(TOUGH if k == 8 else PLAIN, 10.5 + k * 5.4, y, group=g,
                    drop={(0, 4): "MultiBallPowerUp", (1, 8): "GunPad", (2, 2): "FireBall"}.get((i, k), ""))
        L.brick(STEEL, 6.0, y + 2.5)
    levels.append(L)

    L = Level("Hailstones", "Hard pearls in a cold cloud.", 0, 0, speed=38, maxspeed=130)
    L.charmap(["o.o.o.o.o.o",
               ".c.o.c.o.c.",
               "o.t.o.t.o.o",
               ".o.c.o.c.o.",
               "o.o.o.o.o.o"], 68, 5.2, 4.0,
              drops={(2, 4): "MultiBallPowerUp", (0, 0): "FireBall", (4, 10): "GunPad", (3, 5): "SpeedyBalls"})
    L.charmap(["gggggggggg"], 72, D2X, D2Y)
    levels.append(L)

    L = Level("Lightning", "Strike the bolt and it strikes back.", 1, 1, speed=38, maxspeed=130)
    bolt = [(40, 70), (36, 66), (32, 62), (36, 58), (32, 54), (28, 50), (24, 46), (28, 42)]
    for i, (x, y) in enumerate(bolt):
        L.brick(BOMB, x, y, turn=45.0 if i % 3 != 2 else -45.0, drop="Score20000" if i == 7 else "")
    L.charmap(["ss......ss"], 71, D2X, D2Y)
    L.charmap(["pp......pp", "tt......tt", "pp......pp"], 62, D2X, D2Y,
              drops={(0, 1): "MultiBallPowerUp", (2, 9): "GunPad"})
    L.charmap(["pp......pp", "tt......tt"], 44, D2X, D2Y, drops={(0, 0): "FireBall"})
    levels.append(L)

    L = Level("Squall Line", "Five rows, five winds.", 2, 2, speed=38, maxspeed=130)
    for i in range(5):
        # Each row's ends stay off the side walls.
        g = L.slide(3.0 + 0.8 * i, 0.0, 2.5 + 0.7 * i, phase=(i % 2 == 0))
        L.charmap(["ptppcpptp" if i % 2 else "pppoppppp"], 68 - i * 4.5, D2X, D2Y, group=g,
                  drops={(0, 4): ("MultiBallPowerUp", "GunPad", "EnlargePad", "SlowMotion", "FireBall")[i]})
    levels.append(L)

    L = Level("Eye of the Storm", "Calm inside, a wall of wind around.", 3, 0, speed=38, maxspeed=135)
    g = L.turn(CENTRE_X, 52.0, 8.0)
    L.ring(TOUGH, CENTRE_X, 52.0, 15.0, 14, group=g, skip=(0, 7), drops={3: "MultiBallPowerUp", 10: "GunPad"})
    g2 = L.turn(CENTRE_X, 52.0, 12.0, clockwise=True)
    L.ring(ORB, CENTRE_X, 52.0, 20.0, 10, group=g2, tangent=False, drops={5: "FireBall"})
    L.charmap(["ppp", "pgp", "ppp"], 55, D2X, D2Y, drops={(1, 0): "ExtraLife"})
    levels.append(L)

    L = Level("Tornado", "The funnel writhes; it is widest at the top.", 4, 1, speed=39, maxspeed=135)
    for i in range(6):
        width = 9 - i
        g = L.slide(1.5 + 0.8 * i, 0.0, 2.0 + 0.3 * i, phase=(i % 2 == 1))
        row = "".join("t" if (k == 0 or k == width - 1) else ("c" if k % 3 == 1 else "p") for k in range(width))
        L.charmap([row], 70 - i * 4.0, D2X, D2Y, group=g,
                  drops={(0, width // 2): ("MultiBallPowerUp", "GunPad", "FireBall", "EnlargePad", "", "Score50000")[i]}
                  if i != 4 else None)
    L.charmap(["g.g.g.g.g.g"], 40, D2X, D2Y)
    levels.append(L)

    L = Level("Thunderhead", "A dense cloud with a charge in its heart.", 5, 2, speed=39, maxspeed=135)
    L.charmap(["..ttttttt..",
               ".tpppppppt.",
               "tppbpcpbppt",
               "tpcpppppcpt",
               "tppbpcpbppt",
               ".tpppppppt.",
               "..ggggggg.."], 68, 5.2, 2.6,
              drops={(3, 5): "MultiBallPowerUp", (1, 1): "FireBall", (5, 9): "GunPad", (2, 5): "Barrier",
                     (4, 5): "MiniPad"})
    L.charmap(["w..w..w..w", ".........."], 44, D2X, D2Y)
    levels.append(L)

    L = Level("Cyclone", "Wheels within a wheel.", 0, 0, speed=40, maxspeed=135)
    big = L.turn_node(CENTRE_X, 53.0, 12.0)
    body = L.group_on(big)
    L.ring(PLAIN, CENTRE_X, 53.0, 5.0, 6, group=body, drops={0: "MultiBallPowerUp"})
    for i, a in enumerate((90.0, 210.0, 330.0)):
        cx = CENTRE_X + 13.0 * math.cos(math.radians(a))
        cy = 53.0 + 13.0 * math.sin(math.radians(a))
        g = L.group_on(L.turn_node(cx, cy, 4.0, parent=big, clockwise=True))
        L.ring(PLAIN, cx, cy, 4.5, 5, group=g, drops={0: ("GunPad", "FireBall", "ExtraLife")[i]})
        L.brick(ORB, cx, cy, group=g)
    L.charmap(["ss.......ss"], 32, D1X, D1Y)
    levels.append(L)

    L = Level("Tempest", "Everything the sky can throw at you.", 1, 2, speed=40, maxspeed=140)
    L.charmap(["tttttttttt", "pbppbppbpp"], 71, D2X, D2Y, drops={(1, 0): "Score50000"})
    left = L.slide(0.0, 5.0, 4.0)
    right = L.slide(0.0, 5.0, 4.0, phase=True)
    for y in (58.0, 55.4, 52.8):
        L.brick(STEEL, 8.0, y, group=left)
        L.brick(STEEL, 54.5, y, group=right)
    g = L.swing(CENTRE_X, 66.0, 25.0, 5.0)
    L.charmap(["cpc", "ptp", "cpc"], 60, D2X, D2Y, group=g, drops={(1, 1): "MultiBallPowerUp"})
    L.charmap(["w.ppppp.m"], 48, D2X, D2Y, drops={(0, 4): "FireBall"})
    g2 = L.slide(10.0, 0.0, 3.0)
    L.charmap(["ttoooott"], 42, D2X, D2Y, group=g2, drops={(0, 0): "GunPad", (0, 7): "ExtraLife"})
    L.charmap(["g.g.g.g.g.g"], 36, D2X, D2Y)
    levels.append(L)
    return levels


# The hand-written levels' titles and description lines.
KEPT_TEXTS = {
    "data/levels/level01.lvl": ("First Bricks", "Break every brick to move on."),
    "data/levels/level02.lvl": ("On the Move", "Two rows slide to and fro under a tough one."),
    "data/levels/level03.lvl": ("Rolling Mill", "Three rows in a steel frame; two bumpers below."),
}

PACKS = [
    # (pack name, folder, description, hand-written levels first, generated levels)
    ("Foundations", "foundations", DESC1, ["data/levels/level01.lvl", "data/levels/level02.lvl"], foundations),
    ("Ironworks", "ironworks", DESC2, ["data/levels/level03.lvl"], ironworks),
    ("Orbits", "orbits", DESC1, [], orbits),
    ("Storm Front", "storm", DESC2, [], storm),
]


def main():
    entries = []
    for pack, folder, description, kept, make in PACKS:
        names = list(kept)
        for name in kept:
            retitle(name, *KEPT_TEXTS[name])
        os.makedirs(os.path.join("data", "levels", folder), exist_ok=True)
        for i, level in enumerate(make()):
            name = "data/levels/%s/%02d.lvl" % (folder, len(kept) + i + 1)
            with open(name, "w", newline="\n") as f:
                f.write(level.xml())
            names.append(name)
        for i, name in enumerate(names):
            entries.append((description if i == 0 else "", name, pack if i == 0 else ""))
    lines = ["<xml>", "   <level_list>", "      <levels>"]
    for game, name, pack in entries:
        lines.append('         <level game="%s"  hasScreenshot=0.0000  name="%s"  pack="%s" />' % (game, name, pack))
    lines += ["      </levels>", "   </level_list>", "</xml>"]
    with open(os.path.join("data", "Levels.xml"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
