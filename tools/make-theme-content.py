#!/usr/bin/env python3
"""Writes the default theme and the models and shaders it names.

Run from the repository root: python3 tools/make-theme-content.py
The output is committed under data/, so the files a reader sees are the files
the game loads:
  data/themes/default/theme.xml       the theme both game descriptions name
  data/models/bricks/, balls/, items/, projectiles/, drunk/
                                      Milkshape 3D ASCII models and their .hi files
  data/models/shaders/                one flat-colour shader per colour and shade,
                                      and the two shaders every brick is drawn with
  data/models/bricks/palette_*.tex    the brick palette textures (their pictures are
                                      drawn by make-textures from tools/brick-palette.txt)
  data/backgrounds/default/           the backdrops levels choose by number
  data/pad/droid/                     the droid
  data/particle/effects/              the particle effects: one-shot sprite emitters

Every model is cut into up to three groups by the direction its faces look:
the front ("face"), upward faces ("lit") and the sides and undersides
("shade"). Drawn without a light each group has its own shade of the part's
colour; the backdrops carry the scene's light, and lit, the part's colour is
the material that the face normals shade. Every face is wound
counter-clockwise seen from outside.

Bricks are the exception: a field holds up to two thousand of them, and every
mesh is one draw, so each brick is a single mesh whose faces take their
colour and shade from a texel of the brick palette.
"""
import math
import os

ROOT = "data"
SHADERS = "data/models/shaders"
# The backdrops' texture scripts, which their shaders run when they load.
BACKDROP_SCRIPTS = ROOT + "/backgrounds/default/"

# Colour name -> (r, g, b) and how it is drawn: "solid", "glass" (see-through)
# or "glow" (added onto what is behind, for flames and flashes).
PALETTE = {
    "blue": ((60, 110, 230), "solid"),
    "orange": ((245, 140, 35), "solid"),
    "amber": ((255, 200, 90), "solid"),
    "rust": ((170, 60, 30), "solid"),
    "steel": ((150, 155, 165), "solid"),
    "iron": ((70, 72, 82), "solid"),
    "glass": ((120, 220, 255), "glass"),
    "green": ((50, 190, 70), "solid"),
    "red": ((205, 30, 30), "solid"),
    "black": ((35, 35, 40), "solid"),
    "yellow": ((235, 210, 40), "solid"),
    "ochre": ((160, 120, 30), "solid"),
    "magenta": ((200, 60, 200), "solid"),
    "plum": ((120, 40, 130), "solid"),
    "silver": ((215, 218, 228), "solid"),
    "fire": ((255, 95, 20), "solid"),
    "acid": ((130, 255, 50), "solid"),
    "white": ((245, 245, 245), "solid"),
    "gold": ((240, 190, 40), "solid"),
    "violet": ((140, 90, 240), "solid"),
    "teal": ((30, 170, 160), "solid"),
    "flame": ((255, 150, 40), "glow"),
    "spark": ((255, 240, 160), "glow"),
    "plasma": ((120, 200, 255), "glow"),
    "toxic": ((150, 255, 80), "glow"),
    "ember": ((255, 80, 30), "glow"),
    "smoke": ((180, 180, 190), "glass"),
}
SHADES = {"face": 1.0, "lit": 1.3, "shade": 0.62}
GROUP_ORDER = ("face", "lit", "shade")


def shader_path(colour, shade):
    return "%s/%s_%s.shader" % (SHADERS, colour, shade)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(text)


def write_shaders():
    for colour, (rgb, mode) in sorted(PALETTE.items()):
        for shade, factor in SHADES.items():
            r, g, b = (min(255, int(round(c * factor))) for c in rgb)
            if mode == "solid":
                # Without a light the face colour is drawn flat; with the
                # scene's light the part's own colour is the material and the
                # face normals shade it.
                text = ("// %s, %s faces: flat colour without a light, lit by one light; depth tested.\n"
                        "SHADER_BEGIN\nTYPE ENTITY\n"
                        "SHADER_BEGIN\n{\n"
                        "  { EnableVertexArray  Blend one zero }\n"
                        "  { SetVertexArray mesh.coords }\n  { SetStaticColor %d %d %d 255  EnableStaticColor  Draw }\n"
                        "  { DisableVertexArray }\n}\n"
                        "SHADER_END\n"
                        "SHADER_BEGIN\n{\n"
                        "  { EnableVertexArray  EnableNormalArray  Blend one zero  Enable lighting  EnableLight 0\n"
                        "    MaterialAmbient %d %d %d 255  MaterialDiffuse %d %d %d 255\n"
                        "    MaterialSpecular 60 60 60 255  MaterialShininess 24 }\n"
                        "  { SetVertexArray mesh.coords  SetNormalArray mesh.normals }\n  { Draw }\n"
                        "  { DisableVertexArray  DisableNormalArray  DisableLight 0  Disable lighting }\n}\n"
                        "SHADER_END\n"
                        "SHADER_END\n") % ((colour, shade, r, g, b) + tuple(rgb) * 2)
            elif mode == "glass":
                text = ("// %s, %s faces: see-through, drawn after the solid meshes.\n"
                        "SHADER_BEGIN\nTYPE ENTITY\nPASS TRANSPARENT_MESH\n{\n"
                        "  { EnableVertexArray  Blend src_alpha one_minus_src_alpha }\n"
                        "  { SetVertexArray mesh.coords }\n  { SetStaticColor %d %d %d 120  EnableStaticColor  Draw }\n"
                        "  { DisableVertexArray  Blend one zero }\n}\n"
                        "SHADER_END\n") % (colour, shade, r, g, b)
            else:
                text = ("// %s, %s faces: glowing, added onto what lies behind.\n"
                        "SHADER_BEGIN\nTYPE ENTITY\nPASS PARTICLE\n{\n"
                        "  { EnableVertexArray  Blend src_alpha one }\n"
                        "  { SetVertexArray mesh.coords }\n  { SetStaticColor %d %d %d 200  EnableStaticColor  Draw }\n"
                        "  { DisableVertexArray  Blend one zero }\n}\n"
                        "SHADER_END\n") % (colour, shade, r, g, b)
            write(shader_path(colour, shade), text)


# ---------------------------------------------------------------- geometry

def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(v):
    n = math.sqrt(sum(x * x for x in v))
    return tuple(x / n for x in v) if n > 1e-12 else (0.0, 0.0, 1.0)


class Model:
    """Parts of one colour each; polygons counter-clockwise from outside.
    A textured part names its shader and maps each point to texture
    coordinates; it is one group whatever way its faces look."""

    def __init__(self):
        self.parts = []  # (colour or shader path, [polygon, ...], uv function or None)

    def add(self, colour, polygons):
        self.parts.append((colour, list(polygons), None))
        return self

    def add_textured(self, shader, polygons, uv):
        self.parts.append((shader, list(polygons), uv))
        return self

    def groups(self):
        """(colour, shade, triangles, uv) in a fixed order, empty groups left out."""
        out = []
        for colour, polygons, uv in self.parts:
            if uv:
                tris = []
                for poly in polygons:
                    n = unit(cross(sub(poly[1], poly[0]), sub(poly[2], poly[0])))
                    for k in range(1, len(poly) - 1):
                        tris.append((poly[0], poly[k], poly[k + 1], n))
                out.append((colour, None, tris, uv))
                continue
            by_shade = {s: [] for s in GROUP_ORDER}
            for poly in polygons:
                n = unit(cross(sub(poly[1], poly[0]), sub(poly[2], poly[0])))
                for k in range(1, len(poly) - 1):
                    by_shade[shade_of(n)].append((poly[0], poly[k], poly[k + 1], n))
            for shade in GROUP_ORDER:
                if by_shade[shade]:
                    out.append((colour, shade, by_shade[shade], None))
        return out


def shade_of(n):
    """The group a face looking along n falls into."""
    if n[1] > 0.45:
        return "lit"
    if n[1] < -0.45 or abs(n[0]) > 0.7:
        return "shade"
    return "face"


# ---------------------------------------------------------------- brick palette

# The colours bricks are made of, one column of the palette each; the rows
# are the face, top and side shades (bottom row first, as the texture's t
# runs). Texel centres are sampled exactly: the textures filter NEAREST.
BRICK_COLOURS = ("blue", "rust", "orange", "amber", "steel", "iron", "green", "red", "black", "yellow",
                 "ochre", "white", "plum", "magenta", "glass")
PALETTE_WIDTH, PALETTE_HEIGHT = 16, 4
BRICK_SHADER = SHADERS + "/brick.shader"
BRICK_GLSL_SHADER = SHADERS + "/brick_glsl.shader"
BRICK_PALETTE_SHADER = SHADERS + "/brick_palette.shader"
BRICK_GLSL_ARRAYS_SHADER = SHADERS + "/brick_glsl_arrays.shader"
BRICK_PALETTE_ARRAYS_SHADER = SHADERS + "/brick_palette_arrays.shader"
GLASS_BRICK_SHADER = SHADERS + "/glass_brick.shader"


def brick_arrays_comment(buffered):
    return ("// The bricks of one run are joined into world-space meshes drawn from vertex buffers.\n"
            if buffered else "// Each brick drawn on its own from client arrays, for drivers without vertex buffers.\n")


def brick_merge(buffered):
    return "MERGE true\n" if buffered else ""


def brick_arrays(buffered, lit):
    """The per-mesh list pointing the arrays at the mesh."""
    if buffered:
        return ("BindBuffer  BindElementBuffer  SetBufferedVertexArray  "
                + ("SetBufferedNormalArray  " if lit else "") + "SetBufferedTextureArray mesh.textureCoords1")
    return ("SetVertexArray mesh.coords  " + ("SetNormalArray mesh.normals  " if lit else "")
            + "SetTextureArray mesh.textureCoords1")


def brick_draw(buffered):
    return "BufferDraw" if buffered else "Draw"


def brick_unbind(buffered):
    return "UnbindBuffer  " if buffered else ""


def shaded(rgb, shade):
    return tuple(min(255, int(round(c * SHADES[shade]))) for c in rgb)


