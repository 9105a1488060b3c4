#!/usr/bin/env python3
"""tools/i18n/check_po.py finds each kind of fault of a catalogue, and passes a sound one."""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "i18n"))
import check_po  # noqa: E402

HEAD = 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n"Plural-Forms: nplurals=2; plural=(n != 1);\\n"\n\n'
TEMPLATE = HEAD + """msgid "{1}が現れた"
msgstr ""

msgctxt "item"
msgid "星"
msgstr ""

msgid "敵の先制攻撃"
msgstr ""
"""
CASES = [
    ("sound", """msgid "{1}が現れた"\nmsgstr "{1} appeared!"\n\nmsgctxt "item"\nmsgid "星"\nmsgstr "Star"\n\n"""
              """msgid "敵の先制攻撃"\nmsgstr "The enemies strike first"\n""", []),
    ("missing", """msgid "{1}が現れた"\nmsgstr "{1} appeared!"\n\nmsgid "敵の先制攻撃"\nmsgstr "First strike"\n""",
     ["missing: 星 (item)"]),
    ("untranslated and fuzzy", """msgid "{1}が現れた"\nmsgstr ""\n\nmsgctxt "item"\nmsgid "星"\nmsgstr "Star"\n\n"""
                               """#, fuzzy\nmsgid "敵の先制攻撃"\nmsgstr "The enemies strike first"\n""",
     ["untranslated: {1}が現れた", "fuzzy: 敵の先制攻撃"]),
    ("placeholders", """msgid "{1}が現れた"\nmsgstr "{2} appeared!"\n\nmsgctxt "item"\nmsgid "星"\nmsgstr "Star {1}"\n\n"""
                     """msgid "敵の先制攻撃"\nmsgstr "The enemies strike first"\n""",
     ["placeholders {2} in the translation of {1}が現れた (want {1})",
      "placeholders {1} in the translation of 星 (item) (want none)"]),
    ("plural forms", """msgid "{1}が現れた"\nmsgid_plural "{1}が現れた"\nmsgstr[0] "{1} appeared!"\nmsgstr[1] ""\n\n"""
                     """msgctxt "item"\nmsgid "星"\nmsgstr "Star"\n\nmsgid "敵の先制攻撃"\nmsgstr "First!"\n""",
     ["untranslated: {1}が現れた"]),
]


def main():
    failed = 0
    with tempfile.TemporaryDirectory() as d:
        pot = os.path.join(d, "t.pot")
        with open(pot, "w", encoding="utf-8") as f:
            f.write(TEMPLATE)
        for name, body, want in CASES:
            path = os.path.join(d, name.replace(" ", "_") + ".po")
            with open(path, "w", encoding="utf-8") as f:
                f.write(HEAD + body)
            got = [p for p in check_po.problems(path, pot) if not p.startswith("msgfmt")]
            if got != want:
                print("%s: got %r, want %r" % (name, got, want))
                failed += 1
        # msgfmt's own check: a duplicate entry fails it.
        dup = os.path.join(d, "dup.po")
        with open(dup, "w", encoding="utf-8") as f:
            f.write(HEAD + 'msgid "星"\nmsgstr "a"\n\nmsgid "星"\nmsgstr "b"\n')
        if not any(p.startswith("msgfmt") for p in check_po.problems(dup, pot)):
            print("a duplicate entry passed msgfmt --check")
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
