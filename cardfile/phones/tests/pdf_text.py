#!/usr/bin/env python3
"""Prints the text of a PDF as pdftotext reads it, with the glyph numbers of
fonts that carry no Unicode map turned back into characters.

CUPS's text filter embeds its TrueType font whole, as CID font with
Identity-H encoding and no ToUnicode map; pdftotext then gives each glyph's
number as the character. The font's own cmap table says which character a
glyph draws, so the text is read back through the embedded font.

Usage: pdf_text.py FILE.pdf
"""
import re
import struct
import subprocess
import sys
import zlib


def embedded_fonts(pdf):
    """The decompressed FontFile2 streams of the PDF."""
    objects = {}
    for m in re.finditer(rb"(\d+) 0 obj(.*?)endobj", pdf, re.S):
        objects[int(m.group(1))] = m.group(2)
    fonts = []
    for body in objects.values():
        for ref in re.findall(rb"/FontFile2\s+(\d+) 0 R", body):
            stream = objects.get(int(ref), b"")
            m = re.search(rb"stream\r?\n(.*)endstream", stream, re.S)
            if not m:
                continue
            data = m.group(1)
            if b"/FlateDecode" in stream:
                data = zlib.decompressobj().decompress(data)
            fonts.append(data)
    return fonts


def glyph_chars(font):
    """Glyph number -> character, from the font's Unicode cmap subtables."""
    num_tables = struct.unpack(">H", font[4:6])[0]
    tables = {}
    for i in range(num_tables):
        tag, _, offset, length = struct.unpack(">4sIII", font[12 + 16 * i: 28 + 16 * i])
        tables[tag] = (offset, length)
    if b"cmap" not in tables:
        return {}
    base = tables[b"cmap"][0]
    count = struct.unpack(">H", font[base + 2: base + 4])[0]
    chars = {}
    for i in range(count):
        platform, encoding, offset = struct.unpack(">HHI", font[base + 4 + 8 * i: base + 12 + 8 * i])
        if (platform, encoding) not in ((3, 1), (3, 10), (0, 3), (0, 4)):
            continue
        sub = base + offset
        fmt = struct.unpack(">H", font[sub: sub + 2])[0]
        if fmt == 4:
            segs = struct.unpack(">H", font[sub + 6: sub + 8])[0] // 2
            ends = struct.unpack(f">{segs}H", font[sub + 14: sub + 14 + 2 * segs])
            at = sub + 16 + 2 * segs
            starts = struct.unpack(f">{segs}H", font[at: at + 2 * segs])
            deltas = struct.unpack(f">{segs}h", font[at + 2 * segs: at + 4 * segs])
            range_at = at + 4 * segs
            ranges = struct.unpack(f">{segs}H", font[range_at: range_at + 2 * segs])
            for s in range(segs):
                for code in range(starts[s], ends[s] + 1):
                    if code == 0xFFFF:
                        continue
                    if ranges[s] == 0:
                        gid = (code + deltas[s]) & 0xFFFF
                    else:
                        pos = range_at + 2 * s + ranges[s] + 2 * (code - starts[s])
                        gid = struct.unpack(">H", font[pos: pos + 2])[0]
                        if gid:
                            gid = (gid + deltas[s]) & 0xFFFF
                    if gid:
                        chars.setdefault(gid, chr(code))
        elif fmt == 12:
            groups = struct.unpack(">I", font[sub + 12: sub + 16])[0]
            for g in range(groups):
                first, last, gid = struct.unpack(">III", font[sub + 16 + 12 * g: sub + 28 + 12 * g])
                for code in range(first, last + 1):
                    chars.setdefault(gid + code - first, chr(code))
    return chars


def main():
    path = sys.argv[1]
    with open(path, "rb") as f:
        pdf = f.read()
    text = subprocess.run(["pdftotext", "-layout", path, "-"], check=True,
                          capture_output=True).stdout.decode("utf-8", "replace")
    chars = {}
    if b"/ToUnicode" not in pdf:  # otherwise pdftotext reads the characters itself
        for font in embedded_fonts(pdf):
            chars.update(glyph_chars(font))
    if chars:
        text = "".join(c if c in "\n\f" else chars.get(ord(c), c) for c in text)
    sys.stdout.write(text)


if __name__ == "__main__":
    main()
