"""Spark and the forms it grows into, drawn in the field sprite's frame (150 x 170, feet on y 152).

Every form keeps Spark's face, hands and feet, so the player always knows it is the same spirit;
shape, colour and what it carries tell the forms apart (docs/art.md lists them).
"""
import math

from svgkit import INK, f, smooth, star_points

SPARK_BODY = ('M75,150 C25,150 19,110 31,84 C41,62 61,54 67,40 C71,54 81,58 87,50 C85,30 91,20 85,16 '
              'C115,46 131,78 125,106 C123,138 107,150 75,150 Z')
BELLY = 'M75,142 C41,142 39,112 49,96 C61,78 91,76 103,96 C113,114 105,142 75,142 Z'

SHAPES = {
    'spark': SPARK_BODY,
    'glimmer': ('M75,150 C25,150 19,110 31,84 C41,62 61,54 67,40 C71,54 81,58 87,50 C83,30 95,14 80,4 '
                'C118,24 133,72 125,106 C123,138 107,150 75,150 Z'),
    'lamp': ('M75,150 C28,150 22,118 26,96 C30,70 50,58 66,56 C62,44 66,30 78,16 C78,30 90,38 86,56 '
             'C104,58 120,72 124,96 C128,118 122,150 75,150 Z'),
    'flame3': ('M75,150 C25,150 19,110 31,84 C37,70 45,64 45,46 C55,58 61,60 65,54 C61,38 67,22 65,8 '
               'C85,30 91,48 89,58 C97,54 101,46 101,32 C119,56 131,82 125,106 C123,138 107,150 75,150 Z'),
    'drop': 'M75,150 C27,150 21,112 35,88 C47,66 65,46 75,12 C85,46 103,66 115,88 C129,112 123,150 75,150 Z',
    'round': 'M75,150 C28,150 22,120 24,98 C27,68 50,50 75,50 C100,50 123,68 126,98 C128,120 122,150 75,150 Z',
}

# form key: name, shape, body, belly, limbs, things it carries, aura colour
FORMS = {
    '1': dict(name='Spark', shape='spark', body='#F6C453', belly='#FFECA8', limb='#F6C453', feet='#E8963C',
              extras=(), aura='#FFECA8'),
    '2': dict(name='Glimmer', shape='glimmer', body='#F6C453', belly='#FFECA8', limb='#F6C453', feet='#E8963C',
              extras=('notes', 'cheek_sparkle'), aura='#FFECA8'),
    '3': dict(name='Lumen', shape='lamp', body='#FFD9B8', belly='#FFF8EC', limb='#F7A86E', feet='#E8963C',
              extras=('halo_ring',), aura='#FFE2BE', tip='#F6C453'),
    '4a': dict(name='Ember', shape='flame3', body='#F7A86E', belly='#FFECA8', limb='#F7A86E', feet='#C9577A',
               extras=('embers',), aura='#FFD9B8', tip='#EE8FA8'),
    '4b': dict(name='Dewdrop', shape='drop', body='#8EC1E8', belly='#CFE8F7', limb='#8EC1E8', feet='#6F8FCF',
               extras=('leaf', 'droplets'), aura='#CFE8F7'),
    '5a': dict(name='Blaze Fairy', shape='flame3', body='#F7A86E', belly='#FFECA8', limb='#F7A86E', feet='#C9577A',
               extras=('fire_wings', 'flame_tiara', 'embers'), aura='#FFD9B8', tip='#EE8FA8'),
    '5b': dict(name='Mist Fairy', shape='drop', body='#A9C6EC', belly='#E3D6F5', limb='#8EC1E8', feet='#A98BD9',
               extras=('mist_wings', 'leaf', 'wisps'), aura='#E3D6F5'),
    '6a': dict(name='Crimson Muse', shape='flame3', body='#EE8FA8', belly='#FFD9B8', limb='#EE8FA8', feet='#C9577A',
               extras=('paint_ribbons', 'beret', 'brush'), aura='#F9C6D0', tip='#C9577A'),
    '6b': dict(name='Moonlit Melody', shape='drop', body='#A98BD9', belly='#E3D6F5', limb='#A98BD9', feet='#5D4E8C',
               extras=('moon_clip', 'notes_silver', 'mist_wings'), aura='#E3D6F5'),
    '6c': dict(name='Star Dreamer', shape='lamp', body='#6F8FCF', belly='#CFE8F7', limb='#6F8FCF', feet='#5D4E8C',
               extras=('star_wand', 'nightcap', 'star_dust'), aura='#CFE8F7', tip='#F6C453'),
    '6d': dict(name='Sunny Petal', shape='glimmer', body='#F6C453', belly='#FFF8EC', limb='#F6C453', feet='#8CCBA5',
               extras=('petal_collar', 'leaf'), aura='#FFECA8'),
    '7a': dict(name='Rainbow Phoenix', shape='flame3', body='#F7A86E', belly='#FFECA8', limb='#F7A86E',
               feet='#C9577A', extras=('rainbow_wings', 'phoenix_tail', 'crest'), aura='#FFECA8', tip='#EE8FA8'),
    '7b': dict(name='Moonlight Angel', shape='round', body='#F1ECFA', belly='#FFFFFF', limb='#E3D6F5',
               feet='#A98BD9', extras=('feather_wings', 'halo', 'notes_silver'), aura='#E3D6F5'),
    '7c': dict(name='North Star', shape='star', body='#FFECA8', belly='#FFF8EC', limb='#F6C453', feet='#E8963C',
               extras=('star_trail', 'star_dust'), aura='#FFF3C4'),
    '7d': dict(name='Sunbeam Goddess', shape='round', body='#F6C453', belly='#FFECA8', limb='#F6C453',
               feet='#E8963C', extras=('sun_rays', 'sun_crown', 'sunflower', 'petal_collar'), aura='#FFECA8'),
}


