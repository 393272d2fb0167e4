"""Small SVG writer in the house style: one ink, one shade per fill, light from the top left.

Everything is measured in screen pixels: a Doc keeps the scale of the group being drawn, so a line
asked for at 3 px is 3 px in the built picture however deep the group sits.
"""
from contextlib import contextmanager
import math

INK = '#5B3E47'
WHITE = '#FFFFFF'

# Base colours with their one shade (about 15 % darker, same hue).
SHADES = {
    '#FFF8EC': '#F2E6CF', '#FFFDF7': '#F1EADB',
    '#F9C6D0': '#EFA9B8', '#EE8FA8': '#D86F8D', '#C9577A': '#A8415F',
    '#FFD9B8': '#F5BC92', '#F7A86E': '#E08A4C',
    '#FFECA8': '#F5D27A', '#F6C453': '#E3A63A', '#E8963C': '#C97A28',
    '#CDEBD9': '#A9D8BD', '#8CCBA5': '#6DB18A', '#5E9E7E': '#4A8266',
    '#CFE8F7': '#A9D0EC', '#8EC1E8': '#6FA5D2', '#6F8FCF': '#5574B5',
    '#E3D6F5': '#C9B6EA', '#A98BD9': '#8C6DC2', '#5D4E8C': '#483B72',
    '#FFE6D6': '#F5C6B2', '#F7A3A8': '#E5868C',
    '#A86B4C': '#8A5236', '#4A3A3F': '#35282C', '#B9AFD6': '#998DBF',
    '#3F4A6B': '#2E3752', '#E9B872': '#CF9A52',
    '#FFFFFF': '#E9E4EC', '#E8D8B4': '#CDB78F',
}

PALETTE = dict(
    ink=INK, cream='#FFF8EC', paper='#FFFDF7', blush='#F9C6D0', rose='#EE8FA8', berry='#C9577A',
    peach='#FFD9B8', apricot='#F7A86E', butter='#FFECA8', gold='#F6C453', amber='#E8963C',
    mint='#CDEBD9', leaf='#8CCBA5', forest='#5E9E7E', sky='#CFE8F7', cornflower='#8EC1E8',
    dusk='#6F8FCF', lavender='#E3D6F5', violet='#A98BD9', night='#5D4E8C', skin='#FFE6D6',
    skinshade='#F5C6B2', cheek='#F7A3A8', white=WHITE, sand='#E8D8B4', navy='#3F4A6B',
)
P = PALETTE


def shade(c):
    c = c.upper()
    if c in SHADES:
        return SHADES[c]
    r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
    return '#%02X%02X%02X' % (round(r * 0.85), round(g * 0.85), round(b * 0.85))


def mix(a, b, t):
    """a blended towards b by t (0..1)."""
    ra, ga, ba = (int(a[i:i + 2], 16) for i in (1, 3, 5))
    rb, gb, bb = (int(b[i:i + 2], 16) for i in (1, 3, 5))
    return '#%02X%02X%02X' % (round(ra + (rb - ra) * t), round(ga + (gb - ga) * t), round(ba + (bb - ba) * t))


def f(v):
    """A number as short as it can be written without losing a hundredth."""
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def pts(points):
    return ' '.join('%s,%s' % (f(x), f(y)) for x, y in points)


def smooth(points, closed=False, tension=0.5):
    """A Catmull-Rom curve through the points as a path 'd'."""
    n = len(points)
    if n < 2:
        return ''
    d = ['M%s,%s' % (f(points[0][0]), f(points[0][1]))]
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = points[(i - 1) % n] if (closed or i > 0) else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (closed or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d.append('C%s,%s %s,%s %s,%s' % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1])))
    if closed:
        d.append('Z')
    return ' '.join(d)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    out = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def sparkle_d(cx, cy, r):
    """The four-pointed twinkle the house uses for sparkles."""
    k = r * 0.28
    return ('M{0},{1} Q{2},{3} {4},{5} Q{2},{6} {0},{7} Q{8},{6} {9},{5} Q{8},{3} {0},{1} Z'
            .format(f(cx), f(cy - r), f(cx + k), f(cy - k), f(cx + r), f(cy), f(cy + k), f(cy + r),
                    f(cx - k), f(cx - r)))


def heart_d(cx, cy, r):
    return ('M{0},{1} C{2},{3} {4},{5} {0},{6} C{7},{5} {8},{3} {0},{1} Z'
            .format(f(cx), f(cy - r * 0.35), f(cx - r * 0.2), f(cy - r * 1.1), f(cx - r * 1.2), f(cy - r * 0.2),
                    f(cy + r * 0.9), f(cx + r * 1.2), f(cx + r * 0.2)))


