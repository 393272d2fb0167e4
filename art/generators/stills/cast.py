"""The cast, taken from their portraits so every picture shows the same faces.

The heads (hair, face, ears, neck) and the face parts come straight from the portrait sources under
art/pictures/ccbResources/TextBox/Characters; only the bodies are drawn here, in poses. All cast
drawing works in portrait units: the 440 x 760 body picture, eyes centred at (220, 262).
"""
import os
import re
import xml.etree.ElementTree as ET

from svgkit import INK, P, f, mix, shade, smooth

NS = '{http://www.w3.org/2000/svg}'
XL = '{http://www.w3.org/1999/xlink}href'
ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..', 'pictures', 'ccbResources',
                                     'TextBox', 'Characters'))

# who: portrait sources by outfit, the face-part sheet and its frame prefix, colours.
CAST = {
    'konatsu': dict(bodies={'uniform': 'konatsu/conatu_body_01', 'summer': 'konatsu/conatu_body_02',
                            'yukata': 'konatsu/conatu_body_03'},
                    sheet='konatsu/konatsu', prefix='conatu', hair='#A86B4C', eye='#E8963C'),
    'haruto': dict(bodies={'uniform': 'haruto/haruto_body_01', 'baseball': 'haruto/haruto_body_02',
                           'yukata': 'haruto/haruto_body_03'},
                   sheet='haruto/haruto', prefix='haruto', hair='#4A3A3F', eye='#A86B4C'),
    'haruka': dict(bodies={'uniform': 'haruka/haruka_body_01', 'recital': 'haruka/haruka_body_02'},
                   sheet='haruka/haruka', prefix='haruka', hair='#B9AFD6', eye='#A98BD9'),
    'takaharu': dict(bodies={'uniform': 'harutaka/taka_body_01', 'apron': 'harutaka/taka_body_02'},
                     sheet='harutaka/harutaka', prefix='taka', hair='#3F4A6B', eye='#6F8FCF'),
    # Yua's portrait is one picture with her face in it; her expressions reuse Konatsu's parts
    # in her own colours.
    'yua': dict(bodies={'uniform': 'yua/yua'}, sheet='konatsu/konatsu', prefix='conatu', hair='#E9B872',
                eye='#8CCBA5', recolour={'#E8963C': '#8CCBA5', '#8A5236': '#CF9A52'}),
    # The art teacher: a plum bun with a brush through it and round glasses, all part of her head.
    'teacher': dict(bodies={'cardigan': 'teacher/teacher_body_01'}, sheet='teacher/teacher', prefix='teacher',
                    hair='#8B5A7C', eye='#C9577A'),
}

_num = re.compile(r'-?\d+(?:\.\d+)?')


def _max_y(el, defs):
    """The lowest point of an element (enough to tell the head from the clothes)."""
    tag = el.tag.replace(NS, '')
    if tag == 'use':
        return _max_y(defs[el.get(XL)[1:]], defs)
    if tag == 'g':
        cp = el.get('clip-path')
        if cp:
            return _max_y(defs[cp[5:-1].rstrip('c')], defs) if cp[5:-1].rstrip('c') in defs else 0
        return max([_max_y(c, defs) for c in el] or [0])
    if tag == 'circle':
        return float(el.get('cy')) + float(el.get('r'))
    if tag == 'ellipse':
        return float(el.get('cy')) + float(el.get('ry'))
    if tag == 'rect':
        return float(el.get('y')) + float(el.get('height'))
    if tag == 'text':
        return float(el.get('y'))
    if tag == 'path':
        d = el.get('d')
        ys, cmd, vals = [], None, []
        for tok in re.findall(r'[MLCQHVZmlcqhvz]|-?\d+(?:\.\d+)?', d):
            if tok.isalpha():
                cmd = tok
                continue
            vals.append(float(tok))
            if cmd in 'MLCQ' and len(vals) == 2:
                ys.append(vals[1])
                vals = []
            elif cmd == 'V':
                ys.append(vals[0])
                vals = []
            elif cmd == 'H':
                vals = []
            elif cmd and cmd.islower():
                vals = []
        return max(ys or [0])
    return 0


