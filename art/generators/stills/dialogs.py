"""The evolution dialogs' own art: the question's pressed answer and ribbon, the result's card,
ribbon, present plates and buttons, the frame that goes round a question asked over a scene
(kaiwa_back_waku.png) and the two scenes such questions are asked over (choice_bg_5a/5b)."""
import math

import backgrounds as bgs
import props as pr
from svgkit import INK, Doc, rect

MADE_BY = 'made by art/generators/stills/make.py; change the generator and run it again, not this file'


def pill(d, w, h, base, pressed=False, gem='#FFECA8'):
    """A pill button in the house style; pressed is one shade darker and sits 3 px lower."""
    top = 6 if pressed else 3
    d.fill(rect(3, top, w - 6, h - 3 - top, (h - 3 - top) / 2), base, lw=4, off=3 if pressed else 5,
           hl=None)
    d.flat(rect(w * 0.12, top + 11, w * 0.5, 13, 6.5), '#FFFFFF', 0.3 if pressed else 0.5)
    d.sparkle(w - 34, top + 27, 8, gem, 2.5)


def ribbon(d, w, h, colour, text=None, size=30):
    """A title ribbon: tails folded behind, the band in front."""
    tail = colour
    for flip in (False, True):
        x0 = 4 if not flip else w - 4
        sgn = 1 if not flip else -1
        pts = [(x0, h * 0.34), (x0 + sgn * 58, h * 0.34), (x0 + sgn * 58, h - 6), (x0, h - 6),
               (x0 + sgn * 20, h * 0.66)]
        d.fill('path d="M%s Z"' % ' L'.join('%.1f,%.1f' % p for p in pts), tail, lw=3.5, off=3,
               sh='#A8415F' if colour == '#C9577A' else None)
    d.fill(rect(40, 4, w - 80, h * 0.66, 14), colour, lw=4, off=5, hl=(w * 0.36, 16, w * 0.2, 5))
    if text:
        d.text(w / 2, h * 0.33 + size * 0.36 + 2, text, size, fill='#FFF8EC', outline=INK, outline_px=6)
    d.sparkle(64, h * 0.33, 9, '#FFECA8', 2.5)
    d.sparkle(w - 64, h * 0.33, 9, '#FFECA8', 2.5)


# -- the question ------------------------------------------------------------------------------


def choice_btn_on():
    d = Doc(460, 100, 'The evolution question: a pressed answer (460 x 100, one shade darker); ' + MADE_BY)
    d.fill(rect(3, 6, 454, 91, 45.5), '#C9B6EA', lw=4, off=3, sh='#A98BD9')
    d.flat(rect(55, 19, 230, 12, 6), '#FFFFFF', 0.3)
    for x in (40, 420):
        d.sparkle(x, 53, 12, '#FFECA8', 3)
    return d


def choice_frame():
    """The question's card: the dialog frame's look, taller, so a three-line question fits."""
    w, h = 560, 600
    d = Doc(w, h, 'The evolution question: its card (560 x 600); ' + MADE_BY)
    d.fill(rect(6, 10, w - 12, h - 16, 40), '#EE8FA8', lw=5, off=6, sh='#D86F8D')
    d.fill(rect(22, 26, w - 44, h - 48, 28), '#FFFDF7', lw=0, off=5, sh='#EFE4D6')
    d.line('M54,38 H506 A20,20 0 0 1 526,58 V546 A20,20 0 0 1 506,566 H54 A20,20 0 0 1 34,546 V58 '
           'A20,20 0 0 1 54,38 Z', '#F9C6D0', 4, dash=(3, 12))
    for x in range(150, 411, 14):
        if abs(x - 280) > 24:
            d.flat('circle cx="%d" cy="%d" r="3"' % (x, 330), '#E3D6F5')
    d.sparkle(280, 330, 10, '#FFECA8', 2.5)
    d.sparkle(40, 40, 12, '#FFECA8', 3)
    d.sparkle(520, 556, 12, '#FFECA8', 3)
    return d


def choice_ribbon():
    d = Doc(300, 64, 'The evolution question: the ribbon on the frame (300 x 64); ' + MADE_BY)
    ribbon(d, 300, 64, '#A98BD9')
    return d


# -- the result --------------------------------------------------------------------------------


