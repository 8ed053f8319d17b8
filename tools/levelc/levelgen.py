#!/usr/bin/env python3
"""Authoring aid: drafts the 25 level sources in assets/levels/.

The build never runs this script; its output, the .txt sources, is committed
and reviewed (and may be edited by hand afterwards). Each level is drawn from
a fixed seed, so running it again gives the same files.

    /usr/bin/python3 tools/levelc/levelgen.py assets/levels

The track is 20 x 24 cells. Mazes are carved on a lattice of 10 x 12 junction
cells at even columns and rows; the spare column 19 and row 23 are edge walls,
opened in places into two-lane stretches. The enemy cars start on the first
road cell of the lowest row, so every level keeps a road in row 22 or 23.
"""

import heapq
import os
import random
import subprocess
import sys
import tempfile
from collections import deque

COLS, ROWS = 20, 24
LW, LH = 10, 12  # lattice of junction cells

# (level, file name, family); bonus levels have no enemy cars.
LEVELS = [
    (1, "episode1", "episode"), (2, "madman_1", "madman"), (3, "what_a_1", "what_a"),
    (4, "target_1", "target"), (5, "fishbut4", "fishbut"), (6, "bonus1", "bonus"),
    (7, "episode2", "episode"), (8, "madman_2", "madman"), (9, "target_2", "target"),
    (10, "what_a_2", "what_a"), (11, "fishbut2", "fishbut"), (12, "bonus2", "bonus"),
    (13, "episode3", "episode"), (14, "what_a_3", "what_a"), (15, "target_3", "target"),
    (16, "madman_3", "madman"), (17, "fishbut3", "fishbut"), (18, "bonus3", "bonus"),
    (19, "episode4", "episode"), (20, "madman_4", "madman"), (21, "target_4", "target"),
    (22, "what_a_4", "what_a"), (23, "madman_5", "madman"), (24, "bonus4", "bonus"),
    (25, "fishbut1", "fishbut"),
]

MS_PER_CELL, SKID_MS, FUEL_BUDGET_MS = 185, 4000, 66000
DRIVABLE = set(".:FSK")
ENEMY_OPEN = set(".:FSK")


# ---------------------------------------------------------------- lattice mazes

def neighbours(i, j):
    for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        a, b = i + di, j + dj
        if 0 <= a < LW and 0 <= b < LH:
            yield a, b


def edge(a, b):
    return (a, b) if a < b else (b, a)


def backtracker(rng, straightness):
    """Long winding corridors; `straightness` is the chance to keep going."""
    edges = set()
    seen = {(0, 0)}
    stack = [((0, 0), None)]
    while stack:
        (cell, heading) = stack[-1]
        options = [n for n in neighbours(*cell) if n not in seen]
        if not options:
            stack.pop()
            continue
        ahead = None
        if heading:
            ahead = (cell[0] + heading[0], cell[1] + heading[1])
        if ahead in options and rng.random() < straightness:
            nxt = ahead
        else:
            nxt = rng.choice(options)
        seen.add(nxt)
        edges.add(edge(cell, nxt))
        stack.append((nxt, (nxt[0] - cell[0], nxt[1] - cell[1])))
    return edges


def prim(rng):
    """Many short branches."""
    edges = set()
    seen = {(0, 0)}
    frontier = [((0, 0), n) for n in neighbours(0, 0)]
    while frontier:
        k = rng.randrange(len(frontier))
        frontier[k], frontier[-1] = frontier[-1], frontier[k]
        a, b = frontier.pop()
        if b in seen:
            continue
        seen.add(b)
        edges.add(edge(a, b))
        frontier.extend((b, n) for n in neighbours(*b) if n not in seen)
    return edges


def full_grid():
    edges = set()
    for i in range(LW):
        for j in range(LH):
            for n in neighbours(i, j):
                edges.add(edge((i, j), n))
    return edges


def lattice_connected(edges):
    adj = {}
    for a, b in edges:
        adj.setdefault(a, []).append(b)
        adj.setdefault(b, []).append(a)
    seen = {(0, 0)}
    q = deque([(0, 0)])
    while q:
        c = q.popleft()
        for n in adj.get(c, []):
            if n not in seen:
                seen.add(n)
                q.append(n)
    return len(seen) == LW * LH