class Source:
    """One portrait file: its definitions and its elements split into head and clothes."""

    def __init__(self, rel, pfx):
        self.pfx = pfx
        root = ET.parse(os.path.join(ROOT, rel + '.png.svg')).getroot()
        defs_el = root.find(NS + 'defs')
        self.defs = {e.get('id'): e for e in defs_el if e.tag != NS + 'clipPath'}
        self.def_nodes = [e for e in defs_el if e.get('id') != 'waist']
        els = []
        # The portrait is the body picture's top 760; the clothes it carries on below are not read.
        portrait = next((e for e in root if e.get('id') == 'portrait'), None)
        for e in (root if portrait is None else portrait):
            tag = e.tag.replace(NS, '')
            if tag == 'defs':
                continue
            # The baked-in face of a whole picture (Yua) is replaced by face parts.
            if tag == 'g' and e.get('clip-path') is None and e.get('transform', '').startswith('translate'):
                continue
            els.append(e)
        lows = [_max_y(e, self.defs) for e in els]
        clothes = [i for i, y in enumerate(lows) if y > 458]
        first, last = (clothes[0], clothes[-1]) if clothes else (len(els), len(els) - 1)
        self.back = els[:first]
        self.clothes = els[first:last + 1]
        self.front = els[last + 1:]
        self.all = els


_sources = {}


def source(who, outfit):
    key = (who, outfit)
    if key not in _sources:
        _sources[key] = Source(CAST[who]['bodies'][outfit], 'p%d_' % len(_sources))
    return _sources[key]


class Parts:
    """The face parts of a character sheet, by frame name."""

    def __init__(self, rel):
        root = ET.parse(os.path.join(ROOT, rel + '.sheet.svg')).getroot()
        self.frames = {}
        for e in root:
            if e.tag == NS + 'svg' and e.get('id'):
                self.frames[e.get('id')] = list(e)


_parts = {}


def parts(who):
    rel = CAST[who]['sheet']
    if rel not in _parts:
        _parts[rel] = Parts(rel)
    return _parts[rel]


def _min_px(w):
    if w >= 5.5:
        return 3.0
    if w >= 3.5:
        return 2.5
    return 2.0


def serialize(el, k, pfx='', recolour=None, drop=None):
    """An element as text, its ids prefixed, strokes kept readable at the scale k it is shown at."""
    tag = el.tag.replace(NS, '')
    if drop and drop(el):
        return ''
    attrs = []
    for name, v in el.attrib.items():
        if name == XL:
            name = 'xlink:href'
            v = '#' + pfx + v[1:]
        elif name == 'id':
            v = pfx + v
        elif name == 'clip-path':
            v = 'url(#' + pfx + v[5:]
        elif name == 'stroke-width':
            w = float(v)
            v = f(max(w * k, _min_px(w)) / k)
        elif name == 'transform' and el.tag == NS + 'use' and v.startswith('translate'):
            nums = [float(n) for n in _num.findall(v)]
            big = max(abs(n) for n in nums) if nums else 0
            if big and big * k < 2.0:
                nums = [n * 2.0 / (big * k) for n in nums]
            v = 'translate(%s)' % ','.join(f(n) for n in nums)
        elif name in ('fill', 'stroke') and recolour and v.upper() in recolour:
            v = recolour[v.upper()]
        attrs.append('%s="%s"' % (name, v.replace('"', '&quot;')))
    inner = ''.join(serialize(c, k, pfx, recolour, drop) for c in el)
    text = (el.text or '').strip()
    a = (' ' + ' '.join(attrs)) if attrs else ''
    if inner or text:
        return '<%s%s>%s%s</%s>' % (tag, a, text, inner, tag)
    return '<%s%s/>' % (tag, a)


def _define_source(doc, src):
    if ('src', src.pfx) in doc._def_keys:
        return
    doc._def_keys[('src', src.pfx)] = True
    for d in src.def_nodes:
        doc.defs.append(serialize(d, 1.0, src.pfx))


# Expressions: (eyes, brows, mouth, extras). Numbers are the sheet's frames; names are drawn here.
EXPR = {
    'calm': ('01', '01', '01', ()),
    'smile': ('01', '02', '01', ()),
    'grin': ('01', '02', '02', ()),
    'happy': ('02', '02', '02', ()),
    'joy': ('02', '02', '01', ('blush',)),
    'blush': ('soft', '01', '01', ('etc01',)),
    'tender': ('soft', '02', '01', ('blush',)),
    'shy': ('soft', '03', 'small', ('etc01',)),
    'surprised': ('04', '04', '04', ()),
    'flustered': ('04', '03', '05', ('etc01', 'etc02')),
    'teary': ('02', '03', '02', ('tears', 'blush')),
    'moved': ('soft', '03', 'small', ('tears', 'blush')),
    'pout': ('05', '05', '05', ()),
    'sleep': ('closed', '01', 'small', ()),
    'peace': ('closed', '02', '01', ('blush',)),
    'dream': ('closed', '02', '01', ()),
    'focus': ('soft', '05', 'line', ()),
    'sparkle': ('04', '02', '02', ('etc03',)),
    'wink': ('wink', '02', '02', ()),
    'sad': ('03', '03', '03', ()),
}


