"""Writes the sheets of the item dialogs and the quest dialog in the house style.

Run `python3 art/generators/items/make.py` after changing a drawing here, then build as usual.
"""
import os
import sys

HERE = os.path.dirname(__file__)
sys.path.insert(0, os.path.join(HERE, '..', 'stills'))
sys.path.insert(0, os.path.join(HERE, '..', 'dialogs'))
from svgkit import INK, P, f  # noqa: E402
from make import Sheet, rrect, sparkle, star, pill, frame_panel, spark  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..', 'pictures', 'ccbResources'))
FONT = "font-family=\"'M PLUS 1'\" font-weight=\"800\""


def caption(x, y, text, size, fill='#FFFFFF', outline=INK, width=8):
    return ('<text x="%s" y="%s" %s font-size="%s" text-anchor="middle" fill="%s" stroke="%s" stroke-width="%s" '
            'stroke-linejoin="round" paint-order="stroke">%s</text>' % (f(x), f(y), FONT, f(size), fill, outline, f(width), text))


def lantern(sh, cx, cy, s=1.0):
    """A paper wish lantern with its warm glow."""
    out = '<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.45"/>' % (f(cx), f(cy), f(52 * s), P['butter'])
    out += sh.shaded(rrect(cx - 24 * s, cy - 42 * s, 48 * s, 10 * s, 4 * s), P['amber'], lw=3)
    out += sh.shaded('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"/>' % (f(cx), f(cy), f(36 * s), f(34 * s)), P['rose'], lw=3.5)
    for dx in (-16, 0, 16):
        out += '<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % (
            f(cx + dx * s), f(cy - 32 * s), f(cx + dx * 1.6 * s), f(cy), f(cx + dx * s), f(cy + 32 * s), P['berry'])
    out += '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFFFFF" opacity="0.55"/>' % (f(cx - 14 * s), f(cy - 14 * s), f(8 * s), f(11 * s))
    out += sh.shaded(rrect(cx - 20 * s, cy + 30 * s, 40 * s, 10 * s, 4 * s), P['amber'], lw=3)
    out += '<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (
        f(cx), f(cy + 40 * s), f(cx), f(cy + 52 * s), INK)
    out += sh.shaded('<circle cx="%s" cy="%s" r="%s"/>' % (f(cx), f(cy + 56 * s), f(5 * s)), P['gold'], lw=2.5, dx=-1, dy=-1)
    return out


def bell(sh, cx, cy, s=1.0):
    """The Mope bell on its red cord."""
    out = '<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
        f(cx - 18 * s), f(cy - 40 * s), f(cx), f(cy - 56 * s), f(cx + 18 * s), f(cy - 40 * s), P['berry'], f(7 * s))
    body = 'M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % (
        f(cx - 40 * s), f(cy + 26 * s), f(cx - 30 * s), f(cy + 8 * s), f(cx - 34 * s), f(cy - 42 * s), f(cx), f(cy - 42 * s),
        f(cx + 34 * s), f(cy - 42 * s), f(cx + 30 * s), f(cy + 8 * s), f(cx + 40 * s), f(cy + 26 * s))
    out += sh.shaded('<path d="%s"/>' % body, P['gold'], lw=3.5)
    out += '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFFFFF" opacity="0.55"/>' % (f(cx - 14 * s), f(cy - 20 * s), f(7 * s), f(12 * s))
    out += sh.shaded(rrect(cx - 44 * s, cy + 22 * s, 88 * s, 12 * s, 6 * s), P['amber'], lw=3)
    out += sh.shaded('<circle cx="%s" cy="%s" r="%s"/>' % (f(cx), f(cy + 40 * s), f(8 * s)), P['amber'], lw=3, dx=-2, dy=-2)
    return out


def stone(sh, cx, cy, r):
    """A wish stone (the experience item)."""
    d = 'M%s,%s L%s,%s L%s,%s L%s,%s Z' % (f(cx), f(cy - r), f(cx + r * 0.8), f(cy), f(cx), f(cy + r), f(cx - r * 0.8), f(cy))
    return sh.shaded('<path d="%s"/>' % d, P['sky'], lw=2.5, dx=-2, dy=-2) + sparkle(cx - r * 0.2, cy - r * 0.3, r * 0.35, '#FFFFFF', 1.5)


