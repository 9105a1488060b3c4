#!/usr/bin/env python3
"""The bot's whole game shown in English: the same seed and input as its Japanese game.

Plays the bot's game once in Japanese, recording what it sent, then replays that script headless
with --lang ja and with --lang en. The two saves must be the same bytes (the language only
changes what is shown), and no text, question or error line of the English transcript may hold
a Japanese character, except the names held in the save (the hero's, the spirit's and the pet's).

    python3 tests/bot/english.py --exe build/luminacle3
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
JAPANESE = re.compile(r"[\u3040-\u30ff\u3400-\u9fff\uff01-\uffef\u3000-\u303f]")


def program_copy(exe, where):
    os.makedirs(where)
    src = os.path.dirname(exe)
    for d in ("dat", "cg", "locale"):
        if os.path.isdir(os.path.join(src, d)):
            shutil.copytree(os.path.join(src, d), os.path.join(where, d),
                            ignore=shutil.ignore_patterns("my.dat*", ".lock"))
    shutil.copy2(exe, os.path.join(where, "luminacle3"))
    return os.path.join(where, "luminacle3")


def replay(exe, work, name, lang, seed, script):
    prog = program_copy(exe, os.path.join(work, name))
    transcript = os.path.join(work, name + ".jsonl")
    r = subprocess.run([prog, "--headless", "--seed", str(seed), "--lang", lang, "--input", script,
                        "--transcript", transcript], capture_output=True, text=True)
    if r.returncode != 0:
        raise SystemExit("english: the %s replay exited with %d: %s" % (lang, r.returncode, r.stderr))
    if r.stderr:
        raise SystemExit("english: the %s replay said: %s" % (lang, r.stderr))
    with open(os.path.join(os.path.dirname(prog), "dat", "my.dat"), "rb") as f:
        save = f.read()
    return save, transcript


def residue(transcript, names):
    found = {}
    last_snapshot = None
    with open(transcript, encoding="utf-8") as f:
        for raw in f:
            o = json.loads(raw)
            if "snapshot" in o:
                last_snapshot = o["snapshot"]
                # What the screen shows (captions, box titles, list rows) is checked as well.
                for name, text in o["snapshot"].get("shown", {}).items():
                    for n in names:
                        text = text.replace(n, "")
                    for part in re.split(r"[\r\n]", text):
                        if JAPANESE.search(part):
                            key = "%s: %s" % (name, part)
                            found[key] = found.get(key, 0) + 1
            for k in ("text", "question", "error"):
                if k not in o:
                    continue
                line = o[k]
                for n in names:
                    line = line.replace(n, "")
                for part in re.split(r"[\r\n]", line):
                    if JAPANESE.search(part):
                        found[part] = found.get(part, 0) + 1
    return found, last_snapshot


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--seed", type=int, default=20261218)
    a = ap.parse_args()
    exe = os.path.abspath(a.exe)
    with tempfile.TemporaryDirectory(prefix="luminacle3-english-") as work:
        script = os.path.join(work, "bot.script")
        r = subprocess.run([sys.executable, os.path.join(HERE, "bot.py"), "--exe", exe, "--seed", str(a.seed),
                            "--record", script], capture_output=True, text=True)
        if r.returncode != 0:
            print(r.stdout + r.stderr, file=sys.stderr)
            return 1
        ja_save, _ = replay(exe, work, "ja", "ja", a.seed, script)
        en_save, en_transcript = replay(exe, work, "en", "en", a.seed, script)
        if ja_save != en_save:
            print("english: the English game's save differs from the Japanese game's", file=sys.stderr)
            return 1
        # The names the save holds stay as the player (or the game) gave them.
        _, snap = residue(en_transcript, [])
        names = [snap["my"][k] for k in ("hero_name", "spirit_name", "pet_name") if snap and snap["my"][k]]
        found, _ = residue(en_transcript, names)
        if found:
            print("english: %d lines of the English transcript hold Japanese:" % len(found), file=sys.stderr)
            for line, n in sorted(found.items(), key=lambda kv: -kv[1])[:60]:
                print("  %5d  %s" % (n, line), file=sys.stderr)
            return 1
        print("english: the bot's game in English, %d bytes of save the same as in Japanese" % len(en_save))
    return 0


if __name__ == "__main__":
    sys.exit(main())
