#!/usr/bin/env python3
"""Reads what a window of the X display shows, through libX11 (and the
Damage extension's client library, to see frames arrive).

  xprobe.py WINDOW mean X Y W H   prints the mean red, green and blue of the
                                  rectangle (window pixels, origin top-left)
  xprobe.py WINDOW save FILE      writes the whole window as a PNG picture
  xprobe.py WINDOW areas X Y W H R G B TOLERANCE LEAST
                                  prints how many separate areas of at least
                                  LEAST pixels the rectangle shows in the
                                  colour R G B (each channel within
                                  TOLERANCE): the bricks on a screen, say
  xprobe.py WINDOW middle X Y W H LEAST
                                  prints the window column halfway between
                                  the first and the last pixel of the
                                  rectangle whose channels are all at least
                                  LEAST (a light bar's middle), or -1
  xprobe.py WINDOW frames N BOUND waits until the program has drawn N more
                                  frames into the window; fails after BOUND
                                  seconds without them
  xprobe.py find TITLE [PID]      prints the viewable windows titled TITLE
                                  (of the process PID, when given), one a line

A title is matched as the window stores it, in _NET_WM_NAME (UTF-8) or in
WM_NAME, whatever the locale of either program: a window made under a UTF-8
locale may carry its name only as UTF8_STRING, which some tools' searches
miss.
"""
import ctypes
import ctypes.util
import select
import struct
import sys
import time
import zlib

ZPIXMAP = 2
ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def grab(window, rect=None):
    """The RGB bytes of the window (or of rect = x, y, w, h of it), row by row."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    attributes = XWindowAttributes()
    if not x11.XGetWindowAttributes(display, window, ctypes.byref(attributes)):
        sys.exit("no such window")
    x0, y0, width, height = rect or (0, 0, attributes.width, attributes.height)
    x0, y0 = max(0, x0), max(0, y0)
    width = max(1, min(width, attributes.width - x0))
    height = max(1, min(height, attributes.height - y0))
    image = x11.XGetImage(display, window, x0, y0, width, height, ALL_PLANES, ZPIXMAP)
    if not image:
        sys.exit("cannot read the window")
    info = image.contents
    if info.bits_per_pixel != 32:
        sys.exit("unexpected %d bits per pixel" % info.bits_per_pixel)
    raw = ctypes.string_at(info.data, info.bytes_per_line * height)
    pixels = bytearray(width * height * 3)
    for y in range(height):
        row = raw[y * info.bytes_per_line:y * info.bytes_per_line + width * 4]
        # Little-endian 0x00RRGGBB words: blue, green, red, pad.
        pixels[y * width * 3 + 0:(y + 1) * width * 3:3] = row[2::4]
        pixels[y * width * 3 + 1:(y + 1) * width * 3:3] = row[1::4]
        pixels[y * width * 3 + 2:(y + 1) * width * 3:3] = row[0::4]
    return width, height, pixels


class XDamageNotifyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("drawable", ctypes.c_ulong), ("damage", ctypes.c_ulong),
                ("level", ctypes.c_int), ("more", ctypes.c_int), ("timestamp", ctypes.c_ulong)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("damage", XDamageNotifyEvent), ("pad", ctypes.c_long * 24)]


# A frame may reach the server as several pictures (one per request the
# image is split into); those arrive within the same few milliseconds, while
# frames are paced to the display's refresh rate.
SAME_FRAME_MS = 5


def frames(window, count, bound):
    """Waits for `count` frames drawn into the window from now on."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    damage = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                             ctypes.POINTER(ctypes.c_int)]
    damage.XDamageCreate.restype = ctypes.c_ulong
    damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    event_base, error_base = ctypes.c_int(), ctypes.c_int()
    if not damage.XDamageQueryExtension(display, ctypes.byref(event_base), ctypes.byref(error_base)):
        sys.exit("the display has no Damage extension")
    REPORT_RAW_RECTANGLES = 0
    damage.XDamageCreate(display, window, REPORT_RAW_RECTANGLES)
    x11.XSync(display, 0)
    deadline = time.monotonic() + bound
    seen = 0
    last = None
    event = XEvent()
    while seen < count:
        while x11.XPending(display):
            x11.XNextEvent(display, ctypes.byref(event))
            if event.type != event_base.value:
                continue
            stamp = event.damage.timestamp
            if last is None or (stamp - last) & 0xFFFFFFFF > SAME_FRAME_MS:
                seen += 1
            last = stamp
        if seen >= count:
            break
        left = deadline - time.monotonic()
        if left <= 0:
            sys.exit("%d of %d frames after %s seconds" % (seen, count, bound))
        select.select([x11.XConnectionNumber(display)], [], [], min(left, 0.5))


IS_VIEWABLE = 2
ANY_PROPERTY_TYPE = 0


