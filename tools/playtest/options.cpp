/*
 * Reads playtest's command line into Options and holds the usage and help texts. One pass over the
 * arguments hands values to small parsers, which throw UsageError with the rejected text when a
 * value does not fit. What only a run needs, the script and the start time, is settled after the
 * pass, so help and lists work without them.
 */
#include "options.h"

#include <limits>

#include "engine/wall_clock.h"
#include "script.h"

namespace playtest {

namespace {

// "1080x1920" splits at index 4 into "1080" and "1920". Each side must be from 1 to 65536, a range
// a float holds exactly.
engine::Size parseWindow(const std::string& text) {
  const std::size_t x = text.find('x');
  const auto width = parseInteger(text.substr(0, x));
  // With no 'x', x + 1 would wrap round to 0 and the whole text would be read again as the height,
  // so "1080" would pass as a square window.
  const auto height = x == std::string::npos ? std::nullopt : parseInteger(text.substr(x + 1));
  constexpr std::int64_t kLargest = 1 << 16;
  if (!width || !height || *width <= 0 || *height <= 0 || *width > kLargest || *height > kLargest) {
    throw UsageError("--window wants WIDTHxHEIGHT in pixels, as 1080x1920; got '" + text + "'");
  }
  return {static_cast<float>(*width), static_cast<float>(*height)};
}

std::uint32_t parseSeed(const std::string& text) {
  const auto seed = parseInteger(text);
  // The range is checked before the cast, which would otherwise wrap: 4294967296 would become seed
  // 0.
  if (!seed || *seed < 0 || *seed > std::numeric_limits<std::uint32_t>::max()) {
    throw UsageError("--seed wants a whole number from 0 to 4294967295; got '" + text + "'");
  }
  return static_cast<std::uint32_t>(*seed);
}

std::int64_t parseNow(const std::string& text) {
  const auto millis = engine::parseLocalDateTime(text);
  if (!millis) {
    throw UsageError("--now wants a local time \"YYYY-MM-DD HH:MM:SS\"; got '" + text + "'");
  }
  return *millis;
}

HostKind parseHost(const std::string& text) {
  if (text == "sim") {
    return HostKind::kSimulated;
  }
  if (text == "jvm") {
    return HostKind::kJvm;
  }
  throw UsageError("--host wants sim or jvm; got '" + text + "'");
}

Mode parseList(const std::string& text) {
  if (text == "globals") {
    return Mode::kListGlobals;
  }
  if (text == "keys") {
    return Mode::kListKeys;
  }
  throw UsageError("--list wants globals or keys; got '" + text + "'");
}

}  // namespace

Options parseOptions(const std::vector<std::string>& args,
                     const std::filesystem::path& defaultAssets) {
  Options options;
  options.assets = defaultAssets;
  // Kept as text until the pass is over, so the default goes through the same parser as a given
  // time, and the last --now wins.
  std::string now = kDefaultNow;
  std::optional<std::string> script;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help returns at once: arguments after it are not looked at, but a bad one before it has
    // already thrown.
    if (arg == "--help" || arg == "-h") {
      options.mode = Mode::kHelp;
      return options;
    }
    if (arg == "--require-art") {
      options.requireArt = true;
      continue;
    }
    // A lone "-" has to fall through to the script branch, since it names standard input. A bare
    // "--" and single-dash words other than -h go there too.
    if (arg.size() > 2 && arg.starts_with("--")) {
      // This comes before the name is looked up, so an unknown option in last place is told it
      // wants a value.
      if (i + 1 == args.size()) {
        throw UsageError(arg + " wants a value");
      }
      // Moving i on keeps the loop from reading the value as an argument of its own. The value is
      // taken whatever it looks like: "--store --seed" names a file "--seed".
      const std::string& value = args[++i];
      if (arg == "--window") {
        options.window = parseWindow(value);
      } else if (arg == "--store") {
        options.store = value;
      } else if (arg == "--seed") {
        options.seed = parseSeed(value);
      } else if (arg == "--now") {
        now = value;
      } else if (arg == "--assets") {
        options.assets = value;
      } else if (arg == "--host") {
        options.host = parseHost(value);
      } else if (arg == "--list") {
        options.mode = parseList(value);
      } else {
        throw UsageError("unknown option " + arg);
      }
    } else if (script) {
      throw UsageError("one script at a time; got '" + *script + "' and '" + arg + "'");
    } else {
      script = arg;
    }
  }
  // A list mode leaves here, so a script given with it is ignored and a --now text is not checked.
  if (options.mode != Mode::kRun) {
    return options;
  }
  if (!script) {
    throw UsageError("no script given");
  }
  options.script = *script;
  options.nowEpochMillis = parseNow(now);
  return options;
}

std::string usage() {
  return "usage: playtest [--window WxH] [--store FILE] [--seed N] "
         "[--now \"YYYY-MM-DD HH:MM:SS\"] [--assets DIR] [--host sim|jvm] [--require-art]\n"
         "                SCRIPT|-\n"
         "       playtest --list globals|keys\n"
         "       playtest --help\n";
}

std::string help() {
  // The raw text is broken off inside "(default " and taken up again at the closing bracket, so
  // the help shows the very constant that parseOptions starts from.
  return usage() + std::string(R"(
Runs a scenario script (a file, or - for standard input) against the real game, headless, on the
engine's virtual clock, with the simulated host. Exit code 0 when every check held, 1 when a check
failed, 2 for a script error.

options:
  --window WxH                     window size in pixels (default 1080x1920)
  --store FILE                     the settings store file, kept after the run (default: a fresh
                                   temporary store, removed at exit)
  --seed N                         seed of the shared random engine (default 1)
  --now "YYYY-MM-DD HH:MM:SS"      local wall-clock time at the start (default )") +
         kDefaultNow + R"()
  --assets DIR                     asset folder with catalog.txt (default: the build's assets/,
                                   the pictures built from art/ with the catalog and font map)
  --host HOST                      who answers host calls: sim, the C++ simulated host (default),
                                   or jvm, the Java host in a JVM created in the process, over JNI
  --require-art                    a screenshot whose frame draws any picture as a placeholder
                                   (no art for it) is a script error naming those pictures
  --list globals                   prints every game global: name, type, start value, meaning
  --list keys                      prints every stored key: key, type, when the launch writes it,
                                   the value it writes, meaning
  --help                           prints this text
)";
}

}  // namespace playtest
