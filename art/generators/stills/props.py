"""Scenery and props for the stills: skies, lanterns, rooms, rain, trees, festival things."""
import math

from svgkit import INK, P, f, shade, smooth, sparkle_d, star_points, mix, rect, ellipse, circle, poly

# ----------------------------------------------------------------------------------------------
# Skies and light


def sky(doc, stops, x=0, y=0, w=None, h=None):
    w = doc.w if w is None else w
    h = doc.h if h is None else h
    g = doc.lin([(o, c) for o, c in stops])
    doc.flat(rect(x, y, w, h), g)


def stars(doc, rng, n, x0, y0, x1, y1, big=0.15, colour='#FFFFFF'):
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        if rng.random() < big:
            doc.fill('path d="%s"' % sparkle_d(x, y, rng.uniform(5, 9)), '#FFF8EC', lw=2, off=1)
        else:
            doc.flat(circle(x, y, rng.choice((1.5, 2, 2.5))), colour, rng.uniform(0.5, 0.9))


def moon(doc, x, y, r, crescent=False, colour='#FFF3C4'):
    doc.glow(x, y, r * 2.6, '#FFF8EC', 0.55)
    if crescent:
        d = 'M%s,%s A%s,%s 0 0,0 %s,%s A%s,%s 0 0,1 %s,%s Z' % (
            f(x), f(y - r), f(r), f(r), f(x), f(y + r), f(r * 0.55), f(r), f(x), f(y - r))
        doc.fill('path d="%s"' % d, colour, lw=3, off=max(3, r * 0.12))
    else:
        doc.fill(circle(x, y, r), colour, lw=3, off=max(3, r * 0.15),
                 hl=(x - r * 0.35, y - r * 0.35, r * 0.3, r * 0.22))
        doc.flat(circle(x + r * 0.25, y + r * 0.2, r * 0.14), shade(colour), 0.7)
        doc.flat(circle(x - r * 0.3, y + r * 0.35, r * 0.09), shade(colour), 0.7)


def cloud(doc, x, y, s=1.0, colour='#FFFFFF', opacity=1.0, lw=3):
    d = ('M-60,20 C-80,20 -84,-6 -62,-10 C-64,-34 -30,-42 -16,-24 C-8,-50 36,-50 40,-20 C60,-30 84,-14 70,8 '
         'C84,14 76,22 60,20 Z')
    with doc.G(x, y, s=s, opacity=opacity):
        doc.fill('path d="%s"' % d, colour, lw=lw, off=6, sh=mix(colour, '#C9B6EA', 0.25))


def clear_of(x, y, avoid):
    """False when (x, y) falls on one of the (cx, cy, r) circles to keep clear, such as faces."""
    return all((x - cx) ** 2 + (y - cy) ** 2 > r * r for cx, cy, r in (avoid or ()))


def glow_dots(doc, rng, n, x0, y0, x1, y1, colour='#FFF3C4', rmin=10, rmax=26, avoid=None):
    for _ in range(n):
        x, y, r = rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(rmin, rmax)
        if not clear_of(x, y, avoid):
            continue
        doc.glow(x, y, r, colour, 0.8)
        doc.flat(circle(x, y, r * 0.18), '#FFFDF7', 0.9)


def lantern(doc, x, y, s=1.0, colour='#EE8FA8', lit=True, string=True, lw=3):
    """A paper lantern hanging from (x, y); s=1 is 54 x 64."""
    with doc.G(x, y, s=s):
        if string:
            doc.line('M0,-14 V6', INK, lw * 0.8)
        if lit:
            doc.glow(0, 40, 58, '#FFECA8', 0.55)
        d = 'M0,8 C34,8 38,30 38,40 C38,52 34,72 0,72 C-34,72 -38,52 -38,40 C-38,30 -34,8 0,8 Z'
        doc.fill('path d="%s"' % d, colour, lw=lw, off=5, hl=(-18, 26, 7, 11))
        doc.line('M-20,12 Q-30,40 -20,68 M20,12 Q30,40 20,68', shade(colour), 2.5)
        if lit:
            doc.flat(ellipse(0, 42, 15, 20), '#FFECA8', 0.85)
        for yy in (4, 68):
            doc.fill(rect(-17, yy, 34, 9, 3), P['berry'], lw=lw * 0.8, off=2)


