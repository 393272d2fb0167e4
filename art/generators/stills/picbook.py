"""The picture book's own art and the still viewer's: the book's frame, tabs, name plates, extras
buttons and locks (PicBookCommon), the prey icons and their locks (PicBookEnemyIcons), the prey's
detail pictures, and the viewer's seven commentary portraits and buttons (StillDialog). The prey
are taken from their field sheets (frame 03, standing), so the book always shows the prey as met."""
import os
import re

import cast
import spirits
from svgkit import INK, Doc, rect, circle, ellipse

MADE_BY = 'made by art/generators/stills/make.py; change the generator and run it again, not this file'
HERE = os.path.dirname(os.path.abspath(__file__))
ENEMIES = os.path.normpath(os.path.join(HERE, '..', '..', 'pictures', 'ccbResources', 'MainGame', 'EnemyCharacter'))

RARITY = {'nomal': ('#CDEBD9', '#8CCBA5'), 'rare': ('#CFE8F7', '#8EC1E8'), 'sp_rare': ('#E3D6F5', '#A98BD9')}

# Commentary slots: who, outfit and face.
SLOTS = {
    'l01': ('konatsu', 'uniform', 'smile'), 'l02': ('yua', 'uniform', 'smile'), 'l03': None,
    'r01': ('haruto', 'uniform', 'smile'), 'r02': ('haruka', 'uniform', 'calm'),
    'r03': ('takaharu', 'uniform', 'calm'), 'r04': ('teacher', 'cardigan', 'smile'),
}


def prey_frame(doc, kind, x, y, size):
    """Frame 03 of a prey's field sheet, drawn into size x size at (x, y)."""
    with open(os.path.join(ENEMIES, kind + '.sheet.svg'), encoding='utf-8') as fh:
        text = fh.read()
    pfx = 'e%s_' % kind
    text = re.sub(r'id="(s\d+c?)"', lambda m: 'id="%s%s"' % (pfx, m.group(1)), text)
    text = re.sub(r'#(s\d+c?)\b', lambda m: '#%s%s' % (pfx, m.group(1)), text)
    defs = re.search(r'<defs>(.*?)</defs>', text, re.S).group(1)
    frame = re.search(r'<svg id="%s03\.png"[^>]*>(.*?)</svg>' % re.escape(kind), text, re.S)
    vb = re.search(r'<svg id="%s03\.png"[^>]*viewBox="([^"]*)"' % re.escape(kind), text).group(1)
    doc.define(defs, key=pfx)
    doc.put('<svg x="%s" y="%s" width="%s" height="%s" viewBox="%s" overflow="visible">%s</svg>'
            % (x, y, size, size, vb, frame.group(1)))


def card(d, w, h, base, r=22):
    d.fill(rect(4, 4, w - 8, h - 8, r), base, lw=4, off=5)


def pill(d, w, h, base, caption, size=30):
    d.fill(rect(4, 4, w - 8, h - 10, (h - 10) / 2), base, lw=4, off=5)
    d.flat(rect(w * 0.14, 14, w * 0.45, 10, 5), '#FFFFFF', 0.5)
    d.text(w / 2, h / 2 + size * 0.32, caption, size, fill='#FFFDF7', outline=INK, outline_px=6)


def padlock(d, cx, cy, s=1.0):
    d.line('M%s,%s v-%s a%s,%s 0 0 1 %s,0 v%s' % (cx - 14 * s, cy - 4 * s, 10 * s, 14 * s, 14 * s, 28 * s, 10 * s),
           INK, 9 * s)
    d.line('M%s,%s v-%s a%s,%s 0 0 1 %s,0 v%s' % (cx - 14 * s, cy - 4 * s, 10 * s, 14 * s, 14 * s, 28 * s, 10 * s),
           '#C6C2C9', 4 * s)
    d.fill(rect(cx - 24 * s, cy - 6 * s, 48 * s, 38 * s, 8 * s), '#F6C453', lw=3.5, off=4)
    d.flat(circle(cx, cy + 10 * s, 5 * s), INK)


def icon_doc(rarity, kind, no):
    d = Doc(130, 150, 'Picture-book icon of %s (%s_icon_no%02d.png), 130 x 150; %s' % (kind, rarity, no, MADE_BY))
    paper, accent = RARITY[rarity]
    card(d, 130, 150, paper)
    d.glow(65, 66, 56, '#FFFFFF', 0.8)
    prey_frame(d, kind, 13, 12, 104)
    d.fill(rect(30, 118, 70, 24, 12), accent, lw=3, off=3)
    d.text(65, 137, 'No.%d' % no, 18, fill='#FFFDF7', outline=INK, outline_px=4)
    return d


def icon_lock_doc(rarity):
    d = Doc(130, 150, 'Picture-book icon of a %s prey not met yet, 130 x 150; %s' % (rarity, MADE_BY))
    paper, accent = RARITY[rarity]
    card(d, 130, 150, '#E9E4EC')
    d.flat(ellipse(65, 70, 40, 44), accent, 0.45)
    d.text(65, 92, '?', 64, fill='#FFFDF7', outline=INK, outline_px=6)
    padlock(d, 100, 118, 0.7)
    return d


def detail_doc(rarity, kind, no):
    d = Doc(300, 300, 'Picture-book detail picture of %s, 300 x 300; %s' % (kind, MADE_BY))
    paper, accent = RARITY[rarity]
    d.fill(circle(150, 150, 140), paper, lw=4, off=6)
    d.glow(150, 140, 120, '#FFFFFF', 0.9)
    d.shadow(150, 262, 80, 14, 0.16)
    prey_frame(d, kind, 40, 40, 220)
    for x, y, r in ((50, 60, 10), (252, 80, 8), (240, 240, 9)):
        d.sparkle(x, y, r, '#FFECA8')
    return d


