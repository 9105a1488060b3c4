#include "platform/host.h"

#include <cstdio>

#include "text/cp932.h"

namespace platform {

void Host::note(const std::string& text) {
  std::string line = text::to_utf8(text);
  for (char& c : line)
    if (c == '\r') c = ' ';
  std::fprintf(stderr, "luminacle3: %s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace platform