def lantern_string(doc, x0, x1, y, sag, n, s=0.6, colours=None, lw=2.5, phase=0):
    colours = colours or ['#EE8FA8', '#F7A86E', '#F6C453', '#F9C6D0']
    doc.line('M%s,%s Q%s,%s %s,%s' % (f(x0), f(y), f((x0 + x1) / 2), f(y + sag * 2), f(x1), f(y)), INK, lw)
    for i in range(n):
        t = (i + 0.5) / n
        xx = x0 + (x1 - x0) * t
        yy = (1 - t) ** 2 * y + 2 * (1 - t) * t * (y + sag * 2) + t * t * y
        lantern(doc, xx, yy + 4, s, colours[(i + phase) % len(colours)])


def fireworks(doc, x, y, r, colour, opacity=0.9):
    with doc.G(x, y, opacity=opacity):
        doc.glow(0, 0, r * 1.2, colour, 0.35)
        for i in range(16):
            a = math.radians(i * 22.5)
            x1, y1 = math.cos(a) * r * 0.35, math.sin(a) * r * 0.35
            x2, y2 = math.cos(a) * r, math.sin(a) * r
            doc.line('M%s,%s L%s,%s' % (f(x1), f(y1), f(x2), f(y2)), colour, 4)
            doc.flat(circle(x2 * 1.08, y2 * 1.08, 4), '#FFF8EC')


def town(doc, y, colour='#9C8CC8', window='#FFECA8', rng=None, w=None, h=220):
    w = doc.w if w is None else w
    x = -10
    i = 0
    pts_ = [(-10, y + h)]
    roofs = []
    while x < w + 10:
        bw = 60 + (i * 37) % 50
        bh = 60 + (i * 53) % 90
        roofs.append((x, bw, bh))
        x += bw - 4
        i += 1
    for (bx, bw, bh) in roofs:
        doc.flat(poly([(bx, y + h), (bx, y - bh + 30), (bx + bw / 2, y - bh), (bx + bw, y - bh + 30),
                       (bx + bw, y + h)]),
                 colour)
    for j, (bx, bw, bh) in enumerate(roofs):
        for k in range(2):
            if (j + k) % 3 == 0:
                continue
            doc.flat(rect(bx + 14 + k * 22, y - bh + 50, 10, 14, 2), window, 0.9)


def rain(doc, rng, n, x0, y0, x1, y1, colour='#FFFFFF', opacity=0.6, length=34, slant=-8):
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        doc.line('M%s,%s l%s,%s' % (f(x), f(y), f(slant), f(length)), colour, 2.5, opacity=opacity)


def ripples(doc, rng, n, x0, y0, x1, y1, colour='#FFFFFF'):
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        r = rng.uniform(10, 22)
        doc.put('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%s" stroke-width="%s" opacity="0.6"/>'
                % (f(x), f(y), f(r), f(r * 0.3), colour, f(2 / doc.k)))


def hydrangea(doc, x, y, s=1.0, colour='#A98BD9', rng=None):
    with doc.G(x, y, s=s):
        for lx, ly, rot in ((-48, 30, -30), (44, 34, 30), (0, 44, 0)):
            doc.fill('ellipse cx="%d" cy="%d" rx="30" ry="14" transform="rotate(%d,%d,%d)"' % (lx, ly, rot, lx, ly),
                     P['leaf'], lw=3, off=3)
        doc.fill(circle(0, 0, 46), colour, lw=3, off=6)
        for i in range(12):
            a = i * 2.4
            r = 12 + (i % 4) * 9
            px, py = math.cos(a) * r, math.sin(a) * r - 2
            with doc.G(px, py):
                for q in range(4):
                    aa = math.radians(q * 90 + 45)
                    doc.flat(circle(math.cos(aa) * 5, math.sin(aa) * 5, 5), mix(colour, '#FFFFFF', 0.35))
                doc.flat(circle(0, 0, 2.2), shade(colour))


def flower(doc, x, y, r=8, colour='#FFFFFF', centre='#F6C453'):
    for i in range(5):
        a = math.radians(i * 72 - 90)
        doc.fill(circle(x + math.cos(a) * r, y + math.sin(a) * r, r * 0.7), colour, lw=2, off=1)
    doc.fill(circle(x, y, r * 0.55), centre, lw=2, off=1)


