"""A small reader of gettext PO files (what our tools need of the format)."""
import re

ESC = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"'}


def unquote(s):
    s = s.strip()
    if not (s.startswith('"') and s.endswith('"')):
        raise ValueError("not a quoted string: " + s)
    return re.sub(r'\\(.)', lambda m: ESC.get(m.group(1), m.group(1)), s[1:-1])


def quote(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r") + '"'


class Entry:
    def __init__(self):
        self.ctx = None
        self.msgid = None
        self.plural = None
        self.msgstr = {}  # index -> text (0 without plural forms)
        self.comments = []  # the lines starting with '#', as they are
        self.line = 0

    @property
    def fuzzy(self):
        return any(c.startswith("#,") and "fuzzy" in c for c in self.comments)

    @property
    def key(self):
        return (self.ctx, self.msgid)


def parse(path):
    """The entries of a PO file, the header (msgid "") included, in order."""
    entries = []
    cur = None
    field = None

    def finish():
        nonlocal cur
        if cur is not None and cur.msgid is not None:
            entries.append(cur)
        cur = None

    with open(path, encoding="utf-8") as fh:
        for n, raw in enumerate(fh, 1):
            line = raw.rstrip("\n")
            if not line.strip():
                finish()
                field = None
                continue
            if line.startswith("#~"):
                continue
            if line.startswith("#"):
                if cur is not None and cur.msgid is not None:
                    finish()
                if cur is None:
                    cur = Entry()
                    cur.line = n
                cur.comments.append(line)
                continue
            if cur is None:
                cur = Entry()
                cur.line = n
            m = re.match(r'(msgctxt|msgid_plural|msgid|msgstr(?:\[(\d+)\])?)\s+(".*")$', line)
            if m:
                kw = m.group(1)
                if kw in ("msgctxt", "msgid") and cur.msgid is not None and (kw == "msgctxt" or cur.msgstr):
                    finish()
                    cur = Entry()
                    cur.line = n
                value = unquote(m.group(3))
                if kw == "msgctxt":
                    cur.ctx = value
                    field = ("ctx", None)
                elif kw == "msgid":
                    cur.msgid = value
                    field = ("id", None)
                elif kw == "msgid_plural":
                    cur.plural = value
                    field = ("plural", None)
                else:
                    i = int(m.group(2)) if m.group(2) else 0
                    cur.msgstr[i] = value
                    field = ("str", i)
            elif line.startswith('"') and field:
                value = unquote(line)
                if field[0] == "ctx":
                    cur.ctx += value
                elif field[0] == "id":
                    cur.msgid += value
                elif field[0] == "plural":
                    cur.plural += value
                else:
                    cur.msgstr[field[1]] += value
            else:
                raise ValueError("%s:%d: cannot read: %s" % (path, n, line))
    finish()
    return entries


def placeholders(text):
    return sorted(re.findall(r"\{\w+\}", text))
