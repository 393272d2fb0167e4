#!/usr/bin/env python3
"""Packs the demo cross-promotion archive for the development server.

    python3 art/generators/recommend/archive.py OUT.zip

Takes art/xpromo-demo/TeamAdsEn/: the list TeamAdsEnText.plist as it is and every NAME.png.svg
rendered by rsvg-convert to NAME.png, as the members "TeamAdsEn/<name>" of a deflated ZIP whose
bytes depend only on the sources (fixed member times, sorted names). The build runs it into
build/xpromo/TeamAdsEn.zip; serve that with orvane-devserver --archive (docs/devserver.md).
"""
import os
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.normpath(os.path.join(HERE, '..', '..', 'xpromo-demo', 'TeamAdsEn'))


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: archive.py OUT.zip')
    out = sys.argv[1]
    members = []
    with tempfile.TemporaryDirectory() as tmp:
        for name in sorted(os.listdir(SOURCES)):
            src = os.path.join(SOURCES, name)
            if name.endswith('.png.svg'):
                png = os.path.join(tmp, name[:-4])
                subprocess.run(['rsvg-convert', '-o', png, src], check=True)
                members.append(('TeamAdsEn/' + name[:-4], open(png, 'rb').read()))
            elif name.endswith('.plist'):
                members.append(('TeamAdsEn/' + name, open(src, 'rb').read()))
        os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
        partial = out + '.part'
        with zipfile.ZipFile(partial, 'w', zipfile.ZIP_DEFLATED) as z:
            for name, data in members:
                info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
                info.compress_type = zipfile.ZIP_DEFLATED
                z.writestr(info, data)
        os.replace(partial, out)


if __name__ == '__main__':
    main()
