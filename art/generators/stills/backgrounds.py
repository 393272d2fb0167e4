"""The conversations' backgrounds (ccbResources/TextBox/bg_<name>.png), one function each, on the
640 x 1386 full-screen canvas.

Nobody stands in them: the speakers are drawn in front. What tells the place sits between y 200 and
1000, because the text box and the speakers' bodies cover the bottom; the floors and the ground run
on to the bottom edge so a tall screen shows no seam. The places the stills show keep the stills'
colours and props (the roof, the music room, the art room, the tree house, the festival).
"""
import math
import random

import props as pr
import scenes
from svgkit import INK, P, f, shade, smooth, rect, circle, ellipse, poly

W, H = 640, 1386

WOOD = '#C99466'
WOOD_DARK = '#A87A50'


def rng_for(name):
    return random.Random(sum(ord(c) * (i + 1) for i, c in enumerate(name)))


# ----------------------------------------------------------------------------------------------
# Shared pieces


def skirting(doc, y, colour='#FFFDF7'):
    doc.fill(rect(-10, y - 22, W + 20, 24), colour, lw=3, off=3)


def pinned(doc, x, y, w, h, rot, colour, sketch, pin='#EE8FA8'):
    """A sketch pinned to the wall."""
    pr.paper(doc, x, y, w, h, rot, sketch=sketch)
    doc.fill(circle(x + math.sin(math.radians(rot)) * h * 0.42, y - h * 0.42, 5), pin, lw=2, off=1)


def sketch_star(doc, colour):
    return lambda w, h: doc.line(smooth([(-w * 0.28, h * 0.2), (0, -h * 0.3), (w * 0.28, h * 0.2)]), colour, 3.5)


def sketch_lantern(doc, colour):
    def draw(w, h):
        doc.put('<ellipse cx="0" cy="0" rx="%s" ry="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (
            f(w * 0.26), f(h * 0.24), colour, f(3 / doc.k)))
        doc.line('M%s,%s H%s M%s,%s H%s' % (f(-w * 0.14), f(-h * 0.27), f(w * 0.14), f(-w * 0.14), f(h * 0.27),
                                            f(w * 0.14)), colour, 3)
    return draw


def sketch_face(doc, colour):
    def draw(w, h):
        doc.put('<circle cx="0" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (
            f(-h * 0.06), f(w * 0.22), colour, f(3 / doc.k)))
        doc.line('M%s,%s q%s,%s %s,0' % (f(-w * 0.1), f(h * 0.02), f(w * 0.1), f(h * 0.08), f(w * 0.2)), colour, 3)
    return draw


def chair(doc, x, y, colour=WOOD, s=1.0, back=True):
    """A simple chair seen from the front; (x, y) is the middle of its seat."""
    with doc.G(x, y, s=s):
        for lx in (-34, 26):
            doc.fill(rect(lx, 6, 9, 110), shade(colour), lw=3, off=2)
        if back:
            for lx in (-36, 28):
                doc.fill(rect(lx, -110, 9, 116), shade(colour), lw=3, off=2)
            doc.fill(rect(-40, -116, 80, 40, 8), colour, lw=3, off=4)
        doc.fill(rect(-44, -4, 88, 16, 5), colour, lw=3, off=3)


def shelf(doc, x, y, w, colour=WOOD):
    doc.fill(rect(x, y, w, 16, 3), colour, lw=3, off=3)


def books(doc, rng, x0, x1, y, hmin=60, hmax=96, colours=None, lean=True):
    """A row of book spines standing on a shelf whose top is y."""
    colours = colours or ['#EE8FA8', '#8EC1E8', '#F6C453', '#8CCBA5', '#A98BD9', '#F7A86E', '#C9577A',
                          '#6F8FCF', '#FFFDF7', '#5E9E7E']
    x = x0
    while x < x1 - 14:
        bw = rng.choice((14, 16, 18, 22, 26))
        if x + bw > x1:
            break
        bh = rng.uniform(hmin, hmax)
        c = rng.choice(colours)
        if lean and rng.random() < 0.08 and x + bw + bh * 0.3 < x1:
            with doc.G(x, y, rot=14):
                doc.fill(rect(0, -bh, bw, bh, 2), c, lw=2.5, off=2)
            x += bw + bh * 0.26
            continue
        doc.fill(rect(x, y - bh, bw, bh, 2), c, lw=2.5, off=2)
        doc.line('M%s,%s H%s M%s,%s H%s' % (f(x + 3), f(y - bh + 10), f(x + bw - 3), f(x + 3), f(y - 14),
                                            f(x + bw - 3)), shade(c), 2)
        x += bw + 1


def mug(doc, x, y, colour, s=1.0, steam=False):
    with doc.G(x, y, s=s):
        doc.put('<path d="M16,-22 q16,0 16,12 q0,12 -16,12" fill="none" stroke="%s" stroke-width="%s"/>'
                % (INK, f(9 / doc.k)))
        doc.put('<path d="M16,-22 q16,0 16,12 q0,12 -16,12" fill="none" stroke="%s" stroke-width="%s"/>'
                % (colour, f(4 / doc.k)))
        doc.fill('path d="M-18,-36 H18 V-4 Q18,4 10,4 H-10 Q-18,4 -18,-4 Z"', colour, lw=3, off=3)
        if steam:
            doc.line('M-6,-46 q-8,-10 0,-20 q8,-10 0,-20 M8,-44 q-6,-8 0,-16', '#FFFFFF', 3, opacity=0.8)


def cicada_tree(doc, x, y, rx, ry, colour='#5E9E7E', trunk='#8A5236', top=None):
    """A tall summer tree: a trunk from the ground at y up into a crown of rx x ry."""
    top = y - ry * 2.2 if top is None else top
    doc.fill('path d="M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z"' % (
        f(x - 34), f(y), f(x - 18), f(y - 120), f(x - 20), f(top + ry), f(x - 14), f(top + ry * 0.6),
        f(x + 14), f(top + ry * 0.6), f(x + 20), f(top + ry), f(x + 18), f(y - 120), f(x + 34), f(y)),
        trunk, lw=3.5, off=6)
    pr.tree_foliage(doc, x, top + ry * 0.2, rx, ry, colour)


def house(doc, x, y, w, h, wall, roof, lit=None, door=True):
    """A small house whose ground line is y; lit is the colour of its windows (None: daylight)."""
    doc.fill(rect(x, y - h, w, h), wall, lw=3.5, off=6)
    doc.fill(poly([(x - 20, y - h + 4), (x + w / 2, y - h - w * 0.36), (x + w + 20, y - h + 4)]), roof, lw=3.5,
             off=6)
    win = lit or '#CFE8F7'
    for i in range(2):
        wx = x + w * (0.18 + i * 0.44)
        doc.fill(rect(wx, y - h + 30, w * 0.22, h * 0.26, 3), win, lw=3, off=3)
        doc.line('M%s,%s V%s' % (f(wx + w * 0.11), f(y - h + 30), f(y - h + 30 + h * 0.26)), INK, 2.5)
        if lit:
            doc.glow(wx + w * 0.11, y - h + 30 + h * 0.13, w * 0.3, lit, 0.5)
    if door:
        doc.fill(rect(x + w * 0.4, y - h * 0.42, w * 0.2, h * 0.42, 3), shade(roof), lw=3, off=3)


def lamp_post(doc, x, y, h, lit=True, colour='#5D4E8C'):
    """A street light whose foot is at (x, y)."""
    doc.fill(rect(x - 7, y - h, 14, h), colour, lw=3, off=2)
    doc.line('M%s,%s q0,-30 34,-30' % (f(x), f(y - h + 4)), INK, 9)
    doc.line('M%s,%s q0,-30 34,-30' % (f(x), f(y - h + 4)), colour, 4.5)
    if lit:
        doc.glow(x + 40, y - h - 20, 110, '#FFECA8', 0.7)
        doc.flat(poly([(x + 26, y - h - 16), (x + 54, y - h - 16), (x + 130, y), (x - 50, y)]), '#FFF3C4', 0.16)
    doc.fill(ellipse(x + 40, y - h - 22, 22, 11), '#FFECA8' if lit else '#E3D6F5', lw=3, off=2)


def poster(doc, x, y, w, h, rot=0, colour='#5D4E8C', title='FESTIVAL OF WISHES', size=14):
    """The festival's poster: her star lantern on a night sky."""
    with doc.G(x, y, rot=rot):
        doc.fill(rect(-w / 2, -h / 2, w, h, 3), '#FFFDF7', lw=3, off=3)
        doc.flat(rect(-w / 2 + 6, -h / 2 + 6, w - 12, h - 12), doc.lin([(0, colour), (1, '#EE8FA8')]))
        pr.star_lantern(doc, 0, -h * 0.08, w / 300.0, lit=False, lw=2.5)
        doc.text(0, h / 2 - 14, title, size, fill='#FFFDF7', outline=INK, outline_px=2)


def floating_lantern(doc, x, y, s, colour):
    """A paper lantern set on the water, with its reflection."""
    with doc.G(x, y, s=s):
        doc.glow(0, -6, 60, '#FFECA8', 0.7)
        doc.flat(ellipse(0, 26, 22, 40), '#FFECA8', 0.25)
        doc.fill(rect(-26, 2, 52, 10, 3), WOOD, lw=2.5, off=2)
        doc.fill('path d="M-20,2 L-20,-30 Q0,-38 20,-30 L20,2 Z"', colour, lw=2.5, off=3)
        doc.flat(rect(-12, -26, 24, 22, 4), '#FFF3C4', 0.85)


# ----------------------------------------------------------------------------------------------
# Her bedroom (morning and night share the room; her room at dawn in the stills is this pink)


