/*
 * Turns the command line and four environment variables into one ParsedOptions, and supplies the
 * usage and version texts. The environment is read first and the arguments second, so an argument
 * replaces a variable's value. The first problem found puts a message in error and ends the parse
 * at once, leaving the options filled in so far in the result. Checks that compare options with
 * each other wait until both sources have been read.
 */
#include "app/options.h"

#include <charconv>
#include <cstring>

namespace app {

namespace {

// Accepts decimal digits only, with no sign or blanks. "12x" stops the conversion before the end
// and 2^64 is out of range, so both fail; out may already hold 12 in the first case, so it counts
// only on true.
bool parse_seed(const std::string& s, std::uint64_t& out) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out, 10);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

std::string usage_text() {
  return "usage: luminacle3 [options]\n"
         "\n"
         "  --seed N           seed the game's random generator with N (0 .. 2^64-1)\n"
         "  --transcript FILE  append what the game shows and plays, one JSON line each\n"
         "                     (- for standard output)\n"
         "  --input FILE       play the input events of FILE (- reads them from standard\n"
         "                     input as they come, answering each with an idle line)\n"
         "  --record FILE      write the player's input as an input script\n"
         "  --headless         no window and no sound: the same rules on a virtual clock\n"
         "  --zoom N           show the window N times its size (1 to 4; Ctrl+plus and\n"
         "                     Ctrl+minus change it while playing; never beyond the screen)\n"
         "  --fullscreen       start on the whole screen, at the largest zoom that fits\n"
         "                     (F11 switches between it and the window)\n"
         "  --import FILE      take the save FILE (an original my.dat) in as the save and\n"
         "                     exit; the save it replaces is kept as a backup\n"
         "  --check-data DIR   read the tables, the save and the pictures of the data folder\n"
         "                     DIR (holding dat/ and cg/), print each problem, and exit\n"
         "  --help             show this help and exit\n"
         "  --version          show the version and exit\n"
         "\n"
         "Environment: LUMINACLE3_SEED, LUMINACLE3_TRANSCRIPT, LUMINACLE3_INPUT and\n"
         "LUMINACLE3_RECORD stand in for --seed, --transcript, --input and --record.\n";
}

// The macro must be a string literal, since it is joined to its neighbours at compile time.
std::string version_text() { return "luminacle3 " LUMINACLE3_VERSION "\n"; }

ParsedOptions parse_options(int argc, const char* const* argv,
                            const std::function<const char*(const char*)>& env) {
  ParsedOptions p;
  Options& o = p.options;
  auto from_env = [&](const char* name, std::string& into) {
    // An empty variable counts as unset, and so does a missing env function.
    if (const char* v = env ? env(name) : nullptr; v && *v) into = v;
  };
  from_env("LUMINACLE3_TRANSCRIPT", o.transcript);
  from_env("LUMINACLE3_INPUT", o.input);
  from_env("LUMINACLE3_RECORD", o.record);
  if (const char* v = env ? env("LUMINACLE3_SEED") : nullptr; v && *v) {
    std::uint64_t s = 0;
    // A bad seed here ends the parse before any argument is read, even if --seed follows.
    if (!parse_seed(v, s)) {
      p.error = std::string("LUMINACLE3_SEED is not a whole number: ") + v;
      return p;
    }
    o.seed = s;
  }

  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool has_value = false;
    // Only the first '=' splits: "--input=a=b" becomes "--input" with the value "a=b".
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.erase(eq);
      has_value = true;
    }
    auto take = [&](std::string& into) {
      if (!has_value) {
        if (i + 1 >= argc) {
          p.error = arg + " needs a value";
          return false;
        }
        // Advances the outer loop's index, so the next argument is consumed as the value whatever
        // it looks like: in "--input --headless" the file is named "--headless".
        value = argv[++i];
      }
      if (value.empty()) {
        p.error = arg + " needs a value";
        return false;
      }
      into = value;
      return true;
    };
    auto flag = [&](bool& into) {
      if (has_value) {
        p.error = arg + " takes no value";
        return false;
      }
      into = true;
      return true;
    };
    bool ok = true;
    if (arg == "--seed") {
      std::string s;
      ok = take(s);
      std::uint64_t v = 0;
      if (ok && !parse_seed(s, v)) {
        p.error = "--seed takes a whole number from 0 to 18446744073709551615, not " + s;
        ok = false;
      }
      if (ok) o.seed = v;
    } else if (arg == "--transcript") {
      ok = take(o.transcript);
    } else if (arg == "--input") {
      ok = take(o.input);
    } else if (arg == "--record") {
      ok = take(o.record);
    } else if (arg == "--import") {
      ok = take(o.import_file);
    } else if (arg == "--check-data") {
      ok = take(o.check_data);
    } else if (arg == "--zoom") {
      std::string z;
      ok = take(z);
      // The length test comes first, so z[0] exists when it is read; "10" fails on length, "0" on
      // range, and "3" gives '3' - '0' = 3.
      if (ok && (z.size() != 1 || z[0] < '1' || z[0] > '4')) {
        p.error = "--zoom takes 1, 2, 3 or 4, not " + z;
        ok = false;
      }
      if (ok) o.zoom = z[0] - '0';
    } else if (arg == "--fullscreen") {
      ok = flag(o.fullscreen);
    } else if (arg == "--headless") {
      ok = flag(o.headless);
    } else if (arg == "--help" || arg == "-h") {
      ok = flag(o.help);
    } else if (arg == "--version") {
      ok = flag(o.version);
    } else {
      // Quotes argv[i] because arg has already lost any "=value" part.
      p.error = "unknown option " + std::string(argv[i]);
      ok = false;
    }
    if (!ok) return p;
  }
  if (!o.import_file.empty() && !o.check_data.empty()) {
    p.error = "--import and --check-data each run on their own";
    return p;
  }
  // Tested after the loop so that it also covers a "-" from the environment.
  if (o.record == "-") {
    p.error = "--record needs a file";
    return p;
  }
  // Both names are empty when neither option is given, which must not count as a clash.
  if (!o.input.empty() && o.input == o.record) {
    p.error = "--input and --record name the same file";
    return p;
  }
  return p;
}

}  // namespace app
