// The game in English in the real widgets: every caption, list row and text the game puts in a
// component fits its rectangle at x1 in the fonts the window uses; the message line types the
// translation; the ending, the title and the backlog read English.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <algorithm>
#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>

#include "app/frontend.h"
#include "app/game_text.h"
#include "app/line_breaking.h"
#include "app/qt_host.h"
#include "game/save.h"
#include "game/state.h"
#include "i18n/language.h"
#include "platform/random.h"
#include "support/qt_window.h"
#include "support/program_dir.h"
#include "support/qt_app.h"
#include "text/cp932.h"
#include "ui/lifecycle.h"
#include "ui/status.h"
#include "wiring/wiring.h"

namespace {

using platform::Kind;

std::string cp932(const std::string& utf8) {
  std::string out;
  EXPECT_TRUE(text::from_utf8(utf8, out)) << utf8;
  return out;
}

// One text the game may put in a component: code page 932, and what it is.
struct Shown {
  const ui::Component* c;
  std::string text;
  std::string what;
};

// Why `shown` does not fit component c in the fonts of the language in use, or empty.
QString misfit(const ui::Component& c, const QString& shown) {
  if (shown.isEmpty()) return {};
  // Measured as the window draws it (full-width forms from the fixed face).
  const app::GameText fm(c.font());
  switch (c.kind()) {
    case Kind::button: {
      // Fusion leaves a few pixels of the face to its frame.
      const QStringList lines = shown.split('\n');
      for (const QString& l : lines)
        if (fm.width(l) > c.width() - 6)
          return QString("is %1 px wide in %2").arg(fm.width(l)).arg(c.width() - 6);
      if (lines.size() * fm.height() > c.height()) return QString("is %1 lines in %2 px").arg(lines.size()).arg(c.height());
      return {};
    }
    case Kind::label: {
      if (c.width() <= 0 || c.height() <= 0) {
        // Sized to its text: it must stay inside its box and off the buttons and lists there.
        const QStringList lines = shown.split('\n');
        int w = 0;
        for (const QString& l : lines) w = std::max(w, fm.width(l));
        const QRect r(c.left(), c.top(), w + 1, static_cast<int>(lines.size()) * app::line_height(c.font()) + 2);
        if (const ui::Component* box = c.parent()) {
          if (r.right() >= box->width()) return QString("runs %1 px past its box").arg(r.right() + 1 - box->width());
          for (const ui::Component* o : box->children())
            if (o != &c && o->windowed() && r.intersects(QRect(o->left(), o->top(), o->width(), o->height())))
              return QString("runs under %1").arg(QString::fromStdString(o->name()));
        }
        return {};
      }
      const QStringList lines = app::label_lines(shown, fm, c.width(), c.wrap());
      for (QString l : lines) {
        while (l.endsWith(' ')) l.chop(1);  // a space at the end of a line is not seen
        if (fm.width(l) > c.width())
          return QString("has a line %1 px wide in %2").arg(fm.width(l)).arg(c.width());
      }
      if (static_cast<int>(lines.size()) * app::line_height(c.font()) > c.height())
        return QString("is %1 lines in %2 px").arg(lines.size()).arg(c.height());
      return {};
    }
    case Kind::panel:
      return fm.width(shown) + 12 > c.width() ? QString("is wider than its box's frame") : QString();
    case Kind::list_box:
      // The scroll bar and the frame take their share.
      return fm.width(shown) > c.width() - 22 ? QString("is wider than the list") : QString();
    default:
      return {};
  }
}

struct English : ::testing::Test, QtWindow {
  void SetUp() override { start_game(); }
  void TearDown() override {
    fe.reset();
    i18n::set_active(nullptr);
  }

