/*
 * Plays scripted events into the window as Qt mouse and key events, and writes what happens there
 * as script lines. A single-shot timer calls feed, which takes one line from the source when the
 * game is idle, and apply aims it and sends it to a widget. Questions raised by a handler take
 * their answer from the same source through scripted_answer. The recorder listens through an
 * application-wide event filter and the front end's callbacks, so scripted input passes the same
 * recording path as the player's. Source and recorder are both optional, and the source is either
 * a prepared script or standard input read line by line.
 */
#include "app/driver.h"

#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QSlider>
#include <QSocketNotifier>
#include <QTimer>
#include <thread>

#include "app/frontend.h"
#include "script/aim.h"
#include "script/headless_run.h"
#include "script/keys.h"
#include "script/screen.h"
#include "script/snapshot.h"

namespace app {

using script::Event;
using script::Source;

// The front end is the QObject parent, while the transcript, source and recorder are only referred
// to and must outlive the driver.
Driver::Driver(Frontend& fe, script::Transcript& transcript, script::Source* source,
               script::Recorder* recorder)
    : QObject(&fe), fe_(fe), transcript_(transcript), source_(source), recorder_(recorder) {
  if (recorder_ && recorder_->is_open()) {
    qApp->installEventFilter(this);
    // The slider is recorded by its value, not by mouse position, so a drag, a key and a scripted
    // setValue all give "track" lines. Setting the value it already has emits no signal and writes
    // nothing.
    if (auto* slider = qobject_cast<QSlider*>(fe_.widget_of(fe_.game().form.e_sp_l)))
      connect(slider, &QSlider::valueChanged, this,
              [this](int v) { recorder_->write("track " + std::to_string(v), now()); });
    // A scripted close is recorded here too, because closing the top window leads to
    // close_requested, which calls on_close.
    fe_.on_close = [this] { recorder_->write("close", now()); };
    fe_.on_key = [this](const std::string& name) { recorder_->write("key " + name, now()); };
  }
  fe_.on_idle = [this] {
    if (recorder_) recorder_->idle_from(now());
  };
}

// The callbacks capture this driver, so they must not be called after it is gone. The event filter
// and the slider connection need no such step: Qt drops both with the QObject.
Driver::~Driver() {
  fe_.on_idle = nullptr;
  fe_.on_close = nullptr;
  fe_.on_key = nullptr;
}

// The host's clock times every recorded line and the start of each idle stretch, so the two can be
// compared.
std::int64_t Driver::now() const { return fe_.game().host.now_ms(); }

// Call once, after construction. Without a source there is nothing to feed, and the driver only
// records.
void Driver::start() {
  if (recorder_) recorder_->idle_from(now());
  if (!source_) return;
  if (source_->interactive()) {
    stdin_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(stdin_, &QSocketNotifier::activated, this, [this] { read_stdin(); });
  }
  schedule(script::kEventGap);
}

void Driver::read_stdin() {
  char buf[4096];
  ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
  // Zero is the end of input. A last line without a line end is still pushed, ahead of the end
  // mark. The notifier is then switched off, because a descriptor at its end stays readable and
  // would fire without pause.
  if (n <= 0) {
    if (n < 0 && errno == EINTR) return;
    if (auto last = stdin_lines_.end()) source_->push_line(*last);
    source_->push_end();
    stdin_->setEnabled(false);
  } else {
    for (const std::string& line : stdin_lines_.feed(buf, static_cast<std::size_t>(n))) source_->push_line(line);
  }
  // While a handler runs, no feed is scheduled from here: a question waiting in scripted_answer
  // looks at the source itself.
  if (!fe_.busy()) schedule(after_wait_ ? 0 : script::kEventGap);
}

void Driver::schedule(int ms) {
  // At most one timer is pending. The flag is cleared before feed runs, so that feed can schedule
  // its own successor.
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(ms, this, [this] {
    scheduled_ = false;
    feed();
  });
}

void Driver::reply() {
  // The idle mark tells whoever writes to standard input that the line has been dealt with. It is
  // given only for an interactive source, and once per pending line.
  if (source_ && source_->interactive() && reply_pending_) transcript_.idle();
  reply_pending_ = false;
}

void Driver::feed() {
  // Only an idle game takes the next event: a handler still running (a message typing, a
  // question on screen) finishes first.
  if (fe_.busy()) {
    schedule(10);
    return;
  }
  if (!source_->ready()) return;  // standard input: fed again when a line arrives
  Source::Line l = source_->next();
  if (l.kind == Source::Line::Kind::end) return;  // the player has the window again
  // Set before the line is applied, because applying it can run a whole handler, and a question
  // inside that handler changes the flag.
  reply_pending_ = true;
  int gap = script::kEventGap;
  switch (l.kind) {
    case Source::Line::Kind::blank:
      break;
    case Source::Line::Kind::bad:
      transcript_.refused(l.raw, l.error);
      break;
    default:
      // A wait sends nothing to the window; its value becomes the delay before the next feed.
      // after_wait_ lets a line that arrives later be fed at once instead of after the usual gap.
      // Blank and refused lines leave it as it was.
      if (l.event.type == Event::Type::wait) {
        transcript_.input(l.event.line);
        gap = l.event.value;
        after_wait_ = true;
      } else {
        after_wait_ = false;
        apply(l.event);
      }
  }
  reply();
  // A script keeps the chain of timers going until its end line. Standard input with nothing ready
  // stops it, and read_stdin starts it again.
  if (source_->ready() || !source_->interactive()) schedule(gap);
}

void Driver::apply(const Event& e) {
  ui::Game& g = fe_.game();
  // Aiming comes first, so an event that cannot be carried out is refused with a reason and
  // touches no widget. For the others the transcript has the input line before anything its
  // handler causes.
  script::Aim a = script::aim(g, e, false);
  if (!a.ok) {
    transcript_.refused(e.line, a.why);
    return;
  }
  transcript_.input(e.line);
  switch (e.type) {
    case Event::Type::click:
      click_at(QPoint(a.x, a.y));
      break;
    case Event::Type::hover:
      move_to(QPoint(a.x, a.y));
      break;
    case Event::Type::pick:
      pick(*a.named, e.row);
      break;
    case Event::Type::track:
      if (auto* slider = qobject_cast<QSlider*>(fe_.widget_of(*a.named))) slider->setValue(e.value);
      break;
    case Event::Type::snapshot:
      transcript_.snapshot(script::snapshot(g));
      break;
    case Event::Type::close:
      fe_.top()->close();
      break;
    case Event::Type::key:
      press_key(e.key);
      break;
    default:
      break;
  }
}

// Gives the script's answer to a question on screen, or nothing when the script has none to give.
// It runs inside a handler, so feed is held off by busy() meanwhile.
std::optional<bool> Driver::scripted_answer() {
  if (!source_) return std::nullopt;
  reply_pending_ = false;  // the question answers the line that led to it
  // Standard input: wait for the next line, keeping the window painted meanwhile.
  while (source_->interactive() && !source_->ready()) {
    fe_.pump();
    if (fe_.closing()) return std::nullopt;  // the close box: the question gets No
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (;;) {
    // Peeks before taking: a line that is no answer stays in the source for feed to play later.
    // Blank lines are consumed on the way.
    const Source::Line* l = source_->peek();
    if (!l) return std::nullopt;
    if (l->kind == Source::Line::Kind::blank) {
      source_->next();
      continue;
    }
    if (l->kind != Source::Line::Kind::event || l->event.type != Event::Type::answer) return std::nullopt;
    Source::Line answer = source_->next();
    transcript_.input(answer.raw);
    if (recorder_) recorder_->write(answer.event.line, now());
    // The line that led to the question has had its reply; from here the answer is what the next
    // idle mark acknowledges.
    reply_pending_ = true;
    return answer.event.yes;
  }
}

// scripted_answer writes its own answer lines, so reporting the same answer here as well would
// record it twice.
void Driver::answered(bool yes) {
  if (recorder_) recorder_->write(yes ? "answer yes" : "answer no", now());
}

namespace {

void send_mouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button,
                Qt::MouseButtons buttons) {
  QMouseEvent ev(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &ev);
}

}  // namespace

// The game's coordinates on the zoomed window: the centre of the zoomed pixel.
QPoint Driver::device(QPoint client) const {
  // At zoom 2 the point (10, 20) becomes (21, 41); at zoom 1 it is unchanged. Dividing by the
  // zoom, as eventFilter does, gives the same game point back.
  const int z = fe_.zoom();
  return QPoint(client.x() * z + z / 2, client.y() * z + z / 2);
}

void Driver::move_to(QPoint client) { move_device(device(client)); }

// Takes window pixels, already zoomed. The event is sent directly, so the handler has run by the
// time this returns.
void Driver::move_device(QPoint at) {
  fe_.sync();  // the widgets as the game has them now, before looking for what lies at the point
  QWidget* top = fe_.top();
  QWidget* w = top->childAt(at);
  if (!w) w = top;
  send_mouse(w, QEvent::MouseMove, w->mapFrom(top, at), Qt::NoButton, Qt::NoButton);
}

void Driver::press_key(const std::string& name) {
  struct QtKey {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    const char* text;
  };
  static const QtKey keys[] = {
      {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t"},
      {"shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, ""},
      {"Left", Qt::Key_Left, Qt::NoModifier, ""},
      {"Right", Qt::Key_Right, Qt::NoModifier, ""},
      {"Up", Qt::Key_Up, Qt::NoModifier, ""},
      {"Down", Qt::Key_Down, Qt::NoModifier, ""},
      {"Return", Qt::Key_Return, Qt::NoModifier, "\r"},
      {"Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r"},
      {"space", Qt::Key_Space, Qt::NoModifier, " "},
      {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b"},
      {"ctrl+plus", Qt::Key_Plus, Qt::ControlModifier, ""},
      {"ctrl+minus", Qt::Key_Minus, Qt::ControlModifier, ""},
      {"L", Qt::Key_L, Qt::NoModifier, "l"},
  };
  // A name that is not in the table sends nothing.
  for (const QtKey& k : keys) {
    if (name != k.name) continue;
    // A real key goes to the widget with the focus, or to the window when nothing has it.
    QWidget* top = fe_.top();
    QWidget* w = top->focusWidget();
    if (!w) w = top;
    QKeyEvent press(QEvent::KeyPress, k.key, k.mods, QString::fromLatin1(k.text));
    QApplication::sendEvent(w, &press);
    // The press may have moved the focus, as Tab does, so the release looks for it afresh.
    QWidget* now = top->focusWidget();
    if (!now) now = top;
    QKeyEvent release(QEvent::KeyRelease, k.key, k.mods, QString::fromLatin1(k.text));
    QApplication::sendEvent(now, &release);
    return;
  }
}

void Driver::click_at(QPoint client) {
  move_to(client);
  // The move may have run a handler that changed what lies there: the click goes to what is there now.
  QWidget* top = fe_.top();
  client = device(client);
  // Press and release both go to the widget found here, as Qt keeps a held button with the widget
  // that was pressed.
  QWidget* w = top->childAt(client);
  if (!w) w = top;
  const QPoint local = w->mapFrom(top, client);
  send_mouse(w, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
  send_mouse(w, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
}

void Driver::pick(const ui::Component& list, int row) {
  auto* l = qobject_cast<QListWidget*>(fe_.widget_of(list));
  if (!l || row >= l->count()) return;
  // Scrolling comes before measuring, because the item's rectangle is relative to the viewport and
  // changes with the scroll position. A row past the end is dropped above.
  l->scrollToItem(l->item(row));
  QRect r = l->visualItemRect(l->item(row));
  QWidget* vp = l->viewport();
  // The rectangle is in window pixels already, so move_to, which would apply the zoom again, is
  // not used.
  move_device(vp->mapTo(fe_.top(), r.center()));
  send_mouse(vp, QEvent::MouseButtonPress, r.center(), Qt::LeftButton, Qt::LeftButton);
  send_mouse(vp, QEvent::MouseButtonRelease, r.center(), Qt::LeftButton, Qt::NoButton);
}

// Returns false on every path: it only watches, and the event goes on to its widget.
bool Driver::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  QWidget* top = fe_.top();
  if (!w || (w != top && !top->isAncestorOf(w))) return false;
  auto* me = static_cast<QMouseEvent*>(event);
  // Back from the widget's pixels to the game's: at zoom 2, window pixel (21, 41) is game point
  // (10, 20).
  const QPoint at = w->mapTo(top, me->position().toPoint());
  const QPoint client(at.x() / fe_.zoom(), at.y() / fe_.zoom());
  // Each event once, at the widget it was made on (not again as it passes to the boxes beneath).
  QWidget* under = top->childAt(at);
  if (!under) under = top;
  if (under != w) return false;
  ui::Form& f = fe_.game().form;
  if (type == QEvent::MouseMove) {
    const ui::Component* c = script::component_at(f, client.x(), client.y());
    // Writes a hover only when the component changes, not for each pixel moved. hover_known_ tells
    // the first move apart from a move over nothing, as both have a null last_hover_. Leaving for
    // an empty spot is remembered but not written, so coming back to the same component is written
    // again.
    if (hover_known_ && c == last_hover_) return false;
    hover_known_ = true;
    last_hover_ = c;
    if (!c) return false;
    recorder_->write(script::hover_line(f, client.x(), client.y()), now());
    recorder_->idle_from(now());
    return false;
  }
  if (me->button() != Qt::LeftButton) return false;
  for (QWidget* p = w; p && p != top; p = p->parentWidget())
    if (qobject_cast<QSlider*>(p)) return false;  // its moves are written as track lines
  // A click in a list is recorded by row, so replay does not depend on how far the list was
  // scrolled. A click below the last item writes nothing.
  for (QWidget* p = w; p && p != top; p = p->parentWidget()) {
    if (auto* list = qobject_cast<QListWidget*>(p)) {
      const ui::Component* c = fe_.component_of(list);
      QListWidgetItem* item = list->itemAt(list->viewport()->mapFrom(top, at));
      if (c && item) recorder_->write("pick " + c->name() + " " + std::to_string(list->row(item)), now());
      return false;
    }
  }
  // Whatever is neither slider nor list is recorded as a click at a game point, independent of the
  // zoom.
  recorder_->write(script::click_line(f, client.x(), client.y()), now());
  return false;
}

}  // namespace app
