"""The fifteen forms for the evolution dialog: each form whole, in the place where it belongs, on a
520 x 520 card with rounded corners (transparent outside them)."""
import random

import props as pr
import spirits
from svgkit import INK, f, rect, circle

S = 520
R = 36  # corner radius of the card


def spirit_big(doc, form, cx, cy, size, expr='joy', flip=False):
    s = size / 150.0
    with doc.G(cx - (75 * s if not flip else -75 * s), cy - 96 * s, s=s, flip=flip):
        spirits.spirit(doc, form, expr)


def stage_shadow(doc, cx, cy, w):
    doc.shadow(cx, cy, w, w * 0.16, 0.18)


def bg_1(doc, rng):
    pr.sky(doc, [(0, '#2F2A5E'), (0.6, '#6E5AA8'), (1, '#E9A6C0')], 0, 0, S, S)
    pr.stars(doc, rng, 40, 0, 0, S, 300)
    pr.lantern_string(doc, -20, S + 20, 40, 24, 6, s=0.5)
    for i in range(4):
        y = 380 + i * 40
        doc.fill(rect(-20 + i * 0, y, S + 40, 44, 8), '#CFC3E2', lw=3.5, off=5, sh='#A99CC7')
    # the broken stone it hatched from
    doc.fill('path d="M200,400 C194,440 226,456 260,456 C294,456 326,440 320,400 L306,410 L292,394 L278,412 '
             'L262,394 L248,412 L232,394 L216,410 Z"', '#C9C0D9', lw=3.5, off=5)


def bg_2(doc, rng):
    pr.wall(doc, 0, S, '#FFF1DE', stripe='#FFF8EC')

    def morning(d, x, y, w, h):
        pr.sky(d, [(0, '#8EC1E8'), (1, '#FFF8EC')], x, y, w, h)
        pr.cloud(d, x + 60, y + 70, 0.6)
    pr.window(doc, 300, 40, 180, 200, morning, curtain='#CDEBD9')
    doc.fill(rect(-20, 410, S + 40, 40, 8), '#E8B98A', lw=4, off=6)
    doc.fill(rect(-20, 446, S + 40, 100), '#D9A271', lw=4, off=6)
    doc.fill('path d="M60,410 C60,370 130,370 130,410 Z"', '#FFFFFF', lw=3, off=4)
    doc.fill(rect(70, 330, 50, 80, 8), '#FFFFFF', lw=3, off=3)
    doc.fill(rect(380, 360, 90, 56, 16), '#F6C453', lw=3, off=4, hl=(400, 372, 10, 5))
    pr.music_notes(doc, rng, 5, 40, 60, 480, 300, '#F6C453', 1.0)


def bg_3(doc, rng):
    pr.sky(doc, [(0, '#B7A3E0'), (0.6, '#F4B7C8'), (1, '#FFD9B8')], 0, 0, S, S)
    for x, y, c in ((70, 60, '#EE8FA8'), (450, 80, '#F7A86E'), (110, 300, '#F6C453'), (420, 320, '#F9C6D0')):
        pr.lantern(doc, x, y, 0.8, c)
    doc.flat('path d="M0,440 C140,420 380,420 520,440 L520,520 L0,520 Z"', '#E3D6F5')
    doc.line('M0,440 C140,420 380,420 520,440', INK, 3.5)


def bg_4a(doc, rng):
    pr.wall(doc, 0, S, '#FFE2C8', stripe='#FFEEDD')

    def sunset(d, x, y, w, h):
        pr.sky(d, [(0, '#F7A86E'), (0.6, '#EE8FA8'), (1, '#A98BD9')], x, y, w, h)
        d.fill(circle(x + w * 0.5, y + h * 0.7, 40), '#FFECA8', lw=0, off=3)
    pr.window(doc, 40, 40, 440, 240, sunset, panes=3)
    doc.fill(rect(0, 380, S, 140), '#C99466', lw=0, off=0)
    doc.line('M0,380 H520', INK, 4)
    for x in (40, 320):
        doc.fill(rect(x, 400, 160, 24, 6), '#E8B98A', lw=3.5, off=3)
        doc.fill(rect(x + 14, 420, 14, 100), '#8A5236', lw=3, off=2)
        doc.fill(rect(x + 132, 420, 14, 100), '#8A5236', lw=3, off=2)


def bg_4b(doc, rng):
    pr.sky(doc, [(0, '#9FB4DC'), (1, '#E3D6F5')], 0, 0, S, S)
    for x, y, rot in ((40, 120, 30), (480, 140, -30), (60, 420, 10), (460, 430, -10)):
        doc.fill('ellipse cx="%d" cy="%d" rx="90" ry="40" transform="rotate(%d,%d,%d)"' % (x, y, rot, x, y),
                 '#8CCBA5', lw=3.5, off=6)
        doc.line('M%d,%d l%d,%d' % (x - 70, y, 140, 0), '#6DB18A', 3)
    for x, c in ((60, '#8EC1E8'), (460, '#A98BD9'), (260, '#EE8FA8')):
        pr.hydrangea(doc, x, 500, 1.2, c)
    pr.rain(doc, rng, 50, 0, 0, S, S, '#FFFFFF', 0.6, length=26)