def grass(doc, x, y, s=1.0, colour='#5E9E7E'):
    doc.line('M%s,%s q-3,-14 -8,-20 M%s,%s q1,-16 6,-24 M%s,%s q4,-10 10,-14' % (
        f(x), f(y), f(x + 4), f(y), f(x + 8), f(y)), colour, 2.5 * s)


def sunflower(doc, x, y, s=1.0, face=0):
    with doc.G(x, y, s=s):
        doc.limb([(0, 0), (4, 160)], 12, P['forest'], lw=3)
        doc.fill('path d="M4,90 C30,70 56,76 64,84 C46,98 22,100 4,90 Z"', P['leaf'], lw=3, off=3)
        doc.fill('path d="M2,120 C-24,104 -48,110 -56,118 C-38,130 -16,132 2,120 Z"', P['leaf'], lw=3, off=3)
        for i in range(14):
            a = math.radians(i * (360 / 14))
            cx, cy = math.cos(a) * 34, math.sin(a) * 34
            doc.fill('ellipse cx="%s" cy="%s" rx="11" ry="20" transform="rotate(%s,%s,%s)"' % (
                f(cx), f(cy), f(i * (360 / 14) + 90), f(cx), f(cy)), '#F6C453', lw=2.5, off=2)
        doc.fill(circle(0, 0, 24), '#A86B4C', lw=3, off=4)
        for i in range(8):
            a = i * 0.8
            doc.flat(circle(math.cos(a) * 12, math.sin(a) * 12, 2.5), '#8A5236')


def tree_foliage(doc, cx, cy, rx, ry, colour='#8CCBA5', rng=None, n=9):
    blobs = []
    for i in range(n):
        a = math.radians(i * 360 / n)
        blobs.append((cx + math.cos(a) * rx * 0.62, cy + math.sin(a) * ry * 0.62, min(rx, ry) * 0.55))
    d = smooth([(cx + math.cos(math.radians(i * 20)) * rx * (1 + 0.08 * ((i * 7) % 3 - 1)),
                 cy + math.sin(math.radians(i * 20)) * ry * (1 + 0.08 * ((i * 5) % 3 - 1))) for i in range(18)],
               closed=True)
    doc.fill('path d="%s"' % d, colour, lw=3.5, off=14, hl=(cx - rx * 0.4, cy - ry * 0.45, rx * 0.2, ry * 0.12))
    for i in range(7):
        a = math.radians(i * 51 + 20)
        x, y = cx + math.cos(a) * rx * 0.55, cy + math.sin(a) * ry * 0.5
        doc.line('M%s,%s q10,-10 22,-4' % (f(x), f(y)), shade(colour), 3)


def umbrella(doc, x, y, r, colour, tilt=0, handle=260, pattern=None, lw=3.5, hook=True):
    """An open umbrella whose shaft top is at (x, y), canopy radius r, tilted by tilt degrees."""
    with doc.G(x, y, rot=tilt):
        n = 6
        d = 'M%s,0 Q%s,%s 0,%s Q%s,%s %s,0' % (f(-r), f(-r), f(-r * 0.9), f(-r * 0.86), f(r), f(-r * 0.9), f(r))
        canopy = d + ''.join(' Q%s,%s %s,0' % (f(r - 2 * r * (i + 0.5) / n), f(r * 0.13), f(r - 2 * r * (i + 1) / n))
                             for i in range(n)) + ' Z'
        doc.fill('path d="%s"' % canopy, colour, lw=lw, off=8, hl=(-r * 0.45, -r * 0.55, r * 0.16, r * 0.08))
        for i in range(1, n):
            xx = -r + 2 * r * i / n
            doc.line('M0,%s Q%s,%s %s,%s' % (f(-r * 0.86), f(xx * 0.8), f(-r * 0.5), f(xx), f(r * 0.04)),
                     shade(colour), 3)
        if pattern:
            pattern(r)
        doc.fill(circle(0, -r * 0.88, 6), P['berry'], lw=2.5, off=1)
        if hook:
            doc.line('M0,0 V%s' % f(handle), INK, 7)
            doc.line('M0,0 V%s' % f(handle), '#E9E4EC', 3.5)
            doc.line('M0,%s q0,26 -20,26 q-14,0 -16,-14' % f(handle), INK, 9)
            doc.line('M0,%s q0,26 -20,26 q-14,0 -16,-14' % f(handle), '#A86B4C', 5)


