"""The X server as the whole-program scripts here use it (through ctypes,
no package beyond the X libraries): grabs of the root window's pixels and
keys sent through XTest, on a connection of the script's own."""
import ctypes

X = ctypes.CDLL("libX11.so.6")
T = ctypes.CDLL("libXtst.so.6")


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XGetImage.restype = ctypes.POINTER(XImage)
X.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                        ctypes.c_ulong, ctypes.c_int]
X.XFree.argtypes = [ctypes.c_void_p]
X.XStringToKeysym.restype = ctypes.c_ulong
X.XStringToKeysym.argtypes = [ctypes.c_char_p]
X.XKeysymToKeycode.restype = ctypes.c_ubyte
X.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
X.XFlush.argtypes = [ctypes.c_void_p]
X.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
X.XCloseDisplay.argtypes = [ctypes.c_void_p]
T.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class Screen:
    """A connection to the server DISPLAY: grabs of the root (32-bit
    pixels, blue first) and XTest keys."""

    def __init__(self, display, width, height):
        self.dpy = X.XOpenDisplay(display.encode())
        self.root = X.XDefaultRootWindow(self.dpy)
        self.width, self.height = width, height

    def grab(self, x=0, y=0, w=None, h=None):
        w = self.width if w is None else w
        h = self.height if h is None else h
        img = X.XGetImage(self.dpy, self.root, x, y, w, h, 0xFFFFFFFF, 2)
        data = ctypes.string_at(img.contents.data, img.contents.bytes_per_line * img.contents.height)
        X.XFree(ctypes.cast(img.contents.data, ctypes.c_void_p))
        X.XFree(ctypes.cast(img, ctypes.c_void_p))
        return data

    def code(self, name):
        return X.XKeysymToKeycode(self.dpy, X.XStringToKeysym(name.encode()))

    def keys(self, *events):
        """Sends (key name, down) pairs at once, then waits for the server
        to have them."""
        for name, down in events:
            T.XTestFakeKeyEvent(self.dpy, self.code(name), 1 if down else 0, 0)
        X.XSync(self.dpy, 0)

    def key(self, name):
        self.keys((name, True), (name, False))

    def close(self):
        X.XCloseDisplay(self.dpy)


def save_png(data, path, width, height):
    """A grab (32-bit pixels, blue first) as a PNG file."""
    import struct
    import zlib
    rows = bytearray()
    for y in range(height):
        row = data[y * width * 4:(y + 1) * width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
        rows += b"\0" + rgb

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))
