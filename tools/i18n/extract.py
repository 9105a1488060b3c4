#!/usr/bin/env python3
"""Writes the translation template po/luminacle3.pot from the game's code and tables.

Every player-visible text: each Japanese string literal of the rules' code (and the front end's
own few), and every text of the six tables (contexts name, spirit, job, figure, skill,
skill comment, item, item description). A message the code builds with `+` (or with set_text's
parts) from literals and values becomes one pattern: each value is a placeholder {1}, {2}, ...
in the order it appears, and each line of it (the code's CR) an entry of its own, as the game
translates a text line by line. Patterns the code cannot show are kept by hand in
po/hand.pot and merged in.

    python3 tools/i18n/extract.py [--root DIR] [--output FILE] [--check]

--check compares instead of writing: exit status 1 when the committed template is not what
the tool makes now.
"""
import argparse
import os
import re
import subprocess
import sys

CODE_DIRS = ["src/ui", "src/world", "src/battle", "src/town", "src/game", "src/wiring", "src/app"]
# Files whose Japanese is not shown (font names, line-breaking sets, warming the font cache).
SKIP_FILES = {"src/app/line_breaking.cpp", "src/app/warm_start.cpp"}
TABLES = [
    ("data/name.txt", [(1, "name")]),
    ("data/aiko.txt", [(1, "spirit")]),
    ("data/e_job.txt", [(1, "job")]),
    ("data/f.txt", [(1, "figure")]),
    ("data/magic.txt", [(1, "skill"), (5, "skill comment")]),
    ("data/item.txt", [(1, "item"), (2, "item description")]),
]
# Calls whose arguments are the parts of one text, after the first (the component).
PART_CALLS = {"set_text"}
# Identifiers that stand for a line break in a message.
LINE_BREAKS = {"CR"}
# Literal arguments of these calls are names of fonts, files or components, not texts.
NOT_TEXT_CALLS = {"font", "font_family", "latin_font_family", "play", "open_wave"}
# Literals given to these names are font names or raw material (the enemies' name syllables).
NOT_TEXT_NAMES = {"pgothic", "gothic", "mincho", "pmincho", "syllables"}
# A piece the code puts after a name ("は足をケガした。" after the hero's) starts with a particle.
PARTICLES = ("は", "の", "を", "で", "が", "に", "と")

JAPANESE = re.compile(r"[\u3000-\u9fff\uff00-\uffef\u2190-\u21ff\u2460-\u27bf\u25a0-\u25ff]")

TOKEN = re.compile(r"""
    (?P<ws>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<string>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
  | (?P<char>'(?:[^'\\\n]|\\.)*')
  | (?P<ident>[A-Za-z_][A-Za-z_0-9]*)
  | (?P<number>\d[\w.']*)
  | (?P<punct>->|::|\+=|==|!=|<=|>=|&&|\|\||<<|>>|\+\+|--|[^\s])
""", re.X | re.S)


def tokens(src):
    out = []
    line = 1
    for m in TOKEN.finditer(src):
        kind = m.lastgroup
        text = m.group()
        if kind == "ws" or kind == "comment":
            line += text.count("\n")
            continue
        if kind == "punct" and text == "#" and (not out or out[-1][2] != line):
            # A preprocessor line: skip to its end.
            end = src.find("\n", m.end())
            continue
        out.append((kind, text, line))
        line += text.count("\n")
    # Drop preprocessor lines (#include "...") wholly.
    result = []
    skip_line = None
    for t in out:
        if t[0] == "punct" and t[1] == "#":
            skip_line = t[2]
            continue
        if skip_line == t[2]:
            continue
        result.append(t)
    return result


ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"', "'": "'", "0": "\0"}


