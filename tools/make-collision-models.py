#!/usr/bin/env python3
"""Writes the brick collision models as Milkshape 3D ASCII text.

Run from the repository root: python3 tools/make-collision-models.py
The output is committed under data/models/collision/, so the files a reader
sees are the files the game loads. Every face is wound counter-clockwise seen
from outside, so its plane normal points outwards.
"""
import os

OUT = os.path.join("data", "models", "collision")


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def unit(v):
    n = sum(x * x for x in v) ** 0.5
    return tuple(x / n for x in v)


def write_model(name, vertices, faces, comment):
    """faces: polygons as lists of vertex indices, counter-clockwise from outside."""
    triangles = []
    normals = []
    for face in faces:
        a, b, c = (vertices[i] for i in face[:3])
        normals.append(unit(cross(sub(b, a), sub(c, a))))
        n = len(normals) - 1
        for k in range(1, len(face) - 1):
            triangles.append((face[0], face[k], face[k + 1], n))
    lines = [
        "// MilkShape 3D ASCII",
        "// " + comment,
        "",
        "Frames: 30",
        "Frame: 1",
        "",
        "Meshes: 1",
        '"%s" 0 -1' % name,
        str(len(vertices)),
    ]
    for v in vertices:
        lines.append("0 %f %f %f 0.000000 0.000000 -1" % v)
    lines.append(str(len(normals)))
    for n in normals:
        lines.append("%f %f %f" % n)
    lines.append(str(len(triangles)))
    for t in triangles:
        lines.append("0 %d %d %d %d %d %d 1" % (t[0], t[1], t[2], t[3], t[3], t[3]))
    lines += ["", "Materials: 0", "", "Bones: 0", "GroupComments: 0", "MaterialComments: 0",
              "BoneComments: 0", "ModelComment: 0", ""]
    with open(os.path.join(OUT, name + ".txt"), "w", newline="\n") as f:
        f.write("\n".join(lines))


def main():
    os.makedirs(OUT, exist_ok=True)
    # A cube with corners at +-1: six faces, twelve edges.
    cube = [(x, y, z) for z in (-1.0, 1.0) for y in (-1.0, 1.0) for x in (-1.0, 1.0)]
    # index = x + 2y + 4z with x, y, z in {0, 1}
    cube_faces = [
        [4, 5, 7, 6],  # front  z = +1
        [1, 0, 2, 3],  # back   z = -1
        [5, 1, 3, 7],  # right  x = +1
        [0, 4, 6, 2],  # left   x = -1
        [6, 7, 3, 2],  # top    y = +1
        [0, 1, 5, 4],  # bottom y = -1
    ]
    write_model("cube", cube, cube_faces, "Collision cube, corners at +-1 (half extents 1, 1, 1)")

    # A wedge: a ramp rising from right to left, 4 wide, 2 high, 2 deep; a
    # triangular prism with five faces and nine edges.
    wedge = [(-2.0, -1.0, 1.0), (2.0, -1.0, 1.0), (-2.0, 1.0, 1.0),
             (-2.0, -1.0, -1.0), (2.0, -1.0, -1.0), (-2.0, 1.0, -1.0)]
    wedge_faces = [
        [0, 1, 2],     # front z = +1
        [4, 3, 5],     # back  z = -1
        [3, 4, 1, 0],  # bottom y = -1
        [3, 0, 2, 5],  # left  x = -2
        [1, 4, 5, 2],  # slope
    ]
    write_model("wedge", wedge, wedge_faces, "Collision wedge, x -2..2, y -1..1, z -1..1, sloping down to +x")


if __name__ == "__main__":
    main()
