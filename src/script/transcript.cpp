/*
 * Turns each happening of a run into a small JSON object and sends it through write, which stamps
 * it and puts it out as one line.
 */
#include "script/transcript.h"

#include <QJsonDocument>

#include "text/cp932.h"

namespace script {

namespace {
QString utf8(const std::string& cp932) { return QString::fromStdString(text::to_utf8(cp932)); }
}  // namespace

void Transcript::write(QJsonObject o) {
  // Without an open output, or once it has failed, entries are dropped silently, so callers need
  // not check first.
  if (!out_.is_open() || out_.failed()) return;
  o["ms"] = static_cast<qint64>(clock_ ? clock_() : 0);
  // Compact form has no line breaks of its own, which keeps one object to a line.
  QByteArray line = QJsonDocument(o).toJson(QJsonDocument::Compact);
  line += '\n';
  out_.write(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
}

void Transcript::text(const std::string& s) { write({{"text", utf8(s)}}); }
void Transcript::sound(const std::string& f) { write({{"sound", utf8(f)}}); }
// Script lines are read as UTF-8, unlike the game's texts, which need decoding from code page 932.
void Transcript::input(const std::string& line) { write({{"input", QString::fromUtf8(line)}}); }
void Transcript::refused(const std::string& line, const std::string& why) {
  write({{"refused", QString::fromUtf8(line)}, {"why", QString::fromUtf8(why)}});
}
void Transcript::question(const std::string& s) { write({{"question", utf8(s)}}); }
void Transcript::error(const std::string& s) { write({{"error", utf8(s)}}); }
void Transcript::draw(int n, int result) { write({{"draw", n}, {"result", result}}); }
void Transcript::snapshot(const QJsonObject& state) { write({{"snapshot", state}}); }
void Transcript::idle() { write({{"idle", true}}); }

}  // namespace script