def _star_body():
    p = star_points(75, 96, 66, 36, 5, -90)
    # rounded tips: a smooth closed curve through the points with a light tension
    return smooth(p, closed=True, tension=0.35)


def _wings(doc, kind, s=1.0):
    if kind == 'fire_wings':
        for flip in (False, True):
            with doc.G(150 if flip else 0, 0, flip=flip):
                doc.fill('path d="M44,92 C10,70 -12,40 -6,18 C8,34 18,36 22,30 C18,46 28,56 34,58 C30,40 36,26 46,14 '
                         'C50,40 56,62 52,90 Z"', '#F7A86E', lw=3, off=4, hl=(18, 40, 6, 10))
                doc.fill('path d="M40,86 C22,74 12,58 12,44 C22,54 30,56 34,52 C34,62 38,72 44,78 Z"', '#FFECA8',
                         lw=2, off=2)
    elif kind in ('mist_wings', 'feather_wings', 'rainbow_wings'):
        for flip in (False, True):
            with doc.G(150 if flip else 0, 0, flip=flip):
                if kind == 'mist_wings':
                    doc.fill('path d="M46,96 C18,92 -6,70 -2,46 C2,28 26,30 40,52 C44,64 50,80 46,96 Z"', '#FFFFFF',
                             lw=2.5, off=4, opacity=0.8)
                    doc.fill('path d="M48,110 C26,116 4,110 2,96 C2,84 24,82 44,96 Z"', '#E3D6F5', lw=2.5, off=3,
                             opacity=0.8)
                    doc.line('M40,86 C26,70 14,56 8,48', '#C9B6EA', 2)
                elif kind == 'feather_wings':
                    doc.fill('path d="M48,100 C20,100 -16,80 -22,44 C-6,52 -2,44 -10,32 C6,40 12,34 8,20 '
                             'C24,34 30,30 30,20 C44,40 54,66 48,100 Z"', '#FFFFFF', lw=3, off=5, hl=(4, 44, 8, 12))
                    doc.line('M42,90 C24,80 8,66 0,52 M44,78 C32,66 24,54 20,40', '#E3D6F5', 2.5)
                else:
                    bands = ['#EE8FA8', '#F7A86E', '#F6C453', '#8CCBA5', '#8EC1E8', '#A98BD9']
                    d = ('M50,98 C16,100 -26,76 -34,30 C-16,40 -12,32 -20,18 C0,28 6,22 2,6 C20,22 26,18 28,6 '
                         'C44,30 56,64 50,98 Z')
                    sid = doc.fill('path d="%s"' % d, bands[0], lw=3, off=5)
                    cid = doc.clip('path d="%s"' % d)
                    with doc.G(clip=cid):
                        for i, c in enumerate(bands[1:]):
                            r = 88 - i * 14
                            doc.flat('circle cx="52" cy="100" r="%s"' % f(r), c)
                    doc.line(d.replace(' Z', ''), INK, 3)


