#!/usr/bin/env python3
"""Writes the recommendation dialog's sheet and the cross-promotion pictures in the house style.

    python3 art/generators/recommend/make.py [--check]

- art/pictures/ccbResources/Dialog/Recommend.sheet.svg: the dialog's frame, ribbon, picture card
  (shown when an entry has no picture) and buttons;
- art/pictures/TeamAdsEn/<name>.png.svg: the pictures of the default list
  (Resources/TeamAdsEn/TeamAdsEnDefText.plist), 480 x 300 each;
- art/xpromo-demo/TeamAdsEn/: the list and picture sources of the demo archive that
  art/generators/recommend/archive.py packs for the development server (not shipped).

The names come from the two lists, so a picture a list names and nobody draws stops this script.
--check writes nothing and fails when a source on disk differs from what it would write.
"""
import math
import os
import plistlib
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'stills'))

import importlib.util  # noqa: E402
import props  # noqa: E402
from svgkit import INK, P, Doc, circle, ellipse, f, mix, rect, shade, smooth, star_points  # noqa: E402

# The dialogs' sheet kit (Sheet, pill, frame_panel, ribbon, spark, close_buttons), loaded by path: it is a make.py too.
_spec = importlib.util.spec_from_file_location('dialog_art', os.path.join(HERE, '..', 'dialogs', 'make.py'))
dialog_art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(dialog_art)

REPO = os.path.normpath(os.path.join(HERE, '..', '..', '..'))
PICTURES = os.path.join(REPO, 'art', 'pictures')
DEMO = os.path.join(REPO, 'art', 'xpromo-demo')
DEFAULT_LIST = os.path.join(REPO, 'Resources', 'TeamAdsEn', 'TeamAdsEnDefText.plist')
DEMO_LIST = os.path.join(DEMO, 'TeamAdsEn', 'TeamAdsEnText.plist')
MADE_BY = 'made by art/generators/recommend/make.py; change the generator and run it again, not this file'
W, H = 480, 300


# ---------------------------------------------------------------------------------------------
# The card every picture shares: a rounded frame, the title and a tagline on a paper plate.

def framed(title, tagline, accent, scene, new=False, title_fill='#FFFFFF'):
    d = Doc(W, H, '%s: a promotional picture, %d x %d; %s' % (title, W, H, MADE_BY), ids='t')
    cid = d.clip(rect(4, 4, W - 8, H - 8, 26))
    with d.G(clip=cid):
        scene(d)
        # The plate under the title keeps it readable on any scene.
        g = d.lin([(0, INK, 0), (1, INK, 0.45)])
        d.flat(rect(0, 190, W, 110), g)
    d.text(W / 2, 246, title, 44, title_fill, INK, 6)
    with d.G(W / 2, 274):
        tw = 13.5 * len(tagline) + 40
        d.fill(rect(-tw / 2, -17, tw, 30, 15), P['cream'], lw=2.5, off=2)
        d.text(0, 5, tagline, 19, accent_ink(accent), weight=800)
    d.flat(rect(4, 4, W - 8, H - 8, 26), 'none', stroke=INK, lw=5)
    if new:
        with d.G(W - 70, 40, rot=12):
            d.fill('path d="%s"' % smooth(star_points(0, 0, 40, 30, 12, -90), closed=True, tension=0.2),
                   P['rose'], lw=3, off=3)
            d.text(0, 8, 'NEW', 22, '#FFFFFF', INK, 3)
    return d


def accent_ink(accent):
    return mix(accent, INK, 0.55)


# ---------------------------------------------------------------------------------------------
# Scenes