def mope(sh, cx, cy, s, base):
    """A small round Mope, the prey the bell calls."""
    out = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.16"/>' % (f(cx), f(cy + 22 * s), f(20 * s), f(5 * s), INK)
    out += sh.shaded('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"/>' % (f(cx), f(cy), f(24 * s), f(21 * s)), base, lw=3)
    for dx in (-8, 8):
        out += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(cx + dx * s), f(cy - 2 * s), f(3.2 * s), INK)
    out += '<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % (
        f(cx - 5 * s), f(cy + 7 * s), f(cx), f(cy + 10 * s), f(cx + 5 * s), f(cy + 7 * s), INK)
    return out


def close_button(sh, pressed):
    base = P['berry'] if pressed else P['rose']
    r, y = (31, 39) if pressed else (33, 38)
    out = sh.shaded('<circle cx="38" cy="%d" r="%d"/>' % (y, r), base, lw=4, dx=-3, dy=-4)
    out += '<path d="M26,26 L50,50 M50,26 L26,50" stroke="%s" stroke-width="11" stroke-linecap="round"/>' % INK
    out += '<path d="M26,26 L50,50 M50,26 L26,50" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>'
    return out


def item_sheet():
    sh = Sheet('The item dialogs\' frames: the list\'s frame, ribbon, rows, free mark, point coin and buttons; the '
               'lantern and bell pictures; the two result pictures.')
    sh.frame('itemDialog_back.png', 560, 820, frame_panel(sh, 560, 820, P['apricot']))
    rib = sh.shaded('<path d="M20,14 L400,14 L386,43 L400,72 L20,72 L34,43 Z"/>', P['rose'], lw=4)
    sh.frame('itemDialog_ribbon.png', 420, 86, rib)
    row = sh.shaded(rrect(3, 3, 514, 244, 28), P['cream'], lw=3, dx=-3, dy=-4)
    row += '<rect x="18" y="18" width="484" height="214" rx="20" fill="none" stroke="%s" stroke-width="3" stroke-dasharray="2 10" stroke-linecap="round"/>' % P['peach']
    sh.frame('itemDialog_row.png', 520, 250, row)
    well = sh.shaded('<circle cx="70" cy="70" r="64"/>', P['butter'], lw=3, dx=-3, dy=-4)
    sh.frame('itemDialog_well.png', 140, 140, well)
    free = sh.shaded('<path d="M8,10 L104,10 L96,30 L104,50 L8,50 L16,30 Z"/>', P['leaf'], lw=3, dx=-2, dy=-3)
    sh.frame('itemDialog_free.png', 112, 60, free)
    coin = sh.shaded('<circle cx="22" cy="22" r="19"/>', P['gold'], lw=3, dx=-2, dy=-2) + star(sh, 22, 23, 11, P['butter'], 2)
    sh.frame('itemDialog_point.png', 44, 44, coin)
    plate = sh.shaded(rrect(3, 3, 254, 58, 29), P['paper'], lw=3, dx=-2, dy=-3)
    sh.frame('itemDialog_plate.png', 260, 64, plate)
    sh.frame('itemDialog_btn_buy.png', 190, 76, pill(sh, 190, 76, P['rose']))
    sh.frame('itemDialog_btn_buy_on.png', 190, 76, pill(sh, 190, 76, P['berry'], pressed=True))
    sh.frame('itemDialog_btn_use.png', 190, 76, pill(sh, 190, 76, P['leaf']))
    sh.frame('itemDialog_btn_use_on.png', 190, 76, pill(sh, 190, 76, P['forest'], pressed=True))
    sh.frame('itemUse_btn.png', 240, 88, pill(sh, 240, 88, P['rose']))
    sh.frame('itemUse_btn_on.png', 240, 88, pill(sh, 240, 88, P['berry'], pressed=True))
    sh.frame('itemUse_cancel.png', 240, 88, pill(sh, 240, 88, P['cream']))
    sh.frame('itemUse_cancel_on.png', 240, 88, pill(sh, 240, 88, '#F2E6CF', pressed=True))
    sh.frame('itemDialog_close.png', 76, 76, close_button(sh, False))
    sh.frame('itemDialog_close_on.png', 76, 76, close_button(sh, True))
    arrow = '<path d="M6,20 L40,20 M30,8 L44,20 L30,32" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>' % INK
    arrow += '<path d="M6,20 L40,20 M30,8 L44,20 L30,32" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>' % P['gold']
    sh.frame('itemDialog_arrow.png', 50, 40, arrow)
    sh.frame('itemUse_item00.png', 120, 130, lantern(sh, 60, 58, 1.0))
    sh.frame('itemUse_item01.png', 120, 130, bell(sh, 60, 70, 1.0))
    sky = sh.shaded(rrect(3, 3, 274, 164, 24), P['lavender'], lw=3, dx=-3, dy=-4)
    body = sky + lantern(sh, 140, 58, 0.7)
    for x, y, r in ((52, 92, 11), (92, 126, 9), (190, 118, 11), (230, 84, 9), (120, 150, 8), (168, 148, 8), (34, 140, 8), (250, 140, 10)):
        body += stone(sh, x, y, r)
    body += sparkle(220, 30, 9, P['butter']) + sparkle(50, 36, 7, P['butter'])
    sh.frame('itemDialog_item00.png', 280, 170, body)
    body = sh.shaded(rrect(3, 3, 274, 164, 24), P['mint'], lw=3, dx=-3, dy=-4) + bell(sh, 140, 62, 0.62)
    for x, c in ((50, P['blush']), (96, P['sky']), (186, P['butter']), (232, P['lavender'])):
        body += mope(sh, x, 128, 0.9, c)
    body += sparkle(84, 40, 9, P['butter']) + sparkle(200, 34, 8, P['butter'])
    sh.frame('itemDialog_item05.png', 280, 170, body)
    os.makedirs(os.path.join(ROOT, 'ItemDialog'), exist_ok=True)
    sh.write(os.path.join(ROOT, 'ItemDialog', 'ItemDialog.sheet.svg'))


