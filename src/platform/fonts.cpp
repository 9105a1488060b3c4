/*
 * Two lookups by exact face name; size, bold and italic play no part.
 */
#include "platform/component.h"

namespace platform {

const char* font_family(const Font& f) {
  if (f.face == "ＭＳ ゴシック") return "IPAGothic";
  if (f.face == "ＭＳ 明朝") return "IPAMincho";
  if (f.face == "ＭＳ Ｐ明朝") return "IPAPMincho";
  return "IPAPGothic";  // ＭＳ Ｐゴシック, the window's own font
}

std::string full_width_face(const Font& f) {
  if (f.face == "ＭＳ ゴシック" || f.face == "ＭＳ 明朝") return "";
  if (f.face == "ＭＳ Ｐ明朝") return "ＭＳ 明朝";
  // An empty or unknown face ends here too, matching font_family's fallback.
  return "ＭＳ ゴシック";
}

}  // namespace platform
