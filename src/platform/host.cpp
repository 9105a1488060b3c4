/*
 * The default report of a host, flushed to standard error at once.
 */
#include "platform/host.h"

#include <cstdio>

#include "i18n/language.h"

namespace platform {

void Host::note(const std::string& text) {
  std::string line = i18n::shown(text);  // in the language shown
  // A carriage return would make a terminal overwrite the line's start.
  for (char& c : line)
    if (c == '\r') c = ' ';
  std::fprintf(stderr, "luminacle3: %s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace platform
