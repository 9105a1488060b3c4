/*
 * Presents the game window to screen readers through Qt's accessibility interfaces. The factory at
 * the end picks an interface for an object: a box lists its widgets and then the drawn things that
 * are listed at that moment, a drawn thing answers through its Drawn object, and a button adds the
 * price found near it. Names, places and states are worked out from the live components at each
 * question. News goes the other way: announce_news compares the screen with what it remembered
 * from its last call and passes new text to announce, which shows a fresh Announcer.
 */
#include "app/accessibility.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QPushButton>

#include "script/screen.h"

namespace app {

namespace {

// What the components without a caption are for, in the player's words.
struct PlayerName {
  const char* component;
  const char* name;
};
constexpr PlayerName player_names[] = {
    {"about_box", "わざの説明"},  {"item_list", "持ち物"},  {"end_box", "エンディング"},
    {"e1", "左上の敵"},           {"e2", "右上の敵"},      {"e3", "左下の敵"},
    {"e4", "右下の敵"},           {"cg", "戦いのようす"},
};

// Where each battle slot stands in the picture (the target box is laid out the same way).
const char* const slot_places[] = {"左上", "右上", "左下", "右下"};

// simplified() trims the ends and turns line breaks and runs of blanks into one space, so a
// caption of blanks alone counts as empty.
QString one_line(const std::string& cp932) { return Frontend::decode(cp932).simplified(); }

// Whether a panel or button above covers the middle of what is drawn on a box.
bool covered(ui::Form& f, const Component& c) {
  int x = 0, y = 0;
  // With no middle point to test, the component counts as covered, and its label is then not
  // listed.
  if (!script::centre_of(f, const_cast<Component&>(c), x, y)) return true;
  const Component* hit = script::component_at(f, x, y);
  if (!hit || hit == &c || hit == c.parent()) return false;
  // Something else drawn on the same box is beside it, not over it; a box above, or a button
  // or list on it, covers it.
  return hit->windowed() || hit->parent() != c.parent();
}

QRect on_screen_rect(Frontend& fe, const script::Rect& r) {
  // Component rectangles are in unzoomed pixels: at zoom 2, a left of 10 and a width of 40 become
  // 20 and 80 before the window's own position is added.
  const int z = fe.zoom();
  return QRect(fe.top()->mapToGlobal(QPoint(r.left * z, r.top * z)), QSize(r.width * z, r.height * z));
}

}  // namespace

QString accessible_name(const Component& c) {
  QString name = one_line(c.caption());
  if (!name.isEmpty()) return name;
  for (const PlayerName& p : player_names)
    if (c.name() == p.component) return QString::fromUtf8(p.name);
  return name;
}

const Component* price_of(const Component& button) {
  if (!button.parent()) return nullptr;
  const script::Rect b = script::client_rect(button);
  const Component* best = nullptr;
  int best_gap = 1 << 30;
  for (const Component* c : button.parent()->children()) {
    if (c->kind() != Kind::label || !script::on_screen(*c) || !one_line(c->caption()).contains(u'円')) continue;
    const script::Rect r = script::client_rect(*c);
    // Beside it on the same row (the star shop), or right below it (the inn, the toy shop).
    const bool beside = r.top >= b.top - 4 && r.top < b.top + b.height && r.left >= b.left + b.width - 2;
    const bool below = r.top >= b.top + b.height - 2 && r.top <= b.top + b.height + 8 &&
                       r.left >= b.left - 4 && r.left <= b.left + 4;
    if (!beside && !below) continue;
    const int gap = beside ? r.left - (b.left + b.width) : r.top - (b.top + b.height);
    // The comparison is strict, so of two labels equally near, the earlier child stays.
    if (gap < best_gap) best = c, best_gap = gap;
  }
  return best;
}

QString LabelProxy::name() const {
  if (&c != &fe.game().form.cg) return one_line(c.caption());
  // The battle picture: who stands where, with their HP, as the status labels show them.
  ui::Game& g = fe.game();
  const auto labels = g.form.enemy_labels();
  QStringList who;
  for (int s = 1; s <= 4; ++s) {
    const game::tenemy& e = g.units[s];
    // The units count from 1, the labels and places from 0. A slot is told only while its status
    // label is visible and its enemy has HP left.
    if (!labels[s - 1]->visible() || e.e_hp < 1) continue;
    who << QStringLiteral("%1 %2 Hp %3/%4")
               .arg(QString::fromUtf8(slot_places[s - 1]), one_line(e.e_name))
               .arg(e.e_hp)
               .arg(e.e_max_hp);
  }
  // With nobody standing the name is empty, and listed() then drops the picture from the tree.
  return who.isEmpty() ? QString() : accessible_name(c) + QStringLiteral("：") + who.join(QStringLiteral("、"));
}

QAccessible::Role LabelProxy::role() const {
  return c.kind() == Kind::picture ? QAccessible::Graphic : QAccessible::StaticText;
}

bool LabelProxy::showing() const { return script::on_screen(c) && !covered(fe.game().form, c); }

bool LabelProxy::listed() const { return showing() && !name().isEmpty(); }

QRect LabelProxy::rect() const { return on_screen_rect(fe, script::visible_rect(c)); }

Announcer::Announcer(Frontend& fe, QWidget* window, const QString& text) : Drawn(fe, window), text_(text) {
  setObjectName(QStringLiteral("announcement"));
}

void Announcer::show() {
  // Set before the event goes out, because a reader may ask for the state while handling it and
  // showing() answers from this flag.
  shown_ = true;
  QAccessibleEvent e(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&e);
}

void Announcer::hide() {
  if (!shown_) return;
  shown_ = false;
  QAccessibleEvent e(this, QAccessible::ObjectHide);
  QAccessible::updateAccessibility(&e);
}

// An announcement has no place of its own, so it borrows that of the message line, even for a cue.
QRect Announcer::rect() const { return on_screen_rect(fe, script::visible_rect(fe.game().form.moji_l)); }

namespace {

class DrawnAccessible : public QAccessibleObject {
 public:
  explicit DrawnAccessible(Drawn* d) : QAccessibleObject(d), d_(d) {}
  // Must stay the box whose child list holds this object, so that walking up and down the tree
  // agrees.
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(d_->surface); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name || (t == QAccessible::Value && d_->role() == QAccessible::StaticText))
      return d_->name();
    return {};
  }
  QAccessible::Role role() const override { return d_->role(); }
  QAccessible::State state() const override {
    QAccessible::State st;
    st.invisible = !d_->showing();
    st.readOnly = true;
    return st;
  }
  QRect rect() const override { return d_->rect(); }