def palette_texel(colour, shade):
    column = BRICK_COLOURS.index(colour)
    row = GROUP_ORDER.index(shade)
    return ((column + 0.5) / PALETTE_WIDTH, (row + 0.5) / PALETTE_HEIGHT)


def write_brick_palette():
    """The palette's colours for make-textures, and the two textures and the
    two shaders bricks are drawn with."""
    lines = ["// Written by tools/make-theme-content.py; read by make-textures, which draws",
             "// data/models/bricks/palette_flat.png and palette_lit.png from it.",
             "// One palette column a line, left to right: the colour's name, its alpha",
             "// without a light, then red, green and blue of the colour itself and of its",
             "// face, top and side shades."]
    for colour in BRICK_COLOURS:
        rgb, mode = PALETTE[colour]
        alpha = 120 if mode == "glass" else 255
        values = [alpha] + list(rgb)
        for shade in GROUP_ORDER:
            values += list(shaded(rgb, shade))
        lines.append(colour + " " + " ".join(str(v) for v in values))
    write("tools/brick-palette.txt", "\n".join(lines) + "\n")
    for name, comment in (("flat", "each colour in its face, top and side shades, see-through for glass"),
                          ("lit", "each colour as it is, for the scene's light to shade")):
        write(ROOT + "/models/bricks/palette_%s.tex" % name,
              "// The brick palette, %s. One texel per colour and shade, sampled\n"
              "// at texel centres, so nothing is filtered or mipmapped.\n"
              "TEXTURE_BEGIN\nTYPE 2D\nFILE data/models/bricks/palette_%s.png\nX_WRAP CLAMP\nY_WRAP CLAMP\n"
              "MIN_FILTER NEAREST\nMAG_FILTER NEAREST\nTEXTURE_END\n" % (comment, name))
    # Where the driver runs GLSL, each vertex finds its colour in the palette
    # itself, so that no pixel samples a texture; elsewhere the palette is a
    # texture. Where it has vertex buffers, the bricks of a run are joined
    # into a few world-space meshes drawn from buffers (MERGE); the files
    # drawing each brick from client arrays remain for drivers without.
    choices = (("GLSL VERTEX_BUFFER_OBJECT", BRICK_GLSL_SHADER), ("GLSL", BRICK_GLSL_ARRAYS_SHADER),
               ("VERTEX_BUFFER_OBJECT", BRICK_PALETTE_SHADER), ("", BRICK_PALETTE_ARRAYS_SHADER))
    write(BRICK_SHADER,
          "// Every solid brick: one mesh whose faces take their colour from the brick palette,\n"
          "// by GLSL where the driver has it, else from the palette texture; from vertex\n"
          "// buffers, the bricks of one kind joined, where the driver has them.\n"
          + "".join("SHADER_TYPE_BEGIN\n%s  FILE %s\nSHADER_TYPE_END\n"
                    % ("  CAPABILITIES_BEGIN %s CAPABILITIES_END\n" % caps if caps else "", file)
                    for caps, file in choices))
    for file, buffered in ((BRICK_GLSL_SHADER, True), (BRICK_GLSL_ARRAYS_SHADER, False)):
        write(file,
              "// Every solid brick, by GLSL: the vertex programs read the palette colour that the\n"
              "// texture coordinate names. Without a light the face, top and side shades are drawn\n"
              "// flat; with the scene's light the colour is lit by the face normals as the\n"
              "// fixed-function light 0 would light a material of that colour. Depth tested.\n"
              + brick_arrays_comment(buffered) +
              "SHADER_BEGIN\nTYPE ENTITY\n" + brick_merge(buffered) +
              "SHADER_BEGIN\nLoadGLSL %s/brick_flat.vert %s/brick.frag\n{\n"
              "  { EnableVertexArray  EnableTextureArray  Blend one zero  EnableGLSL 0 }\n"
              "  { %s }\n  { %s }\n"
              "  { %sDisableVertexArray  DisableTextureArray  DisableGLSL 0 }\n}\n"
              "SHADER_END\n"
              "SHADER_BEGIN\nLoadGLSL %s/brick_lit.vert %s/brick.frag\n{\n"
              "  { EnableVertexArray  EnableNormalArray  EnableTextureArray  Blend one zero  EnableLight 0\n"
              "    MaterialSpecular 60 60 60 255  MaterialShininess 24  EnableGLSL 0 }\n"
              "  { %s }\n"
              "  { %s }\n"
              "  { %sDisableVertexArray  DisableNormalArray  DisableTextureArray  DisableLight 0  DisableGLSL 0 }\n}\n"
              "SHADER_END\n"
              "SHADER_END\n"
              % (SHADERS, SHADERS, brick_arrays(buffered, False), brick_draw(buffered), brick_unbind(buffered),
                 SHADERS, SHADERS, brick_arrays(buffered, True), brick_draw(buffered), brick_unbind(buffered)))
    write_brick_programs()
    # Lit, the material is half of white and the texture stage doubles the
    # product again: the palette colour times the light, as a material of
    # that colour gives, and bright faces are not cut off at the bare colour.
    for file, buffered in ((BRICK_PALETTE_SHADER, True), (BRICK_PALETTE_ARRAYS_SHADER, False)):
        write(file,
              "// Every solid brick, from the palette texture: one mesh whose faces take their colour\n"
              "// from the texel their texture coordinates name. Without a light the palette's face,\n"
              "// top and side shades are drawn flat; with the scene's light the colour is lit by the\n"
              "// face normals. Depth tested.\n"
              + brick_arrays_comment(buffered) +
              "SHADER_BEGIN\nTYPE ENTITY\n" + brick_merge(buffered) +
              "SHADER_BEGIN\nLoadTexture data/models/bricks/palette_flat.tex\n{\n"
              "  { EnableVertexArray  EnableTextureArray  Enable texture2d  BindTexture 0\n"
              "    SetTextureEnv texture_env_mode replace  Blend one zero }\n"
              "  { %s }\n  { %s }\n"
              "  { %sDisableVertexArray  DisableTextureArray  SetTextureEnv texture_env_mode modulate  Disable texture2d }\n}\n"
              "SHADER_END\n"
              "SHADER_BEGIN\nLoadTexture data/models/bricks/palette_lit.tex\n{\n"
              "  { EnableVertexArray  EnableNormalArray  EnableTextureArray  Enable texture2d  BindTexture 0\n"
              "    SetTextureEnv texture_env_mode combine  SetTextureEnv combine_rgb modulate  SetTextureEnv rgb_scale 2\n"
              "    Blend one zero  Enable lighting  EnableLight 0\n"
              "    MaterialAmbient 127.5 127.5 127.5 255  MaterialDiffuse 127.5 127.5 127.5 255\n"
              "    MaterialSpecular 60 60 60 255  MaterialShininess 24 }\n"
              "  { %s }\n"
              "  { %s }\n"
              "  { %sDisableVertexArray  DisableNormalArray  DisableTextureArray  DisableLight 0  Disable lighting\n"
              "    SetTextureEnv rgb_scale 1  SetTextureEnv texture_env_mode modulate  Disable texture2d }\n}\n"
              "SHADER_END\n"
              "SHADER_END\n"
              % (brick_arrays(buffered, False), brick_draw(buffered), brick_unbind(buffered),
                 brick_arrays(buffered, True), brick_draw(buffered), brick_unbind(buffered)))
    write(GLASS_BRICK_SHADER,
          "// The glass brick: one see-through mesh in the palette's glass shades, drawn after\n"
          "// the solid meshes.\n"
          "SHADER_BEGIN\nTYPE ENTITY\nPASS TRANSPARENT_MESH\nLoadTexture data/models/bricks/palette_flat.tex\n{\n"
          "  { EnableVertexArray  EnableTextureArray  Enable texture2d  BindTexture 0\n"
          "    SetTextureEnv texture_env_mode replace  Blend src_alpha one_minus_src_alpha }\n"
          "  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }\n  { Draw }\n"
          "  { DisableVertexArray  DisableTextureArray  SetTextureEnv texture_env_mode modulate  Disable texture2d\n"
          "    Blend one zero }\n}\n"
          "SHADER_END\n")

def glsl_colours(colours):
    return ",\n".join("    vec3(%.4f, %.4f, %.4f)" % tuple(c / 255.0 for c in rgb) for rgb in colours)


