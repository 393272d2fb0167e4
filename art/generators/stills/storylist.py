"""The story list's art: the sheet ccbResources/StoryDialog/Story.plist (frame, ribbon, close
button, prologue plate, the main and side icon rings, their locks and one round picture per
story, cut from its still) and the line that links the icons, story_line.png, drawn through the
places of Resources/ccbItems/StoryButton.ccbi so the two always agree.
"""
import math
import os
import re

import scenes
from svgkit import INK, P, Doc, circle, rect, smooth

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, '..', '..', '..'))
SHEET = 'ccbResources/StoryDialog/Story.sheet/'
MADE_BY = 'made by art/generators/stills/make.py; change the generator and run it again, not this file'

FW, FH = 560, 700  # the frame; the list's window is x 5..565, y 152..612 from its bottom left
RING = 132         # icon rings
PIC = 100          # the pictures and locks inside them
LINE_W, LINE_H = 560, 2300
ICON_DX = 7        # the list puts each icon 7 right of its place


def places():
    """Story number -> (x, y, main) of its icon in the container (origin bottom left)."""
    text = open(os.path.join(REPO, 'Resources', 'ccbItems', 'StoryButton.ccbi'), encoding='utf-8').read()
    out = {}
    for m in re.finditer(r'tag = (\d+); frame = "(story2?)_icon.png"; position = (\d+), (\d+)', text):
        out[int(m.group(1))] = (int(m.group(3)) + ICON_DX, int(m.group(4)), m.group(2) == 'story')
    if not out:
        raise SystemExit('storylist.py: no places in Resources/ccbItems/StoryButton.ccbi')
    return out


def frame_doc():
    d = Doc(FW, FH, 'Story list frame (story_back.png), %d x %d; %s' % (FW, FH, MADE_BY))
    d.fill(rect(6, 10, FW - 12, FH - 16, 40), P['lavender'], lw=5, off=6)
    d.fill(rect(22, 26, FW - 44, FH - 48, 28), P['paper'], lw=0, off=5)
    # The well the list scrolls in: a little darker paper under the window.
    d.fill(rect(18, FH - 620, FW - 36, 476, 22), P['cream'], lw=3, off=4)
    d.sparkle(40, FH - 40, 12, P['butter'], 3)
    d.sparkle(FW - 44, FH - 40, 10, P['butter'], 3)
    d.heart(FW / 2, FH - 22, 9, P['rose'])
    return d


def ribbon_doc():
    w, h = 420, 86
    d = Doc(w, h, 'Story list title ribbon (story_ribbon.png), %d x %d; %s' % (w, h, MADE_BY))
    for sx in (1, -1):
        cx = w / 2 + sx * 150
        pts = [(cx, 20), (cx + sx * 58, 16), (cx + sx * 40, 44), (cx + sx * 58, 72), (cx, 66)]
        d.fill('path d="M%s Z"' % ' L'.join('%.1f,%.1f' % p for p in pts), P['violet'], lw=3.5, off=4)
    d.fill(rect(62, 8, w - 124, 62, 20), P['night'], lw=4, off=5, hl=(140, 20, 60, 6))
    d.sparkle(88, 40, 9, P['butter'], 2.5)
    d.sparkle(w - 88, 40, 9, P['butter'], 2.5)
    return d


def close_doc(pressed):
    s = 68
    d = Doc(s, s, 'Story list close button (%s), %d x %d; %s' % (
        'story_close_on.png' if pressed else 'story_close.png', s, s, MADE_BY))
    d.fill(circle(34, 34, 29), P['violet'] if pressed else P['lavender'], lw=4, off=4, hl=(26, 22, 9, 5))
    for a in (45, 135):
        r = math.radians(a)
        dx, dy = 11 * math.cos(r), 11 * math.sin(r)
        d.line('M%.1f,%.1f L%.1f,%.1f' % (34 - dx, 34 - dy, 34 + dx, 34 + dy), INK, 7)
    return d


def prologue_doc():
    w, h = 300, 112
    d = Doc(w, h, 'Story list prologue button (prologue_on.png), %d x %d; %s' % (w, h, MADE_BY))
    d.shadow(w / 2, h - 10, 120, 8)
    d.fill(rect(8, 8, w - 16, h - 26, 30), P['gold'], lw=4, off=6, hl=(90, 22, 60, 8))
    d.fill(rect(20, 18, w - 40, h - 46, 22), P['butter'], lw=0, off=3)
    d.text(w / 2 + 14, 62, 'Prologue', 34, fill=P['paper'], outline=INK, outline_px=6)
    # Spark's egg on the shrine steps: the night it all began.
    d.fill('path d="M46,76 C30,76 28,52 40,38 C48,28 56,28 62,38 C72,54 66,76 50,76 Z"', P['paper'], lw=3, off=3)
    d.line('M40,54 L46,50 L52,56 L58,50', INK, 2.5)
    d.sparkle(64, 28, 8, P['paper'], 2)
    d.sparkle(w - 30, 30, 8, P['paper'], 2)
    return d


def ring_doc(main):
    name = 'story_icon.png' if main else 'story2_icon.png'
    base, deco = (P['rose'], P['blush']) if main else (P['leaf'], P['mint'])
    d = Doc(RING, RING, 'Story list icon ring of a %s story (%s), %d x %d; %s' % (
        'main' if main else 'side', name, RING, RING, MADE_BY))
    c = RING / 2
    d.shadow(c, RING - 8, 44, 6)
    d.fill(circle(c, c - 2, 60), base, lw=4, off=5, hl=(c - 28, c - 36, 12, 7))
    d.flat(circle(c, c - 2, 52), INK)
    for i in range(12):
        a = math.radians(i * 30 - 90)
        d.flat(circle(c + 56 * math.cos(a), c - 2 + 56 * math.sin(a), 2.2), deco)
    if main:
        d.heart(c, 10, 9, P['paper'])
    else:
        d.sparkle(c, 10, 10, P['paper'], 2.5)
    return d


