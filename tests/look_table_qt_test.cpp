// The looks the game's tables give, checked against the real window offscreen at ×1 and ×2: the
// widgets' geometry, fonts, colours, pointers and hints, and for the labels and gauges painted on
// their boxes, the font the painting uses and the pixels it leaves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QListWidget>
#include <QPushButton>
#include <optional>

#include "app/game_text.h"
#include "support/qt_window.h"
#include "text/cp932.h"

namespace {

// The installed stand-ins of the game's four faces.
const char* const PG = "IPAPGothic";  // ＭＳ Ｐゴシック
const char* const G = "IPAGothic";    // ＭＳ ゴシック
const char* const M = "IPAMincho";    // ＭＳ 明朝
const char* const PM = "IPAPMincho";  // ＭＳ Ｐ明朝

const QColor white(255, 255, 255), yellow(255, 255, 0), teal(0, 128, 128), navy(0, 0, 128), aqua(0, 255, 255),
    lime(0, 255, 0), red(255, 0, 0), blue(0, 0, 255), silver(192, 192, 192), black(0, 0, 0);

constexpr int sized_by_text = -1;
const QRect unchecked;

struct Look {
  const char* name;
  QRect at;  // in its box; a width of sized_by_text checks the place only; unchecked: not at all
  const char* family = nullptr;  // nullptr: the font is not checked
  int px = 0;
  bool bold = false;
  bool italic = false;
  std::optional<QColor> fg = std::nullopt;
  std::optional<QColor> bg = std::nullopt;  // an opaque label's own colour
  Qt::Alignment align = {};                 // a label's text: left, centre or right
  const char* tip = "";                     // the hint (none when empty)
  Qt::CursorShape cursor = Qt::ArrowCursor;
};

QRect sized(int l, int t) { return QRect(l, t, sized_by_text, sized_by_text); }

// clang-format off
const Look looks[] = {
    // The window's permanent areas.
    {"d_state", QRect(160, 172, 193, 33), G, 12, true, false, yellow},
    {"e_state", QRect(2, 4, 152, 84), G, 12, true, false, yellow},
    {"e_state2", QRect(2, 92, 152, 84), G, 12, true, false, yellow},
    {"e_state3", QRect(2, 180, 152, 84), G, 12, true, false, yellow},
    {"e_state4", QRect(2, 268, 152, 84), G, 12, true, false, yellow},
    {"moji_l", QRect(156, 208, 201, 157), M, 16, true, false, teal, white},
    {"moji_l2", QRect(156, 352, 201, 13), PG, 12, true, false, navy, QColor(255, 128, 255)},
    {"state_l", QRect(360, 208, 189, 145), G, 13, true, false, white, black},
    {"star_l", QRect(460, 208, 89, 13), PG, 13, true, false, yellow, std::nullopt, Qt::AlignRight},
    {"state_state", sized(360, 324), PG, 13, true, false, red},
    {"z_l", QRect(360, 352, 189, 13), G, 12, true, false, aqua, QColor(0, 0, 103)},
    {"Label16", sized(552, 348), G, 15, true, false, white},
    {"state_l2", QRect(600, 348, 105, 17), G, 15, true, false, white, std::nullopt, Qt::AlignRight},
    {"mark", unchecked, PG, 21, true, false, white},
    {"BitBtn3", QRect(360, 4, 57, 49)},
    {"BitBtn5", QRect(416, 4, 65, 49)},
    {"BitBtn1", QRect(480, 4, 69, 49)},
    // The skill panel.
    {"w_name", QRect(sized_by_text, sized_by_text, 143, 26), PG, 12, true, false, aqua},
    {"w_lv", unchecked, PG, 24, true, true, lime},
    {"w_exp", unchecked, PG, 12, true, false, white, std::nullopt, Qt::AlignRight},
    {"w_about", QRect(sized_by_text, sized_by_text, 145, 61), PG, 12, true, false, white},
    {"w_exp2", QRect(4, 60, 109, 13)},
    // The start panel.
    {"Label40", QRect(310, 12, 82, 161), PG, 160, true, false, blue},
    {"Label22", sized(257, 92), PG, 24, true, false, white},
    {"Label23", sized(346, 72), PG, 16, true, false, white},
    {"Label27", QRect(138, 116, 429, 13), PG, 12, true, true, white, std::nullopt, Qt::AlignHCenter},
    {"Button39", QRect(242, 160, 225, 25)},
    {"Label30", QRect(230, 188, 241, sized_by_text), PG, 12, true, false, white, std::nullopt, Qt::AlignHCenter},
    {"Button1", QRect(242, 216, 225, 25)},
    {"Label31", QRect(234, 244, 233, 25), PG, 12, true, false, white, std::nullopt, Qt::AlignHCenter},
    {"Label26", QRect(146, 284, 429, 29), PG, 12, true, false, silver},
    {"Label28", QRect(138, 320, 429, 13), PG, 12, false, false, white, std::nullopt, Qt::AlignHCenter},
    // The map: bold 12 px buttons of 89 × 25, the shop's caption navy.
    {"map2", QRect(4, 12, 89, 25), PG, 12, true},
    {"map9", QRect(4, 12, 89, 25), PG, 12, true},
    {"Button14", QRect(96, 124, 89, 25), PG, 12, true, false, navy},
    // The battle panels.
    {"Button50", QRect(4, 12, 33, 137)},
    {"w1_b", QRect(36, 12, 149, 49), PG, 29, true},
    {"w2_b", QRect(36, 60, 149, 45), PG, 29, true},
    {"w3_b", QRect(36, 104, 149, 45), PG, 29, true},
    {"w1", QRect(4, 12, 145, 25)},
    {"w16", QRect(4, 180, 145, 25)},
    {"e1", QRect(4, 16, 73, 45)},
    {"e4", QRect(76, 60, 73, 45)},
    {"Button8", QRect(4, 168, 145, 33)},
    // The inventory.
    {"item_list", QRect(4, 12, 181, 189), PG, 13, true, false, teal, white, {}, "", Qt::PointingHandCursor},
    {"item_about", QRect(188, 36, 153, 133), PM, 15, true, false, white, navy},
    {"item_mark", sized(256, 148), PG, 21, true, false, aqua},
    {"item_use", QRect(188, 172, 153, 29), nullptr, 0, false, false, std::nullopt, std::nullopt, {},
     "左一覧から選択したｱｲﾃﾑを下の選択中のｷｬﾗに使用します"},
    {"Button17", QRect(188, 12, 153, 25), nullptr, 0, false, false, std::nullopt, std::nullopt, {},
     "左一覧から選択したｱｲﾃﾑを下の選択中のｷｬﾗに使用します"},
    // The toy shop.
    {"Label33", sized(8, 17)},
    {"Button42", QRect(4, 36, 109, 21)},
    {"Label32", sized(4, 60)},
    {"Button49", QRect(176, 156, 109, 21)},
    {"f_b", QRect(176, 36, 161, 21)},
    {"cg_f", QRect(384, 12, 160, 160)},
    {"Button41", QRect(464, 176, 81, 25)},
    // The home room and the pet.
    {"Label41", sized(8, 17)},
    {"hana", QRect(224, 184, 137, 137)},
    {"Label74", sized(223, 324)},
    {"state_my", QRect(364, 184, 181, 133), PG, 12, true, false, white},
    {"bokujyo_b", sized(372, 328)},
    {"Button24", sized(460, 328)},
    {"p_state_l", QRect(4, 20, 145, 149), PG, 12, true, false, white},
    {"jau_cg", QRect(6, 172, 140, 140)},
    {"BitBtn6", sized(68, 320)},
    // The help page.
    {"help_h1", unchecked, PG, 16, true, false, teal, white},
    {"help_t1", unchecked, PG, 13, true, false, white},
    {"help_note", unchecked, PG, 12, true, true, yellow},
};
// clang-format on

std::string cp932(const QString& s) {
  std::string out;
  EXPECT_TRUE(text::from_utf8(s.toStdString(), out));
  return out;
}

struct LookTable : ::testing::TestWithParam<int>, QtWindow {
  int z = 1;