def bedroom(doc, night):
    rng = rng_for('bedroom')
    wall = '#F6E3EC' if not night else '#6E5E9E'
    stripe = '#FFF1F6' if not night else '#7A6AAA'
    pr.wall(doc, 0, H, wall, stripe=stripe)
    if night:
        doc.glow(470, 720, 360, '#FFECA8', 0.35)

    def morning_view(d, x, y, w, h):
        pr.sky(d, [(0, '#8EC1E8'), (0.7, '#CFE8F7'), (1, '#FFF8EC')], x, y, w, h)
        pr.cloud(d, x + w * 0.3, y + h * 0.3, 0.8)
        pr.cloud(d, x + w * 0.82, y + h * 0.52, 0.55)
        d.glow(x + 30, y + 20, 150, '#FFFDF7', 0.9)
        pr.town(d, y + h - 10, '#F3C9D6', '#FFFDF7', w=x + w, h=60)
        pr.tree_foliage(d, x + w * 0.86, y + h + 10, 90, 60, '#8CCBA5')

    def night_view(d, x, y, w, h):
        pr.sky(d, [(0, '#1F2447'), (1, '#3E4F8E')], x, y, w, h)
        pr.stars(d, rng, 22, x, y, x + w, y + h * 0.7)
        pr.moon(d, x + w * 0.72, y + h * 0.3, 34)
        pr.town(d, y + h - 10, '#2F2A5E', '#FFECA8', w=x + w, h=60)

    pr.window(doc, 180, 230, 300, 300, night_view if night else morning_view,
              curtain='#FFD9B8' if not night else '#C59BC0', panes=3)
    if not night:
        # summer light falling across the room
        doc.flat('path d="M180,530 L480,530 L600,1010 L120,1010 Z"', '#FFF8D8', 0.3)
    # sketches pinned up, and the calendar
    for x, y, r, sk, c in ((70, 270, -6, sketch_star, '#EE8FA8'), (88, 420, 5, sketch_lantern, '#F7A86E'),
                           (570, 260, 6, sketch_face, '#A98BD9'), (560, 400, -4, sketch_lantern, '#EE8FA8')):
        pinned(doc, x, y, 92, 116, r, c, sk(doc, c))
    # the paper lantern hanging from the ceiling
    pr.lantern(doc, 330, 105, 1.0, '#F9C6D0', lit=night)
    doc.line('M330,0 V93', INK, 2.5)
    pr.floor(doc, 1010, H, '#E8C9A8' if not night else '#8C6DA0')
    skirting(doc, 1010, '#FFFDF7' if not night else '#B3A8C9')
    # the bed along the left
    quilt = '#F9C6D0' if not night else '#C98AAE'
    doc.fill(rect(-30, 640, 60, 400, 10), WOOD, lw=3.5, off=5)
    doc.fill(rect(-20, 790, 370, 150, 20), '#FFFDF7' if not night else '#D6CBE6', lw=3.5, off=6)
    doc.fill('path d="M10,716 C10,690 130,684 140,706 C150,736 140,770 120,772 C80,780 30,780 14,770 '
             'C4,760 4,736 10,716 Z"', '#FFFFFF' if not night else '#E3D6F5', lw=3.5, off=5)
    doc.fill('path d="M-20,800 C60,770 250,770 360,800 L370,960 C250,990 60,990 -20,960 Z"', quilt, lw=3.5,
             off=8, hl=(120, 806, 60, 8))
    for i in range(5):
        for j in range(2):
            pr.flower(doc, 30 + i * 72 + j * 36, 850 + j * 56, 8, '#FFFDF7' if not night else '#E3D6F5',
                      '#F6C453')
    doc.fill(rect(-20, 940, 390, 70, 8), WOOD, lw=3.5, off=5)
    for x in (10, 330):
        doc.fill(rect(x, 1006, 24, 40, 4), WOOD_DARK, lw=3, off=2)
    # the desk on the right, with her drawing things
    pr.desk(doc, 420, 720, 240, colour='#E8B98A', legs=300)
    doc.fill(rect(440, 760, 200, 150, 6), '#D9A271', lw=3.5, off=4)
    doc.fill(rect(500, 800, 80, 14, 7), '#FFECA8', lw=2.5, off=2)
    pr.desk_lamp(doc, 560, 720, 0.8, lit=False)
    pr.sketchbook(doc, 480, 706, 90, 26, rot=-4, cover='#8EC1E8')
    for x, c in ((445, '#EE8FA8'), (462, '#F6C453')):
        doc.limb([(x, 700), (x + 4, 660)], 7, c, lw=2.5)
    doc.fill('path d="M436,720 h34 v-28 q-17,-6 -34,0 Z"', '#E3D6F5', lw=2.5, off=2)
    chair(doc, 520, 930, '#F7A86E', 0.9)
    if night:
        # the room in the dark, then what the lamps light
        doc.flat(rect(0, 0, W, H), '#2F2A5E', 0.25)
        doc.glow(400, 310, 120, '#FFF8EC', 0.35)
        doc.glow(600, 720, 300, '#FFECA8', 0.55)
        doc.flat('path d="M611,614 L565,596 L470,780 L660,780 Z"', '#FFF3C4', 0.3)
        doc.glow(330, 145, 110, '#FFECA8', 0.55)
        for _ in range(6):
            x, y = rng.uniform(140, 520), rng.uniform(560, 700)
            doc.sparkle(x, y, rng.uniform(5, 8), '#FFF8EC', 2)


def bg_bedroom_morning(doc):
    bedroom(doc, night=False)


def bg_bedroom_night(doc):
    bedroom(doc, night=True)


# ----------------------------------------------------------------------------------------------
# The family kitchen at breakfast


def bg_kitchen(doc):
    rng = rng_for('kitchen')
    pr.wall(doc, 0, H, '#FFF3D6')
    # tiles behind the counter
    doc.flat(rect(0, 560, W, 150), '#FFFDF7')
    for y in range(560, 712, 30):
        doc.line('M0,%d H640' % y, '#F2E6CF', 2)
    for i, x in enumerate(range(0, 660, 30)):
        doc.line('M%d,560 V710' % x, '#F2E6CF', 2)

    def street(d, x, y, w, h):
        pr.sky(d, [(0, '#8EC1E8'), (1, '#E3F2FA')], x, y, w, h)
        pr.cloud(d, x + 70, y + 60, 0.6)
        house(d, x + 10, y + h, 120, 120, '#FFFDF7', '#EE8FA8', door=False)
        house(d, x + 170, y + h + 10, 130, 150, '#FFECA8', '#6F8FCF', door=False)
        d.flat(rect(x, y + h - 26, w, 30), '#E9DDF0')
        lamp_post(d, x + w - 40, y + h, 150, lit=False)
    pr.window(doc, 150, 200, 340, 250, street, frame='#FFFDF7', curtain=None)
    # the curtain rail's little valance
    doc.fill('path d="M130,180 H510 V212 Q490,228 470,212 Q450,228 430,212 Q410,228 390,212 Q370,228 350,212 '
             'Q330,228 310,212 Q290,228 270,212 Q250,228 230,212 Q210,228 190,212 Q170,228 150,212 Q140,222 130,212 Z"',
             '#8CCBA5', lw=3, off=4)
    doc.line('M320,0 V112', INK, 3)
    doc.fill('path d="M270,150 Q270,104 320,104 Q370,104 370,150 Z"', '#F7A86E', lw=3.5, off=4, hl=(298, 122, 10, 6))
    doc.fill(ellipse(320, 152, 16, 8), '#FFECA8', lw=2.5, off=1)
    # cupboards either side, a clock, the counter with kettle and toaster
    for x in (-10, 530):
        doc.fill(rect(x, 150, 120, 260, 6), '#F6E3C8', lw=3.5, off=5)
        doc.line('M%d,280 H%d' % (x, x + 120), '#E8CDA8', 3)
        doc.fill(circle(x + 60, 260, 6), '#E8963C', lw=2, off=1)
        doc.fill(circle(x + 60, 300, 6), '#E8963C', lw=2, off=1)
    with doc.G(60, 480):
        doc.fill(circle(0, 0, 40), '#FFFDF7', lw=4, off=5)
        for i in range(12):
            a = math.radians(i * 30)
            doc.flat(circle(math.cos(a) * 30, math.sin(a) * 30, 2.5), INK)
        doc.line('M0,0 V-24 M0,0 L18,8', INK, 4.5)
    doc.fill(rect(-10, 700, 660, 30, 6), '#E8D8B4', lw=3.5, off=4)
    doc.fill(rect(-10, 728, 660, 300), '#8CCBA5', lw=3.5, off=6)
    for x in (0, 160, 320, 480):
        doc.fill(rect(x + 14, 750, 130, 240, 6), '#A9D8BD', lw=3, off=4)
        doc.fill(rect(x + 66, 770, 26, 8, 4), '#FFFDF7', lw=2, off=1)
    with doc.G(560, 700):
        doc.fill('path d="M-40,0 C-44,-50 -30,-70 0,-70 C30,-70 44,-50 40,0 Z"', '#EE8FA8', lw=3.5, off=5,
                 hl=(-16, -50, 8, 10))
        doc.line('M-24,-66 Q0,-110 24,-66', INK, 6)
        doc.line('M40,-34 q24,-6 30,-26', INK, 6)
        doc.fill(circle(0, -74, 7), '#F6C453', lw=2.5, off=1)
    with doc.G(90, 700):
        doc.fill(rect(-50, -60, 100, 60, 14), '#E9E4EC', lw=3.5, off=4, hl=(-28, -50, 14, 4))
        doc.fill(rect(-34, -70, 24, 14, 3), '#A86B4C', lw=2.5, off=2)
        doc.fill(rect(10, -70, 24, 14, 3), '#A86B4C', lw=2.5, off=2)
        doc.fill(rect(58, -40, 10, 24, 4), INK, lw=0, off=1)
    # a flower pot on the sill
    with doc.G(320, 455):
        doc.fill('path d="M-20,-4 h40 l-6,30 h-28 Z"', '#F7A86E', lw=3, off=2)
        for dx, c in ((-12, '#FFFFFF'), (10, '#F6C453'), (0, '#EE8FA8')):
            pr.flower(doc, dx, -26 - abs(dx), 7, c)
    # the breakfast table in front, toast and milk on it
    doc.fill('path d="M-40,860 L680,860 L700,1000 L-60,1000 Z"', '#FFFDF7', lw=4, off=6)
    for i in range(-2, 16):
        doc.line('M%d,860 L%d,1000' % (i * 48, i * 52 - 18), '#F9C6D0', 6, opacity=0.8)
    for y in (890, 950):
        doc.line('M-40,%d H680' % y, '#F9C6D0', 6, opacity=0.8)
    doc.fill(rect(-60, 1000, 760, 40, 6), '#FFFDF7', lw=4, off=4)
    doc.flat(rect(-60, 1040, 760, H - 1040), '#E8C9A8')
    doc.line('M0,1040 H640', INK, 3)
    for x, y in ((150, 910), (470, 910)):
        doc.fill(ellipse(x, y, 86, 28), '#FFFFFF', lw=3.5, off=4)
        doc.fill(ellipse(x, y - 2, 60, 18), '#E9E4EC', lw=0, off=2)
        with doc.G(x - 6, y - 14, rot=-6):
            doc.fill('path d="M-42,16 L-42,-22 C-50,-40 -30,-52 -14,-44 C0,-56 30,-52 36,-38 C48,-30 44,-16 42,-8 '
                     'L42,16 Z"', '#E8963C', lw=3.5, off=4)
            doc.fill('path d="M-34,10 L-34,-20 C-40,-34 -24,-42 -12,-36 C0,-46 24,-42 30,-32 C38,-26 36,-14 34,-6 '
                     'L34,10 Z"', '#FFECA8', lw=0, off=3)
            doc.flat(rect(-18, -16, 30, 18, 4), '#FFF8EC', 0.9)
    mug(doc, 290, 930, '#8EC1E8', 1.1)
    mug(doc, 590, 930, '#F9C6D0', 1.1)
    with doc.G(340, 900):
        doc.fill(rect(-14, -40, 28, 44, 6), '#F9C6D0', lw=3, off=2, sh='#E5868C')
        doc.fill(rect(-16, -48, 32, 12, 4), '#FFFDF7', lw=2.5, off=1)
    for _ in range(4):
        doc.sparkle(rng.uniform(170, 470), rng.uniform(230, 420), rng.uniform(5, 8), '#FFFDF7', 2)


# ----------------------------------------------------------------------------------------------
# A classroom by day


def school_desk(doc, x, y, s=1.0):
    """A pupil's desk and chair seen from the front; (x, y) is the middle of the desk's top edge."""
    with doc.G(x, y, s=s):
        for lx in (-58, 48):
            doc.fill(rect(lx, 20, 10, 120), '#B3A8C9', lw=3, off=2)
        doc.fill(rect(-66, 0, 132, 22, 4), '#E8B98A', lw=3.5, off=4)
        doc.fill(rect(-58, 22, 116, 30, 3), '#B3A8C9', lw=3, off=3)


