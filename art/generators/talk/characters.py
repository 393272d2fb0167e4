#!/usr/bin/env python3
"""Writes the SVG sources of the talking characters: the face sheets of every character (one drawing,
coloured per character, from face_template.svg), the bodies of the teacher, the classmate and the
spirit, the spirit's own face sheet, the name plates and the conversation's text box, skip button and
recollection overlay. Run it from anywhere after changing a
drawing here; the asset build does the rest.

    python3 art/generators/talk/characters.py
"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, '..', '..', 'pictures', 'ccbResources', 'TextBox')
CH = ART + '/Characters'
INK = '#5B3E47'


def shade(hexcol, f=0.85):
    r, g, b = (int(hexcol[i:i + 2], 16) for i in (1, 3, 5))
    return '#%02X%02X%02X' % (round(r * f), round(g * f), round(b * f))


class Doc:
    """Shapes in the house style: a shade fill, the base fill moved up-left and clipped, an ink outline."""

    def __init__(self, prefix='s'):
        self.defs = []
        self.body = []
        self.n = 0
        self.prefix = prefix

    def shape(self, elem, base, dx=6, dy=6, sw=4, sh=None, highlight=None, outline=True):
        self.n += 1
        sid = '%s%d' % (self.prefix, self.n)
        self.defs.append(re.sub(r'^<(\w+)', r'<\1 id="%s"' % sid, elem))
        self.defs.append('<clipPath id="%sc"><use xlink:href="#%s"/></clipPath>' % (sid, sid))
        sh = sh or shade(base)
        out = '<use xlink:href="#%s" fill="%s"/>' % (sid, sh)
        out += '<g clip-path="url(#%sc)"><use xlink:href="#%s" fill="%s" transform="translate(%d,%d)"/>' % (
            sid, sid, base, -dx, -dy)
        if highlight:
            out += highlight
        out += '</g>'
        if outline:
            out += ('<use xlink:href="#%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
                    'stroke-linecap="round"/>' % (sid, INK, sw))
        self.body.append(out)

    def raw(self, s):
        self.body.append(s)

    def line(self, d, color=INK, w=4, extra=''):
        self.body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                         'stroke-linejoin="round"%s/>' % (d, color, w, extra))

    def svg(self, w, h, comment):
        return ('<!-- %s -->\n<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'width="%d" height="%d" viewBox="0 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n' % (
                    comment, w, h, w, h, ''.join(self.defs), ''.join(self.body)))


# The human bodies are 440 x 1340: the portrait in the top 760 and, below it, the clothes carried
# straight on (a thin strip above the waist stretched down), so that no waist edge shows on a tall
# screen, where the characters stand higher above the text box.
BODY_H = 1480


def extended_body(doc, comment):
    text = doc.svg(440, 760, comment)
    head, rest = text.split('\n<defs>', 1)
    defs, body = rest.split('</defs>\n', 1)
    body = body[:-len('\n</svg>\n')]
    head = head.replace('height="760" viewBox="0 0 440 760"', 'height="%d" viewBox="0 0 440 %d"' % (BODY_H, BODY_H))
    defs += '<clipPath id="waist"><rect x="0" y="748" width="440" height="4"/></clipPath>'
    lower = ('<g id="lower" transform="translate(0,752) scale(1,%g) translate(0,-748)"><use xlink:href="#portrait" '
             'clip-path="url(#waist)"/></g>' % ((BODY_H - 752) / 4))
    return '%s\n<defs>%s</defs>\n<g id="portrait">%s</g>\n%s\n</svg>\n' % (head, defs, body, lower)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)
    print('wrote', path)


# ---------------------------------------------------------------------------------------------
# Face sheets of the human characters: one template (eyes, eyebrows, mouths for five expressions,
# three extras), coloured per character. The lids of the sad and angry eyes cover only the eye,
# never the hair above it.



def human_sheet(template, prefix, iris, brow, who):
    s = template
    s = re.sub(r'^<!--.*?-->\n', '', s, flags=re.S)
    s = s.replace('PREFIX_', prefix + '_').replace('#IRIS', iris).replace('#BROW', brow)
    # Clip each lid cover to its eye: the eye white is at (58|162, 50) in the frame.
    clips = []
    count = [0]

    def clip_lid(m):
        frame = m.group(0)
        fid = re.search(r'id="([^"]+)"', frame).group(1)

        def one(pm):
            d = pm.group(1)
            xs = [float(v) for v in re.findall(r'([0-9.]+),', d)]
            cx = 58 if min(xs) < 110 else 162
            count[0] += 1
            cid = 'lid%d' % count[0]
            clips.append('<clipPath id="%s"><ellipse cx="%d" cy="50" rx="24" ry="26"/></clipPath>' % (cid, cx))
            return '<path d="%s" fill="#FFE6D6" clip-path="url(#%s)"/>' % (d, cid)

        return re.sub(r'<path d="([^"]+)" fill="#FFE6D6"/>', one, frame)

    s = re.sub(r'<svg id="%s_me_0[35]\.png".*?</svg>' % prefix, clip_lid, s, flags=re.S)
    # Frame-local clip ids would clash between frames rendered alone; keep them in the top defs.
    s = s.replace('<defs></defs>', '<defs>%s</defs>' % ''.join(clips))
    header = ('<!-- %s: eyes, eyebrows and mouths for five expressions (01 calm, 02 happy, 03 sad, '
              '04 surprised,\n     05 angry) and three extras (etc01 deep blush, etc02 sweat drop, etc03 sparkles). -->\n'
              % who)
    return header + s


# ---------------------------------------------------------------------------------------------
# Shared pieces of the human bodies (440 x 760; the face parts sit on them with their centres at
# eyes (220, 262), eyebrows (220, 206), mouth (220, 334)).

FACE = 'M122,228 C118,128 322,128 318,228 C318,302 286,368 220,392 C154,368 122,302 122,228 Z'
NECK = 'M192,360 H248 V440 Q220,456 192,440 Z'
TORSO = 'M40,760 C40,560 90,470 196,438 Q220,452 244,438 C350,470 400,560 400,760 Z'
SKIN, SKIN_SHADE = '#FFE6D6', '#F5C6B2'


def head(doc):
    doc.shape('<path d="%s"/>' % NECK, SKIN, 4, 4, sh=SKIN_SHADE)
    doc.shape('<ellipse cx="122" cy="266" rx="16" ry="24"/>', SKIN, 3, 3, sh=SKIN_SHADE)
    doc.shape('<ellipse cx="318" cy="266" rx="16" ry="24"/>', SKIN, 3, 3, sh=SKIN_SHADE)
    doc.shape('<path d="%s"/>' % FACE, SKIN, 7, 6, sh=SKIN_SHADE)
    doc.raw('<ellipse cx="150" cy="306" rx="20" ry="10" fill="#F7A3A8" opacity="0.8"/>'
            '<ellipse cx="290" cy="306" rx="20" ry="10" fill="#F7A3A8" opacity="0.8"/>')
    doc.line('M223,292 Q227,300 221,304', '#D9A08C', 3)


def hair_highlight(doc):
    doc.raw('<path d="M150,170 Q200,150 250,166" fill="none" stroke="#FFFFFF" stroke-width="8" opacity="0.35" '
            'stroke-linecap="round"/>')


def teacher_body():
    d = Doc()
    hair = '#8B5A7C'
    # the bun with a paintbrush through it, behind the head
    d.shape('<path d="M262,66 L360,150 L352,160 L254,76 Z"/>', '#F7A86E', 2, 2, sw=3.5)
    d.shape('<circle cx="300" cy="112" r="48"/>', hair, 6, 6)
    d.line('M272,96 Q300,86 326,104', shade(hair, 0.8), 3)
    d.shape('<path d="M352,160 L372,178 Q384,192 376,198 Q364,200 356,186 L344,168 Z"/>', '#C9577A', 2, 2, sw=3.5)
    d.shape('<path d="M344,150 L356,161 L348,170 L336,159 Z"/>', '#E9E4EC', 2, 2, sw=3)
    # back hair, to the shoulders
    d.shape('<path d="M106,256 C80,130 170,78 226,80 C310,82 362,142 334,258 C346,306 338,346 316,356 '
            'C300,330 306,300 300,290 L140,290 C134,300 140,330 124,356 C102,346 96,306 106,256 Z"/>', hair, 8, 6)
    # blouse and cardigan
    d.shape('<path d="%s"/>' % TORSO, '#F6C453', 8, 6, sh='#DDA93E')
    d.shape('<path d="M190,438 Q220,452 250,438 L268,760 H172 Z"/>', '#FFFFFF', 3, 3, sh='#E9E4EC')
    d.shape('<path d="M194,436 L220,484 L178,492 Z"/>', '#FFFFFF', 2, 2, sh='#E9E4EC', sw=3.5)
    d.shape('<path d="M246,436 L220,484 L262,492 Z"/>', '#FFFFFF', 2, 2, sh='#E9E4EC', sw=3.5)
    d.line('M172,500 L160,760 M268,500 L280,760', INK, 4)
    for y in (560, 630, 700):
        d.shape('<circle cx="170" cy="%d" r="8"/>' % y, '#FFF8EC', 2, 2, sw=3)
    # a paint-palette brooch
    d.shape('<path d="M286,548 C300,532 344,534 350,556 C354,572 340,576 334,568 C328,560 318,568 322,578 '
            'C326,592 300,594 290,580 C282,570 280,556 286,548 Z"/>', '#FFF8EC', 2, 2, sw=3)
    d.raw('<circle cx="300" cy="556" r="5" fill="#EE8FA8"/><circle cx="318" cy="550" r="5" fill="#8EC1E8"/>'
          '<circle cx="336" cy="556" r="5" fill="#8CCBA5"/><circle cx="304" cy="574" r="4.5" fill="#F6C453"/>')
    # a smudge of paint on the cardigan
    d.raw('<path d="M110,640 q10,-10 22,-2 q8,8 -4,14 q-14,4 -18,-12 Z" fill="#8EC1E8" opacity="0.8"/>')
    head(d)
    # side locks that frame the face
    d.shape('<path d="M120,214 C100,270 104,330 126,372 C140,348 138,300 134,250 Z"/>', hair, 4, 4)
    d.shape('<path d="M320,214 C340,270 336,330 314,372 C300,348 302,300 306,250 Z"/>', hair, 4, 4)
    # fringe swept to one side
    d.shape('<path d="M116,238 C106,140 180,98 236,100 C304,102 344,152 326,242 C318,214 306,196 294,184 '
            'C262,206 214,204 176,190 C156,206 134,222 116,238 Z"/>', hair, 6, 6)
    hair_highlight(d)
    # round glasses; the eyes sit inside the rims
    d.raw('<ellipse cx="168" cy="264" rx="38" ry="34" fill="#CFE8F7" opacity="0.22"/>'
          '<ellipse cx="272" cy="264" rx="38" ry="34" fill="#CFE8F7" opacity="0.22"/>')
    d.line('M130,262 L120,256 M310,262 L320,256', INK, 3.5)
    d.line('M206,262 Q220,252 234,262', INK, 3.5)
    d.raw('<ellipse cx="168" cy="264" rx="38" ry="34" fill="none" stroke="%s" stroke-width="3.5"/>'
          '<ellipse cx="272" cy="264" rx="38" ry="34" fill="none" stroke="%s" stroke-width="3.5"/>' % (INK, INK))
    d.raw('<path d="M146,246 q8,-8 18,-8" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.7" '
          'stroke-linecap="round"/><path d="M250,246 q8,-8 18,-8" fill="none" stroke="#FFFFFF" stroke-width="3" '
          'opacity="0.7" stroke-linecap="round"/>')
    return extended_body(d, 'The art teacher: body picture (440 x 1480: the portrait in the top 760, the clothes '
                         'carried on below); the face parts of teacher.plist sit on it with their centres at\n'
                         '     eyes (220, 262), eyebrows (220, 206), mouth (220, 334), extras (220, 262). Her glasses '
                         'are part of the body.')


def classmate_body():
    d = Doc()
    hair = '#5D4E8C'
    # bob, back
    d.shape('<path d="M102,300 C80,150 160,84 222,84 C302,84 370,150 340,300 C334,332 314,348 298,344 '
            'L142,344 C126,348 108,332 102,300 Z"/>', hair, 8, 6)
    # the school uniform (sailor collar, rose ribbon), as Konatsu wears it
    d.shape('<path d="%s"/>' % TORSO, '#FFFFFF', 8, 6, sh='#E9E4EC')
    d.shape('<path d="M100,480 C140,452 180,444 196,440 L220,560 L244,440 C262,444 300,452 340,480 L360,560 '
            'L270,600 L220,560 L170,600 L80,560 Z"/>', '#3F4A6B', 4, 4, sh='#2E3752')
    d.line('M96,532 C150,560 180,580 220,600 C260,580 290,560 344,532', '#FFFFFF', 3)
    d.shape('<path d="M220,574 L180,560 L172,596 Z"/>', '#8EC1E8', 2, 2, sw=3.5)
    d.shape('<path d="M220,574 L260,560 L268,596 Z"/>', '#8EC1E8', 2, 2, sw=3.5)
    d.shape('<circle cx="220" cy="576" r="12"/>', '#8EC1E8', 2, 2, sw=3.5)
    d.shape('<path d="M208,584 L196,660 L220,640 L244,660 L232,584 Z"/>', '#8EC1E8', 2, 2, sw=3.5)
    head(d)
    # bob sides down to the jaw
    d.shape('<path d="M120,222 C108,290 116,336 146,352 C152,322 142,282 138,236 Z"/>', hair, 4, 4)
    d.shape('<path d="M320,222 C332,290 324,336 294,352 C288,322 298,282 302,236 Z"/>', hair, 4, 4)
    # a blunt fringe with a little wave
    d.shape('<path d="M118,234 C108,140 176,102 224,102 C292,102 338,150 324,234 C310,230 296,224 286,212 '
            'C270,224 250,226 232,218 C214,228 190,228 172,218 C156,228 138,232 118,234 Z"/>', hair, 6, 6)
    hair_highlight(d)
    # a star hairclip
    d.shape('<path d="M300,170 L307,185 L323,186 L311,197 L315,213 L300,205 L285,213 L289,197 L277,186 '
            'L293,185 Z"/>', '#FFECA8', 2, 2, sw=3, sh='#F6C453')
    return extended_body(d, 'a classmate: body picture (440 x 1480: the portrait in the top 760, the clothes '
                         'carried on below); the face parts of classmate.plist sit on it with their centres at\n'
                         '     eyes (220, 262), eyebrows (220, 206), mouth (220, 334), extras (220, 262).')


# ---------------------------------------------------------------------------------------------
# Spark, the spirit: the field sprite's shapes at 1.4 times, small enough to float between two faces
# (about 160 wide, 126 on screen, where the faces beside it leave 224) and high enough
# (eyes at y 150, above the others' eyes at 262) never to cover a face in any slot. No translucent
# glow is baked in: a listener is tinted grey part by part, which turns a glow into a muddy disc.

S = 1.4
EYE_Y = 150
# Spark's face against the portraits' layout: its parts are drawn for eyes at (220, 262) and shrunk
# by K about its own eyes.
K = S / 2.4


def sp(x, y):
    return 220 + (x - 75) * S, EYE_Y + (y - 112) * S


def sp_path(d):
    def conv(m):
        x, y = float(m.group(1)), float(m.group(2))
        X, Y = sp(x, y)
        return '%.1f,%.1f' % (X, Y)
    return re.sub(r'(-?[0-9.]+),(-?[0-9.]+)', conv, d)


FLAME = ('M75.0,150 C25.0,150 19.0,110 31.0,84 C41.0,62 61.0,54 67.0,40 C71.0,54 81.0,58 87.0,50 '
         'C85.0,30 91.0,20 85.0,16 C115.0,46 131.0,78 125.0,106 C123.0,138 107.0,150 75.0,150 Z')
PATCH = 'M75.0,142 C41.0,142 39.0,112 49.0,96 C61.0,78 91.0,76 103.0,96 C113.0,114 105.0,142 75.0,142 Z'


def star(cx, cy, r, fill, sw=3):
    k = r * 0.28
    return ('<path d="M{0},{1} Q{2},{3} {4},{5} Q{2},{6} {0},{7} Q{8},{6} {9},{5} Q{8},{3} {0},{1} Z" fill="{10}" '
            'stroke="{11}" stroke-width="{12}" stroke-linejoin="round"/>').format(
        cx, cy - r, cx + k, cy - k, cx + r, cy, cy + k, cy + r, cx - k, cx - r, fill, INK, sw)


def spirit_body(blush):
    d = Doc()
    for (x, y) in ((57, 152), (93, 152)):
        X, Y = sp(x, y)
        d.shape('<ellipse cx="%.1f" cy="%.1f" rx="15" ry="11"/>' % (X, Y), '#E8963C', 3, 3, sh='#C97A28', sw=3.5)
    fx, fy = sp(51, 78)
    d.shape('<path d="%s"/>' % sp_path(FLAME), '#F6C453', 8, 8, sh='#E3A63A',
            highlight='<ellipse cx="%.1f" cy="%.1f" rx="14" ry="22" fill="#FFFFFF" opacity="0.55"/>' % (fx, fy))
    d.shape('<path d="%s"/>' % sp_path(PATCH), '#FFECA8', 5, 5, sh='#F5D27A', sw=3.5)
    for (x, y) in ((29, 122), (121, 122)):
        X, Y = sp(x, y)
        d.shape('<ellipse cx="%.1f" cy="%.1f" rx="14" ry="11"/>' % (X, Y), '#F6C453', 3, 3, sh='#E3A63A', sw=3.5)
    cheeks = 0.9 if blush else 0.55
    d.raw('<ellipse cx="192" cy="172" rx="10" ry="5.5" fill="#F7A3A8" opacity="%s"/>'
          '<ellipse cx="248" cy="172" rx="10" ry="5.5" fill="#F7A3A8" opacity="%s"/>' % (cheeks, cheeks))
    if blush:
        for x in (186, 192, 198, 242, 248, 254):
            d.line('M%d,168 l-4,7' % x, '#C9577A', 2.5)
    # a few opaque sparkles instead of a glow: under the listener's tint they stay sparkles
    d.raw(star(128, 40, 11, '#FFECA8', 2.5) + star(316, 28, 8, '#FFFFFF', 2.5) + star(318, 196, 10, '#FFECA8', 2.5) +
          star(124, 188, 7, '#FFFFFF', 2.5))
    which = 'blushing' if blush else 'glowing'
    return d.svg(440, 760, 'Spark, the spirit (%s): body picture (440 x 760), small and floating above the height of '
                 'the others\' eyes;\n     the face parts of spirit.plist are placed at the portraits\' centres and '
                 'draw its face at eyes (220, %d).' % (which, EYE_Y))


def spirit_sheet():
    """Spark's eyes, eyebrows and mouths. Each part is drawn as for a face with its eyes at (220, 262)
    in a frame of the portraits' size, then shrunk by K about Spark's eyes at (220, EYE_Y) into a frame
    tall enough to keep the portraits' centres (eyes 262, eyebrows 206, mouth 334, extras 262), so the
    shared scene file places every part where Spark's face is. Lines are widened so that they keep
    their weight once shrunk."""
    parts = []
    defs = []
    eyes = (76, 144)  # in the 220-wide eye frame, as drawn

    def frame(fid, x, y, w, h, content, centre, drawn_h):
        content = re.sub(r'stroke-width="([0-9.]+)"', lambda m: 'stroke-width="%g"' % round(
            float(m.group(1)) * 0.8 / K, 1), content)
        shrink = 'translate(%g,%g) scale(%.4f) translate(%g,%g)' % (
            w / 2, EYE_Y - centre + h / 2, K, -w / 2, centre - drawn_h / 2 - 262)
        parts.append('<svg id="%s" x="%d" y="%d" width="%d" height="%d" viewBox="0 0 %d %d" overflow="hidden">'
                     '<g transform="%s">%s</g></svg>' % (fid, x, y, w, h, w, h, shrink, content))

    def oval(cx, rx=17, ry=20, cy=50):
        return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/><circle cx="%s" cy="%s" r="6.5" fill="#FFFFFF"/>'
                '<circle cx="%s" cy="%s" r="3" fill="#FFFFFF"/>' % (cx, cy, rx, ry, INK, cx - 6, cy - 8, cx + 6,
                                                                    cy + 9))

    def lid(cx, d, n):
        cid = 'splid%d' % n
        defs.append('<clipPath id="%s"><ellipse cx="%s" cy="50" rx="21" ry="24"/></clipPath>' % (cid, cx))
        return '<path d="%s" fill="#FFECA8" clip-path="url(#%s)"/>' % (d, cid)

    stroke = ' fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"'
    # 01 calm
    me = [''.join(oval(x) for x in eyes)]
    # 02 happy
    me.append(''.join('<path d="M%d,56 Q%d,34 %d,56"%s/>' % (x - 16, x, x + 16, stroke % (INK, 6)) for x in eyes))
    # 03 sad: lids lower at the outer corners, a tear
    l, r = eyes
    me.append(oval(l, ry=18) + lid(l, 'M%d,44 L%d,34 L%d,0 L%d,0 Z' % (l - 22, l + 22, l + 22, l - 22), 1) +
              '<path d="M%d,44 L%d,34"%s/>' % (l - 20, l + 18, stroke % (INK, 5)) +
              oval(r, ry=18) + lid(r, 'M%d,34 L%d,44 L%d,0 L%d,0 Z' % (r - 22, r + 22, r + 22, r - 22), 2) +
              '<path d="M%d,34 L%d,44"%s/>' % (r - 18, r + 20, stroke % (INK, 5)) +
              '<path d="M%d,70 q-6,12 0,16 q6,-4 0,-16 Z" fill="#CFE8F7" stroke="%s" stroke-width="2.5"/>' % (r + 12,
                                                                                                          INK))
    # 04 surprised: round eyes with a white ring
    me.append(''.join('<circle cx="%d" cy="50" r="21" fill="#FFFFFF" stroke="%s" stroke-width="4"/>'
                      '<circle cx="%d" cy="52" r="10" fill="%s"/><circle cx="%d" cy="47" r="3.5" fill="#FFFFFF"/>'
                      % (x, INK, x, INK, x - 3) for x in eyes))
    # 05 angry: lids lower at the inner corners
    me.append(oval(l, ry=19) + lid(l, 'M%d,32 L%d,46 L%d,0 L%d,0 Z' % (l - 22, l + 22, l + 22, l - 22), 3) +
              '<path d="M%d,32 L%d,46"%s/>' % (l - 20, l + 19, stroke % (INK, 5)) +
              oval(r, ry=19) + lid(r, 'M%d,46 L%d,32 L%d,0 L%d,0 Z' % (r - 22, r + 22, r + 22, r - 22), 4) +
              '<path d="M%d,46 L%d,32"%s/>' % (r - 19, r + 20, stroke % (INK, 5)))
    brow = '#C97A28'
    mayu = []
    # eyebrows at the bottom of their 220 x 50 frame (global y ~222)
    for (li, lo) in ((38, 38), (33, 36), (32, 40), (28, 30), (42, 32)):
        # li: inner end, lo: outer end; middle a little higher
        s = ''
        for x, sgn in ((eyes[0], -1), (eyes[1], 1)):
            inner, outer = x - sgn * 12, x + sgn * 12
            s += '<path d="M%d,%d Q%d,%d %d,%d"%s/>' % (inner, li, x, min(li, lo) - 4, outer, lo, stroke % (brow, 5))
        mayu.append(s)
    # mouths high in a 90 x 200 frame: the mouth centre is at y 54 (global 288)
    kuchi = [
        '<path d="M35,50 Q45,60 55,50"%s/>' % (stroke % (INK, 4)),
        '<path d="M31,46 Q45,50 59,46 Q56,66 45,66 Q34,66 31,46 Z" fill="#B8536F" stroke="%s" stroke-width="4" '
        'stroke-linejoin="round"/><path d="M38,61 Q45,54 52,61 Q45,66 38,61 Z" fill="#EE8FA8"/>' % INK,
        '<path d="M36,58 Q45,50 54,58"%s/>' % (stroke % (INK, 4)),
        '<ellipse cx="45" cy="55" rx="7" ry="9" fill="#B8536F" stroke="%s" stroke-width="4"/>' % INK,
        '<path d="M34,56 Q39,51 45,55 Q51,51 56,56"%s/>' % (stroke % (INK, 4)),
    ]
    for i in range(5):
        y = i * 430
        frame('spirit_me_%02d.png' % (i + 1), 0, y, 220, 300, me[i], 262, 100)
        frame('spirit_mayu_%02d.png' % (i + 1), 230, y, 220, 220, mayu[i], 206, 50)
        frame('spirit_kuchi_%02d.png' % (i + 1), 460, y, 90, 420, kuchi[i], 334, 200)
    # extras in 300 x 200 frames centred on the eyes (global (220, 262))
    hatch = ''.join('<path d="M%d,%d l-7,10"%s/>' % (x, 134, stroke % ('#C9577A', 3))
                    for x in (40, 52, 64, 236, 248, 260))
    frame('spirit_etc01.png', 0, 2150, 300, 350,
          hatch + '<ellipse cx="52" cy="138" rx="22" ry="10" fill="#F7A3A8" opacity="0.7"/>'
                  '<ellipse cx="248" cy="138" rx="22" ry="10" fill="#F7A3A8" opacity="0.7"/>', 262, 200)
    frame('spirit_etc02.png', 310, 2150, 300, 350,
          '<path d="M250,40 q-16,30 0,42 q16,-12 0,-42 Z" fill="#CFE8F7" stroke="%s" stroke-width="4" '
          'stroke-linejoin="round"/>' % INK, 262, 200)
    frame('spirit_etc03.png', 620, 2150, 300, 350,
          star(28, 40, 16, '#FFECA8') + star(272, 30, 12, '#FFFFFF') + star(280, 168, 10, '#FFECA8'), 262, 200)
    return ('<!-- Spark, the spirit: eyes, eyebrows and mouths for five expressions (01 calm, 02 happy, 03 sad, '
            '04 surprised,\n     05 angry) and three extras (etc01 deep blush, etc02 sweat drop, etc03 sparkles). Eyes '
            '220 x 300, eyebrows 220 x 220,\n     mouths 90 x 420 and extras 300 x 350, with the face high in them at '
            'Spark\'s eyes (220, %d), so that every part keeps the portraits\' '
            'centres. -->\n'
            '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="930" '
            'height="2500" viewBox="0 0 930 2500">\n<defs>%s</defs>\n%s\n</svg>\n' % (EYE_Y, ''.join(defs), '\n'.join(parts)))


# ---------------------------------------------------------------------------------------------
# Name plates, 240 x 64: a pill in the speaker's colour, the name in white with an ink outline.

PLATES = [
    ('chara_name00.png', 'Konatsu', '#EE8FA8'),
    ('chara_name01.png', 'Haruka', '#A98BD9'),
    ('chara_name02.png', 'Takaharu', '#6F8FCF'),
    ('chara_name03.png', 'Haruto', '#F7A86E'),
    ('chara_name04.png', 'Yua', '#8CCBA5'),
    ('chara_name05.png', '???', '#B9AFC4'),
    ('chara_name06.png', 'Teacher', '#C9577A'),
    ('chara_name07.png', 'Classmate', '#8EC1E8'),
    ('chara_name08.png', 'Spirit', '#F6C453'),
]


def plate_frames():
    defs, parts = [], []
    for i, (fid, name, col) in enumerate(PLATES):
        x, y = (i % 3) * 250, (i // 3) * 74
        sid = 'pl%d' % i
        defs.append('<rect id="%s" x="4" y="4" width="232" height="56" rx="28"/><clipPath id="%sc"><use '
                    'xlink:href="#%s"/></clipPath>' % (sid, sid, sid))
        size = 34 if len(name) <= 6 else 30 if len(name) <= 8 else 27
        body = ('<use xlink:href="#{s}" fill="{sh}"/><g clip-path="url(#{s}c)"><use xlink:href="#{s}" fill="{c}" '
                'transform="translate(-4,-4)"/><ellipse cx="70" cy="14" rx="44" ry="7" fill="#FFFFFF" '
                'opacity="0.45"/></g><use xlink:href="#{s}" fill="none" stroke="{ink}" stroke-width="3.5"/>'
                '<circle cx="28" cy="32" r="7" fill="#FFF8EC" stroke="{ink}" stroke-width="3"/>'
                '<circle cx="212" cy="32" r="7" fill="#FFF8EC" stroke="{ink}" stroke-width="3"/>'
                '<text x="120" y="{ty}" font-family="\'M PLUS 1\'" font-weight="800" font-size="{fs}" '
                'text-anchor="middle" fill="{ink}" stroke="{ink}" stroke-width="7" stroke-linejoin="round">{n}</text>'
                '<text x="120" y="{ty}" font-family="\'M PLUS 1\'" font-weight="800" font-size="{fs}" '
                'text-anchor="middle" fill="#FFFFFF">{n}</text>').format(
            s=sid, sh=shade(col), c=col, ink=INK, n=name, fs=size, ty=32 + size * 0.36)
        parts.append('<svg id="%s" x="%d" y="%d" width="240" height="64" viewBox="0 0 240 64" overflow="hidden">%s</svg>'
                     % (fid, x, y, body))
    return defs, parts


# ---------------------------------------------------------------------------------------------
# The conversation's own frames, in the same sheet as the plates: the text box (600 x 196, cream
# paper with a gold thread and two little lanterns), the plate's mount (264 x 84), the skip button
# and its pressed face (148 x 64).

def lantern(cx, cy, s=1.0):
    """A small paper lantern hanging from its cord at (cx, cy)."""
    w, h = 22 * s, 28 * s
    return ('<path d="M{cx},{t} v{c}" stroke="{ink}" stroke-width="2.5" stroke-linecap="round"/>'
            '<ellipse cx="{cx}" cy="{my}" rx="{rx}" ry="{ry}" fill="#E8963C" opacity="0.35"/>'
            '<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="#EE8FA8" stroke="{ink}" stroke-width="2.5"/>'
            '<rect x="{x2}" y="{y}" width="{w2}" height="{h}" rx="{r}" fill="#F9C6D0" opacity="0.8"/>'
            '<path d="M{x},{l1} h{w} M{x},{l2} h{w}" stroke="{ink}" stroke-width="1.5" opacity="0.6"/>'
            '<rect x="{cx0}" y="{ty}" width="{cw}" height="4" rx="1" fill="#5B3E47"/>'
            '<rect x="{cx0}" y="{by}" width="{cw}" height="4" rx="1" fill="#5B3E47"/>').format(
        cx=cx, t=cy - 10, c=10, ink=INK, my=cy + 2 + h / 2, rx=w, ry=h * 0.8, x=cx - w / 2, y=cy + 2, w=w, h=h,
        r=w * 0.45, x2=cx - w / 2 + 3, w2=w * 0.4, l1=cy + 2 + h / 3, l2=cy + 2 + 2 * h / 3, cx0=cx - w / 4,
        cw=w / 2, ty=cy, by=cy + h)


def textbox_frames():
    defs, parts = [], []
    # The text box: the shade sits under the paper, moved down-right as light from the top left gives.
    defs.append('<rect id="tbox" x="6" y="14" width="586" height="174" rx="30"/>'
                '<clipPath id="tboxc"><use xlink:href="#tbox"/></clipPath>'
                '<linearGradient id="tpaper" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFDF7"/>'
                '<stop offset="1" stop-color="#FFF3DE"/></linearGradient>'
                '<radialGradient id="tglow" cx="0.5" cy="0" r="0.8"><stop offset="0" stop-color="#FFECA8" '
                'stop-opacity="0.55"/><stop offset="1" stop-color="#FFECA8" stop-opacity="0"/></radialGradient>')
    box = ('<use xlink:href="#tbox" fill="#E9D8BD"/>'
           '<g clip-path="url(#tboxc)"><use xlink:href="#tbox" fill="url(#tpaper)" transform="translate(-5,-5)"/>'
           '<rect x="0" y="0" width="600" height="120" fill="url(#tglow)"/>'
           '<ellipse cx="120" cy="26" rx="80" ry="6" fill="#FFFFFF" opacity="0.55"/></g>'
           '<use xlink:href="#tbox" fill="none" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
           '<rect x="20" y="28" width="558" height="146" rx="20" fill="none" stroke="#F6C453" stroke-width="2.5" '
           'stroke-dasharray="2 7" stroke-linecap="round"/>' % INK)
    box += lantern(548, 4, 0.9) + lantern(576, 10, 0.7)
    parts.append('<svg id="textbox_frame.png" x="0" y="222" width="600" height="196" viewBox="0 0 600 196" '
                 'overflow="hidden">%s</svg>' % box)
    # The plate's mount: a butter ribbon a little larger than the plates, so every plate sits on it.
    defs.append('<rect id="tname" x="4" y="6" width="254" height="72" rx="36"/>'
                '<clipPath id="tnamec"><use xlink:href="#tname"/></clipPath>')
    mount = ('<use xlink:href="#tname" fill="%s"/><g clip-path="url(#tnamec)"><use xlink:href="#tname" '
             'fill="#FFECA8" transform="translate(-4,-4)"/></g>'
             '<use xlink:href="#tname" fill="none" stroke="%s" stroke-width="3.5"/>' % (shade('#FFECA8'), INK))
    parts.append('<svg id="textbox_name.png" x="0" y="428" width="264" height="84" viewBox="0 0 264 84" '
                 'overflow="hidden">%s</svg>' % mount)
    # The skip button: a lavender pill with "Skip" and two arrows.
    for fid, x, col in (('textbox_skip.png', 274, '#A98BD9'), ('textbox_skip_on.png', 432, '#5D4E8C')):
        sid = 'sk' + str(x)
        defs.append('<rect id="%s" x="4" y="4" width="140" height="56" rx="28"/><clipPath id="%sc"><use '
                    'xlink:href="#%s"/></clipPath>' % (sid, sid, sid))
        arrows = ('<path d="M100,22 l12,10 l-12,10 Z M114,22 l12,10 l-12,10 Z" fill="#FFFFFF" stroke="%s" '
                  'stroke-width="2.5" stroke-linejoin="round"/>' % INK)
        button = ('<use xlink:href="#{s}" fill="{sh}"/><g clip-path="url(#{s}c)"><use xlink:href="#{s}" fill="{c}" '
                  'transform="translate(-4,-4)"/><ellipse cx="46" cy="15" rx="28" ry="5" fill="#FFFFFF" '
                  'opacity="0.45"/></g><use xlink:href="#{s}" fill="none" stroke="{ink}" stroke-width="3.5"/>'
                  '<text x="56" y="43" font-family="\'M PLUS 1\'" font-weight="800" font-size="28" '
                  'text-anchor="middle" fill="{ink}" stroke="{ink}" stroke-width="6" stroke-linejoin="round">Skip</text>'
                  '<text x="56" y="43" font-family="\'M PLUS 1\'" font-weight="800" font-size="28" '
                  'text-anchor="middle" fill="#FFFFFF">Skip</text>{a}').format(
            s=sid, sh=shade(col), c=col, ink=INK, a=arrows)
        parts.append('<svg id="%s" x="%d" y="428" width="148" height="64" viewBox="0 0 148 64" overflow="hidden">%s</svg>'
                     % (fid, x, button))
    # The "tap for more" cue: a small gold lantern-drop pointing down (40 x 36).
    cue = ('<path d="M6,8 Q20,2 34,8 L20,32 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
           '<path d="M9,9 Q20,5 30,9 L20,26 Z" fill="#F6C453"/>'
           '<ellipse cx="15" cy="10" rx="5" ry="2" fill="#FFFFFF" opacity="0.6"/>' % (shade('#F6C453'), INK))
    parts.append('<svg id="textbox_next.png" x="590" y="428" width="40" height="36" viewBox="0 0 40 36" '
                 'overflow="hidden">%s</svg>' % cue)
    return defs, parts


def textbox_sheet():
    pd, pp = plate_frames()
    td, tp = textbox_frames()
    return ('<!-- The conversation\'s sheet. The speakers\' name plates (240 x 64), shown above the text box: '
            'chara_name00 Konatsu,\n     01 Haruka, 02 Takaharu, 03 Haruto, 04 Yua, 05 the nameless speaker ("???"), '
            '06 the teacher, 07 a classmate,\n     08 the spirit. The text box (textbox_frame, 600 x 196), the plate\'s '
            'mount (textbox_name, 264 x 84), the\n     skip button (textbox_skip, textbox_skip_on, 148 x 64) and the tap cue (textbox_next, 40 x 36). -->\n'
            '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="740" '
            'height="512" viewBox="0 0 740 512">\n<defs>%s</defs>\n%s\n</svg>\n' % (''.join(pd + td), '\n'.join(pp + tp)))


def recollection():
    """The memory overlay, 640 x 1386: a warm sepia wash that darkens and softens towards the edges."""
    return ('<!-- The recollection overlay (640 x 1386): a warm sepia wash, clear in the middle, deeper at the '
            'edges. -->\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="640" height="1386" viewBox="0 0 640 1386">\n'
            '<defs><radialGradient id="v" cx="0.5" cy="0.45" r="0.75"><stop offset="0" stop-color="#F7D9A8" '
            'stop-opacity="0.22"/><stop offset="0.6" stop-color="#E8B27A" stop-opacity="0.38"/>'
            '<stop offset="1" stop-color="#7A4E3A" stop-opacity="0.78"/></radialGradient></defs>\n'
            '<rect width="640" height="1386" fill="url(#v)"/>\n'
            '<rect x="18" y="143" width="604" height="1100" rx="40" fill="none" stroke="#FFF3DE" stroke-width="3" '
            'stroke-opacity="0.5" stroke-dasharray="3 12" stroke-linecap="round"/>\n</svg>\n')


if __name__ == '__main__':
    template = open(os.path.join(HERE, 'face_template.svg')).read()
    for folder, sheet, prefix, iris, brow, who in (
            ('konatsu', 'konatsu', 'conatu', '#E8963C', '#8A5236', 'konatsu'),
            ('haruto', 'haruto', 'haruto', '#A86B4C', '#35282C', 'haruto'),
            ('haruka', 'haruka', 'haruka', '#A98BD9', '#998DBF', 'haruka'),
            ('harutaka', 'harutaka', 'taka', '#6F8FCF', '#2E3752', 'harutaka'),
            ('yua', 'yua_face', 'yua', '#8CCBA5', '#CF9A52', 'yua'),
            ('teacher', 'teacher', 'teacher', '#C9577A', '#714863', 'the teacher'),
            ('classmate', 'classmate', 'classmate', '#8EC1E8', '#4C3F73', 'a classmate')):
        write('%s/%s/%s.sheet.svg' % (CH, folder, sheet), human_sheet(template, prefix, iris, brow, who))
    write(CH + '/teacher/teacher_body_01.png.svg', teacher_body())
    write(CH + '/classmate/classmate_body_01.png.svg', classmate_body())
    write(CH + '/spirit/spirit_body_01.png.svg', spirit_body(False))
    write(CH + '/spirit/spirit_body_02.png.svg', spirit_body(True))
    write(CH + '/spirit/spirit.sheet.svg', spirit_sheet())
    write(ART + '/TextBox.sheet.svg', textbox_sheet())
    write(ART + '/recollection.png.svg', recollection())