def write_brick_programs():
    """The brick GLSL programs, with the palette written into the vertex
    programs as constants."""
    count = len(BRICK_COLOURS)
    lookup = ("    // The palette column and row the texture coordinate names.\n"
              "    int column = clamp(int(gl_MultiTexCoord0.s * %d.0), 0, %d);\n"
              "    int row = clamp(int(gl_MultiTexCoord0.t * %d.0), 0, %d);\n"
              % (PALETTE_WIDTH, count - 1, PALETTE_HEIGHT, len(GROUP_ORDER) - 1))
    flat = [shaded(PALETTE[c][0], shade) for c in BRICK_COLOURS for shade in GROUP_ORDER]
    write(SHADERS + "/brick_flat.vert",
          "// Bricks without a light: the face, top and side shade of the palette colour, flat.\n"
          "// Written by tools/make-theme-content.py from the brick palette.\n"
          "#version 120\n"
          "const vec3 kShades[%d] = vec3[%d](\n%s);\n"
          "void main()\n{\n%s"
          "    gl_FrontColor = vec4(kShades[column * %d + row], 1.0);\n"
          "    gl_Position = ftransform();\n}\n"
          % (len(flat), len(flat), glsl_colours(flat), lookup, len(GROUP_ORDER)))
    base = [PALETTE[c][0] for c in BRICK_COLOURS]
    write(SHADERS + "/brick_lit.vert",
          "// Bricks in the scene's light: the palette colour as the material's ambient and\n"
          "// diffuse colour, lit by light 0 as fixed-function lighting does (the model's\n"
          "// ambient, the light's ambient, diffuse and specular, its attenuation and spot cone;\n"
          "// the viewer at infinity, specular added after clamping).\n"
          "// Written by tools/make-theme-content.py from the brick palette.\n"
          "#version 120\n"
          "const vec3 kColours[%d] = vec3[%d](\n%s);\n"
          "void main()\n{\n%s"
          "    vec3 colour = kColours[column];\n"
          "    vec4 eye = gl_ModelViewMatrix * gl_Vertex;\n"
          "    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);\n"
          "    vec4 position = gl_LightSource[0].position;\n"
          "    vec3 toLight = normalize(position.xyz);\n"
          "    float reach = 1.0;\n"
          "    if (position.w != 0.0) {\n"
          "        vec3 d = position.xyz - eye.xyz;\n"
          "        float distance = length(d);\n"
          "        toLight = distance > 0.0 ? d / distance : vec3(0.0, 0.0, 1.0);\n"
          "        float fall = gl_LightSource[0].constantAttenuation + gl_LightSource[0].linearAttenuation * distance\n"
          "            + gl_LightSource[0].quadraticAttenuation * distance * distance;\n"
          "        reach = fall > 0.0 ? 1.0 / fall : 1.0;\n"
          "        if (gl_LightSource[0].spotCutoff <= 90.0) {\n"
          "            float c = dot(-toLight, normalize(gl_LightSource[0].spotDirection));\n"
          "            reach *= c >= gl_LightSource[0].spotCosCutoff ? pow(max(c, 0.0), gl_LightSource[0].spotExponent) : 0.0;\n"
          "        }\n"
          "    }\n"
          "    float diffuse = max(dot(normal, toLight), 0.0);\n"
          "    vec3 lit = colour * (gl_LightModel.ambient.rgb\n"
          "        + reach * (gl_LightSource[0].ambient.rgb + diffuse * gl_LightSource[0].diffuse.rgb));\n"
          "    float shine = diffuse > 0.0\n"
          "        ? pow(max(dot(normal, normalize(toLight + vec3(0.0, 0.0, 1.0))), 0.0), gl_FrontMaterial.shininess) : 0.0;\n"
          "    vec3 specular = reach * shine * gl_LightSource[0].specular.rgb * gl_FrontMaterial.specular.rgb;\n"
          "    gl_FrontColor = vec4(min(lit, 1.0) + specular, 1.0);\n"
          "    gl_Position = ftransform();\n}\n"
          % (count, count, glsl_colours(base), lookup))
    write(SHADERS + "/brick.frag",
          "// Bricks: the colour the vertex program worked out, interpolated.\n"
          "#version 120\n"
          "void main()\n{\n    gl_FragColor = gl_Color;\n}\n")


class BrickModel:
    """Parts of one palette colour each, written as a single group whose
    triangles carry the texel of their colour and shade."""

    def __init__(self):
        self.parts = []

    def add(self, colour, polygons):
        self.parts.append((colour, list(polygons)))
        return self

    def groups(self):
        tris = []
        for colour, polygons in self.parts:
            for poly in polygons:
                n = unit(cross(sub(poly[1], poly[0]), sub(poly[2], poly[0])))
                texel = palette_texel(colour, shade_of(n))
                for k in range(1, len(poly) - 1):
                    tris.append((poly[0], poly[k], poly[k + 1], n, texel))
        return [("palette", "brick", tris, None)]

    def shader(self):
        return GLASS_BRICK_SHADER if all(c == "glass" for c, _ in self.parts) else BRICK_SHADER


def box(cx, cy, cz, hx, hy, hz):
    x0, x1, y0, y1, z0, z1 = cx - hx, cx + hx, cy - hy, cy + hy, cz - hz, cz + hz
    return [
        [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)],  # front
        [(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)],  # back
        [(x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0)],  # top
        [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)],  # bottom
        [(x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1)],  # right
        [(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)],  # left
    ]


def plate(cx, cy, cz, hx, hy, hz):
    """A box set into a brick's front: its back face, hidden inside the
    brick, is left out."""
    faces = box(cx, cy, cz, hx, hy, hz)
    return faces[:1] + faces[2:]


def stud(cx, cy, z, half, height):
    """A square pyramid standing on the plane z, its base hidden on the
    surface it stands on."""
    apex = (cx, cy, z + height)
    corners = [(cx - half, cy - half, z), (cx + half, cy - half, z), (cx + half, cy + half, z), (cx - half, cy + half, z)]
    return [[corners[k], corners[(k + 1) % 4], apex] for k in range(4)]


def bevel_box(cx, cy, cz, hx, hy, hz, b):
    """A box whose front edges are cut at 45 degrees by b."""
    x0, x1, y0, y1, z0, z1 = cx - hx, cx + hx, cy - hy, cy + hy, cz - hz, cz + hz
    zf = z1 - b
    polys = [
        [(x0 + b, y0 + b, z1), (x1 - b, y0 + b, z1), (x1 - b, y1 - b, z1), (x0 + b, y1 - b, z1)],
        [(x0 + b, y1 - b, z1), (x1 - b, y1 - b, z1), (x1, y1, zf), (x0, y1, zf)],
        [(x0, y0, zf), (x1, y0, zf), (x1 - b, y0 + b, z1), (x0 + b, y0 + b, z1)],
        [(x1 - b, y0 + b, z1), (x1, y0, zf), (x1, y1, zf), (x1 - b, y1 - b, z1)],
        [(x0, y0, zf), (x0 + b, y0 + b, z1), (x0 + b, y1 - b, z1), (x0, y1, zf)],
        [(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)],
        [(x0, y1, zf), (x1, y1, zf), (x1, y1, z0), (x0, y1, z0)],
        [(x0, y0, z0), (x1, y0, z0), (x1, y0, zf), (x0, y0, zf)],
        [(x1, y0, zf), (x1, y0, z0), (x1, y1, z0), (x1, y1, zf)],
        [(x0, y0, z0), (x0, y0, zf), (x0, y1, zf), (x0, y1, z0)],
    ]
    return polys


def sphere(cx, cy, cz, r, rings=10, segments=16, sy=1.0):
    def p(i, j):
        th = math.pi * i / rings
        ph = 2 * math.pi * j / segments
        return (cx + r * math.sin(th) * math.cos(ph), cy + r * sy * math.cos(th), cz + r * math.sin(th) * math.sin(ph))
    polys = []
    for i in range(rings):
        for j in range(segments):
            a, b, c, d = p(i, j), p(i + 1, j), p(i + 1, j + 1), p(i, j + 1)
            if i == 0:
                polys.append([a, c, b])
            elif i == rings - 1:
                polys.append([a, d, b])
            else:
                polys.append([a, d, c, b])
    return polys


def cylinder(cx, cy, cz, r, half, axis="y", segments=14, r2=None):
    """A closed cylinder (a cone when r2 is 0) along an axis."""
    r2 = r if r2 is None else r2

    def p(t, ang, rad):
        u, v = rad * math.cos(ang), rad * math.sin(ang)
        if axis == "y":
            return (cx + u, cy + t, cz - v)
        if axis == "x":
            return (cx + t, cy + u, cz + v)
        return (cx + u, cy + v, cz + t)
    polys = []
    for j in range(segments):
        a0, a1 = 2 * math.pi * j / segments, 2 * math.pi * (j + 1) / segments
        q = [p(-half, a0, r), p(-half, a1, r), p(half, a1, r2), p(half, a0, r2)]
        polys.append(q if r2 > 0 else q[:3])
    top = [p(half, 2 * math.pi * j / segments, r2) for j in range(segments)]
    bottom = [p(-half, 2 * math.pi * j / segments, r) for j in reversed(range(segments))]
    if r2 > 0:
        polys.append(top)
    polys.append(bottom)
    return polys


def octahedron(cx, cy, cz, r, sy=1.0):
    t, b = (cx, cy + r * sy, cz), (cx, cy - r * sy, cz)
    ring = [(cx + r, cy, cz), (cx, cy, cz - r), (cx - r, cy, cz), (cx, cy, cz + r)]
    polys = []
    for k in range(4):
        a, c = ring[k], ring[(k + 1) % 4]
        polys.append([a, c, t])
        polys.append([c, a, b])
    return polys


def prism(points2d, z0, z1):
    """An extruded convex outline (counter-clockwise in x-y)."""
    front = [(x, y, z1) for x, y in points2d]
    back = [(x, y, z0) for x, y in reversed(points2d)]
    polys = [front, back]
    n = len(points2d)
    for k in range(n):
        (xa, ya), (xb, yb) = points2d[k], points2d[(k + 1) % n]
        polys.append([(xa, ya, z1), (xa, ya, z0), (xb, yb, z0), (xb, yb, z1)])
    return polys


def star(cx, cy, cz, r_out, r_in, points=5, depth=0.15):
    outline = []
    for k in range(points * 2):
        ang = math.pi / 2 + math.pi * k / points
        rad = r_out if k % 2 == 0 else r_in
        outline.append((cx + rad * math.cos(ang), cy + rad * math.sin(ang)))
    # Split into convex fans: each spike is a triangle, the core a polygon.
    polys = []
    core = outline[1::2]
    polys += prism(core, cz - depth, cz + depth)
    for k in range(points):
        tip, a, b = outline[2 * k], outline[2 * k - 1], outline[2 * k + 1]
        polys += prism([a, tip, b], cz - depth, cz + depth)
    return polys


def ring(cx, cy, cz, r, thickness, segments=16, axis="z"):
    polys = []
    for j in range(segments):
        a0, a1 = 2 * math.pi * j / segments, 2 * math.pi * (j + 1) / segments
        mid = (a0 + a1) / 2
        px, py = r * math.cos(mid), r * math.sin(mid)
        h = r * math.sin(math.pi / segments) * 1.05
        # One short box per segment, turned along the ring.
        c, s = math.cos(mid), math.sin(mid)
        corners = []
        for (u, v) in ((-thickness, -h), (thickness, -h), (thickness, h), (-thickness, h)):
            corners.append((px + u * c - v * s, py + u * s + v * c))
        for poly in prism(corners, -thickness, thickness):
            if axis == "z":
                polys.append([(cx + x, cy + y, cz + z) for x, y, z in poly])
            else:  # lying flat, around y
                polys.append([(cx + x, cy + z, cz - y) for x, y, z in poly])
    return polys


