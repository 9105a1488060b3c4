#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/captions.h"
#include "app/widgets.h"

namespace app {

void Frontend::make_backlog_button(QWidget* help) {
  // The backlog has a button on the help page too; it is the window's, not the game's. It is
  // made with the page's own widgets (a caption wakes Qt's accessibility, which is for the
  // window on screen).
  if (backlog_button_) return;
  auto* b = new QPushButton(own("メッセージ履歴"), help);
  b->setFocusPolicy(Qt::TabFocus);
  b->setObjectName(QStringLiteral("backlog_button"));
  b->setToolTip(own("これまでのメッセージ（L キー）"));
  QObject::connect(b, &QPushButton::clicked, this, [this] { show_backlog(); });
  b->setGeometry(zoomed(QRect(516, 12, 100, 25), zoom_));
  b->setFont(font_for(platform::Font{"", 12, false, false}, zoom_));
  b->show();
  watch(b);
  backlog_button_ = b;
}

void Frontend::message_started(const std::string& cp932) {
  backlog_.push_back(cp932);
  while (backlog_.size() > kBacklogSize) backlog_.pop_front();
  typing_ = cp932;
  message_ = cp932;
  announce_news();
}

void Frontend::show_backlog() {
  if (busy_) return;
  show_current();
  QDialog box(top_);
  box.setWindowTitle(own("これまでのメッセージ"));
  auto* layout = new QVBoxLayout(&box);
  auto* view = new QPlainTextEdit(&box);
  view->setReadOnly(true);
  view->setObjectName(QStringLiteral("backlog"));
  view->setAccessibleName(own("これまでのメッセージ"));
  view->setFont(font_for(platform::Font{"", 14, false, false}, zoom_));
  QStringList lines;
  for (const std::string& m : backlog_) lines << display(m).replace('\n', ' ');
  view->setPlainText(lines.join('\n'));
  view->moveCursor(QTextCursor::End);
  layout->addWidget(view);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &box);
  buttons->button(QDialogButtonBox::Close)->setText(captions::close());
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  layout->addWidget(buttons);
  box.resize(560 * zoom_, 300 * zoom_);
  view->setFocus();
  box.exec();
}

}  // namespace app
