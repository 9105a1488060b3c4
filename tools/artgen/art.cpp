/*
 * Turns a directory of text drawings into finished images. render_all reads the palette, gathers
 * picture and macro blocks from the .art files, expands the macros and then asks one Renderer for
 * the pictures by name. The Renderer runs a picture's lines as commands that either change a State
 * or draw on its current layer; a shape becomes a Mask, paint_mask shades it onto that layer, and
 * the layers are merged at the end. Results are cached, so a stamp can render its source on
 * demand. Input errors are thrown as Failure. The palette and blocks must stay in place while the
 * Renderer is in use.
 */
#include "art.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

namespace artgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// Colours

// Five shades of one hue, darkest first: 0 edge, 1 shadow, 2 base, 3 light, 4 highlight.
struct Ramp {
  std::array<std::uint32_t, 5> c{};
};

// A colour as a drawing command names it: a ramp with a chosen base shade, or one flat colour.
struct Paint {
  // Set for the words none and clear: fill, shapes and grids then erase pixels instead of
  // colouring them.
  bool clear = false;
  // Borrowed from Palette::ramps, so the Palette must outlive the Paint. Null means the colour is
  // in flat.
  const Ramp* ramp = nullptr;
  int base = 2;
  std::uint32_t flat = 0;

  // Steps d shades lighter or, if negative, darker than the base and stops at the ends of the
  // ramp: base 3 with d = 2 gives shade 4, not 5. A flat colour ignores d, so a shape painted with
  // one shows no shadow or light bands.
  std::uint32_t shade(int d) const {
    if (!ramp) return flat;
    return ramp->c[static_cast<size_t>(std::clamp(base + d, 0, 4))];
  }
  // On a ramp the edge is two shades below the base, stopping at 0: base 4 gives shade 2, base 1
  // gives shade 0.
  std::uint32_t edge() const {
    if (!ramp) {
      // A flat colour's edge is the same colour at half brightness.
      std::uint32_t r = (flat >> 16) & 255, g = (flat >> 8) & 255, b = flat & 255;
      return ((r / 2) << 16) | ((g / 2) << 8) | (b / 2);
    }
    return ramp->c[static_cast<size_t>(std::max(0, base - 2))];
  }
};

struct Palette {
  // Paints keep raw pointers to these ramps; owning them through unique_ptr keeps their addresses
  // fixed when the Palette itself is moved.
  std::map<std::string, std::unique_ptr<Ramp>> ramps;
  std::map<std::string, std::uint32_t> colors;
  std::map<char, std::string> keys;  // grid characters every picture knows
};

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Where {
  std::string file;
  int line = 0;
  // Marked noreturn so that functions such as resolve_paint may end in a call to fail without
  // returning a value.
  [[noreturn]] void fail(const std::string& what) const {
    throw Failure(file + ":" + std::to_string(line) + ": " + what);
  }
};

// Accepts six hex digits with or without a leading #. The digits are checked before std::stoul
// sees them, so bad text gives false instead of an exception, and out is left untouched.
bool parse_hex(const std::string& s, std::uint32_t& out) {
  std::string h = s;
  if (!h.empty() && h[0] == '#') h.erase(0, 1);
  if (h.size() != 6) return false;
  for (char ch : h)
    if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
  out = static_cast<std::uint32_t>(std::stoul(h, nullptr, 16));
  return true;
}

// Turns a colour word into a Paint. "none" and "clear" erase, "#RRGGBB" is flat, "name" is a ramp
// at shade 2 and "name.3" the same ramp at shade 3. Ramps are looked up before single colours, so
// a ramp hides a colour of the same name.
Paint resolve_paint(const Palette& pal, const std::string& tok, const Where& at) {
  Paint p;
  if (tok == "none" || tok == "clear") {
    p.clear = true;
    return p;
  }
  if (!tok.empty() && tok[0] == '#') {
    if (!parse_hex(tok, p.flat)) at.fail("bad colour " + tok);
    return p;
  }
  std::string name = tok;
  int base = 2;
  if (auto dot = tok.find('.'); dot != std::string::npos) {
    name = tok.substr(0, dot);
    std::string n = tok.substr(dot + 1);
    if (n.size() != 1 || n[0] < '0' || n[0] > '4') at.fail("bad shade in " + tok);
    base = n[0] - '0';
  }
  if (auto r = pal.ramps.find(name); r != pal.ramps.end()) {
    p.ramp = r->second.get();
    p.base = base;
    return p;
  }
  if (auto c = pal.colors.find(name); c != pal.colors.end()) {
    // A single colour has nothing to step through, so a suffix other than the default .2 is an
    // error.
    if (base != 2) at.fail("colour " + name + " has no shades");
    p.flat = c->second;
    return p;
  }
  at.fail("unknown colour " + tok);
}

// ---------------------------------------------------------------------------
// Text

std::vector<std::string> split_words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) {
    std::uint32_t dummy;
    // "#" followed by a colour is a colour; any other "#" starts a comment.
    if (w[0] == '#' && !parse_hex(w, dummy)) break;
    out.push_back(w);
  }
  return out;
}

// The whole word must be used up by strtod: "12" and "-0.5" pass, "12px" does not. split_args
// relies on this to tell values from options.
bool is_number(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size();
}

double to_number(const std::string& s, const Where& at) {
  if (!is_number(s)) at.fail("expected a number, got " + s);
  return std::strtod(s.c_str(), nullptr);
}

struct Point {
  double x = 0, y = 0;
};

