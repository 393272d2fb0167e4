#!/usr/bin/env python3
"""Writes the SVG sources of the stills, their share pictures, the still tab's buttons, the forms
for the evolution dialog, the picture book's extras, the story list's art and the conversations' backgrounds under
art/pictures/.

    python3 art/generators/stills/make.py [--check]

The names come from the content (Resources/gameInfo/AllCharacters.plist and
Resources/text/StillStories.plist; the backgrounds from art/manifest.txt), so a picture the content
names and nobody draws stops this script. --check writes nothing and fails when a source on disk differs from what it would write.
The asset build then turns the sources into PNGs and sheets like any other art.
"""
import math
import os
import plistlib
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import backgrounds  # noqa: E402
import dialogs  # noqa: E402
import extras  # noqa: E402
import forms  # noqa: E402
import picbook  # noqa: E402
import scenes  # noqa: E402
import storylist  # noqa: E402
from svgkit import INK, Doc, rect, circle  # noqa: E402

REPO = os.path.normpath(os.path.join(HERE, '..', '..', '..'))
PICTURES = os.path.join(REPO, 'art', 'pictures')
RES = os.path.join(REPO, 'Resources')
MADE_BY = 'made by art/generators/stills/make.py; change the generator and run it again, not this file'

SIDE_STORIES = set()  # filled from Stories.plist: side stories get a mint ribbon on their button


def load(rel):
    with open(os.path.join(RES, rel), 'rb') as fh:
        return plistlib.load(fh)


def still_doc(n):
    st = scenes.STILLS[n]
    d = Doc(scenes.W, scenes.H, 'Still %d, "%s" (%s): 640 x 1386, the 1136 band in the middle; %s'
            % (n, st['title'], st['key'], MADE_BY))
    st['draw'](d)
    return d


def crop(d, n, x, y, w, h, rx, ry, rw, rh, lines=None):
    """Draws still n's region (rx, ry, rw, rh) into the box (x, y, w, h) of another picture."""
    s = w / rw
    cid = d.clip(rect(x, y, w, h, 0))
    with d.G(clip=cid):
        with d.G(x - rx * s, y - ry * s, s=s, lines=lines):
            with d.canvas(scenes.W, scenes.H):
                scenes.STILLS[n]['draw'](d)


def share_doc(n):
    """The picture attached when a still is shared: its heart, framed, with the game's name."""
    st = scenes.STILLS[n]
    d = Doc(640, 640, 'Share picture of still %d, "%s": 640 x 640; %s' % (n, st['title'], MADE_BY))
    d.flat(rect(0, 0, 640, 640), '#FFF8EC')
    for i in range(0, 640, 32):
        d.flat(circle(i + 16, 620, 3), '#F9C6D0')
    fx, fy, fw, fh = st['focus']
    box = (20, 20, 600, 525)
    cid = d.clip(rect(box[0], box[1], box[2], box[3], 26))
    with d.G(clip=cid):
        crop(d, n, box[0], box[1], box[2], box[3], fx, fy, fw, fh)
    d.put('<rect x="20" y="20" width="600" height="525" rx="26" fill="none" stroke="%s" stroke-width="5"/>' % INK)
    d.text(320, 596, 'Velmira Nights', 42, fill='#A98BD9', outline=INK, outline_px=5)
    d.text(320, 628, 'No.%d  %s' % (n, st['title']), 20, fill=INK, weight=800)
    d.heart(60, 592, 12, '#EE8FA8')
    d.sparkle(582, 590, 12, '#FFECA8')
    return d


def wrap(title, width=16):
    """A title on one line, or on two lines of about the same length."""
    if len(title) <= width:
        return [title]
    words = title.split()
    best = None
    for i in range(1, len(words)):
        a, b = ' '.join(words[:i]), ' '.join(words[i:])
        score = max(len(a), len(b))
        if best is None or score < best[0]:
            best = (score, [a, b])
    return best[1]


BW, BH = 470, 128