def bakery(d):
    rng = random.Random(11)
    props.sky(d, [(0, '#5D4E8C'), (0.6, '#A98BD9'), (1, '#F7A86E')])
    props.stars(d, rng, 26, 10, 8, 470, 120)
    props.moon(d, 410, 54, 22, crescent=True)
    props.lantern_string(d, -20, 500, 22, 16, 7, s=0.45)
    # The stall: a counter of warm wood under a striped awning, loaves glowing on it.
    d.fill(rect(110, 96, 260, 120, 8), '#FFD9B8', lw=3.5, off=5)
    d.fill(rect(130, 112, 220, 70, 6), '#5D4E8C', lw=3, off=3)
    d.glow(240, 150, 120, '#FFECA8', 0.7)
    props.awning(d, 100, 70, 280, colours=(P['rose'], P['paper']), n=8, drop=34)
    d.fill(rect(96, 178, 288, 40, 8), '#E8B98A', lw=3.5, off=4)
    for x, s, c in ((170, 1.0, '#F6C453'), (240, 1.2, '#E8963C'), (310, 1.0, '#F6C453')):
        with d.G(x, 172, s=s):
            d.fill('path d="M-26,6 C-26,-14 -12,-22 0,-22 C12,-22 26,-14 26,6 Z"', c, lw=3, off=3,
                   hl=(-9, -12, 6, 3.5))
            d.line('M-10,-14 L-4,-2 M2,-18 L8,-6 M12,-12 L16,-3', shade(c), 2.5)
    d.sparkle(206, 126, 9)
    d.sparkle(286, 118, 7, P['blush'])
    dialog_art_spark(d, 400, 160, 0.55)


def teacup(d):
    rng = random.Random(23)
    props.sky(d, [(0, '#CDEBD9'), (1, '#FFF8EC')])
    props.petals(d, rng, 18, 10, 10, 470, 190, colours=(P['blush'], '#FFFFFF', P['butter']))
    # Flowers grow out of the cup.
    for x, y, c in ((196, 70, P['rose']), (240, 52, P['butter']), (286, 72, P['violet']),
                    (166, 104, P['blush']), (316, 104, P['cornflower'])):
        d.line('M%s,%s Q%s,%s 240,140' % (f(x), f(y), f((x + 240) / 2), f(y + 40)), P['forest'], 4)
        for k in range(5):
            a = math.radians(k * 72 - 90)
            d.fill(circle(x + math.cos(a) * 11, y + math.sin(a) * 11, 9), c, lw=2.5, off=2)
        d.fill(circle(x, y, 7), P['gold'], lw=2.5, off=2)
    d.fill('path d="M214,120 C190,100 174,112 184,126 C192,136 208,130 214,120 Z"', P['leaf'], lw=3, off=3)
    d.fill('path d="M266,116 C290,96 310,106 300,122 C292,134 274,128 266,116 Z"', P['leaf'], lw=3, off=3)
    d.shadow(240, 214, 120, 12)
    d.fill(ellipse(240, 206, 110, 12), '#FFFDF7', lw=3, off=3)
    d.fill('path d="M330,154 C376,150 376,196 328,192" fill="none"', '#FFFDF7', lw=3, off=0)
    d.line('M330,154 C376,150 376,196 328,192', INK, 14)
    d.line('M330,154 C376,150 376,196 328,192', P['sky'], 8)
    d.fill('path d="M146,136 H334 C334,176 302,206 240,206 C178,206 146,176 146,136 Z"', P['sky'], lw=3.5, off=6,
           hl=(184, 156, 16, 9))
    d.fill(ellipse(240, 136, 94, 14), '#A86B4C', lw=3, off=2)
    for x in (190, 240, 290):
        d.heart(x, 176, 8, P['rose'])


def boat(d):
    rng = random.Random(5)
    props.sky(d, [(0, '#3F4A6B'), (0.55, '#5D4E8C'), (1, '#6F8FCF')])
    props.stars(d, rng, 40, 8, 8, 472, 120)
    props.moon(d, 90, 60, 26)
    # The river, with lanterns floating on it.
    d.flat(rect(0, 150, W, 150), d.lin([(0, '#6F8FCF'), (1, '#3F4A6B')]))
    for y in (170, 196, 222):
        d.line('M0,%d Q120,%d 240,%d T480,%d' % (y, y - 6, y, y), '#CFE8F7', 2.5, opacity=0.5)
    for x, y, c in ((60, 196, P['rose']), (392, 178, P['gold']), (430, 214, P['apricot']), (120, 226, P['butter'])):
        d.glow(x, y, 34, '#FFECA8', 0.6)
        d.fill(rect(x - 10, y - 12, 20, 16, 4), c, lw=2.5, off=2)
    # The paper boat with its lantern.
    with d.G(250, 150):
        d.glow(0, -40, 110, '#FFF3C4', 0.55)
        d.fill('path d="M-96,0 L96,0 L66,34 L-66,34 Z"', '#FFFDF7', lw=3.5, off=5)
        d.fill('path d="M-40,0 L0,-66 L40,0 Z"', '#FFF8EC', lw=3.5, off=4)
        d.line('M0,-66 V0', shade('#FFF8EC'), 2.5)
        props.lantern(d, 30, -64, 0.55, P['rose'])
        dialog_art_spark(d, -52, -14, 0.42)
    d.sparkle(330, 60, 9)
    d.sparkle(190, 40, 7, P['blush'])