# ---------------------------------------------------------------- writing

def write_model(path, model, comment):
    groups = model.groups()
    lines = ["// MilkShape 3D ASCII", "// " + comment, "", "Frames: 30", "Frame: 1", "",
             "Meshes: %d" % len(groups)]
    for index, (colour, shade, tris, uv) in enumerate(groups):
        vertices, vindex, normals, nindex, out = [], {}, [], {}, []
        for tri in tris:
            a, b, c, n = tri[:4]
            ids = []
            for v in (a, b, c):
                # The importer turns v upside down: write 1 - v. A brick
                # triangle carries its palette texel as a fifth entry.
                tu, tv = tri[4] if len(tri) > 4 else (uv(v) if uv else (0.0, 0.0))
                key = tuple(round(x, 5) for x in v) + (round(tu, 5), round(1.0 - tv, 5))
                if key not in vindex:
                    vindex[key] = len(vertices)
                    vertices.append(key)
                ids.append(vindex[key])
            nk = tuple(round(x, 5) for x in n)
            if nk not in nindex:
                nindex[nk] = len(normals)
                normals.append(nk)
            out.append((ids, nindex[nk]))
        lines.append('"%s_%d" 0 -1' % (shade or "textured", index))
        lines.append(str(len(vertices)))
        for v in vertices:
            lines.append("0 %.5f %.5f %.5f %.5f %.5f -1" % v)
        lines.append(str(len(normals)))
        for n in normals:
            lines.append("%.5f %.5f %.5f" % n)
        lines.append(str(len(out)))
        for ids, n in out:
            lines.append("0 %d %d %d %d %d %d 1" % (ids[0], ids[1], ids[2], n, n, n))
    lines += ["", "Materials: 0", "", "Bones: 0", "GroupComments: 0", "MaterialComments: 0",
              "BoneComments: 0", "ModelComment: 0", ""]
    write(path, "\n".join(lines))
    return ":".join(shader_path(colour, shade) if shade else colour for colour, shade, _, _ in groups)


def write_hi(path, name, model, comment, children="", shaders=None):
    """Writes name.txt beside the .hi; returns the .hi path. Children are
    node blocks put inside the model's node; `shaders` replaces the list the
    model's groups name."""
    txt = path[:-3] + ".txt"
    own = write_model(txt, model, comment)
    shaders = shaders or own
    write(path, "// %s\nNODE_BEGIN\n  NAME %s\n  TYPE Model\n  FILE %s\n  SHADER %s\n  DETAIL_THRESHOLD 0\n%sNODE_END\n"
          % (comment, name, txt, shaders, children))
    return path


# Each backdrop carries the light of its scene: a directional light shining
# from the upper left in front of the field, reaching the whole field.
LIGHTS = {
    # name: (ambient, diffuse)
    "night": ((70, 70, 95), (215, 220, 255)),
    "dusk": ((85, 65, 60), (255, 225, 190)),
    "deep": ((60, 80, 95), (200, 235, 255)),
    "ember": ((90, 60, 55), (255, 210, 170)),
    "aurora": ((60, 85, 80), (210, 255, 235)),
    "nebula": ((80, 65, 95), (235, 215, 255)),
    "grid": ((70, 60, 90), (230, 220, 255)),
    "storm": ((70, 75, 85), (220, 225, 235)),
}


def light(name):
    ambient, diffuse = LIGHTS[name]
    path = ROOT + "/backgrounds/default/%s.light" % name
    write(path, "// The light of the '%s' backdrop: from the upper left, in front of the field.\n"
          "LIGHT_BEGIN\n  TYPE Directional\n  AMBIENT_COLOR %d %d %d\n  DIFFUSE_COLOR %d %d %d\n"
          "  SPECULAR_COLOR 255 255 255\n  ATTENUATION 0.002\nLIGHT_END\n" % ((name,) + ambient + diffuse))
    # Turned so that its z axis, the direction towards the light, is about
    # (-0.35, 0.55, 0.76); placed over the middle of the field, 31 units in
    # front of the backdrop's own origin.
    return ("  NODE_BEGIN\n    NAME light\n    TYPE Light\n    FILE %s\n    POSITION 0 0 31\n"
            "    ROTATION -0.58 -0.43 0\n  NODE_END\n" % path)


# ---------------------------------------------------------------- bricks

def bricks():
    """brick type id -> (type name, [model path per hit point left, 1 first])."""
    d = ROOT + "/models/bricks/"
    out = {}

    def hi(name, model, comment):
        return write_hi(d + name + ".hi", name, model, comment, shaders=model.shader())

    out[0] = ("plain", [hi("plain_1", BrickModel().add("blue", bevel_box(0, 0, 0, 2, 1, 1, 0.25)),
                           "Plain brick: a blue bevelled block")])
    out[1] = ("tough", [
        hi("tough_1", BrickModel().add("rust", box(0, 0.52, 0, 2, 0.46, 1) + box(0, -0.52, 0, 2, 0.46, 1)),
           "Tough brick, last hit point: dark and split along its middle"),
        hi("tough_2", BrickModel().add("orange", bevel_box(0, 0, 0, 2, 1, 1, 0.25)),
           "Tough brick, two hit points: a plain orange block"),
        hi("tough_3", BrickModel().add("orange", bevel_box(0, 0, 0, 2, 1, 1, 0.25))
           .add("amber", plate(0, 0, 1.1, 1.4, 0.55, 0.15)),
           "Tough brick, full: orange with an amber armour plate"),
    ])
    rivets = []
    for x in (-1.6, 1.6):
        for y in (-0.6, 0.6):
            rivets += stud(x, y, 1.0, 0.18, 0.16)
    out[2] = ("steel", [hi("steel_1", BrickModel().add("steel", box(0, 0, 0, 2, 1, 1)).add("iron", rivets),
                           "Steel brick: grey plate with four rivets, indestructible")])
    out[3] = ("glass", [hi("glass_1", BrickModel().add("glass", box(0, 0, 0, 2, 1, 1)),
                           "Glass brick: a see-through pane")])
    out[4] = ("orb", [hi("orb_1", BrickModel().add("green", sphere(0, 0, 0, 1.5, 10, 18)),
                         "Orb brick: a green ball")])
    stripes = []
    for x in (-1.2, 0.0, 1.2):
        stripes += plate(x, 0, 1.05, 0.28, 0.95, 0.08)
    out[5] = ("bomb", [hi("bomb_1", BrickModel().add("red", box(0, 0, 0, 2, 1, 1)).add("black", stripes)
                          .add("yellow", cylinder(0, 1.25, 0, 0.12, 0.3, "y", 8)),
                          "Bomb brick: red with black warning stripes and a yellow fuse")])
    out[6] = ("cube", [
        hi("cube_1", BrickModel().add("ochre", box(0, 0, 0, 0.88, 0.88, 0.88)),
           "Cube brick, last hit point: a smaller brownish cube"),
        hi("cube_2", BrickModel().add("yellow", box(0, 0, 0, 1, 1, 1)),
           "Cube brick, two hit points: a yellow cube"),
        hi("cube_3", BrickModel().add("yellow", box(0, 0, 0, 1, 1, 1)).add("white", plate(0, 0, 1.05, 0.55, 0.55, 0.1)),
           "Cube brick, full: yellow with a white face plate"),
    ])
    wedge = prism([(-2.0, -1.0), (2.0, -1.0), (-2.0, 1.0)], -1.0, 1.0)
    out[7] = ("wedge", [
        hi("wedge_1", BrickModel().add("plum", wedge), "Wedge brick, last hit point: a dark ramp"),
        hi("wedge_2", BrickModel().add("magenta", wedge), "Wedge brick, full: a magenta ramp falling to the right"),
    ])
    return out


# ---------------------------------------------------------------- balls

BALL_LOOKS = [
    ("normal", "silver", "silver"),
    ("fire", "fire", "fire"),
    ("firenormal", "silver", "fire"),
    ("acid", "acid", "acid"),
    ("acidnormal", "silver", "acid"),
    ("heavy", "iron", "iron"),
    ("heavynormal", "silver", "iron"),
]


def balls():
    paths = []
    for name, body, band in BALL_LOOKS:
        model = Model().add(body, sphere(0, 0, 0, 1.0, 10, 16))
        if body != band:
            model.add(band, ring(0, 0, 0, 1.02, 0.16, 16, axis="flat"))
        paths.append(write_hi(ROOT + "/models/balls/%s.hi" % name, name, model,
                              "Ball look '%s': %s body, %s band" % (name, body, band)))
    return paths


# ---------------------------------------------------------------- items