def bg_5a(doc, rng):
    pr.sky(doc, [(0, '#6E5AA8'), (0.5, '#EE8FA8'), (1, '#FFD2B0')], 0, 0, S, S)
    pr.stars(doc, rng, 20, 0, 0, S, 200)
    pr.cloud(doc, 90, 150, 0.9, '#FFE2E8', 0.9)
    pr.cloud(doc, 430, 260, 0.7, '#FFE2E8', 0.9)
    pr.town(doc, 470, '#B487B8', '#FFECA8', w=S, h=80)


def bg_5b(doc, rng):
    pr.sky(doc, [(0, '#B9AFD6'), (1, '#E3D6F5')], 0, 0, S, S)
    for i, y in enumerate((170, 300, 420)):
        doc.flat('path d="M0,%d C120,%d 260,%d 520,%d L520,%d L0,%d Z"' % (y, y - 30, y + 30, y - 10, y + 60, y + 60),
                 '#FFFFFF', 0.35)
    doc.flat('path d="M0,450 C140,430 380,430 520,450 L520,520 L0,520 Z"', '#A9C6EC')
    doc.line('M0,450 C140,430 380,430 520,450', INK, 3.5)
    pr.ripples(doc, rng, 8, 0, 460, S, 510)
    pr.rain(doc, rng, 30, 0, 0, S, S, '#FFFFFF', 0.45, length=20)


def bg_6a(doc, rng):
    pr.wall(doc, 0, S, '#F6E3EC', stripe='#FFF1F6')
    for x, y, w, h, c in ((30, 60, 150, 180, '#8EC1E8'), (340, 40, 150, 120, '#F6C453'),
                          (380, 200, 110, 140, '#8CCBA5')):
        doc.fill(rect(x, y, w, h, 3), '#FFFDF7', lw=3.5, off=4)
        pr.sky(doc, [(0, c), (1, '#FFFDF7')], x + 10, y + 10, w - 20, h - 20)
    pr.floor(doc, 440, S, '#C99466')
    for x, c in ((60, '#EE8FA8'), (110, '#8EC1E8'), (430, '#F6C453')):
        pr.paint_jar(doc, x, 400, c)


def bg_6b(doc, rng):
    pr.sky(doc, [(0, '#1F1B45'), (1, '#5D4E8C')], 0, 0, S, S)
    pr.stars(doc, rng, 40, 0, 0, S, 360)
    pr.moon(doc, 400, 110, 56)
    # piano keys along the bottom
    doc.fill(rect(-10, 420, S + 20, 110), '#FFFDF7', lw=4, off=4)
    for i in range(0, 14):
        x = i * 40
        doc.line('M%d,420 V530' % x, INK, 3)
        if i % 7 not in (2, 6):
            doc.fill(rect(x + 26, 420, 26, 60, 3), '#4A3A3F', lw=3, off=2)


def bg_6c(doc, rng):
    pr.wall(doc, 0, S, '#3E3570', stripe='#463C7C')

    def night(d, x, y, w, h):
        pr.sky(d, [(0, '#1F2447'), (1, '#4E5E96')], x, y, w, h)
        pr.stars(d, rng, 20, x, y, x + w, y + h)
    pr.window(doc, 60, 40, 400, 240, night, frame='#CFC3E2', panes=2)
    doc.fill(rect(-20, 420, S + 40, 40, 8), '#A98BD9', lw=4, off=6)
    doc.fill(rect(-20, 456, S + 40, 100), '#8C6DC2', lw=4, off=6)
    for x, r in ((80, -8), (440, 6)):
        pr.paper(doc, x, 410, 110, 70, r, sketch=lambda w, h: doc.line('M-20,16 Q0,-24 20,16 Z', '#F6C453', 3))
    pr.desk_lamp(doc, 60, 420, 0.7)


def bg_6d(doc, rng):
    pr.sky(doc, [(0, '#8EC1E8'), (1, '#FFF8EC')], 0, 0, S, S)
    pr.cloud(doc, 110, 110, 0.9)
    pr.tree_foliage(doc, 440, 120, 170, 110, '#8CCBA5')
    doc.flat('path d="M0,400 C160,370 360,380 520,360 L520,520 L0,520 Z"', '#A9D8BD')
    doc.line('M0,400 C160,370 360,380 520,360', INK, 3.5)
    for x, y, c in ((40, 440, '#FFFFFF'), (110, 480, '#F9C6D0'), (420, 450, '#FFECA8'), (480, 490, '#FFFFFF')):
        pr.flower(doc, x, y, 12, c)
    pr.petals(doc, rng, 14, 0, 0, S, S)