def city(rng, removals):
    """A street grid; removed streets merge blocks into large buildings."""
    edges = full_grid()
    cands = sorted(edges)
    rng.shuffle(cands)
    removed = 0
    for e in cands:
        if removed >= removals:
            break
        if (0, 0) in e:
            continue
        edges.discard(e)
        if lattice_connected(edges):
            removed += 1
        else:
            edges.add(e)
    return edges


def rings(rng, gates, cuts, centre):
    """Square rings around a bull's eye at lattice cell `centre` (cut off
    by the track's edge when it lies off the middle), joined by a few gates."""
    def ring_of(i, j):
        return max(abs(i - centre[0]), abs(j - centre[1]))
    edges = set()
    radial = {}
    for a, b in full_grid():
        ra, rb = ring_of(*a), ring_of(*b)
        if ra == rb:
            edges.add((a, b))
        else:
            radial.setdefault(min(ra, rb), []).append((a, b))
    for k in sorted(radial):
        pool = sorted(radial[k])
        rng.shuffle(pool)
        for e in pool[:gates]:
            edges.add(e)
    # Cut each ring in places; a cut next to a gate makes dead ends.
    ring_edges = sorted(e for e in edges if ring_of(*e[0]) == ring_of(*e[1]))
    rng.shuffle(ring_edges)
    done = 0
    for e in ring_edges:
        if done >= cuts:
            break
        edges.discard(e)
        if lattice_connected(edges):
            done += 1
        else:
            edges.add(e)
    return edges


def braid(rng, edges, keep_chance):
    """Opens dead ends into loops, keeping each with `keep_chance`."""
    def degree(c):
        return sum(1 for n in neighbours(*c) if edge(c, n) in edges)
    cells = [(i, j) for i in range(LW) for j in range(LH)]
    rng.shuffle(cells)
    for c in cells:
        if degree(c) != 1 or c == (0, 0) or rng.random() < keep_chance:
            continue
        closed = [n for n in neighbours(*c) if edge(c, n) not in edges]
        closed.sort(key=lambda n: degree(n))
        if closed:
            edges.add(edge(c, closed[0]))
    return edges


def lattice_bridges(edges):
    """The lattice edges on no loop (Tarjan's low-link walk)."""
    adj = {}
    for a, b in edges:
        adj.setdefault(a, []).append(b)
        adj.setdefault(b, []).append(a)
    return graph_bridges(adj, (0, 0))


def graph_bridges(adj, root):
    found, low, out = {}, {}, []
    clock = 0
    for start in [root] + sorted(adj):
        if start in found or start not in adj:
            continue
        found[start] = low[start] = clock
        clock += 1
        stack = [(start, None, iter(adj[start]))]
        while stack:
            u, parent, it = stack[-1]
            v = next(it, None)
            if v is None:
                stack.pop()
                if parent is not None:
                    low[parent] = min(low[parent], low[u])
                    if low[u] > found[parent]:
                        out.append((parent, u))
                continue
            if v == parent:
                continue
            if v in found:
                low[u] = min(low[u], found[v])
            else:
                found[v] = low[v] = clock
                clock += 1
                stack.append((v, u, iter(adj[v])))
    return out


def close_links(rng, edges):
    """Adds lattice edges until every edge lies on a loop: for each link, a
    new edge between the two sides it parts."""
    for _ in range(300):
        links = lattice_bridges(edges)
        if not links:
            return edges
        a, b = rng.choice(links)
        adj = {}
        for x, y in edges:
            if edge(x, y) != edge(a, b):
                adj.setdefault(x, []).append(y)
                adj.setdefault(y, []).append(x)
        side, todo = {a}, [a]
        while todo:
            c = todo.pop()
            for n in adj.get(c, []):
                if n not in side:
                    side.add(n)
                    todo.append(n)
        across = [edge(c, n) for c in sorted(side) for n in neighbours(*c)
                  if n not in side and edge(c, n) not in edges]
        if not across:
            return edges
        edges.add(rng.choice(across))
    return edges


