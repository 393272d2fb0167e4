"""The seventeen story stills, one function each, drawn on the 640 x 1386 full-screen canvas.

The 640 x 1136 design band is the middle (y 125 to 1261); what tells the moment sits between
y 200 and 1000, because during the commentary the text box and the speakers cover the bottom.
"""
import math
import random

import cast
import props as pr
import spirits
from svgkit import INK, P, f, mix, shade, smooth, rect, circle, ellipse, poly, star_points

W, H = 640, 1386


def rng_for(n):
    return random.Random(1000 + n)


def at(doc, x, y, s, fn, flip=False, rot=0):
    with doc.G(x, y, s=s, flip=flip, rot=rot):
        fn()


def spirit_at(doc, form, cx, cy, size, expr='happy', flip=False, look=0):
    """A spirit whose frame centre (75, 96) lands on (cx, cy); size is its frame width in pixels."""
    s = size / 150.0
    with doc.G(cx - (75 * s if not flip else -75 * s), cy - 96 * s, s=s, flip=flip):
        spirits.spirit(doc, form, expr, look=look)


def person(doc, who, outfit, expr, x, y, s, pose=None, flip=False, tilt=0, sitting=False, front=None, back=None,
           legs=True):
    """A figure whose eye line centre (220, 262) lands on (x, y)."""
    with doc.G(x - (220 * s if not flip else -220 * s), y - 262 * s, s=s, flip=flip):
        cast.figure(doc, who, outfit, expr, pose=pose, head_tilt=tilt, sitting=sitting, extra_front=front,
                    extra_back=back, legs=legs)


def bust(doc, who, outfit, expr, x, y, s, flip=False, rot=0):
    """A portrait (head to waist) whose eye line centre lands on (x, y)."""
    with doc.G(x, y, rot=rot):
        with doc.G(-(220 * s if not flip else -220 * s), -262 * s, s=s, flip=flip):
            cast.bust(doc, who, outfit, expr)


def night_sky(doc, top='#3E3570', mid='#6E5AA8', low='#E9A6C0'):
    pr.sky(doc, [(0, top), (0.55, mid), (1, low)], 0, 0, W, H)


# ----------------------------------------------------------------------------------------------
# 1  tutorial_text_1: the night Spark hatched, on the stone steps behind the shrine.

def still_01(doc):
    rng = rng_for(1)
    pr.sky(doc, [(0, '#2F2A5E'), (0.45, '#5D4E8C'), (0.75, '#B487B8'), (1, '#F3B6C4')], 0, 0, W, H)
    pr.stars(doc, rng, 70, 0, 0, W, 620)
    pr.moon(doc, 520, 230, 44, crescent=True)
    # the hill behind the shrine, its torii and a stone lantern
    doc.flat('path d="M0,640 C120,560 220,540 300,548 C420,560 540,620 640,680 L640,1386 L0,1386 Z"', '#4E437E')
    pr.torii(doc, 150, 430, s=0.46, colour='#C9577A')
    pr.stone_lantern(doc, 560, 560, s=0.55)
    pr.lantern_string(doc, -20, 660, 130, 36, 7, s=0.5)
    # the stone steps she sits on
    for i in range(10):
        y = 700 + i * 66
        inset = max(0, 4 - i) * 30
        doc.fill(rect(inset - 20, y, W - 2 * inset + 40, 70, 10), '#CFC3E2', lw=3.5, off=6, sh='#A99CC7')
        doc.line('M%d,%d H%d' % (inset + 10, y + 14, W - inset - 10), '#E9E1F2', 3, opacity=0.8)
    for x, y in ((70, 1130), (560, 1200), (120, 1290), (600, 980)):
        doc.fill('path d="M%d,%d c10,-14 26,-12 30,0 c-8,10 -22,12 -30,0 Z"' % (x, y), '#F7A86E', lw=2.5, off=2)
    pr.glow_dots(doc, rng, 16, 0, 300, W, 1250, '#FFF3C4', 8, 20, avoid=[(320, 500, 120), (320, 640, 80)])

    pose = dict(arms=([(128, 500), (116, 640), (194, 704)], [(312, 500), (324, 640), (246, 704)]),
                legs=([(190, 740), (158, 812), (170, 972)], [(250, 740), (282, 812), (270, 972)]))

    def stone_front():
        doc.fill('path d="M172,690 C166,744 198,764 220,764 C242,764 274,744 268,690 L254,702 L240,684 L226,704 '
                 'L212,684 L198,704 L184,686 Z"', '#C9C0D9', lw=3, off=5, hl=(196, 716, 10, 14))
        doc.fill('path d="M262,650 C274,636 300,640 304,662 L286,670 L278,654 Z"', '#C9C0D9', lw=3, off=3)

    doc.shadow(320, 854, 150, 16, 0.2)
    person(doc, 'konatsu', 'summer', 'teary', 320, 500, 0.7, pose=pose, sitting=True)
    # the halves of the stone in her hands, and Spark floating up out of it
    with doc.G(320 - 220 * 0.7, 500 - 262 * 0.7, s=0.7):
        stone_front()
    doc.glow(320, 650, 150, '#FFF3C4', 0.7)
    spirit_at(doc, '1', 320, 640, 124, 'joy')
    for (x, y, r) in ((240, 600, 9), (402, 590, 11), (290, 540, 7), (380, 690, 6), (226, 700, 6)):
        doc.sparkle(x, y, r, '#FFF8EC', 2.5)


# Arms and legs that recur (portrait units; screen-left limb first).
ARMS_DOWN = ([(128, 500), (112, 630), (120, 750)], [(312, 500), (328, 630), (320, 750)])
LEGS_STAND = ([(190, 770), (186, 1000), (184, 1215)], [(250, 770), (254, 1000), (256, 1215)])


def pose(arms=None, legs=None, **kw):
    d = dict(arms=arms or ARMS_DOWN, legs=legs or LEGS_STAND)
    d.update(kw)
    return d


def arm_l(*pts):
    return [(128, 500)] + list(pts)


def arm_r(*pts):
    return [(312, 500)] + list(pts)


def bust_arm(doc, who, outfit, pts_, sleeve=None, hand=True):
    """An arm over a portrait (portrait units): sleeve colour from the outfit."""
    o = cast.OUTFITS[(who, outfit)]
    top = sleeve or o['top']
    kind = o.get('sleeve', 'long')
    if kind in ('short', 'rolled'):
        doc.limb(pts_, 52, cast.SKIN, lw=4)
        doc.limb(pts_[:2], 70, top, lw=4)
    else:
        doc.limb(pts_, 66, top, lw=4)
    if hand:
        hx, hy = pts_[-1]
        doc.fill(circle(hx, hy, 32), cast.SKIN, lw=4, off=5)


# ----------------------------------------------------------------------------------------------
# 2  sub_evolution_2_66: Haruto finds her on the roof, talking to a "lamp".