  // Every text measured in Japanese and then in English: an English text that does not fit is
  // a fault unless its Japanese does not fit the same way either (a label the game lets run on).
  void expect_all_fit(const std::vector<Shown>& texts, const std::function<QString(const Shown&)>& show) {
    std::vector<bool> japanese_fits;
    for (const Shown& t : texts) japanese_fits.push_back(misfit(*t.c, show(t)).isEmpty());
    std::string why;
    ASSERT_TRUE(i18n::use_language("en", LUMINACLE3_BUILD_DIR, why)) << why;
    std::string all;
    int n = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const QString shown = show(texts[i]);
      QString m = misfit(*texts[i].c, shown);
      // And every one of them is English.
      if (m.isEmpty() && shown.contains(QRegularExpression(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{3400}-\\x{9fff}\\x{ff01}-\\x{ffef}]")))) {
        m = QStringLiteral("is not translated");
        japanese_fits[i] = true;
      }
      if (m.isEmpty() || !japanese_fits[i]) continue;
      ++n;
      all += texts[i].c->name() + " (" + texts[i].what + "): \"" + shown.toStdString() + "\" " + m.toStdString() + "\n";
    }
    EXPECT_EQ(n, 0) << n << " texts do not fit or are not English:\n" << all;
  }
};

TEST_F(English, EveryCaptionOfEveryPanelFits) {
  std::vector<Shown> texts;
  for (ui::Component* c : game->form.all()) {
    if (c->kind() == Kind::window || c->kind() == Kind::timer) continue;
    texts.push_back({c, c->caption(), "caption"});
    for (const std::string& item : c->items()) texts.push_back({c, item, "row"});
  }
  expect_all_fit(texts, [](const Shown& t) { return app::Frontend::display(t.text); });
}

TEST_F(English, EveryTableTextFitsWhereTheGameShowsIt) {
  ui::Form& f = game->form;
  const game::Tables& t = game->tables;
  std::vector<Shown> texts;
  for (const game::titem& item : t.item_table) {
    if (item.name.empty()) continue;
    texts.push_back({&f.town.item_list, item.name, "item"});
    texts.push_back({&f.town.item_about, item.about, "item description"});
  }
  for (int k = 1; k <= 24; ++k)
    for (int lv = 0; lv < 10; ++lv) {
      const game::tmagic& m = t.magic_table[(k - 1) * 10 + lv];
      if (m.name.empty()) continue;
      texts.push_back({&f.battle.w(k), m.name, "skill"});
      texts.push_back({&f.w_name, std::string(game::skill_status_names[k]) + "\r" + cp932("【") + m.name + cp932("】"), "skill"});
      if (lv == 0)
        texts.push_back({&f.w_about,
                         cp932("精霊力：") + m.power + cp932("／消費Mp：") + m.mp_cost + "\r" +
                             (m.comment == "0" ? "" : m.comment),
                         "skill comment"});
    }
  for (int i = 0; i < game::name_count; ++i) {
    const std::string& name = t.name_table[i];
    if (name.empty()) continue;
    texts.push_back({&f.battle.e(1), name, "enemy name"});
    for (int j = 0; j < 26; ++j)
      texts.push_back({&f.e_state, cp932("▼:") + name + cp932("／") + t.job_table[j], "name and job"});
  }
  // What the game writes at run time into its small labels, at their longest.
  for (const char* a : game::ailment_labels) texts.push_back({&f.state_state, a, "ailment"});
  texts.push_back({&f.moji_l2, cp932("寿命が0です＞Hp,精霊-1"), "warning"});
  texts.push_back({&f.z_l, cp932("属性：陽9999 水9999 魔9999 天9999"), "elements"});
  texts.push_back({&f.star_l, cp932("Star 99999個"), "stars"});
  for (const char* area : {"ゆめの国", "よるの国", "太陽の国", "うちゅう", "天使の国", "闇の塔", "地球塔地下"})
    texts.push_back({&f.d_state, cp932(area) + "\r" + cp932("残り距離：999km"), "area"});
  expect_all_fit(texts, [&](const Shown& s) {
    if (s.what != "enemy name") return app::Frontend::display(s.text);
    // On its target button, cut as the rules cut it.
    game->units[1].e_name = s.text;
    ui::Component& b = f.battle.e(1);
    b.set_caption(s.text.size() > 10 ? s.text.substr(0, 8) + ".." : s.text);
    return fe->caption_shown(b);
  });
}

}  // namespace

namespace {

// The last panel, as the last boss's end leaves it: in English, drawn in the real window. With
// LUMINACLE3_SCREENSHOTS set to a folder, the window is saved there as ending-en.png.
TEST_F(English, TheEndingShowsInEnglish) {
  std::string why;
  ASSERT_TRUE(i18n::use_language("en", LUMINACLE3_BUILD_DIR, why)) << why;
  ui::Form& f = game->form;
  game->my.stars = 1234;
  fe->dispatch([&] {
    f.start_box.set_visible(false);
    f.end_box.set_visible(true);
    ui::refresh_status(*game);
  });
  fe->top()->show();
  fe->sync();
  QCoreApplication::processEvents();
  EXPECT_EQ(fe->caption_shown(f.star_cl).toStdString(), "1234 stars rose up to the sky....");
  const QImage shot = fe->top()->grab().toImage();
  EXPECT_FALSE(shot.isNull());
  if (const QByteArray to = qgetenv("LUMINACLE3_SCREENSHOTS"); !to.isEmpty())
    EXPECT_TRUE(shot.save(QString::fromUtf8(to) + "/ending-en.png"));
}

}  // namespace

