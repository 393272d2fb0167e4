"""The picture book's extras for the three Daydreams (480 x 640 each): a profile card of each boy
(PicBookProf) and a still of him that looks at the player (PicBookStill)."""
import random

import cast
import props as pr
from svgkit import INK, f, mix, rect, circle, ellipse

EW, EH = 480, 640
WHO = {'taka': 'takaharu', 'haruka': 'haruka', 'haruto': 'haruto'}

PROFILES = {
    'taka': dict(name='Takaharu', accent='#6F8FCF', paper='#EAF2FB', outfit='apron', expr='tender',
                 lines=('2nd year, transfer student', 'Art club: paints in oils', 'Likes: rainy studios,',
                        'strong tea', 'Secretly: sketches you', 'in the margins'),
                 motif='paint'),
    'haruka': dict(name='Haruka', accent='#A98BD9', paper='#F1ECFA', outfit='recital', expr='smile',
                   lines=('3rd year, library committee', 'Plays the piano every evening', 'Likes: old books,',
                          'quiet rain', 'Secretly: hums a song', 'that has no name yet'),
                   motif='notes'),
    'haruto': dict(name='Haruto', accent='#E8963C', paper='#FFF3E2', outfit='baseball', expr='grin',
                   lines=('2nd year, the boy next door', 'Baseball club, number 7', 'Likes: summer,',
                          'the old tree house', 'Secretly: still keeps the', 'dinosaur umbrella'),
                   motif='sun'),
}


def _frame(doc, colour):
    doc.put('<rect x="6" y="6" width="%d" height="%d" rx="28" fill="none" stroke="%s" stroke-width="%s"/>' % (
        EW - 12, EH - 12, INK, f(14 / doc.k)))
    doc.put('<rect x="6" y="6" width="%d" height="%d" rx="28" fill="none" stroke="%s" stroke-width="%s"/>' % (
        EW - 12, EH - 12, colour, f(8 / doc.k)))


def profile(doc, who):
    """omake_01_<who>.png: the boy's portrait with a few lines about him."""
    pf = PROFILES[who]
    rng = random.Random('prof-' + who)
    cid = doc.clip(rect(6, 6, EW - 12, EH - 12, 28))
    with doc.G(clip=cid):
        doc.flat(rect(0, 0, EW, EH), pf['paper'])
        for y in range(30, EH, 40):
            doc.line('M0,%d H%d' % (y, EW), mix(pf['paper'], pf['accent'], 0.18), 2)
        if pf['motif'] == 'paint':
            for x, y, c in ((60, 80, '#EE8FA8'), (420, 120, '#F6C453'), (80, 300, '#8CCBA5'), (400, 330, '#A98BD9')):
                doc.flat(ellipse(x, y, 40, 28), c, 0.5)
        elif pf['motif'] == 'notes':
            pr.music_notes(doc, rng, 6, 40, 60, 440, 360, '#FFFFFF', 1.0)
        else:
            doc.glow(400, 90, 120, '#FFECA8', 0.9)
            doc.fill(circle(400, 90, 40), '#FFECA8', lw=3, off=4)
        doc.glow(240, 250, 220, '#FFFFFF', 0.8)
        # the portrait, head to chest
        s = 0.62
        with doc.G(240 - 220 * s, 40, s=s):
            cast.bust(doc, WHO[who], pf['outfit'], pf['expr'])
        # the card of lines about him
        doc.fill(rect(24, 400, EW - 48, 222, 18), '#FFFDF7', lw=4, off=5)
        doc.fill('path d="M40,372 H250 L270,398 L250,424 H40 Z"', pf['accent'], lw=4, off=4)
        doc.text(56, 410, pf['name'], 34, fill='#FFFDF7', outline=INK, outline_px=4, anchor='start')
        for i, line in enumerate(pf['lines']):
            doc.text(48 + (18 if i in (3, 5) else 0), 460 + i * 28, line, 20, fill=INK, anchor='start',
                     weight=800 if i % 2 == 0 or i == 1 else 700)
        doc.heart(426, 590, 14, '#EE8FA8')
        doc.sparkle(420, 440, 10, '#FFECA8', 2.5)
    _frame(doc, pf['accent'])


def _pov_taka(doc, rng):
    pr.wall(doc, 0, EH, '#F6E3EC', stripe='#FFF1F6')

    def rainy(d, x, y, w, h):
        pr.sky(d, [(0, '#CFE8F7'), (1, '#FFF8EC')], x, y, w, h)
        pr.tree_foliage(d, x + w * 0.7, y + h, 120, 70, '#8CCBA5')
    pr.window(doc, 250, 40, 200, 230, rainy, panes=2)
    doc.glow(350, 160, 260, '#FFF8EC', 0.7)
    s = 0.8
    with doc.G(240 - 220 * s, 120, s=s):
        cast.bust(doc, 'takaharu', 'apron', 'tender')

    # the sketchbook lowered just enough to look over it
    pr.sketchbook(doc, 240, 500, 300, 220, rot=-4, drawing=lambda w, h: _doodle_lines(doc, w, h), cover='#8EC1E8')
    for x in (110, 370):
        doc.fill(circle(x, 420, 30), cast.SKIN, lw=4, off=5)
    doc.limb([(380, 440), (430, 360)], 10, '#A86B4C', lw=3)
    doc.fill('path d="M426,366 L438,340 L444,368 Z"', '#C9577A', lw=2.5, off=1)