def card(d, face):
    d.fill(rect(4, 4, BW - 8, BH - 8, 20), face, lw=4, off=5, hl=(60, 18, 30, 5))


def button_doc(n, frame):
    st = scenes.STILLS[n]
    d = Doc(BW, BH, 'Still tab button of still %d (%s), %d x %d; %s' % (n, frame, BW, BH, MADE_BY))
    card(d, '#FFFDF7')
    tx, ty, tw, th = 14, 12, 196, 104
    fx, fy, fw, fh = st.get('thumb') or _thumb(st['focus'], tw / th)
    cid = d.clip(rect(tx, ty, tw, th, 12))
    with d.G(clip=cid):
        crop(d, n, tx, ty, tw, th, fx, fy, fw, fh, lines=math.sqrt(tw / fw))
    d.put('<rect x="%d" y="%d" width="%d" height="%d" rx="12" fill="none" stroke="%s" stroke-width="3.5"/>'
          % (tx, ty, tw, th, INK))
    side = st['key'] in SIDE_STORIES
    ribbon = '#8CCBA5' if side else '#EE8FA8'
    d.fill(rect(226, 16, 92, 30, 15), ribbon, lw=3, off=3)
    d.text(272, 38, 'No.%02d' % n, 19, fill='#FFFDF7', outline=INK, outline_px=3)
    if side:
        d.text(330, 38, 'side story', 16, fill='#5E9E7E', anchor='start', weight=800)
    lines = wrap(st['title'])
    y0 = 80 if len(lines) == 2 else 92
    for i, line in enumerate(lines):
        d.text(228, y0 + i * 28, line, 23, fill=INK, anchor='start')
    d.heart(440, 100, 10, ribbon)
    return d


def _thumb(focus, aspect):
    fx, fy, fw, fh = focus
    h = fw / aspect
    return (fx, fy + (fh - h) * 0.3, fw, h)