def literal_value(tok):
    body = tok[tok.index('"') + 1:-1]
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            out.append(ESCAPES.get(body[i + 1], body[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


OPEN = {"(": ")", "[": "]", "{": "}"}
CLOSE = {v: k for k, v in OPEN.items()}
# Tokens a term is made of (besides balanced groups).
TERM_PUNCT = {".", "->", "::", "<", ">"}


def term_back(toks, i):
    """Start index of the term ending at toks[i] (inclusive), or None."""
    j = i
    while j >= 0:
        kind, text, _ = toks[j]
        if kind == "punct" and text in CLOSE:
            depth = 0
            while j >= 0:
                if toks[j][1] in CLOSE and toks[j][0] == "punct":
                    depth += 1
                elif toks[j][1] in OPEN and toks[j][0] == "punct":
                    depth -= 1
                    if depth == 0:
                        break
                j -= 1
            j -= 1
            continue
        if kind in ("ident", "string", "number", "char"):
            if kind == "ident" and text in ("return", "case", "else", "co_return", "throw"):
                break
            j -= 1
            # Two names in a row are a declaration, not one term.
            if j >= 0 and toks[j][0] in ("ident", "string", "number") and not (toks[j][0] == "string" and kind == "string"):
                break
            continue
        if kind == "punct" and text in TERM_PUNCT and j > 0:
            j -= 1
            continue
        break
    return j + 1 if j < i else None


def term_fwd(toks, i):
    """End index (exclusive) of the term starting at toks[i], or None."""
    j = i
    n = len(toks)
    started = False
    while j < n:
        kind, text, _ = toks[j]
        if kind == "punct" and text in OPEN:
            depth = 0
            while j < n:
                if toks[j][0] == "punct" and toks[j][1] in OPEN:
                    depth += 1
                elif toks[j][0] == "punct" and toks[j][1] in CLOSE:
                    depth -= 1
                    if depth == 0:
                        break
                j += 1
            j += 1
            started = True
            continue
        if kind in ("ident", "string", "number", "char"):
            if started and toks[j - 1][0] in ("ident", "string", "number") and not (
                    kind == "string" and toks[j - 1][0] == "string"):
                break
            if kind == "ident" and text in ("return",):
                break
            j += 1
            started = True
            continue
        if kind == "punct" and text in TERM_PUNCT and started:
            j += 1
            continue
        break
    return j if j > i else None


def parts_of(toks, a, b):
    """The parts of toks[a:b] (a term): ('lit', value) or ('val', source text)."""
    if all(t[0] == "string" for t in toks[a:b]):
        return [("lit", "".join(literal_value(t[1]) for t in toks[a:b]))]
    if b - a == 1 and toks[a][0] == "ident" and toks[a][1] in LINE_BREAKS:
        return [("lit", "\r")]
    # std::string("...") is its literal.
    src = " ".join(t[1] for t in toks[a:b])
    m = re.fullmatch(r'(?:std :: )?string \( ("(?:[^"\\]|\\.)*") \)', src)
    if m:
        return [("lit", literal_value(m.group(1)))]
    return [("val", src.replace(" . ", ".").replace(" -> ", "->").replace(" :: ", "::")
             .replace(" ( ", "(").replace(" )", ")").replace("( ", "("))]


def concatenation(toks, i):
    """The + chain around the literal at toks[i]: (first, last_exclusive, parts)."""
    first = term_back(toks, i) or i
    last = term_fwd(toks, i) or i + 1
    # Leftwards over "term +".
    while first >= 2 and toks[first - 1][1] == "+" and toks[first - 1][0] == "punct":
        s = term_back(toks, first - 2)
        if s is None:
            break
        # "a + b" where a is itself preceded by an arithmetic operator is arithmetic, not text.
        first = s
    while last + 1 < len(toks) and toks[last][1] == "+" and toks[last][0] == "punct":
        e = term_fwd(toks, last + 1)
        if e is None:
            break
        last = e
    parts = []
    j = first
    while j < last:
        if toks[j][0] == "punct" and toks[j][1] == "+":
            j += 1
            continue
        e = j + 1
        # the term starting at j
        e = term_fwd(toks, j) or j + 1
        parts.extend(parts_of(toks, j, e))
        j = e
    return first, last, parts


def call_name(toks, i):
    """The function whose argument list holds toks[i] at depth 0, and where the list starts."""
    depth = 0
    j = i - 1
    while j >= 0:
        kind, text, _ = toks[j]
        if kind == "punct" and text in CLOSE:
            depth += 1
        elif kind == "punct" and text in OPEN:
            if depth == 0:
                if text == "(" and j > 0 and toks[j - 1][0] == "ident":
                    return toks[j - 1][1], j
                return None, j
            depth -= 1
        j -= 1
    return None, None


def follows_a_name(text):
    """True for a piece the code puts after a name: a particle, then no more kana of its word."""
    if not text.startswith(PARTICLES) or len(text) < 2:
        return False
    return not ("\u3041" <= text[1] <= "\u3096") or text in ("はつまづいた。",)


def declared_as(toks, i):
    """The name a literal initialises (`const char* const x = "..."`), or None."""
    j = i - 1
    while j >= 0 and toks[j][1] not in (";", "{", "}"):
        if toks[j][1] == "=" and j > 0:
            k = j - 1
            while k >= 0 and toks[k][1] in ("]", "["):
                k -= 1
            return toks[k][1] if toks[k][0] == "ident" else None
        j -= 1
    return None


def split_args(toks, open_at):
    """Argument ranges of the call whose '(' is toks[open_at]."""
    args = []
    depth = 0
    start = open_at + 1
    j = open_at
    while j < len(toks):
        kind, text, _ = toks[j]
        if kind == "punct" and text in OPEN:
            depth += 1
        elif kind == "punct" and text in CLOSE:
            depth -= 1
            if depth == 0:
                args.append((start, j))
                return args
        elif kind == "punct" and text == "," and depth == 1:
            args.append((start, j))
            start = j + 1
        j += 1
    return args


def lines_of(parts):
    """Splits parts into lines at each CR: a list of lists of parts."""
    lines = [[]]
    for kind, v in parts:
        if kind == "lit":
            pieces = v.replace("\r\n", "\r").replace("\n", "\r").split("\r")
            for k, p in enumerate(pieces):
                if k:
                    lines.append([])
                if p:
                    lines[-1].append(("lit", p))
        else:
            lines[-1].append((kind, v))
    return lines


def entries_from(parts):
    """(msgid, placeholder comments) for each line of a text with Japanese in it."""
    out = []
    for line in lines_of(parts):
        msgid = ""
        notes = []
        n = 0
        for kind, v in line:
            if kind == "lit":
                msgid += v
            else:
                n += 1
                msgid += "{%d}" % n
                notes.append("{%d}: %s" % (n, v))
        if JAPANESE.search(msgid) and msgid.strip():
            out.append((msgid, notes))
    return out


def code_entries(root):
    found = []  # (msgid, ref, notes)
    for d in CODE_DIRS:
        for dirpath, _, files in sorted(os.walk(os.path.join(root, d))):
            for f in sorted(files):
                if not f.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(dirpath, f)
                rel = os.path.relpath(path, root)
                if rel in SKIP_FILES:
                    continue
                with open(path, encoding="utf-8") as fh:
                    toks = tokens(fh.read())
                done = set()
                for i, (kind, text, line) in enumerate(toks):
                    if kind != "string" or i in done or not JAPANESE.search(text):
                        continue
                    name, open_at = call_name(toks, i)
                    if name in NOT_TEXT_CALLS or declared_as(toks, i) in NOT_TEXT_NAMES:
                        continue
                    if name in PART_CALLS:
                        args = split_args(toks, open_at)[1:]
                        parts = []
                        for a, b in args:
                            for k in range(a, b):
                                done.add(k)
                            parts.extend(parts_of(toks, a, b))
                    else:
                        first, last, parts = concatenation(toks, i)
                        for k in range(first, last):
                            done.add(k)
                    if len(parts) == 1 and parts[0][0] == "lit" and follows_a_name(parts[0][1]):
                        parts = [("val", "the name it follows")] + parts
                    for msgid, notes in entries_from(parts):
                        found.append((msgid, rel, notes))
    return found


def table_entries(root):
    found = []  # (ctx, msgid, ref)
    for rel, fields in TABLES:
        with open(os.path.join(root, rel), encoding="utf-8") as fh:
            for n, raw in enumerate(fh, 1):
                line = raw.rstrip("\r\n")
                if not line.strip() or line.lstrip().startswith("#"):
                    continue
                cols = [c.strip() for c in line.split("|")]
                for index, ctx in fields:
                    if index < len(cols):
                        v = cols[index]
                        if v and not (ctx == "skill comment" and v == "0"):
                            found.append((ctx, v, rel))
    return found


def hand_entries(root):
    """Entries kept by hand in po/hand.pot: (msgid, comment lines)."""
    path = os.path.join(root, "po", "hand.pot")
    out = []
    if not os.path.exists(path):
        return out
    comments = []
    with open(path, encoding="utf-8") as fh:
        for raw in fh:
            line = raw.rstrip("\n")
            if line.startswith("#."):
                comments.append(line[2:].strip())
            elif line.startswith("msgid "):
                out.append((po_unquote(line[6:]), comments))
                comments = []
    return out


def po_unquote(s):
    s = s.strip()
    assert s.startswith('"') and s.endswith('"'), s
    return literal_value(s)


def po_quote(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t").replace("\n", "\\n") + '"'


def as_the_game_reads(texts):
    """Each text as the game decodes it after code page 932 (glibc's, as the build and the game
    use): a few characters have two Unicode forms and come back as the other."""
    joined = "\n".join(texts).encode("utf-8")
    there = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP932"], input=joined, capture_output=True, check=True)
    back = subprocess.run(["iconv", "-f", "CP932", "-t", "UTF-8"], input=there.stdout, capture_output=True, check=True)
    out = back.stdout.decode("utf-8").split("\n")
    assert len(out) == len(texts)
    return out


def make(root):
    code = code_entries(root)
    hand = hand_entries(root)
    tables = table_entries(root)
    ids = as_the_game_reads([c[0] for c in code] + [h[0] for h in hand] + [t[1] for t in tables])
    code = [(ids[k], ref, notes) for k, (_, ref, notes) in enumerate(code)]
    hand = [(ids[len(code) + k], notes) for k, (_, notes) in enumerate(hand)]
    off = len(code) + len(hand)
    tables = [(ctx, ids[off + k], ref) for k, (ctx, _, ref) in enumerate(tables)]

    entries = {}  # (ctx, msgid) -> [refs, notes]
    order = []

    def add(ctx, msgid, ref, notes):
        key = (ctx, msgid)
        if key not in entries:
            entries[key] = [[], []]
            order.append(key)
        e = entries[key]
        if ref and ref not in e[0]:
            e[0].append(ref)
        for n in notes:
            if n not in e[1]:
                e[1].append(n)

    for msgid, ref, notes in code:
        add(None, msgid, ref, notes)
    for msgid, notes in hand:
        add(None, msgid, "po/hand.pot", notes)
    for ctx, msgid, ref in tables:
        add(ctx, msgid, ref, [])

    out = ['# The texts of ルミナクル３ to translate: the game\'s messages and captions, and its tables.',
           '# Made by tools/i18n/extract.py; do not edit (po/hand.pot holds the patterns kept by hand).',
           '# {1}, {2}, ... stand for the values a message is built from (a name, a number, an item):',
           '# put each where the translation needs it. Each line of a message is an entry of its own.',
           'msgid ""',
           'msgstr ""',
           '"Project-Id-Version: luminacle3\\n"',
           '"MIME-Version: 1.0\\n"',
           '"Content-Type: text/plain; charset=UTF-8\\n"',
           '"Content-Transfer-Encoding: 8bit\\n"',
           '']
    for key in order:
        ctx, msgid = key
        refs, notes = entries[key]
        for n in notes:
            out.append("#. " + n)
        if any("{" in msgid for _ in [0]) and re.search(r"\{\w+\}", msgid):
            out.append("#, python-brace-format")
        # Files only: a line number would change with every edit of the code around it.
        if refs:
            out.append("#: " + " ".join(refs))
        if ctx:
            out.append("msgctxt " + po_quote(ctx))
        out.append("msgid " + po_quote(msgid))
        out.append('msgstr ""')
        out.append("")
    return "\n".join(out)


def main():
    ap = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    ap.add_argument("--output")
    ap.add_argument("--check", action="store_true")
    a = ap.parse_args()
    path = a.output or os.path.join(a.root, "po", "luminacle3.pot")
    text = make(a.root)
    if a.check:
        with open(path, encoding="utf-8") as fh:
            if fh.read() != text:
                print("%s is not what tools/i18n/extract.py makes now: run it and commit the template"
                      % path, file=sys.stderr)
                return 1
        return 0
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
