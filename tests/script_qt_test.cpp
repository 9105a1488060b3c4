// Input scripts: the parser, where script events land on screen, and the headless run.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <sstream>

#include "game/save.h"
#include "platform/headless_host.h"
#include "script/aim.h"
#include "script/events.h"
#include "script/headless_run.h"
#include "script/screen.h"
#include "support/game_fixture.h"
#include "support/program_dir.h"
#include "text/cp932.h"
#include "ui/message.h"

namespace {

using script::Event;

// This file is compiled as UTF-8 (Qt's JSON headers need it); the game's texts are code page 932.
std::string sj(const char* utf8) {
  // Nothing checks the result of the conversion, so pass only text that code page 932 can express.
  std::string out;
  text::from_utf8(utf8, out);
  return out;
}

// One script line and what it must parse to. Rows with ok false leave the other fields at their
// defaults, because the test stops at the error for them. The meaning of a and b depends on the
// type: "click 250 172" puts 250 and 172 in them, "pick item_list 3" puts the row 3 in a, and
// "answer yes" puts 1 in a.
struct LineCase {
  const char* line;
  bool ok;
  Event::Type type = Event::Type::snapshot;
  const char* name = "";
  int a = 0, b = 0;  // x/y, row, value
};

// Good forms stand next to their near misses, so a parser that grows more lenient fails here as
// surely as one that grows stricter.
TEST(ScriptParser, ReadsGoodLinesAndNamesWhatIsWrongWithBadOnes) {
  using T = Event::Type;
  // The limits are tried from both sides: a wait of 86400000 ms, which is 24 * 60 * 60 * 1000 or
  // one day, is good and 86400001 is not. 99999999999 does not fit in 32 bits and must be refused,
  // not wrapped round into range. A trailing \r is accepted, so scripts with CRLF line ends parse,
  // while "Click" is refused because commands are case-sensitive.
  const LineCase cases[] = {
      {"click Button39", true, T::click, "Button39"},
      {"  click   map2   # the dream land", true, T::click, "map2"},
      {"click 250 172", true, T::click, "", 250, 172},
      {"click -5 10", true, T::click, "", -5, 10},
      {"hover w_box", true, T::hover, "w_box"},
      {"hover 600 100", true, T::hover, "", 600, 100},
      {"pick item_list 3", true, T::pick, "item_list", 3},
      {"answer yes", true, T::answer, "", 1},
      {"answer no", true, T::answer, "", 0},
      {"track 10", true, T::track, "", 10},
      {"wait 0", true, T::wait, "", 0},
      {"wait 86400000", true, T::wait, "", 86400000},
      {"snapshot", true, T::snapshot},
      {"close\r", true, T::close},
      {"Click Button1", false},
      {"click", false},
      {"click 12", false},
      {"click a b c", false},
      {"click 1x 2", false},
      {"click Button-1", false},
      {"hover 1 2 3", false},
      {"pick item_list", false},
      {"pick item_list -1", false},
      {"pick 3 item_list", false},
      {"answer maybe", false},
      {"answer", false},
      {"track", false},
      {"track five", false},
      {"wait -1", false},
      {"wait 86400001", false},
      {"wait 99999999999", false},
      {"snapshot now", false},
      {"close please", false},
      {"jump", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The 7 is an arbitrary line number that a good line has to hand back in its event.
    script::Parsed p = script::parse_line(c.line, 7);
    // A bad line has to give both halves of the answer: no event, and a text saying why.
    if (!c.ok) {
      EXPECT_FALSE(p.event.has_value());
      EXPECT_FALSE(p.error.empty());
      continue;
    }
    // This must be an ASSERT, since the event is dereferenced right after it.
    ASSERT_TRUE(p.event.has_value()) << p.error;
    const Event& e = *p.event;
    EXPECT_EQ(e.type, c.type);
    EXPECT_EQ(e.name, c.name);
    EXPECT_EQ(e.line_no, 7);
    switch (e.type) {
      case T::click:
      case T::hover:
        // Rows that name a component leave a and b at 0, so coordinates are compared only for
        // events aimed at a point.
        if (e.at_point()) {
          EXPECT_EQ(e.x, c.a);
          EXPECT_EQ(e.y, c.b);
        }
        break;
      case T::pick: EXPECT_EQ(e.row, c.a); break;
      // The table writes yes as 1 and no as 0.
      case T::answer: EXPECT_EQ(e.yes, c.a == 1); break;
      case T::track:
      case T::wait: EXPECT_EQ(e.value, c.a); break;
      default: break;
    }
  }
}

// Unlike parse_line, parse_script is all or nothing: one wrong line empties the list of events.
TEST(ScriptParser, AWholeScriptSkipsBlanksAndCommentsAndStopsAtTheFirstWrongLine) {
  script::Script ok = script::parse_script("# a walk\n\nclick Button1\n   \nwait 20 # pause\nsnapshot\n");
  ASSERT_TRUE(ok.error.empty()) << ok.error;
  ASSERT_EQ(ok.events.size(), 3u);
  // The stored line has lost its comment and the blank before it; this is the text that a
  // transcript can quote.
  EXPECT_EQ(ok.events[1].line, "wait 20");
  EXPECT_EQ(ok.events[1].line_no, 5);

  script::Script bad = script::parse_script("click Button1\nsnapshot\nfly away\nclose\n");
  EXPECT_EQ(bad.error_line, 3);
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // message begins with the line number.
  EXPECT_EQ(bad.error.rfind("3: ", 0), 0u) << bad.error;
  // The two good lines before the wrong one are dropped as well, so a caller cannot run half a
  // script by accident.
  EXPECT_TRUE(bad.events.empty());
}

// --- Where events land --------------------------------------------------------------------

struct Screen : GameFixture {
  // For lines that parse only: EXPECT_TRUE reports a bad line without stopping, and the next
  // statement needs an event.
  Event ev(const std::string& line) {
    auto p = script::parse_line(line);
    EXPECT_TRUE(p.event) << p.error;
    return *p.event;
  }
  // Switches the panels directly instead of clicking Button39, so no handler runs and the rest of
  // the game stays as the fixture made it.
  void on_map() {
    f().start_box.set_visible(false);
    f().map_box.set_visible(true);
  }
};

// Aiming by name picks a point, and whatever lies on top at that point is the target, so the
// component named and the component hit can differ.
TEST_F(Screen, AClickGoesToWhatLiesOnTopAndHiddenOrUnreachableComponentsAreRefused) {
  on_map();
  script::Aim a = script::aim(g(), ev("click map2"), false);
  ASSERT_TRUE(a.ok) << a.why;
  EXPECT_EQ(a.target, &f().map2);

  f().map9.set_visible(true);  // the first arena lies over ゆめの国
  a = script::aim(g(), ev("click map2"), false);
  ASSERT_TRUE(a.ok) << a.why;
  EXPECT_EQ(a.target, &f().map9);

  // Both handlers are replaced by counters, so the click has no effect on the game and a hit on
  // the wrong button shows.
  int clicked9 = 0, clicked2 = 0;
  f().map9.on_click = [&] { ++clicked9; };
  f().map2.on_click = [&] { ++clicked2; };
  // The point comes from the aim itself, which ties the two together: a click there must reach the
  // same component that aim reported.
  script::click_at(g(), a.x, a.y);
  EXPECT_EQ(clicked9, 1);
  EXPECT_EQ(clicked2, 0);

  for (const char* line : {"click map3",        // hidden itself
                           "click yado_b",      // in a hidden panel
                           "click bak",         // a holder below the client area
                           "click nothing_here",  // no such component
                           "click Timer2",      // a timer is not on screen
                           "click 707 10",      // outside the game's area
                           "hover 10 368",
                           "answer yes",        // no question is shown
                           "track 3",           // the help page is closed
                           "pick map_box 0"}) {
    SCOPED_TRACE(line);
    // Each of these lines parses; it is aim that refuses them, and it has to give a reason, since
    // the transcript reports one.
    script::Aim r = script::aim(g(), ev(line), false);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.why.empty());
  }
}

// A move goes to one component at most and is not passed on to the window when that component has
// no handler.
TEST_F(Screen, OnlyTheBareWindowAndTheFreeAreaOfABoxWithAHandlerRunItOnAMouseMove) {
  on_map();
  int window_moves = 0;
  f().window.on_mouse_move = [&](int, int) { ++window_moves; };
  int button_moves = 0;
  f().map2.on_mouse_move = [&](int x, int y) {
    ++button_moves;
    // Half of 89 and of 25, rounded down: 44 and 12.
    EXPECT_EQ(x, 44);  // the centre of an 89 x 25 button, in its own coordinates
    EXPECT_EQ(y, 12);
  };
  int x = 0, y = 0;
  // centre_of answers in window coordinates, which move_mouse expects; the handler above sees the
  // same point relative to the button.
  ASSERT_TRUE(script::centre_of(f(), f().map2, x, y));
  script::move_mouse(g(), x, y);
  EXPECT_EQ(button_moves, 1);
  EXPECT_EQ(window_moves, 0);

  ASSERT_TRUE(script::centre_of(f(), f().state_l, x, y));  // a label on the window
  script::move_mouse(g(), x, y);
  script::move_mouse(g(), 400, 60);  // the free area of the map panel, which has no handler
  // Still zero after three moves: over a button with a handler, over a label, and over a panel
  // without one.
  EXPECT_EQ(window_moves, 0);
  script::move_mouse(g(), 2, 360);  // the bare window
  EXPECT_EQ(window_moves, 1);
}

// A component counts as shown only if it is visible itself, its panel is too, and it lies within
// the client area; each refusal below breaks one of these conditions or is a timer.
TEST_F(Screen, WhatIsOnScreenFollowsPanelsAndTheClientArea) {
  on_map();
  auto shown = script::shown_components(f());
  // Compares addresses, so it asks for this very component and not for one that looks the same.
  auto has = [&](const ui::Component& c) { return std::find(shown.begin(), shown.end(), &c) != shown.end(); };
  EXPECT_TRUE(has(f().map_box));
  EXPECT_TRUE(has(f().map2));
  EXPECT_TRUE(has(f().moji_l));
  EXPECT_FALSE(has(f().map3));
  EXPECT_FALSE(has(f().start_box));
  EXPECT_FALSE(has(f().Button39));  // visible itself, but its panel is hidden
  EXPECT_FALSE(has(f().bak));       // below the client area
  EXPECT_FALSE(has(f().Timer1));
}

// --- The headless run -----------------------------------------------------------------------

struct Run : ::testing::Test {
  // Each test gets its own directory, which holds both the save and the transcript. It has to be
  // declared before transcript_path, which is initialised from it.
  ProgramDir dir;
  std::string transcript_path = dir.path() + "/t.jsonl";
  // The run builds its game itself, so this hook is how a test gets at that game to replace
  // handlers. Set it before calling run.
  std::function<void(ui::Game&)> also_wire;
  // What the latest run wrote to its error stream; each run starts it afresh.
  std::string err;