 private:
  Drawn* d_;
};

// A button: Qt's own, and a good's price as its description, the price line its label.
class GoodAccessible : public QAccessibleWidget {
 public:
  GoodAccessible(ButtonWidget* b, Frontend& fe) : QAccessibleWidget(b, QAccessible::PushButton), fe_(fe) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description)
      if (const Component* price = price_line())
        return one_line(price->caption());
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State st = QAccessibleWidget::state();
    st.pressed = static_cast<QPushButton*>(widget())->isDown();
    return st;
  }
  QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    // A press goes through click(), which runs the button's normal signals and does nothing while
    // it is disabled.
    if (action == pressAction())
      static_cast<QPushButton*>(widget())->click();
    else
      QAccessibleWidget::doAction(action);
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    auto out = QAccessibleWidget::relations(match);
    if (match & QAccessible::Labelled)
      if (const Component* price = price_line())
        if (QObject* line = fe_.accessible_label(*price))
          out.append({QAccessible::queryAccessibleInterface(line), QAccessible::Labelled});
    return out;
  }

 private:
  const Component* price_line() const {
    // Looked up anew for each question, so the description and relation follow the labels on
    // screen now.
    const Component* c = fe_.component_of(widget());
    return c ? price_of(*c) : nullptr;
  }
  Frontend& fe_;
};

