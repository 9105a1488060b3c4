#include "app/qt_host.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <thread>

#include "app/frontend.h"
#include "text/cp932.h"

namespace app {

QtHost::QtHost(std::string program_dir, std::unique_ptr<platform::Mixer> mixer, const char* transcript_path)
    : dir_(std::move(program_dir)), mixer_(std::move(mixer)) {
  clock_.start();
  if (transcript_path && *transcript_path) transcript_ = std::fopen(transcript_path, "a");
}

QtHost::~QtHost() {
  if (transcript_) std::fclose(transcript_);
}

QWidget* QtHost::window() const { return frontend_ ? frontend_->top() : nullptr; }

void QtHost::repaint() {
  if (!frontend_) return;
  frontend_->sync();
  // Paint what is invalid now, without running any other handler.
  QCoreApplication::sendPostedEvents(frontend_->top(), QEvent::UpdateRequest);
}

void QtHost::sleep_until(std::int64_t t) {
  // Keep the window alive for the desktop (expose, paint) while input and timers wait, in short
  // slices so the deadline is met to the millisecond.
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    std::int64_t left = t - now_ms();
    if (left <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(left < 8 ? left : 8));
  }
}

bool QtHost::confirm(const std::string& text) {
  auto answer = QMessageBox::question(window(), QStringLiteral("ルミナクル３"),
                                      QString::fromStdString(text::to_utf8(text)).replace('\r', '\n'),
                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  return answer == QMessageBox::Yes;
}

void QtHost::error(const std::string& text) {
  QMessageBox::critical(window(), QStringLiteral("ルミナクル３"),
                        QString::fromStdString(text::to_utf8(text)).replace('\r', '\n'));
}

void QtHost::move_window(int dx, int dy) {
  if (QWidget* w = window()) w->move(w->pos() + QPoint(dx, dy));
}

void QtHost::play(const std::string& file) {
  log("sound", file);
  if (mixer_) mixer_->play(dir_ + "/dat/" + file);  // posted to the mixer's thread: never waits
}

void QtHost::open_wave(const std::string& file) {
  if (mixer_) mixer_->open(dir_ + "/dat/" + file);
}

void QtHost::message_started(const std::string& text) { log("text", text); }

void QtHost::log(const std::string& key, const std::string& cp932_value) {
  if (!transcript_) return;
  std::string line = "{\"ms\": " + std::to_string(now_ms()) + ", \"" + key + "\": \"" +
                     json_escape(text::to_utf8(cp932_value)) + "\"}\n";
  std::fputs(line.c_str(), transcript_);
  std::fflush(transcript_);
}

std::string json_escape(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 8);
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

}  // namespace app