def lock_doc():
    d = Doc(BW, BH, 'Still tab button of a still not seen yet (str_bt_lock.png), %d x %d; %s' % (BW, BH, MADE_BY))
    card(d, '#E9E4EC')
    d.fill(rect(14, 12, 196, 104, 12), '#C9B6EA', lw=3.5, off=4)
    for x, y in ((40, 34), (180, 96), (60, 100), (170, 30)):
        d.sparkle(x, y, 7, '#F1ECFA', 2)
    with d.G(112, 66):
        d.put('<path d="M-18,-4 V-16 C-18,-40 18,-40 18,-16 V-4" fill="none" stroke="%s" stroke-width="14" '
              'stroke-linecap="round"/>' % INK)
        d.put('<path d="M-18,-4 V-16 C-18,-40 18,-40 18,-16 V-4" fill="none" stroke="#E9E4EC" stroke-width="7" '
              'stroke-linecap="round"/>')
        d.fill(rect(-30, -6, 60, 46, 10), '#F6C453', lw=3.5, off=4)
        d.fill(circle(0, 12, 7), '#5B3E47', lw=0, off=1)
        d.put('<path d="M0,14 V26" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % INK)
    d.fill(rect(226, 16, 92, 30, 15), '#B3A8C9', lw=3, off=3)
    d.text(272, 38, 'No.??', 19, fill='#FFFDF7', outline=INK, outline_px=3)
    d.text(228, 84, '???', 26, fill='#8C7BB0', anchor='start')
    d.text(228, 108, 'Play on to see this still', 17, fill='#8C7BB0', anchor='start', weight=700)
    return d


def form_doc(key, name):
    d = Doc(forms.S, forms.S, 'Form %s, %s, for the evolution dialog: %d x %d; %s' % (key, name, forms.S, forms.S,
                                                                                   MADE_BY))
    forms.draw(d, key)
    return d


def background_doc(name):
    d = Doc(scenes.W, scenes.H, 'Conversation background %s: 640 x 1386, the 1136 band in the middle; %s'
            % (name, MADE_BY))
    backgrounds.BACKGROUNDS[name](d)
    return d


def manifest_backgrounds():
    """The backgrounds art/manifest.txt lists: name -> True when it is still marked later."""
    out = {}
    with open(os.path.join(REPO, 'art', 'manifest.txt'), encoding='utf-8') as fh:
        for line in fh:
            m = re.match(r'file ccbResources/TextBox/(bg_\w+)\.png\s(.*)', line)
            if m:
                out[m.group(1)] = 'later' in m.group(2).split()
    return out


def extra_doc(kind, who):
    d = Doc(extras.EW, extras.EH, 'Picture-book extra %s of %s, %d x %d; %s' % (
        'profile' if kind == 1 else 'still', extras.WHO[who], extras.EW, extras.EH, MADE_BY))
    (extras.profile if kind == 1 else extras.still)(d, who)
    return d


def outputs():
    """Every source this script owns: path under art/pictures -> a function making its Doc."""
    chars = load('gameInfo/AllCharacters.plist')
    stories = load('text/StillStories.plist')
    for e in load('gameInfo/Stories.plist'):
        if not e.get('storyMainKey', True):
            SIDE_STORIES.add(e['key'])
    out = {}
    by_key = {st['key']: n for n, st in scenes.STILLS.items()}
    for entry in chars['storyStill']:
        key, n = entry['key'], entry['no']
        if by_key.get(key) != n:
            raise SystemExit('make.py: storyStill %s (no %d) has no still drawn for it' % (key, n))
        rec = stories.get(key)
        if rec is None:
            raise SystemExit('make.py: text/StillStories.plist has no record %s' % key)
        for field, fn in (('stillPath', still_doc), ('shareStillPath', share_doc)):
            out[rec[field] + '.svg'] = (lambda fn=fn, n=n: fn(n))
        frame = entry['stillBtnPath']
        out['ccbResources/PicBookDialog/still.sheet/%s.svg' % frame] = (lambda n=n, fr=frame: button_doc(n, fr))
    out['ccbResources/PicBookDialog/still.sheet/str_bt_lock.png.svg'] = lock_doc
    for m in chars['MainCharacters']:
        pb = m.get('PicBookInfos')
        if not pb or 'stillPath' not in pb:
            continue
        if m['key'] not in forms.SCENES:
            raise SystemExit('make.py: form %s has a stillPath but no scene' % m['key'])
        out[pb['stillPath'] + '.svg'] = (lambda k=m['key'], nm=m['name']: form_doc(k, nm))
    for who in extras.WHO:
        out['ccbResources/PicBookDialog/PicBookProf.sheet/omake_01_%s.png.svg' % who] = (
            lambda w=who: extra_doc(1, w))
        out['ccbResources/PicBookDialog/PicBookStill.sheet/omake_02_%s.png.svg' % who] = (
            lambda w=who: extra_doc(2, w))
    out.update(dialogs.outputs())
    out.update(picbook.outputs(load('gameInfo/PicBookEnemyCharacter.plist')))
    out.update(storylist.outputs())
    listed = manifest_backgrounds()
    for name, later in sorted(listed.items()):
        if not later and name not in backgrounds.BACKGROUNDS:
            raise SystemExit('make.py: art/manifest.txt lists %s and nobody draws it' % name)
    for name in backgrounds.BACKGROUNDS:
        if name not in listed:
            raise SystemExit('make.py: background %s is drawn but art/manifest.txt does not list it' % name)
        out['ccbResources/TextBox/%s.png.svg' % name] = (lambda nm=name: background_doc(nm))
    return out


def main(argv):
    check = '--check' in argv
    stale = []
    for rel, make in sorted(outputs().items()):
        text = make().svg()
        path = os.path.join(PICTURES, rel)
        old = None
        if os.path.exists(path):
            with open(path, encoding='utf-8') as fh:
                old = fh.read()
        if old == text:
            continue
        if check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as fh:
            fh.write(text)
        print('wrote art/pictures/' + rel)
    if stale:
        for rel in stale:
            print('make.py: art/pictures/%s is not what the generator makes' % rel)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