def evo_frame():
    w, h = 600, 900
    d = Doc(w, h, 'The evolution result: its card (600 x 900); ' + MADE_BY)
    d.fill(rect(6, 10, w - 12, h - 16, 44), '#EE8FA8', lw=5, off=6, sh='#D86F8D')
    d.fill(rect(22, 26, w - 44, h - 48, 30), '#FFFDF7', lw=0, off=5, sh='#EFE4D6')
    d.line('M64,38 H536 A26,26 0 0 1 562,64 V826 A26,26 0 0 1 536,852 H64 A26,26 0 0 1 38,826 V64 '
           'A26,26 0 0 1 64,38 Z', '#F9C6D0', 4, dash=(3, 12))
    # the stage behind the still: a soft glow and rays
    d.glow(300, 334, 250, '#FFECA8', 0.6)
    for i in range(12):
        a = i * math.pi / 6
        x1, y1 = 300 + 214 * math.cos(a), 334 + 214 * math.sin(a)
        x2, y2 = 300 + 250 * math.cos(a + 0.08), 334 + 250 * math.sin(a + 0.08)
        x3, y3 = 300 + 250 * math.cos(a - 0.08), 334 + 250 * math.sin(a - 0.08)
        d.flat('path d="M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z"' % (x1, y1, x2, y2, x3, y3), '#FFECA8', 0.55)
    # a dotted line between the name and the present
    for x in range(150, 451, 14):
        if abs(x - 300) > 24:
            d.flat('circle cx="%d" cy="%d" r="3"' % (x, 624), '#F9C6D0')
    d.heart(300, 624, 11, '#EE8FA8')
    for x, y, r, c in ((44, 44, 12, '#FFECA8'), (556, 856, 12, '#FFECA8'), (556, 110, 9, '#F9C6D0'),
                       (44, 790, 9, '#F9C6D0')):
        d.sparkle(x, y, r, c, 3)
    return d


def evo_ribbon():
    d = Doc(460, 96, 'The evolution result: the title ribbon (460 x 96); ' + MADE_BY)
    ribbon(d, 460, 96, '#C9577A', 'It evolved!', 38)
    return d


def evo_present(n):
    w, h = 460, 76
    d = Doc(w, h, 'The evolution result: the share present of %d (%d x %d); %s' % (n, w, h, MADE_BY))
    d.fill(rect(4, 4, w - 8, h - 8, (h - 8) / 2), '#FFF3D6', lw=3, off=4, sh='#F6DDB0')
    # the present box
    d.fill(rect(26, 26, 40, 32, 5), '#EE8FA8', lw=3, off=3)
    d.fill(rect(22, 17, 48, 13, 4), '#F9C6D0', lw=3, off=2)
    d.flat(rect(42, 17, 8, 41), '#FFECA8')
    d.line('M42,17 V58 M50,17 V58', INK, 2)
    d.heart(46, 15, 6, '#FFECA8')
    d.text(84, 46, 'Share to get', 20, fill='#C9577A', anchor='start')
    d.text(228, 51, '%d' % n, 32, fill='#F6C453', outline=INK, outline_px=5)
    pr.lantern(d, 264, 20, 0.4, '#F7A86E', lit=True, string=False, lw=2.5)
    d.text(288, 46, 'Wish Lantern%s' % ('' if n == 1 else 's'), 20, anchor='start')
    return d


def evo_button(kind, pressed):
    base = {'share': '#5E9E7E' if pressed else '#8CCBA5', 'close': '#C9577A' if pressed else '#EE8FA8'}[kind]
    d = Doc(240, 88, 'The evolution result: the %s button%s (240 x 88); %s' % (
        kind, ', pressed' if pressed else '', MADE_BY))
    pill(d, 240, 88, base, pressed, '#FFECA8' if not pressed else '#F6C453')
    return d


# -- a question over a scene -------------------------------------------------------------------