def find(title, pid=None):
    """The viewable windows whose stored name is `title` (and whose
    _NET_WM_PID is `pid`, when given), from the top of the tree down."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                               ctypes.POINTER(ctypes.c_uint)]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
    x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                       ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                       ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                       ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                       ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte))]
    x11.XFree.argtypes = [ctypes.c_void_p]
    # Windows vanish while the tree is walked; a failed request must not end
    # the walk, so errors are taken and ignored.
    handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
    ignore_errors = handler_type(lambda display, error: 0)
    x11.XSetErrorHandler(ignore_errors)
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    net_wm_name = x11.XInternAtom(display, b"_NET_WM_NAME", 0)
    wm_name = x11.XInternAtom(display, b"WM_NAME", 0)
    net_wm_pid = x11.XInternAtom(display, b"_NET_WM_PID", 0)

    def property_bytes(window, atom):
        kind, size, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.POINTER(ctypes.c_ubyte)()
        if x11.XGetWindowProperty(display, window, atom, 0, 1024, 0, ANY_PROPERTY_TYPE, ctypes.byref(kind),
                                  ctypes.byref(size), ctypes.byref(count), ctypes.byref(after),
                                  ctypes.byref(data)) != 0 or not data:
            return None
        # Items of format 32 are longs in the client's memory.
        width = {8: 1, 16: 2, 32: ctypes.sizeof(ctypes.c_long)}.get(size.value, 1)
        value = ctypes.string_at(data, count.value * width)
        x11.XFree(data)
        return value

    def titled(window):
        wanted = title.encode("utf-8")
        return wanted in (property_bytes(window, net_wm_name), property_bytes(window, wm_name))

    def owned(window):
        if pid is None:
            return True
        value = property_bytes(window, net_wm_pid)
        return value is not None and len(value) >= 4 and int.from_bytes(value[:4], sys.byteorder) == pid

    def viewable(window):
        attributes = XWindowAttributes()
        return x11.XGetWindowAttributes(display, window, ctypes.byref(attributes)) and \
            attributes.map_state == IS_VIEWABLE

    found = []
    pending = [x11.XDefaultRootWindow(display)]
    while pending:
        window = pending.pop(0)
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if x11.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                          ctypes.byref(count)):
            pending.extend(children[i] for i in range(count.value))
            if children:
                x11.XFree(children)
        if titled(window) and owned(window) and viewable(window):
            found.append(window)
    return found


def areas(pixels, width, height, colour, tolerance, least):
    """The 4-connected areas of pixels within `tolerance` of `colour` on
    every channel that have at least `least` pixels."""
    inside = bytearray(width * height)
    for i in range(width * height):
        if all(abs(pixels[3 * i + c] - colour[c]) <= tolerance for c in range(3)):
            inside[i] = 1
    count = 0
    for start in range(width * height):
        if inside[start] != 1:
            continue
        inside[start] = 2
        pending, size = [start], 0
        while pending:
            i = pending.pop()
            size += 1
            x, y = i % width, i // width
            for n, ok in ((i - 1, x > 0), (i + 1, x < width - 1), (i - width, y > 0), (i + width, y < height - 1)):
                if ok and inside[n] == 1:
                    inside[n] = 2
                    pending.append(n)
        if size >= least:
            count += 1
    return count


def main():
    if sys.argv[1] == "differ":
        # Two shapes from "lit" differ by more than a few pixels: a star
        # glinting behind a panel moves one or two, another digit dozens.
        first, second = sys.argv[2], sys.argv[3]
        apart = abs(len(first) - len(second)) + sum(a != b for a, b in zip(first, second))
        sys.exit(0 if apart > int(sys.argv[4]) else 1)
    if sys.argv[1] == "find":
        for window in find(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else None):
            print(window)
        return
    window = int(sys.argv[1], 0)
    command = sys.argv[2]
    if command == "save":
        width, height, pixels = grab(window)
        rows = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        with open(sys.argv[3], "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                      chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))
    elif command == "frames":
        frames(window, int(sys.argv[3]), float(sys.argv[4]))
    elif command == "areas":
        width, height, pixels = grab(window, tuple(int(v) for v in sys.argv[3:7]))
        colour = tuple(int(v) for v in sys.argv[7:10])
        print(areas(pixels, width, height, colour, int(sys.argv[10]), int(sys.argv[11])))
    elif command == "lit":
        # The shape of what is drawn near white (text) as a string of 0s and
        # 1s, for "differ" to compare.
        width, height, pixels = grab(window, tuple(int(v) for v in sys.argv[3:7]))
        least = int(sys.argv[7])
        print("".join("1" if min(pixels[i:i + 3]) >= least else "0" for i in range(0, len(pixels), 3)))
    elif command == "shape":
        # The shape of the pixels within a tolerance of a colour (bricks of
        # one look), as "lit" gives it, for "differ" to compare.
        width, height, pixels = grab(window, tuple(int(v) for v in sys.argv[3:7]))
        colour = tuple(int(v) for v in sys.argv[7:10])
        tolerance = int(sys.argv[10])
        print("".join("1" if all(abs(pixels[i + c] - colour[c]) <= tolerance for c in range(3)) else "0"
                      for i in range(0, len(pixels), 3)))
    elif command == "middle":
        rect = tuple(int(v) for v in sys.argv[3:7])
        width, height, pixels = grab(window, rect)
        least = int(sys.argv[7])
        columns = [i // 3 % width for i in range(0, len(pixels), 3) if min(pixels[i:i + 3]) >= least]
        print(rect[0] + (min(columns) + max(columns)) // 2 if columns else -1)
    elif command == "mean":
        width, height, pixels = grab(window, tuple(int(v) for v in sys.argv[3:7]))
        count = width * height
        print(" ".join(str(sum(pixels[c::3]) // count) for c in range(3)))
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
