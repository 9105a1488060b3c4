// What a screen reader finds in the window: names in the player's words, no empty or covered
// labels, a good's price tied to its button, the battle picture's enemies, and one announcement
// for each new message and each cue flash.
#include <gtest/gtest.h>

#include <QAccessible>
#include <set>

#include "app/accessibility.h"
#include "script/keys.h"
#include "script/screen.h"
#include "support/window_fixture.h"
#include "text/cp932.h"
#include "ui/message.h"

namespace {

// Looks at the window through Qt's accessible interfaces, as a reader would, while the base
// fixture supplies the window, the form and the key and mouse input. Qt owns the interfaces
// returned here, so they must not be deleted, and an object without one gives nullptr.
struct Reader : WindowFixture {
  QAccessibleInterface* of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }
  QAccessibleInterface* of(const ui::Component& c) { return of(w(c)); }
  // Everything a reader finds shown under the window, depth first.
  std::vector<QAccessibleInterface*> shown() {
    std::vector<QAccessibleInterface*> out;
    // A std::function and not auto, because the lambda has to call itself by name.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* i) {
      for (int k = 0; k < i->childCount(); ++k) {
        QAccessibleInterface* c = i->child(k);
        // Skipping a hidden child also skips everything below it, so the contents of a hidden
        // panel don't count as shown.
        if (!c || c->state().invisible) continue;
        out.push_back(c);
        walk(c);
      }
    };
    walk(of(fe->top()));
    return out;
  }
  bool in_tree(QObject* o) {
    // The tree is walked anew at each call, so the answer fits the window as it is now. Objects
    // are compared, not interfaces.
    for (QAccessibleInterface* i : shown())
      if (i->object() == o) return true;
    return false;
  }
  void play_keys(int qt_key, const std::function<bool()>& until, int most = 60) {
    // The condition is tested before each key, so no key is sent if it already holds. Running out
    // of keys is not reported, which is why callers assert the condition again afterwards.
    for (int i = 0; i < most && !until(); ++i) key(qt_key);
  }
  // The game keeps its text in CP932, so it has to be converted before it can be compared with
  // what Qt reports.
  static QString utf8(const std::string& cp932) { return QString::fromStdString(text::to_utf8(cp932)); }
};

}  // namespace

TEST_F(Reader, NamesAreThePlayersWordsAndNoLabelIsEmptyOrCovered) {
  open();
  std::set<QString> internal;
  // Collects the name of every component, such as those used in the code, to catch one that
  // reaches the player in place of real words.
  for (ui::Component* c : f().all()) internal.insert(QString::fromStdString(c->name()));
  auto check_screen = [&](const char* screen) {
    SCOPED_TRACE(screen);
    int labels = 0;
    for (QAccessibleInterface* i : shown()) {
      const QString name = i->text(QAccessible::Name);
      if (i->role() == QAccessible::StaticText) ++labels;
      // These roles must have a name. Other roles may go without one, but the check for internal
      // names below applies to them as well.
      if (i->role() == QAccessible::StaticText || i->role() == QAccessible::PushButton ||
          i->role() == QAccessible::Grouping || i->role() == QAccessible::List || i->role() == QAccessible::Graphic) {
        EXPECT_FALSE(name.isEmpty()) << "an unnamed " << int(i->role()) << " " << i->object()->objectName().toStdString();
      }
      EXPECT_FALSE(internal.count(name)) << "an internal name: " << name.toStdString();
    }
    // Without this, a screen on which nothing is shown would pass, because the loop would have
    // nothing to check.
    EXPECT_GT(labels, 0);
  };
  check_screen("the start");
  // The message line lies under the start panel: no reader finds it there.
  ASSERT_FALSE(f().moji_l.caption().empty());
  EXPECT_FALSE(in_tree(fe->accessible_label(f().moji_l)));
  EXPECT_EQ(of(f().about_box)->text(QAccessible::Name), QStringLiteral("わざの説明"));

  key(Qt::Key_Tab);
  key(Qt::Key_Tab);
  key(Qt::Key_Return);  // a new hero, on the map
  ASSERT_TRUE(f().map_box.visible());
  check_screen("the map");
  EXPECT_TRUE(in_tree(fe->accessible_label(f().moji_l))) << "uncovered now";

  click(f().BitBtn1);  // アイテム
  ASSERT_TRUE(f().item_box.visible());
  check_screen("the items");
  EXPECT_EQ(of(f().town.item_list)->text(QAccessible::Name), QStringLiteral("持ち物"));
  click(f().town.Button17);

  key(Qt::Key_Return);  // into ゆめの国
  // A step may pass without an event, so Return is repeated until a fight opens; the assertion
  // below catches the case where none did.
  play_keys(Qt::Key_Return, [&] { return f().battle_box.visible(); });
  ASSERT_TRUE(f().battle_box.visible());
  check_screen("a battle");
  key(Qt::Key_Return);
  check_screen("the skills");
  key(Qt::Key_Return);
  ASSERT_TRUE(f().e_who_box.visible());
  check_screen("the targets");
}