def carve(edges):
    grid = [["#"] * COLS for _ in range(ROWS)]
    for i in range(LW):
        for j in range(LH):
            grid[2 * j][2 * i] = "."
    for (a, b) in edges:
        grid[a[1] + b[1]][a[0] + b[0]] = "."
    return grid


# ------------------------------------------------------------- grid helpers

def cells_of(grid, symbols):
    return [(c, r) for r in range(ROWS) for c in range(COLS) if grid[r][c] in symbols]


def grid_neighbours(c, r):
    for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        a, b = c + dc, r + dr
        if 0 <= a < COLS and 0 <= b < ROWS:
            yield a, b


def flood(grid, start, open_set):
    if grid[start[1]][start[0]] not in open_set:
        return set()
    seen = {start}
    q = deque([start])
    while q:
        c = q.popleft()
        for n in grid_neighbours(*c):
            if n not in seen and grid[n[1]][n[0]] in open_set:
                seen.add(n)
                q.append(n)
    return seen


def distances(grid, start):
    dist = {start: 0}
    q = deque([start])
    while q:
        c = q.popleft()
        for n in grid_neighbours(*c):
            if n not in dist and grid[n[1]][n[0]] in DRIVABLE:
                dist[n] = dist[c] + 1
                q.append(n)
    return dist


def road_degree(grid, c, r):
    return sum(1 for a, b in grid_neighbours(c, r) if grid[b][a] in DRIVABLE)


def enemy_start(grid):
    for r in range(ROWS - 1, -1, -1):
        for c in range(COLS):
            if grid[r][c] in ".:":
                return (c, r)
    return None


def dead_ends(grid):
    """The track's dead ends: cells off every loop of the drivable track,
    stripped from their far ends inward. Returns {cell: round} for the
    stripped cells and a list of (cells, mouth, length)."""
    region = flood(grid, (0, 0), DRIVABLE)
    degree = {p: sum(1 for n in grid_neighbours(*p) if n in region) for p in region}
    rnd = {}
    q = deque()
    for p in sorted(region):
        if degree[p] <= 1:
            rnd[p] = 1
            q.append(p)
    while q:
        p = q.popleft()
        for n in grid_neighbours(*p):
            if n in region and n not in rnd:
                degree[n] -= 1
                if degree[n] <= 1:
                    rnd[n] = rnd[p] + 1
                    q.append(n)
    ends, seen = [], set()
    for p in sorted(rnd):
        if p in seen:
            continue
        cells, mouth, todo = [], None, [p]
        seen.add(p)
        while todo:
            c = todo.pop()
            cells.append(c)
            for n in grid_neighbours(*c):
                if n not in region:
                    continue
                if n not in rnd:
                    mouth = n
                elif n not in seen:
                    seen.add(n)
                    todo.append(n)
        ends.append((cells, mouth, max(rnd[c] for c in cells)))
    return rnd, ends


MAX_DEAD_END, DEAD_END_CLEARANCE = 2, 4


def grid_links(grid):
    """Passages of the drivable track on no loop (the compiler's
    PassageOffLoop rule)."""
    region = flood(grid, (0, 0), DRIVABLE)
    e = enemy_start(grid)
    if e is not None:
        region |= flood(grid, e, ENEMY_OPEN)
    adj = {p: [n for n in grid_neighbours(*p) if n in region] for p in region}
    return graph_bridges(adj, (0, 0))


def strip_loose_ends(grid):
    """Walls up road cells with one way in, one at a time, until none is left
    (the start cell stays)."""
    changed = True
    while changed:
        changed = False
        for c, r in cells_of(grid, ".:K"):
            if (c, r) != (0, 0) and road_degree(grid, c, r) <= 1:
                grid[r][c] = "#"
                changed = True


def dead_ends_fair(grid):
    """Short dead ends only, none opening near the enemy start, no flag and
    no enemy start inside one (the level compiler checks the same)."""
    rnd, ends = dead_ends(grid)
    e = enemy_start(grid)
    if e is None or e in rnd:
        return False
    from_start = enemy_distances(grid, e)
    for cells, mouth, length in ends:
        if mouth is None or length > MAX_DEAD_END:
            return False
        if from_start.get(mouth, 999) < DEAD_END_CLEARANCE:
            return False
        if any(grid[r][c] in "FS" for c, r in cells):
            return False
    return True


