#!/usr/bin/python3
"""Copies a content folder into the folder the web page packs, with the JSON files' layout whitespace
taken out.

    stage_content.py SOURCE_FOLDER STAGED_FOLDER STAMP_FILE

In the browser the game's JSON parser pays for every character it reads, whitespace included (each
step of it may throw, and thrown exceptions are emulated in JavaScript there), and about half of the
content's text is indentation. Only whitespace between tokens goes: strings and numbers keep their
exact text, so the parsed documents are the same. A file that is not valid JSON is copied as it is,
for the game to report as it would. Files that did not change are left alone; STAMP_FILE is touched
when anything in the staged folder changed, so the page is packed again.
"""
import json
import os
import re
import shutil
import sys

# A string (with its escapes), a run of JSON whitespace, or anything else up to the next of either.
TOKEN = re.compile(r'"(?:[^"\\]|\\.)*"|[ \t\n\r]+|[^" \t\n\r]+', re.DOTALL)
WHITESPACE = frozenset(" \t\n\r")


def pairs(text):
    return json.loads(text, object_pairs_hook=lambda items: items)


def compacted(text):
    """The text without whitespace between tokens, or None when it is not JSON the tool can vouch for."""
    try:
        original = pairs(text)
    except ValueError:
        return None
    compact = "".join(token for token in TOKEN.findall(text) if token[0] not in WHITESPACE)
    # Duplicate keys and number text are kept as they were: the comparison sees every pair in order.
    try:
        return compact if pairs(compact) == original else None
    except ValueError:
        return None


def staged_bytes(source):
    with open(source, "rb") as file:
        raw = file.read()
    if not source.endswith(".json"):
        return raw
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError:
        return raw
    compact = compacted(text)
    return raw if compact is None else compact.encode("utf-8")


def stage(source_root, staged_root):
    changed = False
    wanted = set()
    for folder, _, files in os.walk(source_root):
        for name in files:
            source = os.path.join(folder, name)
            relative = os.path.relpath(source, source_root)
            wanted.add(relative)
            target = os.path.join(staged_root, relative)
            data = staged_bytes(source)
            try:
                with open(target, "rb") as file:
                    if file.read() == data:
                        continue
            except OSError:
                pass
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as file:
                file.write(data)
            changed = True
    # Files gone from the source go from the staged folder too.
    for folder, _, files in os.walk(staged_root):
        for name in files:
            path = os.path.join(folder, name)
            if os.path.relpath(path, staged_root) not in wanted:
                os.remove(path)
                changed = True
    for folder, subfolders, files in os.walk(staged_root, topdown=False):
        if folder != staged_root and not os.listdir(folder):
            os.rmdir(folder)
    return changed


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source_root, staged_root, stamp = sys.argv[1:]
    os.makedirs(staged_root, exist_ok=True)
    if stage(source_root, staged_root) or not os.path.exists(stamp):
        with open(stamp, "w"):
            pass
        os.utime(stamp)


if __name__ == "__main__":
    main()