  void SetUp() override {
    z = GetParam();
    game::tmy my;
    my.max_hp = my.hp = 60;
    my.max_mp = my.mp = 10;
    my.lv = 1;
    my.msg_wait = 700;
    my.item_count[0] = 1;
    open(my, z);
  }

  // Shows only the component and the boxes around it (the window's labels with no box over them).
  void show_alone(ui::Component& c) {
    for (ui::Component* p : game->form.window.children())
      if (p->kind() == platform::Kind::panel) p->set_visible(false);
    for (ui::Component* p = &c; p && p->kind() != platform::Kind::window; p = p->parent()) p->set_visible(true);
    if (c.kind() == platform::Kind::label) c.set_caption(cp932("テスト12"));
    if (c.kind() == platform::Kind::list_box) {
      c.set_items({cp932("ｽﾃｨｯｸﾊﾟﾝ"), cp932("スミレ草")});
      c.set_item_index(-1);
    }
    // Marks are parked off the window at the start.
    if (&c == &game->form.mark) c.move_to(10, 10);
    fe->sync();
    QCoreApplication::processEvents();
  }
  // The component's place on the window, in device pixels.
  QRect on_window(const QRect& r, const ui::Component& c) {
    QRect out = r;
    for (const ui::Component* p = c.parent(); p && p->kind() != platform::Kind::window; p = p->parent())
      out.translate(p->left(), p->top());
    return QRect(out.topLeft() * z, out.size() * z);
  }
};

// Within a step of the anti-aliasing: the text's own colour where a stroke covers a pixel whole.
bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 40;
}