def umbrella_held(doc, top, hand, r, colour, pattern=None, lw=3.5):
    """An umbrella whose canopy rim centre is top and whose handle ends in the hand."""
    dx, dy = hand[0] - top[0], hand[1] - top[1]
    length = math.hypot(dx, dy)
    tilt = -math.degrees(math.atan2(dx, dy))
    umbrella(doc, top[0], top[1], r, colour, tilt=tilt, handle=length - 18, pattern=pattern, lw=lw)


def dino(doc, x, y, s=1.0, colour='#8CCBA5'):
    """The little dinosaur printed on Haruto's old umbrella."""
    with doc.G(x, y, s=s):
        doc.fill('path d="M-30,10 C-30,-10 -10,-18 6,-14 C10,-30 30,-32 36,-18 C40,-8 30,-2 22,-2 C26,8 22,18 12,20 '
                 'L10,30 L2,30 L0,20 L-12,20 L-14,30 L-22,30 L-22,18 C-30,20 -40,16 -46,6 C-40,8 -34,10 -30,10 Z"',
                 colour, lw=2.5, off=2)
        doc.flat(circle(27, -18, 2.5), INK)
        for i in range(4):
            doc.fill('path d="M%d,-14 l6,-9 l6,9 Z"' % (-12 + i * 9 - 4), '#F6C453', lw=2, off=1)


def window(doc, x, y, w, h, view, frame='#FFF8EC', lw=3.5, panes=2, curtain=None):
    """A window at (x, y) of w x h; view(doc, x, y, w, h) draws what is outside."""
    cid = doc.clip(rect(x, y, w, h))
    with doc.G(clip=cid):
        view(doc, x, y, w, h)
    doc.put('<rect x="%s" y="%s" width="%s" height="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (
        f(x - 7), f(y - 7), f(w + 14), f(h + 14), INK, f((14 + 2 * lw) / doc.k)))
    doc.put('<rect x="%s" y="%s" width="%s" height="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (
        f(x - 7), f(y - 7), f(w + 14), f(h + 14), frame, f(14 / doc.k)))
    if panes >= 2:
        doc.line('M%s,%s V%s' % (f(x + w / 2), f(y), f(y + h)), INK, 12)
        doc.line('M%s,%s V%s' % (f(x + w / 2), f(y), f(y + h)), frame, 7)
    if panes >= 3:
        doc.line('M%s,%s H%s' % (f(x), f(y + h * 0.42), f(x + w)), INK, 10)
        doc.line('M%s,%s H%s' % (f(x), f(y + h * 0.42), f(x + w)), frame, 5.5)
    doc.line('M%s,%s l%s,%s' % (f(x + w * 0.12), f(y + h * 0.18), f(w * 0.16), f(-h * 0.1)), '#FFFFFF', 5, opacity=0.5)
    if curtain:
        for side in (0, 1):
            cx = x - 16 if side == 0 else x + w + 16
            sgn = 1 if side == 0 else -1
            d = smooth([(cx - sgn * 6, y - 20), (cx + sgn * 54, y - 20), (cx + sgn * 30, y + h * 0.5),
                        (cx + sgn * 46, y + h + 30), (cx - sgn * 8, y + h + 30)], closed=True, tension=0.4)
            doc.fill('path d="%s"' % d, curtain, lw=3, off=6)
            doc.line('M%s,%s Q%s,%s %s,%s' % (f(cx + sgn * 18), f(y), f(cx + sgn * 10), f(y + h * 0.5),
                                             f(cx + sgn * 20), f(y + h + 20)), shade(curtain), 3)


def wall(doc, y0, y1, colour, x0=0, x1=None, stripe=None):
    x1 = doc.w if x1 is None else x1
    doc.flat(rect(x0, y0, x1 - x0, y1 - y0), colour)
    if stripe:
        for xx in range(int(x0), int(x1), 44):
            doc.flat(rect(xx, y0, 18, y1 - y0), stripe, 0.35)