def still_02(doc):
    rng = rng_for(2)
    pr.sky(doc, [(0, '#B7A3E0'), (0.4, '#F4B7C8'), (0.7, '#FFD2B0'), (1, '#FFE9C6')], 0, 0, W, H)
    pr.cloud(doc, 130, 200, 1.1, '#FFF1F4', 0.9)
    pr.cloud(doc, 330, 330, 0.7, '#FFF1F4', 0.9)
    for x, y in ((250, 250), (290, 232), (560, 200)):
        doc.line('M%d,%d q10,-10 20,0 q10,-10 20,0' % (x, y), INK, 3)
    doc.glow(70, 600, 300, '#FFE2A8', 0.9)
    for i in range(9):
        a = math.radians(240 + i * 15)
        doc.line('M%s,%s L%s,%s' % (f(70 + math.cos(a) * 100), f(600 + math.sin(a) * 100),
                                    f(70 + math.cos(a) * 170), f(600 + math.sin(a) * 170)), '#FFE9B8', 8,
                 opacity=0.7)
    doc.fill(circle(70, 600, 74), '#FFD27A', lw=3, off=6)
    doc.flat('path d="M0,640 C120,590 220,600 320,620 C420,580 520,590 640,610 L640,700 L0,700 Z"', '#D6A8C8')
    pr.town(doc, 630, '#C59BC0', '#FFF3C4', w=W)
    # the roof: the stairwell hut on the right, the fence, the concrete floor
    doc.fill(rect(420, 300, 260, 520, 6), '#E9DDF0', lw=4, off=10, sh='#CDBDDD')
    doc.fill(rect(450, 260, 230, 50, 6), '#D6C6E6', lw=4, off=6)
    doc.fill(rect(462, 470, 150, 350, 4), '#5D4E8C', lw=4, off=6)
    doc.flat(rect(470, 478, 134, 342), '#FFE6B8', 0.9)
    pr.fence(doc, 640, 860, '#A9C6EC', 0, 430)
    doc.flat(rect(0, 860, W, H - 860), '#D9CEE6')
    doc.line('M0,860 H640', INK, 4)
    for y in (960, 1090, 1250):
        doc.line('M0,%d H640' % y, '#C4B6D8', 3)
    doc.line('M210,860 L160,1386 M450,860 L520,1386', '#C4B6D8', 3)
    # Haruto in the doorway, back from practice
    person(doc, 'haruto', 'baseball', 'grin', 537, 570, 0.42,
           pose=pose(arms=(arm_l((106, 610), (124, 700)), arm_r((368, 420), (360, 330)))))
    # Konatsu at the fence with Glimmer
    person(doc, 'konatsu', 'uniform', 'surprised', 220, 620, 0.62,
           pose=pose(arms=(arm_l((110, 630), (150, 720)), arm_r((372, 560), (430, 520)))))
    spirit_at(doc, '2', 390, 520, 110, 'happy', flip=True)
    for x, y, r in ((322, 470, 9), (452, 460, 7), (300, 560, 6)):
        doc.sparkle(x, y, r, '#FFF8EC', 2.5)
    pr.petals(doc, rng, 8, 0, 200, W, 900, avoid=[(220, 620, 90), (537, 570, 60), (390, 520, 60)])


# ----------------------------------------------------------------------------------------------
# 3  sub_evolution_3_66: all three boys turn up at the committee's lantern stall.

def still_03(doc):
    rng = rng_for(3)
    night_sky(doc, '#4B3F86', '#8E6FB8', '#F5B3C3')
    pr.stars(doc, rng, 40, 0, 0, W, 400)
    pr.lantern_string(doc, -20, 660, 110, 30, 8, s=0.45)
    # the stall
    doc.fill(rect(20, 300, 28, 760), '#C99466', lw=3.5, off=4)
    doc.fill(rect(592, 300, 28, 760), '#C99466', lw=3.5, off=4)
    doc.fill(rect(40, 340, 560, 500), '#F6E3C8', lw=3.5, off=8, sh='#E8CDA8')
    pr.awning(doc, 10, 290, 620, n=9)
    doc.fill(rect(200, 350, 240, 60, 10), '#FFFDF7', lw=3.5, off=4)
    doc.text(320, 392, 'LANTERNS', 30, fill=P['berry'])
    for i, (x, c) in enumerate(((100, '#EE8FA8'), (180, '#F6C453'), (460, '#8EC1E8'), (540, '#F7A86E'))):
        pr.lantern(doc, x, 420, 0.7, c)
    # Yua peeking round the post, Konatsu behind the counter
    bust(doc, 'yua', 'uniform', 'wink', 96, 580, 0.36)
    bust(doc, 'konatsu', 'uniform', 'flustered', 320, 540, 0.48)
    for x, y in ((240, 450), (400, 440)):
        doc.sparkle(x, y, 9, '#FFF8EC', 2.5)
    doc.fill(rect(0, 720, W, 90, 8), '#C99466', lw=4, off=8)
    doc.fill(rect(10, 800, 620, 280), '#B88457', lw=4, off=6)
    for x in (120, 250, 390, 520):
        doc.line('M%d,810 V1080' % x, '#A06F45', 3)
    for x, c in ((70, '#F9C6D0'), (150, '#FFECA8'), (490, '#CFE8F7'), (570, '#F9C6D0')):
        pr.lantern(doc, x, 672, 0.5, c, string=False)
    doc.flat(rect(0, 1080, W, H - 1080), '#5D4E8C')
    doc.line('M0,1080 H640', INK, 4)
    # the three boys at the counter, nearer to us
    person(doc, 'haruto', 'uniform', 'grin', 112, 800, 0.5,
           pose=pose(arms=(arm_l((110, 630), (150, 720)), arm_r((330, 600), (372, 520)))), tilt=-5)
    person(doc, 'takaharu', 'uniform', 'smile', 528, 790, 0.5,
           pose=pose(arms=(arm_l((96, 600), (60, 500)), arm_r((330, 630), (324, 750)))), tilt=5)
    person(doc, 'haruka', 'uniform', 'tender', 320, 850, 0.5,
           pose=pose(arms=(arm_l((120, 630), (190, 690)), arm_r((320, 630), (250, 690)))))
    pr.glow_dots(doc, rng, 10, 0, 400, W, 1250, '#FFF3C4', 8, 16, 
                 avoid=[(96, 580, 60), (320, 540, 80), (112, 800, 70), (528, 790, 70), (320, 850, 70)])

# ----------------------------------------------------------------------------------------------
# 4  evolution_5a_1: the midnight phone call about the poster.

