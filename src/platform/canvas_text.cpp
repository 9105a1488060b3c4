// Text on a canvas needs the font system, whose headers cannot be compiled for code page 932
// (see src/CMakeLists.txt); this file holds no game text.
#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include "i18n/language.h"
#include "platform/canvas.h"

namespace platform {

void Canvas::draw_text(int x, int y, const std::string& utf8, Color color, const char* family, int px,
                       bool bold) {
  if (image_.isNull() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QPainter p(&image_);
  // In another language the text is translated, in a Latin font of the same kind.
  const i18n::Catalog* tr = i18n::active();
  QFont font(tr ? QStringList{QStringLiteral("Liberation Sans"), QString::fromUtf8(family)}
                : QStringList{QString::fromUtf8(family)});
  font.setPixelSize(px);
  font.setBold(bold);
  p.setFont(font);
  p.setPen(QColor(color.r, color.g, color.b));
  const QRect box(x, y, width() + 1000, px * 2);
  p.drawText(box, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(tr ? tr->translate(utf8) : utf8));
  changed(box);
}

}  // namespace platform