def _doodle_lines(doc, w, h):
    # a pencil sketch of Konatsu on the page
    doc.line('M-60,40 C-70,-30 -30,-70 0,-70 C30,-70 70,-30 60,40', '#8A7F88', 3)
    doc.line('M-40,-10 C-40,40 40,40 40,-10', '#8A7F88', 3)
    doc.line('M-24,-8 Q-16,-16 -8,-8 M8,-8 Q16,-16 24,-8 M-10,16 Q0,24 10,16', '#8A7F88', 3)
    doc.line('M60,-40 l22,-14 l-4,22', '#8A7F88', 3)
    doc.heart(-70, -60, 10, '#EE8FA8')
    doc.heart(80, 50, 8, '#EE8FA8')


def _pov_haruka(doc, rng):
    pr.sky(doc, [(0, '#8E86B8'), (0.6, '#B9AFD6'), (1, '#E3D6F5')], 0, 0, EW, EH)
    doc.fill(rect(-20, 120, 160, 520), '#E9DDF0', lw=4, off=8)
    doc.fill(rect(340, 120, 160, 520), '#E9DDF0', lw=4, off=8)
    for y in (180, 300):
        doc.fill(rect(20, y, 90, 80, 4), '#CFE8F7', lw=3.5, off=4)
        doc.fill(rect(370, y, 90, 80, 4), '#CFE8F7', lw=3.5, off=4)
    pr.rain(doc, rng, 50, 0, 0, EW, EH, '#FFFFFF', 0.55)
    s = 0.78
    with doc.G(240 - 220 * s, 150, s=s):
        cast.bust(doc, 'haruka', 'uniform', 'tender')
    # his umbrella held out over us both, the shaft clear of his face
    doc.line('M372,520 L400,70', INK, 9)
    doc.line('M372,520 L400,70', '#E9E4EC', 4.5)
    pr.umbrella(doc, 400, 96, 320, '#8EC1E8', tilt=4, hook=False)
    with doc.G(240 - 220 * s, 150, s=s):
        doc.limb([(400, 600), (430, 520)], 66, '#3F4A6B', lw=4)
    doc.fill(circle(372, 520, 26), cast.SKIN, lw=4, off=4)
    for x, y in ((60, 560), (430, 540), (90, 420)):
        doc.fill('path d="M%d,%d q-7,12 0,16 q7,-4 0,-16 Z"' % (x, y), '#CFE8F7', lw=2.5, off=1)
    pr.hydrangea(doc, 40, 620, 1.2, '#A98BD9')
    pr.hydrangea(doc, 450, 630, 1.2, '#8EC1E8')


def _pov_haruto(doc, rng):
    pr.sky(doc, [(0, '#6FA5D2'), (0.6, '#CFE8F7'), (1, '#FFF8EC')], 0, 0, EW, EH)
    doc.glow(380, 80, 180, '#FFF8EC', 0.95)
    doc.fill(circle(380, 80, 50), '#FFECA8', lw=3, off=4)
    with doc.G(100, 330, s=1.6):
        pr.cloud(doc, 0, 0, 1.0, '#FFFFFF')
    doc.flat('path d="M0,420 C160,390 320,400 480,380 L480,640 L0,640 Z"', '#A9D8BD')
    doc.line('M0,420 C160,390 320,400 480,380', INK, 4)
    doc.fill('path d="M0,470 C160,450 320,452 480,440 L480,640 L0,640 Z"', '#E8C9A0', lw=4, off=6)
    s = 0.78
    with doc.G(240 - 220 * s, 150, s=s):
        cast.bust(doc, 'haruto', 'baseball', 'grin')
    # his cap, and the cold bottle he holds out
    with doc.G(240 - 220 * s, 150, s=s):
        doc.fill('path d="M96,200 C90,20 350,20 344,200 Z"', '#6F8FCF', lw=4, off=8, hl=(160, 90, 30, 16))
        doc.line('M220,36 V196', '#5574B5', 4)
        doc.fill('path d="M70,190 C150,170 290,170 370,190 C330,214 110,214 70,190 Z"', '#5574B5', lw=4, off=4)
        doc.fill(circle(220, 34, 12), '#FFFFFF', lw=3, off=2)
        bx, by = 400, 560
        doc.limb([(380, 560), (460, 700), (bx, 620)], 52, cast.SKIN, lw=4)
        doc.limb([(380, 560), (420, 630)], 70, '#FFFFFF', lw=4)
    pr.ramune(doc, 366, 470, 1.6, rot=8)
    doc.fill(circle(360, 520, 26), cast.SKIN, lw=4, off=4)
    for x, y in ((330, 420), (400, 440)):
        doc.fill('path d="M%d,%d q-5,9 0,12 q5,-3 0,-12 Z"' % (x, y), '#CFE8F7', lw=2, off=1)
    doc.sparkle(430, 400, 12, '#FFFFFF', 2.5)


POV = {'taka': _pov_taka, 'haruka': _pov_haruka, 'haruto': _pov_haruto}


def still(doc, who):
    """omake_02_<who>.png: a still of the boy, looking at the player."""
    rng = random.Random('still-' + who)
    cid = doc.clip(rect(6, 6, EW - 12, EH - 12, 28))
    with doc.G(clip=cid):
        POV[who](doc, rng)
        for _ in range(6):
            x, y = rng.uniform(30, EW - 30), rng.uniform(30, EH - 30)
            if abs(x - 240) > 150:
                doc.sparkle(x, y, rng.uniform(5, 9), '#FFFDF7', 2.5)
    _frame(doc, PROFILES[who]['accent'])