def still_04(doc):
    rng = rng_for(4)
    # her room, top left
    top = poly([(0, 0), (W, 0), (W, 520), (0, 760)])
    cid = doc.clip(top)
    with doc.G(clip=cid):
        pr.wall(doc, 0, 900, '#E3D6F5', stripe='#F1EAFA')

        def night(d, x, y, w, h):
            pr.sky(d, [(0, '#2F2A5E'), (1, '#6E5AA8')], x, y, w, h)
            pr.stars(d, rng, 16, x, y, x + w, y + h)
            pr.moon(d, x + w * 0.7, y + h * 0.35, 26)
        pr.window(doc, 400, 90, 190, 220, night, curtain='#F9C6D0')
        for x, y, r in ((70, 250, -6), (170, 220, 4)):
            pr.paper(doc, x, y, 90, 120, r, sketch=lambda w, h: doc.line('M-20,20 Q0,-30 20,20 Z', '#EE8FA8', 4))
        with doc.G(90, 100):
            doc.fill(circle(0, 0, 44), '#FFFDF7', lw=4, off=5)
            for i in range(12):
                a = math.radians(i * 30)
                doc.flat(circle(math.cos(a) * 34, math.sin(a) * 34, 3), INK)
            doc.line('M0,0 V-30 M0,0 V-22', INK, 5)
            doc.flat(circle(0, 0, 5), '#EE8FA8')
        bust(doc, 'konatsu', 'summer', 'blush', 230, 430, 0.55)
        with doc.G(230 - 220 * 0.55, 430 - 262 * 0.55, s=0.55):
            bust_arm(doc, 'konatsu', 'summer', [(380, 560), (420, 420), (330, 300)])
            pr.phone(doc, 318, 270, 1.6, '#EE8FA8')
        doc.fill(rect(-20, 630, 680, 40, 8), '#E8B98A', lw=4, off=6)
        doc.fill(rect(-20, 666, 680, 200), '#D9A271', lw=4, off=6)
        pr.desk_lamp(doc, 520, 630, 0.9)
        for x, r in ((90, 6), (200, -8)):
            pr.paper(doc, x, 616, 110, 36, r)
    # his studio, bottom right
    bot = poly([(0, 790), (W, 550), (W, H), (0, H)])
    cid2 = doc.clip(bot)
    with doc.G(clip=cid2):
        pr.wall(doc, 500, H, '#3F4A6B')

        def night2(d, x, y, w, h):
            pr.sky(d, [(0, '#1F2447'), (1, '#4E5E96')], x, y, w, h)
            pr.stars(d, rng, 12, x, y, x + w, y + h)
        pr.window(doc, 50, 830, 150, 180, night2, frame='#CFE8F7')
        for x, y, w, h, c in ((470, 640, 130, 150, '#F9C6D0'), (250, 860, 110, 130, '#FFECA8')):
            doc.fill(rect(x, y, w, h, 3), '#FFFDF7', lw=3.5, off=4)
            pr.sky(doc, [(0, c), (1, '#FFFDF7')], x + 10, y + 10, w - 20, h - 20)
        doc.glow(430, 860, 280, '#CFE8F7', 0.45)
        bust(doc, 'takaharu', 'apron', 'smile', 430, 830, 0.55, flip=True)
        with doc.G(430 + 220 * 0.55, 830 - 262 * 0.55, s=0.55, flip=True):
            bust_arm(doc, 'takaharu', 'apron', [(380, 560), (420, 420), (330, 300)])
            pr.phone(doc, 318, 270, 1.6, '#8EC1E8')
        doc.fill(rect(-20, 1060, 680, 40, 8), '#A98BD9', lw=4, off=6)
        doc.fill(rect(-20, 1096, 680, 400), '#8C6DC2', lw=4, off=6)
        for y in (1140, 1260):
            doc.fill(rect(40, y, 250, 90, 6), '#A98BD9', lw=3.5, off=4)
            doc.fill(rect(350, y, 250, 90, 6), '#A98BD9', lw=3.5, off=4)
        for x, c in ((120, '#EE8FA8'), (170, '#F6C453'), (560, '#8CCBA5')):
            pr.paint_jar(doc, x, 1026, c)
    # the line between them, and what travels along it
    doc.line('M0,775 L640,535', '#FFFFFF', 14)
    doc.line('M0,775 L640,535', INK, 4)
    for i, (x, y) in enumerate(((230, 660), (330, 620), (430, 580))):
        doc.heart(x, y, 14 - i * 2, '#EE8FA8')

# ----------------------------------------------------------------------------------------------
# 5  evolution_5b_1: sharing Haruka's too-small umbrella; he walks on the outside.

def still_05(doc):
    rng = rng_for(5)
    pr.sky(doc, [(0, '#8E86B8'), (0.5, '#B9AFD6'), (1, '#E3D6F5')], 0, 0, W, H)
    pr.town(doc, 620, '#A39AC8', '#FFECA8', w=W)
    for x in (70, 560):
        doc.fill(rect(x - 8, 360, 16, 560), '#5D4E8C', lw=3, off=2)
        doc.glow(x, 360, 90, '#FFECA8', 0.7)
        doc.fill(ellipse(x, 356, 26, 14), '#FFECA8', lw=3, off=2)
    doc.flat(rect(0, 900, W, H - 900), '#9E95C4')
    doc.line('M0,900 H640', INK, 4)
    doc.flat(rect(0, 900, W, 40), '#B3A8D4')
    for x, c in ((40, '#A98BD9'), (140, '#8EC1E8'), (520, '#A98BD9'), (620, '#EE8FA8')):
        pr.hydrangea(doc, x, 880, 0.9, c)
    # reflections on the wet street
    for x in (200, 320, 450):
        doc.flat(ellipse(x, 1180, 90, 14), '#CFE8F7', 0.35)
    pr.ripples(doc, rng, 10, 0, 960, W, 1300)

    pr.rain(doc, rng, 110, 0, 0, W, H, '#FFFFFF', 0.5)
    # the two of them
    ks, hs = 0.64, 0.66
    person(doc, 'konatsu', 'uniform', 'blush', 236, 610, ks,
           pose=pose(arms=(arm_l((112, 630), (150, 730)), arm_r((330, 620), (292, 690)))))
    hx, hy = 420, 560
    hand = (hx - 220 * hs + 116 * hs, hy - 262 * hs + 470 * hs)
    person(doc, 'haruka', 'uniform', 'tender', hx, hy, hs,
           pose=pose(arms=(arm_l((100, 610), (116, 470)), arm_r((330, 630), (320, 750)))))
    # his small umbrella, tilted over her; his far shoulder in the rain
    pr.umbrella_held(doc, (300, 392), hand, 168, '#8EC1E8')
    doc.fill(circle(hand[0], hand[1], 16.5), cast.SKIN, lw=3, off=2)
    pr.rain(doc, rng, 40, 0, 0, 180, H, '#FFFFFF', 0.55)
    pr.rain(doc, rng, 30, 520, 0, W, H, '#FFFFFF', 0.55)
    for x, y in ((560, 600), (580, 670), (540, 700), (600, 760)):
        doc.fill('path d="M%d,%d q-6,10 0,14 q6,-4 0,-14 Z"' % (x, y), '#CFE8F7', lw=2, off=1)
    for x, c in ((-10, '#A98BD9'), (650, '#8EC1E8')):
        pr.hydrangea(doc, x, 1290, 1.5, c)


# ----------------------------------------------------------------------------------------------
# 6  evolution_5a_2: she draws the poster herself until sunrise, Blaze Fairy keeping the lamp warm.