def floor(doc, y0, y1, colour, boards=True, x0=0, x1=None):
    x1 = doc.w if x1 is None else x1
    doc.flat(rect(x0, y0, x1 - x0, y1 - y0), colour)
    doc.line('M%s,%s H%s' % (f(x0), f(y0), f(x1)), INK, 3)
    if boards:
        for i in range(1, 8):
            yy = y0 + (y1 - y0) * (i / 8) ** 1.6
            doc.line('M%s,%s H%s' % (f(x0), f(yy), f(x1)), shade(colour), 2.5)


def desk(doc, x, y, w, colour='#E8B98A', h=40, legs=180):
    doc.fill(rect(x + 16, y + h - 4, 20, legs), shade(colour), lw=3, off=2)
    doc.fill(rect(x + w - 36, y + h - 4, 20, legs), shade(colour), lw=3, off=2)
    doc.fill(rect(x, y, w, h, 8), colour, lw=3.5, off=6, hl=(x + w * 0.2, y + 10, w * 0.12, 4))


def desk_lamp(doc, x, y, s=1.0, colour='#F7A86E', lit=True):
    with doc.G(x, y, s=s):
        if lit:
            doc.glow(40, 40, 160, '#FFECA8', 0.75)
        doc.fill(ellipse(0, 0, 40, 10), shade(colour), lw=3, off=2)
        doc.line('M0,-4 L-10,-90 L40,-150', INK, 9)
        doc.line('M0,-4 L-10,-90 L40,-150', '#E9E4EC', 4.5)
        doc.fill('path d="M20,-176 L78,-152 L64,-112 L6,-136 Z"', colour, lw=3, off=4)
        if lit:
            doc.flat('path d="M64,-112 L6,-136 L-30,40 L140,40 Z"', '#FFF3C4', 0.35)


def paper(doc, x, y, w, h, rot=0, colour='#FFFDF7', sketch=None):
    with doc.G(x, y, rot=rot):
        doc.fill(rect(-w / 2, -h / 2, w, h, 3), colour, lw=2.5, off=3)
        if sketch:
            sketch(w, h)


def phone(doc, x, y, s=1.0, colour='#EE8FA8', lit=True):
    with doc.G(x, y, s=s):
        if lit:
            doc.glow(0, 0, 50, '#CFE8F7', 0.8)
        doc.fill(rect(-16, -30, 32, 60, 7), colour, lw=3, off=2)
        doc.flat(rect(-12, -24, 24, 44, 3), '#CFE8F7' if lit else '#5D4E8C')


def easel(doc, x, y, s=1.0, painting=None, w=220, h=260, back=False):
    """An easel whose canvas top-left corner is at (x, y)."""
    wood = '#C99466'
    doc.limb([(x + w * 0.5, y - 40), (x + w * 0.5, y + h + 220)], 16, wood, lw=3)
    doc.limb([(x + w * 0.5, y - 30), (x + w * 0.05, y + h + 230)], 16, wood, lw=3)
    doc.limb([(x + w * 0.5, y - 30), (x + w * 0.95, y + h + 230)], 16, wood, lw=3)
    if back:
        doc.fill(rect(x, y, w, h, 4), '#E8D8B4', lw=3.5, off=6)
        doc.line('M%s,%s L%s,%s M%s,%s L%s,%s' % (f(x + 12), f(y + 12), f(x + w - 12), f(y + h - 12), f(x + w - 12),
                                                 f(y + 12), f(x + 12), f(y + h - 12)), '#CDB78F', 4)
    else:
        doc.fill(rect(x - 6, y - 6, w + 12, h + 12, 4), '#FFFDF7', lw=3.5, off=4)
        cid = doc.clip(rect(x, y, w, h))
        with doc.G(clip=cid):
            if painting:
                painting(x, y, w, h)
    doc.fill(rect(x - 20, y + h, w + 40, 18, 4), wood, lw=3, off=3)


