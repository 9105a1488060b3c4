#!/usr/bin/env python3
"""A plain bot that plays a new hero to the ending through the input-script interface.

It drives `luminacle3 --headless --seed N --input - --transcript -`, reads a snapshot after each
step and picks only events that are on screen: walk, fight with the best affordable skill, rest at
the inn, buy and use healing, take the next area. Every refused event is a failure.

Its summary is compared with tests/bot/golden_summary.txt. After a deliberate change of the game's
rules, regenerate it with
    python3 tests/bot/bot.py --exe build-test/luminacle3 --update
and check the difference before committing it. --record FILE writes the events sent as a script
that replays the same game in the real window: run `luminacle3 --seed N --input FILE` from a copy
of the program beside a dat/ without my.dat (the bot starts from no save, and its snapshots are in
the script because each takes 50 ms the timers see). BOT_TRANSCRIPT=FILE keeps the transcript.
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
GOLDEN = os.path.join(HERE, "golden_summary.txt")
AREAS = [2, 3, 4, 5, 6, 7]
# skill number -> family button, box
ATTACK, MAGIC = range(1, 9), range(9, 17)
NO_TARGET = {7, 9, 10, 14, 15, 16, 19, 21, 24}


class Failure(Exception):
    pass


class Game:
    def __init__(self, exe, seed, workdir):
        # A copy of the program with its own dat/ and cg/ and no save at all, so the save is ours
        # alone and the game starts a new hero, whatever the build folder's save holds.
        for d in ("dat", "cg"):
            shutil.copytree(os.path.join(os.path.dirname(exe), d), os.path.join(workdir, d),
                            ignore=shutil.ignore_patterns("my.dat*", ".lock"))
        self.exe = os.path.join(workdir, "luminacle3")
        shutil.copy2(exe, self.exe)
        self.proc = subprocess.Popen(
            [self.exe, "--headless", "--seed", str(seed), "--input", "-", "--transcript", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=workdir, text=True, encoding="utf-8")
        self.events = 0
        self.sent = []
        self.question = None
        self.refused = []
        self.texts = []
        self.log = open(os.environ["BOT_TRANSCRIPT"], "w") if os.environ.get("BOT_TRANSCRIPT") else None

    def send(self, line, record=True):
        self.events += 1
        if record:
            self.sent.append(line)
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        snap = None
        self.question = None
        while True:
            raw = self.proc.stdout.readline()
            if not raw:
                raise Failure("the game ended after: " + line)
            if self.log:
                self.log.write(raw)
            o = json.loads(raw)
            if "refused" in o:
                self.refused.append((line, o.get("why")))
            if "text" in o:
                self.texts.append(o["text"])
            if "error" in o:
                raise Failure("error box: %s" % o["error"])
            if "snapshot" in o:
                snap = o["snapshot"]
            if "question" in o:
                self.question = o["question"]
                return snap
            if o.get("idle"):
                return snap

    def snapshot(self):
        # Kept in the recording: each is an event 50 ms after idle, and the timers see that time.
        return self.send("snapshot")

    def close(self):
        self.proc.stdin.write("close\n")
        self.proc.stdin.close()
        self.proc.stdout.read()
        return self.proc.wait(timeout=60)


def spirit_answer(q, my):
    m = re.search(r"】△(-?\d+)を奪いますか", q)
    return "yes" if m and int(m.group(1)) > my["spirits"] else "no"


class Bot:
    def __init__(self, game, max_events):
        self.g = game
        self.max_events = max_events
        self.battles_won = 0
        self.fled = 0
        self.defeats = 0
        self.need = {n: lv for n, lv in zip(AREAS, [5, 12, 20, 28, 36, 44])}
        self.cleared = []
        self.forward = True
        self.in_battle = False
        self.battle_area = None
        self.battles = 0

    def click(self, name):
        return self.g.send("click " + name)

    def step(self, s):
        g = self.g
        vis = set(s["visible"])
        my = s["my"]
        if g.question is not None:
            q = g.question
            g.question = None
            if "奪いますか" in q:
                return g.send("answer " + spirit_answer(q, my))
            return g.send("answer no")
        if "end_box" in vis:
            # Only the last boss opens the ending, and it leaves nothing else on screen.
            self.cleared.append(s["area"]["area_no"])
            self.battles += 1
            self.battles_won += 1
            return "end"
        if "e_who_box" in vis:
            alive = [i for i in range(1, 5) if s["units"][i]["e_hp"] >= 1 and "e%d" % i in vis]
            t = min(alive, key=lambda i: s["units"][i]["e_hp"])
            g.send("hover e%d" % t)
            return self.click("e%d" % t)
        if "battle_box" in vis:
            return self.fight(s, vis, my)
        if self.in_battle:
            self.end_of_battle(s, vis, my)
        if "item_box" in vis:
            return self.use_item(s, vis, my)
        if "danjyon_box" in vis:
            return self.walk(s, vis, my)
        if "yado_box" in vis:
            return self.rest(my)
        if "dougu_box" in vis:
            return self.shop(my)
        if "shop_box" in vis:
            if self.wants_rest(my) and not self.rested:
                return self.click("Button19")
            if not self.shopped and my["money"] >= 60:
                return self.click("Button21")
            return self.click("Button15")
        if "map_box" in vis:
            return self.map(s, vis, my)
        if "Button1" in vis:
            return self.click("Button1")
        raise Failure("nothing to do on screen: %s" % sorted(vis))

    # --- battle
    def fight(self, s, vis, my):
        self.in_battle = True
        boss = s["boss_battle"]
        if not boss and my["hp"] * 4 < my["max_hp"] and "Button50" in vis:
            self.fleeing = True
            return self.click("Button50")
        best = None
        for k in list(ATTACK) + list(MAGIC):
            if my["skill_lv"][k] and k // 2 <= my["mp"]:
                score = k * 10 + my["skill_lv"][k]
                if best is None or score > best[0]:
                    best = (score, k)
        fam = None
        if best:
            k = best[1]
            fam, box = ("w1_b", "w_box") if k <= 8 else ("w2_b", "m_box")
        if fam not in vis and 0 <= my["mp"] and "w1_b" in vis:
            k, fam, box = 1, "w1_b", "w_box"
        if fam not in vis:
            # Drained below 0 Mp even でこぴん is refused, and sealed families are gone: run.
            self.fleeing = True
            return self.click("Button50")
        if box not in vis:
            self.click(fam)
        self.g.send("hover w%d" % k)
        return self.click("w%d" % k)

    def end_of_battle(self, s, vis, my):
        self.in_battle = False
        self.battles += 1
        if getattr(self, "fleeing", False) and "danjyon_box" in vis:
            self.fled += 1
        elif "map_box" in vis and not self.was_boss_win(s):
            self.defeats += 1
            if self.battle_area and self.battle_boss:
                self.need[self.battle_area] += 4
        else:
            self.battles_won += 1
        self.fleeing = False

    def was_boss_win(self, s):
        if not self.battle_boss:
            return False
        n = self.battle_area
        flag = s["my"]["area_flags"][n + 1]
        if flag and n not in self.cleared:
            self.cleared.append(n)
            return True
        return False

    # --- dungeon
    def walk(self, s, vis, my):
        a = s["area"]
        self.battle_area = a["area_no"]
        # Walking out to the inn only helps with the money for a room.
        low = my["hp"] * 2 < my["max_hp"] and my["money"] >= 10
        if low and my["item_count"][0] == 1 and "BitBtn1" in vis:
            return self.click("BitBtn1")
        for cue in ("sira_b", "wana_b"):
            if cue in vis:
                return self.click(cue)
        ready = my["lv"] >= self.need[a["area_no"]]
        if low or (my["life"] <= 5 and my["money"] >= 100):
            self.forward = False
        elif ready:
            self.forward = True
        elif a["area_pos"] >= a["area_length"] - 1:
            self.forward = False
        elif a["area_pos"] <= 2:
            self.forward = True
        if self.forward and "d_wana_b" in vis:
            return self.click("d_wana_b")
        self.battle_boss = self.forward and a["area_pos"] + 1 >= a["area_length"]
        return self.click("Button27" if self.forward else "Button16")

    def use_item(self, s, vis, my):
        if my["item_count"][0] == 1 and my["hp"] < my["max_hp"]:
            rows = [i for i in range(len(my["item_count"])) if my["item_count"][i] == 1]
            self.g.send("pick item_list %d" % rows.index(0))
            return self.click("item_use")
        return self.click("Button17")

    # --- town
    def wants_rest(self, my):
        return my["hp"] < my["max_hp"] or my["mp"] < my["max_mp"] or my["life"] < 120

    def rest(self, my):
        if not self.rested:
            self.rested = True
            for room, price in (("Button28", 100), ("Button29", 50), ("Button26", 10)):
                if my["money"] >= price and (room != "Button28" or my["life"] < 120):
                    return self.click(room)
        return self.click("Button20")

    def shop(self, my):
        if not self.shopped:
            self.shopped = True
            if my["item_count"][0] == 0 and my["money"] >= 10:
                return self.click("Button32")
        return self.click("Button31")

    def map(self, s, vis, my):
        if not getattr(self, "town_done", False):
            self.town_done = True
            self.rested = not self.wants_rest(my)
            self.shopped = False
            return self.click("Button14")
        self.town_done = False
        self.forward = True
        open_areas = [n for n in AREAS if "map%d" % n in vis]
        n = open_areas[-1]
        if my["lv"] + 4 < self.need[n] and len(open_areas) > 1:
            n = open_areas[-2]  # too weak yet: grind one area back
        return self.click("map%d" % n)

    def run(self):
        s = self.g.snapshot()
        while self.g.events < self.max_events:
            r = self.step(s)
            if r == "end":
                return True
            while self.g.question is not None:
                # The next event must be the answer: decide from the last look at the hero.
                q = self.g.question
                self.g.send("answer " + (spirit_answer(q, s["my"]) if "奪いますか" in q else "no"))
            s = self.g.snapshot()
            if self.g.refused:
                raise Failure("refused: %r" % (self.g.refused,))
        return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--seed", type=int, default=20261218)
    ap.add_argument("--max-events", type=int, default=200000)
    ap.add_argument("--update", action="store_true", help="rewrite the golden summary")
    ap.add_argument("--record", help="write the events sent as an input script")
    args = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="luminacle3-bot-") as work:
        game = Game(os.path.abspath(args.exe), args.seed, work)
        bot = Bot(game, args.max_events)
        try:
            ended = bot.run()
            s = game.snapshot()
        except Failure as e:
            print("bot: " + str(e), file=sys.stderr)
            print("bot: last texts: %r" % game.texts[-10:], file=sys.stderr)
            game.proc.kill()
            return 1
        finally:
            if args.record:
                with open(args.record, "w", encoding="utf-8") as f:
                    f.write("# the bot's run, seed %d\n" % args.seed)
                    f.write("\n".join(game.sent) + "\n")
        my = s["my"]
        summary = (
            "seed %d\nending reached: %s\nareas cleared: %s\nlevel: %d\nevents: %d\n"
            "battles: %d\nbattles won: %d\nfled: %d\ndefeats: %d\n" %
            (args.seed, "yes" if ended else "no", " ".join(map(str, bot.cleared)), my["lv"],
             game.events, bot.battles, bot.battles_won, bot.fled, bot.defeats))
        rc = game.close()
        if rc != 0:
            print("bot: the game exited with status %d" % rc, file=sys.stderr)
            return 1
    sys.stdout.write(summary)
    if args.update:
        with open(GOLDEN, "w", encoding="utf-8") as f:
            f.write(summary)
        return 0
    if not ended:
        print("bot: the ending was not reached", file=sys.stderr)
        return 1
    with open(GOLDEN, encoding="utf-8") as f:
        if f.read() != summary:
            print("bot: the summary differs from %s" % GOLDEN, file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
