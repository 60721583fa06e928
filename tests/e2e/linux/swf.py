"""Small Flash movies for the tests, written byte by byte (uncompressed SWF,
ActionScript 1): a background colour, filled rectangles, a button that
reacts to the pointer, a click and a key, a sound, and the requests and
getURL("javascript:...") calls by which a movie reports to the server and
to its page. Only what the tests need of the format."""

import math
import struct
from urllib.parse import quote

TWIPS = 20  # twips to the pixel

# Tag codes.
END, SHOW_FRAME, DEFINE_SHAPE, SET_BACKGROUND_COLOR, DO_ACTION = 0, 1, 2, 9, 12
DEFINE_SOUND, START_SOUND, PLACE_OBJECT2, DEFINE_BUTTON2 = 14, 15, 26, 34
# Actions, and GetURL2's flag for loading variables (with no request method).
ACTION_STOP, ACTION_GOTO_FRAME, ACTION_GET_URL, ACTION_PUSH, ACTION_GET_URL_2 = 0x07, 0x81, 0x83, 0x96, 0x9A
LOAD_VARIABLES = 0x80
# Button conditions: the pointer come over the button, a press released over
# it; a key (ASCII) pressed is key_condition's.
COND_IDLE_TO_OVER_UP = 0x0001
COND_OVER_DOWN_TO_OVER_UP = 0x0008


class Bits:
    """Big-endian bit packing, as SWF's records use it."""

    def __init__(self):
        self.bits = []

    def unsigned(self, value, width):
        self.bits += [(value >> (width - 1 - i)) & 1 for i in range(width)]

    def signed(self, value, width):
        self.unsigned(value & ((1 << width) - 1), width)

    def bytes(self):
        bits = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))


def signed_width(*values):
    return max(max(abs(v) for v in values).bit_length() + 1, 2)


def rect(width, height, left=0, top=0):
    """A RECT in pixels."""
    values = [left * TWIPS, (left + width) * TWIPS, top * TWIPS, (top + height) * TWIPS]
    bits = Bits()
    width_bits = signed_width(*values)
    bits.unsigned(width_bits, 5)
    for value in values:
        bits.signed(value, width_bits)
    return bits.bytes()


def tag(code, body=b""):
    if len(body) < 0x3F:
        return struct.pack("<H", code << 6 | len(body)) + body
    return struct.pack("<HI", code << 6 | 0x3F, len(body)) + body