def mochi(d):
    rng = random.Random(8)
    props.sky(d, [(0, '#8EC1E8'), (1, '#CFE8F7')])
    props.cloud(d, 90, 70, 0.7)
    props.cloud(d, 400, 110, 0.55)
    # The seaside town far below.
    d.flat(rect(0, 170, W, 130), '#8EC1E8')
    for i, x in enumerate(range(10, 480, 46)):
        h = 26 + (i * 17) % 30
        d.fill(rect(x, 180 - h, 36, h + 20, 4), (P['blush'], P['cream'], P['butter'], P['mint'])[i % 4], lw=2.5, off=2)
        d.fill('path d="M%d,%d L%d,%d L%d,%d Z"' % (x - 4, 182 - h, x + 18, 166 - h, x + 40, 182 - h),
               (P['rose'], P['cornflower'], P['apricot'])[i % 3], lw=2.5, off=2)
    # Letters flying after the postal spirit.
    for x, y, r in ((110, 150, -14), (160, 116, 10), (64, 112, 20)):
        with d.G(x, y, rot=r):
            d.fill(rect(-18, -12, 36, 24, 3), '#FFFDF7', lw=2.5, off=2)
            d.line('M-18,-12 L0,2 L18,-12', INK, 2.5)
            d.heart(0, 4, 4, P['rose'], 2)
    with d.G(290, 110):
        d.shadow(0, 66, 60, 8)
        d.fill('path d="M-66,40 C-70,-10 -36,-44 0,-44 C36,-44 70,-10 66,40 C40,56 -40,56 -66,40 Z"', '#FFFDF7',
               lw=4, off=7, hl=(-30, -20, 14, 9))
        for ex in (-18, 18):
            d.flat(ellipse(ex, 2, 5, 7), INK)
            d.flat(circle(ex - 2, -1, 2), '#FFFFFF')
        d.flat(ellipse(-34, 18, 9, 5), P['cheek'], 0.8)
        d.flat(ellipse(34, 18, 9, 5), P['cheek'], 0.8)
        d.line('M-6,16 Q0,22 6,16', INK, 2.5)
        # Cap and bag.
        d.fill('path d="M-34,-36 C-30,-60 30,-60 34,-36 Z"', P['rose'], lw=3, off=3)
        d.fill(rect(-40, -40, 80, 10, 5), P['berry'], lw=3, off=2)
        d.limb([(-50, -10), (40, 40)], 7, P['apricot'], lw=2.5)
        d.fill(rect(30, 22, 40, 32, 6), P['apricot'], lw=3, off=3)
        d.heart(50, 38, 6, P['rose'])
    d.sparkle(380, 40, 9)


