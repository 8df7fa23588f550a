#!/usr/bin/env python3
"""Writes a seeded point log of LINES lines to PATH, of one of three kinds:
points: random pixels over the drawing area, as a long drag leaves;
traced: runs of neighbouring pixels, as the tracers and the band write, each run breaking off to a
        fresh start now and then;
mixed:  points, with 1 line in 1,000 written another way the format accepts ("+5,3", "007,9", "-0,4").
Usage: make_log.py KIND LINES PATH [SEED]"""
import random
import sys

WIDTH, HEIGHT = 417, 393


def points(rng, n):
    for _ in range(n):
        yield f"{rng.randrange(WIDTH)},{rng.randrange(HEIGHT)}\n"


def traced(rng, n):
    x, y = rng.randrange(WIDTH), rng.randrange(HEIGHT)
    dx, dy = 1, 0
    for i in range(n):
        yield f"{x},{y}\n"
        r = rng.random()
        if r < 0.0005:  # the run breaks: a fresh start anywhere
            x, y = rng.randrange(WIDTH), rng.randrange(HEIGHT)
            continue
        if r < 0.05:  # the path turns to another neighbour
            dx, dy = rng.choice([(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)])
        x, y = x + dx, y + dy
        if not 0 <= x < WIDTH:
            dx, x = -dx, x - 2 * dx
        if not 0 <= y < HEIGHT:
            dy, y = -dy, y - 2 * dy


def mixed(rng, n):
    forms = ["+{},{}\n", "00{},{}\n", "-0,{}\n"]
    for i, line in enumerate(points(rng, n)):
        if i % 1000 == 999:
            x, y = line[:-1].split(",")
            k = (i // 1000) % 3
            line = forms[k].format(y) if k == 2 else forms[k].format(x, y)
        yield line


def main():
    kind, lines, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else lines)
    make = {"points": points, "traced": traced, "mixed": mixed}[kind]
    with open(path, "w", buffering=1 << 22) as out:
        block = []
        for line in make(rng, lines):
            block.append(line)
            if len(block) == 1 << 16:
                out.write("".join(block))
                block.clear()
        out.write("".join(block))


if __name__ == "__main__":
    main()