// Splits at the first comma, so "1,2,3" fails because "2,3" is not a number.
Point to_point(const std::string& s, const Where& at) {
  auto comma = s.find(',');
  if (comma == std::string::npos) at.fail("expected x,y, got " + s);
  return {to_number(s.substr(0, comma), at), to_number(s.substr(comma + 1), at)};
}

// ---------------------------------------------------------------------------
// Masks. A shape is rasterised by testing pixel centres, over the canvas and a margin
// around it, so shapes running off the edge still shade as the whole shape would.

constexpr int kMargin = 12;

// One byte per pixel, row by row, with canvas pixel (0,0) stored kMargin rows down and kMargin
// columns in. Coordinates passed to the methods are canvas coordinates and may be negative.
struct Mask {
  int w = 0, h = 0;  // of the canvas; the mask covers (-kMargin..w+kMargin) likewise in y
  std::vector<std::uint8_t> m;
  Mask(int cw, int ch) : w(cw), h(ch), m(static_cast<size_t>(cw + 2 * kMargin) * (ch + 2 * kMargin), 0) {}
  int stride() const { return w + 2 * kMargin; }
  // Outside the margin the answer is false, which callers read as outside the shape. This lets
  // paint_mask probe neighbours without checking bounds itself.
  bool get(int x, int y) const {
    if (x < -kMargin || y < -kMargin || x >= w + kMargin || y >= h + kMargin) return false;
    return m[static_cast<size_t>(y + kMargin) * stride() + (x + kMargin)] != 0;
  }
  void set(int x, int y) {
    if (x < -kMargin || y < -kMargin || x >= w + kMargin || y >= h + kMargin) return;
    m[static_cast<size_t>(y + kMargin) * stride() + (x + kMargin)] = 1;
  }
  // Tests the pixels whose centres lie in the box (x0,y0)-(x1,y1), which holds the shape.
  template <class F>
  void fill(double x0, double y0, double x1, double y1, F inside) {
    // The range is one pixel wider than the rounded box on each side and then cut to the mask, so
    // a shape far off the canvas costs little and cannot write outside m.
    int ya = std::max(-kMargin, static_cast<int>(std::floor(y0)) - 1);
    int yb = std::min(h + kMargin - 1, static_cast<int>(std::ceil(y1)) + 1);
    int xa = std::max(-kMargin, static_cast<int>(std::floor(x0)) - 1);
    int xb = std::min(w + kMargin - 1, static_cast<int>(std::ceil(x1)) + 1);
    for (int y = ya; y <= yb; ++y)
      for (int x = xa; x <= xb; ++x)
        if (inside(x + 0.5, y + 0.5)) set(x, y);
  }
  // Adds the mirror image about the canvas's vertical centre line.
  void mirror_in() {
    // The margin is mirrored as well: on a canvas 16 wide, column 3 goes to 12 and margin column
    // -12 goes to 27, the last column of the other margin. Shading near the border therefore sees
    // the whole mirrored shape.
    Mask copy = *this;
    for (int y = -kMargin; y < h + kMargin; ++y)
      for (int x = -kMargin; x < w + kMargin; ++x)
        if (copy.get(x, y)) set(w - 1 - x, y);
  }
  bool any() const { return std::find(m.begin(), m.end(), 1) != m.end(); }
  // Gives the inclusive box of the set pixels. An empty mask leaves the box inverted, with x0 far
  // above x1, so a size computed from it is a large negative number; in draw_command that switches
  // edge and shading off.
  void bounds(int& x0, int& y0, int& x1, int& y1) const {
    x0 = y0 = 1 << 20;
    x1 = y1 = -(1 << 20);
    for (int y = -kMargin; y < h + kMargin; ++y)
      for (int x = -kMargin; x < w + kMargin; ++x)
        if (get(x, y)) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
  }
};

// One side of the box around some points: which 0 = min / 1 = max, axis 0 = x / 1 = y.
double box(const std::vector<Point>& pts, int axis, int which) {
  // Needs at least one point; poly and line check their point counts before they call this.
  double v = axis ? pts[0].y : pts[0].x;
  for (const Point& p : pts) {
    double c = axis ? p.y : p.x;
    v = which ? std::max(v, c) : std::min(v, c);
  }
  return v;
}