def whale(d):
    rng = random.Random(14)
    props.sky(d, [(0, '#5D4E8C'), (0.5, '#A98BD9'), (1, '#F9C6D0')])
    props.stars(d, rng, 30, 8, 8, 472, 150)
    props.cloud(d, 70, 190, 0.8, '#FFFFFF', 0.9)
    props.cloud(d, 420, 170, 0.7, '#FFFFFF', 0.9)
    with d.G(240, 120):
        d.glow(0, 0, 170, '#FFF3C4', 0.4)
        d.fill('path d="M-120,10 C-120,-40 -60,-62 0,-60 C60,-58 104,-30 110,0 C140,-10 160,-40 176,-44 C170,-14 '
               '164,10 150,24 C166,38 172,58 176,72 C150,60 130,40 110,30 C96,56 50,70 0,70 C-70,70 -120,50 -120,10 Z"',
               '#CFE8F7', lw=4, off=8, hl=(-60, -34, 26, 10))
        d.fill('path d="M-120,20 C-90,52 60,60 110,30 C90,62 40,70 0,70 C-70,70 -116,52 -120,20 Z"', '#FFFDF7', lw=3,
               off=3)
        d.flat(ellipse(-72, -4, 6, 8), INK)
        d.flat(circle(-74, -7, 2.4), '#FFFFFF')
        d.flat(ellipse(-86, 14, 10, 5), P['cheek'], 0.8)
        d.line('M-98,22 Q-90,28 -82,24', INK, 2.5)
        d.fill('path d="M-10,30 C0,56 30,60 40,40 C24,42 8,40 -10,30 Z"', '#A9D0EC', lw=3, off=2)
        # A spout of stars.
        for k, (x, y) in enumerate(((-20, -80), (-40, -102), (0, -104), (-22, -124))):
            d.sparkle(x, y, 9 - k, (P['butter'], '#FFFFFF')[k % 2])
        dialog_art_spark(d, 30, -70, 0.4)


def fireflies(d):
    rng = random.Random(31)
    props.sky(d, [(0, '#3F4A6B'), (1, '#5E9E7E')])
    props.stars(d, rng, 24, 8, 8, 472, 90)
    d.flat(rect(0, 150, W, 150), '#4A8266')
    for x in range(-10, 490, 22):
        props.grass(d, x, 168 + (x * 7) % 14, 0.9, P['forest'])
    props.lantern_string(d, -20, 500, 14, 12, 6, s=0.4, colours=[P['gold'], P['apricot']])
    with d.G(240, 130):
        d.glow(0, 0, 130, '#FFF3C4', 0.8)
        d.fill('path d="M-46,-44 H46 V40 C46,58 30,64 0,64 C-30,64 -46,58 -46,40 Z"', '#CFE8F7', lw=4, off=5,
               opacity=0.9, hl=(-26, -20, 8, 18))
        d.fill(rect(-50, -58, 100, 18, 6), '#E8B98A', lw=3, off=2)
        for x, y in ((-18, -8), (14, 10), (-6, 30), (22, -24)):
            d.glow(x, y, 22, '#FFECA8', 0.95)
            d.flat(circle(x, y, 5), '#FFFDF7')
    props.glow_dots(d, rng, 18, 20, 40, 460, 200, '#FFECA8', 8, 18, avoid=[(240, 130, 90)])


def snowglobe(d):
    rng = random.Random(41)
    props.sky(d, [(0, '#E3D6F5'), (1, '#CFE8F7')])
    for _ in range(40):
        d.flat(circle(rng.uniform(0, W), rng.uniform(0, 200), rng.uniform(2, 4)), '#FFFFFF', 0.9)
    with d.G(240, 118):
        d.shadow(0, 96, 100, 10)
        d.fill('path d="M-84,70 H84 L96,98 H-96 Z"', P['berry'], lw=3.5, off=4)
        d.fill(circle(0, 0, 86), '#FFFFFF', lw=4, off=0, opacity=0.55)
        cid = d.clip(circle(0, 0, 84))
        with d.G(clip=cid):
            d.flat(rect(-90, -90, 180, 180), d.lin([(0, '#8EC1E8'), (1, '#CFE8F7')]))
            d.fill(ellipse(0, 66, 96, 30), '#FFFDF7', lw=3, off=3)
            d.fill(rect(-30, 8, 60, 46, 4), P['cream'], lw=3, off=3)
            d.fill('path d="M-40,12 L0,-26 L40,12 Z"', P['rose'], lw=3, off=3)
            d.fill(rect(-10, 28, 20, 26, 3), '#A86B4C', lw=2.5, off=2)
            d.glow(22, 24, 18, '#FFECA8', 0.9)
            d.fill(rect(14, 18, 14, 12, 2), P['butter'], lw=2, off=1)
            d.fill('path d="M-66,52 L-54,14 L-42,52 Z"', P['forest'], lw=2.5, off=2)
            d.fill('path d="M48,52 L60,8 L72,52 Z"', P['leaf'], lw=2.5, off=2)
            for _ in range(24):
                d.flat(circle(rng.uniform(-80, 80), rng.uniform(-80, 50), rng.uniform(1.5, 3)), '#FFFFFF')
        d.flat(ellipse(-40, -44, 22, 12), '#FFFFFF', 0.6, extra='transform="rotate(-35,-40,-44)"')
        d.flat(circle(0, 0, 86), 'none', stroke=INK, lw=4)