def _custom_eyes(kind, eye):
    lid = ('<path d="%s" fill="none" stroke="' + INK +
           '" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>')
    out = ''
    for cx in (58, 162):
        if kind == 'closed' or (kind == 'wink' and cx == 162):
            out += lid % ('M%d,48 Q%d,64 %d,48' % (cx - 22, cx, cx + 22))
            sgn = -1 if cx < 110 else 1
            out += ('<path d="M%d,50 l%d,-6" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>'
                    % (cx + sgn * 22, sgn * 7, INK))
        else:
            out += ('<ellipse cx="%d" cy="50" rx="20" ry="24" fill="#FFFFFF"/>'
                    '<ellipse cx="%d" cy="52" rx="16.6" ry="22.1" fill="%s"/>'
                    '<ellipse cx="%d" cy="41.6" rx="16.6" ry="12" fill="%s" opacity="0.35"/>'
                    '<ellipse cx="%d" cy="53" rx="7.5" ry="11" fill="%s"/>'
                    '<circle cx="%d" cy="42" r="6" fill="#FFFFFF"/><circle cx="%d" cy="59" r="2.6" fill="#FFFFFF"/>'
                    % (cx, cx, eye, cx, INK, cx, INK, cx - 6, cx + 6))
            out += lid % ('M%d,34 Q%d,18 %d,34' % (cx - 24, cx, cx + 24))
    return out


