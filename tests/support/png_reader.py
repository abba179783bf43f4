"""Reads the 8-bit RGB or RGBA PNG files the programs write, with nothing but zlib, so that the
tests need no imaging package."""

import struct
import zlib


class Png:
    def __init__(self, path):
        with open(path, "rb") as file:
            data = file.read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise AssertionError(f"{path} is not a PNG")
        chunks, at = {}, 8
        while at < len(data):
            (length,) = struct.unpack(">I", data[at:at + 4])
            kind = data[at + 4:at + 8]
            chunks[kind] = chunks.get(kind, b"") + data[at + 8:at + 8 + length]
            at += 12 + length
        self.width, self.height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
        if depth != 8 or colour_type not in (2, 6):
            raise AssertionError(f"{path}: depth {depth}, colour type {colour_type}; expected 8-bit RGB(A)")
        self._channels = 3 if colour_type == 2 else 4
        self._rows = self._unfiltered(zlib.decompress(chunks[b"IDAT"]))

    def _unfiltered(self, raw):
        stride, step = self.width * self._channels, self._channels
        rows, previous, at = [], bytearray(stride), 0
        for _ in range(self.height):
            kind, row = raw[at], bytearray(raw[at + 1:at + 1 + stride])
            at += 1 + stride
            for i in range(stride):
                left = row[i - step] if i >= step else 0
                up, up_left = previous[i], previous[i - step] if i >= step else 0
                if kind == 1:
                    row[i] = (row[i] + left) & 0xFF
                elif kind == 2:
                    row[i] = (row[i] + up) & 0xFF
                elif kind == 3:
                    row[i] = (row[i] + (left + up) // 2) & 0xFF
                elif kind == 4:
                    p = left + up - up_left
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                    row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 0xFF
            rows.append(row)
            previous = row
        return rows

    def rgb_at(self, x, y):
        at = x * self._channels
        red, green, blue = self._rows[y][at:at + 3]
        return red << 16 | green << 8 | blue