def comet(d):
    rng = random.Random(53)
    props.sky(d, [(0, '#5D4E8C'), (1, '#E3D6F5')])
    props.stars(d, rng, 30, 8, 8, 472, 160)
    # A comet streaking in over a round pot of star soup.
    d.line('M40,40 Q200,30 300,78', '#FFECA8', 14, opacity=0.5)
    d.line('M60,46 Q200,40 300,78', '#FFFFFF', 6, opacity=0.8)
    d.fill('path d="%s"' % smooth(star_points(310, 80, 26, 13, 5, -90), closed=True, tension=0.3), P['gold'], lw=3,
           off=3)
    with d.G(240, 160):
        d.glow(0, -20, 110, '#FFECA8', 0.6)
        d.fill(ellipse(0, -6, 100, 18), P['butter'], lw=3, off=2)
        d.fill('path d="M-100,-6 C-100,40 -60,56 0,56 C60,56 100,40 100,-6 C70,8 -70,8 -100,-6 Z"', P['dusk'],
               lw=4, off=6, hl=(-60, 16, 14, 8))
        d.fill(rect(-120, -4, 26, 12, 6), P['dusk'], lw=3, off=2)
        d.fill(rect(94, -4, 26, 12, 6), P['dusk'], lw=3, off=2)
        for x, y in ((-40, -12), (10, -16), (50, -10)):
            d.fill('path d="%s"' % smooth(star_points(x, y, 9, 4.5, 5, -90), closed=True, tension=0.3), '#FFFDF7',
                   lw=2, off=1)
        # Steam curling up from the soup.
        for x in (-30, 20):
            d.line('M%d,-24 C%d,-44 %d,-52 %d,-72' % (x, x - 14, x + 14, x), '#FFFFFF', 4, opacity=0.8)
    dialog_art_spark(d, 410, 150, 0.5)


def dialog_art_spark(d, x, y, s):
    """Spark, the game's own mascot, as a cameo (drawn with the dialogs' kit, in a Doc)."""
    sh = dialog_art.Sheet('')
    sh.uid = lambda: d.uid('k')
    body = dialog_art.spark(sh, 0, 0, 1.0, happy=True)
    d.defs.extend(sh.defs)
    d.put('<g transform="translate(%s,%s) scale(%s)">%s</g>' % (f(x), f(y), f(s), body))


SCENES = {
    'promo_lantern_bakery.png': ('Lantern Bakery', 'Bake for the night market', P['apricot'], bakery),
    'promo_teacup_garden.png': ('Teacup Garden', 'A garden in a teacup', P['leaf'], teacup),
    'promo_paper_boat.png': ('Paper Boat Voyage', 'Drift down the river of wishes', P['cornflower'], boat),
    'promo_mochi_mail.png': ('Mochi Mail', 'Letters for a seaside town', P['rose'], mochi),
    'promo_cloud_whale.png': ('Cloud Whale', 'Raise a whale in the sky', P['violet'], whale),
}
DEMO_SCENES = {
    'demo_firefly_festival.png': ('Firefly Festival', 'A summer night in a jar', P['leaf'], fireflies),
    'demo_snow_globe.png': ('Snow Globe Village', 'A tiny winter to look after', P['berry'], snowglobe),
    'demo_comet_kitchen.png': ('Comet Kitchen', 'Cook with falling stars', P['violet'], comet),
}


# ---------------------------------------------------------------------------------------------
# The dialog's own sheet