def paint_jar(doc, x, y, colour):
    doc.fill('path d="M%s,%s h30 v34 q-15,8 -30,0 Z"' % (f(x - 15), f(y)), '#E3D6F5', lw=2.5, off=2, sh='#C9B6EA')
    doc.flat(rect(x - 13, y + 12, 26, 20, 3), colour)
    doc.limb([(x - 4, y + 4), (x - 14, y - 44)], 6, '#A86B4C', lw=2.5)


def grand_piano(doc, x, y, s=1.0, lid_open=True):
    """A grand piano seen from the side, keyboard to the left; (x, y) is the keyboard's front top."""
    with doc.G(x, y, s=s):
        body = 'M0,0 L0,-10 C60,-20 150,-30 260,-40 C360,-46 420,-20 430,10 C440,40 420,70 380,70 L0,70 Z'
        if lid_open:
            doc.fill('path d="M40,-16 L390,-190 L420,-172 L120,-20 Z"', '#4A3A3F', lw=3.5, off=6)
            doc.line('M200,-34 L330,-150', INK, 4)
        doc.fill('path d="%s"' % body, '#4A3A3F', lw=3.5, off=8, hl=(160, -10, 80, 6))
        doc.fill(rect(-20, -6, 60, 30, 3), '#FFFDF7', lw=3, off=3)
        for i in range(5):
            doc.flat(rect(-14 + i * 11, -6, 5, 16), INK)
        for lx in (20, 350):
            doc.limb([(lx, 70), (lx - 4, 200)], 22, '#4A3A3F', lw=3)
        doc.limb([(200, 70), (200, 180)], 10, '#E8963C', lw=2.5)


def stone_steps(doc, y0, n, x0=0, x1=None, colour='#D8CCE6', rise=40):
    x1 = doc.w if x1 is None else x1
    for i in range(n):
        y = y0 + i * rise
        inset = (n - i) * 14
        doc.fill(rect(x0 + inset - 200, y, (x1 - x0) - 2 * inset + 400, rise + 2, 6), colour, lw=3, off=5,
                 sh=mix(colour, '#8C7BB0', 0.3))


def torii(doc, x, y, s=1.0, colour='#C9577A'):
    with doc.G(x, y, s=s):
        doc.fill(rect(-130, -12, 260, 26, 10), colour, lw=3.5, off=5)
        doc.fill('path d="M-160,-40 Q0,-56 160,-40 L156,-18 Q0,-30 -156,-18 Z"', colour, lw=3.5, off=5)
        doc.fill('path d="M-170,-48 Q0,-70 170,-48 L164,-36 Q0,-56 -164,-36 Z"', '#4A3A3F', lw=3, off=3)
        for px in (-100, 100):
            doc.fill(rect(px - 14, -18, 28, 300), colour, lw=3.5, off=5)
            doc.fill(rect(px - 20, 270, 40, 22, 4), '#4A3A3F', lw=3, off=3)


def stone_lantern(doc, x, y, s=1.0, lit=True):
    with doc.G(x, y, s=s):
        doc.fill(rect(-30, 120, 60, 16, 4), '#C9C0D9', lw=3, off=3)
        doc.fill(rect(-12, 40, 24, 82), '#C9C0D9', lw=3, off=3)
        doc.fill(rect(-28, 24, 56, 18, 4), '#C9C0D9', lw=3, off=3)
        if lit:
            doc.glow(0, 0, 70, '#FFECA8', 0.8)
        doc.fill(rect(-22, -20, 44, 44, 4), '#C9C0D9', lw=3, off=3)
        doc.flat(rect(-12, -10, 24, 24, 2), '#FFECA8' if lit else '#8C7BB0')
        doc.fill('path d="M-40,-18 Q0,-50 40,-18 Z"', '#B3A8C9', lw=3, off=3)
        doc.fill(circle(0, -40, 8), '#B3A8C9', lw=3, off=2)