# id: (name from the power-up table, colour, emblem, executeText, infoText)
ITEMS = [
    ("Random", "violet", "ring", "Surprise!", "A random power-up."),
    ("PadNormalBallSpawner", "blue", "dot", "Extra ball", "A new ball waits on the pad."),
    ("ExtraLife", "green", "plus", "Extra life", "One more life."),
    ("BonusElectroPower", "teal", "bolt", "Electro bonus", "Bonus points for electric skill."),
    ("BonusScore", "gold", "dot", "Bonus", "Bonus points."),
    ("SpeedyBalls", "red", "arrowup", "Speedy balls", "The balls fly faster for a while."),
    ("SlowmoBalls", "blue", "arrowdown", "Slow balls", "The balls fly slower for a while."),
    ("InvertControlPowerUp", "red", "cross", "Inverted!", "Left is right and right is left for a while."),
    ("MultiBallPowerUp", "blue", "three", "Multi ball", "Every ball splits in three."),
    ("EnlargePad", "green", "wide", "Bigger pad", "The pad grows wider."),
    ("NormalPad", "teal", "bar", "Normal pad", "The pad takes its normal width again."),
    ("MiniPad", "red", "narrow", "Mini pad", "The pad shrinks."),
    ("GunPad", "orange", "two", "Rockets", "The pad fires rockets."),
    ("MiniGun", "orange", "three", "Minigun", "The pad fires a hail of bullets."),
    ("MagnetoPad", "violet", "bar", "Magnet", "Balls stick to the pad until you launch them."),
    ("GravityPad", "violet", "ring", "Gravity beam", "Hold to pull the balls towards the pad."),
    ("NormalBall", "silver", "dot", "Normal balls", "The balls turn back to normal."),
    ("FireBall", "fire", "dot", "Fire balls", "The balls burn through bricks."),
    ("AcidBall", "acid", "dot", "Acid balls", "The balls dissolve what they touch."),
    ("HeavyBall", "iron", "dot", "Heavy balls", "The balls smash bricks to pieces."),
    ("NormalBallSpawner", "blue", "plus", "New ball", "A new ball joins the game."),
    ("FlameThrower", "fire", "two", "Flame thrower", "The pad breathes fire."),
    ("Barrier", "teal", "wide", "Barrier", "A barrier saves the next lost ball."),
    ("LargeBall", "green", "arrowup", "Large balls", "The balls grow."),
    ("CrazyBall", "red", "star", "Crazy balls", "The balls lose their way for a while."),
    ("SmallBall", "red", "arrowdown", "Small balls", "The balls shrink."),
    ("SlowMotion", "blue", "ring", "Slow motion", "Everything slows down for a while."),
    ("OverDrive", "red", "star", "Overdrive", "Everything speeds up for a while."),
    ("Score20000", "gold", "two", "20000 points", "20000 points at once."),
    ("Score50000", "gold", "three", "50000 points", "50000 points at once."),
    ("Droid", "steel", "plus", "Droid", "A droid helps you keep the balls in play."),
    ("Random power", "violet", "star", "Random power", "One of the powers, chosen at random."),
]


def emblem(kind):
    z = 0.9
    if kind == "ring":
        return ring(0, 0, z, 0.38, 0.08, 12)
    if kind == "dot":
        return box(0, 0, z, 0.2, 0.2, 0.1)
    if kind == "plus":
        return box(0, 0, z, 0.45, 0.1, 0.1) + box(0, 0, z, 0.1, 0.45, 0.1)
    if kind == "cross":
        a = prism([(-0.45, -0.35), (-0.35, -0.45), (0.45, 0.35), (0.35, 0.45)], z - 0.1, z + 0.1)
        b = prism([(0.35, -0.45), (0.45, -0.35), (-0.35, 0.45), (-0.45, 0.35)], z - 0.1, z + 0.1)
        return a + b
    if kind == "bolt":
        return prism([(-0.1, 0.5), (0.3, 0.5), (0.05, 0.05), (-0.25, 0.05)], z - 0.1, z + 0.1) + \
            prism([(0.25, -0.05), (0.0, -0.5), (-0.2, -0.05)], z - 0.1, z + 0.1)
    if kind == "arrowup":
        return prism([(-0.4, -0.1), (0.0, 0.45), (0.4, -0.1)], z - 0.1, z + 0.1) + box(0, -0.3, z, 0.12, 0.2, 0.1)
    if kind == "arrowdown":
        return prism([(0.4, 0.1), (0.0, -0.45), (-0.4, 0.1)], z - 0.1, z + 0.1) + box(0, 0.3, z, 0.12, 0.2, 0.1)
    if kind == "bar":
        return box(0, 0, z, 0.5, 0.1, 0.1)
    if kind == "wide":
        return box(0, 0, z, 0.7, 0.12, 0.1) + box(-0.75, 0, z, 0.05, 0.3, 0.1) + box(0.75, 0, z, 0.05, 0.3, 0.1)
    if kind == "narrow":
        return box(0, 0, z, 0.25, 0.12, 0.1) + box(-0.5, 0, z, 0.05, 0.3, 0.1) + box(0.5, 0, z, 0.05, 0.3, 0.1)
    if kind == "two":
        return box(-0.25, 0, z, 0.1, 0.4, 0.1) + box(0.25, 0, z, 0.1, 0.4, 0.1)
    if kind == "three":
        return box(-0.4, 0, z, 0.09, 0.4, 0.1) + box(0, 0, z, 0.09, 0.4, 0.1) + box(0.4, 0, z, 0.09, 0.4, 0.1)
    if kind == "star":
        return star(0, 0, z, 0.5, 0.22)
    raise ValueError(kind)


def items():
    paths = []
    for index, (name, colour, mark, _, _) in enumerate(ITEMS):
        body = cylinder(0, 0, 0, 0.8, 1.1, "x", 14) + sphere(-1.1, 0, 0, 0.8, 6, 14) + sphere(1.1, 0, 0, 0.8, 6, 14)
        model = Model().add(colour, body).add("white" if colour != "white" else "black", emblem(mark))
        paths.append(write_hi(ROOT + "/models/items/item_%02d.hi" % index, "item_%02d" % index, model,
                              "Item %d (%s): a %s capsule marked '%s'" % (index, name, colour, mark)))
    return paths


# ---------------------------------------------------------------- the rest

def projectiles():
    d = ROOT + "/models/projectiles/"
    missile = Model().add("silver", cylinder(0, 0, 0, 0.28, 0.8, "y", 10)) \
        .add("red", cylinder(0, 1.1, 0, 0.28, 0.3, "y", 10, 0.0)) \
        .add("iron", box(0, -0.7, 0, 0.5, 0.15, 0.06) + box(0, -0.7, 0, 0.06, 0.15, 0.5))
    bullet = Model().add("amber", cylinder(0, 0, 0, 0.14, 0.35, "y", 8))
    flame = Model().add("flame", octahedron(0, 0, 0, 0.6, 1.6)).add("spark", octahedron(0, 0.2, 0, 0.3, 1.4))
    return (write_hi(d + "missile.hi", "missile", missile, "Missile: silver body, red nose, fins"),
            write_hi(d + "bullet.hi", "bullet", bullet, "Minigun bullet"),
            write_hi(d + "flame.hi", "flame", flame, "Flame: a glowing flame tongue"))


def drunk():
    stars = []
    for k in range(5):
        a = 2 * math.pi * k / 5
        stars += star(1.9 * math.cos(a), 1.9 * math.sin(a), 0.0, 0.4, 0.17)
    return write_hi(ROOT + "/models/drunk/drunk.hi", "drunk", Model().add("yellow", stars),
                    "Crazy ball: five stars circling the ball")


EFFECT_SHAPES = ["flash", "star", "ring", "spark"]
EFFECT_COLOURS = ["spark", "flame", "ember", "plasma", "toxic", "smoke", "white", "gold"]
PARTICLES = ROOT + "/particle"
# Colour name -> (hot start colour, the colour it cools to); "smoke" is drawn
# over what lies behind instead of added to it.
EFFECT_TINTS = {
    "spark": ((255, 240, 170), (220, 70, 0)),
    "flame": ((255, 170, 60), (150, 25, 0)),
    "ember": ((255, 110, 40), (110, 0, 0)),
    "plasma": ((150, 210, 255), (30, 50, 230)),
    "toxic": ((170, 255, 90), (20, 120, 0)),
    "smoke": ((200, 200, 205), (90, 90, 100)),
    "white": ((255, 255, 255), (130, 150, 255)),
    "gold": ((255, 220, 100), (190, 90, 0)),
}


def emitter(path, comment, shader, count, time, rand_time, speed, rand_speed, start_radius, end_radius,
            start, end, end_alpha=0, direction=(0, 0, 0), rand_direction=(1, 1, 1), acceleration=(0, 0, 0),
            ring=False, rand_position=None, culling=16, start_alpha=255, system_delay=0.0):
    lines = ["// " + comment, "SP_EMITTER_BEGIN", "  SHADER " + shader, "  MAX_PARTICLES %d" % count,
             "  DELAY 0", "  LOOP NO", "  TIME %.3f  RAND_TIME %.3f" % (time, rand_time)]
    if system_delay:
        lines.append("  SYSTEM_DELAY %g" % system_delay)
    if ring:
        lines.append("  DIRECTION_SPHERE")
    lines.append("  DIRECTION %g %g %g  RAND_DIRECTION %g %g %g" % (direction + rand_direction))
    lines.append("  SPEED %g  RAND_SPEED %g" % (speed, rand_speed))
    if rand_position:
        lines.append("  RAND_POSITION %g %g %g" % rand_position)
    if any(acceleration):
        lines.append("  ACCELERATION %g %g %g" % acceleration)
    lines.append("  START_RADIUS %g  RAND_START_RADIUS %g  END_RADIUS %g" % (start_radius, start_radius * 0.3,
                                                                           end_radius))
    lines.append("  START_COLOR %d %d %d %d  RAND_START_COLOR 1 20 30 1" % (start + (start_alpha,)))
    lines.append("  END_COLOR %d %d %d %d" % (end + (end_alpha,)))
    lines.append("  ROTATION 0  RAND_ROTATION 3.14")
    lines.append("  MASS 0.5")
    lines.append("  CULLING_RADIUS %g" % culling)
    lines.append("SP_EMITTER_END")
    write(path, "\n".join(lines) + "\n")
    return path


def write_effect_shaders():
    """The soft glow drawn over the scene instead of added to it, for dust and smoke."""
    write(PARTICLES + "/dust.shader",
          "// Camera-facing quads of the soft round glow drawn over what lies behind\n"
          "// them, for smoke and debris dust; depth tested, not written.\n"
          "SHADER_BEGIN\nPASS PARTICLE\nLoadTexture data/particle/glow.tex\n{\n"
          "  { Disable cull  DisableDepthMask  Enable texture2d  BindTexture 0  Blend src_alpha one_minus_src_alpha\n"
          "    EnableVertexArray  EnableColorArray  EnableTextureArray }\n"
          "  { SetVertexArray mesh.coords  SetColorArray mesh.colors  SetTextureArray mesh.textureCoords1 }\n"
          "  { Draw }\n"
          "  { DisableVertexArray  DisableColorArray  DisableTextureArray  Disable texture2d  EnableDepthMask"
          "  Blend one zero }\n}\nSHADER_END\n")