def still_06(doc):
    rng = rng_for(6)
    pr.wall(doc, 0, H, '#F6E3EC', stripe='#FFF1F6')

    def dawn(d, x, y, w, h):
        pr.sky(d, [(0, '#B7A3E0'), (0.55, '#F7B6C4'), (1, '#FFD9A0')], x, y, w, h)
        d.glow(x + w / 2, y + h, 140, '#FFF3C4', 0.95)
        d.fill(circle(x + w / 2, y + h + 10, 50), '#FFD27A', lw=0, off=4)
        pr.town(d, y + h - 20, '#C59BC0', '#FFF3C4', w=x + w, h=60)
    pr.window(doc, 120, 150, 400, 360, dawn, curtain='#FFD9B8', panes=3)
    for x, y, r in ((60, 620, -8), (590, 600, 7), (570, 760, -5)):
        pr.paper(doc, x, y, 86, 110, r, sketch=lambda w, h: doc.line('M-24,24 Q0,-36 24,24', '#F7A86E', 4))
    bs = 0.6
    bust(doc, 'konatsu', 'summer', 'peace', 320, 680, bs)
    ox, oy = 320 - 220 * bs, 680 - 262 * bs
    # arms up behind the poster, hands on its edges
    with doc.G(ox, oy, s=bs):
        bust_arm(doc, 'konatsu', 'summer', [(90, 560), (30, 700), (30, 780)], hand=False)
        bust_arm(doc, 'konatsu', 'summer', [(350, 560), (410, 700), (410, 780)], hand=False)
    with doc.G(320, 860, rot=-3):
        doc.fill(rect(-170, -120, 340, 240, 4), '#FFFDF7', lw=4, off=5)
        pr.sky(doc, [(0, '#5D4E8C'), (1, '#EE8FA8')], -156, -106, 312, 212)
        pr.stars(doc, rng, 10, -150, -100, 150, 0)
        pr.star_lantern(doc, 0, -16, 0.52, lw=3)
        doc.text(0, 92, 'FESTIVAL OF WISHES', 22, fill='#FFFDF7', outline=INK, outline_px=3)
    for hx in (ox + 30 * bs, ox + 410 * bs):
        doc.fill(circle(hx, oy + 780 * bs, 20), cast.SKIN, lw=3, off=3)
    # the desk with the night's work on it
    doc.fill(rect(-20, 1000, 680, 46, 8), '#E8B98A', lw=4, off=6, hl=(120, 1012, 60, 5))
    doc.fill(rect(0, 1044, 640, 400), '#D9A271', lw=4, off=6)
    for y in (1090, 1200):
        doc.fill(rect(40, y, 250, 90, 6), '#E8B98A', lw=3.5, off=4)
        doc.fill(rect(350, y, 250, 90, 6), '#E8B98A', lw=3.5, off=4)
        doc.fill(rect(140, y + 36, 50, 14, 7), '#FFECA8', lw=2.5, off=2)
        doc.fill(rect(450, y + 36, 50, 14, 7), '#FFECA8', lw=2.5, off=2)
    pr.desk_lamp(doc, 540, 1000, 1.0)
    spirit_at(doc, '5a', 560, 780, 124, 'joy', flip=True)
    for x, y, r in ((90, 1000, 0), (200, 1010, 12), (420, 1005, -10)):
        pr.paper(doc, x, y - 10, 110, 40, r)
    doc.line('M250,990 L330,970', INK, 8)
    doc.line('M250,990 L330,970', '#F6C453', 4)
    for x, y in ((130, 420), (500, 380), (380, 260)):
        doc.sparkle(x, y, 9, '#FFFDF7', 2.5)

# ----------------------------------------------------------------------------------------------
# 7  evolution_5b_2: Haruto's old dinosaur umbrella from primary school.

def still_07(doc):
    rng = rng_for(7)
    pr.sky(doc, [(0, '#9FB4DC'), (0.6, '#CFE8F7'), (1, '#E3D6F5')], 0, 0, W, H)
    # the school gate and its wall
    doc.fill(rect(-20, 560, 240, 360, 4), '#E9DDF0', lw=4, off=8)
    doc.fill(rect(420, 560, 260, 360, 4), '#E9DDF0', lw=4, off=8)
    doc.fill(rect(180, 470, 60, 460, 4), '#CFC3E2', lw=4, off=6)
    doc.fill(rect(400, 470, 60, 460, 4), '#CFC3E2', lw=4, off=6)
    doc.fill(rect(470, 620, 150, 44, 4), '#FFFDF7', lw=3, off=3)
    doc.text(545, 652, 'VELMIRA HIGH', 18, fill=INK)
    pr.tree_foliage(doc, 80, 460, 150, 110, '#8CCBA5')
    pr.tree_foliage(doc, 580, 470, 140, 100, '#8CCBA5')
    doc.flat(rect(0, 920, W, H - 920), '#A9B6D8')
    doc.line('M0,920 H640', INK, 4)
    for x, w in ((110, 120), (500, 150), (300, 90)):
        doc.flat(ellipse(x, 1200, w, 18), '#CFE8F7', 0.5)
    pr.ripples(doc, rng, 12, 0, 960, W, 1320)
    pr.hydrangea(doc, 40, 900, 0.8, '#8EC1E8')
    pr.hydrangea(doc, 610, 900, 0.8, '#EE8FA8')
    pr.rain(doc, rng, 90, 0, 0, W, H, '#FFFFFF', 0.55)
    ks, hs = 0.62, 0.64
    person(doc, 'konatsu', 'uniform', 'happy', 226, 640, ks,
           pose=pose(arms=(arm_l((112, 630), (160, 720)), arm_r((330, 600), (300, 500)))))
    hx, hy = 424, 612
    hand = (hx - 220 * hs + 150 * hs, hy - 262 * hs + 450 * hs)
    person(doc, 'haruto', 'uniform', 'blush', hx, hy, hs,
           pose=pose(arms=(arm_l((96, 580), (150, 450)), arm_r((330, 630), (326, 750)))))

    def dinos(r):
        for x, y, s_ in ((-76, -40, 0.7), (16, -70, 0.6), (70, -26, 0.7)):
            pr.dino(doc, x, y, s_, '#8CCBA5')
    pr.umbrella_held(doc, (330, 456), hand, 124, '#FFECA8', pattern=dinos)
    doc.fill(circle(hand[0], hand[1], 16), cast.SKIN, lw=3, off=2)
    pr.rain(doc, rng, 30, 0, 0, 150, H, '#FFFFFF', 0.6)
    pr.rain(doc, rng, 30, 520, 0, W, H, '#FFFFFF', 0.6)


# ----------------------------------------------------------------------------------------------
# 8  before_evolution_6a: the studio smelled of turpentine and rain; he asks her to model.