// A box (or the window): its widgets, then what is drawn on it and listed now.
class SurfaceAccessible : public QAccessibleWidget {
 public:
  SurfaceAccessible(QWidget* w, Component& c)
      : QAccessibleWidget(w, c.kind() == Kind::window ? QAccessible::Window : QAccessible::Grouping), c_(c) {}
  int childCount() const override { return QAccessibleWidget::childCount() + static_cast<int>(drawn().size()); }
  QAccessibleInterface* child(int i) const override {
    // Qt's widget children keep the first indexes: with 3 widgets and 2 drawn things, the drawn
    // ones are 3 and 4, and 5 gives null. indexOfChild must use the same order.
    const int widgets = QAccessibleWidget::childCount();
    if (i < widgets) return QAccessibleWidget::child(i);
    const auto ds = drawn();
    i -= widgets;
    return i >= 0 && i < static_cast<int>(ds.size()) ? QAccessible::queryAccessibleInterface(ds[i]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto ds = drawn();
    for (std::size_t i = 0; i < ds.size(); ++i)
      if (child && child->object() == ds[i]) return QAccessibleWidget::childCount() + static_cast<int>(i);
    return QAccessibleWidget::indexOfChild(child);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && c_.kind() == Kind::panel) return accessible_name(c_);
    return QAccessibleWidget::text(t);
  }

 private:
  std::vector<Drawn*> drawn() const {
    std::vector<Drawn*> out;
    // Drawn declares no Q_OBJECT, so qobject_cast could not find it; dynamic_cast can.
    for (QObject* o : widget()->children())
      if (auto* d = dynamic_cast<Drawn*>(o); d && d->listed()) out.push_back(d);
    return out;
  }
  Component& c_;
};

}  // namespace

// Qt's class name is ignored, since a Drawn would be reported there as a plain QObject. Returning
// null leaves the object to Qt's other factories.
QAccessibleInterface* accessible_factory(const QString&, QObject* o) {
  if (auto* d = dynamic_cast<Drawn*>(o)) return new DrawnAccessible(d);
  if (auto* s = dynamic_cast<Surface*>(o)) return new SurfaceAccessible(s, s->component());
  if (auto* b = dynamic_cast<ButtonWidget*>(o)) return new GoodAccessible(b, b->frontend());
  return nullptr;
}

QObject* Frontend::accessible_label(const ui::Component& c) const {
  auto it = label_proxies_.find(&c);
  return it == label_proxies_.end() ? nullptr : it->second;
}

QObject* Frontend::announcer() const { return announcements_.empty() ? nullptr : announcements_.back(); }

void Frontend::announce(const QString& text) {
  // The last few stay (hidden) for a reader still asking about them.
  constexpr std::size_t kKept = 4;
  if (!announcements_.empty()) static_cast<Announcer*>(announcements_.back())->hide();
  // Trims to three before adding one, so at most four exist: the newest shown, the others hidden.
  while (announcements_.size() >= kKept) {
    delete announcements_.front();
    announcements_.pop_front();
  }
  auto* a = new Announcer(*this, top_, text);
  // Queued before it shows, so announcer() already gives the new one to whoever reacts to the
  // event.
  announcements_.push_back(a);
  a->show();
  if (on_announce) on_announce(text);
}

void Frontend::announce_news() {
  // A cue flash, told by the button it brings (調べる, ワナ解除, ﾄﾗｯﾌﾟ箱), as the flash shows it.
  const ui::DungeonPanel& d = game_.form.dungeon;
  // cue_shown_ is matched to this list by index, so it must not be longer, and both must keep the
  // same order.
  const std::pair<const Component*, const char*> cues[] = {
      {&d.sira_b, "白く光った"}, {&d.wana_b, "赤く光った"}, {&d.d_wana_b, "黄色く光った"}};
  for (std::size_t i = 0; i < cue_shown_.size(); ++i) {
    const bool shown = script::on_screen(*cues[i].first);
    if (shown && !cue_shown_[i])
      announce(QString::fromUtf8(cues[i].second) + QStringLiteral("：") + accessible_name(*cues[i].first));
    // Stored whether or not something was told: a cue that stays is told once, and one that goes
    // and comes back is told again.
    cue_shown_[i] = shown;
  }
  // Waits until the caption equals the whole text in typing_: for "abc", the captions "a" and "ab"
  // stop here. Clearing typing_ next keeps a later call from telling the same message twice.
  if (typing_.empty() || game_.form.moji_l.caption() != typing_) return;
  typing_.clear();
  if (QObject* line = accessible_label(game_.form.moji_l)) {
    // The message line's name is its text.
    QAccessibleEvent named(line, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
  }
  announce(one_line(game_.form.moji_l.caption()));
}

}  // namespace app
