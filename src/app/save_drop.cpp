/*
 * Takes a save file dropped on the window into the running game. The drag and drop handlers let
 * through one local file and post its path to take_dropped_save, which asks the player, imports it
 * through import_save, then reads the stored copy back into the game's state. accepts_drop is
 * checked at every stage, since the game may become busy in between.
 */
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <filesystem>

#include "app/save_import.h"
#include "app/widgets.h"
#include "game/save.h"
#include "platform/files.h"
#include "script/screen.h"
#include "text/cp932.h"

namespace app {

namespace {

QString dropped_file(const QMimeData* m) {
  // Exactly one local file counts; an empty string stands for everything else.
  if (!m || !m->hasUrls() || m->urls().size() != 1 || !m->urls()[0].isLocalFile()) return {};
  return m->urls()[0].toLocalFile();
}

}  // namespace

void Surface::dragEnterEvent(QDragEnterEvent* e) {
  if (fe_.accepts_drop() && !dropped_file(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void Surface::dropEvent(QDropEvent* e) {
  const QString file = dropped_file(e->mimeData());
  if (file.isEmpty() || !fe_.accepts_drop()) return;
  e->acceptProposedAction();
  // The question box must not open inside the desktop's drag and drop.
  QTimer::singleShot(0, &fe_, [fe = &fe_, file] { fe->take_dropped_save(file.toStdString()); });
}

bool Frontend::accepts_drop() const { return !busy_ && script::on_screen(game_.form.start_box); }

bool Frontend::take_dropped_save(const std::string& path) {
  // Asked again because a drop arrives here through a timer, after its event has ended.
  if (!accepts_drop()) return false;
  ui::Game& g = game_;
  auto cp932 = [](const std::string& utf8) {
    std::string out;
    return text::from_utf8(utf8, out) ? out : utf8;
  };
  const std::string name = std::filesystem::path(path).filename().string();
  bool taken = false;
  dispatch([&] {
    if (!g.host.confirm(cp932("「" + name + "」（" + path + "）をセーブデータとして取り込みますか？\r" +
                              "今のセーブは my.dat.bak として残ります。")))
      return;
    app::ImportOutcome r = app::import_save(path, g.host.program_dir());
    if (!r.ok) {
      g.host.error(cp932("取り込めませんでした。\r" + r.message));
      return;
    }
    // The game starts from the save taken in, as if it had been there at the start.
    game::tmy my;
    if (auto bytes = platform::read_file(r.saved_to); !bytes || game::read_save(*bytes, my)) return;
    my.money += 100;
    my.hero_state = 0;
    // Replaced only after a full read, so a failed one leaves the running state as it was.
    g.my = my;
    taken = true;
  });
  return taken;
}

}  // namespace app
