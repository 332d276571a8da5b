// Command-line parsing with one clear message per bad argument.
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Turns argv into a CommandLine in one left-to-right pass: an option is split at "=" when it has
// one, matched against the known names, and its value converted and range-checked before the next
// option is read. The first bad argument ends the parse with nullopt and a message in error, and a
// repeated option overwrites the earlier value. ToNumber and ToInteger serve the numeric options;
// they accept text only when the conversion uses all of it, so "12abc" is refused.
bool ToNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so a value left by an earlier call
  // would make good input fail.
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return errno == 0 && end && *end == '\0';
}

// May write out even when it returns false, so callers must test the result before using the
// number.
bool ToInteger(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  // Base 10 is fixed: "010" is ten, and "0x10" stops at the x and is refused.
  out = std::strtoll(s.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

}  // namespace

// The defaults quoted here repeat the initial values in CommandLine, so a change to one needs the
// same change in the other.
const char* UsageText() {
  return "usage: restaurant [options]\n"
         "\n"
         "A casual 3D restaurant game: steer the avatar with the floating joystick (mouse, touch\n"
         "or keyboard), stack plates at the counter, serve tables, collect bank notes, unlock new\n"
         "rooms and buy upgrades.\n"
         "\n"
         "options:\n"
         "  --scene FILE        play this scene file (default content/scenes/restaurant.json)\n"
         "  --prefs FILE        keep progress and settings in FILE (default: per-user file)\n"
         "  --fresh             start from empty progress kept in memory (the file is left alone)\n"
         "  --headless          run the frame loop without a window or GPU\n"
         "  --frames N          stop after N frames\n"
         "  --seconds S         stop after S seconds of game time\n"
         "  --dt SEC            frame time of headless runs (default 0.0166667)\n"
         "  --seed N            seed of the random generator (default 1)\n"
         "  --autoplay          let the built-in player play\n"
         "  --dev               enable the development console (backquote key)\n"
         "  --input FILE        replay scripted pointer and key events\n"
         "  --stats FILE|-      write run statistics as JSON on exit ('-': standard output)\n"
         "  --screenshot FILE   save the last frame as a PNG\n"
         "  --size WxH          window size (default 540x960)\n"
         "  --quality TIER      graphics quality low, medium, high or auto (default: the saved choice)\n"
         "  --help              show this text\n"
         "  --version           show the version\n"
         "\n"
         "An option's value may also follow an equals sign: --seed=7.\n"
         "\n"
         "exit status: 0 done, 2 bad arguments or bad data, 1 anything else\n";
}

// RESTAURANT_VERSION must be a string literal, since the compiler joins it to its neighbours.
const char* VersionText() { return "restaurant " RESTAURANT_VERSION "\n"; }

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error) {
  CommandLine c;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // "--opt=value": the value comes with the option.
    std::optional<std::string> attached;
    // Only the first "=" splits, so "--prefs=a=b" names --prefs with the value "a=b".
    if (const size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      attached = a.substr(eq + 1);
      a.resize(eq);
    }
    bool valueTaken = false;
    // Gives the attached text if there is one, else the next argument, moving i past it so the
    // loop does not read it as an option. That argument is taken whatever it starts with, which is
    // what lets "--stats -" work.
    auto value = [&](std::string& out) -> bool {
      valueTaken = true;
      if (attached) {
        // "--seed=" is an error here; it does not fall through to the next argument.
        if (attached->empty()) {
          error = a + " needs a value after \"=\"";
          return false;
        }
        out = *attached;
        return true;
      }
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      c.help = true;
    } else if (a == "--version") {
      c.version = true;
    } else if (a == "--fresh") {
      c.fresh = true;
    } else if (a == "--headless") {
      c.headless = true;
    } else if (a == "--autoplay") {
      c.autoplay = true;
    } else if (a == "--dev") {
      c.dev = true;
    } else if (a == "--scene") {
      if (!value(c.scene)) return std::nullopt;
    } else if (a == "--prefs") {
      if (!value(c.prefs)) return std::nullopt;
    } else if (a == "--input") {
      if (!value(c.input)) return std::nullopt;
    } else if (a == "--stats") {
      if (!value(c.stats)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(c.screenshot)) return std::nullopt;
    } else if (a == "--quality") {
      if (!value(v)) return std::nullopt;
      if (v != "low" && v != "medium" && v != "high" && v != "auto") {
        error = "--quality expects low, medium, high or auto, got \"" + v + "\"";
        return std::nullopt;
      }
      c.quality = v;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // Zero is accepted but negatives are not, so the "no limit" default of -1 cannot be typed.
      if (!ToInteger(v, c.frames) || c.frames < 0) {
        error = "--frames expects a whole number of frames, got \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--seconds") {
      if (!value(v)) return std::nullopt;
      if (!ToNumber(v, c.seconds) || c.seconds < 0) {
        error = "--seconds expects a number of seconds, got \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--dt") {
      if (!value(v)) return std::nullopt;
      // Written as !(dt > 0) so that NaN, which strtod can produce from text, is refused too.
      if (!ToNumber(v, c.dt) || !(c.dt > 0) || c.dt > 1) {
        error = "--dt expects a frame time in seconds between 0 and 1, got \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      long long s = 0;
      // The sign is tested before the cast below, which would turn -1 into a huge unsigned seed.
      if (!ToInteger(v, s) || s < 0) {
        error = "--seed expects a non-negative whole number, got \"" + v + "\"";
        return std::nullopt;
      }
      c.seed = static_cast<uint64_t>(s);
      // Tells an explicit "--seed 1" from the default, which is also 1.
      c.seedGiven = true;
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      const size_t x = v.find('x');
      long long w = 0, h = 0;
      // For "800x600" x is 3, giving "800" and "600"; "800x600x2" fails because "600x2" is not a
      // whole number. The npos test must stay first, as the substr calls rely on a real position,
      // and the limits keep both casts to int in range.
      if (x == std::string::npos || !ToInteger(v.substr(0, x), w) || !ToInteger(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 8192 || h > 8192) {
        error = "--size expects WIDTHxHEIGHT (64 to 8192), got \"" + v + "\"";
        return std::nullopt;
      }
      c.width = static_cast<int>(w);
      c.height = static_cast<int>(h);
    } else {
      error = "unknown option \"" + a + "\" (see --help)";
      return std::nullopt;
    }
    // Checked after the chain because only the matched branch knows whether it used a value:
    // "--fresh=yes" ends here.
    if (attached && !valueTaken) {
      error = a + " takes no value, got \"" + a + "=" + *attached + "\"";
      return std::nullopt;
    }
  }
  return c;
}
