#include "text/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace text {
namespace {

// iconv descriptors are costly to open; one per direction is enough on the one UI thread,
// the mutex only guards test runners that may call from several threads.
struct Converter {
  iconv_t cd;
  std::mutex m;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
};

Converter& decoder() {
  static Converter c("UTF-8", "CP932");
  return c;
}
Converter& encoder() {
  static Converter c("CP932", "UTF-8");
  return c;
}

// Runs iconv over `in`; on an undecodable sequence calls on_bad with the remaining input and
// expects it to consume some bytes (or return false to fail).
template <typename OnBad>
bool convert(Converter& c, std::string_view in, std::string& out, OnBad on_bad) {
  std::lock_guard lock(c.m);
  if (c.cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char buf[1024];
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = iconv(c.cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<size_t>(dst - buf));
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      size_t used = 0;
      if (!on_bad(std::string_view(src, left), out, used)) return false;
      src += used;
      left -= used;
      iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return true;
}

}  // namespace

std::string to_utf8(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  convert(decoder(), cp932, out, [](std::string_view rest, std::string& o, size_t& used) {
    if (rest.size() == 1 && is_lead_byte(static_cast<unsigned char>(rest[0]))) {
      used = 1;  // half a character at the end of a cut: not shown yet
      return true;
    }
    o += "\xEF\xBF\xBD";
    used = 1;
    return true;
  });
  return out;
}

bool from_utf8(std::string_view utf8, std::string& out) {
  out.clear();
  return convert(encoder(), utf8, out, [](std::string_view, std::string&, size_t&) { return false; });
}

std::string dec(std::int64_t n) { return std::to_string(n); }

}  // namespace text