def still_08(doc):
    rng = rng_for(8)
    pr.wall(doc, 0, H, '#E8DCCB', stripe='#F2E9DC')

    def rainy(d, x, y, w, h):
        pr.sky(d, [(0, '#8E9CC8'), (1, '#C9D4EC')], x, y, w, h)
        pr.tree_foliage(d, x + w * 0.3, y + h * 0.9, 160, 90, '#8CB8A5')
        pr.rain(d, rng, 40, x, y, x + w, y + h, '#FFFFFF', 0.7)
    pr.window(doc, 40, 150, 330, 470, rainy, frame='#FFFDF7', panes=3)
    for x, y in ((80, 420), (180, 300), (300, 500), (120, 560)):
        doc.fill('path d="M%d,%d q-6,12 0,16 q6,-4 0,-16 Z"' % (x, y), '#CFE8F7', lw=2, off=1)
    # canvases leaning on the wall
    for x, y, w, h, c in ((430, 250, 150, 190, '#F9C6D0'), (520, 470, 110, 140, '#CFE8F7')):
        doc.fill(rect(x, y, w, h, 3), '#FFFDF7', lw=3.5, off=4)
        pr.sky(doc, [(0, c), (1, '#FFFDF7')], x + 10, y + 10, w - 20, h - 20)
    pr.floor(doc, 930, H, '#C99466')
    # Konatsu on the stool by the window
    doc.fill(rect(110, 866, 160, 22, 6), '#A86B4C', lw=3, off=3)
    for x in (126, 240):
        doc.fill(rect(x, 884, 14, 280), '#8A5236', lw=3, off=2)
    doc.fill(rect(126, 1060, 128, 12, 4), '#8A5236', lw=3, off=2)
    pose_sit = dict(arms=([(128, 500), (118, 640), (200, 720)], [(312, 500), (322, 640), (240, 726)]),
                    legs=([(190, 740), (158, 812), (172, 1090)], [(250, 740), (282, 812), (268, 1090)]))
    person(doc, 'konatsu', 'uniform', 'blush', 190, 560, 0.6, pose=pose_sit, sitting=True, tilt=6)
    # the easel seen from behind, Takaharu looking round it
    ts = 0.62
    person(doc, 'takaharu', 'apron', 'tender', 470, 540, ts,
           pose=pose(arms=(arm_l((96, 600), (60, 520)), arm_r((330, 630), (324, 750)))))
    pr.easel(doc, 330, 700, w=200, h=250, back=True)
    bx, by = 470 - 220 * ts + 60 * ts, 540 - 262 * ts + 520 * ts
    doc.limb([(bx, by), (bx - 30, by - 60)], 7, '#A86B4C', lw=2.5)
    doc.fill('path d="M%s,%s l-10,-20 l12,4 Z"' % (f(bx - 32), f(by - 58)), '#C9577A', lw=2, off=1)
    doc.fill(circle(bx, by, 15), cast.SKIN, lw=3, off=2)
    for x, c in ((390, '#EE8FA8'), (430, '#8EC1E8'), (470, '#F6C453')):
        pr.paint_jar(doc, x, 1060, c)
    doc.fill(rect(360, 1094, 150, 20, 5), '#E8D8B4', lw=3, off=2)


# ----------------------------------------------------------------------------------------------
# 9  before_evolution_6b: he plays the new melody for her first, only for her.

def still_09(doc):
    rng = rng_for(9)
    pr.wall(doc, 0, H, '#D8CDEB', stripe='#E3D9F2')

    def dusk(d, x, y, w, h):
        pr.sky(d, [(0, '#5D4E8C'), (0.6, '#B487B8'), (1, '#F7C6CF')], x, y, w, h)
        pr.stars(d, rng, 14, x, y, x + w, y + h * 0.6)
        pr.moon(d, x + w * 0.7, y + h * 0.3, 30, crescent=True)
    pr.window(doc, 60, 140, 300, 420, dusk, curtain='#A98BD9', panes=2)
    pr.floor(doc, 1060, H, '#B08CC0')
    doc.glow(320, 700, 340, '#FFF3C4', 0.5)
    # Haruka plays, eyes closed; Konatsu leans on the piano to listen
    bust(doc, 'haruka', 'uniform', 'dream', 210, 640, 0.56, rot=-4)
    bust(doc, 'konatsu', 'uniform', 'peace', 460, 660, 0.5, rot=10)
    piano_front(doc, 850)
    doc.fill(rect(60, 680, 130, 150, 4), '#FFFDF7', lw=3, off=3)
    for i in range(4):
        doc.line('M72,%d H178' % (710 + i * 28), '#A98BD9', 2.5)
    pr.music_notes(doc, rng, 7, 80, 200, 600, 560, '#FFFFFF', 1.1, avoid=[(210, 640, 100), (460, 660, 100)])
    for x, y in ((420, 300), (580, 480)):
        doc.sparkle(x, y, 9, '#FFFDF7', 2.5)

# ----------------------------------------------------------------------------------------------
# 10 before_evolution_6c: the lantern finished the night before judging; the teacher's praise.

def still_10(doc):
    rng = rng_for(10)
    pr.wall(doc, 0, H, '#4E437E', stripe='#5A4E8C')

    def night(d, x, y, w, h):
        pr.sky(d, [(0, '#1F2447'), (1, '#4E5E96')], x, y, w, h)
        pr.stars(d, rng, 20, x, y, x + w, y + h)
    pr.window(doc, 60, 140, 520, 300, night, frame='#CFC3E2', panes=3)
    pr.floor(doc, 1040, H, '#6E5AA8', boards=True)
    # the teacher behind (standing on the floor behind the table, hands together in delight),
    # Yua and Konatsu either side of the lantern
    person(doc, 'teacher', 'cardigan', 'smile', 320, 560, 0.5,
           pose=pose(arms=(arm_l((150, 610), (206, 504)), arm_r((290, 610), (234, 504)))))
    person(doc, 'yua', 'uniform', 'teary', 120, 620, 0.56,
           pose=pose(arms=(arm_l((100, 600), (120, 470)), arm_r((330, 600), (300, 520)))))
    person(doc, 'konatsu', 'uniform', 'sparkle', 520, 620, 0.56,
           pose=pose(arms=(arm_l((110, 600), (150, 520)), arm_r((340, 600), (330, 470)))))
    # the worktable and the lantern, glowing
    doc.fill(rect(60, 960, 520, 40, 8), '#C99466', lw=4, off=6)
    doc.fill(rect(90, 996, 460, 200), '#A87A50', lw=4, off=6)
    pr.star_lantern(doc, 320, 800, 1.0)
    for x, y, r in ((180, 720, 10), (470, 700, 12), (404, 606, 8), (240, 900, 7), (420, 910, 7)):
        doc.sparkle(x, y, r, '#FFF8EC', 2.5)
    for x, c in ((120, '#EE8FA8'), (520, '#8EC1E8')):
        pr.paint_jar(doc, x, 926, c)


# ----------------------------------------------------------------------------------------------
# 11 before_evolution_6d: the old tree house, where they carved their names at eight.