def fence(doc, y_top, y_bot, colour='#8EC1E8', x0=0, x1=None, spacing=48):
    x1 = doc.w if x1 is None else x1
    for xx in range(int(x0), int(x1) + spacing, spacing):
        doc.line('M%d,%s V%s' % (xx, f(y_top), f(y_bot)), INK, 9)
        doc.line('M%d,%s V%s' % (xx, f(y_top), f(y_bot)), colour, 5)
    for yy in (y_top, (y_top + y_bot) / 2):
        doc.line('M%s,%s H%s' % (f(x0), f(yy), f(x1)), INK, 12)
        doc.line('M%s,%s H%s' % (f(x0), f(yy), f(x1)), colour, 7)
    # the wire mesh, faint
    for xx in range(int(x0), int(x1), 24):
        doc.line('M%d,%s L%d,%s' % (xx, f(y_top), xx + 60, f(y_bot)), '#FFFFFF', 1.5, opacity=0.35)
        doc.line('M%d,%s L%d,%s' % (xx + 60, f(y_top), xx, f(y_bot)), '#FFFFFF', 1.5, opacity=0.35)


def awning(doc, x, y, w, colours=('#EE8FA8', '#FFFDF7'), n=8, drop=48):
    sw = w / n
    for i in range(n):
        c = colours[i % 2]
        d = 'M%s,%s H%s V%s Q%s,%s %s,%s Z' % (f(x + i * sw), f(y), f(x + (i + 1) * sw), f(y + drop),
                                              f(x + (i + 0.5) * sw), f(y + drop + 18), f(x + i * sw), f(y + drop))
        doc.fill('path d="%s"' % d, c, lw=3, off=3)


def kakigori(doc, x, y, s=1.0, syrup='#EE8FA8'):
    with doc.G(x, y, s=s):
        doc.fill('path d="M-34,0 L34,0 L22,40 L-22,40 Z"', '#CFE8F7', lw=3, off=3)
        doc.line('M-28,12 H28', '#FFFFFF', 3, opacity=0.7)
        doc.fill('path d="M-38,2 C-40,-30 -16,-50 0,-50 C16,-50 40,-30 38,2 Z"', '#FFFFFF', lw=3, off=5)
        doc.flat('path d="M-36,-10 C-30,-40 10,-52 30,-26 C10,-30 -14,-24 -36,-10 Z"', syrup, 0.85)
        doc.limb([(18, -30), (40, -70)], 6, '#F6C453', lw=2)


def ramune(doc, x, y, s=1.0, rot=0):
    with doc.G(x, y, s=s, rot=rot):
        doc.fill('path d="M-14,40 L-14,-6 C-14,-20 -7,-24 -7,-34 L-7,-48 L7,-48 L7,-34 C7,-24 14,-20 14,-6 '
                 'L14,40 Q0,46 -14,40 Z"',
                 '#A9E2D8', lw=2.5, off=3, sh='#7FC7BA')
        doc.fill(circle(0, -26, 5), '#CFE8F7', lw=2, off=1)
        doc.fill(rect(-8, -56, 16, 10, 3), '#8EC1E8', lw=2, off=1)


def sketchbook(doc, x, y, w, h, rot=0, drawing=None, cover='#8EC1E8'):
    with doc.G(x, y, rot=rot):
        doc.fill(rect(-w / 2 - 6, -h / 2 - 6, w + 12, h + 12, 6), cover, lw=3, off=4)
        doc.fill(rect(-w / 2, -h / 2, w, h, 3), '#FFFDF7', lw=2.5, off=3)
        for i in range(6):
            doc.fill(circle(-w / 2 + 14 + i * (w - 28) / 5, -h / 2 - 6, 4), '#E9E4EC', lw=2, off=1)
        if drawing:
            drawing(w, h)


def star_lantern(doc, x, y, s=1.0, lit=True, colour='#FFECA8', lw=4):
    """Konatsu's own design: a paper lantern shaped like a star with a wish inside."""
    with doc.G(x, y, s=s):
        if lit:
            doc.glow(0, 0, 210, '#FFF3C4', 0.9)
        d = smooth(star_points(0, 0, 110, 56, 5, -90), closed=True, tension=0.25)
        doc.fill('path d="%s"' % d, colour, lw=lw, off=10, hl=(-34, -40, 16, 24))
        for i in range(5):
            a = math.radians(-90 + i * 72)
            doc.line('M0,0 L%s,%s' % (f(math.cos(a) * 100), f(math.sin(a) * 100)), '#F6C453', 3)
        if lit:
            doc.flat(circle(0, 6, 32), '#FFFDF7', 0.85)
        doc.heart(0, 6, 16, '#EE8FA8', 2.5)


