#include "app/accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>

#include "script/screen.h"

namespace app {

QString accessible_name(const Component& c) {
  QString name = Frontend::display(c.caption()).simplified();
  return name.isEmpty() ? QString::fromStdString(c.name()) : name;
}

namespace {

class LabelAccessible : public QAccessibleObject {
 public:
  explicit LabelAccessible(LabelProxy* p) : QAccessibleObject(p), p_(p) {}
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(p_->surface); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name || t == QAccessible::Value)
      return p_->fe.caption_shown(p_->c).simplified();
    return {};
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State st;
    st.invisible = !script::on_screen(p_->c);
    st.readOnly = true;
    return st;
  }
  QRect rect() const override {
    const script::Rect r = script::visible_rect(p_->c);
    const int z = p_->fe.zoom();
    QWidget* top = p_->fe.top();
    return QRect(top->mapToGlobal(QPoint(r.left * z, r.top * z)), QSize(r.width * z, r.height * z));
  }

 private:
  LabelProxy* p_;
};

// A box (or the window): its widgets, then the labels drawn on it.
class SurfaceAccessible : public QAccessibleWidget {
 public:
  SurfaceAccessible(QWidget* w, Component& c)
      : QAccessibleWidget(w, c.kind() == Kind::window ? QAccessible::Window : QAccessible::Grouping), c_(c) {}
  int childCount() const override {
    return QAccessibleWidget::childCount() + static_cast<int>(labels().size());
  }
  QAccessibleInterface* child(int i) const override {
    const int widgets = QAccessibleWidget::childCount();
    if (i < widgets) return QAccessibleWidget::child(i);
    const auto ls = labels();
    i -= widgets;
    return i < static_cast<int>(ls.size()) ? QAccessible::queryAccessibleInterface(ls[i]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto ls = labels();
    for (std::size_t i = 0; i < ls.size(); ++i)
      if (child && child->object() == ls[i]) return QAccessibleWidget::childCount() + static_cast<int>(i);
    return QAccessibleWidget::indexOfChild(child);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && c_.kind() == Kind::panel) return accessible_name(c_);
    return QAccessibleWidget::text(t);
  }

 private:
  std::vector<LabelProxy*> labels() const {
    std::vector<LabelProxy*> out;
    for (QObject* o : widget()->children())
      if (auto* lp = dynamic_cast<LabelProxy*>(o)) out.push_back(lp);
    return out;
  }
  Component& c_;
};

}  // namespace

QAccessibleInterface* accessible_factory(const QString&, QObject* o) {
  if (auto* lp = dynamic_cast<LabelProxy*>(o)) return new LabelAccessible(lp);
  if (auto* s = dynamic_cast<Surface*>(o)) return new SurfaceAccessible(s, s->component());
  return nullptr;
}

QObject* Frontend::accessible_label(const ui::Component& c) const {
  auto it = label_proxies_.find(&c);
  return it == label_proxies_.end() ? nullptr : it->second;
}

void Frontend::announce_if_typed() {
  if (typing_.empty() || game_.form.moji_l.caption() != typing_) return;
  typing_.clear();
  const QString text = display(game_.form.moji_l.caption()).simplified();
  if (QObject* line = accessible_label(game_.form.moji_l)) {
    // The message line's name is its text: a screen reader hears the change of name.
    QAccessibleEvent named(line, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent alert(line, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
  }
  if (on_announce) on_announce(text);
}

}  // namespace app