  // The seed has a fixed default, so random draws repeat from one run to the next unless a test
  // asks for another.
  int run(const std::string& text, std::uint64_t seed = 7) {
    script::Script s = script::parse_script(text);
    EXPECT_TRUE(s.error.empty()) << s.error;
    script::Source src(std::move(s.events));
    return run(src, seed);
  }
  int run(script::Source& src, std::uint64_t seed = 7) {
    // Removes the transcript of an earlier run, so lines() cannot read stale output if this run
    // writes none.
    std::remove(transcript_path.c_str());
    script::HeadlessOptions o;
    o.program_dir = dir.path();
    o.seed = seed;
    o.transcript = transcript_path;
    o.also_wire = also_wire;
    // The run reports errors to a FILE*, so a temporary one catches them. It must be rewound
    // before reading, as its position is at the end after the writes, and closing it deletes it.
    std::FILE* e = std::tmpfile();
    int status = script::run_headless(o, src, e);
    std::rewind(e);
    err.clear();
    char buf[512];
    while (std::fgets(buf, sizeof buf, e)) err += buf;
    std::fclose(e);
    return status;
  }
  // The transcript holds one JSON object per line. A line that does not parse fails the test and
  // still adds an empty object, so positions in the result match line numbers.
  std::vector<QJsonObject> lines() {
    std::vector<QJsonObject> out;
    std::istringstream in(dir.read("t.jsonl"));
    std::string l;
    while (std::getline(in, l)) {
      QJsonParseError pe;
      auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(l), &pe);
      EXPECT_EQ(pe.error, QJsonParseError::NoError) << l;
      out.push_back(doc.object());
    }
    return out;
  }
  game::tmy saved() {
    game::tmy back;
    // parse_save returns a value when something is wrong, so an empty result means success.
    EXPECT_FALSE(game::parse_save(dir.read("dat/my.dat"), back).has_value());
    return back;
  }
};