def bg_classroom(doc):
    pr.wall(doc, 0, H, '#FFF8EC')
    doc.flat(rect(0, 0, W, 110), '#F2E6CF')
    doc.line('M0,110 H640', '#E8D8B4', 4)
    for x in (140, 500):
        doc.line('M%d,0 V40' % x, INK, 3)
        doc.fill(rect(x - 90, 40, 180, 22, 11), '#FFFDF7', lw=3, off=3)
    pr.floor(doc, 620, H, '#E8B98A', boards=True)
    # the blackboard, with the festival notice
    doc.fill(rect(30, 230, 410, 290, 8), WOOD, lw=4, off=6)
    doc.fill(rect(46, 246, 378, 258, 4), '#4A8266', lw=3, off=6, sh='#3E6E56')
    doc.line('M70,300 h120 M70,340 h90', '#FFFDF7', 4, opacity=0.8)
    doc.text(130, 290, 'Today', 22, fill='#FFFDF7', opacity=0.85, weight=700)
    doc.text(120, 382, 'Committee', 20, fill='#FFECA8', opacity=0.85, weight=700)
    doc.text(120, 408, 'after school', 18, fill='#FFECA8', opacity=0.85, weight=700)
    doc.line('M60,440 q40,-20 80,0 q40,20 80,0', '#F9C6D0', 4, opacity=0.85)
    poster(doc, 330, 370, 150, 200, rot=3, size=11)
    for x, c in ((286, '#F6C453'), (374, '#8EC1E8')):
        doc.fill(circle(x, 276, 6), c, lw=2, off=1)
    doc.fill(rect(40, 516, 390, 14, 4), WOOD_DARK, lw=3, off=2)
    for x, c in ((90, '#FFFDF7'), (110, '#F9C6D0'), (140, '#FFECA8')):
        doc.fill(rect(x, 508, 16, 8, 3), c, lw=2, off=1)
    doc.fill(rect(380, 506, 40, 12, 3), '#E3D6F5', lw=2, off=1)

    def trees(d, x, y, w, h):
        pr.sky(d, [(0, '#8EC1E8'), (1, '#CFE8F7')], x, y, w, h)
        pr.cloud(d, x + 60, y + 60, 0.5)
        pr.tree_foliage(d, x + 30, y + h * 0.7, 110, 90, '#8CCBA5')
        pr.tree_foliage(d, x + w - 10, y + h * 0.62, 90, 110, '#5E9E7E')
    pr.window(doc, 480, 200, 140, 400, trees, panes=3)
    doc.flat('path d="M480,612 L620,612 L640,700 L640,1386 L160,1386 Z"', '#FFF8D8', 0.3)
    # the clock over the board, the teacher's desk and three rows of pupils' desks
    with doc.G(235, 175):
        doc.fill(circle(0, 0, 30), '#FFFDF7', lw=3.5, off=4)
        doc.line('M0,0 V-18 M0,0 L14,6', INK, 4)
    doc.fill(rect(150, 600, 260, 30, 6), WOOD, lw=3.5, off=5)
    doc.fill(rect(170, 628, 220, 110), WOOD_DARK, lw=3.5, off=4)
    doc.fill(rect(190, 560, 60, 40, 4), '#FFFDF7', lw=3, off=2)
    doc.fill(rect(200, 550, 44, 12, 3), '#EE8FA8', lw=2.5, off=1)
    pr.hydrangea(doc, 350, 580, 0.45, '#8EC1E8')
    for row, (y, s, xs) in enumerate(((760, 0.72, (70, 230, 390, 550)), (850, 0.86, (40, 230, 420, 610)),
                                      (960, 1.05, (0, 220, 440, 660)))):
        for x in xs:
            school_desk(doc, x, y, s)
    doc.sparkle(560, 300, 8, '#FFFDF7', 2)
    doc.sparkle(520, 460, 6, '#FFFDF7', 2)


# ----------------------------------------------------------------------------------------------
# The school roof in late afternoon (the roof of the stills: the stair hut, the fence, the town)


def bg_rooftop(doc):
    rng = rng_for('rooftop')
    pr.sky(doc, [(0, '#B7A3E0'), (0.4, '#F4B7C8'), (0.7, '#FFD2B0'), (1, '#FFE9C6')], 0, 0, W, H)
    pr.cloud(doc, 150, 220, 1.1, '#FFF1F4', 0.9)
    pr.cloud(doc, 360, 330, 0.7, '#FFF1F4', 0.9)
    for x, y in ((250, 270), (290, 252), (210, 300)):
        doc.line('M%d,%d q10,-10 20,0 q10,-10 20,0' % (x, y), INK, 3)
    doc.glow(110, 560, 300, '#FFE2A8', 0.9)
    doc.fill(circle(110, 560, 70), '#FFD27A', lw=3, off=6)
    doc.flat('path d="M0,640 C120,590 220,600 320,620 C420,580 520,590 640,610 L640,700 L0,700 Z"', '#D6A8C8')
    pr.town(doc, 630, '#C59BC0', '#FFF3C4', w=W)
    # the stair hut with its water tank
    doc.fill(rect(430, 340, 250, 480, 6), '#E9DDF0', lw=4, off=10, sh='#CDBDDD')
    doc.fill(rect(440, 300, 240, 50, 6), '#D6C6E6', lw=4, off=6)
    for lx in (470, 600):
        doc.fill(rect(lx, 210, 14, 96), '#B3A8C9', lw=3, off=2)
    doc.line('M477,300 L607,220 M607,300 L477,220', '#B3A8C9', 4)
    doc.fill('path d="M450,120 Q540,96 630,120 L630,206 Q540,226 450,206 Z"', '#CFE8F7', lw=4, off=8,
             hl=(490, 140, 20, 30))
    doc.fill(ellipse(540, 120, 90, 20), '#E3F2FA', lw=3.5, off=3, sh='#A9D0EC')
    for y in (150, 180):
        doc.line('M450,%d Q540,%d 630,%d' % (y, y + 22, y), '#A9D0EC', 3)
    doc.fill(rect(472, 500, 150, 320, 4), '#8C7BB0', lw=4, off=6)
    doc.fill(rect(486, 516, 122, 110, 3), '#CFE8F7', lw=3, off=3)
    doc.fill(circle(594, 680, 8), '#F6C453', lw=2.5, off=1)
    doc.glow(547, 470, 60, '#FFECA8', 0.7)
    doc.fill('path d="M527,482 Q547,456 567,482 Z"', '#FFECA8', lw=3, off=2)
    pr.fence(doc, 640, 860, '#A9C6EC', 0, 440)
    doc.flat(rect(0, 860, W, H - 860), '#D9CEE6')
    doc.line('M0,860 H640', INK, 4)
    for y in (960, 1090, 1250):
        doc.line('M0,%d H640' % y, '#C4B6D8', 3)
    doc.line('M210,860 L160,1386 M450,860 L520,1386', '#C4B6D8', 3)
    # long afternoon shadows of the fence posts across the floor
    for x in range(0, 460, 48):
        doc.flat('path d="M%d,860 l10,0 l70,180 l-16,0 Z"' % x, '#B8A8CE', 0.35)
    pr.petals(doc, rng, 8, 0, 200, W, 900)


# ----------------------------------------------------------------------------------------------
# The school library


def bg_library(doc):
    rng = rng_for('library')
    pr.wall(doc, 0, H, '#EFE4D2', stripe='#F5ECDF')

    def rainy(d, x, y, w, h):
        pr.sky(d, [(0, '#8E9CC8'), (1, '#C9D4EC')], x, y, w, h)
        pr.tree_foliage(d, x + w * 0.3, y + h * 0.95, 120, 80, '#8CB8A5')
        pr.tree_foliage(d, x + w * 0.9, y + h * 0.85, 90, 90, '#7FA998')
        pr.rain(d, rng, 30, x, y, x + w, y + h, '#FFFFFF', 0.7)
        for _ in range(9):
            xx, yy = rng.uniform(x + 10, x + w - 10), rng.uniform(y + 20, y + h - 40)
            d.line('M%s,%s q-3,14 2,30' % (f(xx), f(yy)), '#E3F2FA', 3, opacity=0.8)
            d.fill(circle(xx + 2, yy + 32, 4), '#E3F2FA', lw=1.5, off=1)
    pr.window(doc, 220, 190, 200, 380, rainy, frame='#FFFDF7', panes=3)
    # cool rain light on the floor and table
    doc.flat('path d="M220,570 L420,570 L520,1000 L130,1000 Z"', '#CFE8F7', 0.25)
    # tall shelves either side
    for x0, x1 in ((-20, 200), (440, 660)):
        doc.fill(rect(x0, 110, x1 - x0, 960, 4), WOOD, lw=4, off=8)
        doc.fill(rect(x0 + 14, 130, x1 - x0 - 28, 920), '#8A5E3C', lw=3, off=4)
        for y in range(250, 1060, 130):
            books(doc, rng, x0 + 16, x1 - 16, y)
            shelf(doc, x0 + 10, y, x1 - x0 - 20)
        doc.fill(rect(x0 - 6, 96, x1 - x0 + 12, 24, 4), WOOD, lw=3.5, off=3)
    doc.fill(rect(250, 130, 140, 36, 8), '#FFFDF7', lw=3, off=3)
    doc.text(320, 156, 'LIBRARY', 20, fill='#5E9E7E')
    with doc.G(320, 690, rot=-2):
        doc.fill(rect(-70, -40, 140, 80, 4), '#FFFDF7', lw=3, off=3)
        doc.text(0, -6, 'Quiet,', 20, fill='#5E9E7E')
        doc.text(0, 22, 'please', 20, fill='#5E9E7E')
        doc.fill(circle(0, -34, 5), '#EE8FA8', lw=2, off=1)
    pr.floor(doc, 1040, H, '#C9A47C', boards=True)
    # the reading table in the middle, books open on it, a reading lamp
    doc.fill(rect(150, 830, 340, 28, 6), WOOD, lw=4, off=5, hl=(220, 838, 50, 4))
    doc.fill(rect(170, 856, 22, 180), WOOD_DARK, lw=3, off=2)
    doc.fill(rect(448, 856, 22, 180), WOOD_DARK, lw=3, off=2)
    with doc.G(250, 826, rot=-4):
        doc.fill('path d="M-54,0 L-50,-14 Q-26,-22 0,-12 Q26,-22 50,-14 L54,0 Q26,-8 0,2 Q-26,-8 -54,0 Z"',
                 '#FFFDF7', lw=3, off=2)
        doc.line('M0,-12 V2', INK, 2.5)
        doc.line('M-40,-12 h28 M-40,-7 h24 M12,-12 h28 M12,-7 h22', '#CDB78F', 2)
    for i, (c, h) in enumerate((('#8EC1E8', 16), ('#EE8FA8', 14), ('#F6C453', 18))):
        doc.fill(rect(350 + i * 4, 826 - (i + 1) * 16, 80, h - 2, 3), c, lw=2.5, off=2)
    with doc.G(450, 830):
        doc.fill(ellipse(0, -6, 22, 8), '#5E9E7E', lw=3, off=2)
        doc.line('M0,-10 V-60', INK, 6)
        doc.fill('path d="M-30,-54 Q0,-82 30,-54 Z"', '#5E9E7E', lw=3, off=3)
    chair(doc, 210, 930, WOOD, 0.8)
    chair(doc, 430, 930, WOOD, 0.8)
    # a ladder against the right shelf
    for x in (470, 530):
        doc.line('M%d,300 L%d,1040' % (x, x + 30), INK, 10)
        doc.line('M%d,300 L%d,1040' % (x, x + 30), '#E8B98A', 5)
    for y in range(360, 1040, 80):
        t = (y - 300) / 740
        doc.line('M%s,%d H%s' % (f(470 + 30 * t), y, f(530 + 30 * t)), INK, 8)
        doc.line('M%s,%d H%s' % (f(470 + 30 * t), y, f(530 + 30 * t)), '#E8B98A', 4)


# ----------------------------------------------------------------------------------------------
# The music room at dusk (the stills' music room: lilac walls, violet curtains, the dark piano)


def music_stand(doc, x, y, s=1.0):
    with doc.G(x, y, s=s):
        doc.line('M0,0 V200 M0,200 L-40,250 M0,200 L40,250 M0,200 V250', INK, 8)
        doc.line('M0,0 V200 M0,200 L-40,250 M0,200 L40,250 M0,200 V250', '#B3A8C9', 4)
        doc.fill('path d="M-56,-70 L56,-70 L60,0 L-60,0 Z"', '#B3A8C9', lw=3, off=3)
        doc.fill(rect(-44, -96, 80, 90, 3), '#FFFDF7', lw=2.5, off=2)
        for i in range(4):
            doc.line('M-36,%d H28' % (-82 + i * 18), '#A98BD9', 2)