def _custom_mouth(kind):
    if kind == 'small':
        return ('<path d="M38,27 Q45,33 52,27" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % INK)
    if kind == 'line':
        return ('<path d="M36,29 Q45,31 54,29" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % INK)
    return ''


def face(doc, who, expr):
    """The face parts of an expression, drawn in portrait units at their centres."""
    eyes, brows, mouth, extras = EXPR[expr] if isinstance(expr, str) else expr
    c = CAST[who]
    pr = parts(who)
    pre = c['prefix']
    rec = c.get('recolour')
    k = doc.k

    def frame(name, dx, dy, drop=None):
        els = pr.frames.get('%s_%s.png' % (pre, name))
        if els is None:
            raise KeyError('%s has no face part %s' % (who, name))
        body = ''.join(serialize(e, k, '', rec, drop) for e in els)
        doc.put('<g transform="translate(%d,%d)">%s</g>' % (dx, dy, body))

    if eyes in ('closed', 'wink'):
        doc.put('<g transform="translate(110,212)">%s</g>' % _custom_eyes(eyes, c['eye']))
    elif eyes == 'soft':
        # The sad eyes' lowered lids without the tear: a tender, half-closed look.
        frame('me_03', 110, 212, drop=lambda e: e.get('fill') == '#CFE8F7')
    else:
        frame('me_' + eyes, 110, 212)
    frame('mayu_' + brows, 110, 181)
    if mouth in ('small', 'line'):
        doc.put('<g transform="translate(175,306)">%s</g>' % _custom_mouth(mouth))
    else:
        frame('kuchi_' + mouth, 175, 306)
    for x in extras:
        if x == 'blush':
            for cx in (150, 290):
                doc.put('<ellipse cx="%d" cy="308" rx="28" ry="13" fill="#F7A3A8" opacity="0.75"/>' % cx)
        elif x == 'tears':
            for cx, sgn in ((142, -1), (298, 1)):
                doc.put('<path d="M%d,280 q%d,20 0,28 q%d,-8 0,-28 Z" fill="#CFE8F7" stroke="%s" stroke-width="%s" '
                        'stroke-linejoin="round"/>' % (cx, -9 * sgn, 9 * sgn, INK, f(max(3 * k, 2.0) / k)))
                doc.put('<circle cx="%d" cy="322" r="5" fill="#CFE8F7" stroke="%s" stroke-width="%s"/>'
                        % (cx + sgn * 6, INK, f(max(2.5 * k, 2.0) / k)))
        else:
            frame(x, 70, 162)


def head(doc, who, outfit='uniform', expr='calm', part='all'):
    """The head of a portrait (part 'back': hair behind the body; 'front': neck, face and hair in
    front; 'all': both), in portrait units, with the face of an expression."""
    src = source(who, outfit)
    _define_source(doc, src)
    k = doc.k
    if part in ('back', 'all'):
        doc.put(''.join(serialize(e, k, src.pfx) for e in src.back))
    if part in ('front', 'all'):
        doc.put(''.join(serialize(e, k, src.pfx) for e in src.front))
        face(doc, who, expr)


def bust(doc, who, outfit='uniform', expr='calm'):
    """The whole portrait (head to waist) with an expression, in portrait units."""
    src = source(who, outfit)
    _define_source(doc, src)
    k = doc.k
    doc.put(''.join(serialize(e, k, src.pfx) for e in src.all))
    face(doc, who, expr)


# ---------------------------------------------------------------------------------------------
# Bodies in poses. Portrait units; the head's neck ends at y 456, the figure stands on y ~1250.

SKIN = P['skin']

OUTFITS = {
    # top colour, bottom kind and colour, sleeves, details
    ('konatsu', 'uniform'): dict(top='#FFFFFF', collar='#3F4A6B', ribbon='#EE8FA8', skirt='#3F4A6B', sleeve='short',
                                 legs='skin', socks='#FFFFFF', shoes='#8A5236', kind='sailor'),
    ('yua', 'uniform'): dict(top='#FFFFFF', collar='#3F4A6B', ribbon='#EE8FA8', skirt='#3F4A6B', sleeve='short',
                             legs='skin', socks='#FFFFFF', shoes='#8A5236', kind='sailor'),
    ('konatsu', 'summer'): dict(top='#FFD9B8', skirt='#CDEBD9', sleeve='short', legs='skin', socks=None,
                                shoes='#F7A86E', kind='pinafore'),
    ('konatsu', 'yukata'): dict(top='#E3D6F5', obi='#EE8FA8', pattern='#EE8FA8', sleeve='yukata', kind='yukata',
                                shoes='#C9577A'),
    ('haruto', 'uniform'): dict(top='#3F4A6B', shirt='#FFFFFF', tie='#C9577A', pants='#3F4A6B', sleeve='long',
                                kind='blazer', shoes='#4A3A3F'),
    ('haruka', 'uniform'): dict(top='#3F4A6B', shirt='#FFFFFF', tie='#C9577A', pants='#3F4A6B', sleeve='long',
                                kind='blazer', shoes='#4A3A3F'),
    ('takaharu', 'uniform'): dict(top='#3F4A6B', shirt='#FFFFFF', tie='#C9577A', pants='#3F4A6B', sleeve='long',
                                  kind='blazer', shoes='#4A3A3F'),
    ('haruto', 'baseball'): dict(top='#FFFFFF', piping='#6F8FCF', pants='#FFFFFF', sleeve='short', kind='jersey',
                                 shoes='#3F4A6B'),
    ('haruto', 'yukata'): dict(top='#3F4A6B', obi='#E8D8B4', pattern='#8EC1E8', sleeve='yukata', kind='yukata',
                               shoes='#A86B4C'),
    ('haruka', 'recital'): dict(top='#4A3A3F', shirt='#FFFFFF', tie='#A98BD9', pants='#4A3A3F', sleeve='long',
                                kind='blazer', shoes='#35282C', bow=True),
    ('teacher', 'cardigan'): dict(top='#F6C453', top_sh='#DDA93E', shirt='#FFFFFF', skirt='#A98BD9', sleeve='long',
                                  legs='skin', shoes='#4A3A3F', kind='cardigan'),
    ('takaharu', 'apron'): dict(top='#CFE8F7', apron='#E8D8B4', pants='#3F4A6B', sleeve='rolled', kind='apron',
                                shoes='#4A3A3F'),
}


def _torso_d(w_sh=104, w_waist=76, y_top=456, y_waist=690, y_hip=770):
    cx = 220
    return ('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % tuple(f(v) for v in (
        cx - 40, y_top, cx - w_sh - 6, y_top + 8, cx - w_sh, y_top + 50, cx - w_sh + 8, y_waist - 120,
        cx - w_waist, y_waist, cx - w_waist - 6, y_hip, cx, y_hip + 12, cx + w_waist + 6, y_hip,
        cx + w_waist, y_waist, cx + w_sh - 8, y_waist - 120, cx + w_sh, y_top + 50)) +
            ' Q%s,%s %s,%s Z' % (f(cx + w_sh + 6), f(y_top + 8), f(cx + 40), f(y_top)))