def effect_parts(shape, colour, big, folder, name):
    """The emitters of one effect: [(node name, emitter path)]."""
    s = 2.0 if big else 1.0
    hot, cool = EFFECT_TINTS[colour]
    glow = PARTICLES + "/particle.shader"
    dust = PARTICLES + "/dust.shader"
    main = dust if colour == "smoke" else glow
    parts = []

    def add(part, comment, **kw):
        parts.append((part, emitter("%s/%s_%s.emitter" % (folder, name, part), comment, **kw)))

    if shape == "flash":
        add("fire", "The fireball: hot glows swelling outwards and cooling.", shader=main,
            count=int(14 * s * s), time=0.35 * s, rand_time=0.15 * s, speed=2.5 * s, rand_speed=1.5 * s,
            start_radius=0.9 * s, end_radius=2.2 * s, start=hot, end=cool, rand_position=(0.4 * s,) * 3,
            start_alpha=170)
        add("sparks", "Sparks thrown out of the blast, falling.", shader=glow, count=int(20 * s),
            time=0.5 * s, rand_time=0.2, speed=10 * s, rand_speed=4 * s, start_radius=0.22 * s,
            end_radius=0.04, start=hot, end=cool, acceleration=(0, -18, 0))
        if big:
            # The dust rises once the fireball has burnt out, so it does not
            # cover it.
            add("dust", "Dust and smoke of the debris, drifting up slowly.", shader=dust, count=24, time=1.1,
                start_alpha=110, system_delay=0.12,
                rand_time=0.3, speed=2.0, rand_speed=1.0, start_radius=1.2, end_radius=3.2,
                start=(150, 130, 115), end=(70, 65, 60), direction=(0, 0.4, 0), acceleration=(0, 1.5, 0),
                rand_position=(1.0, 1.0, 0.5))
    elif shape == "star":
        add("flash", "The muzzle flash: a bright glow that shrinks at once.", shader=main, count=3,
            time=0.12 * s, rand_time=0.04, speed=0.5, rand_speed=0.5, start_radius=1.3 * s,
            end_radius=0.2 * s, start=hot, end=cool)
        add("spray", "A narrow spray of fast sparks along the direction.", shader=glow, count=int(14 * s),
            time=0.22 * s, rand_time=0.08, speed=16 * s, rand_speed=6 * s, start_radius=0.25 * s,
            end_radius=0.05, start=hot, end=cool, direction=(0, 1, 0), rand_direction=(0.35, 0.35, 0.35))
    elif shape == "ring":
        add("ring", "A shock ring spreading in the play plane.", shader=main, count=int(28 * s), time=0.35 * s,
            rand_time=0.05, speed=8 * s, rand_speed=0, start_radius=0.5 * s, end_radius=0.15 * s,
            start=hot, end=cool, ring=True)
        add("core", "The glow at its centre.", shader=main, count=2, time=0.2 * s, rand_time=0.05, speed=0,
            rand_speed=0, start_radius=1.6 * s, end_radius=0.4 * s, start=hot, end=cool)
    else:
        add("sparks", "Hot sparks bouncing off on a half sphere, falling and cooling.", shader=glow,
            count=int(16 * s * s), time=0.45 * s, rand_time=0.2, speed=8 * s, rand_speed=3 * s,
            start_radius=0.28 * s, end_radius=0.04, start=hot, end=cool, direction=(0, 0.6, 0),
            acceleration=(0, -22, 0))
        add("glint", "A short glint where it hit.", shader=main, count=1, time=0.1 * s, rand_time=0.02,
            speed=0, rand_speed=0, start_radius=0.9 * s, end_radius=0.2, start=hot, end=cool)
    return parts


def effects():
    """64 particle effects: (name, path, time). Each is a tree of one-shot
    sprite emitters in data/particle/effects/<name>/, shown for its time."""
    write_effect_shaders()
    out = []
    for big in (False, True):
        for shape in EFFECT_SHAPES:
            for colour in EFFECT_COLOURS:
                name = "%s_%s_%s" % (shape, colour, "big" if big else "small")
                folder = PARTICLES + "/effects/" + name
                parts = effect_parts(shape, colour, big, folder, name)
                text = ["// Effect '%s': %s." % (name, ", ".join(part for part, _ in parts)),
                        "NODE_BEGIN NAME %s TYPE Dummy" % name]
                for part, path in parts:
                    text.append("  NODE_BEGIN NAME %s TYPE SpriteEmitter FILE %s NODE_END" % (part, path))
                text.append("NODE_END")
                path = folder + "/" + name + ".hi"
                write(path, "\n".join(text) + "\n")
                out.append((name, path, 1.4 if big and shape == "flash" else (0.9 if big else 0.6)))
    return out


SKIES = {
    # name: (colour at the floor, colour at the top, star colour)
    "night": ((0.22, 0.08, 0.32), (0.02, 0.03, 0.14), (0.90, 0.90, 0.95)),
    "dusk": ((0.55, 0.22, 0.12), (0.10, 0.04, 0.12), (0.98, 0.85, 0.60)),
}


# Backdrops painted by a texel program of their own: name -> (what the
# script paints, its variables, the texel statements). Each stays dark, so
# the bricks in front of it read clearly.
PAINTED_SKIES = {
    "deep": ("the deep sea: dark blue water with slow swells of lighter blue\n// and a faint glow from above", """VAR low FLOAT3 0.01 0.03 0.07
VAR top FLOAT3 0.02 0.10 0.16
VAR swell FLOAT3 0.02 0.06 0.07
VAR c FLOAT3 0 0 0
VAR w FLOAT3 0 0 0
VAR t FLOAT 0
VAR x FLOAT 0
VAR h FLOAT 0""", """  GET_T t
  INTERPOLATE c low top t
  GET_X x
  MUL x x 0.09
  SIN x x
  MUL x x 3
  GET_Y h
  MUL h h 0.45
  ADD h h x
  SIN h h
  MUL h h h
  SET w swell
  MUL w w h
  ADD c c w"""),
    "ember": ("embers: a dark red glow rising from below through smoke, with\n// scattered sparks", """VAR low FLOAT3 0.28 0.06 0.02
VAR top FLOAT3 0.03 0.01 0.02
VAR smoke FLOAT3 0.07 0.03 0.03
VAR spark FLOAT3 0.85 0.45 0.15
VAR c FLOAT3 0 0 0
VAR w FLOAT3 0 0 0
VAR t FLOAT 0
VAR x FLOAT 0
VAR y FLOAT 0
VAR n FLOAT 0
VAR r FLOAT 0""", """  GET_T t
  MUL t t t
  INTERPOLATE c low top t
  GET_X x
  GET_Y y
  MUL x x 0.06
  MUL y y 0.04
  NOISE n x y
  CLAMP n 0 1
  SET w smoke
  MUL w w n
  ADD c c w
  RAND r 0 1
  // Sparks only where the draw is above 0.996.
  IF r 0.996 nospark >
  SET c spark
  MARK nospark"""),
    "aurora": ("the northern lights: green and teal curtains waving over a dark\n// night sky with stars", """VAR low FLOAT3 0.01 0.03 0.05
VAR top FLOAT3 0.00 0.01 0.04
VAR veil FLOAT3 0.03 0.20 0.12
VAR star FLOAT3 0.85 0.95 0.90
VAR c FLOAT3 0 0 0
VAR w FLOAT3 0 0 0
VAR t FLOAT 0
VAR x FLOAT 0
VAR y FLOAT 0
VAR a FLOAT 0
VAR r FLOAT 0""", """  GET_T t
  INTERPOLATE c low top t
  GET_Y y
  MUL y y 0.05
  SIN y y
  MUL y y 2.5
  GET_X x
  MUL x x 0.11
  ADD x x y
  SIN a x
  MUL a a a
  MUL a a a
  // Brightest a little above the middle, gone at the floor and the top.
  MUL t t 3.14
  SIN t t
  MUL a a t
  SET w veil
  MUL w w a
  ADD c c w
  RAND r 0 1
  IF r 0.995 nostar >
  SET c star
  MARK nostar"""),
    "nebula": ("violet and teal gas clouds over black space with stars", """VAR violet FLOAT3 0.16 0.04 0.20
VAR teal FLOAT3 0.02 0.10 0.12
VAR star FLOAT3 0.95 0.92 1.00
VAR space FLOAT3 0.01 0.01 0.03
VAR c FLOAT3 0 0 0
VAR w FLOAT3 0 0 0
VAR x FLOAT 0
VAR y FLOAT 0
VAR p FLOAT 0
VAR q FLOAT 0
VAR n FLOAT 0
VAR r FLOAT 0""", """  SET c space
  GET_X x
  GET_Y y
  MUL p x 0.04
  MUL q y 0.04
  NOISE n p q
  CLAMP n 0 1
  SET w violet
  MUL w w n
  ADD c c w
  MUL p x 0.07
  MUL q y 0.05
  ADD p p 7.3
  NOISE n p q
  CLAMP n 0 1
  SET w teal
  MUL w w n
  ADD c c w
  RAND r 0 1
  IF r 0.994 nostar >
  SET c star
  MARK nostar"""),
    "grid": ("a dusk over a plain of faint violet grid lines", """VAR low FLOAT3 0.10 0.03 0.12
VAR top FLOAT3 0.01 0.01 0.05
VAR line FLOAT3 0.14 0.05 0.20
VAR c FLOAT3 0 0 0
VAR w FLOAT3 0 0 0
VAR t FLOAT 0
VAR x FLOAT 0
VAR y FLOAT 0
VAR g FLOAT 0""", """  GET_T t
  INTERPOLATE c low top t
  GET_X x
  MUL x x 0.39
  SIN x x
  MUL x x x
  MUL x x x
  MUL x x x
  GET_Y y
  MUL y y 0.39
  SIN y y
  MUL y y y
  MUL y y y
  MUL y y y
  ADD g x y
  CLAMP g 0 1
  SET w line
  MUL w w g
  ADD c c w"""),
    "storm": ("a storm: heavy grey-blue clouds, darker towards the top", """VAR low FLOAT3 0.10 0.11 0.14
VAR top FLOAT3 0.02 0.02 0.04
VAR cloud FLOAT3 0.09 0.10 0.12
VAR c FLOAT3 0 0 0
VAR w FLOAT3 0 0 0
VAR t FLOAT 0
VAR x FLOAT 0
VAR y FLOAT 0
VAR n FLOAT 0""", """  GET_T t
  INTERPOLATE c low top t
  GET_X x
  GET_Y y
  MUL x x 0.05
  MUL y y 0.08
  NOISE n x y
  CLAMP n 0 1
  SET w cloud
  MUL w w n
  ADD c c w"""),
}