def name_doc(no, name, rarity):
    d = Doc(380, 70, 'Picture-book name plate %d (name_no%d.png), 380 x 70; %s' % (no, no, MADE_BY))
    paper, accent = RARITY[rarity]
    d.fill(rect(4, 4, 372, 60, 30), accent, lw=4, off=5)
    d.text(190, 45, name, 30, fill='#FFFDF7', outline=INK, outline_px=6)
    return d


def back_doc():
    d = Doc(600, 900, 'Picture-book frame (picbook_back.png), 600 x 900; %s' % MADE_BY)
    d.fill(rect(6, 6, 588, 888, 36), '#FFFDF7', lw=5, off=8)
    d.flat(rect(24, 110, 552, 760, 22), '#FFF8EC')
    for x, y in ((40, 40), (560, 40), (40, 860), (560, 860)):
        d.sparkle(x, y, 10, '#F9C6D0')
    return d


def tab_doc(caption, base):
    d = Doc(260, 90, 'Picture-book tab "%s", 260 x 90; %s' % (caption, MADE_BY))
    d.fill('path d="M4,86 V30 Q4,6 28,6 H232 Q256,6 256,30 V86 Z"', base, lw=4, off=5)
    d.text(130, 60, caption, 32, fill='#FFFDF7', outline=INK, outline_px=6)
    return d


def omake_doc(n, caption, base):
    d = Doc(220, 110, 'Picture-book extra button %d, 220 x 110; %s' % (n, MADE_BY))
    card(d, 220, 110, base, 24)
    d.heart(40, 40, 14, '#EE8FA8')
    d.text(118, 68, caption, 30, fill='#FFFDF7', outline=INK, outline_px=6)
    return d


def lock_doc():
    d = Doc(80, 90, 'Picture-book lock over an extra, 80 x 90; %s' % MADE_BY)
    padlock(d, 40, 44, 1.3)
    return d


def portrait_doc(slot):
    d = Doc(220, 260, 'Still commentary portrait %s (still_chara_%s.png), 220 x 260; %s' % (slot, slot, MADE_BY))
    cid = d.uid('clip')
    d.define('<clipPath id="%s"><rect x="4" y="4" width="212" height="252" rx="26"/></clipPath>' % cid)
    d.fill(rect(4, 4, 212, 252, 26), '#FFF8EC', lw=4, off=5)
    with d.G(clip=cid):
        who = SLOTS[slot]
        if who is None:
            with d.G(110 - 75 * 1.3, 40, s=1.3):
                spirits.spirit(d, '1', 'happy')
        else:
            s = 0.5
            with d.G(110 - 220 * s, 10, s=s):
                cast.bust(d, who[0], who[1], who[2])
    d.put('<rect x="4" y="4" width="212" height="252" rx="26" fill="none" stroke="%s" stroke-width="4"/>' % INK)
    return d


def outputs(prey):
    out = {}
    icons = 'ccbResources/PicBookDialog/PicBookEnemyIcons.sheet/'
    common = 'ccbResources/PicBookDialog/PicBookCommon.sheet/'
    for e in prey:
        r, k, n = e['rarity'], e['key'], e['no']
        out[icons + '%s_icon_no%02d.png.svg' % (r, n)] = (lambda r=r, k=k, n=n: icon_doc(r, k, n))
        out['ccbResources/PicBookDialog/EnemyDetail/Character/%s_no%02d.png.svg' % (r, n)] = (
            lambda r=r, k=k, n=n: detail_doc(r, k, n))
        name = e.get('description', k).split('.')[0]
        out[common + 'name_no%d.png.svg' % n] = (lambda n=n, nm=name, r=r: name_doc(n, nm, r))
    out[icons + 'enemy_rare_icon_lock.png.svg'] = lambda: icon_lock_doc('rare')
    out[icons + 'enemy_sp_rare_icon_lock.png.svg'] = lambda: icon_lock_doc('sp_rare')
    out[common + 'picbook_back.png.svg'] = back_doc
    out[common + 'picbook_tab_chara.png.svg'] = lambda: tab_doc('Prey', '#EE8FA8')
    out[common + 'picbook_tab_still.png.svg'] = lambda: tab_doc('Stills', '#8EC1E8')
    out[common + 'picbook_omake01.png.svg'] = lambda: omake_doc(1, 'Profile', '#F7A86E')
    out[common + 'picbook_omake02.png.svg'] = lambda: omake_doc(2, 'Photo', '#A98BD9')
    out[common + 'picbook_lock.png.svg'] = lock_doc
    out[common + 'picbook_btn_back.png.svg'] = lambda: _pill_doc('picbook_btn_back.png', 'Back', '#8EC1E8')
    out[common + 'picbook_btn_share.png.svg'] = lambda: _pill_doc('picbook_btn_share.png', 'Share', '#8CCBA5')
    still = 'ccbResources/Still/StillDialog.sheet/'
    for slot in SLOTS:
        out[still + 'still_chara_%s.png.svg' % slot] = (lambda s=slot: portrait_doc(s))
    out[still + 'still_btn_talk.png.svg'] = lambda: _pill_doc('still_btn_talk.png', 'Talk', '#EE8FA8')
    out[still + 'still_btn_share.png.svg'] = lambda: _pill_doc('still_btn_share.png', 'Share', '#8CCBA5')
    return out


def _pill_doc(name, caption, base):
    d = Doc(200, 80, 'Button %s, 200 x 80; %s' % (name, MADE_BY))
    pill(d, 200, 80, base, caption)
    return d
