#!/usr/bin/env python3
"""Checks a language's catalogue against the template: every entry of po/luminacle3.pot has a
translation (none missing, empty or fuzzy), every placeholder of a pattern appears in its
translation and no other, and msgfmt --check accepts the file.

    python3 tools/i18n/check_po.py po/en.po [po/luminacle3.pot]
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import po  # noqa: E402


def problems(catalogue, template):
    have = {}
    out = []
    for e in po.parse(catalogue):
        if e.msgid:
            have[e.key] = e
    for t in po.parse(template):
        if not t.msgid:
            continue
        where = "%s (%s)" % (t.msgid, t.ctx) if t.ctx else t.msgid
        e = have.get(t.key)
        if e is None:
            out.append("missing: " + where)
            continue
        if e.fuzzy:
            out.append("fuzzy: " + where)
        forms = [e.msgstr[i] for i in sorted(e.msgstr)]
        if not forms or any(not f for f in forms):
            out.append("untranslated: " + where)
            continue
        want = set(po.placeholders(t.msgid))
        for f in forms:
            got = set(po.placeholders(f))
            if got != want:
                out.append("placeholders %s in the translation of %s (want %s)" %
                           (" ".join(sorted(got)) or "none", where, " ".join(sorted(want)) or "none"))
    r = subprocess.run(["msgfmt", "--check", "-o", os.devnull, catalogue], capture_output=True, text=True)
    if r.returncode != 0:
        out.append("msgfmt --check: " + r.stderr.strip())
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    catalogue = sys.argv[1]
    template = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "..", "po", "luminacle3.pot")
    found = problems(catalogue, template)
    for p in found:
        print("%s: %s" % (catalogue, p))
    if found:
        print("%s: %d problems" % (catalogue, len(found)))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