def picture_doc(n):
    st = scenes.STILLS[n]
    name = 'story_img_%02d.png' % n
    d = Doc(PIC + 4, PIC + 4, 'Story list picture of story %d, "%s" (%s), %d x %d; %s' % (
        n, st['title'], name, PIC + 4, PIC + 4, MADE_BY))
    fx, fy, fw, fh = st.get('thumb') or st['focus']
    side = min(fw, fh)
    rx, ry = fx + (fw - side) / 2, fy + (fh - side) * 0.35
    c, r = (PIC + 4) / 2, PIC / 2
    cid = d.clip(circle(c, c, r))
    s = PIC / side
    with d.G(clip=cid):
        with d.G(c - r - rx * s, c - r - ry * s, s=s, lines=math.sqrt(s)):
            with d.canvas(scenes.W, scenes.H):
                st['draw'](d)
    d.put('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="3"/>' % (c, c, r, INK))
    return d


def lock_doc(main):
    name = 'story_lock.png' if main else 'story2_lock.png'
    disc = P['lavender'] if main else P['mint']
    body = P['gold'] if main else P['sky']
    d = Doc(PIC + 4, PIC + 4, 'Story list lock of a %s story not read yet (%s), %d x %d; %s' % (
        'main' if main else 'side', name, PIC + 4, PIC + 4, MADE_BY))
    c = (PIC + 4) / 2
    d.fill(circle(c, c, PIC / 2), disc, lw=3, off=4)
    for x, y in ((28, 30), (78, 74), (30, 78), (76, 28)):
        d.sparkle(x, y, 6, P['paper'], 2)
    with d.G(c, c + 4):
        d.put('<path d="M-14,-4 V-13 C-14,-32 14,-32 14,-13 V-4" fill="none" stroke="%s" stroke-width="11" '
              'stroke-linecap="round"/>' % INK)
        d.put('<path d="M-14,-4 V-13 C-14,-32 14,-32 14,-13 V-4" fill="none" stroke="%s" stroke-width="5" '
              'stroke-linecap="round"/>' % P['paper'])
        d.fill(rect(-23, -6, 46, 36, 8), body, lw=3, off=3)
        d.flat(circle(0, 7, 5), INK)
        d.put('<path d="M0,9 V19" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % INK)
    return d


def line_doc():
    d = Doc(LINE_W, LINE_H, 'Story list line (story_line.png), %d x %d, through the places of '
            'StoryButton.ccbi; %s' % (LINE_W, LINE_H, MADE_BY))
    pl = places()
    top = (LINE_W / 2, 112)  # under the prologue button
    pts = [top] + [(x, LINE_H - y) for _, (x, y, _) in sorted(pl.items())]
    pts.append((pts[-1][0] + 60, LINE_H - 40))
    d_path = smooth(pts)
    d.put('<path d="%s" fill="none" stroke="%s" stroke-width="30" stroke-linecap="round" '
          'stroke-linejoin="round"/>' % (d_path, INK))
    d.put('<path d="%s" fill="none" stroke="%s" stroke-width="22" stroke-linecap="round" '
          'stroke-linejoin="round"/>' % (d_path, P['blush']))
    d.line(d_path, P['paper'], 4, dash=(2, 16))
    # Lanterns and twinkles on the free side of each bend, and a moon at the end.
    for n, (x, y, main) in sorted(pl.items()):
        yy = LINE_H - y
        free = 470 if x < 280 else (90 if x > 280 else (470 if n % 4 == 2 else 90))
        if n % 2:
            d.sparkle(free, yy - 24, 11, P['butter'], 2.5)
            d.sparkle(free + 26, yy + 18, 7, P['lavender'], 2)
        else:
            d.line('M%d,%d L%d,%d' % (free, yy - 60, free, yy - 34), INK, 2.5)
            d.fill(rect(free - 14, yy - 34, 28, 36, 12), P['rose'] if main else P['leaf'], lw=3, off=3)
            d.flat(rect(free - 8, yy - 26, 16, 20, 6), P['butter'], opacity=0.9)
    d.fill(circle(pts[-1][0], pts[-1][1], 16), P['butter'], lw=3, off=4)
    return d


def outputs():
    out = {
        SHEET + 'story_back.png.svg': frame_doc,
        SHEET + 'story_ribbon.png.svg': ribbon_doc,
        SHEET + 'story_close.png.svg': lambda: close_doc(False),
        SHEET + 'story_close_on.png.svg': lambda: close_doc(True),
        SHEET + 'prologue_on.png.svg': prologue_doc,
        SHEET + 'story_icon.png.svg': lambda: ring_doc(True),
        SHEET + 'story2_icon.png.svg': lambda: ring_doc(False),
        SHEET + 'story_lock.png.svg': lambda: lock_doc(True),
        SHEET + 'story2_lock.png.svg': lambda: lock_doc(False),
        'ccbResources/StoryDialog/story_line.png.svg': line_doc,
    }
    for n in places():
        if n not in scenes.STILLS:
            raise SystemExit('storylist.py: story %d has a place and no still to cut its picture from' % n)
        out[SHEET + 'story_img_%02d.png.svg' % n] = (lambda n=n: picture_doc(n))
    return out