def bg_7a(doc, rng):
    pr.sky(doc, [(0, '#8EC1E8'), (0.7, '#F9C6D0'), (1, '#FFECA8')], 0, 0, S, S)
    for i, c in enumerate(('#EE8FA8', '#F7A86E', '#F6C453', '#8CCBA5', '#8EC1E8', '#A98BD9')):
        doc.put('<path d="M%s,520 A%s,%s 0 0,1 %s,520" fill="none" stroke="%s" stroke-width="%s" opacity="0.8"/>' % (
            f(20 + i * 18), f(240 - i * 18), f(360 - i * 18), f(500 - i * 18), c, f(18 / doc.k)))
    pr.lantern_string(doc, -20, S + 20, 60, 30, 7, s=0.5)


def bg_7b(doc, rng):
    pr.wall(doc, 0, S, '#2F2A5E')
    doc.flat('path d="M190,0 L330,0 L470,520 L50,520 Z"', '#FFF8EC', 0.16)
    for side in (0, 1):
        x = 0 if side == 0 else S
        sg = 1 if side == 0 else -1
        doc.fill('path d="M%d,-10 L%d,-10 C%d,160 %d,340 %d,530 L%d,530 Z"' % (
            x, x + sg * 130, x + sg * 90, x + sg * 120, x + sg * 70, x), '#C9577A', lw=4, off=8)
        for k in range(3):
            doc.line('M%d,0 C%d,180 %d,360 %d,520' % (x + sg * (30 + k * 30), x + sg * (20 + k * 28),
                                                    x + sg * (34 + k * 26), x + sg * (18 + k * 20)), '#A8415F', 3)
    doc.fill(rect(-10, 440, S + 20, 100, 0), '#A86B4C', lw=4, off=6)
    pr.stars(doc, rng, 16, 120, 0, 400, 300)


def bg_7c(doc, rng):
    pr.sky(doc, [(0, '#1F1B45'), (0.6, '#3E3570'), (1, '#8E6FB8')], 0, 0, S, S)
    pr.stars(doc, rng, 70, 0, 0, S, 420, big=0.2)
    pr.town(doc, 440, '#2F2A5E', '#FFECA8', w=S, h=100)
    for x in (80, 200, 330, 450):
        pr.lantern(doc, x, 400, 0.4, '#F6C453', string=False)


def bg_7d(doc, rng):
    pr.sky(doc, [(0, '#8EC1E8'), (0.7, '#CFE8F7'), (1, '#FFF8EC')], 0, 0, S, S)
    doc.glow(260, 230, 300, '#FFF8EC', 0.9)
    doc.flat('path d="M0,430 C160,400 360,410 520,390 L520,520 L0,520 Z"', '#A9D8BD')
    doc.line('M0,430 C160,400 360,410 520,390', INK, 3.5)
    for i, x in enumerate((30, 110, 410, 490)):
        pr.sunflower(doc, x, 380 + (i % 2) * 30, 0.8)


SCENES = {
    '1': (bg_1, (260, 300, 210, 'joy')), '2': (bg_2, (260, 250, 220, 'happy')),
    '3': (bg_3, (260, 250, 230, 'calm')), '4a': (bg_4a, (260, 260, 240, 'determined')),
    '4b': (bg_4b, (260, 260, 230, 'happy')), '5a': (bg_5a, (260, 250, 250, 'determined')),
    '5b': (bg_5b, (260, 250, 250, 'calm')), '6a': (bg_6a, (260, 250, 260, 'wink')),
    '6b': (bg_6b, (260, 240, 260, 'calm')), '6c': (bg_6c, (260, 240, 250, 'happy')),
    '6d': (bg_6d, (260, 250, 250, 'joy')), '7a': (bg_7a, (260, 250, 270, 'determined')),
    '7b': (bg_7b, (260, 240, 270, 'calm')), '7c': (bg_7c, (260, 230, 260, 'joy')),
    '7d': (bg_7d, (260, 240, 270, 'joy')),
}


def draw(doc, form):
    """The card of a form: its place, the form at its middle, a frame of paper round it."""
    rng = random.Random('form-' + form)
    bg, (cx, cy, size, expr) = SCENES[form]
    cid = doc.clip(rect(8, 8, S - 16, S - 16, R))
    with doc.G(clip=cid):
        bg(doc, rng)
        stage_shadow(doc, cx, cy + size * 0.42, size * 0.36)
        spirit_big(doc, form, cx, cy, size, expr)
        for _ in range(8):
            x, y = rng.uniform(40, S - 40), rng.uniform(40, S - 100)
            if abs(x - cx) > size * 0.45 or abs(y - cy) > size * 0.5:
                doc.sparkle(x, y, rng.uniform(6, 11), '#FFF8EC', 2.5)
    doc.put('<rect x="8" y="8" width="%d" height="%d" rx="%d" fill="none" stroke="%s" stroke-width="%s"/>' % (
        S - 16, S - 16, R, INK, f(16 / doc.k)))
    doc.put('<rect x="8" y="8" width="%d" height="%d" rx="%d" fill="none" stroke="#FFF8EC" stroke-width="%s"/>' % (
        S - 16, S - 16, R, f(9 / doc.k)))
    doc.put('<rect x="14" y="14" width="%d" height="%d" rx="%d" fill="none" stroke="#FFFFFF" stroke-width="%s" '
            'opacity="0.5"/>' % (S - 28, S - 28, R - 6, f(2 / doc.k)))
