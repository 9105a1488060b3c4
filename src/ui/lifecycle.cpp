#include "ui/lifecycle.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "game/backups.h"
#include "game/save.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "text/cp932.h"
#include "ui/sound.h"

namespace ui {

namespace {

// A path as the player can read it in a code page 932 box.
std::string shown_path(const std::string& path) {
  std::string out;
  return text::from_utf8(path, out) ? out : path;
}

std::string system_reason(int code) {
  switch (code) {
    case EACCES:
    case EPERM:
      return "読み込みが許されていません";
    case EIO:
      return "読み書きのエラーが起きました";
    case ELOOP:
      return "リンクがたどれません";
    default:
      // The system's own words (plain ASCII in this locale) beside the number.
      return "エラー番号 " + text::dec(code) + "：" + std::strerror(code);
  }
}

std::string read_error_text(const game::ReadError& e) {
  const std::string file = "「" + shown_path(e.file) + "」";
  switch (e.why) {
    case game::ReadError::Why::missing:
      return "ファイル" + file + "が見つかりません。";
    case game::ReadError::Why::unreadable:
      return "ファイル" + file + "を読み込めませんでした（" + system_reason(e.code) + "）。";
    case game::ReadError::Why::not_regular:
      return "ファイル" + file + "はふつうのファイルではないので、読み込みません。";
    case game::ReadError::Why::too_large:
      return "ファイル" + file + "は大きすぎるので、読み込みません（" + text::dec(platform::max_text_file) +
             "バイトまで）。";
    case game::ReadError::Why::cut_short:
      return "ファイル" + file + "は" + (e.line == 0 ? std::string("空です") : text::dec(e.line) + "行目で切れています") +
             "（セーブは" + text::dec(game::save_lines) + "行です）。";
    case game::ReadError::Why::not_whole:
      return "ファイル" + file + "の" + text::dec(e.line) + "行目がセーブの形になっていません。";
    case game::ReadError::Why::malformed_number:
    default:
      return "ファイル" + file + "の" + text::dec(e.line) + "行目の数字が読めませんでした。";
  }
}

std::string write_error_reason(const platform::FileError& e) {
  if (e.kind == platform::FileError::Kind::not_regular) return "ふつうのファイルではありません";
  if (e.code == ENAMETOOLONG) return "名前が長すぎます";
  switch (e.code) {
    case ENOSPC:
    case EDQUOT:
      return "ディスクの空きが足りません";
    case EROFS:
    case EACCES:
    case EPERM:
      return "書き込みが許されていません";
    case EFBIG:
      return "ファイルが大きすぎます";
    case EIO:
      return "読み書きのエラーが起きました";
    default:
      return "エラー番号 " + text::dec(e.code) + "：" + std::strerror(e.code);
  }
}

std::string two_digits(int n) { return (n < 10 ? "0" : "") + text::dec(n); }

// The local date and time a file was last written, as the player reads a date.
std::string shown_date(const std::string& path) {
  auto t = platform::modified_time(path);
  std::tm tm{};
  if (!t || !localtime_r(&*t, &tm)) return "日付不明";
  return text::dec(tm.tm_year + 1900) + "年" + text::dec(tm.tm_mon + 1) + "月" + text::dec(tm.tm_mday) +
         "日 " + two_digits(tm.tm_hour) + ":" + two_digits(tm.tm_min);
}

constexpr const char* kProtected = "セーブデータを守るため、今回はゲームを閉じても保存しません。";

}  // namespace

namespace {
std::string save_file(const Game& g) {
  return g.save_file.empty() ? platform::save_location(g.host.program_dir()).file : g.save_file;
}
}  // namespace

bool load_picture(Game& g, Component& picture, const std::string& file) {
  // Read ahead during the start when it can be (start_picture_files), else read here.
  return picture.canvas().load_bitmap(g.cg_path(file));
}

const std::vector<std::string>& start_picture_files() {
  // The window's icon first, then in the order start_placement loads them.
  static const std::vector<std::string> files = {
      "icon.bmp", "map.bmp", "unit19.bmp", "char-1.bmp", "jau.bmp",   "f.bmp",   "room.bmp", "o1.bmp",
      "o2.bmp",   "o3.bmp",  "o4.bmp",     "o5.bmp",     "o6.bmp",    "title.bmp", "hero.bmp"};
  return files;
}

platform::Canvas& drawing_canvas(Component& picture) {
  if (picture.canvas().empty()) picture.canvas().resize(picture.width(), picture.height());
  return picture.canvas();
}

namespace {

// Takes the save's lock. False when the start must stop there: another game plays on this save,
// or none can be had and the player does not play without saving (a run nobody can ask, never).
bool lock_save(Game& g) {
  switch (g.lock.acquire_for(g.save_file)) {
    case platform::FolderLock::Result::locked:
      return true;
    case platform::FolderLock::Result::held_elsewhere:
      // The other game writes this save when it closes; this one must neither read nor write it.
      g.already_running = g.end_at_start = true;
      g.save_blocked = true;
      g.host.error(
          "ルミナクル３はもう起動しています。\r同じセーブデータで二つのゲームを同時に遊ぶことはできません。");
      return false;
    case platform::FolderLock::Result::unavailable:
      break;
  }
  // Without the lock a second game could write over this one's save: this run never saves.
  g.save_blocked = true;
  const platform::FileError& failure = g.lock.failure();
  // A folder, FIFO or link where the lock file belongs: say what is in the way.
  const bool in_the_way = failure.kind == platform::FileError::Kind::not_regular || failure.code == EISDIR ||
                          failure.code == ELOOP;
  const std::string why = "セーブデータ「" + shown_path(g.save_file) + "」を守るための鍵が作れません（" +
                          (in_the_way ? std::string("鍵のファイル「.lock」の場所にふつうのファイルではないものがあります")
                                      : write_error_reason(failure)) +
                          "）。";
  if (!g.ask_to_play_unsaved) {
    g.host.error(why + "\r" + kProtected);
  } else if (g.host.confirm(why + "\rこのままではセーブできません。保存せずに遊びますか？")) {
    return true;
  }
  g.end_at_start = true;
  return false;
}

}  // namespace

bool load_game(Game& g) {
  // The tables lie in the data folder; the save where save_location puts it (beside them when
  // that folder is writable, else in the player's data folder), and the lock beside the save.
  const std::string dat = g.host.program_dir() + "/dat";
  const platform::SaveLocation where = platform::save_location(g.host.program_dir());
  g.save_file = where.file;
  if (!lock_save(g)) return false;
  const std::string path = where.read_from();
  if (g.lock.held()) {
    // Whatever a killed save left behind: with the lock held, no save of ours is running.
    platform::sweep_temporaries(where.file);
    for (const std::string& bak : game::backup_paths(where.file)) platform::sweep_temporaries(bak);
  }

  platform::FileError fe;
  auto bytes = platform::read_file(path, &fe);
  std::optional<game::ReadError> err;
  if (bytes) {
    err = game::read_save(*bytes, g.my);
    if (err) err->file = path;
  } else {
    err = game::file_read_error(path, fe.code, fe.kind == platform::FileError::Kind::not_regular,
                                fe.kind == platform::FileError::Kind::too_large);
  }
  if (err) {
    const bool missing = err->why == game::ReadError::Why::missing;
    if (auto backup = game::newest_whole_backup(where.file)) {
      const std::string offer =
          read_error_text(*err) + "\r" + "バックアップ（" + shown_date(backup->path) + "のセーブ）があります。" +
          "\r「いいえ」を選ぶと、" +
          (missing ? std::string("新しい主人公で始めます。") : std::string(kProtected)) +
          "\rバックアップから続けますか？";
      if (g.host.confirm(offer)) {
        g.my = backup->my;
        err.reset();
      } else if (!missing) {
        g.save_blocked = true;
        return false;  // the question told why already
      }
    }
    if (err && missing) {
      // No save yet: a new hero, and the close writes the first save.
      game::new_game_values(g.my, [&](int n) { return g.random(n); });
      err.reset();
    }
  }
  if (!err) err = game::load_tables(dat, g.tables);
  if (!err) return true;

  g.save_blocked = true;
  g.host.error(read_error_text(*err) + "\r" + kProtected);
  return false;
}

void FormCreate(Game& g) {
  g.host.open_wave("1.wav");
  g.my.hero_name.clear();
  g.my.money = 0;
  g.my.hero_state = 0;
  if (!load_game(g)) return;
  g.my.money += 100;
  start_placement(g);
}

void start_placement(Game& g) {
  Form& f = g.form;
  for (Component* p : {&f.end_box, &f.help_box, &f.star_box, &f.start_box}) p->move_to(0, 0);
  f.item_box.move_to(360, 0);
  for (Component* p : {&f.yado_box, &f.dougu_box, &f.card_box, &f.ken_box, &f.toy_box, &f.my_box})
    p->move_to(156, 0);

  // Seven groups, each guarded on its own: a missing picture skips the rest of its group.
  auto group = [&](std::initializer_list<std::pair<Component*, const char*>> loads) {
    for (auto [c, file] : loads)
      if (!load_picture(g, *c, file)) return;
  };
  group({{&f.cg, "map.bmp"}, {&f.cg_bak, "map.bmp"}});
  group({{&f.bak, "unit19.bmp"},
         {&f.bak2, "unit19.bmp"},
         {&f.bak3, "unit19.bmp"},
         {&f.bak4, "unit19.bmp"},
         {&f.bak5, "char-1.bmp"},
         {&f.jau_cg, "jau.bmp"}});
  group({{&f.bakmap, "map.bmp"}});
  group({{&f.f_bak, "f.bmp"}});
  group({{&f.cg_f, "map.bmp"}});
  group({{&f.room, "room.bmp"}});
  {
    static const char* const star_figures[6] = {"o1.bmp", "o2.bmp", "o3.bmp", "o4.bmp", "o5.bmp", "o6.bmp"};
    bool ok = true;
    for (int i = 1; i <= 10 && ok; ++i) ok = load_picture(g, f.image(i), "unit19.bmp");
    for (int i = 0; i < 6 && ok; ++i) ok = load_picture(g, f.image(11 + i), star_figures[i]);
    if (ok) load_picture(g, f.end_cg, "title.bmp");
  }
  // The hero's portrait of the ending belongs to the window itself.
  load_picture(g, f.Image17, "hero.bmp");

  drawing_canvas(f.cg_f).fill_rect(0, 0, 160, 160, platform::colors::teal);
  f.cg_f.set_width(160);
  f.cg_f.set_height(160);

  for (int k = 1; k <= 10; ++k)
    drawing_canvas(f.image(k)).copy_rect(0, 0, 64, 64, f.f_bak.canvas(), 64 * (k - 1), 0, 64 * k, 64);

  f.mark.move_to(-100, -100);
  f.mark2.move_to(-100, -100);
  // The original grew its frame to 399 pixels here to hide what lies below the client area;
  // our client area is fixed at 368, which hides the same.
}

void new_game(Game& g) {
  play_sound(g, "1.wav");
  game::new_game_values(g.my, [&](int n) { return g.random(n); });
  g.form.start_box.set_visible(false);
  g.form.map_box.set_visible(true);
}

void continue_game(Game& g) {
  play_sound(g, "1.wav");
  g.form.start_box.set_visible(false);
  g.form.map_box.set_visible(true);
}

std::optional<std::string> save_game(Game& g) {
  if (g.save_blocked) return std::nullopt;
  const std::string path = save_file(g);
  // The save on disk becomes the newest backup first, when it is a whole save (not one this run
  // could not read and the player chose to replace from a backup). A backup that cannot be
  // written leaves the older backups whole, and the save goes on.
  if (auto old = platform::read_file(path)) game::keep_backup(path, *old);
  if (auto err = platform::write_file_atomic(path, game::serialize_save(g.my))) {
    const std::string reason = "（" + write_error_reason(*err) + "）。";
    if (err->what == "sync folder")
      return "セーブファイル「" + shown_path(path) + "」を書きましたが、ディスクに残ったか確かめられませんでした" +
             reason;
    return "セーブファイル「" + shown_path(path) + "」に書き込めませんでした" + reason +
           "\r前のセーブはそのまま残っています。";
  }
  return std::nullopt;
}

bool FormClose(Game& g) {
  auto why = save_game(g);
  if (!why) return true;
  if (g.unattended_close) {
    g.host.note(*why + "保存せずに終了します。");
    g.ended_unsaved = true;
    return true;
  }
  // The player is never trapped: Yes ends without saving, No goes back to the game.
  return g.host.confirm(
      *why + "\r「いいえ」でゲームに戻り、次に閉じるときにもう一度保存します。\r保存せずに終了しますか？");
}

void Timer5Timer(Game& g) { g.my.play_ticks += 1; }

}  // namespace ui