def spark_glow(doc, x, y, r=40):
    doc.glow(x, y, r, '#FFF3C4', 0.95)
    doc.flat(circle(x, y, r * 0.2), '#FFFDF7', 0.95)


def heart_float(doc, rng, n, x0, y0, x1, y1, colours=('#F9C6D0', '#EE8FA8', '#FFFFFF'), avoid=None):
    for _ in range(n):
        x, y, r = rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(8, 16)
        if not clear_of(x, y, avoid):
            continue
        doc.heart(x, y, r, rng.choice(colours), 2.5)


def petals(doc, rng, n, x0, y0, x1, y1, colours=('#F9C6D0', '#FFFFFF'), avoid=None):
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        rot = rng.uniform(0, 180)
        if not clear_of(x, y, avoid):
            continue
        doc.fill('ellipse cx="%s" cy="%s" rx="9" ry="5" transform="rotate(%s,%s,%s)"' % (
            f(x), f(y), f(rot), f(x), f(y)), rng.choice(colours), lw=2, off=1)


def music_notes(doc, rng, n, x0, y0, x1, y1, colour='#FFFFFF', s=1.0, avoid=None):
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        ss = rng.uniform(0.8, 1.3) * s
        if not clear_of(x, y, avoid):
            continue
        with doc.G(x, y, s=ss, rot=rng.uniform(-15, 15)):
            if rng.random() < 0.5:
                doc.fill('ellipse cx="0" cy="20" rx="11" ry="8" transform="rotate(-20)"', colour, lw=3, off=2)
                doc.line('M9,17 L9,-18 Q18,-12 24,-4', INK, 3.5)
            else:
                doc.fill('ellipse cx="0" cy="20" rx="10" ry="7.5" transform="rotate(-20)"', colour, lw=3, off=2)
                doc.fill('ellipse cx="30" cy="14" rx="10" ry="7.5" transform="rotate(-20)"', colour, lw=3, off=2)
                doc.line('M8,18 L8,-16 L38,-22 L38,12', INK, 3.5)


def crowd(doc, y, colour, rng, n=12, w=None, s=1.0):
    """Heads and shoulders of a festival crowd, seen from behind, as soft silhouettes."""
    w = doc.w if w is None else w
    for i in range(n):
        x = (i + 0.5) * w / n + rng.uniform(-12, 12)
        yy = y + rng.uniform(-10, 14)
        with doc.G(x, yy, s=s * rng.uniform(0.9, 1.1)):
            doc.flat('path d="M-46,120 C-46,60 -30,44 0,44 C30,44 46,60 46,120 Z"', colour)
            doc.flat(circle(0, 16, 26), colour)


def tree_house(doc):
    """The old tree house in the garden, as the stills show it: trunk from y 560 to 1240 around x 300,
    foliage from y 60, the house's floor at y 580 and its rail at y 700."""
    doc.fill('path d="M230,1240 C250,1100 250,860 246,560 L350,560 C346,860 350,1100 380,1240 Z"', '#A86B4C', lw=4,
             off=10)
    doc.line('M290,880 C300,940 290,1000 300,1060', '#8A5236', 4)
    doc.text(300, 960, 'H + K', 26, fill='#8A5236', weight=800)
    tree_foliage(doc, 300, 250, 330, 190, '#8CCBA5')
    doc.fill(rect(60, 380, 500, 210, 6), '#C99466', lw=4, off=8)
    for x in range(80, 560, 40):
        doc.line('M%d,390 V580' % x, '#A87A50', 3)
    doc.fill('path d="M30,390 L310,250 L590,390 Z"', '#C9577A', lw=4, off=8)
    doc.fill(rect(250, 430, 110, 150, 6), '#5D4E8C', lw=3.5, off=4)
    doc.fill(rect(30, 580, 560, 36, 6), '#A86B4C', lw=4, off=6)
    for x in (60, 150, 470, 560):
        doc.line('M%d,616 V700' % x, INK, 9)
        doc.line('M%d,616 V700' % x, '#E8D8B4', 5)
    doc.line('M60,700 H560', INK, 9)
    doc.line('M60,700 H560', '#E8D8B4', 5)
    lantern_string(doc, 40, 590, 620, 16, 5, s=0.4)