def music_room(doc, weather):
    """The music room; weather is 'dusk' (clear, a crescent moon), 'storm' (rain streaming down dark
    glass, no lamp lit) or 'night' (after the rain: a full moon, the room dark but for it)."""
    rng = rng_for('music_room' if weather == 'dusk' else 'music_room_' + weather)
    if weather == 'night':
        pr.wall(doc, 0, H, '#2F2A5E', stripe='#372F6B')
    else:
        pr.wall(doc, 0, H, '#D8CDEB', stripe='#E3D9F2')

    def dusk(d, x, y, w, h):
        pr.sky(d, [(0, '#5D4E8C'), (0.6, '#B487B8'), (1, '#F7C6CF')], x, y, w, h)
        pr.stars(d, rng, 10, x, y, x + w, y + h * 0.5)
        pr.town(d, y + h - 10, '#8E6FB8', '#FFECA8', w=x + w, h=50)

    def storm(d, x, y, w, h):
        pr.sky(d, [(0, '#3E3F66'), (0.7, '#6E7AA8'), (1, '#8E9CC8')], x, y, w, h)
        pr.cloud(d, x + w * 0.3, y + h * 0.12, 1.1, '#8E8FB8')
        pr.cloud(d, x + w * 0.8, y + h * 0.26, 0.8, '#7E80AC')
        pr.town(d, y + h - 10, '#5A5E8C', '#FFECA8', w=x + w, h=50)
        pr.rain(d, rng, 46, x, y, x + w, y + h, '#FFFFFF', 0.65, length=44, slant=-12)
        for _ in range(7):
            xx, yy = rng.uniform(x + 10, x + w - 10), rng.uniform(y + 20, y + h - 40)
            d.line('M%s,%s q-3,14 2,30' % (f(xx), f(yy)), '#E3F2FA', 3, opacity=0.8)
            d.fill(circle(xx + 2, yy + 32, 4), '#E3F2FA', lw=1.5, off=1)

    def night(d, x, y, w, h):
        pr.sky(d, [(0, '#1F1B45'), (1, '#4E437E')], x, y, w, h)
        pr.stars(d, rng, 16, x, y, x + w, y + h * 0.6)
        pr.cloud(d, x + w * 0.2, y + h * 0.62, 0.7, '#6E6AA0', 0.8)
        if x > W / 2:
            # the moon out again in the right window, in the clouds' gap
            pr.moon(d, x + w * 0.55, y + h * 0.26, 46)
            pr.cloud(d, x + w * 0.95, y + h * 0.43, 0.7, '#6E6AA0', 0.85)
        pr.town(d, y + h - 10, '#2F2A5E', '#FFECA8', w=x + w, h=50)
        for _ in range(8):
            xx, yy = rng.uniform(x + 10, x + w - 10), rng.uniform(y + 20, y + h - 30)
            d.fill('path d="M%s,%s q-5,9 0,12 q5,-3 0,-12 Z"' % (f(xx), f(yy)), '#CFE8F7', lw=1.5, off=1,
                   opacity=0.8)
    view = {'dusk': dusk, 'storm': storm, 'night': night}[weather]
    for x in (70, 370):
        pr.window(doc, x, 150, 200, 460, view, panes=3, frame='#FFF8EC' if weather != 'night' else '#8E86B8')
    if weather == 'dusk':
        pr.moon(doc, 510, 250, 24, crescent=True)
    for x in (40, 300, 600):
        d = smooth([(x - 30, 120), (x + 30, 120), (x + 14, 380), (x + 28, 650), (x - 28, 650), (x - 14, 380)],
                   closed=True, tension=0.4)
        doc.fill('path d="%s"' % d, '#A98BD9', lw=3, off=6)
        doc.line('M%d,130 Q%d,380 %d,640' % (x, x - 6, x + 4), shade('#A98BD9'), 3)
    doc.fill(rect(-10, 104, 660, 20, 6), '#B3A8C9', lw=3, off=2)
    if weather == 'night':
        doc.glow(320, 700, 340, '#CFC3E2', 0.25)
        pr.floor(doc, 960, H, '#3E3570')
        skirting(doc, 960, '#5A4E8C')
    else:
        doc.glow(320, 700, 340, '#FFF3C4', 0.4)
        pr.floor(doc, 960, H, '#B08CC0')
        skirting(doc, 960, '#C9B6EA')
    # the portraits of composers are just frames here: soft music-note pictures
    with doc.G(320, 380):
        doc.fill(rect(-34, -44, 68, 88, 4), WOOD, lw=3, off=3)
        doc.flat(rect(-26, -36, 52, 72), '#FFF8EC')
        doc.fill('ellipse cx="-6" cy="14" rx="9" ry="7" transform="rotate(-20,-6,14)"', INK, lw=0, off=1)
        doc.line('M2,12 V-20 Q12,-14 16,-4', INK, 3.5)
    pr.grand_piano(doc, 110, 760, 1.0)
    doc.fill(rect(70, 820, 90, 24, 6), '#4A3A3F', lw=3, off=3)
    for x in (80, 148):
        doc.fill(rect(x, 842, 10, 110), '#35282C', lw=3, off=2)
    doc.fill(rect(110, 700, 70, 54, 3), '#FFFDF7', lw=2.5, off=2)
    for i in range(3):
        doc.line('M118,%d H172' % (714 + i * 14), '#A98BD9', 2)
    music_stand(doc, 580, 730, 0.9)
    if weather == 'dusk':
        for x, y in ((420, 300), (580, 480), (150, 520)):
            doc.sparkle(x, y, 8, '#FFFDF7', 2.5)
    elif weather == 'storm':
        # the storm's grey pressing in; no lamp lit, only the windows' cold light on the floor
        doc.flat(rect(0, 0, W, H), '#3E4F8E', 0.25)
        for x in (70, 370):
            doc.flat('path d="M%d,610 L%d,610 L%d,1100 L%d,1100 Z"' % (x, x + 200, x + 260, x - 20), '#CFE8F7', 0.12)
    else:
        # no light but the moon's: a pale path from the window across the floor to the piano
        doc.flat(rect(0, 0, W, H), '#1F1B45', 0.3)
        doc.flat('path d="M370,610 L570,610 L660,1100 L200,1100 Z"', '#FFF8EC', 0.1)
        doc.glow(480, 270, 200, '#FFF8EC', 0.25)
        for x, y in ((420, 200), (560, 520), (250, 300)):
            doc.sparkle(x, y, 7, '#FFFDF7', 2)


def bg_music_room(doc):
    music_room(doc, 'dusk')


def bg_music_room_storm(doc):
    music_room(doc, 'storm')


def bg_music_room_night(doc):
    music_room(doc, 'night')


# ----------------------------------------------------------------------------------------------
# The art room (the stills' art room: the warm grey wall, the wooden floor, easels and canvases)


def painting_flowers(doc):
    def draw(x, y, w, h):
        pr.sky(doc, [(0, '#CFE8F7'), (1, '#FFF8EC')], x, y, w, h)
        doc.fill('path d="M%s,%s h%s l-14,%s h-%s Z"' % (f(x + w * 0.3), f(y + h * 0.62), f(w * 0.4), f(h * 0.3),
                                                        f(w * 0.4 - 28)), '#8EC1E8', lw=3, off=3)
        for i, c in enumerate(('#EE8FA8', '#F6C453', '#FFFFFF', '#A98BD9')):
            pr.flower(doc, x + w * (0.3 + 0.13 * i), y + h * (0.4 + 0.1 * (i % 2)), 11, c)
    return draw


def painting_hills(doc):
    def draw(x, y, w, h):
        pr.sky(doc, [(0, '#F9C6D0'), (1, '#FFECA8')], x, y, w, h)
        doc.fill(circle(x + w * 0.7, y + h * 0.35, 24), '#F7A86E', lw=2.5, off=3)
        doc.flat('path d="M%s,%s Q%s,%s %s,%s V%s H%s Z"' % (f(x), f(y + h * 0.7), f(x + w * 0.4), f(y + h * 0.4),
                                                            f(x + w), f(y + h * 0.72), f(y + h), f(x)), '#8CCBA5')
    return draw


def art_room(doc, weather):
    """The art room; weather is 'sunny', 'rain' (still 8's grey-blue rain on the glass, a cool light)
    or 'night' (still 10's dark violet room: stars in the windows, the ceiling lamps lit)."""
    rng = rng_for('art_room' if weather == 'sunny' else 'art_room_' + weather)
    if weather == 'night':
        pr.wall(doc, 0, H, '#4E437E', stripe='#5A4E8C')
    else:
        pr.wall(doc, 0, H, '#E8DCCB', stripe='#F2E9DC')

    def sunny(left):
        def view(d, x, y, w, h):
            pr.sky(d, [(0, '#8EC1E8'), (1, '#E3F2FA')], x, y, w, h)
            pr.cloud(d, x + w * (0.4 if left else 0.6), y + h * 0.22, 0.6)
            pr.tree_foliage(d, x + w * (0.3 if left else 0.85), y + h * 0.95, 150, 110,
                            '#8CCBA5' if left else '#5E9E7E')
        return view

    def rainy(left):
        def view(d, x, y, w, h):
            pr.sky(d, [(0, '#8E9CC8'), (1, '#C9D4EC')], x, y, w, h)
            pr.tree_foliage(d, x + w * (0.3 if left else 0.85), y + h * 0.92, 150, 90,
                            '#8CB8A5' if left else '#7FA998')
            pr.rain(d, rng, 36, x, y, x + w, y + h, '#FFFFFF', 0.7)
            for _ in range(6):
                xx, yy = rng.uniform(x + 10, x + w - 10), rng.uniform(y + 20, y + h - 40)
                d.fill('path d="M%s,%s q-6,12 0,16 q6,-4 0,-16 Z"' % (f(xx), f(yy)), '#CFE8F7', lw=2, off=1)
        return view

    def night(left):
        def view(d, x, y, w, h):
            pr.sky(d, [(0, '#1F2447'), (1, '#4E5E96')], x, y, w, h)
            pr.stars(d, rng, 14, x, y, x + w, y + h * 0.8)
            if not left:
                pr.moon(d, x + w * 0.7, y + h * 0.22, 26, crescent=True)
            pr.tree_foliage(d, x + w * (0.3 if left else 0.85), y + h * 0.95, 150, 110, '#3E4F6E')
        return view
    view = {'sunny': sunny, 'rain': rainy, 'night': night}[weather]
    frame = '#FFFDF7' if weather != 'night' else '#CFC3E2'
    pr.window(doc, 40, 130, 270, 400, view(True), frame=frame, panes=3)
    pr.window(doc, 340, 130, 270, 400, view(False), frame=frame, panes=3)
    pr.floor(doc, 860, H, '#C99466' if weather != 'night' else '#6E5AA8')
    if weather == 'sunny':
        doc.flat('path d="M40,540 L610,540 L700,1386 L-60,1386 Z"', '#FFF8D8', 0.25)
    elif weather == 'rain':
        doc.flat('path d="M40,540 L610,540 L700,1386 L-60,1386 Z"', '#CFE8F7', 0.22)
    # the long cupboard under the windows, jars of brushes and a palette on it
    doc.fill(rect(-10, 580, 660, 26, 5), WOOD, lw=3.5, off=4)
    doc.fill(rect(-10, 604, 660, 258), '#E8D3B0', lw=3.5, off=5)
    for x in (150, 320, 490):
        doc.line('M%d,606 V860' % x, '#CDB78F', 3)
        doc.fill(rect(x - 30, 720, 20, 8, 4), '#FFFDF7', lw=2, off=1)
        doc.fill(rect(x + 10, 720, 20, 8, 4), '#FFFDF7', lw=2, off=1)
    for x, c in ((236, '#EE8FA8'), (276, '#8EC1E8'), (316, '#F6C453'), (560, '#8CCBA5'), (600, '#A98BD9')):
        pr.paint_jar(doc, x, 546, c)
    with doc.G(420, 578):
        doc.fill(ellipse(0, -8, 50, 16), '#FFFDF7', lw=3, off=2)
        for dx, c in ((-26, '#EE8FA8'), (-8, '#F6C453'), (10, '#8EC1E8'), (28, '#8CCBA5')):
            doc.flat(circle(dx, -10, 6), c)
    # canvases leaning on it
    for x, y, w, h, c in ((220, 700, 120, 160, '#F9C6D0'), (330, 730, 100, 130, '#CFE8F7')):
        doc.fill(rect(x, y, w, h, 3), '#FFFDF7', lw=3.5, off=4)
        pr.sky(doc, [(0, c), (1, '#FFFDF7')], x + 10, y + 10, w - 20, h - 20)
    # two easels with paintings under way, standing on the floor; a stool between them
    with doc.G(20, 660, s=0.7):
        pr.easel(doc, 0, 0, w=230, h=270, painting=painting_flowers(doc))
    with doc.G(450, 690, s=0.64):
        pr.easel(doc, 0, 0, w=230, h=270, painting=painting_hills(doc))
    doc.fill(rect(270, 880, 110, 18, 6), '#A86B4C', lw=3, off=3)
    for x in (280, 360):
        doc.fill(rect(x, 894, 12, 150), '#8A5236', lw=3, off=2)
    for _ in range(7):
        doc.fill(circle(rng.uniform(40, 600), rng.uniform(1050, 1150), rng.uniform(5, 9)),
                 rng.choice(('#EE8FA8', '#8EC1E8', '#F6C453', '#8CCBA5')), lw=0, off=1, opacity=0.7)
    if weather == 'rain':
        doc.flat(rect(0, 0, W, H), '#8E9CC8', 0.12)
    elif weather == 'night':
        # the room after dark, under its two ceiling lamps
        doc.flat(rect(0, 0, W, H), '#2F2A5E', 0.3)
        for x in (170, 470):
            doc.line('M%d,0 V44' % x, INK, 2.5)
            doc.fill('path d="M%d,44 L%d,44 L%d,80 L%d,80 Z"' % (x - 14, x + 14, x + 30, x - 30), '#F6C453', lw=3,
                     off=2)
            doc.glow(x, 120, 180, '#FFECA8', 0.5)
        doc.glow(320, 760, 320, '#FFECA8', 0.3)