def sky_shader(name, script):
    """The backdrop's shader, which paints its texture by the script when it
    loads."""
    shader = ROOT + "/backgrounds/default/" + name + ".shader"
    # Nothing of a level lies behind the sky's plane: it is drawn first,
    # opaque, testing and writing no depth, its texels not multiplied by white.
    # Its small picture spans the whole view, so it is only ever magnified and
    # needs no mipmaps.
    write(shader, """// The %s backdrop, textured by its script; drawn first, under everything.
// Its picture is only ever drawn larger than it is: filtered without mipmaps.
SHADER_BEGIN
TYPE ENTITY
PASS SKY
SCRIPTED_TEXTURE_MAGNIFIED
LOAD_TEXTURE_SCRIPT 0 %s
RUN_TEXTURE_SCRIPT 0 0
{
  { EnableVertexArray  EnableTextureArray  Enable texture2d  BindTexture 0  Blend one zero
    SetTextureEnv texture_env_mode replace }
  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
  { SetStaticColor 255 255 255 255  EnableStaticColor  Draw }
  { DisableTextureArray  DisableVertexArray  Disable texture2d  SetTextureEnv texture_env_mode modulate }
}
SHADER_END
""" % (name, script))
    return shader


def painted_sky(name):
    """A texture script of the backdrop's own and the shader that runs it."""
    what, variables, body = PAINTED_SKIES[name]
    script = BACKDROP_SCRIPTS + name + ".txs"
    write(script, """// The %s backdrop: %s,
// painted once when the shader loads.
CREATE_IMAGE sky 128 128 RGB
%s
BEGIN_TEXEL sky
%s
  CLAMP c 0 0.99
  SET sky c
  SET_IMG sky
END_TEXEL
RETURN sky
""" % (name, what, variables, body))
    return sky_shader(name, script)


def sky(name):
    """A texture script painting the backdrop and the shader that runs it."""
    low, top, star = SKIES[name]
    script = BACKDROP_SCRIPTS + name + ".txs"
    write(script, """// The %s backdrop: a gradient from the floor to the top with a faint
// wave of haze and scattered stars, painted once when the shader loads.
CREATE_IMAGE sky 128 128 RGB
VAR low FLOAT3 %.2f %.2f %.2f
VAR top FLOAT3 %.2f %.2f %.2f
VAR star FLOAT3 %.2f %.2f %.2f
VAR c FLOAT3 0 0 0
VAR t FLOAT 0
VAR h FLOAT 0
VAR r FLOAT 0
BEGIN_TEXEL sky
  GET_T t
  INTERPOLATE c low top t
  GET_Y h
  MUL h h 0.3
  SIN h h
  MUL h h 0.03
  ADD c c h
  RAND r 0 1
  // Stars only where the draw is above 0.993.
  IF r 0.993 nostar >
  SET c star
  MARK nostar
  CLAMP c 0 0.99
  SET sky c
  SET_IMG sky
END_TEXEL
RETURN sky
""" % ((name,) + low + top + star))
    return sky_shader(name, script)


# The playing field as the game holds it: LEVEL_WIDTH (game/Level.h) and a
# level's height, 75 in every shipped level.
FIELD_WIDTH, FIELD_HEIGHT = 62.5, 75.0


def backgrounds():
    paths = []
    # Laid out in field coordinates, stored about the point where the
    # playing view and the editor place a backdrop, (39, 37, -1).
    ox, oy, oz = 39.0, 37.0, -1.0

    def placed(polygons):
        return [[(x - ox, y - oy, z - oz) for (x, y, z) in poly] for poly in polygons]

    # The order is the background number a level chooses.
    backdrops = (("night", ("violet", "iron")), ("dusk", ("rust", "plum")), ("deep", ("teal", "iron")),
                 ("ember", ("rust", "black")), ("aurora", ("teal", "iron")), ("nebula", ("plum", "black")),
                 ("grid", ("violet", "black")), ("storm", ("steel", "iron")))
    # The frame stands where the game turns a ball back: the ball's surface
    # meets the side walls half a unit inside the field's width and the roof
    # at its height (Game::CollideWalls). Its inner faces lie in those planes
    # and reach in front of the play plane, so a ball touches them.
    left, right, roof = 0.5, FIELD_WIDTH - 0.5, FIELD_HEIGHT
    thick, bottom, z0, z1, bevel = 3.0, -10.0, -5.0, 1.0, 0.5
    top = roof + thick
    cz, hz = (z0 + z1) / 2, (z1 - z0) / 2
    # Two pillars from below the floor to the frame's top, and the lintel
    # between them, whose lower face, in the roof's plane, is what shows
    # along the top of the view.
    frame_parts = (bevel_box(left - thick / 2, (bottom + top) / 2, cz, thick / 2, (top - bottom) / 2, hz, bevel)
                   + bevel_box(right + thick / 2, (bottom + top) / 2, cz, thick / 2, (top - bottom) / 2, hz, bevel)
                   + bevel_box((left + right) / 2, roof + thick / 2, cz, (right - left) / 2, thick / 2, hz, bevel))
    for name, colours in backdrops:
        frame, floor = colours
        x0, x1, y0, y1 = -60.0, 140.0, -40.0, 120.0
        model = Model().add_textured(
            (painted_sky if name in PAINTED_SKIES else sky)(name), placed([[(x0, y0, -40), (x1, y0, -40), (x1, y1, -40), (x0, y1, -40)]]),
            lambda p: ((p[0] + ox - x0) / (x1 - x0), (p[1] + oy - y0) / (y1 - y0)))
        model.add(frame, placed(frame_parts))
        model.add(floor, placed([[(-60, -6, 10), (140, -6, 10), (140, -6, -40), (-60, -6, -40)]]))
        paths.append(write_hi(ROOT + "/backgrounds/default/%s.hi" % name, name, model,
                              "Backdrop '%s': a scripted sky, a frame around the field, a floor and the light"
                              % name, light(name)))
    return paths


def pad():
    """The pad's eight parts and "data/pad/QalPad.xml" naming them with its loops."""
    d = ROOT + "/pad/"
    parts = {
        # The ends follow the game's pad; rounded blocks in steel and blue.
        "leftSide": Model().add("steel", bevel_box(0, 0, 0, 0.9, 0.8, 1.0, 0.2))
        .add("blue", box(-0.55, 0, 1.05, 0.2, 0.45, 0.08)),
        "rightSide": Model().add("steel", bevel_box(0, 0, 0, 0.9, 0.8, 1.0, 0.2))
        .add("blue", box(0.55, 0, 1.05, 0.2, 0.45, 0.08)),
        # The body hung between them.
        "center": Model().add("iron", bevel_box(0, 0, 0, 1.6, 0.6, 0.9, 0.2))
        .add("plasma", box(0, 0, 0.95, 1.0, 0.12, 0.06)),
        # One link of the chain along the pad's surface.
        "bounce": Model().add("silver", box(0, 0, 0, 0.9, 0.18, 0.8)),
        "rocketBay": Model().add("iron", cylinder(0, 0, 0, 0.35, 0.7, "y", 10))
        .add("red", cylinder(0, 0.75, 0, 0.25, 0.08, "y", 10)),
        "minigunBay": Model().add("iron", box(0, 0, 0, 0.5, 0.3, 0.4))
        .add("steel", cylinder(-0.22, 0.6, 0, 0.1, 0.35, "y", 8) + cylinder(0.22, 0.6, 0, 0.1, 0.35, "y", 8)
             + cylinder(0, 0.6, 0.2, 0.1, 0.35, "y", 8)),
        "flamethrowerBay": Model().add("iron", cylinder(0, 0, 0, 0.4, 0.3, "y", 10))
        .add("fire", cylinder(0, 0.55, 0, 0.35, 0.25, "y", 10, 0.15)),
        "tesla": Model().add("iron", cylinder(0, 0.3, 0, 0.15, 0.6, "y", 8))
        .add("plasma", ring(0, 0.4, 0, 0.4, 0.06, 12, axis="flat") + ring(0, 0.8, 0, 0.3, 0.06, 12, axis="flat")
             + sphere(0, 1.1, 0, 0.22, 6, 10)),
    }
    files = {}
    for key, model in parts.items():
        files[key] = write_hi(d + "%s.hi" % key, key, model, "Pad part '%s'" % key)
    lines = ["<xml>", "   <QalPad >"]
    for key in ("bounce", "center", "flamethrowerBay", "leftSide", "minigunBay", "rightSide", "rocketBay", "tesla"):
        lines.append(model_ref(key, files[key], 6).rstrip("\n"))
    for key, wav in (("flameLoop", "flameloop"), ("gravityLoop", "gravityloop")):
        lines += ["      <%s >" % key, "         <soundBuffers >",
                  '            <buffer file="data/sound/pad/%s.wav"  looping=1.0000  pitch=1.0000  rolloff=1.0000 />'
                  % wav, "         </soundBuffers>", "      </%s>" % key]
    lines += ["   </QalPad>", "</xml>"]
    write(d + "QalPad.xml", "\n".join(lines) + "\n")


def droid():
    model = Model().add("steel", bevel_box(0, 0, 0, 3.0, 0.6, 1.0, 0.2)).add("plasma", box(0, 0, 1.05, 2.2, 0.18, 0.08))
    return write_hi(ROOT + "/pad/droid/droid.hi", "droid", model, "Droid: a steel paddle with a glowing strip")


