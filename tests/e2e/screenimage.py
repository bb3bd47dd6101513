"""Pixel checks on a screenshot: is a connector line drawn along a segment, or is it gone?"""

import math
import re
import struct
import zlib


class Rect:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    @classmethod
    def of(cls, json):
        return cls(json["x"], json["y"], json["width"], json["height"])

    def contains(self, point, margin=0):
        px, py = point
        return (self.x - margin <= px < self.x + self.width + margin
                and self.y - margin <= py < self.y + self.height + margin)

    def __repr__(self):
        return f"Rect({self.x}, {self.y}, {self.width}, {self.height})"


class ScreenImage:
    """A 24-bit RGB image, read from binary PPM (P6)."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self._pixels = width, height, pixels

    @classmethod
    def from_ppm(cls, data):
        header = re.match(rb"P6\s+(?:#[^\n]*\n\s*)*(\d+)\s+(\d+)\s+(\d+)\s", data)
        if not header:
            raise ValueError("not a binary PPM image")
        width, height, maximum = (int(group) for group in header.groups())
        if maximum != 255:
            raise ValueError(f"unexpected PPM depth {maximum}")
        pixels = data[header.end():header.end() + width * height * 3]
        if len(pixels) != width * height * 3:
            raise ValueError("truncated PPM image")
        return cls(width, height, pixels)

    def save_png(self, path):
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        stride = self.width * 3
        rows = b"".join(b"\0" + self._pixels[y * stride:(y + 1) * stride]
                        for y in range(self.height))
        with open(path, "wb") as png:
            png.write(b"\x89PNG\r\n\x1a\n")
            png.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0,
                                                 0, 0)))
            png.write(chunk(b"IDAT", zlib.compress(rows, 9)))
            png.write(chunk(b"IEND", b""))

    def rgb(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self._pixels[offset:offset + 3])

    def luminance(self, x, y):
        r, g, b = self.rgb(x, y)
        return (299 * r + 587 * g + 114 * b) // 1000

    def dark_near(self, point, radius=1, threshold=220):
        """True when a pixel within `radius` of `point` is darker than `threshold`: ink, on the
        light workspace (the lines of a disabled container are a light grey, about 190)."""
        cx, cy = round(point[0]), round(point[1])
        for y in range(cy - radius, cy + radius + 1):
            for x in range(cx - radius, cx + radius + 1):
                if 0 <= x < self.width and 0 <= y < self.height and \
                        self.luminance(x, y) < threshold:
                    return True
        return False


def segment_points(start, end, spacing=3.0, skip_ends=6.0):
    """Points every `spacing` pixels along a segment, leaving out `skip_ends` pixels at each end
    where the line meets a window."""
    (x0, y0), (x1, y1) = start, end
    length = math.hypot(x1 - x0, y1 - y0)
    points = []
    distance = skip_ends
    while distance <= length - skip_ends:
        t = distance / length
        points.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
        distance += spacing
    return points


def distance_to_segment(point, start, end):
    (px, py), (x0, y0), (x1, y1) = point, start, end
    dx, dy = x1 - x0, y1 - y0
    length_squared = dx * dx + dy * dy
    t = 0.0 if length_squared == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy)
                                                     / length_squared))
    return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy))


class SegmentSample:
    """The points of a segment that can tell whether a line is drawn there: inside the drawing
    area, off every window, and away from every other segment given."""

    def __init__(self, segment, drawing_area, windows, other_segments, clearance=4.0):
        self.points = [
            point for point in segment_points(*segment)
            if drawing_area.contains(point, margin=-2)
            and not any(window.contains(point, margin=3) for window in windows)
            and all(distance_to_segment(point, *other) > clearance for other in other_segments)
        ]

    def dark_fraction(self, image):
        if not self.points:
            return 0.0
        return sum(image.dark_near(point) for point in self.points) / len(self.points)