def enemy_distances(grid, start):
    dist = {start: 0}
    q = deque([start])
    while q:
        c = q.popleft()
        for n in grid_neighbours(*c):
            if n not in dist and grid[n[1]][n[0]] in ENEMY_OPEN:
                dist[n] = dist[c] + 1
                q.append(n)
    return dist


def times_from(grid, start):
    best = {start: 0}
    heap = [(0, start)]
    while heap:
        t, c = heapq.heappop(heap)
        if t != best[c]:
            continue
        for n in grid_neighbours(*c):
            s = grid[n[1]][n[0]]
            if s not in DRIVABLE:
                continue
            nt = t + MS_PER_CELL + (SKID_MS if s == "K" else 0)
            if nt < best.get(n, 1 << 60):
                best[n] = nt
                heapq.heappush(heap, (nt, n))
    return best


def flag_round_ms(grid):
    flags = cells_of(grid, "FS")
    n = len(flags)
    points = flags + [(0, 0)]
    between = []
    for p in points:
        t = times_from(grid, p)
        row = []
        for f in flags:
            if f not in t:
                return None
            row.append(t[f])
        between.append(row)
    full = (1 << n) - 1
    inf = 1 << 60
    best = [[inf] * n for _ in range(1 << n)]
    for j in range(n):
        best[1 << j][j] = between[n][j]
    for s in range(1, full + 1):
        for last in range(n):
            t = best[s][last]
            if t == inf:
                continue
            for nxt in range(n):
                if s & (1 << nxt):
                    continue
                v = t + between[last][nxt]
                if v < best[s | (1 << nxt)][nxt]:
                    best[s | (1 << nxt)][nxt] = v
    return min(best[full])


def valid(grid, has_enemies):
    if grid[0][0] not in ".:":
        return False
    region = flood(grid, (0, 0), DRIVABLE)
    for f in cells_of(grid, "FS"):
        if f not in region:
            return False
    for (c, r) in cells_of(grid, "~"):
        if any(n in region for n in grid_neighbours(c, r)):
            return False
    e = enemy_start(grid)
    if e is None:
        return False
    if has_enemies:
        if e[1] < ROWS // 2 or (0, 0) not in flood(grid, e, ENEMY_OPEN):
            return False
    return True


# ------------------------------------------------------------- level features

def widen_edges(rng, grid, stretches):
    """Opens runs of the spare column 19 and row 23 beside roads: two-lane
    stretches, which is where rocks can be driven around."""
    for _ in range(stretches):
        if rng.random() < 0.5:
            r0 = rng.randrange(0, ROWS - 6)
            length = rng.randrange(4, 8)
            for r in range(r0, min(ROWS - 1, r0 + length)):
                if grid[r][18] in DRIVABLE:
                    grid[r][19] = "."
        else:
            c0 = rng.randrange(0, COLS - 6)
            length = rng.randrange(4, 9)
            for c in range(c0, min(COLS, c0 + length)):
                if grid[22][c] in DRIVABLE:
                    grid[23][c] = "."


def place_rocks(rng, grid, count, has_enemies):
    """Rocks go where the track stays in one piece without them: on loops or
    in two-lane stretches, so the driver can always go around."""
    placed = 0
    cands = [p for p in cells_of(grid, ".:") if p[0] + p[1] > 5]
    rng.shuffle(cands)
    for (c, r) in cands:
        if placed >= count:
            break
        before = len(flood(grid, (0, 0), DRIVABLE))
        old = grid[r][c]
        grid[r][c] = "R"
        ok = (len(flood(grid, (0, 0), DRIVABLE)) == before - 1 and enemy_start(grid) is not None
              and valid(grid, has_enemies)
              and (not has_enemies or (dead_ends_fair(grid) and not grid_links(grid))))
        # Not right in front of the start, and never two rocks side by side.
        if ok and any(grid[b][a] == "R" for a, b in grid_neighbours(c, r)):
            ok = False
        if ok:
            placed += 1
        else:
            grid[r][c] = old


