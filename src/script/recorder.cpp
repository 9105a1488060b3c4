#include "script/recorder.h"

#include "script/screen.h"

namespace script {

Recorder::~Recorder() {
  if (out_) std::fclose(out_);
}

bool Recorder::open(const std::string& path) {
  out_ = std::fopen(path.c_str(), "w");
  return out_ != nullptr;
}

void Recorder::write(const std::string& line, std::int64_t now) {
  if (!out_) return;
  if (idle_since_ >= 0 && now - idle_since_ >= kShortestWait)
    std::fprintf(out_, "wait %lld\n", static_cast<long long>(now - idle_since_));
  idle_since_ = -1;
  std::fprintf(out_, "%s\n", line.c_str());
  std::fflush(out_);
}

namespace {
std::string at(ui::Form& f, const char* verb, int x, int y) {
  ui::Component* c = component_at(f, x, y);
  if (!c || c->kind() == platform::Kind::window || c->kind() == platform::Kind::panel)
    return std::string(verb) + " " + std::to_string(x) + " " + std::to_string(y);
  return std::string(verb) + " " + c->name();
}
}  // namespace

std::string click_line(ui::Form& f, int x, int y) { return at(f, "click", x, y); }
std::string hover_line(ui::Form& f, int x, int y) { return at(f, "hover", x, y); }

}  // namespace script
