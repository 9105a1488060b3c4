#!/usr/bin/python3
"""Plays a short keyboard walk in the real window and listens on the AT-SPI bus as a screen reader
does: every message of the transcript must be announced once, in order, by a notification named
with its text. Run under tests/a11y/with_atspi.sh (the suite does):
    tests/a11y/with_atspi.sh /usr/bin/python3 tests/a11y/hear.py --exe build-test/luminacle3
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

import pyatspi
from gi.repository import GLib

WALK = "key Tab\nkey Tab\nkey Return\nkey Return\nkey Return\nkey Return\nkey Return\nwait 300\nclose\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    args = ap.parse_args()
    work = tempfile.mkdtemp()
    try:
        # A copy of the program with no save: a new hero, whatever the build folder's save holds.
        for d in ("dat", "cg"):
            shutil.copytree(os.path.join(os.path.dirname(args.exe), d), os.path.join(work, d),
                            ignore=shutil.ignore_patterns("my.dat*", ".lock"))
        exe = os.path.join(work, "luminacle3")
        shutil.copy2(args.exe, exe)
        with open(os.path.join(work, "in.txt"), "w") as f:
            f.write(WALK)

        heard = []

        def on_showing(e):
            try:
                if e.detail1 and e.source.getRoleName() == "notification":
                    heard.append(e.source.name)
            except Exception:  # the game has gone: nothing more to hear
                pass

        pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=os.path.join(work, "config"))
        game = {}

        def start():
            game["p"] = subprocess.Popen([exe, "--seed", "7", "--input", "in.txt", "--transcript", "t.jsonl"],
                                         cwd=work, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            GLib.timeout_add(100, wait)
            return False

        def wait():
            if game["p"].poll() is None:
                return True
            GLib.timeout_add(500, stop)  # the last events still on their way
            return False

        def stop():
            pyatspi.Registry.stop()
            return False

        GLib.timeout_add(60000, stop)
        GLib.idle_add(start)
        pyatspi.Registry.start()
        if game["p"].poll() != 0:
            print("the game failed:", game["p"].returncode)
            return 1
        texts = []
        with open(os.path.join(work, "t.jsonl"), encoding="utf-8") as f:
            for line in f:
                o = json.loads(line)
                if "text" in o:
                    texts.append(" ".join(o["text"].split()))  # on one line, as it is announced
        if len(texts) < 3:
            print("too short a walk:", texts)
            return 1
        if heard != texts:
            print("announced:", heard)
            print("messages: ", texts)
            return 1
        print("announced each of %d messages once" % len(texts))
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