TEST_F(Reader, AGoodsPriceIsItsDescriptionAndItsLabel) {
  open();
  // The members refer to live components of the form, so the captions are read when a case is
  // checked and not when the table is built.
  struct Case {
    ui::Component& box;
    ui::Component& good;
    ui::Component* price;  // nullptr: none
  };
  ui::MarketPanels& m = f().market;
  ui::TownPanels& t = f().town;
  const Case cases[] = {
      {f().star_box, m.Button13, &m.Label17},  // beside it
      {f().star_box, m.Button9, &m.Label67},   // the wide part
      {f().star_box, m.s_out, nullptr},        // the way out
      {f().toy_box, m.Button42, &m.Label32},   // below it
      {f().toy_box, m.Button48, &f().f_l},
      {f().yado_box, t.Button26, &t.Label2},
      {f().dougu_box, t.Button34, &t.Label14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.good.name());
    // Shows the panel under test and hides the start panel and the other three, so that no other
    // panel lies over the good being queried.
    fe->dispatch([&] {
      f().start_box.set_visible(false);
      for (ui::Component* b : {&f().star_box, &f().toy_box, &f().yado_box, &f().dougu_box}) b->set_visible(b == &c.box);
    });
    QAccessibleInterface* good = of(c.good);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->role(), QAccessible::PushButton);
    // simplified() turns line breaks and runs of blanks into single spaces, the form in which the
    // name is expected.
    EXPECT_EQ(good->text(QAccessible::Name), utf8(c.good.caption()).simplified());
    const auto labelled = good->relations(QAccessible::Labelled);
    // A button without a price must have neither a description nor a label, so a neighbour's price
    // tied to it by mistake would fail here.
    if (!c.price) {
      EXPECT_TRUE(good->text(QAccessible::Description).isEmpty());
      EXPECT_TRUE(labelled.isEmpty());
      continue;
    }
    EXPECT_EQ(good->text(QAccessible::Description), utf8(c.price->caption()).simplified());
    // An assertion that stops the test, because the next line reads the first element. Exactly one
    // label is allowed, so a good can't be tied to two prices.
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled[0].first->object(), fe->accessible_label(*c.price));
    // The name and price are of little use if the reader can't also press the button.
    EXPECT_TRUE(good->actionInterface() && good->actionInterface()->actionNames().contains(
                                               QAccessibleActionInterface::pressAction()));
  }
}

TEST_F(Reader, TheBattlePictureSaysWhoStandsWhereWithTheirHp) {
  open();
  QObject* picture = fe->accessible_label(f().cg);
  ASSERT_NE(picture, nullptr);
  key(Qt::Key_Tab);
  key(Qt::Key_Tab);
  key(Qt::Key_Return);
  // The picture has an accessible object all along, as asserted above, but it must stay out of the
  // tree until a fight gives it something to say.
  EXPECT_FALSE(in_tree(picture)) << "no battle, nothing to say";
  key(Qt::Key_Return);
  play_keys(Qt::Key_Return, [&] { return f().battle_box.visible(); });
  ASSERT_TRUE(f().battle_box.visible());
  ASSERT_TRUE(in_tree(picture));
  QAccessibleInterface* p = of(picture);
  EXPECT_EQ(p->role(), QAccessible::Graphic);
  const QString said = p->text(QAccessible::Name);
  // In slot order: s = 1 is the upper left, 2 the upper right, 3 the lower left and 4 the lower
  // right.
  const char* places[] = {"左上", "右上", "左下", "右下"};
  int enemies = 0;
  for (int s = 1; s <= 4; ++s) {
    const game::tenemy& e = game->units[s];
    // A slot without hp or with a hidden label holds no enemy to be named, so it is left out of
    // the check.
    if (e.e_hp < 1 || !f().enemy_labels()[s - 1]->visible()) continue;
    ++enemies;
    // An enemy in slot 1 with 12 of 20 hp must appear as 左上, its name and Hp 12/20. The test looks
    // for this part only, so the sentence around it is free to change.
    EXPECT_TRUE(said.contains(QStringLiteral("%1 %2 Hp %3/%4")
                                  .arg(QString::fromUtf8(places[s - 1]), utf8(e.e_name).simplified())
                                  .arg(e.e_hp)
                                  .arg(e.e_max_hp)))
        << said.toStdString();
  }
  // Makes sure the loop really checked an enemy and did not skip all four slots.
  EXPECT_GT(enemies, 0);
}

