#!/usr/bin/env python3
"""Writes the waving arm: a skinned, animated Milkshape 3D ASCII model and the
static pedestal it stands on.

Run from the repository root: python3 tools/make-arm-model.py
The output is committed under data/models/arm/, so the files a reader sees
are the files the game loads. The arm is three boxes stacked along +y, one
per bone (shoulder, elbow, wrist); each box's vertices follow its own bone.
Frames 1 to 31 sway the arm gently ("idle"), frames 31 to 61 wave it
("wave"); the animation file names those ranges.
"""
import os

OUT = os.path.join("data", "models", "arm")

SEGMENT = 2.0  # height of one box
HALF = 0.3     # half width of a box

# (name, parent, offset from the parent, rotation keys as (time, angle about z))
BONES = [
    ("shoulder", "", (0.0, 0.0, 0.0), [(1, 0.0), (16, 0.15), (31, 0.0), (46, 0.6), (61, 0.0)]),
    ("elbow", "shoulder", (0.0, SEGMENT, 0.0), [(1, 0.0), (16, 0.1), (31, 0.0), (46, 0.7), (61, 0.0)]),
    ("wrist", "elbow", (0.0, SEGMENT, 0.0), [(1, 0.0), (16, 0.1), (31, 0.0), (46, 0.8), (61, 0.0)]),
]

# The six faces of a unit box as (normal, four corners counter-clockwise
# seen from outside), corners in [0, 1]^3.
FACES = [
    ((1, 0, 0), [(1, 0, 0), (1, 1, 0), (1, 1, 1), (1, 0, 1)]),
    ((-1, 0, 0), [(0, 0, 0), (0, 0, 1), (0, 1, 1), (0, 1, 0)]),
    ((0, 1, 0), [(0, 1, 0), (0, 1, 1), (1, 1, 1), (1, 1, 0)]),
    ((0, -1, 0), [(0, 0, 0), (1, 0, 0), (1, 0, 1), (0, 0, 1)]),
    ((0, 0, 1), [(0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)]),
    ((0, 0, -1), [(0, 0, 0), (0, 1, 0), (1, 1, 0), (1, 0, 0)]),
]
UV = [(0, 1), (1, 1), (1, 0), (0, 0)]


def box(low, high, bone, vertices, normals, triangles):
    """Appends a box from low to high, every vertex on `bone`."""
    for normal, corners in FACES:
        n = len(normals)
        normals.append(normal)
        first = len(vertices)
        for (cx, cy, cz), (u, v) in zip(corners, UV):
            p = tuple(lo + c * (hi - lo) for lo, hi, c in zip(low, high, (cx, cy, cz)))
            vertices.append((p, (u, v), bone))
        triangles.append((first, first + 1, first + 2, n))
        triangles.append((first, first + 2, first + 3, n))


def group(name, vertices, normals, triangles):
    lines = ['"%s" 0 -1' % name, str(len(vertices))]
    for (x, y, z), (u, v), bone in vertices:
        lines.append("0 %f %f %f %f %f %d" % (x, y, z, u, v, bone))
    lines.append(str(len(normals)))
    lines += ["%f %f %f" % n for n in normals]
    lines.append(str(len(triangles)))
    lines += ["0 %d %d %d %d %d %d 1" % (a, b, c, n, n, n) for a, b, c, n in triangles]
    return lines


def write(name, lines):
    with open(os.path.join(OUT, name), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def arm():
    vertices, normals, triangles = [], [], []
    for i in range(len(BONES)):
        y = i * SEGMENT
        box((-HALF, y, -HALF), (HALF, y + SEGMENT, HALF), i, vertices, normals, triangles)
    lines = ["// MilkShape 3D ASCII", "// The waving arm: three boxes on three bones", "",
             "Frames: 61", "Frame: 1", "", "Meshes: 1"]
    lines += group("arm", vertices, normals, triangles)
    lines += ["", "Materials: 0", "", "Bones: %d" % len(BONES)]
    for name, parent, (x, y, z), keys in BONES:
        lines += ['"%s"' % name, '"%s"' % parent, "8 %f %f %f 0.000000 0.000000 0.000000" % (x, y, z)]
        lines += ["2", "1 0.000000 0.000000 0.000000", "61 0.000000 0.000000 0.000000"]
        lines.append(str(len(keys)))
        lines += ["%d 0.000000 0.000000 %f" % (t, a) for t, a in keys]
    write("arm.txt", lines)


def pedestal():
    vertices, normals, triangles = [], [], []
    box((-1.0, -0.5, -1.0), (1.0, 0.0, 1.0), -1, vertices, normals, triangles)
    lines = ["// MilkShape 3D ASCII", "// The arm's pedestal; its group name finds its mesh configuration", "",
             "Frames: 1", "Frame: 1", "", "Meshes: 1"]
    lines += group("data/models/arm/pedestal", vertices, normals, triangles)
    lines += ["", "Materials: 0", "", "Bones: 0"]
    write("pedestal.txt", lines)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    arm()
    pedestal()
