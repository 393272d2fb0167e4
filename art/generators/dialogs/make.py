"""Writes the sheets of the settings, restart, review, daily bonus, scratch card and video dialogs (and of the
desktop's test advertisement) in the house style.

Run `python3 art/generators/dialogs/make.py` after changing a drawing here, then build as usual.
Each sheet is one SVG whose frames are nested <svg id="NAME.png"> elements (docs/art.md).
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'stills'))
from svgkit import INK, P, shade, f  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..', 'pictures', 'ccbResources'))


class Sheet:
    def __init__(self, note):
        self.note = note
        self.defs = []
        self.frames = []
        self.n = 0
        self.x = 0
        self.y = 0
        self.row_h = 0
        self.width = 1024

    def uid(self):
        self.n += 1
        return 'd%d' % self.n

    def shaded(self, shape, base, lw=4, dx=-4, dy=-5, highlight=None):
        """A shape (an SVG element without fill) with its shade, its up-left base and an ink line."""
        i = self.uid()
        # The id goes on the shape itself: a clip path may only use a shape, never a group.
        tag_end = shape.index(' ')
        shape = shape[:tag_end] + ' id="%s"' % i + shape[tag_end:]
        self.defs.append('%s<clipPath id="%sc"><use xlink:href="#%s"/></clipPath>' % (shape, i, i))
        out = '<use xlink:href="#%s" fill="%s"/>' % (i, shade(base))
        out += '<g clip-path="url(#%sc)"><use xlink:href="#%s" fill="%s" transform="translate(%s,%s)"/></g>' % (
            i, i, base, f(dx), f(dy))
        if highlight:
            out += highlight
        if lw:
            out += ('<use xlink:href="#%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
                    'stroke-linecap="round"/>' % (i, INK, f(lw)))
        return out

    def frame(self, name, w, h, body):
        if self.x + w > self.width:
            self.x = 0
            self.y += self.row_h + 8
            self.row_h = 0
        self.frames.append('<svg id="%s" x="%d" y="%d" width="%d" height="%d" viewBox="0 0 %d %d" overflow="hidden">%s</svg>'
                           % (name, self.x, self.y, w, h, w, h, body))
        self.x += w + 8
        self.row_h = max(self.row_h, h)

    def write(self, path):
        h = self.y + self.row_h
        text = ('<!-- %s -->\n<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'width="%d" height="%d" viewBox="0 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n'
                % (self.note, self.width, h, self.width, h, ''.join(self.defs), '\n'.join(self.frames)))
        with open(path, 'w', encoding='utf-8') as out:
            out.write(text)


def rrect(x, y, w, h, r):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"/>' % (f(x), f(y), f(w), f(h), f(r))


def sparkle(cx, cy, r, fill, lw=2.5):
    k = r * 0.28
    d = 'M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
        f(cx), f(cy - r), f(cx + k), f(cy - k), f(cx + r), f(cy), f(cx + k), f(cy + k), f(cx), f(cy + r),
        f(cx - k), f(cy + k), f(cx - r), f(cy), f(cx - k), f(cy - k), f(cx), f(cy - r))
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (d, fill, INK, f(lw))


def heart_path(cx, cy, s):
    return ('<path d="M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z"/>' % (
        f(cx), f(cy + 14 * s), f(cx - 18 * s), f(cy + 2 * s), f(cx - 13 * s), f(cy - 15 * s), f(cx), f(cy - 6 * s),
        f(cx + 13 * s), f(cy - 15 * s), f(cx + 18 * s), f(cy + 2 * s), f(cx), f(cy + 14 * s)))


def heart(sh, cx, cy, s, base=P['rose']):
    return sh.shaded(heart_path(cx, cy, s), base, lw=2.5 if s < 1.2 else 3, dx=-2, dy=-2)


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    out = []
    for k in range(n * 2):
        r = ro if k % 2 == 0 else ri
        a = math.radians(rot + k * 180 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def star(sh, cx, cy, ro, base=P['gold'], lw=3):
    p = star_points(cx, cy, ro, ro * 0.48)
    shape = '<path d="M%s Z" stroke-linejoin="round"/>' % ' L'.join('%s,%s' % (f(x), f(y)) for x, y in p)
    return sh.shaded(shape, base, lw=lw, dx=-3, dy=-3)


def pill(sh, w, h, base, pressed=False, deco=''):
    """A pill button: without its title (the title is a label of the scene)."""
    if pressed:
        shape = rrect(3, 7, w - 6, h - 10, (h - 10) / 2)
        hl = '<rect x="%s" y="18" width="%s" height="11" rx="5.5" fill="#FFFFFF" opacity="0.3"/>' % (f(w * 0.12), f(w * 0.5))
        return sh.shaded(shape, base, lw=4, dx=-3, dy=-3, highlight=hl) + deco
    shape = rrect(3, 3, w - 6, h - 6, (h - 6) / 2)
    hl = '<rect x="%s" y="14" width="%s" height="13" rx="6.5" fill="#FFFFFF" opacity="0.5"/>' % (f(w * 0.12), f(w * 0.5))
    return sh.shaded(shape, base, lw=4, dx=-4, dy=-5, highlight=hl) + deco


def spark_face(cx, cy, s=1.0, happy=False):
    """Spark's eyes and cheeks (the field sprite's face)."""
    out = ''
    for ex in (-11, 11):
        x = cx + ex * s
        if happy:
            out += '<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
                f(x - 6 * s), f(cy + 2 * s), f(x), f(cy - 6 * s), f(x + 6 * s), f(cy + 2 * s), INK, f(3.5 * s))
        else:
            out += '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (f(x), f(cy), f(4.6 * s), f(6.4 * s), INK)
            out += '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF"/>' % (f(x - 1.6 * s), f(cy - 2.4 * s), f(1.9 * s))
    for ex in (-20, 20):
        out += '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.8"/>' % (
            f(cx + ex * s), f(cy + 9 * s), f(5.5 * s), f(3.5 * s), P['cheek'])
    out += '<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
        f(cx - 5 * s), f(cy + 10 * s), f(cx), f(cy + 15 * s), f(cx + 5 * s), f(cy + 10 * s), INK, f(2.5 * s))
    return out


def spark(sh, cx, cy, s=1.0, happy=False):
    """Spark, a gold flame drop, centred on its body (cx, cy)."""
    d = 'M%s,%s C%s,%s %s,%s %s,%s A%s,%s 0 0 1 %s,%s C%s,%s %s,%s %s,%s Z' % (
        f(cx + 4 * s), f(cy - 52 * s), f(cx + 26 * s), f(cy - 30 * s), f(cx + 36 * s), f(cy - 12 * s), f(cx + 36 * s),
        f(cy + 6 * s), f(36 * s), f(34 * s), f(cx - 36 * s), f(cy + 6 * s), f(cx - 36 * s), f(cy - 18 * s),
        f(cx - 14 * s), f(cy - 30 * s), f(cx + 4 * s), f(cy - 52 * s))
    body = sh.shaded('<path d="%s"/>' % d, P['gold'], lw=4, dx=-5, dy=-6,
                     highlight='<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFFFFF" opacity="0.55" transform="rotate(-30,%s,%s)"/>'
                     % (f(cx - 18 * s), f(cy - 16 * s), f(7 * s), f(4.5 * s), f(cx - 18 * s), f(cy - 16 * s)))
    shadow = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.16"/>' % (
        f(cx), f(cy + 46 * s), f(30 * s), f(6 * s), INK)
    return shadow + body + spark_face(cx, cy + 10 * s, s, happy)


def arc_arrow(cx, cy, r, a0, a1, color, width=9):
    """A thick ink-lined arc from a0 to a1 (degrees, clockwise on screen) with an arrow head at a1."""
    p0 = (cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0)))
    p1 = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    d = 'M%s,%s A%s,%s 0 %d 1 %s,%s' % (f(p0[0]), f(p0[1]), f(r), f(r), large, f(p1[0]), f(p1[1]))
    out = '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (d, INK, f(width + 6))
    out += '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (d, color, f(width))
    t = math.radians(a1 + 90)  # the direction of travel
    n = math.radians(a1)
    tip = (p1[0] + math.cos(t) * 14, p1[1] + math.sin(t) * 14)
    b1 = (p1[0] + math.cos(n) * 13 - math.cos(t) * 2, p1[1] + math.sin(n) * 13 - math.sin(t) * 2)
    b2 = (p1[0] - math.cos(n) * 13 - math.cos(t) * 2, p1[1] - math.sin(n) * 13 - math.sin(t) * 2)
    out += '<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % (
        f(tip[0]), f(tip[1]), f(b1[0]), f(b1[1]), f(b2[0]), f(b2[1]), color, INK)
    return out


def frame_panel(sh, w, h, accent):
    """The dialog frame of the game (rose border, cream paper, a dotted line, the heart on top), at any size."""
    out = sh.shaded(rrect(6, 10, w - 12, h - 16, 40), P['rose'], lw=5, dx=-5, dy=-6)
    out += sh.shaded(rrect(22, 26, w - 44, h - 48, 28), P['paper'], lw=0, dx=-4, dy=-5)
    out += '<rect x="34" y="38" width="%s" height="%s" rx="20" fill="none" stroke="%s" stroke-width="4" stroke-dasharray="3 12" stroke-linecap="round"/>' % (
        f(w - 68), f(h - 72), accent)
    out += '<path d="M%s,26.4 C%s,12 %s,-5.6 %s,4.8 C%s,-5.6 %s,12 %s,26.4 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (
        f(w / 2), f(w / 2 - 20.8), f(w / 2 - 14.4), f(w / 2), f(w / 2 + 14.4), f(w / 2 + 20.8), f(w / 2), P['rose'], INK)
    out += sparkle(40, 40, 12, P['butter'], 3) + sparkle(w - 40, h - 36, 12, P['butter'], 3)
    return out


def toggle(sh, on):
    """The music and effects switch, 168 x 76: a mint track with the knob right and ON, or a grey one with OFF."""
    w, h = 168, 76
    base = P['leaf'] if on else '#D9D0D3'
    track = sh.shaded(rrect(4, 8, w - 8, h - 16, (h - 16) / 2), base, lw=4, dx=-3, dy=-4)
    kx = w - 38 if on else 38
    knob = sh.shaded('<circle cx="%s" cy="%s" r="27"/>' % (f(kx), f(h / 2)), P['cream'], lw=4, dx=-3, dy=-4,
                     highlight='<ellipse cx="%s" cy="%s" rx="8" ry="5" fill="#FFFFFF" opacity="0.8" transform="rotate(-30,%s,%s)"/>'
                     % (f(kx - 9), f(h / 2 - 10), f(kx - 9), f(h / 2 - 10)))
    if on:
        knob += sparkle(kx, h / 2, 10, P['gold'], 2.5)
    tx = 62 if on else w - 62
    text = '<text x="%s" y="%s" text-anchor="middle" font-family="\'M PLUS 1\'" font-weight="800" font-size="27" fill="%s" stroke="%s" stroke-width="%s" paint-order="stroke" stroke-linejoin="round">%s</text>' % (
        f(tx), f(h / 2 + 10), '#FFFFFF' if on else '#8E7F84', INK if on else '#FFFFFF', 6 if on else 0, 'ON' if on else 'OFF')
    return track + text + knob


def note_icon(sh):
    d = ('<path d="M24,14 L52,8 L52,40 A9,8 0 1 1 46,33 L46,20 L30,24 L30,46 A9,8 0 1 1 24,39 Z"/>')
    return sh.shaded(d, P['cornflower'], lw=3, dx=-2, dy=-3) + sparkle(14, 14, 7, P['butter'], 2)


def bell_icon(sh):
    d = '<path d="M32,8 C46,8 50,20 50,32 C50,40 54,44 56,48 L8,48 C10,44 14,40 14,32 C14,20 18,8 32,8 Z"/>'
    out = sh.shaded('<circle cx="32" cy="53" r="6"/>', P['amber'], lw=3, dx=-1, dy=-1)
    out += sh.shaded(d, P['gold'], lw=3, dx=-3, dy=-3,
                     highlight='<ellipse cx="24" cy="22" rx="4" ry="7" fill="#FFFFFF" opacity="0.55" transform="rotate(20,24,22)"/>')
    out += '<path d="M54,14 Q60,20 58,28 M58,8 Q66,18 63,32" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % INK
    return out


def restart_sheet():
    sh = Sheet('The restart dialog\'s own frames: the two questions\' pictures (Spark starting over, and the ending\'s star), the start-over and cancel buttons (up and pressed).')
    # The ordinary question: Spark inside a circling arrow.
    body = arc_arrow(240, 66, 54, 150, 60 + 360 - 20, P['rose'])
    body += spark(sh, 240, 66, 0.68)
    body += sparkle(150, 36, 11, P['butter']) + sparkle(330, 96, 9, P['blush'])
    sh.frame('restart_confirm.png', 480, 250, body)
    # After a game clear: the ending's star with a ribbon, Spark beside it.
    ribbon = sh.shaded('<path d="M168,92 L148,132 L166,128 L176,146 L196,104 Z M312,92 L332,132 L314,128 L304,146 L284,104 Z"/>',
                       P['rose'], lw=3, dx=-2, dy=-2)
    body = ribbon + star(sh, 240, 68, 62, P['gold'], 4)
    body += spark_face(240, 72, 0.9, happy=True)
    body += sparkle(130, 40, 12, P['butter']) + sparkle(352, 30, 10, P['blush']) + sparkle(360, 108, 8, P['butter'])
    body += heart(sh, 118, 104, 0.7, P['blush'])
    sh.frame('restart_cleared.png', 480, 250, body)
    rose_buttons(sh, 'restart_btn')
    cream_buttons(sh, 'restart_cancel')
    sh.write(os.path.join(ROOT, 'Dialog', 'RestartDialog.sheet.svg'))


def rose_buttons(sh, name):
    """The rose action pill of the small dialogs, up and pressed: <name>.png and <name>_on.png."""
    sh.frame(name + '.png', 240, 88, pill(sh, 240, 88, P['rose']))
    sh.frame(name + '_on.png', 240, 88, pill(sh, 240, 88, P['berry'], pressed=True))


def cream_buttons(sh, name):
    """The cream pill beside it, for the quieter choice, up and pressed."""
    sh.frame(name + '.png', 240, 88, pill(sh, 240, 88, P['cream']))
    sh.frame(name + '_on.png', 240, 88, pill(sh, 240, 88, '#F2E6CF', pressed=True))


def close_buttons(sh, name):
    """The round rose close button with its white cross, up and pressed: <name>.png and <name>_on.png."""
    close = sh.shaded('<circle cx="38" cy="38" r="33"/>', P['rose'], lw=4, dx=-3, dy=-4)
    close += '<path d="M26,26 L50,50 M50,26 L26,50" stroke="%s" stroke-width="11" stroke-linecap="round"/>' % INK
    close += '<path d="M26,26 L50,50 M50,26 L26,50" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>'
    sh.frame(name + '.png', 76, 76, close)
    close_on = sh.shaded('<circle cx="38" cy="39" r="31"/>', P['berry'], lw=4, dx=-2, dy=-2)
    close_on += '<path d="M27,28 L49,50 M49,28 L27,50" stroke="%s" stroke-width="11" stroke-linecap="round"/>' % INK
    close_on += '<path d="M27,28 L49,50 M49,28 L27,50" stroke="#FFF8EC" stroke-width="5" stroke-linecap="round"/>'
    sh.frame(name + '_on.png', 76, 76, close_on)


def setting_sheet():
    sh = Sheet('The settings dialog\'s frames: its tall frame, the title ribbon, the switches ON and OFF (on_bt, off_bt), the row plates and icons, the buttons (up and pressed) and the credits card.')
    sh.frame('setting_back.png', 560, 820, frame_panel(sh, 560, 820, P['sky']))
    rib = sh.shaded('<path d="M40,14 L380,14 L364,43 L380,72 L40,72 L56,43 Z"/>', P['cornflower'], lw=4, dx=-4, dy=-4,
                    highlight='<rect x="70" y="22" width="200" height="9" rx="4.5" fill="#FFFFFF" opacity="0.5"/>')
    rib += sparkle(30, 20, 10, P['butter']) + sparkle(392, 66, 9, P['butter'])
    sh.frame('setting_ribbon.png', 420, 86, rib)
    sh.frame('on_bt.png', 168, 76, toggle(sh, True))
    sh.frame('off_bt.png', 168, 76, toggle(sh, False))
    row = sh.shaded(rrect(3, 3, 474, 90, 26), P['sky'], lw=3, dx=-3, dy=-4)
    sh.frame('setting_row.png', 480, 96, row)
    sh.frame('setting_icon_bgm.png', 64, 64, note_icon(sh))
    sh.frame('setting_icon_se.png', 64, 64, bell_icon(sh))
    sh.frame('setting_btn.png', 400, 80, pill(sh, 400, 80, P['cornflower']))
    sh.frame('setting_btn_on.png', 400, 80, pill(sh, 400, 80, P['dusk'], pressed=True))
    sh.frame('setting_btn_restart.png', 400, 80, pill(sh, 400, 80, P['rose']))
    sh.frame('setting_btn_restart_on.png', 400, 80, pill(sh, 400, 80, P['berry'], pressed=True))
    close_buttons(sh, 'setting_close')
    small = sh.shaded('<circle cx="32" cy="32" r="28"/>', P['cream'], lw=3, dx=-2, dy=-3)
    small += arc_arrow(32, 32, 15, 200, 200 + 280, P['rose'], 5)
    sh.frame('setting_restart_small.png', 64, 64, small)
    bird = sh.shaded('<path d="M10,34 C10,18 24,10 36,14 C42,8 52,8 56,12 C52,14 50,16 50,20 C50,36 38,50 20,50 C14,50 8,48 4,44 C12,44 16,42 20,38 C14,38 10,36 10,34 Z"/>',
                     P['sky'], lw=3, dx=-2, dy=-3)
    bird += '<circle cx="42" cy="20" r="2.8" fill="%s"/>' % INK
    sh.frame('setting_icon_account.png', 60, 60, bird)
    sh.frame('setting_icon_review.png', 60, 60, star(sh, 30, 32, 26, P['gold'], 3))
    sh.frame('setting_icon_credits.png', 60, 60, heart(sh, 30, 32, 1.45, P['blush']) + sparkle(48, 14, 8, P['butter'], 2))
    credits = sh.shaded(rrect(4, 4, 472, 552, 30), P['cream'], lw=3, dx=-3, dy=-4)
    credits += '<rect x="20" y="20" width="440" height="520" rx="20" fill="none" stroke="%s" stroke-width="3" stroke-dasharray="2 10" stroke-linecap="round"/>' % P['blush']
    credits += spark(sh, 240, 78, 0.62, happy=True)
    credits += sparkle(170, 52, 10, P['butter']) + sparkle(312, 44, 8, P['blush']) + sparkle(60, 500, 10, P['butter'])
    credits += heart(sh, 420, 504, 0.7, P['blush'])
    dots = ''.join('<circle cx="%d" cy="14" r="3" fill="%s"/>' % (14 + 14 * i, P['sky']) for i in range(9))
    dots += ''.join('<circle cx="%d" cy="14" r="3" fill="%s"/>' % (250 + 14 * i, P['sky']) for i in range(9))
    sh.frame('setting_divider.png', 380, 28, dots + sparkle(190, 14, 11, P['gold']))
    sh.frame('setting_credits.png', 480, 560, credits)
    sh.write(os.path.join(ROOT, 'SettingDialog', 'Setting.sheet.svg'))


def review_sheet():
    sh = Sheet('The review prompt\'s frames: Spark asking and Spark delighted, the five stars, the answer buttons (up and pressed).')
    body = spark(sh, 90, 92, 0.9)
    body += sh.shaded('<path d="M142,20 C142,10 150,4 164,4 L206,4 C220,4 228,10 228,20 L228,44 C228,54 220,60 206,60 L170,60 L156,74 L158,60 C148,58 142,52 142,44 Z"/>',
                      P['cream'], lw=3, dx=-2, dy=-3)
    body += heart(sh, 185, 32, 0.85, P['rose'])
    sh.frame('review_ask.png', 240, 150, body)
    body = spark(sh, 90, 92, 0.9, happy=True)
    body += heart(sh, 170, 40, 1.1) + heart(sh, 210, 84, 0.7, P['blush']) + sparkle(150, 100, 10, P['butter'])
    body += sparkle(30, 30, 11, P['butter'])
    sh.frame('review_happy.png', 240, 150, body)
    body = ''.join(star(sh, 36 + i * 62, 36, 28, P['gold'], 3) for i in range(5))
    sh.frame('review_stars.png', 320, 72, body)
    rose_buttons(sh, 'review_btn')
    cream_buttons(sh, 'review_btn_plain')
    sh.write(os.path.join(ROOT, 'Dialog', 'ReviewDialog.sheet.svg'))


def ribbon(sh, base, w=420):
    """A title ribbon with notched ends (the title is a label of the scene)."""
    body = sh.shaded('<path d="M40,14 L%s,14 L%s,43 L%s,72 L40,72 L56,43 Z"/>' % (f(w - 40), f(w - 56), f(w - 40)), base,
                     lw=4, dx=-4, dy=-4,
                     highlight='<rect x="70" y="22" width="%s" height="9" rx="4.5" fill="#FFFFFF" opacity="0.5"/>' % f(w * 0.48))
    return body + sparkle(30, 20, 10, P['butter']) + sparkle(w - 28, 66, 9, P['butter'])


def wish_stone(sh, cx, cy, s=1.0):
    """A wish stone: a faceted gold drop with a twinkle."""
    d = '<path d="M%s,%s L%s,%s L%s,%s L%s,%s Z" stroke-linejoin="round"/>' % (
        f(cx), f(cy - 30 * s), f(cx + 24 * s), f(cy - 4 * s), f(cx), f(cy + 30 * s), f(cx - 24 * s), f(cy - 4 * s))
    out = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.16"/>' % (f(cx), f(cy + 36 * s), f(20 * s), f(4.5 * s), INK)
    out += sh.shaded(d, P['gold'], lw=3.5 if s >= 0.8 else 3, dx=-4 * s, dy=-5 * s,
                     highlight='<path d="M%s,%s L%s,%s L%s,%s Z" fill="#FFFFFF" opacity="0.55"/>' % (
                         f(cx - 3 * s), f(cy - 20 * s), f(cx - 14 * s), f(cy - 5 * s), f(cx - 4 * s), f(cy - 6 * s)))
    out += '<path d="M%s,%s L%s,%s L%s,%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round" opacity="0.6"/>' % (
        f(cx - 24 * s), f(cy - 4 * s), f(cx), f(cy + 4 * s), f(cx + 24 * s), f(cy - 4 * s), P['amber'], f(2.5 * s))
    return out + sparkle(cx + 20 * s, cy - 24 * s, 8 * s, P['butter'], 2)


def mope_bell(sh, cx, cy, s=1.0):
    """The Mope Bell: a gold hand bell with a rose bow."""
    def t(x, y):
        return '%s,%s' % (f(cx + x * s), f(cy + y * s))
    out = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.16"/>' % (f(cx), f(cy + 40 * s), f(30 * s), f(5 * s), INK)
    out += sh.shaded('<circle cx="%s" cy="%s" r="%s"/>' % (f(cx), f(cy + 30 * s), f(8 * s)), P['amber'], lw=3, dx=-1, dy=-1)
    out += sh.shaded('<path d="M%s C%s %s %s C%s %s %s L%s C%s %s %s Z"/>' % (
        t(0, -30), t(20, -30), t(26, -14), t(26, 2), t(26, 12), t(32, 18), t(36, 24), t(-36, 24), t(-32, 18), t(-26, 12), t(-26, 2)),
        P['gold'], lw=3.5, dx=-4 * s, dy=-4 * s,
        highlight='<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFFFFF" opacity="0.55" transform="rotate(20,%s,%s)"/>' % (
            f(cx - 12 * s), f(cy - 10 * s), f(5 * s), f(10 * s), f(cx - 12 * s), f(cy - 10 * s)))
    bow = '<path d="M%s L%s L%s Z M%s L%s L%s Z"/>' % (t(0, -32), t(-18, -44), t(-16, -24), t(0, -32), t(18, -44), t(16, -24))
    out += sh.shaded(bow, P['rose'], lw=3, dx=-2, dy=-2)
    out += sh.shaded('<circle cx="%s" cy="%s" r="%s"/>' % (f(cx), f(cy - 32 * s), f(6 * s)), P['berry'], lw=3, dx=-1, dy=-1)
    return out


def count_badge(sh, w, text, base):
    body = sh.shaded(rrect(3, 3, w - 6, 38, 19), base, lw=3, dx=-2, dy=-3)
    body += ('<text x="%s" y="32" text-anchor="middle" font-family="\'M PLUS 1\'" font-weight="800" font-size="28" '
             'fill="#FFFFFF" stroke="%s" stroke-width="7" paint-order="stroke" stroke-linejoin="round">%s</text>') % (f(w / 2), INK, text)
    return body


def daily_bonus_sheet():
    sh = Sheet('The daily bonus dialog\'s frames: today\'s present with the Mope Bell, the title ribbon, the thank-you button (up and pressed).')
    box = sh.shaded(rrect(92, 120, 136, 92, 12), P['blush'], lw=4, dx=-4, dy=-5)
    box += sh.shaded(rrect(80, 100, 160, 34, 10), P['rose'], lw=4, dx=-3, dy=-4)
    box += sh.shaded('<rect x="148" y="100" width="24" height="112"/>', P['butter'], lw=3, dx=-2, dy=-2)
    body = mope_bell(sh, 160, 56, 1.05) + box
    body += sparkle(56, 40, 14, P['butter'], 3) + sparkle(262, 66, 11, P['blush']) + sparkle(250, 18, 9, P['butter'])
    body += sparkle(42, 150, 9, P['blush']) + heart(sh, 272, 160, 0.7, P['blush'])
    sh.frame('daily_gift.png', 320, 220, body)
    sh.frame('daily_ribbon.png', 420, 86, ribbon(sh, P['apricot']))
    sh.frame('daily_btn.png', 240, 88, pill(sh, 240, 88, P['leaf']))
    sh.frame('daily_btn_on.png', 240, 88, pill(sh, 240, 88, P['forest'], pressed=True))
    sh.write(os.path.join(ROOT, 'Dialog', 'DailyBonusDialog.sheet.svg'))


def scratch_sheet():
    sh = Sheet('The scratch card\'s frames: the card, its title ribbon, the six slots and the foil that covers them, the prizes (one wish stone, ten, the Mope Bell) with their count badges, the result plate and the close button (up and pressed).')
    sh.frame('scratch_back.png', 600, 780, frame_panel(sh, 600, 780, P['violet']))
    sh.frame('scratch_ribbon.png', 420, 86, ribbon(sh, P['violet']))
    slot = sh.shaded(rrect(3, 3, 162, 162, 24), P['cream'], lw=3, dx=3, dy=4)
    slot += '<rect x="12" y="12" width="144" height="144" rx="18" fill="none" stroke="%s" stroke-width="2.5" stroke-dasharray="2 9" stroke-linecap="round"/>' % P['blush']
    sh.frame('scratch_slot.png', 168, 168, slot)
    # The foil is opaque to its edges: the card cuts it into cells the finger clears.
    foil = '<rect x="0" y="0" width="148" height="148" fill="%s"/>' % '#B7AFCF'
    foil += ''.join('<path d="M%d,-4 L%d,152" stroke="#CFC8E3" stroke-width="10" opacity="0.8"/>' % (x, x - 60) for x in range(0, 260, 28))
    foil += '<rect x="2" y="2" width="144" height="144" fill="none" stroke="%s" stroke-width="4"/>' % '#8F86AE'
    foil += ('<text x="74" y="102" text-anchor="middle" font-family="\'M PLUS 1\'" font-weight="800" font-size="76" '
             'fill="#FFFDF7" stroke="%s" stroke-width="9" paint-order="stroke" stroke-linejoin="round">?</text>') % P['night']
    foil += sparkle(28, 28, 10, '#FFFFFF', 2) + sparkle(122, 120, 8, '#FFFFFF', 2) + sparkle(120, 30, 6, P['butter'], 2)
    sh.frame('scratch_foil.png', 148, 148, foil)
    sh.frame('scratch_item00.png', 120, 120, wish_stone(sh, 60, 54, 1.2))
    heap = wish_stone(sh, 36, 70, 0.8) + wish_stone(sh, 84, 70, 0.8) + wish_stone(sh, 60, 44, 0.9)
    sh.frame('scratch_item10.png', 120, 120, heap)
    sh.frame('scratch_item_bell.png', 120, 120, mope_bell(sh, 60, 62, 1.15))
    sh.frame('scratch_1.png', 64, 44, count_badge(sh, 64, '×1', P['rose']))
    sh.frame('scratch_10.png', 84, 44, count_badge(sh, 84, '×10', P['rose']))
    # Wide enough to cover the six slots when the prize shows.
    plate = sh.shaded(rrect(4, 4, 552, 364, 36), P['paper'], lw=4, dx=-4, dy=-5)
    plate += '<rect x="20" y="20" width="520" height="332" rx="26" fill="none" stroke="%s" stroke-width="3" stroke-dasharray="2 10" stroke-linecap="round"/>' % P['gold']
    plate += ''.join(sparkle(x, y, r, c) for x, y, r, c in ((44, 44, 13, P['butter']), (516, 46, 11, P['blush']),
                                                              (40, 326, 10, P['blush']), (520, 324, 13, P['butter'])))
    sh.frame('scratch_result.png', 560, 372, plate)
    rose_buttons(sh, 'scratch_btn')
    os.makedirs(os.path.join(ROOT, 'Scratch'), exist_ok=True)
    sh.write(os.path.join(ROOT, 'Scratch', 'Scratch.sheet.svg'))


def screen(sh, w, h, base, inner):
    """A little television: a rounded set with a screen, two feet and an aerial."""
    out = '<path d="M%s,18 L%s,2 M%s,18 L%s,4" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
        f(w / 2 - 6), f(w / 2 - 26), f(w / 2 + 6), f(w / 2 + 24), INK)
    out += sparkle(w / 2 - 28, 6, 7, P['butter'], 2) + sparkle(w / 2 + 26, 8, 6, P['blush'], 2)
    out += sh.shaded(rrect(w * 0.22, h - 22, 18, 18, 6), P['berry'], lw=3, dx=-1, dy=-2)
    out += sh.shaded(rrect(w * 0.78 - 18, h - 22, 18, 18, 6), P['berry'], lw=3, dx=-1, dy=-2)
    out += sh.shaded(rrect(4, 18, w - 8, h - 38, 26), base, lw=4, dx=-4, dy=-5)
    out += sh.shaded(rrect(20, 32, w - 40, h - 66, 16), P['night'], lw=3, dx=-3, dy=-4)
    return out + inner


def video_sheet():
    sh = Sheet('The video dialog\'s frames: Spark\'s little television with its play sign, the ten wish stones of the present, the watch and close buttons (up and pressed).')
    w, h = 300, 220
    inner = '<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (
        f(w / 2 - 22), f(h / 2 - 38), f(w / 2 + 34), f(h / 2 - 8), f(w / 2 - 22), f(h / 2 + 22), P['cream'], INK)
    inner += sparkle(60, 60, 9, '#FFFFFF', 2) + sparkle(236, 140, 7, P['butter'], 2)
    body = screen(sh, w, h, P['rose'], inner)
    body += spark(sh, 262, 170, 0.5, happy=True)
    sh.frame('video_tv.png', w, h, body)
    heap = ''.join(wish_stone(sh, x, y, 0.72) for x, y in (
        (60, 132), (110, 140), (160, 134), (210, 140), (260, 132), (84, 92), (134, 98), (184, 94), (234, 98), (160, 56)))
    heap += sparkle(24, 40, 12, P['butter'], 3) + sparkle(296, 56, 10, P['blush']) + heart(sh, 300, 150, 0.6, P['blush'])
    sh.frame('video_present.png', 320, 180, heap)
    rose_buttons(sh, 'video_btn')
    cream_buttons(sh, 'video_btn_plain')
    sh.write(os.path.join(ROOT, 'Dialog', 'VideoDialog.sheet.svg'))


def test_ad_sheet():
    sh = Sheet('The desktop\'s test advertisement: its test card, the close button (up and pressed) and its two plain buttons.')
    w, h = 440, 300
    bars = [P['cream'], P['butter'], P['sky'], P['leaf'], P['violet'], P['rose'], P['cornflower']]
    bw = (w - 40) / len(bars)
    inner = ''.join('<rect x="%s" y="32" width="%s" height="%s" fill="%s"/>' % (f(20 + i * bw), f(bw + 0.5), f(h - 66 - 40), c)
                    for i, c in enumerate(bars))
    inner += '<rect x="20" y="%s" width="%s" height="40" fill="%s"/>' % (f(h - 74), f(w - 40), P['navy'])
    inner += '<circle cx="%s" cy="%s" r="62" fill="none" stroke="#FFFFFF" stroke-width="6" opacity="0.85"/>' % (f(w / 2), f(h / 2 - 14))
    inner += '<path d="M%s,%s L%s,%s L%s,%s Z" fill="#FFFFFF" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (
        f(w / 2 - 20), f(h / 2 - 48), f(w / 2 + 30), f(h / 2 - 14), f(w / 2 - 20), f(h / 2 + 20), INK)
    sh.frame('testad_card.png', w, h, screen(sh, w, h, P['sand'], inner))
    close = sh.shaded('<circle cx="38" cy="38" r="33"/>', P['cream'], lw=4, dx=-3, dy=-4)
    close += '<path d="M26,26 L50,50 M50,26 L26,50" stroke="%s" stroke-width="9" stroke-linecap="round"/>' % INK
    sh.frame('testad_close.png', 76, 76, close)
    close_on = sh.shaded('<circle cx="38" cy="39" r="31"/>', '#F2E6CF', lw=4, dx=-2, dy=-2)
    close_on += '<path d="M27,28 L49,50 M49,28 L27,50" stroke="%s" stroke-width="9" stroke-linecap="round"/>' % INK
    sh.frame('testad_close_on.png', 76, 76, close_on)
    sh.frame('testad_btn.png', 380, 72, pill(sh, 380, 72, P['sand']))
    sh.frame('testad_btn_on.png', 380, 72, pill(sh, 380, 72, '#CDB78F', pressed=True))
    sh.frame('testad_bar.png', 400, 24, '<rect x="2" y="2" width="396" height="20" rx="10" fill="%s" stroke="%s" stroke-width="3"/>' % (P['gold'], INK))
    os.makedirs(os.path.join(ROOT, 'Ads'), exist_ok=True)
    sh.write(os.path.join(ROOT, 'Ads', 'TestAdvertisement.sheet.svg'))


if __name__ == '__main__':
    os.makedirs(os.path.join(ROOT, 'SettingDialog'), exist_ok=True)
    restart_sheet()
    setting_sheet()
    review_sheet()
    daily_bonus_sheet()
    scratch_sheet()
    video_sheet()
    test_ad_sheet()