def recommend_sheet():
    S = dialog_art
    sh = S.Sheet('The recommendation dialog\'s frames: its frame, the title ribbon, the picture card (seen when '
                 'an entry has no picture), the store button with its caption and the item button (up and pressed).')
    sh.frame('recommend_back.png', 560, 800, S.frame_panel(sh, 560, 800, P['apricot']))
    sh.frame('recommend_ribbon.png', 420, 86, S.ribbon(sh, P['apricot']))
    # The card: paper with a string of lanterns and Spark waving, framed like the pictures.
    body = sh.shaded(S.rrect(3, 3, 494, 314, 28), P['cream'], lw=5, dx=-4, dy=-5)
    body += '<rect x="20" y="20" width="460" height="280" rx="20" fill="none" stroke="%s" stroke-width="3" ' \
            'stroke-dasharray="2 10" stroke-linecap="round"/>' % P['blush']
    body += S.spark(sh, 250, 150, 1.0, happy=True)
    body += S.sparkle(150, 100, 14, P['butter'], 3) + S.sparkle(352, 90, 11, P['blush']) + \
        S.sparkle(370, 220, 10, P['butter'])
    body += S.heart(sh, 130, 220, 0.9, P['blush'])
    body += ('<text x="250" y="268" text-anchor="middle" font-family="\'M PLUS 1\'" font-weight="800" font-size="26" '
             'fill="%s">More games on the way!</text>') % mix(P['apricot'], INK, 0.55)
    sh.frame('recommend_slot.png', 500, 320, body)

    def caption(w, h, text, dy=0):
        return ('<text x="%s" y="%s" text-anchor="middle" font-family="\'M PLUS 1\'" font-weight="800" '
                'font-size="32" fill="#FFFFFF" stroke="%s" stroke-width="7" paint-order="stroke" '
                'stroke-linejoin="round">%s</text>') % (f(w / 2), f(h / 2 + 11 + dy), INK, text)
    sh.frame('recommend_btn.png', 400, 88, S.pill(sh, 400, 88, P['rose']) + caption(400, 88, 'See it in the store')
             + S.sparkle(40, 44, 11, P['butter']))
    sh.frame('recommend_btn_on.png', 400, 88, S.pill(sh, 400, 88, P['berry'], pressed=True)
             + caption(400, 88, 'See it in the store', 2) + S.sparkle(40, 46, 10, P['butter']))
    S.close_buttons(sh, 'recommend_close')
    sh.frame('recommend_btn_use.png', 400, 80, S.pill(sh, 400, 80, P['leaf']))
    sh.frame('recommend_btn_use_on.png', 400, 80, S.pill(sh, 400, 80, P['forest'], pressed=True))
    return sh


# ---------------------------------------------------------------------------------------------

def names_in(path):
    with open(path, 'rb') as fh:
        return [e['BigImageName'] for e in plistlib.load(fh) if isinstance(e, dict) and 'BigImageName' in e]


def outputs():
    out = {}
    sh = recommend_sheet()
    h = sh.y + sh.row_h
    out[os.path.join(PICTURES, 'ccbResources', 'Dialog', 'Recommend.sheet.svg')] = (
        '<!-- %s; %s -->\n<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        'width="%d" height="%d" viewBox="0 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n'
        % (sh.note, MADE_BY, sh.width, h, sh.width, h, ''.join(sh.defs), '\n'.join(sh.frames)))
    for names, scenes, folder, new in ((names_in(DEFAULT_LIST), SCENES, os.path.join(PICTURES, 'TeamAdsEn'), False),
                                      (names_in(DEMO_LIST), DEMO_SCENES, os.path.join(DEMO, 'TeamAdsEn'), True)):
        for name in names:
            if name not in scenes:
                sys.exit('make.py: no drawing for the picture "%s" that a list names' % name)
            title, tagline, accent, scene = scenes[name]
            out[os.path.join(folder, name + '.svg')] = framed(title, tagline, accent, scene, new).svg()
    return out


def main():
    check = '--check' in sys.argv[1:]
    stale = []
    for path, text in sorted(outputs().items()):
        old = open(path, encoding='utf-8').read() if os.path.exists(path) else None
        if old == text:
            continue
        stale.append(path)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='utf-8') as fh:
                fh.write(text)
    if check and stale:
        sys.exit('make.py: out of date: ' + ', '.join(os.path.relpath(p, REPO) for p in stale))


if __name__ == '__main__':
    main()
