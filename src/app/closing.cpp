#include <QCloseEvent>
#include <QTimer>

#include "app/widgets.h"
#include "ui/lifecycle.h"

namespace app {

void Surface::closeEvent(QCloseEvent* e) {
  if (fe_.close_requested())
    e->accept();
  else
    e->ignore();
}

void Frontend::hold_close() {
  close_pending_ = true;
  if (closing_) return;
  closing_ = true;
  if (on_closing) on_closing();
}

void Frontend::request_close() {
  if (busy_) {
    hold_close();
    return;
  }
  top_->close();
}

bool Frontend::close_requested() {
  if (busy_) {
    hold_close();
    return false;
  }
  if (on_close) on_close();
  busy_ = true;
  bool ok = ui::FormClose(game_);
  busy_ = false;
  sync();
  closing_ = false;
  // A signal or a logout came while the save's failure was asked about: that close cannot wait
  // for an answer either.
  if (!ok && close_pending_) {
    close_pending_ = false;
    QTimer::singleShot(0, top_, [this] { top_->close(); });
  }
  return ok;
}

}  // namespace app