def kaiwa_frame():
    """A paper border round the window (640 x 1136, transparent inside), lanterns along the top."""
    w, h = 640, 1136
    d = Doc(w, h, 'The frame round a question asked over a scene (640 x 1136, clear inside); ' + MADE_BY)
    outer = 'M0,0 H%d V%d H0 Z' % (w, h)
    inner = 'M22,40 A28,28 0 0 1 50,12 H590 A28,28 0 0 1 618,40 V1096 A28,28 0 0 1 590,1124 H50 ' \
            'A28,28 0 0 1 22,1096 Z'
    d.put('<path d="%s %s" fill="#F6E3EC" fill-rule="evenodd"/>' % (outer, inner))
    d.put('<path d="%s %s" fill="#FFF8EC" fill-rule="evenodd" transform="translate(-3,-3)"/>' % (outer, inner))
    d.line(inner, INK, 4)
    d.line('M34,52 A18,18 0 0 1 52,30', '#F9C6D0', 3)
    # a string of lanterns across the top, the shade at the bottom
    pr.lantern_string(d, -10, 650, 20, 26, 7, s=0.5,
                      colours=['#EE8FA8', '#F6C453', '#8EC1E8', '#8CCBA5', '#A98BD9', '#F7A86E', '#EE8FA8'])
    bottom = d.lin([(0, INK, 0), (1, INK, 0.35)])
    d.flat(rect(22, 900, 596, 224), bottom)
    for x, y in ((30, 20), (610, 20), (30, 1116), (610, 1116)):
        d.sparkle(x, y, 12, '#FFECA8', 3)
    return d


def choice_bg_5a(d):
    """Her room the night before the poster contest: the poster half drawn, the phone lit."""
    bgs.bg_bedroom_night(d)
    rng = bgs.rng_for('choice_bg_5a')
    # where the question's card leaves them in sight: the poster against the desk, the phone on the bed
    bgs.poster(d, 528, 1010, 130, 170, rot=6, colour='#C9577A', title='CONTEST', size=15)
    pr.phone(d, 190, 905, 1.1, colour='#EE8FA8', lit=True)
    d.glow(190, 905, 90, '#FFF8EC', 0.5)
    pr.heart_float(d, rng, 4, 120, 860, 280, 900)
    return d


def choice_bg_5b(d):
    """After school in the rain: the yard grey-blue, two umbrellas waiting at the gate."""
    bgs.bg_schoolyard(d)
    rng = bgs.rng_for('choice_bg_5b')
    d.flat(rect(0, 0, 640, 1386), '#5D6E9E', 0.35)
    pr.umbrella(d, 210, 980, 80, '#8EC1E8', tilt=-8, handle=170)
    pr.umbrella(d, 440, 990, 80, '#FFECA8', tilt=8, handle=170)
    pr.rain(d, rng, 140, 0, 0, 640, 1386, '#FFFFFF', 0.5)
    pr.ripples(d, rng, 14, 40, 1080, 600, 1240)
    return d


def outputs():
    out = {
        'ccbResources/Dialog/EvolutionChoiceDialog.sheet/evochoice_btn_on.png.svg': choice_btn_on,
        'ccbResources/Dialog/EvolutionChoiceDialog.sheet/evochoice_ribbon.png.svg': choice_ribbon,
        'ccbResources/Dialog/EvolutionChoiceDialog.sheet/evochoice_frame.png.svg': choice_frame,
        'ccbResources/EvolutionDialog/EvolutionDialog.sheet/evo_frame.png.svg': evo_frame,
        'ccbResources/EvolutionDialog/EvolutionDialog.sheet/evo_ribbon.png.svg': evo_ribbon,
        'ccbResources/TextBox/kaiwa_back_waku.png.svg': kaiwa_frame,
    }
    for n in (1, 2, 3):
        out['ccbResources/EvolutionDialog/EvolutionDialog.sheet/evo_present_%d.png.svg' % n] = (
            lambda n=n: evo_present(n))
    for kind in ('share', 'close'):
        for pressed in (False, True):
            out['ccbResources/EvolutionDialog/EvolutionDialog.sheet/evo_btn_%s%s.png.svg' % (
                kind, '_on' if pressed else '')] = (lambda k=kind, p=pressed: evo_button(k, p))
    for name, fn in (('choice_bg_5a', choice_bg_5a), ('choice_bg_5b', choice_bg_5b)):
        out['ccbResources/TextBox/%s.png.svg' % name] = (
            lambda fn=fn, name=name: fn(Doc(640, 1386, 'The scene of an evolution question, %s (640 x 1386); %s'
                                            % (name, MADE_BY))))
    return out