SHOULDER_L = (128, 500)
SHOULDER_R = (312, 500)
HIP_L = (186, 770)
HIP_R = (254, 770)

STAND = dict(arms=([(128, 500), (112, 630), (120, 750)], [(312, 500), (328, 630), (320, 750)]),
             legs=([(190, 770), (186, 1000), (184, 1215)], [(250, 770), (254, 1000), (256, 1215)]))


def _arm(doc, o, pts_, who):
    kind = o.get('sleeve', 'long')
    top = o['top']
    w = 50
    if kind == 'yukata':
        # The wide yukata sleeve hangs from the forearm like a pocket.
        (sx, sy), (ex, ey), (hx, hy) = pts_
        wx, wy = ex + (hx - ex) * 0.5, ey + (hy - ey) * 0.5
        doc.limb([(wx, wy), (hx, hy)], 40, SKIN, lw=3)
        low = max(ey, wy) + 120
        d = smooth([(sx, sy - 30), (ex, ey - 26), (wx, wy - 24), (wx + (wx - ex) * 0.1, wy + 40),
                    ((wx + ex) / 2, low), (ex - (wx - ex) * 0.2, low - 6), (sx, sy + 70)], closed=True, tension=0.35)
        doc.fill('path d="%s"' % d, top, lw=3, off=6, sh=shade(top))
        doc.line('M%s,%s Q%s,%s %s,%s' % (f(ex), f(ey + 20), f((wx + ex) / 2), f(low - 30), f(wx), f(wy + 30)),
                 shade(top), 3)
        _pattern_dots(doc, d, o.get('pattern'), [((ex + wx) / 2, low - 50)])
    elif kind == 'long':
        doc.limb(pts_, w, top, lw=3, sh=o.get('top_sh'))
        doc.fill('circle cx="%s" cy="%s" r="9"' % (f(pts_[2][0]), f(pts_[2][1])), o.get('shirt', '#FFFFFF'), lw=0)
    elif kind == 'rolled':
        doc.limb(pts_[:2], w, top, lw=3)
        doc.limb([pts_[1], pts_[2]], 40, SKIN, lw=3)
        (ex, ey), (hx, hy) = pts_[1], pts_[2]
        doc.limb([(ex, ey), (ex + (hx - ex) * 0.12, ey + (hy - ey) * 0.12)],
                 w + 6, top, lw=3)
    else:  # short sleeves
        (sx, sy), (ex, ey), (hx, hy) = pts_
        doc.limb(pts_, 40, SKIN, lw=3)
        mx, my = sx + (ex - sx) * 0.55, sy + (ey - sy) * 0.55
        doc.limb([(sx, sy), (mx, my)], w + 6, top, lw=3)
    hx, hy = pts_[2]
    doc.fill('circle cx="%s" cy="%s" r="25"' % (f(hx), f(hy)), SKIN, lw=3, off=4)


def _pattern_dots(doc, d, colour, spots):
    if not colour:
        return
    for x, y in spots:
        doc.flat('circle cx="%s" cy="%s" r="9"' % (f(x), f(y)), colour)
        doc.flat('circle cx="%s" cy="%s" r="3.5"' % (f(x), f(y)), '#FFECA8')


def _leg(doc, o, pts_, colour):
    doc.limb(pts_, 56, colour, lw=3)
    fx, fy = pts_[-1]
    dirx = -1 if fx < 220 else 1
    if o.get('socks') and colour == SKIN:
        kx, ky = pts_[-2]
        doc.limb([(kx + (fx - kx) * 0.55, ky + (fy - ky) * 0.55), (fx, fy)], 58,
                 o['socks'], lw=3)
    shoe = o.get('shoes', '#4A3A3F')
    doc.fill('path d="%s"' % smooth([(fx - 34 + dirx * 6, fy + 2), (fx - 30, fy - 26), (fx + 30, fy - 26),
                                     (fx + 36 + dirx * 6, fy + 4), (fx, fy + 22)], closed=True),
             shoe, lw=3, off=4)


