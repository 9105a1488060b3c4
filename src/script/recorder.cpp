/*
 * Writes applied events as script lines, and words a click or hover position as such a line.
 */
#include "script/recorder.h"

#include "script/screen.h"

namespace script {

void Recorder::write(const std::string& line, std::int64_t now) {
  if (!out_.is_open()) return;
  std::string text;
  if (idle_since_ >= 0 && now - idle_since_ >= kShortestWait) text = "wait " + std::to_string(now - idle_since_) + "\n";
  // Cleared even when the pause was too short for a wait line, so a later event does not count it
  // again.
  idle_since_ = -1;
  out_.write(text + line + "\n");
}

namespace {
std::string at(ui::Form& f, const char* verb, int x, int y) {
  ui::Component* c = component_at(f, x, y);
  // On bare window or panel the coordinates are kept, since a name alone would lose the spot.
  if (!c || c->kind() == platform::Kind::window || c->kind() == platform::Kind::panel)
    return std::string(verb) + " " + std::to_string(x) + " " + std::to_string(y);
  return std::string(verb) + " " + c->name();
}
}  // namespace

std::string click_line(ui::Form& f, int x, int y) { return at(f, "click", x, y); }
std::string hover_line(ui::Form& f, int x, int y) { return at(f, "hover", x, y); }

}  // namespace script