// Compares whole files, so even a change in the order of keys or in a virtual time would fail.
TEST_F(Run, TheSameScriptAndSeedGiveTheSameTranscriptByteForByte) {
  const char* script =
      "click Button1\nwait 120\nclick Button14\nsnapshot\nclick Button15\nclick map3\nclick BitBtn3\ntrack 2\n"
      "click BitBtn2\nsnapshot\n";
  game::tmy hero;
  hero.msg_wait = 700;
  // The starting save is kept as bytes because the run rewrites the file: msg_wait goes from 700
  // to 400. Without putting it back, the second run would start from a different hero.
  const std::string start = game::serialize_save(hero);
  dir.write("dat/my.dat", start);
  ASSERT_EQ(run(script), 0) << err;
  const std::string first = dir.read("t.jsonl");
  const std::string first_save = dir.read("dat/my.dat");
  dir.write("dat/my.dat", start);
  ASSERT_EQ(run(script), 0) << err;
  EXPECT_EQ(dir.read("t.jsonl"), first);
  EXPECT_EQ(dir.read("dat/my.dat"), first_save);

  // A refused event is reported and the run goes on; virtual milliseconds follow the gaps.
  auto l = lines();
  // Entries up to l[3] are read below.
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l[0]["input"].toString(), "click Button1");
  EXPECT_EQ(l[0]["ms"].toInt(), 50);
  bool refused_map3 = false;
  for (auto& o : l)
    if (o["refused"].toString() == "click map3") refused_map3 = !o["why"].toString().isEmpty();
  // True only if the refusal was found and came with a reason.
  EXPECT_TRUE(refused_map3);
  // Every draw of a new game is in the transcript, in order, with its range.
  EXPECT_EQ(l[2]["draw"].toInt(), 30);
  EXPECT_EQ(l[3]["draw"].toInt(), 100);
  EXPECT_EQ(saved().msg_wait, 400);  // track 2
}