namespace {
// Each event as heard: whether it was an announcement's, its type, and its object's name then.
std::vector<std::pair<bool, QAccessible::Event>>* heard_events = nullptr;
// Both lists are reached through pointers at file level because Qt's update handler is a plain
// function and can't capture the test's vectors. Entries are added in pairs, so index i means the
// same event in both.
std::vector<QString>* heard_names = nullptr;
void listen(QAccessibleEvent* e) {
  if (!heard_events) return;
  heard_events->emplace_back(dynamic_cast<app::Announcer*>(e->object()) != nullptr, e->type());
  // The name must be read now: the announcer is one object whose name changes with each message,
  // so a later look would find only the last text.
  QAccessibleInterface* i = e->accessibleInterface();
  heard_names->push_back(i ? i->text(QAccessible::Name) : QString());
}
}  // namespace

// Each message typed out, and each cue flash, is announced once with its text; through Qt's
// event stream when a reader's bus listens (see tests/a11y/with_atspi.sh, which runs this test so).
TEST_F(Reader, EachNewMessageAndEachCueIsAnnouncedOnceWithItsText) {
  open();
  std::vector<QString> told;
  fe->on_announce = [&](const QString& t) { told.push_back(t); };
  std::vector<std::pair<bool, QAccessible::Event>> events;
  std::vector<QString> names;
  // Qt's bridge may need time to start, so the test waits for it, but only where the environment
  // promises a bus; elsewhere the limit is 0.
  wait_for([] { return QAccessible::isActive(); }, qEnvironmentVariableIsSet("LUMINACLE3_ATSPI") ? 3000 : 0);
  heard_events = &events;
  heard_names = &names;
  QAccessible::installUpdateHandler(listen);
  // The first text has a line break, which must be announced as a space. The last two are equal,
  // to show that a repeated message isn't dropped as old news.
  const char* texts[] = {"ライズはゆめの国へ\rやってきた", "スライムがあらわれた", "スライムがあらわれた"};
  for (const char* t : texts) {
    std::string cp932;
    ASSERT_TRUE(text::from_utf8(t, cp932));
    fe->dispatch([&] { ui::show_message(*game, cp932); });
  }
  fe->dispatch([&] {
    f().start_box.set_visible(false);
    f().danjyon_box.set_visible(true);
    f().dungeon.wana_b.set_visible(true);  // as the red flash ends
  });
  fe->dispatch([&] { f().d_state.set_caption("x"); });  // nothing new: nothing said
  // The handler is removed and the pointer cleared before the vectors go out of scope, or a later
  // event would write into destroyed lists.
  QAccessible::installUpdateHandler(nullptr);
  heard_events = nullptr;
  const std::vector<QString> want = {QStringLiteral("ライズはゆめの国へ やってきた"), QStringLiteral("スライムがあらわれた"),
                                     QStringLiteral("スライムがあらわれた"), QStringLiteral("赤く光った：ワナ解除")};
  // This goes through the front end's own callback, so it is checked even where no bus listens and
  // the rest is skipped.
  EXPECT_EQ(told, want) << "the same message twice is two messages";
  // Where the environment promises a bus, a missing bridge is a failure and not a skip, so such a
  // run can't pass without testing Qt's events.
  if (!QAccessible::isActive()) {
    if (qEnvironmentVariableIsSet("LUMINACLE3_ATSPI")) FAIL() << "Qt's bridge to the reader's bus did not start";
    GTEST_SKIP() << "no reader's bus listens here (tests/a11y/with_atspi.sh has one)";
  }
  std::vector<QString> shown;
  for (std::size_t i = 0; i < events.size(); ++i)
    if (events[i].first && events[i].second == QAccessible::ObjectShow)
      shown.push_back(names[i]);
  EXPECT_EQ(shown, want);
  EXPECT_EQ(of(fe->announcer())->role(), QAccessible::Notification);
  // After the last event the announcer still carries the cue's text, so a reader that asks late
  // finds the newest announcement.
  EXPECT_EQ(of(fe->announcer())->text(QAccessible::Name), want.back());
}