def still_11(doc):
    rng = rng_for(11)
    pr.sky(doc, [(0, '#F4B7C8'), (0.5, '#FFD2B0'), (1, '#FFE9C6')], 0, 0, W, H)
    doc.glow(500, 560, 260, '#FFF3C4', 0.9)
    pr.cloud(doc, 120, 200, 1.0, '#FFF1F4', 0.9)
    doc.flat('path d="M0,1080 C200,1040 420,1050 640,1000 L640,1386 L0,1386 Z"', '#A9D8BD')
    doc.line('M0,1080 C200,1040 420,1050 640,1000', INK, 4)
    pr.tree_house(doc)
    # the two of them sitting on the edge, legs swinging
    legs_hang = ([(190, 740), (176, 820), (170, 1010)], [(250, 740), (264, 820), (270, 1010)])
    person(doc, 'konatsu', 'summer', 'tender', 200, 460, 0.46,
           pose=dict(arms=([(128, 500), (120, 640), (150, 740)], [(312, 500), (330, 620), (380, 700)]),
                     legs=legs_hang), sitting=True, tilt=6)
    person(doc, 'haruto', 'uniform', 'smile', 410, 450, 0.47,
           pose=dict(arms=([(128, 500), (96, 620), (60, 700)], [(312, 500), (320, 640), (300, 740)]),
                     legs=legs_hang), sitting=True, tilt=-6)
    doc.heart(306, 390, 14, '#EE8FA8')
    pr.petals(doc, rng, 10, 0, 200, W, 1200, colours=('#FFFFFF', '#FFECA8'), avoid=[(200, 460, 80), (410, 450, 80)])
    for x, y, c in ((60, 1130, '#FFFFFF'), (120, 1200, '#F9C6D0'), (470, 1160, '#FFFFFF'), (560, 1110, '#FFECA8'),
                    (600, 1230, '#F9C6D0'), (200, 1280, '#FFFFFF'), (420, 1290, '#FFECA8')):
        pr.flower(doc, x, y, 10, c)
    for x, y in ((90, 1250), (520, 1220), (330, 1300)):
        pr.grass(doc, x, y)
    pr.glow_dots(doc, rng, 10, 0, 700, W, 1250, '#FFF3C4', 8, 16, avoid=[(200, 460, 80), (410, 450, 80)])


# ----------------------------------------------------------------------------------------------
# 12 gameclear_7a: the unveiling; the painting of a girl under a rainbow of lanterns.

def the_painting(doc, x, y, w, h):
    pr.sky(doc, [(0, '#8EC1E8'), (0.6, '#F9C6D0'), (1, '#FFECA8')], x, y, w, h)
    cx = x + w / 2
    for i, c in enumerate(('#EE8FA8', '#F7A86E', '#F6C453', '#8CCBA5', '#8EC1E8', '#A98BD9')):
        doc.put('<path d="M%s,%s A%s,%s 0 0,1 %s,%s" fill="none" stroke="%s" stroke-width="%s"/>' % (
            f(x + 10 + i * 12), f(y + h * 0.75), f(w / 2 - 10 - i * 12), f(h * 0.55 - i * 10),
            f(x + w - 10 - i * 12), f(y + h * 0.75), c, f(11 / doc.k)))
    for i in range(7):
        t = (i + 0.5) / 7
        pr.lantern(doc, x + w * t, y + h * 0.2 + math.sin(t * math.pi) * -30 + 40, 0.32,
                   ('#EE8FA8', '#F6C453', '#8EC1E8', '#F7A86E')[i % 4])
    bust(doc, 'konatsu', 'yukata', 'happy', cx, y + h * 0.62, 0.34)


def still_12(doc):
    rng = rng_for(12)
    pr.wall(doc, 0, H, '#FFF8EC', stripe='#FFFDF7')
    pr.floor(doc, 1000, H, '#E8D8B4')
    doc.glow(320, 170, 300, '#FFF3C4', 0.8)
    doc.line('M320,118 V146', INK, 6)
    doc.fill(rect(200, 100, 240, 22, 11), '#E8B45A', lw=3.5, off=3)
    doc.flat('path d="M204,122 L436,122 L520,300 L120,300 Z"', '#FFF8EC', 0.35)
    # the painting in its frame, with the prize
    doc.fill(rect(70, 160, 500, 560, 8), '#E8B45A', lw=5, off=10, sh='#C9933A')
    doc.fill(rect(96, 186, 448, 508, 4), '#FFFDF7', lw=3.5, off=4)
    cid = doc.clip(rect(104, 194, 432, 492))
    with doc.G(clip=cid):
        the_painting(doc, 104, 194, 432, 492)
    with doc.G(520, 230):
        for i in range(10):
            a = math.radians(i * 36)
            doc.fill(circle(math.cos(a) * 34, math.sin(a) * 34, 16), '#EE8FA8', lw=2.5, off=2)
        doc.fill(circle(0, 0, 36), '#F6C453', lw=3, off=3)
        doc.text(0, 10, '1st', 26, fill='#FFFDF7', outline=INK, outline_px=4)
        doc.fill('path d="M-20,30 L-34,100 L-14,86 L0,104 L0,34 Z"', '#C9577A', lw=3, off=2)
        doc.fill('path d="M20,30 L34,100 L14,86 L0,104 L0,34 Z"', '#C9577A', lw=3, off=2)
    doc.fill(rect(240, 740, 160, 40, 6), '#FFFDF7', lw=3, off=3)
    doc.text(320, 768, 'Brave', 22, fill=INK)
    # the two of them in front of it
    person(doc, 'konatsu', 'summer', 'moved', 220, 860, 0.5,
           pose=pose(arms=(arm_l((110, 630), (160, 540)), arm_r((330, 620), (372, 700)))))
    person(doc, 'takaharu', 'uniform', 'tender', 420, 840, 0.52,
           pose=pose(arms=(arm_l((96, 640), (60, 720)), arm_r((330, 630), (324, 750)))))
    pr.heart_float(doc, rng, 6, 40, 780, 600, 900, avoid=[(220, 860, 100), (420, 840, 100), (320, 500, 70)])
    pr.petals(doc, rng, 12, 0, 100, W, 1100, avoid=[(220, 860, 100), (420, 840, 100), (320, 500, 70)])


# ----------------------------------------------------------------------------------------------
# 13 gameclear_7b: the dark music room, the moon, the song called Konatsu.

def still_13(doc):
    rng = rng_for(13)
    pr.wall(doc, 0, H, '#2F2A5E', stripe='#372F6B')

    def moonlit(d, x, y, w, h):
        pr.sky(d, [(0, '#1F1B45'), (1, '#4E437E')], x, y, w, h)
        pr.stars(d, rng, 24, x, y, x + w, y + h)
        pr.moon(d, x + w * 0.5, y + h * 0.36, 70)
        for _ in range(10):
            xx, yy = rng.uniform(x, x + w), rng.uniform(y, y + h)
            d.fill('path d="M%s,%s q-5,9 0,12 q5,-3 0,-12 Z"' % (f(xx), f(yy)), '#CFE8F7', lw=1.5, off=1,
                   opacity=0.8)
    pr.window(doc, 120, 110, 400, 500, moonlit, frame='#8E86B8', panes=3)
    doc.flat('path d="M120,610 L520,610 L640,1100 L0,1100 Z"', '#FFF8EC', 0.1)
    pr.floor(doc, 1060, H, '#3E3570', boards=True)
    # side by side on the bench, her head on his shoulder
    bust(doc, 'haruka', 'recital', 'tender', 230, 680, 0.54, rot=-3)
    bust(doc, 'konatsu', 'yukata', 'peace', 400, 700, 0.52, rot=-14)
    piano_front(doc, 880, colour="#35282C")
    pr.music_notes(doc, rng, 9, 40, 160, 600, 620, '#E3D6F5', 1.0, avoid=[(230, 680, 100), (400, 700, 100)])
    for _ in range(18):
        x, y, r = rng.uniform(0, W), rng.uniform(100, 1250), rng.uniform(4, 8)
        if pr.clear_of(x, y, [(230, 680, 100), (400, 700, 100)]):
            doc.sparkle(x, y, r, '#FFFDF7', 2)

