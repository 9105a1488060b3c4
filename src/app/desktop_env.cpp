#include "app/desktop_env.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

std::string whole(const std::string& number) {
  char* end = nullptr;
  const double v = std::strtod(number.c_str(), &end);
  if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(v)) return number;
  return std::to_string(std::max(1L, std::lround(v)));
}

QtMessageHandler qt_default = nullptr;

void quiet_handler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
  // Outside a desktop session Qt says so on every start, and finds itself a folder; nothing the
  // player can or need act on.
  if (type == QtWarningMsg && msg.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  if (qt_default) qt_default(type, context, msg);
}

}  // namespace

std::string whole_scale_factors(const std::string& factors) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t end = std::min(factors.find(';', at), factors.size());
    std::string item = factors.substr(at, end - at);
    const std::size_t eq = item.find('=');
    out += eq == std::string::npos ? whole(item) : item.substr(0, eq + 1) + whole(item.substr(eq + 1));
    if (end >= factors.size()) break;
    out += ';';
    at = end + 1;
  }
  return out;
}

bool no_session_bus(const platform::Env& env) {
  if (const char* address = env("DBUS_SESSION_BUS_ADDRESS"); address && *address) return false;
  // The desktop's user bus, which the bus library finds without being told.
  const char* runtime = env("XDG_RUNTIME_DIR");
  struct stat st {};
  return !(runtime && *runtime && ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode));
}

void prepare_desktop() {
  for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"})
    if (const char* v = std::getenv(name); v && *v) qputenv(name, QByteArray::fromStdString(whole_scale_factors(v)));
  // Without a session bus, the bus library would start one for the window's accessibility (a
  // dbus-launch and its daemon, left running after the game). A screen reader's own bus is still
  // found through the X display.
  if (no_session_bus(platform::process_env())) qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  qt_default = qInstallMessageHandler(quiet_handler);
}

}  // namespace app