def spirit(doc, form, expr='happy', look=0, bob=0):
    """A form of the spirit in its 150 x 170 frame. expr: 'happy', 'calm', 'joy', 'wink', 'sleep',
    'determined'. look moves the eyes sideways (-1..1)."""
    fm = FORMS[form]
    ex = set(fm['extras'])
    body = fm['body']
    # behind the body
    doc.glow(75, 96, 78, fm['aura'], 0.7)
    if 'sun_rays' in ex:
        for i in range(12):
            a = math.radians(i * 30 + 15)
            x1, y1 = 75 + math.cos(a) * 70, 96 + math.sin(a) * 70
            x2, y2 = 75 + math.cos(a) * 98, 96 + math.sin(a) * 98
            doc.line('M%s,%s L%s,%s' % (f(x1), f(y1), f(x2), f(y2)), '#F6C453', 6, opacity=0.8)
    if 'halo_ring' in ex:
        doc.put('<circle cx="75" cy="100" r="62" fill="none" stroke="#FFECA8" stroke-width="%s" opacity="0.8"/>'
                % f(6 / doc.k))
    if 'star_trail' in ex:
        for i, (c, w) in enumerate((('#FFECA8', 22), ('#F9C6D0', 14), ('#CFE8F7', 8))):
            doc.line('M120,120 C160,140 190,150 230,146', c, w, opacity=0.8 - i * 0.15)
    if 'phoenix_tail' in ex:
        for i, c in enumerate(('#A98BD9', '#8EC1E8', '#8CCBA5', '#F6C453', '#EE8FA8')):
            doc.fill('path d="%s"' % smooth([(80, 140), (110 + i * 4, 170 + i * 8), (150 + i * 10, 196 + i * 4),
                                             (176 + i * 8, 186 + i * 2), (150 + i * 6, 176 + i * 6), (96, 136)],
                                            closed=True), c, lw=2.5, off=3)
    for w in ('fire_wings', 'mist_wings', 'feather_wings', 'rainbow_wings'):
        if w in ex:
            _wings(doc, w)
    if 'paint_ribbons' in ex:
        for i, c in enumerate(('#F6C453', '#8EC1E8', '#8CCBA5')):
            doc.line('M%d,%d C%d,%d %d,%d %d,%d' % (-16, 60 + i * 26, 20, 20 + i * 20, 130, 170 - i * 10, 172,
                                                    110 - i * 24), c, 8 - i * 1.5, opacity=0.95)
    if 'petal_collar' in ex:
        for i in range(9):
            a = math.radians(-10 + i * 25)
            x, y = 75 + math.cos(a) * 50, 128 + math.sin(a) * 26
            doc.fill('ellipse cx="%s" cy="%s" rx="11" ry="17" transform="rotate(%s,%s,%s)"' % (
                f(x), f(y), f(i * 25 - 100), f(x), f(y)), '#F9C6D0' if i % 2 else '#FFFFFF', lw=2.5, off=2)
    # feet
    for cx in (57, 93):
        doc.fill('ellipse cx="%d" cy="%s" rx="11" ry="8"' % (cx, f(152 + bob)), fm['feet'], lw=3, off=2)
    shape = fm['shape']
    d = _star_body() if shape == 'star' else SHAPES[shape]
    doc.fill('path d="%s"' % d, body, lw=4, off=8, hl=(51, 78, 10, 16))
    if fm.get('tip') and shape in ('flame3', 'lamp'):
        # the tips glow a warmer colour
        cid = doc.clip('path d="%s"' % d)
        with doc.G(clip=cid):
            doc.flat('ellipse cx="75" cy="22" rx="60" ry="30"', fm['tip'], 0.55)
        doc.line(d, INK, 4)
    if shape == 'star':
        belly = smooth(star_points(75, 100, 40, 26, 5, -90), closed=True, tension=0.6)
        doc.fill('path d="%s"' % belly, fm['belly'], lw=0, off=4)
    else:
        doc.fill('path d="%s"' % BELLY, fm['belly'], lw=0, off=4)
    # accessories on the body
    _face(doc, expr, look)
    for cx, cy in ((29, 122), (121, 122)):
        doc.fill('ellipse cx="%d" cy="%d" rx="10" ry="8"' % (cx, cy), fm['limb'], lw=3.5, off=2)
    if 'beret' in ex:
        doc.fill('path d="M40,50 C40,26 110,22 114,46 C112,58 44,62 40,50 Z"', '#C9577A', lw=3, off=4)
        doc.line('M78,26 l4,-10', INK, 4)
    if 'nightcap' in ex:
        doc.fill('path d="M44,58 C50,28 76,14 108,10 C100,24 104,40 108,56 C90,64 60,64 44,58 Z"', '#5D4E8C', lw=3,
                 off=4)
        doc.fill('circle cx="110" cy="10" r="8"', '#FFECA8', lw=2.5, off=2)
        for x, y in ((62, 42), (86, 30), (92, 50)):
            doc.flat('circle cx="%d" cy="%d" r="3"' % (x, y), '#FFECA8')
    if 'flame_tiara' in ex:
        doc.fill('path d="M56,58 L62,42 L70,54 L75,36 L80,54 L88,42 L94,58 Z"', '#F6C453', lw=2.5, off=2)
    if 'crest' in ex:
        doc.fill('path d="M64,14 C58,2 62,-10 72,-16 C70,-4 76,2 82,6 C84,-6 92,-12 100,-12 C94,0 92,10 86,18 Z"',
                 '#EE8FA8', lw=3, off=3)
    if 'halo' in ex:
        doc.put('<ellipse cx="75" cy="34" rx="30" ry="8" fill="none" stroke="%s" stroke-width="%s"/>'
                % (INK, f(9 / doc.k)))
        doc.put('<ellipse cx="75" cy="34" rx="30" ry="8" fill="none" stroke="#FFECA8" stroke-width="%s"/>'
                % f(5 / doc.k))
    if 'sun_crown' in ex:
        doc.fill('path d="M46,60 L52,36 L62,50 L68,28 L75,46 L82,28 L88,50 L98,36 L104,60 Q75,68 46,60 Z"',
                 '#F6C453', lw=3, off=3)
        doc.fill('circle cx="75" cy="54" r="5"', '#EE8FA8', lw=2, off=1)
    if 'moon_clip' in ex:
        doc.fill('path d="M96,30 C82,34 78,52 88,62 C72,62 64,44 72,32 C78,24 90,24 96,30 Z"', '#FFECA8', lw=3,
                 off=2)
    if 'leaf' in ex:
        top = 12 if shape == 'drop' else 6
        doc.fill('path d="M76,%d C86,%d 100,%d 108,%d C98,%d 86,%d 76,%d Z"' % (
            top + 4, top - 10, top - 10, top - 2, top + 8, top + 10, top + 4), '#8CCBA5', lw=2.5, off=2)
    if 'sunflower' in ex:
        with doc.G(122, 116):
            for i in range(10):
                a = math.radians(i * 36)
                doc.fill('ellipse cx="%s" cy="%s" rx="6" ry="9" transform="rotate(%s,%s,%s)"' % (
                    f(math.cos(a) * 11), f(math.sin(a) * 11), f(i * 36 + 90), f(math.cos(a) * 11),
                    f(math.sin(a) * 11)), '#F6C453', lw=2, off=1)
            doc.fill('circle cx="0" cy="0" r="7"', '#A86B4C', lw=2, off=1)
    if 'star_wand' in ex:
        doc.line('M121,122 L140,84', INK, 5)
        doc.line('M121,122 L140,84', '#FFF8EC', 2.5)
        doc.fill('path d="%s"' % smooth(star_points(142, 78, 16, 8, 5, -90), closed=True, tension=0.2), '#F6C453',
                 lw=3, off=2)
    if 'brush' in ex:
        doc.line('M121,122 L146,92', '#A86B4C', 6)
        doc.fill('path d="M142,96 C146,84 154,80 158,78 C158,86 154,96 146,100 Z"', '#EE8FA8', lw=2.5, off=1)
    # around it
    if 'notes' in ex or 'notes_silver' in ex:
        col = '#F6C453' if 'notes' in ex else '#FFFFFF'
        for x, y, s in ((132, 46, 1.0), (18, 40, 0.8), (146, 92, 0.7)):
            _note(doc, x, y, s, col)
    if 'embers' in ex:
        for x, y, r in ((20, 60, 6), (134, 40, 7), (140, 80, 5), (12, 94, 4)):
            doc.sparkle(x, y, r, '#FFECA8', 2)
    if 'droplets' in ex:
        for x, y in ((16, 60), (138, 52), (146, 100)):
            doc.fill('path d="M%d,%d q-7,12 0,16 q7,-4 0,-16 Z"' % (x, y - 8), '#CFE8F7', lw=2, off=1.5)
    if 'wisps' in ex:
        doc.line('M-6,120 C10,112 24,118 32,110', '#FFFFFF', 4, opacity=0.8)
        doc.line('M128,70 C140,62 152,66 162,58', '#FFFFFF', 4, opacity=0.8)
    if 'star_dust' in ex:
        for x, y, r in ((14, 48, 6), (138, 30, 7), (150, 110, 5), (6, 118, 4)):
            doc.sparkle(x, y, r, '#FFECA8', 2)
    if 'cheek_sparkle' in ex:
        doc.sparkle(128, 30, 7, '#FFFFFF', 2)


