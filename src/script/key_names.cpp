/*
 * Translates between script key names and Key values through one table, searched from the top in
 * both directions; names must match exactly, case included.
 */
#include "script/key_names.h"

namespace script {

namespace {

struct Named {
  const char* name;
  Key key;
};
// clang-format off
constexpr Named key_table[] = {
    {"Tab", Key::tab},          {"shift+Tab", Key::back_tab}, {"Left", Key::left},
    {"Right", Key::right},      {"Up", Key::up},              {"Down", Key::down},
    {"Return", Key::enter},     {"Enter", Key::enter},        {"space", Key::space},
    {"Escape", Key::escape},    {"ctrl+plus", Key::zoom_in},  {"ctrl+minus", Key::zoom_out},
    {"L", Key::backlog},
};
// clang-format on

}  // namespace

std::optional<Key> key_named(const std::string& name) {
  for (const Named& n : key_table)
    if (name == n.name) return n.key;
  return std::nullopt;
}

std::string key_name(Key k) {
  // The first match wins: Key::enter gives "Return" because that row stands before "Enter", so the
  // order of the two matters.
  for (const Named& n : key_table)
    if (n.key == k) return n.name;
  return {};
}

std::string key_names() {
  std::string out;
  for (const Named& n : key_table) {
    // "Return" already stands for this key, so the list names it once.
    if (n.key == Key::enter && std::string(n.name) == "Enter") continue;
    if (!out.empty()) out += ", ";
    out += n.name;
  }
  return out;
}

}  // namespace script