# ----------------------------------------------------------------------------------------------
# 14 gameclear_7c: her lantern leads the parade; Yua cries louder than anyone.

def still_14(doc):
    rng = rng_for(14)
    pr.sky(doc, [(0, '#1F1B45'), (0.5, '#3E3570'), (1, '#8E6FB8')], 0, 0, W, H)
    pr.stars(doc, rng, 60, 0, 0, W, 560)
    # the new star
    doc.glow(470, 140, 110, '#FFF3C4', 0.9)
    doc.fill('path d="%s"' % smooth(star_points(470, 140, 34, 14, 5, -90), closed=True, tension=0.2), '#FFECA8',
             lw=3, off=3)
    pr.town(doc, 780, '#2F2A5E', '#FFECA8', w=W, h=300)
    pr.lantern_string(doc, -20, 660, 520, 30, 8, s=0.45)
    pr.crowd(doc, 1020, '#2A2456', rng, 9)
    # the lantern, held high on its pole in both her hands
    doc.limb([(330, 500), (322, 560)], 16, '#C99466', lw=3)
    pr.star_lantern(doc, 330, 430, 0.95)
    spirit_at(doc, '7c', 560, 420, 110, 'joy', flip=True)
    person(doc, 'konatsu', 'yukata', 'joy', 260, 700, 0.5,
           pose=pose(arms=(arm_l((190, 610), (318, 560)), arm_r((380, 600), (314, 680)))),
           front=lambda: doc.limb([(344, -20), (300, 860)], 32, '#C99466', lw=3))
    person(doc, 'yua', 'uniform', 'teary', 470, 740, 0.48,
           pose=pose(arms=(arm_l((96, 600), (60, 480)), arm_r((344, 600), (380, 470)))))
    pr.crowd(doc, 1170, '#1F1B45', rng, 7, s=1.3)
    for _ in range(14):
        x, y, r = rng.uniform(0, W), rng.uniform(200, 1100), rng.uniform(4, 8)
        if pr.clear_of(x, y, [(260, 700, 90), (470, 740, 90)]):
            doc.sparkle(x, y, r, '#FFECA8', 2)


# ----------------------------------------------------------------------------------------------
# 15 gameclear_7d: the promise under the summer sun, kept.

def still_15(doc):
    rng = rng_for(15)
    pr.sky(doc, [(0, '#8EC1E8'), (0.6, '#CFE8F7'), (1, '#FFF8EC')], 0, 0, W, H)
    # a tall summer cloud over the hill
    with doc.G(150, 640, s=2.2):
        pr.cloud(doc, 0, 0, 1.0, '#FFFFFF')
    with doc.G(110, 540, s=1.4):
        pr.cloud(doc, 0, 0, 1.0, '#FFFFFF')
    doc.glow(520, 170, 240, '#FFF8EC', 0.95)
    for i in range(12):
        a = math.radians(i * 30)
        doc.line('M%s,%s L%s,%s' % (f(520 + math.cos(a) * 90), f(170 + math.sin(a) * 90), f(520 + math.cos(a) * 150),
                                    f(170 + math.sin(a) * 150)), '#FFECA8', 8, opacity=0.8)
    doc.fill(circle(520, 170, 70), '#FFECA8', lw=3, off=6)
    doc.flat('path d="M0,880 C220,820 420,840 640,800 L640,1386 L0,1386 Z"', '#A9D8BD')
    doc.line('M0,880 C220,820 420,840 640,800', INK, 4)
    for i, x in enumerate((20, 90, 560, 630)):
        pr.sunflower(doc, x, 860 + (i % 2) * 40, 0.9)
    spirit_at(doc, '7d', 320, 330, 124, 'joy')
    # Haruto holding both her hands
    person(doc, 'konatsu', 'yukata', 'moved', 220, 650, 0.6,
           pose=pose(arms=(arm_l((120, 640), (200, 700)), arm_r((330, 620), (380, 680)))))
    person(doc, 'haruto', 'yukata', 'blush', 430, 620, 0.62,
           pose=pose(arms=(arm_l((100, 640), (40, 690)), arm_r((330, 640), (320, 750)))))
    for x in (150, 470):
        pr.sunflower(doc, x, 1250, 1.1)
    pr.petals(doc, rng, 12, 0, 200, W, 1200, colours=('#FFECA8', '#FFFFFF'),
              avoid=[(220, 650, 110), (430, 620, 110), (320, 330, 80)])
    doc.heart(325, 500, 16, '#EE8FA8')

# ----------------------------------------------------------------------------------------------
# 16 gameclear_7d_0: their first festival as a couple; Spark wouldn't stop glowing.

def still_16(doc):
    rng = rng_for(16)
    night_sky(doc, '#2F2A5E', '#6E5AA8', '#F3B6C4')
    pr.stars(doc, rng, 40, 0, 0, W, 500)
    pr.fireworks(doc, 150, 200, 110, '#F9C6D0')
    pr.fireworks(doc, 500, 150, 90, '#FFECA8')
    pr.fireworks(doc, 560, 420, 60, '#CFE8F7', 0.8)
    # the stalls down the street
    for x, c in ((-40, '#EE8FA8'), (460, '#8EC1E8')):
        doc.fill(rect(x, 640, 220, 360), '#F6E3C8', lw=3.5, off=6)
        pr.awning(doc, x - 10, 620, 240, colours=(c, '#FFFDF7'), n=5)
    pr.lantern_string(doc, -20, 660, 560, 36, 7, s=0.55)
    doc.flat(rect(0, 1000, W, H - 1000), '#4E437E')
    doc.line('M0,1000 H640', INK, 4)
    spirit_at(doc, '7d', 320, 470, 100, 'joy')
    for i in range(6):
        doc.sparkle(250 + i * 28, 400 + (i % 2) * 40, 7, '#FFECA8', 2)
    # walking hand in hand
    person(doc, 'konatsu', 'yukata', 'joy', 230, 640, 0.56,
           pose=pose(arms=(arm_l((110, 630), (150, 720)), arm_r((330, 630), (370, 700)))))
    person(doc, 'haruto', 'yukata', 'smile', 420, 620, 0.58,
           pose=pose(arms=(arm_l((100, 640), (60, 700)), arm_r((330, 630), (324, 740)))))
    doc.fill(circle(319, 833, 16), cast.SKIN, lw=3, off=2)
    pr.glow_dots(doc, rng, 14, 0, 300, W, 1250, '#FFF3C4', 8, 18,
                 avoid=[(230, 640, 100), (420, 620, 100), (320, 470, 70)])


# ----------------------------------------------------------------------------------------------
# 17 gameclear_7d_1: Yua's "best friend privileges".