def bg_art_room(doc):
    art_room(doc, 'sunny')


def bg_art_room_rain(doc):
    art_room(doc, 'rain')


def bg_art_room_night(doc):
    art_room(doc, 'night')


# ----------------------------------------------------------------------------------------------
# The prize exhibition's hall (still 12's hall: the cream wall, the sand floor, gold frames under
# spotlights), the day before the unveiling: every entry still under its cloth


def covered_frame(doc, x, y, w, h, cloth):
    """A gold frame on the wall with a cloth thrown over it, the frame's foot showing below."""
    doc.fill(rect(x, y, w, h, 6), '#E8B45A', lw=4, off=6, sh='#C9933A')
    d = smooth([(x - 10, y - 8), (x + w * 0.5, y - 18), (x + w + 10, y - 8), (x + w + 16, y + h * 0.55),
                (x + w + 4, y + h * 0.86), (x + w * 0.72, y + h * 0.8), (x + w * 0.5, y + h * 0.9),
                (x + w * 0.26, y + h * 0.8), (x - 4, y + h * 0.86), (x - 16, y + h * 0.55)],
               closed=True, tension=0.35)
    doc.fill('path d="%s"' % d, cloth, lw=3.5, off=8, hl=(x + w * 0.25, y + h * 0.12, w * 0.12, h * 0.05))
    for t in (0.28, 0.5, 0.72):
        doc.line('M%s,%s Q%s,%s %s,%s' % (f(x + w * t), f(y + 4), f(x + w * (t - 0.04)), f(y + h * 0.45),
                                         f(x + w * t), f(y + h * 0.8)), shade(cloth), 3)


def open_frame(doc, x, y, w, h, painting):
    """A gold frame on the wall with its painting showing."""
    doc.fill(rect(x, y, w, h, 6), '#E8B45A', lw=4, off=6, sh='#C9933A')
    doc.fill(rect(x + 12, y + 12, w - 24, h - 24, 3), '#FFFDF7', lw=3, off=3)
    cid = doc.clip(rect(x + 18, y + 18, w - 36, h - 36))
    with doc.G(clip=cid):
        painting(x + 18, y + 18, w - 36, h - 36)


def painting_sea(doc):
    def draw(x, y, w, h):
        pr.sky(doc, [(0, '#CFE8F7'), (1, '#FFF8EC')], x, y, w, h * 0.6)
        doc.flat(rect(x, y + h * 0.6, w, h * 0.4), '#8EC1E8')
        doc.fill(circle(x + w * 0.3, y + h * 0.3, 14), '#FFECA8', lw=2.5, off=2)
    return draw


def painting_night(doc):
    def draw(x, y, w, h):
        pr.sky(doc, [(0, '#5D4E8C'), (1, '#A98BD9')], x, y, w, h)
        pr.moon(doc, x + w * 0.65, y + h * 0.3, 12, crescent=True)
        doc.flat('path d="M%s,%s Q%s,%s %s,%s V%s H%s Z"' % (f(x), f(y + h * 0.8), f(x + w * 0.5), f(y + h * 0.6),
                                                            f(x + w), f(y + h * 0.78), f(y + h), f(x)), '#5E9E7E')
    return draw


def exhibition_hall(doc, unveiled):
    """The prize exhibition's hall: every entry under its cloth, or (unveiled) the cloths off."""
    rng = rng_for('exhibition_hall')
    pr.wall(doc, 0, H, '#FFF8EC', stripe='#FFFDF7')
    # the rail of spotlights under the ceiling, each lighting a frame
    doc.fill(rect(-10, 70, 660, 16, 6), '#B3A8C9', lw=3, off=2)
    for x, reach in ((90, 150), (320, 260), (550, 150)):
        doc.flat('path d="M%d,100 L%d,100 L%d,%d L%d,%d Z"' % (x - 16, x + 16, x + reach, 700, x - reach, 700),
                 '#FFF3C4', 0.3)
        doc.fill(rect(x - 14, 80, 28, 30, 6), '#5D4E8C', lw=3, off=2)
        doc.glow(x, 116, 60, '#FFF3C4', 0.7)
    # the banner over the middle
    with doc.G(320, 170):
        doc.fill('path d="M-170,-30 L170,-30 L156,0 L170,30 L-170,30 L-156,0 Z"', '#C9577A', lw=3.5, off=4)
        doc.text(0, 11, 'FESTIVAL ART PRIZE', 26, fill='#FFFDF7', outline=INK, outline_px=6)
    # the entries either side, smaller, and his in the middle of the hall
    frames = ((20, 300, 130, 170, '#CFE8F7', painting_flowers), (490, 300, 130, 170, '#CDEBD9', painting_hills),
              (30, 540, 110, 140, '#FFECA8', painting_sea), (500, 540, 110, 140, '#E3D6F5', painting_night))
    for x, y, w, h, cloth, painting in frames:
        if unveiled:
            open_frame(doc, x, y, w, h, painting(doc))
        else:
            covered_frame(doc, x, y, w, h, cloth)
    if unveiled:
        open_frame(doc, 190, 270, 260, 380, lambda x, y, w, h: scenes.the_painting(doc, x, y, w, h))
    else:
        covered_frame(doc, 190, 270, 260, 380, '#EE8FA8')
    # the card under his: its title shows once the cloth is off
    doc.fill(rect(270, 690, 100, 34, 5), '#FFFDF7', lw=3, off=3)
    if unveiled:
        doc.text(320, 714, 'Brave', 20, fill=INK)
    else:
        doc.line('M290,703 h60 M300,713 h40', '#CDB78F', 2.5)
    pr.floor(doc, 960, H, '#E8D8B4')
    # a soft shine on the polished floor under each light
    for x, r in ((90, 90), (320, 150), (550, 90)):
        doc.flat(ellipse(x, 1010, r, 24), '#FFFDF7', 0.45)
    # the velvet rope in front of the middle painting
    for x in (150, 490):
        doc.shadow(x, 1010, 34, 9)
        doc.fill(rect(x - 7, 820, 14, 190, 5), '#E8B45A', lw=3, off=2, sh='#C9933A')
        doc.fill(ellipse(x, 1006, 30, 10), '#E8B45A', lw=3, off=2, sh='#C9933A')
        doc.fill(circle(x, 814, 12), '#F6C453', lw=3, off=2)
    doc.line('M156,832 Q320,900 484,832', INK, 12)
    doc.line('M156,832 Q320,900 484,832', '#C9577A', 7)
    # potted plants by the walls, a few sparkles in the light
    for x in (40, 600):
        pr.tree_foliage(doc, x, 860, 50, 70, '#8CCBA5')
        doc.fill('path d="M%d,890 L%d,890 L%d,980 L%d,980 Z"' % (x - 36, x + 36, x + 26, x - 26), '#F7A86E', lw=3.5,
                 off=4)
    if unveiled:
        # the cloths, folded over the rope's posts
        for x, c in ((150, '#EE8FA8'), (490, '#CFE8F7')):
            doc.fill('path d="M%d,830 q18,-14 36,0 l-6,70 q-12,8 -24,0 Z"' % (x - 18), c, lw=3, off=3)
    for _ in range(8):
        doc.sparkle(rng.uniform(60, 580), rng.uniform(230, 760), rng.uniform(5, 8), '#FFECA8', 2)


def bg_exhibition_hall(doc):
    exhibition_hall(doc, unveiled=False)


def bg_exhibition_hall_open(doc):
    exhibition_hall(doc, unveiled=True)


# ----------------------------------------------------------------------------------------------
# The baseball ground, the school behind


def school_building(doc, y, h=280):
    """The long school building whose ground line is y."""
    doc.fill(rect(-20, y - h, 680, h), '#FFF8EC', lw=4, off=8)
    doc.fill(rect(250, y - h - 70, 140, 80, 4), '#FFF8EC', lw=4, off=6)
    with doc.G(320, y - h - 30):
        doc.fill(circle(0, 0, 28), '#FFFDF7', lw=3.5, off=3)
        doc.line('M0,0 V-18 M0,0 L12,6', INK, 4)
    for row in range(3):
        for i in range(9):
            x = 10 + i * 70
            if 270 < x < 370 and row == 2:
                continue
            doc.fill(rect(x, y - h + 24 + row * 84, 52, 50, 3), '#CFE8F7', lw=3, off=3)
            doc.line('M%d,%d V%d' % (x + 26, y - h + 24 + row * 84, y - h + 74 + row * 84), INK, 2.5)
    doc.fill(rect(280, y - 90, 80, 90, 4), '#8C7BB0', lw=3.5, off=4)
    doc.line('M-20,%d H660' % (y - h + 4), '#F2E6CF', 3)