TEST_F(Run, ASnapshotReadsBackTheSavedHero) {
  game::tmy hero;
  hero.hero_name = sj("ライズ");
  hero.spirit_name = sj("ルミナ");
  hero.hp = 33;
  hero.max_hp = 60;
  hero.money = 1234;
  hero.lv = 9;
  // The array values sit at or near the ends, such as skill_lv[1], area_flags[99] and
  // item_count[768], the last of 769, so a list that is cut short or shifted shows up.
  hero.skill_lv[1] = 3;
  hero.skill_exp[24] = 7;
  hero.area_flags[99] = 1;
  hero.item_count[768] = 5;
  hero.item_flags[0] = 2;
  hero.toys[16] = 1;
  hero.msg_wait = 700;
  hero.play_ticks = 12;
  dir.write("dat/my.dat", game::serialize_save(hero));
  ASSERT_EQ(run("click Button39\nsnapshot\n"), 0) << err;
  QJsonObject snap;
  for (auto& o : lines())
    if (o.contains("snapshot")) snap = o["snapshot"].toObject();
  // With no snapshot in the transcript snap stays empty, and the checks below would fail without
  // saying why.
  ASSERT_FALSE(snap.isEmpty());
  QStringList keys = snap.keys();
  // QJsonObject returns its keys sorted, so this list is alphabetical whatever order they were
  // written in. A new key in the snapshot has to be added here.
  EXPECT_EQ(keys, (QStringList{"acting_slot", "area", "boss_battle", "captions", "my", "sel_item", "sel_skill",
                               "sel_target", "units", "visible"}));
  QJsonObject my = snap["my"].toObject();
  // The game holds the name in code page 932, the transcript in UTF-8; this checks the conversion
  // on the way out.
  EXPECT_EQ(my["hero_name"].toString(), QString::fromUtf8(u8"ライズ"));
  EXPECT_EQ(my["spirit_name"].toString(), QString::fromUtf8(u8"ルミナ"));
  EXPECT_EQ(my["hp"].toInt(), 33);
  EXPECT_EQ(my["money"].toInt(), 1334);  // the start's 100 on top
  EXPECT_EQ(my["lv"].toInt(), 9);
  EXPECT_EQ(my["skill_lv"].toArray().size(), 100);
  EXPECT_EQ(my["skill_lv"].toArray()[1].toInt(), 3);
  EXPECT_EQ(my["skill_exp"].toArray()[24].toInt(), 7);
  EXPECT_EQ(my["area_flags"].toArray()[99].toInt(), 1);
  EXPECT_EQ(my["item_count"].toArray().size(), 769);
  EXPECT_EQ(my["item_count"].toArray()[768].toInt(), 5);
  EXPECT_EQ(my["item_flags"].toArray()[0].toInt(), 2);
  EXPECT_EQ(my["toys"].toArray()[16].toInt(), 1);
  EXPECT_EQ(my["play_ticks"].toInt(), 12);
  EXPECT_EQ(snap["units"].toArray().size(), 5);
  EXPECT_TRUE(snap["units"].toArray()[1].toObject().contains("e_ailment"));
  EXPECT_TRUE(snap["area"].toObject().contains("boss_spirits"));
  QStringList visible;
  for (auto v : snap["visible"].toArray()) visible << v.toString();
  EXPECT_TRUE(visible.contains("map_box"));
  EXPECT_TRUE(visible.contains("map2"));
  EXPECT_FALSE(visible.contains("start_box"));
  EXPECT_FALSE(visible.contains("map3"));
  QJsonObject captions = snap["captions"].toObject();
  EXPECT_EQ(captions["map2"].toString(), QString::fromUtf8(u8"ゆめの国"));
  EXPECT_TRUE(captions.contains("moji_l"));
  EXPECT_TRUE(captions["state_l"].toString().contains(QString::fromUtf8(u8"ライズ")));
  // Only what is on screen has a caption here, and the panel of Button39 was hidden by the click
  // on it.
  EXPECT_FALSE(captions.contains("Button39"));
}

