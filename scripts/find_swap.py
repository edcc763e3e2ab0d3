#!/usr/bin/env python3
"""Finds a matching swap on a match-three board from a picture of the screen.

    find_swap.py PPM LEFT TOP CELL COLUMNS ROWS [SEED]

PPM is a binary (P6) picture of the screen, as `import -window root ppm:FILE` writes it;
the board's cells are CELL pixels square from (LEFT, TOP). Each cell's colour is the mean of
a patch round its centre; cells whose colours lie close together count as the same kind.
Prints "COLUMN ROW DIRECTION match" (direction 0 right, 1 left, 2 down, 3 up) of a swap that
puts three of a kind in a line, picked among those found by SEED; "COLUMN ROW DIRECTION none",
a random swap, when it finds none (the board is moving, say), so the caller always has
something to drag.
"""

import random
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    i = 0
    while len(fields) < 4:
        while data[i : i + 1].isspace():
            i += 1
        if data[i : i + 1] == b"#":
            while data[i : i + 1] not in (b"\n", b""):
                i += 1
            continue
        start = i
        while not data[i : i + 1].isspace():
            i += 1
        fields.append(data[start:i])
    if fields[0] != b"P6" or int(fields[3]) > 255:
        raise SystemExit(f"find_swap: {path} is not an 8-bit binary PPM")
    return int(fields[1]), int(fields[2]), data[i + 1 :]


def cell_colour(pixels, width, x0, y0, cell):
    # The middle third: the chip's body, clear of the cell's border and of its neighbours.
    r = g = b = n = 0
    lo, hi = cell // 3, cell - cell // 3
    for y in range(y0 + lo, y0 + hi, 2):
        row = (y * width) * 3
        for x in range(x0 + lo, x0 + hi, 2):
            p = row + x * 3
            r += pixels[p]
            g += pixels[p + 1]
            b += pixels[p + 2]
            n += 1
    return (r / n, g / n, b / n)


def classify(colours, threshold=36.0):
    kinds = []  # first colour of each kind
    labels = []
    for c in colours:
        for k, first in enumerate(kinds):
            if sum((a - b) ** 2 for a, b in zip(c, first)) < threshold**2:
                labels.append(k)
                break
        else:
            kinds.append(c)
            labels.append(len(kinds) - 1)
    return labels


def lines_through(grid, cols, rows, x, y):
    kind = grid[y][x]
    for dx, dy in ((1, 0), (0, 1)):
        run = 1
        i = 1
        while 0 <= x + dx * i < cols and 0 <= y + dy * i < rows and grid[y + dy * i][x + dx * i] == kind:
            run += 1
            i += 1
        i = 1
        while 0 <= x - dx * i < cols and 0 <= y - dy * i < rows and grid[y - dy * i][x - dx * i] == kind:
            run += 1
            i += 1
        if run >= 3:
            return True
    return False


def swaps(grid, cols, rows):
    found = []
    for y in range(rows):
        for x in range(cols):
            for d, (dx, dy) in ((0, (1, 0)), (2, (0, 1))):
                nx, ny = x + dx, y + dy
                if nx >= cols or ny >= rows or grid[y][x] == grid[ny][nx]:
                    continue
                grid[y][x], grid[ny][nx] = grid[ny][nx], grid[y][x]
                if lines_through(grid, cols, rows, x, y) or lines_through(grid, cols, rows, nx, ny):
                    found.append((x, y, d))
                grid[y][x], grid[ny][nx] = grid[ny][nx], grid[y][x]
    return found


def main():
    if len(sys.argv) not in (7, 8):
        raise SystemExit(__doc__)
    path = sys.argv[1]
    left, top, cell, cols, rows = (int(a) for a in sys.argv[2:7])
    rng = random.Random(int(sys.argv[7]) if len(sys.argv) == 8 else None)
    width, height, pixels = read_ppm(path)
    if left + cols * cell > width or top + rows * cell > height:
        raise SystemExit(f"find_swap: the board does not fit on the {width} x {height} picture")
    colours = [cell_colour(pixels, width, left + x * cell, top + y * cell, cell) for y in range(rows) for x in range(cols)]
    labels = classify(colours)
    grid = [labels[y * cols : (y + 1) * cols] for y in range(rows)]
    found = swaps(grid, cols, rows)
    if found:
        print(*rng.choice(found), "match")
    else:
        print(rng.randrange(cols - 1), rng.randrange(rows - 1), rng.choice((0, 2)), "none")


if __name__ == "__main__":
    main()
