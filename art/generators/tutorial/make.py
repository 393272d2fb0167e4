"""Writes the hint layer's sheet in the house style: the hint box, the tutorial button (up and
pressed), the help arrow and the help overlay's card.

Run `python3 art/generators/tutorial/make.py` after changing a drawing here, then build as usual.
"""
import os
import runpy

HERE = os.path.dirname(__file__)
# The dialogs' generator holds the shared shapes (its own sheets are written only when it runs).
dialogs = runpy.run_path(os.path.join(HERE, '..', 'dialogs', 'make.py'))
P, f, ROOT = dialogs['P'], dialogs['f'], dialogs['ROOT']
Sheet, rrect, sparkle, pill, spark, heart, frame_panel = (
    dialogs[n] for n in ('Sheet', 'rrect', 'sparkle', 'pill', 'spark', 'heart', 'frame_panel'))


def hint_box(sh, w, h):
    """Night-violet paper for white text, a lavender stitch, Spark peeking in at the top left."""
    out = sh.shaded(rrect(6, 30, w - 12, h - 36, 34), P['night'], lw=5, dx=-5, dy=-6)
    out += '<rect x="22" y="46" width="%s" height="%s" rx="22" fill="none" stroke="%s" stroke-width="3" stroke-dasharray="2 11" stroke-linecap="round" opacity="0.8"/>' % (
        f(w - 44), f(h - 68), P['lavender'])
    badge = sh.shaded('<circle cx="58" cy="36" r="32"/>', P['cream'], lw=4, dx=-3, dy=-4)
    out += badge + spark(sh, 58, 34, 0.42, happy=True)
    out += sparkle(w - 40, 52, 11, P['butter'], 2.5) + sparkle(w - 64, h - 30, 7, P['blush'], 2)
    out += sparkle(118, h - 26, 8, P['butter'], 2)
    return out


def help_arrow(sh):
    """A gold arrow pointing down; the tip touches the bottom edge."""
    shape = '<path d="M36,84 L66,48 H48 V6 H24 V48 H6 Z"/>'
    hl = '<ellipse cx="30" cy="24" rx="5" ry="12" fill="#FFFFFF" opacity="0.55"/>'
    return sh.shaded(shape, P['gold'], lw=5, dx=-5, dy=-5, highlight=hl)


def main():
    sh = Sheet('The hint layer\'s frames: the hint box, the tutorial button (up and pressed), the help arrow (points down) and the help overlay\'s card.')
    sh.frame('submessage_box.png', 500, 150, hint_box(sh, 500, 150))
    sh.frame('btn_tutorial.png', 200, 72, pill(sh, 200, 72, P['gold']))
    sh.frame('btn_tutorial_on.png', 200, 72, pill(sh, 200, 72, P['amber'], pressed=True))
    sh.frame('help_arrow.png', 72, 90, help_arrow(sh))
    card = frame_panel(sh, 580, 800, P['blush'])
    for i in range(5):
        y = 168 + i * 112
        card += '<rect x="46" y="%d" width="488" height="96" rx="24" fill="%s" opacity="0.55"/>' % (y, P['butter'] if i % 2 == 0 else P['mint'])
    card += heart(sh, 532, 764, 0.7, P['blush'])
    sh.frame('help_back.png', 580, 800, card)
    out = os.path.join(ROOT, 'MainGame', 'SubMessage', 'SubMessage.sheet.svg')
    sh.write(out)


if __name__ == '__main__':
    main()