# ---------------------------------------------------------------- the theme

# The kinds of brick, by the brick type ids of the game descriptions.
BRICK_KINDS = ["plain", "tough", "steel", "glass", "orb", "bomb", "cube", "wedge"]

# The level tracks, by the music index a level names.
LEVEL_MUSIC = ["drift", "drive", "tension"]

# Power-ups that hurt the player: they sound sour when caught.
BAD_ITEMS = {"SpeedyBalls", "InvertControlPowerUp", "MiniPad", "CrazyBall", "SmallBall", "OverDrive"}


def item_sound(name):
    if name == "ExtraLife":
        return "extralife"
    if name in ("BonusElectroPower", "BonusScore", "Score20000", "Score50000"):
        return "points"
    if name in ("GunPad", "MiniGun", "FlameThrower"):
        return "weapon"
    return "bad" if name in BAD_ITEMS else "good"


def xml_list(key, ids, indent):
    pad = " " * indent
    if not ids:
        return "%s<%s >\n%s   <effectIds >\n%s   </effectIds>\n%s</%s>\n" % (pad, key, pad, pad, pad, key)
    inner = "".join("%s      <effectId effectId=%d.0000 />\n" % (pad, i) for i in ids)
    return "%s<%s >\n%s   <effectIds >\n%s%s   </effectIds>\n%s</%s>\n" % (pad, key, pad, inner, pad, pad, key)


def model_ref(key, path, indent):
    return '%s<%s doLoad=1.0000  file="%s" />\n' % (" " * indent, key, path)


def theme(brick_models, ball_paths, item_paths, projectile_paths, drunk_path, effect_list, background_paths):
    # The sound-effect types: each event the game names has its own sound,
    # some in a few pitches that a random pick varies between.
    sound_names = [
        ("pad_bounce", "data/sound/ball/pad.wav", 1.0),
        ("pad_bounce_heavy", "data/sound/ball/pad.wav", 0.8),
        ("wall_bounce", "data/sound/ball/wall.wav", 1.0),
        ("wall_bounce_heavy", "data/sound/ball/wall.wav", 0.8),
        ("ball_lost", "data/sound/ball/lost.wav", 1.0),
        ("ball_lost_heavy", "data/sound/ball/lost.wav", 0.85),
        ("ball_new", "data/sound/ball/new.wav", 1.0),
        ("fire_burn", "data/sound/ball/fire.wav", 1.0),
        ("acid_dissolve", "data/sound/ball/acid.wav", 1.0),
        ("heavy_smash", "data/sound/ball/heavy.wav", 1.0),
        ("explosion", "data/sound/explosion.wav", 1.0),
        ("minigun", "data/sound/weapons/gun.wav", 1.0),
        ("missile", "data/sound/weapons/missile.wav", 1.0),
    ]
    for kind in BRICK_KINDS:
        for k, pitch in enumerate((1.0, 0.92)):
            sound_names.append(("%s_break_%d" % (kind, k), "data/sound/bricks/%s_break.wav" % kind, pitch))
    for kind in BRICK_KINDS:
        pitches = (0.88, 0.92, 0.96, 1.0, 1.04, 1.08, 1.12) if kind == "plain" else (0.94, 1.0, 1.06, 1.12)
        for k, pitch in enumerate(pitches):
            sound_names.append(("%s_hit_%d" % (kind, k), "data/sound/bricks/%s_hit.wav" % kind, pitch))
    assert len(sound_names) == 64
    sound_id = {name: i for i, (name, _, _) in enumerate(sound_names)}
    effect_id = {name: 64 + i for i, (name, _, _) in enumerate(effect_list)}

    def S(name):
        return sound_id[name]

    def P(name):
        return effect_id[name]

    def all_of(prefix):
        return [i for i, (name, _, _) in enumerate(sound_names) if name.startswith(prefix)]

    out = ["<xml>", '   <theme respository="data/themes/default/" >']
    out.append("      <backgrounds >")
    out += [model_ref("file", p, 9).rstrip("\n") for p in background_paths]
    out.append("      </backgrounds>")
    out.append("      <music >")
    out += ['         <file file="data/sound/music/%s.ogg" />' % track for track in LEVEL_MUSIC]
    out.append("      </music>")
    out.append("      <bricks >")
    # A brick's lists start one random entry, so they hold only its sounds:
    # every hit is heard, and the ball's own lists carry the sparks.
    brick_effects = {kind: (all_of(kind + "_hit_"), all_of(kind + "_break_")) for kind in BRICK_KINDS}
    for type_id in sorted(brick_models):
        name, paths = brick_models[type_id]
        bounce, destroy = brick_effects[name]
        out.append("         <brick brickTypeId=%d.0000 >" % type_id)
        out.append("            <visuals >")
        out += [model_ref("file", p, 15).rstrip("\n") for p in paths]
        out.append("            </visuals>")
        out.append(xml_list("ballBounceEffects", bounce, 12).rstrip("\n"))
        out.append(xml_list("ballDestroyEffects", destroy, 12).rstrip("\n"))
        out.append(xml_list("destroyEffects", destroy, 12).rstrip("\n"))
        out.append("         </brick>")
    out.append("      </bricks>")
    missile, bullet, flame = projectile_paths
    out.append(model_ref("missile", missile, 6).rstrip("\n"))
    out.append(model_ref("bullet", bullet, 6).rstrip("\n"))
    out.append(model_ref("flame", flame, 6).rstrip("\n"))
    out.append(model_ref("drunk", drunk_path, 6).rstrip("\n"))
    out.append(xml_list("gunSparcs", [P("ring_spark_small"), S("ball_new")], 6).rstrip("\n"))
    out.append(xml_list("missileLaunch", [P("flash_smoke_small"), S("missile")], 6).rstrip("\n"))
    out.append(xml_list("minigunMuzzle", [P("star_gold_small"), S("minigun")], 6).rstrip("\n"))
    # The flame thrower fires every 20 ms; the pad's flame loop is its sound.
    out.append(xml_list("flameThrowerMuzzle", [P("flash_flame_small")], 6).rstrip("\n"))
    out.append(xml_list("explosion", [P("flash_ember_big"), P("ring_flame_big"), S("explosion")], 6).rstrip("\n"))
    states = ["Normal", "Fire", "FireNormal", "Acid", "AcidNormal", "Heavy", "HeavyNormal"]
    ball_colour = ["white", "flame", "flame", "toxic", "toxic", "smoke", "smoke"]
    # What a ball's kind adds when it kills a brick: a fire ball burns it, an
    # acid ball dissolves it (no brick sound plays then), a heavy ball smashes
    # it to debris (nor then).
    kill_sound = {"Fire": "fire_burn", "FireNormal": "fire_burn", "Acid": "acid_dissolve",
                  "AcidNormal": "acid_dissolve", "Heavy": "heavy_smash"}
    for i, state in enumerate(states):
        c = ball_colour[i]
        heavy = state.startswith("Heavy")
        kill = [S(kill_sound[state])] if state in kill_sound else []
        out.append('      <ball_%d state="%s" >' % (i, state))
        out.append(model_ref("file", ball_paths[i], 9).rstrip("\n"))
        out.append(xml_list("padBounceEffects", [S("pad_bounce_heavy" if heavy else "pad_bounce")], 9).rstrip("\n"))
        out.append(xml_list("wallBounceEffects", [S("wall_bounce_heavy" if heavy else "wall_bounce")], 9)
                   .rstrip("\n"))
        out.append(xml_list("brickBounceEffects", [P("spark_%s_small" % c)], 9).rstrip("\n"))
        out.append(xml_list("ballLostEffects", [P("flash_%s_big" % c), S("ball_lost_heavy" if heavy else "ball_lost")],
                            9).rstrip("\n"))
        out.append(xml_list("brickDestroyEffects", [P("star_%s_small" % c)] + kill, 9).rstrip("\n"))
        out.append("      </ball_%d>" % i)
    for i, (name, _, _, execute, info) in enumerate(ITEMS):
        out.append('      <item_%d executeText="%s"  infoText="%s"  name="%s" >' % (i, execute, info, name))
        out.append(model_ref("file", item_paths[i], 9).rstrip("\n"))
        out.append("         <sound >")
        out.append("            <soundBuffers >")
        out.append('               <buffer file="data/sound/items/%s.wav"  looping=0.0000  pitch=1.0000  rolloff=1.0000 />'
                   % item_sound(name))
        out.append("            </soundBuffers>")
        out.append("         </sound>")
        out.append("      </item_%d>" % i)
    for i, (name, path, time) in enumerate(effect_list):
        out.append('      <particleEffect_%d id=%d.0000  name="%s"  time=%.4f >' % (i, 64 + i, name, time))
        out.append(model_ref("file", path, 9).rstrip("\n"))
        out.append("      </particleEffect_%d>" % i)
    for i, (name, wav, pitch) in enumerate(sound_names):
        out.append('      <soundEffect_%d id=%d.0000  name="%s" >' % (i, i, name))
        out.append("         <soundBuffers >")
        out.append("            <soundBuffers >")
        out.append('               <buffer file="%s"  looping=0.0000  pitch=%.4f  rolloff=1.0000 />' % (wav, pitch))
        out.append("            </soundBuffers>")
        out.append("         </soundBuffers>")
        out.append("      </soundEffect_%d>" % i)
    out.append("   </theme>")
    out.append("</xml>")
    write(ROOT + "/themes/default/theme.xml", "\n".join(out) + "\n")


def main():
    write_shaders()
    write_brick_palette()
    brick_models = bricks()
    ball_paths = balls()
    item_paths = items()
    projectile_paths = projectiles()
    drunk_path = drunk()
    effect_list = effects()
    background_paths = backgrounds()
    droid()
    pad()
    theme(brick_models, ball_paths, item_paths, projectile_paths, drunk_path, effect_list, background_paths)


if __name__ == "__main__":
    main()
