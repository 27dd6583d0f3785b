#!/usr/bin/python3
"""Cuts the game's fonts down to the characters its texts use, for the web page.

The desktop build reads the system's fonts whole (the CJK collection is 20 MB). The page carries
its own copies, at the same paths under the folder given, with only the glyphs of printable ASCII,
Latin-1 and every character that appears in the content and source folders given: the same faces,
in the same order inside the collection, so the text system picks them exactly as on the desktop.
"""
import argparse
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection

CJK_COLLECTION = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
LATIN_FONT = pathlib.Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
TEXT_SUFFIXES = {".json", ".cpp", ".h", ".txt"}


def used_characters(roots):
    characters = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    characters |= set("…–—‘’“”•·×")
    for root in roots:
        for path in pathlib.Path(root).rglob("*"):
            if path.suffix in TEXT_SUFFIXES and path.is_file():
                characters |= set(path.read_text(encoding="utf-8", errors="ignore"))
    return sorted(c for c in characters if c.isprintable() and c != "\ufffd")


def subsetter(characters):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    cut = subset.Subsetter(options)
    cut.populate(text="".join(characters))
    return cut


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output", type=pathlib.Path, help="folder that stands for /usr/share/fonts")
    parser.add_argument("roots", nargs="+", help="folders whose texts the fonts must cover")
    args = parser.parse_args()
    characters = used_characters(args.roots)

    collection = TTCollection(str(CJK_COLLECTION))
    for font in collection.fonts:
        subsetter(characters).subset(font)
    cjk = args.output / CJK_COLLECTION.relative_to("/usr/share/fonts")
    cjk.parent.mkdir(parents=True, exist_ok=True)
    collection.save(str(cjk))

    latin_font = TTFont(str(LATIN_FONT))
    subsetter(characters).subset(latin_font)
    latin = args.output / LATIN_FONT.relative_to("/usr/share/fonts")
    latin.parent.mkdir(parents=True, exist_ok=True)
    latin_font.save(str(latin))
    print(f"web fonts: {len(characters)} characters, {cjk.stat().st_size} + {latin.stat().st_size} bytes",
          file=sys.stderr)


if __name__ == "__main__":
    main()