def bg_schoolyard(doc):
    rng = rng_for('schoolyard')
    pr.sky(doc, [(0, '#8EC1E8'), (0.5, '#CFE8F7'), (1, '#FFF1D6')], 0, 0, W, H)
    pr.cloud(doc, 130, 170, 1.0)
    pr.cloud(doc, 500, 250, 0.7)
    doc.glow(560, 140, 180, '#FFF8EC', 0.9)
    for x, rx in ((60, 130), (580, 140)):
        pr.tree_foliage(doc, x, 360, rx, 80, '#8CCBA5')
    school_building(doc, 640)
    pr.tree_foliage(doc, 20, 600, 90, 70, '#5E9E7E')
    pr.tree_foliage(doc, 620, 600, 90, 70, '#5E9E7E')
    # the ground: grass, the infield's earth, the diamond
    doc.flat(rect(0, 640, W, H - 640), '#A9D8BD')
    doc.line('M0,640 H640', INK, 4)
    for i in range(12):
        doc.flat(rect(0, 700 + i * 60, W, 30), '#B6DEC6', 0.6)
    first, second, third = (560, 880), (320, 1060), (80, 880)
    dirt = smooth([(320, 720), (470, 790), (640, 900), (560, 1010), (320, 1130), (80, 1010), (0, 900), (170, 790)],
                  closed=True, tension=0.45)
    doc.fill('path d="%s"' % dirt, '#E8C9A0', lw=3.5, off=6)
    doc.fill(poly([(320, 800), (500, 880), (320, 1000), (140, 880)]), '#A9D8BD', lw=3, off=4)
    doc.line('M320,760 L-80,960 M320,760 L720,960', '#FFFDF7', 5)
    doc.fill(ellipse(320, 890, 46, 18), '#E8C9A0', lw=3, off=3)
    doc.fill(rect(304, 884, 32, 8, 2), '#FFFDF7', lw=2, off=1)
    for (x, y) in (first, second, third):
        doc.fill(poly([(x - 16, y), (x, y - 9), (x + 16, y), (x, y + 9)]), '#FFFDF7', lw=2.5, off=2)
    doc.fill(poly([(310, 756), (330, 756), (334, 762), (320, 768), (306, 762)]), '#FFFDF7', lw=2.5, off=1)
    # the backstop behind home plate
    for x in (170, 250, 390, 470):
        doc.line('M%d,500 V770' % x, INK, 9)
        doc.line('M%d,500 V770' % x, '#8EC1E8', 5)
    for yy in (500, 640):
        doc.line('M170,%d H470' % yy, INK, 10)
        doc.line('M170,%d H470' % yy, '#8EC1E8', 6)
    for xx in range(170, 470, 20):
        doc.line('M%d,500 L%d,770' % (xx, xx + 40), '#FFFFFF', 1.5, opacity=0.5)
        doc.line('M%d,500 L%d,770' % (xx + 40, xx), '#FFFFFF', 1.5, opacity=0.5)
    # a bench, a bag of bats, a ball left on the grass
    doc.fill(rect(510, 720, 120, 14, 4), WOOD, lw=3, off=2)
    for x in (520, 610):
        doc.fill(rect(x, 732, 10, 30), WOOD_DARK, lw=2.5, off=1)
    doc.fill(rect(530, 690, 50, 30, 8), '#6F8FCF', lw=3, off=2)
    for dx in (0, 14):
        doc.limb([(548 + dx, 694), (556 + dx, 640)], 8, '#E8B98A', lw=2.5)
    with doc.G(150, 1010):
        doc.fill(circle(0, 0, 13), '#FFFDF7', lw=3, off=2)
        doc.line('M-8,-9 q5,9 0,18 M8,-9 q-5,9 0,18', '#EE8FA8', 2)
    for _ in range(10):
        pr.grass(doc, rng.uniform(0, W), rng.uniform(1150, 1340))
    for x, y in ((40, 760), (600, 780), (200, 700), (460, 690)):
        pr.grass(doc, x, y)
    # the afternoon's warmth
    doc.flat(rect(0, 0, W, H), doc.lin([(0, '#FFD27A', 0.04), (0.5, '#FFD27A', 0.12), (1, '#FFD27A', 0.06)]))


# ----------------------------------------------------------------------------------------------
# The shrine steps at dusk (the stills' shrine: the rose gate, the stone lanterns, the steps)


def bg_shrine_dusk(doc):
    rng = rng_for('shrine_dusk')
    pr.sky(doc, [(0, '#5D4E8C'), (0.16, '#A98BD9'), (0.3, '#F3B6C4'), (0.42, '#FFD2B0'), (1, '#FFE9C6')],
           0, 0, W, H)
    pr.stars(doc, rng, 14, 140, 0, 500, 200)
    pr.moon(doc, 400, 150, 26, crescent=True)
    doc.glow(320, 520, 280, '#FFF3C4', 0.8)
    # the hill and the shrine roof far up
    doc.flat('path d="M0,600 C140,560 240,548 320,550 C420,552 520,570 640,600 L640,1386 L0,1386 Z"', '#A48ACB')
    doc.fill(rect(262, 520, 116, 34), '#C9577A', lw=3, off=2)
    doc.fill('path d="M226,526 Q320,470 414,526 L396,532 Q320,494 244,532 Z"', '#4A3A3F', lw=3, off=2)
    # cicada trees either side
    cicada_tree(doc, 20, 1000, 140, 170, '#5E9E7E', top=60)
    cicada_tree(doc, 620, 1000, 140, 180, '#5E9E7E', top=40)
    pr.tree_foliage(doc, 60, 560, 110, 80, '#8CCBA5')
    pr.tree_foliage(doc, 590, 540, 110, 80, '#8CCBA5')
    # the cicadas' song in the trees
    for x, y, sgn in ((130, 260, 1), (500, 240, -1)):
        for i in range(3):
            doc.line('M%d,%d q%d,%d 0,%d' % (x + sgn * i * 12, y - i * 6, sgn * 10, 12 + i * 6, 24 + i * 12),
                     '#FFFDF7', 3, opacity=0.8)
    # the steps up to the gate
    n = 12
    for i in range(n):
        y = 640 + i * (30 + i * 4)
        rise = 30 + i * 4
        half = 90 + i * 28
        doc.fill(rect(320 - half, y, 2 * half, rise + 2, 6), '#CFC3E2', lw=3, off=5, sh='#A99CC7')
        doc.line('M%d,%d H%d' % (320 - half + 10, y + 8, 320 + half - 10), '#E9E1F2', 3, opacity=0.8)
    pr.torii(doc, 320, 450, s=0.74, colour='#C9577A')
    doc.fill(rect(292, 436, 56, 28, 4), '#FFFDF7', lw=2.5, off=2)
    pr.stone_lantern(doc, 150, 620, s=0.8, lit=True)
    pr.stone_lantern(doc, 490, 620, s=0.8, lit=True)
    pr.stone_lantern(doc, 60, 900, s=1.1, lit=True)
    pr.stone_lantern(doc, 580, 900, s=1.1, lit=True)
    pr.lantern_string(doc, -20, 250, 320, 20, 3, s=0.45)
    pr.lantern_string(doc, 390, 660, 320, 20, 3, s=0.45, phase=2)
    for x, y in ((150, 1140), (520, 1180), (90, 1280), (580, 1060)):
        doc.fill('path d="M%d,%d c10,-14 26,-12 30,0 c-8,10 -22,12 -30,0 Z"' % (x, y), '#F7A86E', lw=2.5, off=2)
    pr.glow_dots(doc, rng, 12, 0, 300, W, 1000, '#FFF3C4', 8, 18)


# ----------------------------------------------------------------------------------------------
# A residential street in the rain (the stills' rain: the same lilac grey, lamps and hydrangeas)


def passer_by(doc, x, y, s, colour):
    """Someone far down the street under an umbrella, seen as a soft shape; (x, y) is at the feet."""
    with doc.G(x, y, s=s):
        doc.flat(rect(-11, -34, 9, 34, 3), '#7E74A8')
        doc.flat(rect(2, -34, 9, 34, 3), '#7E74A8')
        doc.flat('path d="M-16,-30 L-13,-92 Q0,-102 13,-92 L16,-30 Z"', '#7E74A8')
        doc.flat(circle(0, -104, 13), '#7E74A8')
        doc.line('M0,-112 V-150', INK, 3)
    pr.umbrella(doc, x, y - 146 * s, 62 * s, colour, handle=0, lw=2.5, hook=False)


def garden_wall(doc, sgn, colour='#D6C6E6'):
    """The wall along one side of the road (sgn -1 left, 1 right), from far down the street to us."""
    far, near = 320 + sgn * 70, 320 + sgn * 440
    doc.fill(poly([(far, 600), (far, 566), (near, 880), (near, 1386)]), colour, lw=3.5, off=6)
    for k in (0.33, 0.66):
        doc.line('M%s,%s L%s,%s' % (f(far), f(600 - 34 * k), f(near), f(1386 - 506 * k)), shade(colour), 2.5)
    for t in (0.12, 0.26, 0.42, 0.6, 0.8):
        x = far + (near - far) * t
        doc.line('M%s,%s V%s' % (f(x), f(566 + 314 * t), f(600 + 786 * t)), shade(colour), 2.5)
    doc.line('M%s,%s L%s,%s' % (f(far), f(566), f(near), f(880)), '#FFFDF7', 6)


def bg_street_rain(doc):
    rng = rng_for('street_rain')
    pr.sky(doc, [(0, '#7E76AA'), (0.45, '#B9AFD6'), (1, '#E3D6F5')], 0, 0, W, H)
    for x, y, sc in ((120, 120, 1.6), (420, 80, 2.0), (620, 200, 1.3), (260, 260, 1.1)):
        pr.cloud(doc, x, y, sc, '#9C94C4', 1.0)
    pr.town(doc, 560, '#A39AC8', '#FFECA8', w=W)
    # the road running away between garden walls, houses behind them
    doc.flat('path d="M250,600 L390,600 L760,1386 L-120,1386 Z"', '#9E95C4')
    for i in range(6):
        t0, t1 = (i / 6) ** 1.6, ((i + 0.4) / 6) ** 1.6
        y0, y1 = 600 + 786 * t0, 600 + 786 * t1
        doc.flat(poly([(318 - 6 * (1 + 12 * t0), y0), (322 + 6 * (1 + 12 * t0), y0),
                       (322 + 6 * (1 + 12 * t1), y1), (318 - 6 * (1 + 12 * t1), y1)]), '#E3D6F5', 0.7)
    for sgn in (-1, 1):
        house(doc, 320 + sgn * 250 - 90, 640, 180, 190, '#E9DDF0', '#8C7BB0', lit='#FFECA8', door=False)
        pr.tree_foliage(doc, 320 + sgn * 150, 600, 60, 50, '#7FA998')
        garden_wall(doc, sgn)
    for x, y, c in ((30, 770, '#A98BD9'), (110, 716, '#8EC1E8'), (530, 716, '#A98BD9'), (610, 770, '#EE8FA8')):
        pr.hydrangea(doc, x, y, 0.7, c)
    # the wires between the poles, and the lights on them
    for sgn in (-1, 1):
        x = 320 + sgn * 240
        doc.fill(rect(x - 8, 250, 16, 700), '#8C7BB0', lw=3, off=2)
        doc.fill(rect(x - 40, 270, 80, 10, 3), '#8C7BB0', lw=2.5, off=1)
    doc.line('M-20,300 Q320,380 660,300 M-20,320 Q320,420 660,320', INK, 2.5)
    lamp_post(doc, 80 + 0, 950, 420, lit=True)
    with doc.G(560, 950, flip=True):
        lamp_post(doc, 0, 0, 420, lit=True)
    # reflections and puddles
    for x, y, rx in ((220, 1060, 90), (420, 980, 70), (330, 1230, 130), (170, 1320, 70)):
        doc.flat(ellipse(x, y, rx, rx * 0.14), '#CFE8F7', 0.45)
        doc.flat(ellipse(x - rx * 0.2, y, rx * 0.4, rx * 0.05), '#FFF3C4', 0.35)
    pr.ripples(doc, rng, 12, 120, 820, 520, 1340)
    # passers-by far away
    passer_by(doc, 296, 654, 0.42, '#EE8FA8')
    passer_by(doc, 352, 676, 0.5, '#F6C453')
    passer_by(doc, 326, 624, 0.3, '#8EC1E8')
    pr.rain(doc, rng, 130, 0, 0, W, H, '#FFFFFF', 0.5)


# ----------------------------------------------------------------------------------------------
# The shopping street at sunset, ready for the festival


VX, VY, EYE, LENS = 320, 610, 160, 2.2  # the vanishing point, the eye's height, the zoom
HALF = 190  # half the street's width


def street_pt(x, y, z):
    """A point of the street (x across, y up from the road, z away from us) on the screen."""
    return (VX + LENS * x / z, VY + LENS * (EYE - y) / z)


def facade_quad(x, y0, y1, z0, z1):
    return poly([street_pt(x, y0, z0), street_pt(x, y1, z0), street_pt(x, y1, z1), street_pt(x, y0, z1)])


SHOPS = (('#E3D6F5', '#A98BD9', 'Books'), ('#FFECA8', '#EE8FA8', 'Bakery'), ('#CDEBD9', '#8CCBA5', 'Flowers'),
         ('#F9C6D0', '#F7A86E', 'Sweets'), ('#FFD9B8', '#C9577A', 'Tea'), ('#CFE8F7', '#6F8FCF', 'Toys'))