def digit(n):
    return caption(11, 24, str(n), 25, P['gold'], INK, 6)


def quest_sheet():
    sh = Sheet('The quest dialog\'s frames: its frame and ribbon, the quest plate, the cleared ribbon, the taken '
               'stamp, the three reward icons and the digits of the reward counts.')
    sh.frame('quest_back.png', 600, 700, frame_panel(sh, 600, 700, P['leaf']))
    rib = sh.shaded('<path d="M20,14 L400,14 L386,43 L400,72 L20,72 L34,43 Z"/>', P['forest'], lw=4)
    sh.frame('quest_ribbon.png', 420, 86, rib)
    plate = sh.shaded(rrect(3, 3, 494, 82, 22), P['paper'], lw=3, dx=-3, dy=-4)
    plate += sh.shaded(rrect(392, 10, 96, 68, 16), P['peach'], lw=2.5, dx=-2, dy=-3)
    sh.frame('quest_waku.png', 500, 88, plate)
    clear = sh.shaded('<path d="M6,6 L130,6 L120,24 L130,42 L6,42 Z"/>', P['rose'], lw=3, dx=-2, dy=-3)
    clear += caption(62, 35, 'CLEAR!', 26, '#FFFFFF', INK, 6)
    sh.frame('clear.png', 136, 48, clear)
    ok = '<circle cx="44" cy="44" r="38" fill="none" stroke="%s" stroke-width="6"/>' % P['berry']
    ok += '<circle cx="44" cy="44" r="30" fill="none" stroke="%s" stroke-width="2.5"/>' % P['berry']
    ok += '<text x="44" y="52" %s font-size="22" text-anchor="middle" fill="%s" transform="rotate(-14 44 44)">GOT</text>' % (FONT, P['berry'])
    sh.frame('item_ok.png', 88, 88, ok)
    sh.frame('quest_item.png', 48, 40, stone(sh, 24, 20, 17))
    sh.frame('quest_item2.png', 48, 40, lantern(sh, 24, 16, 0.3))
    sh.frame('quest_item3.png', 48, 40, bell(sh, 24, 21, 0.38))
    for n in range(10):
        sh.frame('quest%d.png' % n, 22, 30, digit(n))
    sh.frame('quest_close.png', 76, 76, close_button(sh, False))
    sh.frame('quest_close_on.png', 76, 76, close_button(sh, True))
    sh.frame('quest_spark.png', 120, 120, spark(sh, 60, 66, 0.62, happy=True))
    os.makedirs(os.path.join(ROOT, 'Quest'), exist_ok=True)
    sh.write(os.path.join(ROOT, 'Quest', 'Quest.sheet.svg'))


if __name__ == '__main__':
    item_sheet()
    quest_sheet()