def _note(doc, x, y, s, col):
    with doc.G(x, y, s=s):
        doc.fill('ellipse cx="0" cy="12" rx="7" ry="5.5" transform="rotate(-20)"', col, lw=2.5, off=1.5)
        doc.line('M6,10 L6,-12 Q12,-8 16,-4', INK, 2.5)


def _face(doc, expr, look=0):
    lx = look * 4
    if expr in ('happy', 'joy', 'calm', 'determined', 'wink'):
        for cx in (61, 89):
            if expr == 'wink' and cx == 89:
                doc.line('M83,112 Q89,106 95,112', INK, 3)
                continue
            if expr == 'determined':
                doc.line('M%d,102 L%d,106' % ((cx - 10, cx + 4) if cx < 75 else (cx + 10, cx - 4)), INK, 3)
            doc.flat('ellipse cx="%s" cy="112" rx="7" ry="8.4"' % f(cx + lx), INK)
            doc.flat('circle cx="%s" cy="108.8" r="2.9"' % f(cx - 2.5 + lx), '#FFFFFF')
            doc.flat('circle cx="%s" cy="115.2" r="1.3"' % f(cx + 2.5 + lx), '#FFFFFF')
    else:  # sleep / closed happy
        for cx in (61, 89):
            if expr == 'sleep':
                doc.line('M%d,110 Q%d,117 %d,110' % (cx - 7, cx, cx + 7), INK, 3)
            else:
                doc.line('M%d,114 Q%d,106 %d,114' % (cx - 7, cx, cx + 7), INK, 3)
    if expr in ('happy', 'joy', 'wink'):
        doc.flat('path d="M67,126 Q75,138 83,126 Z"', '#B8536F', stroke=INK, lw=2.5)
    elif expr == 'determined':
        doc.line('M69,128 Q75,132 81,128', INK, 3)
    else:
        doc.line('M69,127 Q75,133 81,127', INK, 3)
    for cx in (47, 103):
        doc.flat('ellipse cx="%d" cy="124" rx="7" ry="4"' % cx, '#F7A3A8', 0.8)