def figure(doc, who, outfit='uniform', expr='calm', pose=None, head_tilt=0, sitting=False, extra_front=None,
           extra_back=None, legs=True):
    """A whole character in portrait units: the portrait's head on a drawn body. pose gives 'arms'
    (two polylines shoulder, elbow, hand; screen-left first) and 'legs' (hip, knee, foot).
    extra_back / extra_front are called to draw props behind the body or in front of it (before
    the front arm, so a hand can hold them)."""
    pose = pose or STAND
    o = OUTFITS[(who, outfit)]
    top = o['top']
    arm_l, arm_r = pose['arms']
    leg_l, leg_r = pose['legs']

    with doc.G(220, 456, rot=head_tilt):
        with doc.G(-220, -456):
            head(doc, who, outfit, expr, part='back')
    if extra_back:
        extra_back()
    kind = o['kind']
    # legs and lower garments
    if legs:
        if kind in ('sailor', 'pinafore', 'cardigan'):
            for lp in (leg_l, leg_r):
                _leg(doc, o, lp[1:] if sitting else lp, SKIN)
                if sitting:
                    doc.fill('ellipse cx="%s" cy="%s" rx="34" ry="30"' % (f(lp[1][0]), f(lp[1][1])), SKIN, lw=3, off=5)
        elif kind == 'yukata':
            for lp in (leg_l, leg_r):
                fx, fy = lp[-1]
                doc.fill('path d="%s"' % smooth([(fx - 30, fy + 4), (fx - 28, fy - 20), (fx + 28, fy - 20),
                                                 (fx + 30, fy + 4), (fx, fy + 16)], closed=True), SKIN, lw=3, off=3)
                doc.fill('rect x="%s" y="%s" width="64" height="14" rx="5"' % (f(fx - 32), f(fy + 6)), o['shoes'],
                         lw=3, off=3)
        else:
            for lp in (leg_l, leg_r):
                if sitting:
                    # thighs come towards us: a short limb and a round knee
                    doc.limb(lp[:2], 64, o.get('pants', '#3F4A6B'), lw=3)
                    _leg(doc, o, lp[1:], o.get('pants', '#3F4A6B'))
                    doc.fill('circle cx="%s" cy="%s" r="33"' % (f(lp[1][0]), f(lp[1][1])), o.get('pants', '#3F4A6B'),
                             lw=3, off=5)
                else:
                    _leg(doc, o, lp, o.get('pants', '#3F4A6B'))
    # arms behind the torso when they cross it
    if pose.get('arms_behind'):
        for i, a in enumerate((arm_l, arm_r)):
            if i in pose['arms_behind']:
                _arm(doc, o, a, who)
    torso = _torso_d()
    if kind == 'yukata':
        hem = max(leg_l[-1][1], leg_r[-1][1]) - 36
        if sitting:
            hem = max(leg_l[1][1], leg_r[1][1]) + 60
        xl = min(leg_l[-1][0], leg_r[-1][0]) - 40
        xr = max(leg_l[-1][0], leg_r[-1][0]) + 40
        robe = smooth([(180, 456), (118, 470), (110, 560), (128, 700), (xl, hem - 40), (xl + 6, hem),
                       (220, hem + 8), (xr - 6, hem), (xr, hem - 40), (312, 700), (330, 560), (322, 470),
                       (260, 456)], closed=True)
        doc.fill('path d="%s"' % robe, top, lw=3, off=7, hl=(170, 520, 24, 40))
        _pattern_dots(doc, robe, o.get('pattern'), [(160, 590), (280, 560), (200, 880), (258, 1000), (170, 1080),
                                                    (280, 820)])
        # the fold of the collar
        doc.line('M188,458 L226,620 L256,458', INK, 3)
        doc.fill('path d="M198,458 L226,600 L246,458 Z"', '#FFFFFF', lw=2.5, off=2)
        doc.fill('path d="%s"' % smooth([(116, 640), (220, 650), (324, 640), (326, 716), (220, 726), (114, 716)],
                                        closed=True), o['obi'], lw=3, off=4)
        doc.line('M120,668 Q220,680 320,668', shade(o['obi']), 3)
    elif kind in ('sailor',):
        if sitting:
            kl, kr = leg_l[1], leg_r[1]
            hem = max(kl[1], kr[1]) + 16
            doc.fill('path d="%s"' % smooth([(150, 690), (290, 690), (kr[0] + 50, kr[1] - 6), (kr[0] + 12, hem + 14),
                                             (220, hem), (kl[0] - 12, hem + 14), (kl[0] - 50, kl[1] - 6)], closed=True),
                     o['skirt'], lw=3, off=6)
        else:
            hem = 884
            doc.fill('path d="%s"' % smooth([(150, 690), (290, 690), (336, 880), (220, 900), (104, 880)], closed=True),
                     o['skirt'], lw=3, off=6)
        for x0, x1 in ((180, 160), (220, 220), (260, 280), (140, 122), (300, 318)):
            doc.line('M%d,700 L%d,%d' % (x0, x1, hem - 4), shade(o['skirt']), 3)
        doc.fill('path d="%s"' % torso, top, lw=3, off=7, hl=(170, 540, 22, 40))
        doc.fill('path d="M150,462 Q190,456 220,560 Q250,456 290,462 L336,520 Q300,560 262,540 L220,600 '
                 'L178,540 Q140,560 104,520 Z"', o['collar'], lw=3, off=5)
        doc.line('M118,520 Q146,544 178,528 L220,586 L262,528 Q294,544 322,520', '#FFFFFF', 3)
        doc.fill('path d="M220,580 L180,566 L176,602 Z"', o['ribbon'], lw=3, off=2)
        doc.fill('path d="M220,580 L260,566 L264,602 Z"', o['ribbon'], lw=3, off=2)
        doc.fill('path d="M206,586 L196,650 L220,632 L244,650 L234,586 Z"', o['ribbon'], lw=3, off=2)
        doc.fill('circle cx="220" cy="582" r="12"', o['ribbon'], lw=3, off=2)
    elif kind == 'pinafore':
        doc.fill('path d="%s"' % torso, top, lw=3, off=7, hl=(170, 540, 22, 40))
        if sitting:
            kl, kr = leg_l[1], leg_r[1]
            skirt = smooth([(160, 600), (280, 600), (300, 690), (kr[0] + 40, kr[1] - 40), (kr[0] + 6, kr[1] - 14),
                            (220, kr[1] - 30), (kl[0] - 6, kl[1] - 14), (kl[0] - 40, kl[1] - 40), (140, 690)],
                           closed=True)
        else:
            skirt = smooth([(160, 600), (280, 600), (296, 700), (340, 900), (220, 916), (100, 900), (144, 700)],
                           closed=True)
        doc.fill('path d="%s"' % skirt, o['skirt'], lw=3, off=6)
        doc.line('M168,604 L150,470 M272,604 L290,470', INK, 4)
        doc.line('M168,604 L150,470 M272,604 L290,470', shade(o['skirt']), 2)
        for x in (168, 272):
            doc.fill('circle cx="%d" cy="606" r="9"' % x, '#FFECA8', lw=2.5, off=2)
        doc.fill('path d="M190,700 h60 v50 q-30,14 -60,0 Z"', mix(o['skirt'], '#FFFFFF', 0.4), lw=2.5, off=3)
    elif kind == 'blazer':
        doc.fill('path d="%s"' % torso, o['shirt'], lw=3, off=7)
        if o.get('bow'):
            doc.fill('path d="M220,486 L188,470 L188,502 Z M220,486 L252,470 L252,502 Z"', o['tie'], lw=3, off=2)
        else:
            doc.fill('path d="M208,470 L232,470 L238,600 L220,622 L202,600 Z"', o['tie'], lw=3, off=3)
        # the jacket: two fronts that meet low, leaving the shirt's V
        left = 'M180,458 Q116,462 116,520 L124,690 L150,774 L214,780 L214,700 L176,540 Z'
        right = 'M260,458 Q324,462 324,520 L316,690 L290,774 L226,780 L226,700 L264,540 Z'
        doc.fill('path d="%s"' % left, top, lw=3, off=6, hl=(146, 540, 16, 34))
        doc.fill('path d="%s"' % right, top, lw=3, off=6)
        doc.line('M180,460 L200,560 M260,460 L240,560', shade(top), 3)
        doc.fill('circle cx="236" cy="724" r="7"', '#F6C453', lw=2, off=2)
    elif kind == 'jersey':
        doc.fill('path d="%s"' % torso, top, lw=3, off=7, hl=(170, 540, 22, 40))
        doc.line('M196,460 L220,520 L244,460', INK, 3)
        doc.line('M128,520 Q140,620 150,690 M312,520 Q300,620 290,690', o['piping'], 5)
        doc.line('M220,520 L220,770', shade(top), 3)
        for y in (560, 620, 680, 740):
            doc.flat('circle cx="232" cy="%d" r="5"' % y, o['piping'])
        doc.text(180, 640, '7', 64, fill=o['piping'], outline=INK, outline_px=3)
        doc.fill('rect x="144" y="750" width="152" height="26" rx="8"', '#3F4A6B', lw=3, off=3)
    elif kind == 'apron':
        doc.fill('path d="%s"' % torso, top, lw=3, off=7)
        doc.fill('path d="M168,520 L272,520 L300,790 Q220,806 140,790 Z"', o['apron'], lw=3, off=6)
        doc.line('M168,522 L160,462 M272,522 L280,462', INK, 4)
        for (x, y, c) in ((190, 600, '#EE8FA8'), (250, 650, '#8EC1E8'), (206, 720, '#F6C453'), (262, 560, '#8CCBA5'),
                          (176, 690, '#A98BD9')):
            doc.flat('ellipse cx="%d" cy="%d" rx="11" ry="8"' % (x, y), c)
        doc.fill('path d="M186,640 h68 v56 q-34,10 -68,0 Z"', mix(o['apron'], '#FFFFFF', 0.35), lw=2.5, off=3)
    elif kind == 'cardigan':
        if sitting:
            kl, kr = leg_l[1], leg_r[1]
            hem = max(kl[1], kr[1]) + 90
            skirt = smooth([(150, 690), (290, 690), (kr[0] + 48, kr[1] - 6), (kr[0] + 30, hem), (220, hem + 10),
                            (kl[0] - 30, hem), (kl[0] - 48, kl[1] - 6)], closed=True)
        else:
            skirt = smooth([(150, 690), (290, 690), (320, 1100), (220, 1120), (120, 1100)], closed=True)
        doc.fill('path d="%s"' % skirt, o['skirt'], lw=3, off=6)
        _cardigan(doc, o)
    if extra_front:
        extra_front()
    for i, a in enumerate((arm_l, arm_r)):
        if i not in pose.get('arms_behind', ()) and i not in pose.get('arms_front', ()):
            _arm(doc, o, a, who)
    with doc.G(220, 456, rot=head_tilt):
        with doc.G(-220, -456):
            head(doc, who, outfit, expr, part='front')
    if pose.get('arms_front'):
        for i, a in enumerate((arm_l, arm_r)):
            if i in pose['arms_front']:
                _arm(doc, o, a, who)


