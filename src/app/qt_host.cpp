#include "app/qt_host.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QWidget>
#include <thread>

#include "app/captions.h"
#include "app/driver.h"
#include "app/frontend.h"

namespace app {

QtHost::QtHost(std::string program_dir, std::unique_ptr<platform::Mixer> mixer,
               script::Transcript* transcript)
    : dir_(std::move(program_dir)), mixer_(std::move(mixer)), transcript_(transcript) {
  clock_.start();
}

QtHost::~QtHost() = default;

void QtHost::attach(Frontend* frontend) {
  frontend_ = frontend;
  if (!frontend_) return;
  frontend_->on_closing = [this] { dismiss_box(); };
  // A cue may follow any input of the player's: the sound system starts now, on its own thread.
  frontend_->on_player = [this] {
    if (mixer_) mixer_->prepare();
  };
}

QWidget* QtHost::window() const { return frontend_ ? frontend_->top() : nullptr; }

void QtHost::repaint() {
  // A window waiting to close paints once, when the handler has returned.
  if (!frontend_ || closing()) return;
  frontend_->show_current();
}

void QtHost::sleep_until(std::int64_t t) {
  // A close waits for the running handler: the rest of it runs without pauses.
  if (closing()) return;
  // Keep the window alive for the desktop (expose, paint, the close box) while input and timers
  // wait, in short slices so the deadline is met to the millisecond.
  for (;;) {
    if (frontend_) frontend_->pump();
    if (closing()) return;
    std::int64_t left = t - now_ms();
    if (left <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(left < 8 ? left : 8));
  }
}

QAbstractButton* QtHost::show_box(QMessageBox& box) {
  // The box opens over the window as the handler has left it so far (a level-up's full hit
  // points under the spirit's question).
  if (frontend_) {
    frontend_->show_current();
    box.setFont(Frontend::font_for(platform::Font{"", 12, false, false}, frontend_->zoom()));
  }
  box_ = &box;
  box.exec();
  box_ = nullptr;
  return closing() ? nullptr : box.clickedButton();
}

void QtHost::dismiss_box() {
  if (box_) box_->done(QMessageBox::No);
}

bool QtHost::confirm(const std::string& text) {
  if (transcript_) transcript_->question(text);
  if (driver_)
    if (auto scripted = driver_->scripted_answer()) return *scripted;
  bool yes = false;
  // While the window waits to close, every question gets the answer that changes nothing.
  if (!closing()) {
    QMessageBox box(QMessageBox::Question, Frontend::own("ルミナクル３"), Frontend::display(text),
                    QMessageBox::Yes | QMessageBox::No, window());
    box.button(QMessageBox::Yes)->setText(captions::yes());
    box.button(QMessageBox::No)->setText(captions::no());
    box.setDefaultButton(QMessageBox::No);
    QAbstractButton* clicked = show_box(box);
    yes = clicked && clicked == box.button(QMessageBox::Yes);
  }
  if (driver_) driver_->answered(yes);
  return yes;
}

void QtHost::error(const std::string& text) {
  if (transcript_) transcript_->error(text);
  // Nobody waits for the box while the window closes: the report goes to standard error.
  if (closing()) {
    note(text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, Frontend::own("ルミナクル３"), Frontend::display(text), QMessageBox::Ok,
                  window());
  show_box(box);
}

void QtHost::move_window(int dx, int dy) {
  if (QWidget* w = window()) w->move(w->pos() + QPoint(dx, dy) * frontend_->zoom());
}

void QtHost::play(const std::string& file) {
  if (transcript_) transcript_->sound(file);
  if (mixer_) mixer_->play(dir_ + "/dat/" + file);  // posted to the mixer's thread: never waits
}

void QtHost::open_wave(const std::string& file) {
  if (mixer_) mixer_->open(dir_ + "/dat/" + file);
}

void QtHost::message_started(const std::string& text) {
  if (transcript_) transcript_->text(text);
  if (frontend_) frontend_->message_started(text);
}

bool QtHost::hurry() { return frontend_ && frontend_->hurried(); }

bool QtHost::closing() { return frontend_ && frontend_->closing(); }

}  // namespace app