// Distance from p to the segment, not to the endless line: t is where p projects onto a-b, and
// clamping it to 0..1 makes the nearest end count beyond the ends. That gives drawn lines round
// caps and round joints. When a equals b, t is 0 and the result is the distance to that point.
double seg_dist(Point p, Point a, Point b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  double t = len2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
  t = std::clamp(t, 0.0, 1.0);
  double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

// Even-odd rule: a ray runs from the point towards larger x and each side it crosses flips the
// answer, so areas a polygon covers twice become holes. Comparing with > on both ends counts a
// shared corner once and skips horizontal sides, which also keeps the division away from zero.
bool in_polygon(const std::vector<Point>& poly, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point& a = poly[i];
    const Point& b = poly[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// A small deterministic generator for blobs and scattered dots.
struct Lcg {
  // The whole state is this one word, so a seed in a drawing gives the same sequence on each run.
  // Changing a constant here changes the blobs and dots of existing drawings.
  std::uint32_t s;
  explicit Lcg(std::uint32_t seed) : s(seed * 2654435761u + 12345u) {}
  std::uint32_t next() {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
  }
  // Sixteen bits over 65536, so the result is at least 0 and less than 1.
  double unit() { return (next() & 0xFFFF) / 65536.0; }
};

// ---------------------------------------------------------------------------
// Layers and pictures

struct Layer {
  // Colours plus one flag per pixel that says whether the layer covers it. put and clear ignore
  // positions off the canvas, so drawing code may run past the border.
  Image img;
  std::vector<std::uint8_t> a;
  Layer(int w, int h, bool opaque) : img(w, h), a(static_cast<size_t>(w) * h, opaque ? 1 : 0) {}
  void put(int x, int y, std::uint32_t c) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    img.at(x, y) = c;
    a[static_cast<size_t>(y) * img.width + x] = 1;
  }
  // Resets the flag and leaves the colour in img, so readers must ask opaque() before using a
  // pixel of fig or fx.
  void clear(int x, int y) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    a[static_cast<size_t>(y) * img.width + x] = 0;
  }
  bool opaque(int x, int y) const {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return false;
    return a[static_cast<size_t>(y) * img.width + x] != 0;
  }
};

struct Options {
  bool flat = false, noedge = false, sym = false, cut = false, clip = false, shine = false, dither = false;
  bool join = false;  // no edge against what is already drawn: the shape merges into it
  bool half = false;  // every other pixel only, a checkerboard: a glow or a veil
  int shadow = -1, light = -1;  // band widths; -1 = chosen from the shape's size
  double angle = 0;             // degrees, for ellipses and rectangles
  bool has_edge_paint = false;
  std::string edge_paint;
};

struct Line {
  std::string file;
  int number = 0;
  std::string text;
};

struct Block {
  std::string name, file;
  int line = 0;
  int w = 0, h = 0;
  std::vector<Line> lines;
};

class Renderer {
 public:
  Renderer(const Palette& pal, const std::vector<Block>& blocks) : pal_(pal), blocks_(blocks) {}

  // Returns the finished picture, rendering it on first request. Stamps come back here through
  // render, so sources are finished before the pictures that use them, whatever their order in the
  // files. The reference stays valid as more pictures are added, because std::map does not move
  // its elements.
  const Picture& get(const std::string& name, const Where& from) {
    if (auto it = done_.find(name); it != done_.end()) return it->second;
    auto b = std::find_if(blocks_.begin(), blocks_.end(), [&](const Block& x) { return x.name == name; });
    if (b == blocks_.end()) from.fail("no picture named " + name);
    // If A stamps B and B stamps A, the second request for A finds it still busy and fails at the
    // stamp line in B; without this check the recursion would not end.
    if (busy_.count(name)) from.fail("picture " + name + " stamps itself");
    busy_.insert(name);
    Picture p = render(*b);
    busy_.erase(name);
    return done_.emplace(name, std::move(p)).first->second;
  }

 private:
  struct State {
    int w, h;
    Layer bg, fig, fx;
    // Points at one of the three layers inside this same object, so a State must not be copied or
    // moved: the pointer would still lead to the old one.
    Layer* cur;
    Paint outline;
    bool has_outline = true;
    double ox = 0, oy = 0;  // "origin": added to every position, so a macro can draw anywhere
    std::map<char, Paint> keys;
    State(int cw, int ch) : w(cw), h(ch), bg(cw, ch, true), fig(cw, ch, false), fx(cw, ch, false), cur(&fig) {}
  };

  // Runs the lines in order and merges the layers afterwards. layer, origin and key act on the
  // lines that follow them, while outline, scale, crop and show are used after the last line, so
  // for these the last value given counts for the whole picture.
  Picture render(const Block& b) {
    Picture pic;
    pic.name = b.name;
    // "20-units.art" is the section "units": the number only orders the files.
    pic.section = std::filesystem::path(b.file).stem().string();
    if (auto dash = pic.section.find('-');
        dash != std::string::npos && dash > 0 &&
        pic.section.find_first_not_of("0123456789") == dash)
      pic.section.erase(0, dash + 1);
    State st(b.w, b.h);
    Where at{b.file, b.line};
    // This runs before a line of the picture is read, so the palette must define "ink" even for
    // pictures that switch the outline off.
    st.outline = resolve_paint(pal_, "ink", at);
    // Each picture starts from its own copy of the palette's keys, so a key command does not carry
    // over to the next picture.
    for (auto& [ch, tok] : pal_.keys) st.keys[ch] = resolve_paint(pal_, tok, at);
    int scale = 1, crop_w = 0, crop_h = 0;

    for (size_t i = 0; i < b.lines.size(); ++i) {
      at.file = b.lines[i].file;
      at.line = b.lines[i].number;
      auto words = split_words(b.lines[i].text);
      if (words.empty()) continue;
      const std::string& cmd = words[0];
      if (cmd == "part") {
        pic.is_file = false;
      } else if (cmd == "show") {
        need(words, 3, at);
        pic.show_width = static_cast<int>(to_number(words[1], at));
        pic.show_height = static_cast<int>(to_number(words[2], at));
      } else if (cmd == "scale") {
        need(words, 2, at);
        scale = static_cast<int>(to_number(words[1], at));
        if (scale < 1 || scale > 8) at.fail("scale out of range");
      } else if (cmd == "crop") {
        need(words, 3, at);
        crop_w = static_cast<int>(to_number(words[1], at));
        crop_h = static_cast<int>(to_number(words[2], at));
      } else if (cmd == "layer") {
        need(words, 2, at);
        if (words[1] == "bg") st.cur = &st.bg;
        else if (words[1] == "fig") st.cur = &st.fig;
        else if (words[1] == "fx") st.cur = &st.fx;
        else at.fail("unknown layer " + words[1]);
      } else if (cmd == "outline") {
        need(words, 2, at);
        Paint p = resolve_paint(pal_, words[1], at);
        st.has_outline = !p.clear;
        st.outline = p;
      } else if (cmd == "origin") {
        need(words, 3, at);
        st.ox = to_number(words[1], at);
        st.oy = to_number(words[2], at);
      } else if (cmd == "key") {
        need(words, 3, at);
        if (words[1].size() != 1) at.fail("a key is one character");
        st.keys[words[1][0]] = resolve_paint(pal_, words[2], at);
      } else if (cmd == "grid") {
        // Rows are taken from the raw text, not from split_words, so # and spaces inside a row
        // remain grid characters. Blanks around a row are trimmed, which means empty cells at the
        // left must be written as dots. A blank line still counts as a row and moves the following
        // rows down.
        std::vector<std::string> rows;
        size_t j = i + 1;
        for (; j < b.lines.size(); ++j) {
          std::string t = b.lines[j].text;
          t.erase(0, t.find_first_not_of(" \t"));
          t.erase(t.find_last_not_of(" \t\r") + 1);
          if (t == "end") break;
          rows.push_back(t);
        }
        if (j == b.lines.size()) at.fail("grid without end");
        draw_grid(st, words, rows, at);
        // Continues at the "end" line, which the loop's own increment then steps over, so the rows
        // are not run as commands.
        i = j;
      } else if (cmd == "stamp") {
        need(words, 4, at);
        // The source arrives merged, scaled and cropped, and its whole rectangle is copied,
        // background included. On the figure layer the silhouette therefore follows that
        // rectangle.
        const Picture& src = get(words[1], at);
        int ox = static_cast<int>(to_number(words[2], at)), oy = static_cast<int>(to_number(words[3], at));
        for (int y = 0; y < src.image.height; ++y)
          for (int x = 0; x < src.image.width; ++x) st.cur->put(ox + x, oy + y, src.image.at(x, y));
      } else {
        draw_command(st, words, at);
      }
    }

    // Silhouette: a line of ink around everything on the figure layer, so a creature
    // reads on any background and at any stretch.
    Image out = st.bg.img;
    // Ink goes on uncovered pixels that touch the figure on one of four sides, so the line lies
    // outside the figure and takes nothing from it. It is written before fig and fx are laid over
    // the background, so effects can cover it.
    if (st.has_outline) {
      std::uint32_t ink = st.outline.shade(0);
      for (int y = 0; y < st.h; ++y)
        for (int x = 0; x < st.w; ++x)
          if (!st.fig.opaque(x, y) && (st.fig.opaque(x - 1, y) || st.fig.opaque(x + 1, y) ||
                                       st.fig.opaque(x, y - 1) || st.fig.opaque(x, y + 1)))
            out.at(x, y) = ink;
    }
    for (const Layer* l : {&st.fig, &st.fx})
      for (int y = 0; y < st.h; ++y)
        for (int x = 0; x < st.w; ++x)
          if (l->opaque(x, y)) out.at(x, y) = l->img.at(x, y);

    // Enlarges by repeating pixels, which keeps them sharp. It comes before the crop, so crop
    // sizes count enlarged pixels: 16 pixels at scale 4 make 64, which crop can cut to 60.
    if (scale > 1) {
      Image big(out.width * scale, out.height * scale);
      for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x) big.at(x, y) = out.at(x / scale, y / scale);
      out = std::move(big);
    }
    // Keeps the top left corner of the picture.
    if (crop_w > 0) {
      if (crop_w > out.width || crop_h > out.height) at.fail("crop larger than the picture");
      Image c(crop_w, crop_h);
      for (int y = 0; y < crop_h; ++y)
        for (int x = 0; x < crop_w; ++x) c.at(x, y) = out.at(x, y);
      out = std::move(c);
    }
    // Without a show command the display size is that of the final image, after scaling and
    // cropping.
    if (pic.show_width == 0) pic.show_width = out.width, pic.show_height = out.height;
    pic.image = std::move(out);
    return pic;
  }

  // n counts the command word itself, so the message reports n - 1 values.
  static void need(const std::vector<std::string>& w, size_t n, const Where& at) {
    if (w.size() < n) at.fail(w[0] + " needs " + std::to_string(n - 1) + " values");
  }

  // Splits the words after the command into numbers/points and options.
  static void split_args(const std::vector<std::string>& w, size_t from, std::vector<std::string>& args,
                         Options& o, const Where& at) {
    // A word that is a number or contains a comma is a value, and the rest must be known options.
    // Options may stand before, between or after the values, because the values keep their order
    // in args.
    for (size_t i = from; i < w.size(); ++i) {
      const std::string& t = w[i];
      if (is_number(t) || t.find(',') != std::string::npos) {
        args.push_back(t);
        continue;
      }
      std::string k = t, v;
      if (auto eq = t.find('='); eq != std::string::npos) k = t.substr(0, eq), v = t.substr(eq + 1);
      if (k == "flat") o.flat = true;
      else if (k == "noedge") o.noedge = true;
      else if (k == "sym") o.sym = true;
      else if (k == "cut") o.cut = true;
      else if (k == "clip") o.clip = true;
      else if (k == "shine") o.shine = true;
      else if (k == "join") o.join = true;
      else if (k == "half") o.half = true;
      else if (k == "dither") o.dither = true;
      else if (k == "s") o.shadow = static_cast<int>(to_number(v, at));
      else if (k == "l") o.light = static_cast<int>(to_number(v, at));
      else if (k == "a") o.angle = to_number(v, at);
      else if (k == "e") o.has_edge_paint = true, o.edge_paint = v;
      else at.fail("unknown option " + t);
    }
  }

  void draw_command(State& st, const std::vector<std::string>& w, const Where& at) {
    const std::string& cmd = w[0];
    if (cmd == "fill") {
      need(w, 2, at);
      Paint p = resolve_paint(pal_, w[1], at);
      for (int y = 0; y < st.h; ++y)
        for (int x = 0; x < st.w; ++x) p.clear ? st.cur->clear(x, y) : st.cur->put(x, y, p.shade(0));
      return;
    }
    if (cmd == "vbands" || cmd == "rbands") {
      draw_bands(st, w, at);
      return;
    }
    need(w, 2, at);
    Paint paint = resolve_paint(pal_, w[1], at);
    std::vector<std::string> a;
    Options o;
    split_args(w, 2, a, o, at);
    // Checks the index, so a command with too few values fails at its own line instead of reading
    // past the end. nx and ny add the origin and are meant for positions; sizes go through num.
    auto num = [&](size_t i) {
      if (i >= a.size()) at.fail(cmd + ": too few values");
      return to_number(a[i], at);
    };
    auto nx = [&](size_t i) { return num(i) + st.ox; };
    auto ny = [&](size_t i) { return num(i) + st.oy; };
    auto pt = [&](const std::string& t) {
      Point p = to_point(t, at);
      return Point{p.x + st.ox, p.y + st.oy};
    };
    Mask m(st.w, st.h);
    double small = 0;  // the shape's thickness, to choose its shading
    const double rad = o.angle * kPi / 180.0, ca = std::cos(rad), sa = std::sin(rad);

    if (cmd == "ellipse" || cmd == "circle") {
      double cx = nx(0), cy = ny(1), rx = num(2), ry = cmd == "circle" ? rx : num(3);
      double r = std::max(rx, ry);
      // The box uses the larger radius in both directions, so the ellipse fits at whatever angle.
      // The test turns the pixel back by that angle and then compares it with an upright ellipse.
      m.fill(cx - r, cy - r, cx + r, cy + r, [&](double x, double y) {
        double dx = x - cx, dy = y - cy;
        double u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
        return (u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0;
      });
      small = 2 * std::min(rx, ry);
    } else if (cmd == "rect" || cmd == "rrect") {
      double x0 = nx(0), y0 = ny(1), rw = num(2), rh = num(3), r = cmd == "rrect" ? num(4) : 0;
      double cx = x0 + rw / 2, cy = y0 + rh / 2, half = std::hypot(rw, rh) / 2;
      m.fill(cx - half, cy - half, cx + half, cy + half, [&](double x, double y) {
        double dx = x - cx, dy = y - cy;
        double u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
        // qx and qy measure how far the point lies beyond an inner rectangle that is r smaller on
        // each side; in a corner the distance to that rectangle must not exceed r. For 20 by 10
        // with r = 3 the inner half sizes are 7 and 2: offset (9, 4) gives 2 and 2, 8 <= 9,
        // inside; offset (9.5, 4.5) gives 2.5 and 2.5, 12.5 > 9, so the corner is rounded off.
        double qx = std::abs(u) - (rw / 2 - r), qy = std::abs(v) - (rh / 2 - r);
        if (qx <= 0 && qy <= 0) return std::abs(u) <= rw / 2 && std::abs(v) <= rh / 2;
        if (r <= 0) return qx <= 0 && qy <= 0;
        double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
        return ox * ox + oy * oy <= r * r;
      });
      small = std::min(rw, rh);
    } else if (cmd == "poly") {
      std::vector<Point> pts;
      for (auto& s : a) pts.push_back(pt(s));
      if (pts.size() < 3) at.fail("poly needs three points");
      m.fill(box(pts, 0, 0), box(pts, 1, 0), box(pts, 0, 1), box(pts, 1, 1),
             [&](double x, double y) { return in_polygon(pts, x, y); });
      int x0, y0, x1, y1;
      // A polygon has no radius or width to go by, so its thickness is taken from the pixels it
      // filled.
      m.bounds(x0, y0, x1, y1);
      small = std::min(x1 - x0 + 1, y1 - y0 + 1);
    } else if (cmd == "line") {
      double lw = num(0);
      std::vector<Point> pts;
      for (size_t i = 1; i < a.size(); ++i) pts.push_back(pt(a[i]));
      if (pts.size() < 2) at.fail("line needs two points");
      m.fill(box(pts, 0, 0) - lw, box(pts, 1, 0) - lw, box(pts, 0, 1) + lw, box(pts, 1, 1) + lw,
             [&](double x, double y) {
        for (size_t i = 0; i + 1 < pts.size(); ++i)
          if (seg_dist({x, y}, pts[i], pts[i + 1]) <= lw / 2) return true;
        return false;
      });
      small = lw;
    } else if (cmd == "star") {
      double cx = nx(0), cy = ny(1), ro = num(2), ri = num(3);
      int n = static_cast<int>(num(4));
      double rot = a.size() > 5 ? num(5) : 0;
      std::vector<Point> pts;
      // Outer and inner points alternate, 180 / n degrees apart: 36 degrees for n = 5. The -90
      // puts the first outer point straight up, since y grows downwards.
      for (int i = 0; i < 2 * n; ++i) {
        double ang = (rot - 90 + 180.0 * i / n) * kPi / 180.0;
        double r = i % 2 ? ri : ro;
        pts.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
      }
      m.fill(cx - ro, cy - ro, cx + ro, cy + ro, [&](double x, double y) { return in_polygon(pts, x, y); });
      small = 2 * ri;
    } else if (cmd == "blob") {
      double cx = nx(0), cy = ny(1), rx = num(2), ry = num(3), amp = num(4);
      Lcg g(static_cast<std::uint32_t>(num(5)));
      std::array<double, 6> ph{};
      for (double& p : ph) p = g.unit() * 2 * kPi;
      // The six waves can add at most amp * (1/2 + 1/3 + ... + 1/7), about 1.59 * amp, to the
      // radius, so a box of 1 + 2 * amp holds the blob for an amp of zero or more. Raising the
      // number of waves or their weights means widening this factor too.
      double gx = rx * (1 + 2 * amp), gy = ry * (1 + 2 * amp);
      m.fill(cx - gx, cy - gy, cx + gx, cy + gy, [&](double x, double y) {
        double dx = (x - cx) / rx, dy = (y - cy) / ry;
        double th = std::atan2(dy, dx), r = 1.0;
        for (int k = 0; k < 6; ++k) r += amp * std::sin((k + 2) * th + ph[static_cast<size_t>(k)]) / (k + 2);
        return dx * dx + dy * dy <= r * r;
      });
      small = 2 * std::min(rx, ry);
    } else if (cmd == "pix") {
      for (auto& s : a) {
        Point p = pt(s);
        // floor, not a plain cast, so that -0.5 lands in column -1 instead of column 0.
        m.set(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
      }
      o.flat = o.noedge = true;
    } else if (cmd == "dots") {
      Lcg g(static_cast<std::uint32_t>(num(0)));
      int count = static_cast<int>(num(1));
      double x0 = nx(2), y0 = ny(3), dw = num(4), dh = num(5);
      for (int i = 0; i < count; ++i) {
        // x is drawn before y in separate initialisers, which fixes the order of the two calls; as
        // arguments of one call their order would be up to the compiler and the pattern could
        // differ.
        int x = static_cast<int>(x0 + g.unit() * dw), y = static_cast<int>(y0 + g.unit() * dh);
        m.set(x, y);
      }
      o.flat = o.noedge = true;
    } else if (cmd == "sparkle") {
      int x = static_cast<int>(nx(0)), y = static_cast<int>(ny(1)), n = static_cast<int>(num(2));
      for (int i = -n; i <= n; ++i) m.set(x + i, y), m.set(x, y + i);
      o.flat = o.noedge = true;
    } else {
      at.fail("unknown command " + cmd);
    }
    // Mirroring the mask before painting makes both halves one shape: no edge is drawn where they
    // meet, and the light still falls from the upper left on both.
    if (o.sym) m.mirror_in();
    paint_mask(st, m, paint, o, small, at);
  }

  // Colours the mask's pixels on the current layer, or erases them for cut and clear paints. For a
  // pixel the edge goes first, then shadow, then light, then base, and shine may replace the last
  // three.
  void paint_mask(State& st, const Mask& m, const Paint& paint, const Options& o, double small, const Where& at) {
    Layer& L = *st.cur;
    if (o.cut || paint.clear) {
      for (int y = 0; y < st.h; ++y)
        for (int x = 0; x < st.w; ++x)
          if (m.get(x, y)) L.clear(x, y);
      return;
    }
    // Thin shapes would be nothing but edge, so below a thickness of 2.5 there is none, and below
    // 4.5 there is no shading either.
    const bool edge_on = !o.noedge && small >= 2.5;
    const bool shade_on = !o.flat && small >= 4.5;
    // A fifth of the thickness, from 1 to 4 pixels: 12 gives 2, 40 gives 4. The probe below looks
    // sw + 1 pixels away, so widths up to 11 stay inside the mask's margin; the same limit holds
    // for the light band.
    const int sw = o.shadow >= 0 ? o.shadow : std::clamp(static_cast<int>(small / 5), 1, 4);
    const int lw = o.light >= 0 ? o.light : (small >= 8 ? 1 : 0);
    std::uint32_t edge = paint.edge();
    if (o.has_edge_paint) edge = resolve_paint(pal_, o.edge_paint, at).shade(0);
    int bx0, by0, bx1, by1;
    m.bounds(bx0, by0, bx1, by1);
    // Centre of the shine spot, 32% across and 28% down the shape's box. The box includes parts in
    // the margin, so the spot does not shift when a shape is cut off by the canvas.
    const double sx = bx0 + 0.32 * (bx1 - bx0 + 1), sy = by0 + 0.28 * (by1 - by0 + 1);
    const double sr = std::max(1.0, 0.13 * std::min(bx1 - bx0 + 1, by1 - by0 + 1));

    for (int y = 0; y < st.h; ++y)
      for (int x = 0; x < st.w; ++x) {
        if (!m.get(x, y)) continue;
        if (o.clip && !L.opaque(x, y)) continue;
        // Uses canvas coordinates, so two half shapes drawn over each other fall on the same
        // squares of the checkerboard.
        if (o.half && ((x + y) & 1)) continue;
        std::uint32_t c = paint.shade(0);
        // With join, a neighbour already covered on this layer does not count as outside. The
        // layer is consulted just for pixels outside the mask, and this loop writes inside it, so
        // the result does not depend on the order of the loop.
        auto outside = [&](int qx, int qy) { return !m.get(qx, qy) && !(o.join && L.opaque(qx, qy)); };
        bool on_edge = edge_on && (outside(x - 1, y) || outside(x + 1, y) || outside(x, y - 1) || outside(x, y + 1));
        if (on_edge) {
          c = edge;
        } else if (shade_on) {
          // A pixel is in shadow if the shape ends within sw + 1 steps down and to the right, and
          // lit if it ends within lw + 1 steps up and to the left. For a square with columns 0..9
          // and sw = 2, x + 3 passes 9 from column 7 on; column 9 is edge, which leaves 7 and 8 in
          // shadow. Where both apply, shadow wins.
          if (!m.get(x + sw + 1, y + sw + 1)) c = paint.shade(-1);
          else if (lw > 0 && !m.get(x - lw - 1, y - lw - 1)) c = paint.shade(1);
          if (o.shine) {
            double dx = x + 0.5 - sx, dy = y + 0.5 - sy;
            if (dx * dx + dy * dy <= sr * sr) c = paint.shade(2);
          }
        }
        L.put(x, y, c);
      }
  }

  void draw_bands(State& st, const std::vector<std::string>& w, const Where& at) {
    // vbands y0 y1 C1 C2 ... : horizontal stripes from y0 to y1;
    // rbands cx cy r C1 C2 ... : rings from the centre out to r (the last colour beyond).
    const bool radial = w[0] == "rbands";
    size_t nums = radial ? 3 : 2;
    need(w, nums + 2, at);
    double p0 = to_number(w[1], at), p1 = to_number(w[2], at), p2 = radial ? to_number(w[3], at) : 0;
    std::vector<Paint> cols;
    bool dither = false;
    for (size_t i = nums + 1; i < w.size(); ++i) {
      if (w[i] == "dither") dither = true;
      else cols.push_back(resolve_paint(pal_, w[i], at));
    }
    if (cols.empty()) at.fail(w[0] + " needs colours");
    const int n = static_cast<int>(cols.size());
    for (int y = 0; y < st.h; ++y)
      for (int x = 0; x < st.w; ++x) {
        double t;
        if (radial) {
          double dx = x + 0.5 - p0, dy = y + 0.5 - p1;
          t = std::sqrt(dx * dx + dy * dy) / p2 * n;
        } else {
          // Rows outside y0..y1 keep what was there. A row that gets past this test also proves p1
          // > p0, so the division below is not by zero.
          if (y < p0 || y >= p1) continue;
          // Scales the position so that colour k covers k to k + 1. With stripes from 0 to 16 and
          // four colours, row 5 gives 5.5 / 16 * 4 = 1.375, the second colour.
          t = (y + 0.5 - p0) / (p1 - p0) * n;
        }
        // A checkerboard at each boundary softens the step without blurring the pixels.
        if (dither) t += ((x + y) & 1) ? 0.22 : -0.22;
        int k = std::clamp(static_cast<int>(std::floor(t)), 0, n - 1);
        st.cur->put(x, y, cols[static_cast<size_t>(k)].shade(0));
      }
  }

  // Paints one pixel per character, with flat colours and no edge or shading. Keys are looked up
  // as they stand now, so a key line must come before the grid that uses it.
  void draw_grid(State& st, const std::vector<std::string>& w, const std::vector<std::string>& rows,
                 const Where& at) {
    std::vector<std::string> a;
    Options o;
    split_args(w, 1, a, o, at);
    if (a.size() < 2) at.fail("grid needs x y");
    int gx = static_cast<int>(std::floor(to_number(a[0], at) + st.ox));
    int gy = static_cast<int>(std::floor(to_number(a[1], at) + st.oy));
    for (size_t ry = 0; ry < rows.size(); ++ry)
      for (size_t rx = 0; rx < rows[ry].size(); ++rx) {
        char ch = rows[ry][rx];
        if (ch == '.') continue;
        auto k = st.keys.find(ch);
        if (k == st.keys.end()) at.fail(std::string("grid character '") + ch + "' has no key");
        int x = gx + static_cast<int>(rx), y = gy + static_cast<int>(ry);
        // The second pass draws the mirrored pixel, and clip is tested for each of the two on its
        // own.
        for (int pass = 0; pass < (o.sym ? 2 : 1); ++pass) {
          int px = pass ? st.w - 1 - x : x;
          if (o.clip && !st.cur->opaque(px, y)) continue;
          if (k->second.clear) st.cur->clear(px, y);
          else st.cur->put(px, y, k->second.shade(0));
        }
      }
  }

  const Palette& pal_;
  const std::vector<Block>& blocks_;
  std::map<std::string, Picture> done_;
  std::set<std::string> busy_;  // being rendered now: a stamp of one of these is a loop
};

// Reads in binary and strips the carriage return itself, so files with either kind of line ending
// give the same text on each platform. Empty lines are kept because callers derive line numbers
// from the index.
std::vector<std::string> read_lines(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw Failure("cannot read " + p.string());
  std::vector<std::string> lines;
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

Palette read_palette(const std::filesystem::path& p) {
  Palette pal;
  auto lines = read_lines(p);
  for (size_t i = 0; i < lines.size(); ++i) {
    Where at{p.filename().string(), static_cast<int>(i + 1)};
    auto w = split_words(lines[i]);
    if (w.empty()) continue;
    if (w[0] == "ramp") {
      if (w.size() != 7) at.fail("a ramp has a name and five colours");
      auto r = std::make_unique<Ramp>();
      for (size_t k = 0; k < 5; ++k)
        if (!parse_hex(w[k + 2], r->c[k])) at.fail("bad colour " + w[k + 2]);
      // A later ramp of the same name replaces and frees the earlier one. That is possible here
      // because no Paint made from the palette is kept while it is being read.
      pal.ramps[w[1]] = std::move(r);
    } else if (w[0] == "color") {
      std::uint32_t c;
      if (w.size() != 3 || !parse_hex(w[2], c)) at.fail("color NAME RRGGBB");
      pal.colors[w[1]] = c;
    } else if (w[0] == "key") {
      if (w.size() != 3 || w[1].size() != 1) at.fail("key CHAR COLOUR");
      pal.keys[w[1][0]] = w[2];
    } else {
      at.fail("unknown palette line " + w[0]);
    }
  }
  // Check the keys now, so a bad one is reported at its own line.
  for (auto& [ch, tok] : pal.keys) resolve_paint(pal, tok, Where{p.filename().string(), 0});
  return pal;
}

}  // namespace

// Returns the pictures in file order and, within a file, in the order written, including those
// marked "part". Macros are collected from all files before expansion, so one may be used ahead of
// its definition or from another file.
std::vector<Picture> render_all(const std::string& art_dir) {
  namespace fs = std::filesystem;
  Palette pal = read_palette(fs::path(art_dir) / "palette.txt");
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(art_dir))
    if (e.is_regular_file() && e.path().extension() == ".art") files.push_back(e.path());
  // A directory is listed in no particular order; sorting makes the output order the same on each
  // run.
  std::sort(files.begin(), files.end());
  if (files.empty()) throw Failure("no .art files in " + art_dir);

  // A "macro NAME" block holds lines that a picture repeats with "use NAME ARGS...";
  // $1..$9 in them stand for the arguments.
  std::vector<Block> blocks;
  std::map<std::string, std::vector<Line>> macros;
  for (auto& f : files) {
    auto lines = read_lines(f);
    std::vector<Line>* cur = nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
      Where at{f.filename().string(), static_cast<int>(i + 1)};
      auto w = split_words(lines[i]);
      if (!w.empty() && w[0] == "picture") {
        if (w.size() != 4) at.fail("picture NAME WIDTH HEIGHT");
        for (auto& b : blocks)
          if (b.name == w[1]) at.fail("picture " + w[1] + " drawn twice");
        Block b;
        b.name = w[1];
        b.file = at.file;
        b.line = at.line;
        b.w = static_cast<int>(to_number(w[2], at));
        b.h = static_cast<int>(to_number(w[3], at));
        if (b.w < 1 || b.h < 1 || b.w > 1024 || b.h > 1024) at.fail("picture size out of range");
        blocks.push_back(std::move(b));
        // push_back may move the blocks and leave the old pointer dangling, so cur has to be set
        // again right after it. Pointers into the macros map do not have this problem.
        cur = &blocks.back().lines;
        continue;
      }
      if (!w.empty() && w[0] == "macro") {
        if (w.size() != 2) at.fail("macro NAME");
        if (macros.count(w[1])) at.fail("macro " + w[1] + " defined twice");
        cur = &macros[w[1]];
        continue;
      }
      if (!cur) {
        if (!w.empty()) at.fail("drawing before the first picture");
        continue;
      }
      // Blank and comment lines are stored too, since they may be grid rows. The file and line
      // number travel with the text, so an error inside a macro is reported where the macro is
      // written.
      cur->push_back({at.file, at.line, lines[i]});
    }
  }
  // Copies lines to out and replaces each "use" with the macro's lines, which may contain further
  // uses. Arguments are filled in before the body is expanded, so an outer macro can hand its own
  // $1 on to an inner one.
  std::function<void(const std::vector<Line>&, std::vector<Line>&, int)> expand =
      [&](const std::vector<Line>& in, std::vector<Line>& out, int depth) {
        for (const Line& l : in) {
          auto w = split_words(l.text);
          if (w.empty() || w[0] != "use") {
            out.push_back(l);
            continue;
          }
          Where at{l.file, l.number};
          if (w.size() < 2) at.fail("use NAME [ARGS]");
          auto m = macros.find(w[1]);
          if (m == macros.end()) at.fail("no macro named " + w[1]);
          // Stops a macro that uses itself, directly or through others. Picture lines are at depth
          // 0.
          if (depth > 8) at.fail("macros nested too deep");
          std::vector<Line> body = m->second;
          for (Line& bl : body)
            for (size_t k = 1; k <= 9; ++k) {
              std::string tag = "$" + std::to_string(k);
              // The arguments start at the third word: in "use dot 10 20", $1 is 10, $2 is 20, and
              // $3 to $9 vanish from the text. The tags have one digit, so $10 reads as $1
              // followed by a 0.
              std::string val = k + 1 < w.size() ? w[k + 1] : "";
              for (size_t pos; (pos = bl.text.find(tag)) != std::string::npos;) bl.text.replace(pos, 2, val);
            }
          expand(body, out, depth + 1);
        }
      };
  for (auto& b : blocks) {
    std::vector<Line> out;
    expand(b.lines, out, 0);
    b.lines = std::move(out);
  }

  // Created after expansion has finished, because it refers to blocks and looks up their lines
  // while rendering.
  Renderer r(pal, blocks);
  std::vector<Picture> out;
  // Pictures that were already rendered for a stamp come from the cache here and are copied into
  // the result.
  for (auto& b : blocks) out.push_back(r.get(b.name, Where{b.file, b.line}));
  return out;
}

}  // namespace artgen