TEST_F(Run, AQuestionWithNoAnswerEndsTheRunWithStatusThree) {
  std::vector<bool> answers;
  also_wire = [&](ui::Game& g) {
    // The question is asked in the middle of the click, so its answer has to be the next event in
    // the script.
    g.form.Button14.on_click = [&g, &answers] { answers.push_back(g.host.confirm(sj("よろしいですか？"))); };
  };
  ASSERT_EQ(run("click Button39\nclick Button14\nanswer yes\nclick Button14\nanswer no\n"), 0) << err;
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  auto l = lines();
  bool asked = false;
  for (auto& o : l) asked |= o["question"].toString() == QString::fromUtf8(u8"よろしいですか？");
  EXPECT_TRUE(asked);

  const std::string before = dir.read("dat/my.dat");
  // The two ways to leave a question open: the script ends, or the next event is something other
  // than an answer.
  for (const char* script : {"click Button39\nclick Button14\n", "click Button39\nclick Button14\nclick Button14\n"}) {
    SCOPED_TRACE(script);
    EXPECT_EQ(run(script), script::kUnanswered);
    EXPECT_NE(err.find("よろしいですか？"), std::string::npos) << err;
    EXPECT_EQ(dir.read("dat/my.dat"), before) << "an unanswered run saves nothing";
  }
}