def still_17(doc):
    rng = rng_for(17)
    pr.sky(doc, [(0, '#8EC1E8'), (0.6, '#CFE8F7'), (1, '#FFF8EC')], 0, 0, W, H)
    pr.cloud(doc, 160, 180, 1.0)
    pr.cloud(doc, 520, 280, 0.8)
    pr.lantern_string(doc, -20, 660, 120, 26, 7, s=0.45)
    # the shaved-ice stall
    doc.fill(rect(40, 380, 560, 640), '#FFFDF7', lw=4, off=8)
    pr.awning(doc, 20, 360, 600, colours=('#8EC1E8', '#FFFDF7'), n=9)
    doc.fill(rect(170, 430, 300, 70, 10), '#CFE8F7', lw=3.5, off=4)
    doc.text(320, 478, 'SHAVED ICE', 30, fill='#5574B5')
    doc.fill(rect(30, 900, 580, 40, 8), '#C99466', lw=4, off=6)
    for x, c in ((80, '#EE8FA8'), (560, '#8CCBA5')):
        pr.kakigori(doc, x, 860, 0.9, c)
    doc.flat(rect(0, 1040, W, H - 1040), '#E8D8B4')
    doc.line('M0,1040 H640', INK, 4)
    for x in (60, 200, 440, 590):
        doc.flat(ellipse(x, 1200, 40, 8), '#CDB78F')
    # Yua in the middle, an arm round each of them
    person(doc, 'konatsu', 'summer', 'grin', 140, 680, 0.52,
           pose=pose(arms=(arm_l((112, 630), (150, 730)), arm_r((330, 600), (300, 520)))))
    person(doc, 'haruto', 'uniform', 'flustered', 510, 660, 0.54,
           pose=pose(arms=(arm_l((110, 630), (150, 720)), arm_r((330, 630), (324, 750)))))
    person(doc, 'yua', 'uniform', 'wink', 322, 690, 0.54,
           pose=pose(arms=(arm_l((40, 560), (-40, 540)), arm_r((400, 560), (480, 540)))))
    pr.kakigori(doc, 288, 860, 0.7, '#EE8FA8')
    doc.heart(322, 530, 14, '#EE8FA8')
    doc.sparkle(412, 550, 10, '#FFECA8', 2.5)
    pr.petals(doc, rng, 8, 0, 300, W, 1200, colours=('#FFFFFF', '#CFE8F7'),
              avoid=[(140, 680, 90), (322, 690, 90), (510, 660, 90)])

def piano_front(doc, y, colour='#4A3A3F'):
    """A grand piano across the foreground, seen from its curved side with the lid closed; whoever
    plays it sits behind, above its edge."""
    hi = mix(colour, '#FFFFFF', 0.22)
    body = ('M-30,%s L470,%s C560,%s 640,%s 640,%s C640,%s 600,%s 540,%s L-30,%s Z' % tuple(f(v) for v in (
        y, y, y - 6, y + 20, y + 56, y + 90, y + 112, y + 112, y + 112)))
    # three legs and the pedals
    for x, yy in ((40, y + 110), (520, y + 104)):
        leg = 'M%s,%s L%s,%s L%s,%s L%s,%s Z' % (f(x - 16), f(yy), f(x + 16), f(yy), f(x + 10), f(yy + 240),
                                                 f(x - 10), f(yy + 240))
        doc.fill('path d="%s"' % leg, colour, lw=3.5, off=4)
        doc.fill(ellipse(x, yy + 246, 18, 9), '#E8963C', lw=3, off=2)
    doc.fill('path d="M210,%s h60 l-10,180 h-40 Z"' % f(y + 110), colour, lw=3.5, off=4)
    for x in (222, 240, 258):
        doc.fill(rect(x - 5, y + 286, 10, 16, 3), '#F6C453', lw=2.5, off=1)
    doc.fill('path d="%s"' % body, colour, lw=4, off=8, hl=(200, y + 10, 140, 5))
    doc.line('M-30,%s L470,%s C560,%s 630,%s 636,%s' % (f(y + 22), f(y + 22), f(y + 16), f(y + 40), f(y + 60)), hi, 3)
    doc.line('M-30,%s H560' % f(y + 100), shade(colour), 3)

# key: the story key ("storyStill" of gameInfo/AllCharacters.plist); title: shown on the button and the
# share picture; focus: the part of the still a share picture shows (8:7); thumb: the button's (15:8).
STILLS = {
    1: dict(key='tutorial_text_1', title='The night Spark hatched', draw=still_01,
           focus=(0, 360, 640, 560), thumb=(100, 420, 440, 233)),
    2: dict(key='sub_evolution_2_66', title='A lamp on the roof', draw=still_02,
           focus=(0, 330, 640, 560), thumb=(60, 380, 540, 286)),
    3: dict(key='sub_evolution_3_66', title='Three boys, one stall', draw=still_03,
           focus=(0, 420, 640, 560), thumb=(0, 430, 640, 340)),
    4: dict(key='evolution_5a_1', title='A call at midnight', draw=still_04,
           focus=(0, 320, 640, 560), thumb=(40, 330, 560, 297)),
    5: dict(key='evolution_5b_1', title='Too small an umbrella', draw=still_05,
           focus=(0, 230, 640, 560), thumb=(40, 300, 560, 297)),
    6: dict(key='evolution_5a_2', title='Drawing till sunrise', draw=still_06,
           focus=(0, 480, 640, 560), thumb=(60, 520, 520, 276)),
    7: dict(key='evolution_5b_2', title='The dinosaur umbrella', draw=still_07,
           focus=(0, 250, 640, 560), thumb=(40, 360, 560, 297)),
    8: dict(key='before_evolution_6a', title='Turpentine and rain', draw=still_08,
           focus=(0, 330, 640, 560), thumb=(40, 400, 600, 318)),
    9: dict(key='before_evolution_6b', title='A melody for one', draw=still_09,
           focus=(0, 300, 640, 560), thumb=(40, 470, 560, 297)),
    10: dict(key='before_evolution_6c', title='Lanterns that breathe', draw=still_10,
            focus=(0, 400, 640, 560), thumb=(20, 400, 600, 318)),
    11: dict(key='before_evolution_6d', title='Names in the tree house', draw=still_11,
            focus=(0, 250, 640, 560), thumb=(40, 320, 560, 297)),
    12: dict(key='gameclear_7a', title='The person in the painting', draw=still_12,
            focus=(0, 430, 640, 560), thumb=(40, 600, 560, 297)),
    13: dict(key='gameclear_7b', title='A song called Konatsu', draw=still_13,
            focus=(0, 400, 640, 560), thumb=(60, 540, 520, 276)),
    14: dict(key='gameclear_7c', title='The lantern that led', draw=still_14,
            focus=(0, 260, 640, 560), thumb=(0, 400, 640, 340)),
    15: dict(key='gameclear_7d', title='A promise, kept', draw=still_15,
            focus=(0, 300, 640, 560), thumb=(40, 460, 560, 297)),
    16: dict(key='gameclear_7d_0', title='Our first festival', draw=still_16,
            focus=(0, 300, 640, 560), thumb=(40, 440, 560, 297)),
    17: dict(key='gameclear_7d_1', title='Best friend privileges', draw=still_17,
            focus=(0, 380, 640, 560), thumb=(0, 520, 640, 340)),
}