def shop_row(doc, sgn, bounds, first):
    """The shops along one side of the street, far ones first; sgn -1 is the left side."""
    x = sgn * HALF
    for i in reversed(range(len(bounds) - 1)):
        z0, z1 = bounds[i], bounds[i + 1]
        wall, awn, name = SHOPS[(first + i) % len(SHOPS)]
        top = 470 + ((first + i) * 37) % 80
        doc.fill(facade_quad(x, 0, top, z0, z1), wall, lw=3, off=4)
        doc.fill(facade_quad(x, top - 22, top, z0, z1), shade(wall), lw=3, off=2)
        # the upper floor's window
        doc.fill(facade_quad(x, 340, 420, z0 + (z1 - z0) * 0.25, z0 + (z1 - z0) * 0.75), '#CFE8F7', lw=2.5, off=2)
        # the shop window, warm inside
        a, b = z0 + (z1 - z0) * 0.12, z0 + (z1 - z0) * 0.88
        doc.fill(facade_quad(x, 14, 150, a, b), '#FFECA8', lw=3, off=3)
        m = (a + b) / 2
        doc.line('M%s,%s L%s,%s' % (street_pt(x, 14, m) + street_pt(x, 150, m)), INK, 2.5)
        # the striped awning over it
        n = 5
        for k in range(n):
            za, zb = a + (b - a) * k / n, a + (b - a) * (k + 1) / n
            doc.fill(poly([street_pt(x, 200, za), street_pt(x, 200, zb), street_pt(x - sgn * 30, 158, zb),
                           street_pt(x - sgn * 30, 158, za)]), awn if k % 2 == 0 else '#FFFDF7', lw=2.5, off=2)
        # the festival poster on the wall
        pa, pb = z0 + (z1 - z0) * 0.55, z0 + (z1 - z0) * 0.85
        doc.fill(facade_quad(x, 216, 296, pa, pb), '#5D4E8C', lw=2.5, off=2)
        pm = (pa + pb) / 2
        cx, cy = street_pt(x, 262, pm)
        doc.flat(circle(cx, cy, 10 * LENS / pm), '#F6C453')
        # the sign hanging out over the street, facing us
        sz = z0 + (z1 - z0) * 0.3
        sx, sy = street_pt(x - sgn * 40, 290, sz)
        k = LENS / sz * 0.4
        doc.line('M%s,%s L%s,%s' % (street_pt(x, 300, sz) + (sx, sy - 20 * k)), INK, 3)
        doc.fill(rect(sx - 44 * k, sy - 20 * k, 88 * k, 36 * k, 6 * k), '#FFFDF7', lw=3, off=2)
        doc.text(sx, sy + 5 * k, name, 16 * k, fill=INK)


def town_street(doc, lit):
    """The shopping street at sunset, or (lit) just after it, when the lanterns come on."""
    rng = rng_for('town_evening' if not lit else 'town_lanterns')
    if lit:
        pr.sky(doc, [(0, '#5D4E8C'), (0.3, '#A98BD9'), (0.45, '#F4B7C8'), (1, '#FFD2B0')], 0, 0, W, H)
        pr.stars(doc, rng, 14, 0, 0, W, 260)
        doc.glow(VX, 600, 240, '#FFD2B0', 0.8)
        pr.cloud(doc, 140, 180, 0.9, '#C9B6EA', 0.8)
        pr.cloud(doc, 500, 120, 0.7, '#C9B6EA', 0.8)
    else:
        pr.sky(doc, [(0, '#A98BD9'), (0.3, '#F4B7C8'), (0.45, '#FFD2B0'), (1, '#FFE9C6')], 0, 0, W, H)
        doc.glow(VX, 580, 260, '#FFF3C4', 0.95)
        doc.fill(circle(VX, 585, 46), '#FFD27A', lw=3, off=5)
        pr.cloud(doc, 140, 180, 0.9, '#FFF1F4', 0.9)
        pr.cloud(doc, 500, 120, 0.7, '#FFF1F4', 0.9)
    pr.town(doc, 600, '#D7A9C4', '#FFF3C4', w=W, h=40)
    # the road, its paving, the shops either side
    doc.flat(poly([street_pt(-HALF, 0, 30), street_pt(HALF, 0, 30), street_pt(HALF, 0, 0.4), street_pt(-HALF, 0, 0.4)]),
             '#E8D8B4')
    for z in (0.5, 0.65, 0.85, 1.1, 1.45, 1.9, 2.5, 3.4, 4.6, 6.4):
        doc.line('M%s,%s L%s,%s' % (street_pt(-HALF, 0, z) + street_pt(HALF, 0, z)), '#CDB78F', 2.5)
    doc.line('M%s,%s L%s,%s' % (street_pt(0, 0, 30) + street_pt(0, 0, 0.4)), '#CDB78F', 2.5)
    bounds = (0.7, 1.1, 1.6, 2.3, 3.3, 4.8, 7.0, 10.0, 14.0)
    shop_row(doc, -1, bounds, 0)
    shop_row(doc, 1, bounds, 3)
    if lit:
        # the sun just gone: the street in violet dusk
        doc.flat(rect(0, 0, W, H), doc.lin([(0, '#5D4E8C', 0.05), (0.45, '#5D4E8C', 0.26), (1, '#5D4E8C', 0.18)]))
    else:
        # the low sun down the end of the street
        doc.glow(VX, 600, 220, '#FFE2A8', 0.7)
        doc.flat(rect(0, 0, W, H), doc.lin([(0, '#F7A86E', 0), (0.45, '#F7A86E', 0.1), (1, '#F7A86E', 0.04)]))
    # strings of lanterns across the street, lit or not yet
    colours = ('#EE8FA8', '#F7A86E', '#F6C453', '#F9C6D0')
    for j, z in enumerate((9.0, 6.0, 4.0, 2.7, 1.8)):
        (x0, y0), (x1, y1) = street_pt(-HALF, 320, z), street_pt(HALF, 320, z)
        sag = 24 * LENS / z
        doc.line('M%s,%s Q%s,%s %s,%s' % (f(x0), f(y0), f((x0 + x1) / 2), f(y0 + sag * 2), f(x1), f(y1)), INK, 2.5)
        n = 6
        for i in range(n):
            t = (i + 0.5) / n
            xx = x0 + (x1 - x0) * t
            yy = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * (y0 + sag * 2) + t * t * y1
            pr.lantern(doc, xx, yy + 4, 0.4 * LENS / z, colours[(i + j) % 4], lit=lit)
    if lit:
        pr.glow_dots(doc, rng, 10, 0, 300, W, 1000)
    else:
        pr.petals(doc, rng, 8, 0, 200, W, 1000, colours=('#FFFFFF', '#FFECA8'))


def bg_town_evening(doc):
    town_street(doc, lit=False)


def bg_town_lanterns(doc):
    town_street(doc, lit=True)


# ----------------------------------------------------------------------------------------------
# The festival committee's workshop


def lantern_frame(doc, x, y, s=1.0, paper=None):
    """A lantern's bamboo frame, half covered in paper when paper is a colour."""
    with doc.G(x, y, s=s):
        if paper:
            doc.fill('path d="M0,-60 C44,-60 50,-30 50,0 C50,30 44,60 0,60 Z"', paper, lw=3, off=4)
        for rx in (50, 30, 10):
            doc.put('<ellipse cx="0" cy="0" rx="%d" ry="60" fill="none" stroke="%s" stroke-width="%s"/>' % (
                rx, INK, f(6 / doc.k)))
            doc.put('<ellipse cx="0" cy="0" rx="%d" ry="60" fill="none" stroke="%s" stroke-width="%s"/>' % (
                rx, '#E8D3A0', f(3 / doc.k)))
        for yy in (-40, 0, 40):
            hw = 50 * math.sqrt(1 - (yy / 60) ** 2)
            doc.line('M%s,%d H%s' % (f(-hw), yy, f(hw)), INK, 6)
            doc.line('M%s,%d H%s' % (f(-hw), yy, f(hw)), '#E8D3A0', 3)
        doc.fill(rect(-20, -66, 40, 10, 3), WOOD_DARK, lw=2.5, off=1)
        doc.fill(rect(-20, 56, 40, 10, 3), WOOD_DARK, lw=2.5, off=1)


def glue_pot(doc, x, y, colour='#FFFDF7'):
    doc.fill('path d="M%s,%s h36 v-34 q-18,-8 -36,0 Z"' % (f(x - 18), f(y)), '#F6C453', lw=3, off=2)
    doc.fill(ellipse(x, y - 34, 18, 6), colour, lw=2.5, off=1)
    doc.limb([(x + 4, y - 34), (x + 20, y - 80)], 7, WOOD, lw=2.5)


def bg_lantern_workshop(doc):
    rng = rng_for('lantern_workshop')
    pr.wall(doc, 0, H, '#E8D3B0')
    for x in range(0, W, 64):
        doc.line('M%d,0 V1040' % x, '#D8BF96', 3)

    def evening(d, x, y, w, h):
        pr.sky(d, [(0, '#A98BD9'), (1, '#FFD2B0')], x, y, w, h)
        pr.town(d, y + h, '#C59BC0', '#FFF3C4', w=x + w, h=60)
    pr.window(doc, 230, 250, 180, 180, evening, frame='#FFFDF7')
    # shelves of finished lanterns and paper rolls
    for y, items in ((520, 'lanterns'), (680, 'paper')):
        shelf(doc, -10, y, 200)
        shelf(doc, 450, y, 200)
    for x, c in ((40, '#EE8FA8'), (110, '#F6C453'), (500, '#8EC1E8'), (580, '#F7A86E')):
        pr.lantern(doc, x, 466, 0.7, c, lit=False, string=False)
    for x0 in (10, 470):
        for i, c in enumerate(('#F9C6D0', '#FFFDF7', '#FFECA8', '#CFE8F7', '#E3D6F5')):
            doc.fill(circle(x0 + 18 + i * 34, 662, 16), c, lw=3, off=3)
            doc.flat(circle(x0 + 18 + i * 34, 662, 5), shade(c))
    # strings of lanterns hung up to dry, glowing
    pr.lantern_string(doc, -20, 660, 150, 30, 7, s=0.55)
    pr.lantern_string(doc, -20, 660, 60, 20, 9, s=0.4, phase=1)
    # the worktable: frames, paper, glue, brushes
    doc.fill(rect(-20, 800, 680, 34, 6), WOOD, lw=4, off=5, hl=(120, 808, 60, 4))
    doc.fill(rect(0, 832, 640, 220), WOOD_DARK, lw=4, off=5)
    for x in (150, 320, 490):
        doc.line('M%d,836 V1050' % x, '#8A5E3C', 3)
    lantern_frame(doc, 130, 730, 0.9)
    lantern_frame(doc, 330, 720, 1.05, paper='#F9C6D0')
    lantern_frame(doc, 520, 740, 0.8, paper='#FFECA8')
    glue_pot(doc, 230, 800)
    glue_pot(doc, 430, 800)
    for x, y, r, c in ((80, 796, -4, '#FFFDF7'), (600, 794, 5, '#CFE8F7')):
        pr.paper(doc, x, y, 100, 14, r, colour=c)
    for i in range(5):
        doc.limb([(20 + i * 10, 798), (60 + i * 12, 760)], 6, '#E8D3A0', lw=2.5)
    doc.line('M560,0 V290', INK, 2.5)
    pr.star_lantern(doc, 560, 330, 0.4, lit=False, lw=3)
    for _ in range(8):
        doc.sparkle(rng.uniform(20, 620), rng.uniform(250, 780), rng.uniform(4, 7), '#FFF8EC', 2)
    pr.floor(doc, 1050, H, '#B88457')


# ----------------------------------------------------------------------------------------------
# The tree house in the garden between the two houses (the stills' tree house, seen from further)


