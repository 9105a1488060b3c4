#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

#include "app/widgets.h"
#include "ui/lifecycle.h"

namespace app {

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(r);
  return a;
}

// Qt drops the window manager's close of a window that a modal box blocks, so while one of the
// game's boxes is up the close box of the main window is taken here, before Qt sees it, and
// closes as a signal does: the box is answered No, the rest of the handler runs, then the save.
class CloseUnderBox : public QAbstractNativeEventFilter {
 public:
  CloseUnderBox(Frontend& fe, xcb_connection_t* c)
      : fe_(fe), protocols_(atom(c, "WM_PROTOCOLS")), delete_(atom(c, "WM_DELETE_WINDOW")) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* m = static_cast<const xcb_client_message_event_t*>(message);
    if (m->format != 32 || m->type != protocols_ || m->data.data32[0] != delete_) return false;
    if (m->window != fe_.top()->internalWinId() || !QApplication::activeModalWidget()) return false;
    QTimer::singleShot(0, &fe_, [fe = &fe_] { fe->request_close(); });
    return true;
  }

 private:
  Frontend& fe_;
  xcb_atom_t protocols_, delete_;
};

}  // namespace

void Frontend::take_close_under_boxes() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection() || close_under_box_) return;
  close_under_box_ = std::make_unique<CloseUnderBox>(*this, x11->connection());
  qApp->installNativeEventFilter(close_under_box_.get());
}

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