class Doc:
    """One SVG document. Drawing calls append to the innermost open group."""

    def __init__(self, w, h, comment='', ids='s'):
        self.w, self.h = w, h
        self.comment = comment
        self.defs = []
        self._stack = [[]]
        self._k = [1.0]
        self._n = 0
        self._ids = ids
        self._def_keys = {}

    # -- structure -------------------------------------------------------------------------------
    @property
    def k(self):
        return self._k[-1]

    def px(self, v):
        """v screen pixels in the units of the current group."""
        return v / self.k

    def uid(self, stem=None):
        self._n += 1
        return '%s%d' % (stem or self._ids, self._n)

    def put(self, s):
        self._stack[-1].append(s)

    def define(self, s, key=None):
        """Adds a definition once per key; returns nothing."""
        if key is not None:
            if key in self._def_keys:
                return self._def_keys[key]
            self._def_keys[key] = True
        self.defs.append(s)

    @contextmanager
    def G(self, x=0, y=0, s=1.0, rot=0, flip=False, sy=None, opacity=None, clip=None, extra='', lines=None):
        """A group at (x, y), scaled by s (sy for a separate vertical scale), turned by rot degrees
        about its origin, mirrored left-right when flip is set. Lines keep their pixel widths unless
        lines gives the factor they shrink by (a thumbnail of a whole picture)."""
        sx = -s if flip else s
        syv = s if sy is None else sy
        tf = []
        if x or y:
            tf.append('translate(%s,%s)' % (f(x), f(y)))
        if rot:
            tf.append('rotate(%s)' % f(rot))
        if sx != 1 or syv != 1:
            tf.append('scale(%s,%s)' % (f(sx), f(syv)) if sx != syv else 'scale(%s)' % f(sx))
        self._stack.append([])
        self._k.append(self.k * (min(abs(s), abs(syv)) if lines is None else lines))
        try:
            yield self
        finally:
            items = self._stack.pop()
            self._k.pop()
            attrs = ''
            if tf:
                attrs += ' transform="%s"' % ' '.join(tf)
            if opacity is not None:
                attrs += ' opacity="%s"' % f(opacity)
            if clip:
                attrs += ' clip-path="url(#%s)"' % clip
            if extra:
                attrs += ' ' + extra
            self.put('<g%s>%s</g>' % (attrs, ''.join(items)))

    def clip(self, geom):
        """A clip path from a geometry string such as 'rect x=.. ..'; returns its id."""
        cid = self.uid('c')
        self.defs.append('<clipPath id="%s"><%s/></clipPath>' % (cid, geom))
        return cid

    @contextmanager
    def canvas(self, w, h):
        """Draws a picture made for another canvas size (a crop of a still)."""
        old = self.w, self.h
        self.w, self.h = w, h
        try:
            yield self
        finally:
            self.w, self.h = old

    # -- paints ----------------------------------------------------------------------------------
    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=None):
        """A linear gradient; stops are (offset, colour[, opacity]). Returns 'url(#id)'."""
        gid = self.uid('g')
        units = ''
        if user:
            x1, y1, x2, y2 = user
            units = ' gradientUnits="userSpaceOnUse"'
        body = ''.join('<stop offset="%s" stop-color="%s"%s/>' % (
            f(s[0]), s[1], (' stop-opacity="%s"' % f(s[2])) if len(s) > 2 else '') for s in stops)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), units, body))
        return 'url(#%s)' % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = self.uid('g')
        body = ''.join('<stop offset="%s" stop-color="%s"%s/>' % (
            f(s[0]), s[1], (' stop-opacity="%s"' % f(s[2])) if len(s) > 2 else '') for s in stops)
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>'
                         % (gid, f(cx), f(cy), f(r), body))
        return 'url(#%s)' % gid

    # -- drawing ---------------------------------------------------------------------------------
    def fill(self, geom, base, lw=3, off=6, sh=None, hl=None, stroke=INK, opacity=None, inside=None,
             ox=None, oy=None):
        """A filled shape in the house style: its shade, the base moved up and left (a crescent of
        shade on the lower right), an optional white highlight and the ink outline.
        geom is an element without paint, e.g. 'path d="..."'; hl is (cx, cy, rx, ry) in local units;
        inside, when given, is called to draw more inside the shape's clip."""
        sid = self.uid()
        tag = geom.split(' ', 1)[0]
        self.defs.append('<%s id="%s" %s/><clipPath id="%sc"><use xlink:href="#%s"/></clipPath>'
                         % (tag, sid, geom.split(' ', 1)[1], sid, sid))
        shd = sh or shade(base)
        dx = -(ox if ox is not None else off) / self.k
        dy = -(oy if oy is not None else off) / self.k
        parts = ['<use xlink:href="#%s" fill="%s"/>' % (sid, shd)]
        inner = '<use xlink:href="#%s" fill="%s" transform="translate(%s,%s)"/>' % (sid, base, f(dx), f(dy))
        if hl:
            inner += '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFFFFF" opacity="0.55"/>' % tuple(
                f(v) for v in hl)
        if inside:
            self._stack.append([])
            inside()
            inner += ''.join(self._stack.pop())
        parts.append('<g clip-path="url(#%sc)">%s</g>' % (sid, inner))
        if lw:
            parts.append('<use xlink:href="#%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
                         'stroke-linecap="round"/>' % (sid, stroke, f(lw / self.k)))
        s = ''.join(parts)
        if opacity is not None:
            s = '<g opacity="%s">%s</g>' % (f(opacity), s)
        self.put(s)
        return sid

    def flat(self, geom, fill, opacity=None, stroke=None, lw=0, extra=''):
        """A shape with one paint and an optional outline (glows, shadows, skies)."""
        a = ' fill="%s"' % fill
        if opacity is not None:
            a += ' opacity="%s"' % f(opacity)
        if stroke and lw:
            a += (' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
                  % (stroke, f(lw / self.k)))
        if extra:
            a += ' ' + extra
        self.put('<%s%s/>' % (geom, a))

    def line(self, d, color=INK, lw=3, opacity=None, dash=None):
        a = ''
        if opacity is not None:
            a += ' opacity="%s"' % f(opacity)
        if dash:
            a += ' stroke-dasharray="%s"' % ' '.join(f(v / self.k) for v in dash)
        self.put('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                 'stroke-linejoin="round"%s/>' % (d, color, f(lw / self.k), a))

    def limb(self, points, width, color, lw=3, sh=None, cap=None):
        """A rounded limb or strap along a polyline: ink edge, shade, and the base drawn narrower and
        moved up-left so the shade shows on the lower right. width is in local units."""
        d = 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in points)
        shd = sh or shade(color)
        o = width * 0.12
        stroke = ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                  'stroke-linejoin="round"%s/>')
        self.put(stroke % (d, INK, f(width + 2 * lw / self.k), ''))
        self.put(stroke % (d, shd, f(width), ''))
        self.put(stroke % (d, color, f(width * 0.62), ' transform="translate(%s,%s)"' % (f(-o), f(-o))))

    def text(self, x, y, s, size, fill=INK, outline=None, outline_px=0, weight=800, anchor='middle',
             spacing=None, opacity=None, italic=False):
        esc = s.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
        a = 'x="%s" y="%s" font-family="\'M PLUS 1\'" font-size="%s" font-weight="%d" text-anchor="%s"' % (
            f(x), f(y), f(size), weight, anchor)
        if spacing:
            a += ' letter-spacing="%s"' % f(spacing)
        if italic:
            a += ' font-style="italic"'
        g = ''
        if outline and outline_px:
            g += '<text %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round">%s</text>' % (
                a, outline, outline, f(2 * outline_px / self.k), esc)
        g += '<text %s fill="%s">%s</text>' % (a, fill, esc)
        if opacity is not None:
            g = '<g opacity="%s">%s</g>' % (f(opacity), g)
        self.put(g)

    def shadow(self, cx, cy, rx, ry, opacity=0.16):
        self.flat('ellipse cx="%s" cy="%s" rx="%s" ry="%s"' % (f(cx), f(cy), f(rx), f(ry)), INK, opacity)

    def glow(self, cx, cy, r, color='#FFF3C4', strength=0.9):
        g = self.rad([(0, color, strength), (1, color, 0)])
        self.flat('circle cx="%s" cy="%s" r="%s"' % (f(cx), f(cy), f(r)), g)

    def sparkle(self, cx, cy, r, color='#FFECA8', lw=2.5):
        self.fill('path d="%s"' % sparkle_d(cx, cy, r), color, lw=lw, off=max(1.0, r * self.k * 0.15))

    def heart(self, cx, cy, r, color='#EE8FA8', lw=2.5):
        self.fill('path d="%s"' % heart_d(cx, cy, r), color, lw=lw, off=max(1.5, r * self.k * 0.2))

    # -- output ----------------------------------------------------------------------------------
    def svg(self):
        head = ''
        if self.comment:
            head = '<!-- %s -->\n' % self.comment.replace('--', '-')
        return ('%s<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'width="%d" height="%d" viewBox="0 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n'
                % (head, self.w, self.h, self.w, self.h, ''.join(self.defs), ''.join(self._stack[0])))


def ellipse(cx, cy, rx, ry):
    return 'ellipse cx="%s" cy="%s" rx="%s" ry="%s"' % (f(cx), f(cy), f(rx), f(ry))


def circle(cx, cy, r):
    return 'circle cx="%s" cy="%s" r="%s"' % (f(cx), f(cy), f(r))


def rect(x, y, w, h, r=0):
    return 'rect x="%s" y="%s" width="%s" height="%s"%s' % (
        f(x), f(y), f(w), f(h), (' rx="%s"' % f(r)) if r else '')


def path(d):
    return 'path d="%s"' % d


def poly(points):
    return 'path d="M%s Z"' % ' L'.join('%s,%s' % (f(x), f(y)) for x, y in points)
