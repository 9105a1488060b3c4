#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace app {

// The command line (and the environment variables that stand in for its flags).
struct Options {
  std::optional<std::uint64_t> seed;
  std::string transcript;  // a file, or "-" for standard output
  std::string input;       // a file, or "-" for standard input
  std::string record;
  bool headless = false;
  std::string import_file;  // --import: take this save in and exit
  std::string check_data;   // --check-data: check this data folder and exit
  std::optional<int> zoom;  // --zoom: 1 to 4, instead of the remembered one
  bool fullscreen = false;  // --fullscreen: start on the whole screen
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // non-empty: a usage error, to be shown with the usage
};

// Parses before anything else runs, so --help, --version and a usage error work without a
// display. Flags win over the environment (LUMINACLE3_SEED, _TRANSCRIPT, _INPUT, _RECORD).
ParsedOptions parse_options(int argc, const char* const* argv,
                            const std::function<const char*(const char*)>& env);

std::string usage_text();
std::string version_text();

}  // namespace app