def rgb(colour):
    return bytes([(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF])


def define_rectangle(shape_id, colour, width, height, left, top):
    """A DefineShape tag: one rectangle filled with a solid colour."""
    styles = b"\x01\x00" + rgb(colour) + b"\x00"  # one solid fill, no lines
    records = Bits()
    records.unsigned(1, 4)  # one bit for fill style indices
    records.unsigned(0, 4)  # no line styles
    # Style change: move to the top left corner, fill on the right side.
    move = signed_width(left * TWIPS, top * TWIPS)
    records.unsigned(0b000101, 6)
    records.unsigned(move, 5)
    records.signed(left * TWIPS, move)
    records.signed(top * TWIPS, move)
    records.unsigned(1, 1)
    for dx, dy in ((width, 0), (0, height), (-width, 0), (0, -height)):
        width_bits = signed_width(dx * TWIPS, dy * TWIPS)
        records.unsigned(0b11, 2)  # an edge, straight
        records.unsigned(width_bits - 2, 4)
        records.unsigned(1, 1)  # general line: both deltas
        records.signed(dx * TWIPS, width_bits)
        records.signed(dy * TWIPS, width_bits)
    records.unsigned(0, 6)  # end of shape
    body = struct.pack("<H", shape_id) + rect(width, height, left, top) + styles + records.bytes()
    return tag(DEFINE_SHAPE, body)


def place(character_id, depth):
    """A PlaceObject2 tag that puts a character on a depth, where it is."""
    return tag(PLACE_OBJECT2, struct.pack("<BHH", 0x02, depth, character_id))


def remove_and_place(character_id, depth):
    """A PlaceObject2 tag that replaces what a depth shows."""
    return tag(PLACE_OBJECT2, struct.pack("<BHH", 0x03, depth, character_id))


def move(depth, x, y):
    """A PlaceObject2 tag that moves what a depth shows to (x, y) pixels."""
    matrix = Bits()
    matrix.unsigned(0, 2)  # no scale, no rotation
    width_bits = signed_width(x * TWIPS, y * TWIPS)
    matrix.unsigned(width_bits, 5)
    matrix.signed(x * TWIPS, width_bits)
    matrix.signed(y * TWIPS, width_bits)
    return tag(PLACE_OBJECT2, struct.pack("<BH", 0x05, depth) + matrix.bytes())


def get_url(url, target=""):
    body = url.encode() + b"\0" + target.encode() + b"\0"
    return struct.pack("<BH", ACTION_GET_URL, len(body)) + body


def goto_frame(index):
    return struct.pack("<BHH", ACTION_GOTO_FRAME, 2, index)


def stop():
    return bytes([ACTION_STOP])


def do_action(*actions):
    return tag(DO_ACTION, b"".join(actions) + b"\0")


def push(*texts):
    """An action that pushes strings on the stack."""
    body = b"".join(b"\x00" + text.encode() + b"\0" for text in texts)
    return struct.pack("<BH", ACTION_PUSH, len(body)) + body


def report(text):
    """An action that tells the server "movie TEXT" straight from the player:
    it loads variables from report?movie%20TEXT beside the movie. (A request
    of the player's own: a page runs one "javascript:" address at a time,
    and one that comes before the last has run is dropped.)"""
    return push("report?" + quote("movie " + text), "_level0") + struct.pack("<BHB", ACTION_GET_URL_2, 1,
                                                                           LOAD_VARIABLES)


def call_page(text):
    """An action that calls the page's flashReport(text), by getURL of a
    "javascript:" address, once in a movie: a later one would drop it."""
    return get_url(f"javascript:flashReport({text!r})")


def define_button(button_id, shape_id, *reactions):
    """A DefineButton2 tag: the shape in every state, and for each reaction
    (conditions, action, ...) the actions that run on its condition flags
    (COND_* or a key's ASCII code from key_condition, or'ed together)."""
    record = struct.pack("<BHH", 0x0F, shape_id, 1) + b"\x00" + b"\x00"  # states, id, depth, matrix, colour
    characters = record + b"\x00"
    body = struct.pack("<HBH", button_id, 0, 2 + len(characters)) + characters
    for index, (conditions, *actions) in enumerate(reactions):
        code = b"".join(actions) + b"\0"
        # Each record but the last says how far the next one is.
        size = 0 if index == len(reactions) - 1 else 4 + len(code)
        body += struct.pack("<HH", size, conditions) + code
    return tag(DEFINE_BUTTON2, body)


def key_condition(key):
    return ord(key) << 9


def define_tone(sound_id, seconds=1.0, frequency=440, rate=11025):
    """A DefineSound tag: an uncompressed 16-bit mono sine tone."""
    count = int(seconds * rate)
    samples = b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * frequency * i / rate)))
                       for i in range(count))
    flags = 3 << 4 | 1 << 2 | 1 << 1  # uncompressed little-endian, 11 kHz, 16 bits, mono
    return tag(DEFINE_SOUND, struct.pack("<HBI", sound_id, flags, count) + samples)


def start_sound(sound_id, loops=1000):
    return tag(START_SOUND, struct.pack("<HBH", sound_id, 0x04, loops))


def movie(frames, width=400, height=300, background=0xFFFFFF, frame_rate=30, version=8):
    """A whole SWF file: the background colour, then each frame's tags and
    a ShowFrame."""
    body = rect(width, height) + struct.pack("<HH", frame_rate << 8, len(frames))
    body += tag(SET_BACKGROUND_COLOR, rgb(background))
    for frame in frames:
        body += b"".join(frame) + tag(SHOW_FRAME)
    body += tag(END)
    return b"FWS" + bytes([version]) + struct.pack("<I", 8 + len(body)) + body