def open_areas(rng, grid, count, sizes):
    """Clears rectangles of the maze (odd sizes, on the lattice) into open
    squares of road, leaving the edge column and row alone."""
    for _ in range(count):
        w, h = rng.choice(sizes)
        c0 = 2 * rng.randrange(0, (COLS - w) // 2)
        r0 = 2 * rng.randrange(0, (ROWS - h) // 2)
        for r in range(r0, r0 + h):
            for c in range(c0, c0 + w):
                grid[r][c] = "."


def lakes(rng, grid, sizes):
    """Lakes: rectangles of open water (wall) inside a shore road, the maze
    running into the shore from every side. Sizes in lattice steps."""
    for w, h in sizes:
        i0 = rng.randrange(0, LW - w)
        j0 = rng.randrange(0, LH - 1 - h)
        c0, r0, c1, r1 = 2 * i0, 2 * j0, 2 * (i0 + w), 2 * (j0 + h)
        if c0 == 0 and r0 == 0:
            continue
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                shore = r in (r0, r1) or c in (c0, c1)
                grid[r][c] = "." if shore else "%"


def place_skids(rng, grid, count):
    cands = [p for p in cells_of(grid, ".:") if p[0] + p[1] > 3 and road_degree(grid, *p) == 2]
    rng.shuffle(cands)
    for (c, r) in cands[:count]:
        grid[r][c] = "K"


def place_flags(rng, grid, count, dead_end_weight, has_special):
    """Farthest-point picks: each flag as far as may be from the start and the
    flags before it, dead ends preferred as the levels get harder."""
    region = flood(grid, (0, 0), DRIVABLE)
    stripped, _ = dead_ends(grid) if dead_end_weight is None else ({}, None)
    cands = [p for p in region if grid[p[1]][p[0]] in ".:" and p != (0, 0)
             and p not in stripped]
    from_start = distances(grid, (0, 0))
    near = dict(from_start)
    chosen = []
    for _ in range(count):
        def score(p):
            s = near[p] + rng.random() * 3
            if dead_end_weight is not None and road_degree(grid, *p) == 1:
                s += dead_end_weight
            return s
        pick = max((p for p in cands if p not in chosen), key=score)
        chosen.append(pick)
        d = distances(grid, pick)
        for p in cands:
            near[p] = min(near[p], d.get(p, 999))
    for (c, r) in chosen:
        grid[r][c] = "F"
    if has_special:
        # The special flag goes to the flag farthest from the start.
        c, r = max(chosen, key=lambda p: from_start[p])
        grid[r][c] = "S"


def decorate(rng, grid, family, markings):
    """Wall and road variants: masses of wall become the theme's scenery,
    the spare edge its border; straight roads of `markings` cells or more
    get markings."""
    for r in range(ROWS):
        for c in range(COLS):
            if grid[r][c] != "#":
                continue  # lakes are water already
            closed = all(grid[b][a] in "#%&~" for a, b in grid_neighbours(c, r))
            if c == 19 or r == 23:
                grid[r][c] = "&"
            elif closed:
                grid[r][c] = "%"
            elif c % 2 == 1 and r % 2 == 1 and rng.random() < 0.3:
                grid[r][c] = "%"
    # Markings run the whole length of straight stretches of road.
    def straight(c, r, dc, dr):
        along = all(0 <= c + k * dc < COLS and 0 <= r + k * dr < ROWS
                    and grid[r + k * dr][c + k * dc] in ".:" for k in (-1, 1))
        return grid[r][c] == "." and along
    for dc, dr in ((1, 0), (0, 1)):
        for r in range(ROWS):
            for c in range(COLS):
                run = 0
                while (0 <= c + run * dc < COLS and 0 <= r + run * dr < ROWS
                       and straight(c + run * dc, r + run * dr, dc, dr)):
                    run += 1
                if run >= markings and (c - dc < 0 or r - dr < 0
                                        or not straight(c - dc, r - dr, dc, dr)):
                    for k in range(run):
                        grid[r + k * dr][c + k * dc] = ":"


# ---------------------------------------------------------------- bonus levels

def bonus_layout(n):
    """Open arenas: islands of wall (some hollow, drawn as nothing inside)
    in a sea of road."""
    grid = [["."] * COLS for _ in range(ROWS)]

    def block(c0, r0, w, h, hollow):
        for r in range(r0, r0 + h):
            for c in range(c0, c0 + w):
                edge_cell = r in (r0, r0 + h - 1) or c in (c0, c0 + w - 1)
                grid[r][c] = "#" if edge_cell or not hollow else "~"

    if n == 1:  # islands in rows: a fast slalom
        for r0 in (3, 9, 15):
            for c0 in (2, 8, 14):
                block(c0, r0, 4, 3, False)
        block(7, 19, 6, 3, False)
    elif n == 2:  # four hollow towers and a ring of pillars
        for (c0, r0) in ((3, 3), (12, 3), (3, 15), (12, 15)):
            block(c0, r0, 5, 5, True)
        for r in range(10, 14, 2):
            for c in range(2, 18, 3):
                grid[r][c] = "#"
    elif n == 3:  # diagonal bars
        for k in range(5):
            c0, r0 = 2 + k * 3, 2 + k * 4
            block(c0, r0, 4, 2, False)
            block(COLS - c0 - 4, r0 + 1, 4, 2, False)
        block(8, 10, 4, 4, True)
    else:  # a pinwheel of four hollow arms round a pillar
        block(3, 3, 9, 4, True)
        block(13, 3, 4, 9, True)
        block(8, 17, 9, 4, True)
        block(3, 12, 4, 9, True)
        block(9, 10, 2, 3, False)
    return grid


# ----------------------------------------------------------------- the levels

FAMILY_NOTES = {
    "episode": "the classic maze, winding corridors and two small squares",
    "madman": "long straights and a boulevard",
    "what_a": "city streets between blocks of many sizes, and a square",
    "target": "square rings round a bull's eye, joined by a few gates",
    "fishbut": "lakes ringed by a shore road, the maze between them",
    "bonus": "open arena",
}


# The chase levels, third draft. Every cell of the track lies on a loop (a
# car standing anywhere cannot cut the player off: the second draft of level
# 7 joined its top part to the rest through one cell), no two levels are
# near copies, and each family keeps a look of its own (FAMILY_NOTES). The
# level compiler must accept every draft. The number is the seed base of the
# draft that keeps both players' curves (tests/robot); the seed of a draft is
# seed_of(level, base, attempt), which no other level can draw.
SEED_BASE = {
    "madman_1": 35, "what_a_1": 2, "target_1": 1, "fishbut4": 34, "episode2": 20,
    "madman_2": 13, "target_2": 3, "what_a_2": 5, "fishbut2": 6, "episode3": 4,
    "what_a_3": 13, "target_3": 0, "madman_3": 11, "fishbut3": 25, "episode4": 6,
    "madman_4": 26, "target_4": 1, "what_a_4": 4, "madman_5": 0, "fishbut1": 13,
}

# Kept as edited by hand: the first draft of level 1 with its dead ends opened
# (the replay and the end-to-end runs drive its top row). The script drafts
# it only when asked for by name (--only).
BY_HAND = {"episode1"}

# The bull's eye of each ring level, in lattice cells (10 x 12): off the
# middle the rings run into the track's edge, so no two ring levels share
# their plan.
TARGET_CENTRES = {"target_1": (4, 5), "target_2": (1, 10), "target_3": (8, 2),
                  "target_4": (6, 8)}

# Seeds: level, seed base and attempt each have a field of their own, so two
# levels can never draw the same seed (the second draft seeded with
# level * 1000 + attempt + base, and 5 * 1000 + 21000 = 11 * 1000 + 15000
# drew levels 5 and 11 as one maze).
SEED_FIELD = 10_000


def seed_of(level, base, attempt):
    assert 0 <= base < SEED_FIELD and 0 <= attempt < SEED_FIELD, (base, attempt)
    assert 1 <= level <= len(LEVELS), level
    seed = (level * SEED_FIELD + base) * SEED_FIELD + attempt
    assert seed // (SEED_FIELD * SEED_FIELD) == level
    return seed


def regular_level(level, name, family, rng):
    d = (level - 1) / 24.0  # difficulty 0..1
    if family == "episode":  # the classic maze: winding corridors
        edges = backtracker(rng, 0.5)
    elif family == "madman":  # long straights
        edges = backtracker(rng, 0.9)
    elif family == "what_a":  # city blocks of many sizes: loops small and large
        edges = city(rng, removals=int(60 + 25 * d))
    elif family == "target":  # rings around a bull's eye
        edges = rings(rng, gates=rng.choice((2, 3, 4)), cuts=int(2 + 3 * d),
                      centre=TARGET_CENTRES[name])
    else:  # short branches between the lakes
        edges = prim(rng)
    edges = close_links(rng, braid(rng, edges, keep_chance=0.0))
    grid = carve(edges)
    if family == "fishbut":
        lakes(rng, grid, rng.sample([(2, 2), (3, 2), (2, 3), (3, 3), (4, 2), (2, 4)], 3))
    elif family == "madman":
        open_areas(rng, grid, 1, [(11, 3), (3, 11), (13, 3)])  # a boulevard
    elif family == "what_a":
        open_areas(rng, grid, 1, [(5, 5), (7, 3)])  # a city square
    elif family == "episode":
        open_areas(rng, grid, 2, [(3, 3), (5, 3), (3, 5)])  # small squares
        if name == "episode1":
            # The first level opens with the road along the top row.
            for c in range(15):
                grid[0][c] = "."
    widen_edges(rng, grid, stretches=2 + int(3 * d))
    strip_loose_ends(grid)
    if grid_links(grid):
        return None
    place_rocks(rng, grid, count=1 + int(round(8 * d)), has_enemies=True)
    flags = 8 + int(round(3 * d))
    place_flags(rng, grid, flags, dead_end_weight=None, has_special=True)
    place_skids(rng, grid, count=1 + int(round(2 * d)))
    decorate(rng, grid, family, markings=3 if family == "what_a" else 5)
    return grid


def bonus_level(n, rng):
    grid = bonus_layout(n)
    place_flags(rng, grid, 11, dead_end_weight=0, has_special=True)
    place_skids(rng, grid, count=6 + n * 2)
    decorate(rng, grid, "bonus", markings=99)
    return grid


def fuel_window(level, has_enemies):
    # Seconds for the shortest round of the flags: longer as levels go on.
    # Bonus levels are open and quick.
    if not has_enemies:
        return 15, 50
    return 20 + level * 0.5, 28 + level * 0.9


def compiler_accepts(grid, family, levelc):
    """The level compiler's verdict on a draft: it checks every rule,
    including where the cars go while the player stands still."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "draft.txt")
        with open(src, "w") as f:
            f.write(f"theme: {family}\n" + "\n".join("".join(r) for r in grid) + "\n")
        done = subprocess.run([levelc, src, os.path.join(tmp, "draft.dat")],
                              capture_output=True)
        return done.returncode == 0


def agreement(a, b):
    """Share of the cells outside the pillar lattice on which two maps agree
    (both drivable or neither), as the compiler's test of the set counts it."""
    same = cells = 0
    for r in range(ROWS):
        for c in range(COLS):
            if c % 2 == 1 and r % 2 == 1:
                continue
            cells += 1
            same += (a[r][c] in DRIVABLE) == (b[r][c] in DRIVABLE)
    return same / cells


MAX_AGREEMENT = 0.80


def make(level, name, family, seed_base, levelc, others):
    has_enemies = family != "bonus"
    for attempt in range(2000):
        rng = random.Random(seed_of(level, seed_base or 0, attempt))
        if has_enemies:
            grid = regular_level(level, name, family, rng)
            if grid is None:
                continue
        else:
            grid = bonus_level(level // 6, rng)
        if not valid(grid, has_enemies):
            continue
        if has_enemies and (not dead_ends_fair(grid) or grid_links(grid)):
            continue
        if any(agreement(grid, o) > MAX_AGREEMENT for o in others):
            continue
        ms = flag_round_ms(grid)
        lo, hi = fuel_window(level, has_enemies)
        if ms is None or not (lo * 1000 <= ms <= min(hi * 1000, FUEL_BUDGET_MS)):
            continue
        if all(c < 10 and r < 8 for c, r in cells_of(grid, "FS")):
            continue
        if not compiler_accepts(grid, family, levelc):
            continue
        return grid, ms, attempt
    raise SystemExit(f"{name}: no layout within the limits")


def read_map(path):
    with open(path) as f:
        rows = [line.rstrip("\n") for line in f
                if not line.startswith(";") and not line.startswith("theme:")]
    return [list(r) for r in rows if len(r) == COLS][:ROWS]


def check_seeds():
    """No two levels can draw one seed, whatever their bases and attempts."""
    for level, name, _ in LEVELS:
        for base in (0, 1, SEED_FIELD - 1):
            for attempt in (0, 1, SEED_FIELD - 1):
                seed = seed_of(level, base, attempt)
                assert seed // (SEED_FIELD * SEED_FIELD) == level, name
    lo = [seed_of(level, 0, 0) for level, _, _ in LEVELS]
    hi = [seed_of(level, SEED_FIELD - 1, SEED_FIELD - 1) for level, _, _ in LEVELS]
    for k in range(1, len(LEVELS)):
        assert hi[k - 1] < lo[k], LEVELS[k][1]
    for bad in ((0, SEED_FIELD), (SEED_FIELD, 0), (-1, 0)):
        try:
            seed_of(5, *bad)
        except AssertionError:
            continue
        raise AssertionError(f"seed_of accepted base and attempt {bad}")
    print("seeds: every level draws from a range of its own")


def main():
    # levelgen.py [OUT_DIR] [--only NAME --seed-base N]: the second form
    # drafts one level with the redrafting rules, to try a seed base.
    # levelgen.py --check-seeds: the seeds of no two levels can meet.
    args = sys.argv[1:]
    if "--check-seeds" in args:
        check_seeds()
        return
    only = seed_override = None
    if "--only" in args:
        k = args.index("--only")
        only = args[k + 1]
        del args[k:k + 2]
    if "--seed-base" in args:
        k = args.index("--seed-base")
        seed_override = int(args[k + 1])
        del args[k:k + 2]
    levelc = "build/default/tools/levelc/levelc"
    if "--levelc" in args:
        k = args.index("--levelc")
        levelc = args[k + 1]
        del args[k:k + 2]
    out_dir = args[0] if args else "assets/levels"
    os.makedirs(out_dir, exist_ok=True)
    # Near copies are refused against the levels kept by hand and those drawn
    # before in this run (with --only: every other level in the folder).
    drawn = [read_map(os.path.join(out_dir, n + ".txt")) for _, n, _ in LEVELS
             if n in BY_HAND and n != only and os.path.exists(os.path.join(out_dir, n + ".txt"))]
    for level, name, family in LEVELS:
        if only is not None and name != only:
            continue
        if only is None and name in BY_HAND:
            continue
        others = drawn
        if only is not None:
            others = [read_map(os.path.join(out_dir, n + ".txt")) for _, n, _ in LEVELS
                      if n != name and os.path.exists(os.path.join(out_dir, n + ".txt"))]
        seed_base = seed_override if seed_override is not None else SEED_BASE.get(name)
        grid, ms, attempt = make(level, name, family, seed_base, levelc, others)
        drawn.append(grid)
        e = enemy_start(grid)
        note = FAMILY_NOTES[family] + (", every cell on a loop" if family != "bonus" else "")
        lines = [
            f"; Level {level}: {note}.",
            f"; Shortest round of the flags about {ms // 1000} s of fuel; "
            f"enemy cars start at ({e[0]},{e[1]}).",
            f"theme: {family}",
        ]
        lines += ["".join(row) for row in grid]
        with open(os.path.join(out_dir, name + ".txt"), "w") as f:
            f.write("\n".join(lines) + "\n")
        print(f"{name}: seed attempt {attempt}, round {ms / 1000:.1f} s")


if __name__ == "__main__":
    main()
