#include "ui/lifecycle.h"

#include <cerrno>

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

std::string read_error_text(const game::ReadError& e) {
  const std::string file = "「" + shown_path(e.file) + "」";
  switch (e.why) {
    case game::ReadError::Why::missing:
      return "ファイル" + file + "が見つかりません。";
    case game::ReadError::Why::unreadable:
      return "ファイル" + file + "を読み込めませんでした。";
    case game::ReadError::Why::malformed_number:
    default:
      return "ファイル" + file + "の" + text::dec(e.line) + "行目の数字が読めませんでした。";
  }
}

std::string write_error_reason(int code) {
  switch (code) {
    case ENOSPC:
    case EDQUOT:
      return "ディスクの空きが足りません";
    case EROFS:
    case EACCES:
    case EPERM:
      return "書き込みが許されていない場所です";
    case EFBIG:
      return "ファイルが大きすぎます";
    case EIO:
      return "読み書きのエラーが起きました";
    default:
      return "エラー番号 " + text::dec(code);
  }
}

}  // namespace

bool load_picture(Game& g, Component& picture, const std::string& file) {
  return picture.canvas().load_bitmap(g.cg_path(file));
}

platform::Canvas& drawing_canvas(Component& picture) {
  if (picture.canvas().empty()) picture.canvas().resize(picture.width(), picture.height());
  return picture.canvas();
}

bool load_game(Game& g) {
  const std::string path = platform::save_location(g.host.program_dir()).read_from();
  platform::FileError fe;
  auto bytes = platform::read_file(path, &fe);
  std::optional<game::ReadError> err;
  if (!bytes) {
    if (fe.code == ENOENT) {
      // No save yet: a new hero, and the close writes the first save.
      game::new_game_values(g.my, [&](int n) { return g.random(n); });
    } else {
      err = game::ReadError{path, 0, game::ReadError::Why::unreadable};
    }
  } else {
    err = game::parse_save(*bytes, g.my);
    if (err) err->file = path;
  }
  if (!err) err = game::load_tables(g.host.program_dir() + "/dat", g.tables);
  if (!err) return true;

  g.save_blocked = true;
  g.host.error(read_error_text(*err) + "\r" +
               "セーブデータを守るため、今回はゲームを閉じても保存しません。");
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

bool FormClose(Game& g) {
  if (g.save_blocked) return true;
  const std::string path = platform::save_location(g.host.program_dir()).file;
  if (auto err = platform::write_file_atomic(path, game::serialize_save(g.my))) {
    g.host.error("セーブファイル「" + shown_path(path) + "」に書き込めませんでした（" +
                 write_error_reason(err->code) + "）。\r前のセーブはそのまま残っています。" +
                 "もう一度閉じると、また保存します。");
    return false;
  }
  return true;
}

void Timer5Timer(Game& g) { g.my.play_ticks += 1; }

}  // namespace ui