namespace {

// The message line types the English in the share the rules have typed of the Japanese, so
// it takes the Japanese text's time; the backlog, the window title and the message line's
// accessible name read English.
TEST_F(English, TheMessageLineTypesTheTranslationInTheJapanesePace) {
  std::string why;
  ASSERT_TRUE(i18n::use_language("en", LUMINACLE3_BUILD_DIR, why)) << why;
  const std::string jp = cp932("敵の先制攻撃");  // 12 bytes
  const std::string en = "The enemies strike first";
  host->message_started(jp);
  ui::Component& line = game->form.moji_l;
  std::vector<std::string> typed;
  for (std::size_t bytes = 0; bytes <= jp.size(); bytes += 2) {
    line.set_caption(jp.substr(0, bytes));
    typed.push_back(fe->caption_shown(line).toStdString());
  }
  ASSERT_EQ(typed.size(), 7u);
  EXPECT_EQ(typed.front(), "");
  EXPECT_EQ(typed[3], en.substr(0, en.size() / 2));
  EXPECT_EQ(typed.back(), en);
  for (std::size_t i = 1; i < typed.size(); ++i) EXPECT_GT(typed[i].size(), typed[i - 1].size());
  // Another text on the line (not the message being typed) is translated as a whole.
  line.set_caption(cp932("どこへ行きますか？"));
  EXPECT_EQ(fe->caption_shown(line).toStdString(), "Where to now?");
  ASSERT_FALSE(fe->backlog().empty());
  EXPECT_EQ(app::Frontend::display(fe->backlog().back()).toStdString(), en);
  // The window made in English (as the program makes it, the language chosen first).
  app::Frontend english_window(*game);
  EXPECT_EQ(english_window.top()->windowTitle().toStdString(),
            "Luminacle 3   Remastered   Luminacle 3 Studio   December 2026");
}

}  // namespace

namespace {

// Every translation of the catalogue, its parts filled with long ones, fits the message line,
// where the game types its messages.
TEST_F(English, EveryTranslationFitsTheMessageLine) {
  std::string why;
  ASSERT_TRUE(i18n::use_language("en", LUMINACLE3_BUILD_DIR, why)) << why;
  const ui::Component& line = game->form.moji_l;
  std::string all;
  int n = 0;
  for (std::string t : i18n::active()->translations()) {
    for (std::size_t at; (at = t.find('{')) != std::string::npos;) {
      const std::size_t end = t.find('}', at);
      if (end == std::string::npos) break;
      t.replace(at, end + 1 - at, "Elizabeth");  // a long name (ten letters at most), or 9999
    }
    const QString m = misfit(line, QString::fromStdString(t).replace('\r', '\n'));
    if (m.isEmpty()) continue;
    ++n;
    all += "\"" + t + "\" " + m.toStdString() + "\n";
  }
  EXPECT_EQ(n, 0) << n << " translations do not fit the message line:\n" << all;
}

// A wrapped label finds where each line ends by halving (label_lines), which holds because a
// longer line is never narrower than a shorter one, kerning and all. So it is, in the fonts the
// game wraps its texts in: every wrapped label's caption in Japanese and in English, and every
// translation on the message line.
TEST_F(English, ALongerLineIsNeverNarrower) {
  std::string all;
  int n = 0;
  auto check = [&](const platform::Font& font, const QString& text) {
    const app::GameText fm(font);
    for (const QString& para : text.split('\n')) {
      int last = 0;
      for (int k = 1; k <= para.size(); ++k) {
        const int w = fm.width(para.left(k));
        if (w < last) {
          ++n;
          all += "\"" + para.toStdString() + "\" at " + std::to_string(k) + "\n";
          break;
        }
        last = w;
      }
    }
  };
  auto captions = [&] {
    for (ui::Component* c : game->form.all())
      if (c->kind() == Kind::label && c->wrap()) check(c->font(), app::Frontend::display(c->caption()));
  };
  captions();
  std::string why;
  ASSERT_TRUE(i18n::use_language("en", LUMINACLE3_BUILD_DIR, why)) << why;
  captions();
  for (const std::string& t : i18n::active()->translations())
    check(game->form.moji_l.font(), QString::fromStdString(t).replace('\r', '\n'));
  EXPECT_EQ(n, 0) << n << " texts have a prefix wider than a longer one:\n" << all;
}

}  // namespace
