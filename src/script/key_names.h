#pragma once
#include <optional>
#include <string>

// The keys an input script can name, apart from what they do (keys.h), so that reading a script
// needs nothing of the game.
namespace script {

enum class Key { tab, back_tab, left, right, up, down, enter, space, escape, zoom_in, zoom_out, backlog };

// Script names: Tab, shift+Tab, Left, Right, Up, Down, Return (or Enter), space, Escape,
// ctrl+plus, ctrl+minus, L (the backlog).
std::optional<Key> key_named(const std::string& name);
std::string key_name(Key k);
std::string key_names();  // all of them, for a message

}  // namespace script