def bg_tree_house(doc):
    rng = rng_for('tree_house')
    pr.sky(doc, [(0, '#F4B7C8'), (0.5, '#FFD2B0'), (1, '#FFE9C6')], 0, 0, W, H)
    doc.glow(590, 260, 300, '#FFF3C4', 0.95)
    doc.fill(circle(596, 250, 44), '#FFD27A', lw=3, off=5)
    pr.cloud(doc, 120, 190, 0.9, '#FFF1F4', 0.9)
    pr.cloud(doc, 470, 120, 0.6, '#FFF1F4', 0.9)
    # her house on the left, his on the right
    house(doc, -120, 930, 250, 420, '#FFF8EC', '#EE8FA8', lit='#FFECA8', door=False)
    house(doc, 510, 930, 250, 440, '#E3F2FA', '#6F8FCF', lit='#FFECA8', door=False)
    doc.flat('path d="M0,960 C200,920 420,930 640,900 L640,1386 L0,1386 Z"', '#A9D8BD')
    doc.line('M0,960 C200,920 420,930 640,900', INK, 4)
    # the low garden fence between the houses, the tree in front of it
    for x in range(120, 520, 36):
        doc.fill(rect(x, 880, 20, 70, 6), '#FFFDF7', lw=2.5, off=2)
    doc.fill(rect(120, 900, 390, 10, 3), '#FFFDF7', lw=2.5, off=1)
    ts, tx, ty = 0.72, 320 - 300 * 0.72, 160
    with doc.G(tx, ty, s=ts):
        pr.tree_house(doc)
    # the rope ladder down from the platform
    x0, x1, y0 = tx + 150 * ts, tx + 206 * ts, ty + 616 * ts
    for x in (x0, x1):
        doc.line('M%s,%s V%s' % (f(x), f(y0), f(y0 + 360)), INK, 6)
        doc.line('M%s,%s V%s' % (f(x), f(y0), f(y0 + 360)), '#E8D3A0', 3)
    for i in range(1, 9):
        doc.fill(rect(x0 - 6, y0 + i * 40, x1 - x0 + 12, 10, 3), '#E8B98A', lw=2.5, off=2)
    # the evening light over everything
    doc.flat(rect(0, 0, W, H), doc.lin([(0, '#FFD27A', 0), (0.5, '#FFD27A', 0.12), (1, '#FFD27A', 0.2)]))
    for x, y, c in ((60, 1030, '#FFFFFF'), (120, 1080, '#F9C6D0'), (470, 1040, '#FFFFFF'), (560, 990, '#FFECA8'),
                    (600, 1110, '#F9C6D0'), (200, 1100, '#FFFFFF'), (420, 1110, '#FFECA8')):
        pr.flower(doc, x, y, 9, c)
    for x, y in ((90, 1150), (520, 1120), (330, 1190)):
        pr.grass(doc, x, y)
    pr.petals(doc, rng, 8, 0, 200, W, 1000, colours=('#FFFFFF', '#FFECA8'))
    pr.glow_dots(doc, rng, 8, 0, 600, W, 1100, '#FFF3C4', 8, 16)


# ----------------------------------------------------------------------------------------------
# The Festival of Wishes at night (the stills' festival: the stalls, their awnings, the lanterns)


def stall(doc, x, y, w, h, awn, sign, s=1.0, goods=None):
    """A festival stall whose counter's foot is at (x, y); goods(w, h) draws what it sells."""
    with doc.G(x, y, s=s):
        doc.fill(rect(0, -h, 18, h), WOOD, lw=3, off=2)
        doc.fill(rect(w - 18, -h, 18, h), WOOD, lw=3, off=2)
        doc.fill(rect(10, -h + 30, w - 20, h - 70), '#F6E3C8', lw=3.5, off=6, sh='#E8CDA8')
        doc.glow(w / 2, -h / 2, w * 0.6, '#FFECA8', 0.7)
        pr.awning(doc, -8, -h, w + 16, colours=(awn, '#FFFDF7'), n=6, drop=40)
        doc.fill(rect(w / 2 - 70, -h + 64, 140, 40, 8), '#FFFDF7', lw=3, off=2)
        doc.text(w / 2, -h + 92, sign, 22, fill=P['berry'])
        if goods:
            goods(w, h)
        doc.fill(rect(-6, -50, w + 12, 50, 6), '#C99466', lw=3.5, off=5)


def bg_festival_night(doc):
    rng = rng_for('festival_night')
    pr.sky(doc, [(0, '#2F2A5E'), (0.45, '#5D4E8C'), (0.75, '#B487B8'), (1, '#F3B6C4')], 0, 0, W, H)
    pr.stars(doc, rng, 50, 0, 0, W, 420)
    pr.fireworks(doc, 480, 190, 80, '#FFECA8', 0.8)
    pr.fireworks(doc, 150, 140, 56, '#F9C6D0', 0.7)
    pr.town(doc, 640, '#3E3570', '#FFECA8', w=W, h=160)
    doc.flat(rect(0, 700, W, H - 700), doc.lin([(0, '#6E5AA8'), (0.3, '#5D4E8C'), (1, '#3E3570')]))
    doc.line('M0,700 H640', INK, 3)
    doc.glow(320, 720, 380, '#FFD9A0', 0.6)
    # the far crowd, small, between the rows of stalls
    pr.crowd(doc, 672, '#4E437E', rng, 14, s=0.3)
    stall(doc, 120, 780, 200, 260, '#8EC1E8', 'Ice', s=0.55)
    stall(doc, 410, 780, 200, 260, '#8CCBA5', 'Goldfish', s=0.55)
    def lanterns(w, h):
        for i, c in enumerate(('#F6C453', '#8EC1E8', '#EE8FA8', '#F7A86E')):
            pr.lantern(doc, 40 + i * 60, -h + 140, 0.42, c)

    def candy(w, h):
        for i, c in enumerate(('#C9577A', '#EE8FA8', '#C9577A', '#EE8FA8', '#C9577A')):
            x = 40 + i * 45
            doc.limb([(x, -50), (x, -100)], 6, '#FFFDF7', lw=2.5)
            doc.fill(circle(x, -112, 18), c, lw=3, off=3, hl=(x - 6, -120, 5, 4))
    stall(doc, -40, 960, 260, 330, '#EE8FA8', 'Lanterns', s=0.85, goods=lanterns)
    stall(doc, 460, 960, 260, 330, '#F7A86E', 'Candy', s=0.85, goods=candy)
    # a thousand lanterns: strings at many depths
    for y, sag, n, s, ph in ((560, 10, 16, 0.22, 0), (500, 14, 13, 0.28, 1), (420, 18, 11, 0.34, 2),
                             (320, 24, 9, 0.44, 3), (210, 30, 7, 0.56, 0)):
        pr.lantern_string(doc, -20, 660, y, sag, n, s=s, phase=ph)
    pr.glow_dots(doc, rng, 20, 0, 200, W, 1100, '#FFF3C4', 8, 20)


# ----------------------------------------------------------------------------------------------
# The riverbank at night


def bg_riverbank_night(doc):
    rng = rng_for('riverbank_night')
    pr.sky(doc, [(0, '#1F1B45'), (0.5, '#3E3570'), (1, '#6E5AA8')], 0, 0, W, H)
    pr.stars(doc, rng, 60, 0, 0, W, 400, big=0.2)
    pr.moon(doc, 130, 200, 40)
    # the far bank and its town lights, the river, the bridge: high up, so the river shows between speakers
    rise = -170
    with doc.G(0, rise):
        pr.town(doc, 600, '#2F2A5E', '#FFECA8', w=W, h=140)
        doc.flat('path d="M0,640 C200,620 440,630 640,620 L640,680 L0,680 Z"', '#3A3B6E')
    doc.flat(rect(0, 660 + rise, W, 1080 - 660 - rise), doc.lin([(0, '#3E4F8E'), (1, '#5D6FB0')]))
    for i in range(14):
        y = 690 + rise + i * 38
        x = rng.uniform(0, 500)
        doc.line('M%s,%s h%s' % (f(x), f(y), f(rng.uniform(60, 160))), '#8EC1E8', 3, opacity=0.5)
    doc.flat(ellipse(130, 600, 40, 90), '#FFF3C4', 0.15)
    bridge(doc, rise)
    # the lanterns floating down the river, nearer ones bigger
    spots = []
    for row in range(6):
        y = 540 + row * 86 + rng.uniform(-10, 10)
        for k in range(3 + row):
            spots.append((rng.uniform(20, 620), y + rng.uniform(-14, 14)))
    for x, y in sorted(spots, key=lambda p: p[1]):
        s = 0.28 + (y - 520) / 480 * 0.6
        floating_lantern(doc, x, y, s, rng.choice(('#EE8FA8', '#F7A86E', '#F6C453', '#F9C6D0', '#FFFDF7')))
    # the grassy bank in front
    doc.flat('path d="M0,1040 C180,1010 420,1030 640,1000 L640,1386 L0,1386 Z"', '#3E5E6E')
    doc.line('M0,1040 C180,1010 420,1030 640,1000', INK, 4)
    for x in range(10, 640, 46):
        pr.grass(doc, x, 1040 - (x / 640) * 30 + 6, colour='#8CCBA5')
    for x in (40, 600):
        doc.line('M%d,1040 q-6,-80 4,-150 M%d,1040 q8,-70 20,-120' % (x, x + 10), '#8CCBA5', 4)
        doc.fill(ellipse(x + 4, 890, 7, 20), '#A86B4C', lw=2.5, off=2)
    pr.glow_dots(doc, rng, 14, 0, 300, W, 1050, '#FFF3C4', 6, 14)


def bridge(doc, dy):
    """The red bridge over the river, moved dy up or down."""
    with doc.G(0, dy):
        doc.fill('path d="M-20,600 Q320,470 660,600 L660,640 Q320,520 -20,640 Z"', '#C9577A', lw=4, off=6)
        for x in range(20, 640, 60):
            t = (x + 20) / 680
            yy = 600 - 260 * t * (1 - t)
            doc.line('M%d,%s V%s' % (x, f(yy - 2), f(yy - 46)), INK, 8)
            doc.line('M%d,%s V%s' % (x, f(yy - 2), f(yy - 46)), '#EE8FA8', 4)
        doc.line('M-20,554 Q320,424 660,554', INK, 9)
        doc.line('M-20,554 Q320,424 660,554', '#EE8FA8', 5)
        for x in (120, 520):
            doc.fill(rect(x - 18, 610, 36, 300), '#8C4A64', lw=3.5, off=4)
        pr.lantern(doc, 200, 470, 0.4, '#F6C453')
        pr.lantern(doc, 440, 470, 0.4, '#F6C453')


# name -> draw; the names are the files' own (ccbResources/TextBox/<name>.png).
BACKGROUNDS = {
    'bg_bedroom_morning': bg_bedroom_morning,
    'bg_bedroom_night': bg_bedroom_night,
    'bg_kitchen': bg_kitchen,
    'bg_classroom': bg_classroom,
    'bg_rooftop': bg_rooftop,
    'bg_library': bg_library,
    'bg_music_room': bg_music_room,
    'bg_music_room_storm': bg_music_room_storm,
    'bg_music_room_night': bg_music_room_night,
    'bg_art_room': bg_art_room,
    'bg_art_room_rain': bg_art_room_rain,
    'bg_art_room_night': bg_art_room_night,
    'bg_schoolyard': bg_schoolyard,
    'bg_exhibition_hall': bg_exhibition_hall,
    'bg_exhibition_hall_open': bg_exhibition_hall_open,
    'bg_shrine_dusk': bg_shrine_dusk,
    'bg_street_rain': bg_street_rain,
    'bg_town_evening': bg_town_evening,
    'bg_town_lanterns': bg_town_lanterns,
    'bg_lantern_workshop': bg_lantern_workshop,
    'bg_tree_house': bg_tree_house,
    'bg_festival_night': bg_festival_night,
    'bg_riverbank_night': bg_riverbank_night,
}