def _cardigan(doc, o):
    """The clothes of the teacher's portrait on the posed torso: the open cardigan over the blouse,
    its buttoned band, the palette brooch and a smear of paint."""
    def inside():
        doc.fill('path d="M198,452 Q220,466 242,452 L260,800 H180 Z"', o['shirt'], lw=3, off=3)
        doc.line('M182,500 L172,790 M258,500 L268,790', INK, 3)
        doc.flat('path d="M150,694 q10,-10 22,-2 q8,8 -4,14 q-14,4 -18,-12 Z"', '#8EC1E8', opacity=0.8)
    doc.fill('path d="%s"' % _torso_d(), o['top'], lw=3, off=7, sh=o.get('top_sh'), hl=(166, 530, 20, 36),
             inside=inside)
    for d in ('M198,452 L220,496 L180,504 Z', 'M242,452 L220,496 L260,504 Z'):
        doc.fill('path d="%s"' % d, o['shirt'], lw=3, off=2)
    for x, y in ((186, 560), (183, 630), (180, 700)):
        doc.fill('circle cx="%d" cy="%d" r="7"' % (x, y), '#FFF8EC', lw=2.5, off=2, sh='#D9D3C9')
    # the palette brooch of her portrait, at the posed body's scale
    with doc.G(268 - 318 * 0.6, 556 - 562 * 0.6, s=0.6):
        doc.fill('path d="M286,548 C300,532 344,534 350,556 C354,572 340,576 334,568 C328,560 318,568 322,578 '
                 'C326,592 300,594 290,580 C282,570 280,556 286,548 Z"', '#FFF8EC', lw=3, off=2, sh='#D9D3C9')
        for cx, cy, r, c in ((300, 556, 5, '#EE8FA8'), (318, 550, 5, '#8EC1E8'), (336, 556, 5, '#8CCBA5'),
                             (304, 574, 4.5, '#F6C453')):
            doc.flat('circle cx="%s" cy="%s" r="%s"' % (f(cx), f(cy), f(r)), c)