// The first and last columns of a part of a picture where a colour lies.
std::pair<int, int> columns_of(const QImage& img, const QRect& r, QColor colour) {
  int first = -1, last = -1;
  for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
      if (near(img.pixelColor(x, y), colour)) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

void check_font(const QFont& font, const Look& e, int z) {
  EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(e.family));
  EXPECT_EQ(font.pixelSize(), e.px * z);
  EXPECT_EQ(font.bold(), e.bold);
  EXPECT_EQ(font.italic(), e.italic);
}

}  // namespace

TEST_P(LookTable, TheWindowLooksAsTheTablesSay) {
  for (const Look& e : looks) {
    SCOPED_TRACE(e.name);
    ui::Component* c = game->form.find(e.name);
    ASSERT_NE(c, nullptr);
    show_alone(*c);
    const QRect rect(c->left(), c->top(), c->width(), c->height());
    if (e.at != unchecked) {
      EXPECT_EQ(c->left(), e.at.left() == sized_by_text ? c->left() : e.at.left());
      EXPECT_EQ(c->top(), e.at.top() == sized_by_text ? c->top() : e.at.top());
      if (e.at.width() != sized_by_text) { EXPECT_EQ(c->width(), e.at.width()); }
      if (e.at.height() != sized_by_text) { EXPECT_EQ(c->height(), e.at.height()); }
    }
    if (QWidget* w = fe->widget_of(*c)) {
      // A widget of its own: its geometry, font, colours, pointer and hint.
      ASSERT_TRUE(w->isVisible());
      EXPECT_EQ(w->geometry(), QRect(rect.topLeft() * z, rect.size() * z));
      if (e.family) check_font(w->font(), e, z);
      if (e.fg) {
        EXPECT_EQ(w->palette().color(c->kind() == platform::Kind::list_box ? QPalette::Text : QPalette::ButtonText), *e.fg);
      }
      if (e.bg) { EXPECT_EQ(w->palette().color(QPalette::Base), *e.bg); }
      EXPECT_EQ(w->toolTip(), QString::fromUtf8(e.tip));
      auto* list = qobject_cast<QListWidget*>(w);
      EXPECT_EQ((list ? list->viewport() : w)->cursor().shape(), e.cursor);
      if (list) {
        ASSERT_GT(list->count(), 0);
        EXPECT_EQ(list->visualItemRect(list->item(0)).height(), e.px * z) << "row height";
        const QImage img = list->viewport()->grab().toImage();
        EXPECT_GE(columns_of(img, img.rect(), *e.fg).first, 0) << "rows in their colour";
      }
      continue;
    }
    const QImage img = fe->top()->grab().toImage();
    if (c->kind() == platform::Kind::gauge) {
      // White inside a black frame, the size of the table.
      const QRect r = on_window(rect, *c);
      EXPECT_EQ(img.pixelColor(r.topLeft()), black);
      EXPECT_EQ(img.pixelColor(r.bottomRight()), black);
      EXPECT_EQ(img.pixelColor(r.center()), white);
      continue;
    }
    if (c->kind() != platform::Kind::label) continue;
    // A label painted on its box: the font the painting uses, and the pixels it leaves.
    if (e.family) check_font(app::GameText(c->font(), z).font(), e, z);
    QRect r = on_window(rect, *c);
    if (c->width() == 0) r.setSize(QSize(200, c->font().px + 4) * z);
    if (e.fg) {
      const auto [first, last] = columns_of(img, r, *e.fg);
      EXPECT_GE(first, 0) << "no text in its colour";
      const int left_gap = first - r.left(), right_gap = r.right() - last;
      if (first >= 0 && e.align == Qt::AlignRight) { EXPECT_LE(right_gap, 2 * z) << "right-aligned"; }
      if (first >= 0 && e.align == Qt::AlignHCenter) { EXPECT_LE(std::abs(left_gap - right_gap), 4 * z) << "centred"; }
    }
    if (e.bg) { EXPECT_EQ(img.pixelColor(r.left(), r.center().y()), *e.bg); }
  }
}

INSTANTIATE_TEST_SUITE_P(Zoom, LookTable, ::testing::Values(1, 2));