TEST_F(Run, ATimerDueDuringAHandlerFiresOnceWhenItReturns) {
  also_wire = [](ui::Game& g) {
    // A long message at the five-minute mark: the play-time tick falls inside it.
    g.form.Button14.on_click = [&g] { ui::show_message_wait(g, sj("おやすみなさい"), 2000); };
  };
  game::tmy hero;
  hero.msg_wait = 700;
  dir.write("dat/my.dat", game::serialize_save(hero));
  // Start at 0, the click comes 50 ms later, then the tick at 300000 falls inside the wait.
  ASSERT_EQ(run("click Button39\nwait 299800\nclick Button14\nwait 599000\n"), 0) << err;
  // The wait and the short gaps bring the clock just below 300000, the 2000 ms message carries it
  // past, and 599000 more reach beyond 900000 but not 1200000, hence three ticks.
  EXPECT_EQ(saved().play_ticks, 3);  // at 300000 (late, once), 600000, 900000
}

TEST_F(Run, StandardInputIsAnsweredLineByLine) {
  std::vector<std::string> in = {"click Button39", "# a comment", "fly", "click map3", "snapshot", "close", "click Button14"};
  std::size_t next = 0;
  // The source asks for one line at a time; nullopt means the input has ended.
  script::Source src([&]() -> std::optional<std::string> {
    if (next >= in.size()) return std::nullopt;
    return in[next++];
  });
  // Status 0 although "fly" does not parse: lines read one by one carry on after a mistake, where
  // parse_script would give up the whole script.
  ASSERT_EQ(run(src), 0) << err;
  EXPECT_EQ(next, 6u) << "the run ends at close, reading no further";
  int idles = 0;
  for (auto& o : lines()) idles += o.contains("idle");
  // As many idle lines as lines read, the comment, the wrong line and the refused click included,
  // so a program that writes a line and waits for idle stays in step.
  EXPECT_EQ(idles, 6);
}

TEST_F(Run, ABrokenSaveEndsTheStartWithTheErrorBoxAndWritesNothing) {
  game::tmy hero;
  std::string bytes = game::serialize_save(hero);
  // The inner find gives the end of the first line, the outer one the end of the second, and the
  // last + 2 steps over its CRLF to the start of the third.
  bytes.insert(bytes.find("\r\n", bytes.find("\r\n") + 2) + 2, "x");  // hp, the third line, unreadable
  dir.write("dat/my.dat", bytes);
  const std::string before = dir.read("dat/my.dat");
  EXPECT_EQ(run("click Button39\n"), script::kStartFailed);
  EXPECT_NE(err.find("my.dat"), std::string::npos) << err;
  // The damaged file stays as it was, byte for byte, and is not replaced by a fresh hero.
  EXPECT_EQ(dir.read("dat/my.dat"), before);
  bool error_line = false;
  for (auto& o : lines()) error_line |= o.contains("error");
  EXPECT_TRUE(error_line);
}

}  // namespace
