/*
 * Pins down the scenario language from text to value without running a game. Many tests push lines
 * through parseScript, often by way of parseLine, and look at the variant, the operands or the
 * error text that comes back; others feed readScript, readScriptFile, formatValue, holds, expand
 * and resolve directly. The tests share helpers but no state. Many expectations compare message
 * wording, so rewording an error in the parser or the reader means changing the tables here as
 * well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/temporary_folder.h"
#include "options.h"
#include "script.h"
#include "script_source.h"

namespace playtest {
namespace {

// The one command of a one-line script; fails the test when the line does not parse.
Action parseLine(const std::string& line) {
  const ParsedScript script = parseScript(line);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // error list.
  EXPECT_TRUE(script.errors.empty()) << line << ": " << script.errors.front().what();
  EXPECT_EQ(script.commands.size(), 1u) << line;
  // Dump stands in when there is no command, which keeps front() off an empty vector. The test has
  // failed by then, and a caller's std::get for another kind throws, which the test framework
  // reports as a further failure.
  return script.commands.empty() ? Action{Dump{}} : script.commands.front().action;
}

// The position of T among the alternatives of Action, worked out by the variant itself, so
// reordering Action needs no change here. T must be one of the alternatives and constructible from
// empty braces.
template <typename T>
constexpr std::size_t indexOf() {
  return Action(T{}).index();
}

TEST(PlaytestScript, EveryCommandParsesIntoItsKind) {
  // 31536000 is 365 * 24 * 60 * 60, exactly kLongestWaitSeconds, so the limit itself must still
  // parse; the malformed lines further down go a hundredth of a second past it. "expect apart"
  // shares its first word with "expect" but has to land in a kind of its own.
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"host open-mode 3", indexOf<HostOpenMode>()},
      {"host interstitial \"YES\"", indexOf<HostText>()},
      {"host missing \"bannerHeight\"", indexOf<HostMethodPresence>()},
      {"store-put \"MainCoin\" int 20", indexOf<StorePut>()},
      {"global-put CountCoin 7", indexOf<GlobalPut>()},
      {"launch", indexOf<Launch>()},
      {"wait 0.5", indexOf<Wait>()},
      {"wait 31536000", indexOf<Wait>()},
      {"until scene == MainScreen", indexOf<Until>()},
      {"tap \"Play.png\"", indexOf<Tap>()},
      {"drag \"Bar.png\" 10 -20", indexOf<Drag>()},
      {"touch 320 568", indexOf<TouchAt>()},
      {"key 4", indexOf<Key>()},
      {"background", indexOf<Background>()},
      {"foreground", indexOf<Foreground>()},
      {"end", indexOf<End>()},
      {"native soundOn", indexOf<Native>()},
      {"sdk reward-earned", indexOf<Sdk>()},
      {"mark", indexOf<Mark>()},
      {"print stack", indexOf<Print>()},
      {"let coins store \"MainCoin\"", indexOf<Let>()},
      {"dump", indexOf<Dump>()},
      {"expect ended == false", indexOf<Expect>()},
      {"expect apart \"A.png\" and \"B.png\"[onscreen]", indexOf<ExpectApart>()},
      {"screenshot shot.png", indexOf<Screenshot>()},
  };
  for (const auto& [line, index] : cases) {
    EXPECT_EQ(parseLine(line).index(), index) << line;
  }
}

TEST(PlaytestScript, EveryQueryParsesIntoItsKindWithItsArgument) {
  // Keys, methods and file names lose their quotes here, while the selectors of node and count
  // keep theirs together with suffixes such as [onscreen]. For node, the last word, x, is the
  // property and must not end up in the argument.
  const struct {
    std::string query;
    QueryKind kind;
    std::string argument;
  } cases[] = {
      {"scene", QueryKind::kScene, ""},
      {"stack", QueryKind::kStack, ""},
      {"ended", QueryKind::kEnded, ""},
      {"time", QueryKind::kTime, ""},
      {"store \"MainCoin\"", QueryKind::kStore, "MainCoin"},
      {"store-type \"nextAdmobTime\"", QueryKind::kStoreType, "nextAdmobTime"},
      {"store-count \"DP_PurchaseItem_*\"", QueryKind::kStoreCount, "DP_PurchaseItem_*"},
      {"global CountCoin", QueryKind::kGlobal, "CountCoin"},
      {"node \"Play.png\" x", QueryKind::kNode, "\"Play.png\""},
      {"count \"Star.png\"[onscreen]", QueryKind::kCount, "\"Star.png\"[onscreen]"},
      {"called \"showRectangleBanner(1)\"", QueryKind::kCalled, "showRectangleBanner(1)"},
      {"calls", QueryKind::kCalls, ""},
      {"played \"Tap.mp3\"", QueryKind::kPlayed, "Tap.mp3"},
      {"sounds", QueryKind::kSounds, ""},
      {"music", QueryKind::kMusic, ""},
      {"music-state", QueryKind::kMusicState, ""},
      {"effects-paused", QueryKind::kEffectsPaused, ""},
      {"music-volume", QueryKind::kMusicVolume, ""},
      {"effects-volume", QueryKind::kEffectsVolume, ""},
      {"screen-name", QueryKind::kScreenName, ""},
      {"analytics", QueryKind::kAnalytics, ""},
      {"view-policy", QueryKind::kViewPolicy, ""},
  };
  for (const auto& c : cases) {
    // A query is not a command by itself, so it is wrapped in print, which takes a query and
    // nothing more.
    const auto print = std::get<Print>(parseLine("print " + c.query));
    EXPECT_EQ(print.query.kind, c.kind) << c.query;
    EXPECT_EQ(print.query.argument, c.argument) << c.query;
    // The source must come back exactly as typed, without the leading "print ".
    EXPECT_EQ(print.query.source, c.query);
  }
}

TEST(PlaytestScript, SelectorsAreKeptAsWrittenUpToTheirLastPart) {
  // The blank inside "Star *.png" must not split the selector, and "in" carries the same selector
  // on, so a single entry is expected.
  const auto tap = std::get<Tap>(parseLine("tap \"Star *.png\"[onscreen]#2 in \"Panel.png\"#1"));
  EXPECT_EQ(tap.selectors,
            std::vector<std::string>{"\"Star *.png\"[onscreen]#2 in \"Panel.png\"#1"});

  // Two fingers: selectors joined by "and", each kept whole with its own "in" parts.
  const auto both = std::get<Tap>(parseLine("tap \"A.png\" in \"Box.png\" and \"B.png\"#2"));
  EXPECT_EQ(both.selectors, (std::vector<std::string>{"\"A.png\" in \"Box.png\"", "\"B.png\"#2"}));

  // The script text is "a \"b\"" with its backslashes: an escaped quote does not close the text,
  // and the selector keeps the escapes because it is stored raw for the selector parser.
  const auto drag = std::get<Drag>(parseLine("drag \"a \\\"b\\\"\" 12.5 -3"));
  EXPECT_EQ(drag.selector, "\"a \\\"b\\\"\"");
  EXPECT_FLOAT_EQ(drag.dx, 12.5f);
  EXPECT_FLOAT_EQ(drag.dy, -3.f);

  // The property is the last word, after the whole selector with its "in" part. Taking the first
  // word after "*" would give "in" instead of opacity.
  const auto print = std::get<Print>(parseLine("print node \"*\" in \"Box.png\" opacity"));
  EXPECT_EQ(print.query.kind, QueryKind::kNode);
  EXPECT_EQ(print.query.argument, "\"*\" in \"Box.png\"");
  EXPECT_EQ(print.query.property, "opacity");
  EXPECT_EQ(print.query.source, "node \"*\" in \"Box.png\" opacity");
}

TEST(PlaytestScript, TouchTakesNumbersOrKeptValues) {
  // Coordinates stay as text after parsing, since they may depend on values kept while the script
  // runs.
  const auto numbers = std::get<TouchAt>(parseLine("touch 320 -5.5"));
  EXPECT_EQ(numbers.x.literal, "320");
  EXPECT_EQ(numbers.y.literal, "-5.5");
  // The two spellings parse differently: ${x} remains a literal to be expanded later, while $y+10
  // is split at once into the variable y and the offset 10.
  const auto kept = std::get<TouchAt>(parseLine("touch ${x} $y+10"));
  EXPECT_EQ(kept.x.literal, "${x}");
  EXPECT_EQ(kept.y.variable, "y");
  // Comparing the optional with a number also fails when it is empty, so no separate has_value
  // check is needed.
  EXPECT_EQ(kept.y.offset, 10);
}

TEST(PlaytestScript, CommentsStartAtLineStartOrAfterABlank) {
  // A # after a blank starts a comment, but the one in #2 follows a quote directly and belongs to
  // the selector, and those inside quotes are plain text.
  const ParsedScript script = parseScript(
      "# a whole line\n"
      "\n"
      "tap \"Star.png\"#2   # the second star\n"
      "expect store \"a#b\" == \"#1\"\n");
  // ASSERT rather than EXPECT, because the lines below index into the commands and must not run
  // when one is missing.
  ASSERT_TRUE(script.errors.empty()) << script.errors.front().what();
  ASSERT_EQ(script.commands.size(), 2u);
  EXPECT_EQ(script.commands[0].line, 3);
  EXPECT_EQ(std::get<Tap>(script.commands[0].action).selectors,
            std::vector<std::string>{"\"Star.png\"#2"});
  const auto& expect = std::get<Expect>(script.commands[1].action).condition;
  EXPECT_EQ(expect.query.argument, "a#b");
  EXPECT_EQ(expect.values.at(0).literal, "#1");
}

TEST(PlaytestScript, ConditionsTakeOperandsListsAndLimits) {
  // The commas and digits inside the quotes belong to the method text. Outside them, >= is the
  // operator, $n+2 becomes the variable n with offset 2, and "within 5" is taken off the end.
  const auto until =
      std::get<Until>(parseLine("until called \"showIconAd(0,0,0,0)\" >= $n+2 within 5"));
  EXPECT_EQ(until.condition.query.kind, QueryKind::kCalled);
  EXPECT_EQ(until.condition.query.argument, "showIconAd(0,0,0,0)");
  EXPECT_EQ(until.condition.op, Op::kGe);
  EXPECT_EQ(until.condition.values.at(0).variable, "n");
  EXPECT_DOUBLE_EQ(until.condition.values.at(0).offset.value(), 2);
  EXPECT_DOUBLE_EQ(until.withinSeconds, 5);
  // The limit is not part of the condition, so its source stops before "within".
  EXPECT_EQ(until.condition.source, "called \"showIconAd(0,0,0,0)\" >= $n+2");

  // Without "within" the limit is the default of 120 seconds.
  EXPECT_DOUBLE_EQ(std::get<Until>(parseLine("until ended == true")).withinSeconds, 120);

  // A comma separates values with or without a blank after it, but one inside quotes is part of
  // the text, so "A, B.mp3" stays one value. $last-1 gives the variable last with offset -1.
  const auto oneof =
      std::get<Expect>(parseLine("expect music oneof none, \"A, B.mp3\",$last-1")).condition;
  ASSERT_EQ(oneof.values.size(), 3u);
  EXPECT_EQ(oneof.values[0].literal, "none");
  EXPECT_EQ(oneof.values[1].literal, "A, B.mp3");
  EXPECT_EQ(oneof.values[2].variable, "last");
  EXPECT_DOUBLE_EQ(oneof.values[2].offset.value(), -1);

  // Quoted values may follow a comma with no blank, after a word or after another text.
  const auto joined =
      std::get<Expect>(parseLine("expect music oneof a,\"B C\",\"D, \\\"E\",f")).condition;
  ASSERT_EQ(joined.values.size(), 4u);
  EXPECT_EQ(joined.values[0].literal, "a");
  EXPECT_EQ(joined.values[1].literal, "B C");
  // Unlike a selector, a quoted value is unescaped while parsing: \" has become a plain quote.
  EXPECT_EQ(joined.values[2].literal, "D, \"E");
  EXPECT_EQ(joined.values[3].literal, "f");
}

TEST(PlaytestScript, CommandArgumentsAreTyped) {
  // "missing" leaves the mode empty, which is different from -1, an ordinary mode number that must
  // come through unchanged.
  EXPECT_FALSE(std::get<HostOpenMode>(parseLine("host open-mode missing")).mode.has_value());
  EXPECT_EQ(std::get<HostOpenMode>(parseLine("host open-mode -1")).mode, -1);
  EXPECT_TRUE(std::get<HostMethodPresence>(parseLine("host present \"moreApps\"")).present);
  EXPECT_EQ(std::get<HostText>(parseLine("host banner-height \"50px\"")).which,
            HostText::Which::kBannerHeight);
  const auto put = std::get<StorePut>(parseLine("store-put \"SFXSound\" float 0.25"));
  EXPECT_EQ(put.key, "SFXSound");
  EXPECT_EQ(put.type, StoreType::kFloat);
  // The value is kept as text even though its type is known, because an operand may also name a
  // kept value that has no content until the script runs.
  EXPECT_EQ(put.value.literal, "0.25");
  // The word back is turned into key code 6 while parsing, so Key holds a number for either
  // spelling.
  EXPECT_EQ(std::get<Key>(parseLine("key back")).code, 6);
  EXPECT_TRUE(std::get<Native>(parseLine("native soundOn")).soundOn);
  EXPECT_FALSE(std::get<Native>(parseLine("native soundOff")).soundOn);
  EXPECT_EQ(std::get<Sdk>(parseLine("sdk reward-failed")).event, Sdk::Event::kRewardFailed);
}

TEST(PlaytestScript, MalformedLinesNameTheirLineAndFault) {
  // Each message is a part that must occur in the error, not the whole of it. Faults in literal
  // values are caught here too, before any run: 1.5 is no int, and "soon" cannot be ordered with
  // <. The suggestions cover near misses such as jump, one letter away from dump.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"jump 3", "unknown command 'jump'; did you mean dump?"},
      {"expct scene == A", "unknown command 'expct'; did you mean expect?"},
      {"print weather", "unknown query 'weather'"},
      {"print scen", "unknown query 'scen'; did you mean scene?"},
      {"expect scene ~= A",
       "unknown operator '~='; the operators are == != < <= > >= contains oneof"},
      {"expect scene", "expected an operator"},
      {"tap Play.png", "expected a selector in double quotes, got 'Play.png'"},
      {"tap \"Play.png\" in", "expected a selector"},
      {"tap \"Play.png", "text without its closing quote"},
      {"tap \"a\"\"b\"", "missing blank between texts"},
      {"tap a\"b\"", "stray quote in 'a\"b\"'"},
      {"tap \"a\" and", "expected a selector"},
      {"tap \"a\" and b", "expected a selector in double quotes, got 'b'"},
      {"touch left 3", "touch: expected X, got 'left'"},
      {"touch 3 \"4\"", "touch: expected Y, got a quoted text"},
      {"touch $ 3", "'$' is not $NAME"},
      {"launch now", "launch: unexpected 'now'"},
      {"store-put \"MainCoin\" int 1.5", "'1.5' is not a value of that type"},
      {"store-put \"A\" bool yes", "'yes' is not a value of that type"},
      {"store-put \"A\" long 1", "expected bool|int|float|string, got 'long'"},
      {"store-put \"A\"x int 1", "unexpected 'x' after the closing quote"},
      {"expect time < soon", "'<' compares numbers, got 'soon'"},
      {"expect scene == $", "'$' is not $NAME"},
      {"expect scene == $x+y", "'$x+y' is not $NAME"},
      {"expect music oneof", "oneof needs values"},
      {"expect music oneof a b", "oneof values are separated by commas"},
      {"until ended == true within 0", "the limit must be positive"},
      {"wait -1", "seconds cannot be negative"},
      {"wait 9.2e12", "9200000000000 s is longer than the longest wait, one year (31536000 s)"},
      {"wait 31536000.01", "is longer than the longest wait, one year"},
      {"until ended == true within 1e13", "is longer than the longest wait, one year"},
      {"wait soon", "expected seconds, got 'soon'"},
      {"expect apart \"A.png\"", "apart wants two selectors or more, joined by 'and'"},
      {"host open-mode two", "expected an open mode or 'missing', got 'two'"},
      {"host interstitial YES", "expected the answer in double quotes"},
      {"key home", "expected 'back' or a key code, got 'home'"},
      {"let 2x scene", "'2x' is not a name"},
      {"screenshot shot.jpg", "the file name must end in .png"},
      {"print node \"a\"", "expected a node property"},
      {"expect store MainCoin == 1", "expected a key in double quotes, got 'MainCoin'"},
      {"print store-count DP_*", "expected a key pattern in double quotes, got 'DP_*'"},
      {"print analytics \"x\"", "unexpected '\"x\"'"},
      {"sdk reward-maybe", "expected reward-loaded|reward-failed|reward-earned"},
  };
  for (const auto& [line, message] : cases) {
    const ParsedScript script = parseScript("launch\n" + line + "\n");
    // Exactly one error per line: a fault must not set off a second report, and errors[0] below
    // needs the entry to exist.
    ASSERT_EQ(script.errors.size(), 1u) << line;
    EXPECT_EQ(script.errors[0].line(), 2) << line;
    const std::string what = script.errors[0].what();
    // The line number appears both in line() and at the start of the text, and the two have to
    // agree.
    EXPECT_TRUE(what.starts_with("line 2: ")) << what;
    EXPECT_NE(what.find(message), std::string::npos) << line << " gave: " << what;
  }
}

// --- Script text ---

// What reading `text` as a script says: empty when it is read whole.
std::string readingError(const std::string& text) {
  std::istringstream in(text);
  try {
    // Comparing the whole text also shows that no byte is lost or doubled where one chunk ends and
    // the next begins. An exception other than UsageError is not caught and fails the test.
    EXPECT_EQ(readScript(in, "s.play"), text);
  } catch (const UsageError& error) {
    return error.what();
  }
  return {};
}

TEST(PlaytestScriptText, IsReadUpToEachLimitAndRefusedPastItNamingTheLimit) {
  // Exactly the longest line allowed; its newline does not count towards the length. Placed after
  // "launch\n" it runs past the end of the first 64 KiB chunk, so the length has to carry over
  // from one read to the next.
  const std::string longLine(kMaxLineBytes, 'x');
  // Lines of 128 bytes, so that the byte limit comes long before the line limit.
  const std::string row = std::string(127, 'w') + "\n";
  std::string bytes;
  while (bytes.size() + row.size() <= kMaxScriptBytes) {
    bytes += row;
  }
  // Since 128 divides 16777216, the loop fills the limit to the byte with 131072 rows. If either
  // size changes so that this no longer holds, the cases at the limit would test nothing, hence
  // the check.
  ASSERT_EQ(bytes.size(), kMaxScriptBytes);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"launch\n" + longLine + "\n", ""},
      {"launch\n" + longLine + "x\n", "line 2 of the script s.play is longer than 65536 bytes"},
      {longLine + "x", "line 1 of the script s.play is longer than 65536 bytes"},
      {std::string(kMaxScriptLines, '\n'), ""},
      {std::string(kMaxScriptLines, '\n') + "x", "has more than 1000000 lines"},
      {bytes, ""},
      {bytes + "x", "the script s.play is longer than 16777216 bytes"},
  };
  for (const auto& [text, message] : cases) {
    const std::string error = readingError(text);
    if (message.empty()) {
      EXPECT_EQ(error, "") << text.size() << " bytes";
    } else {
      EXPECT_NE(error.find(message), std::string::npos) << text.size() << " bytes: " << error;
    }
  }
}

TEST(PlaytestScriptText, AFolderOrAMissingFileIsNoScript) {
  // A folder has to be refused by its own message, since on some systems opening one as a file
  // succeeds and only the reading fails. none.play is never created, so it takes the path of a
  // file that cannot be opened.
  const engine::TemporaryFolder folder("playtest_script_");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {folder.path().string(), "the script " + folder.path().string() + " is a folder"},
      {(folder.path() / "none.play").string(), "cannot read the script "},
  };
  for (const auto& [path, message] : cases) {
    try {
      readScriptFile(path);
      // Without this, a call that returned normally would skip the catch block and the test would
      // pass.
      ADD_FAILURE() << path << " was read";
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

TEST(PlaytestScript, OnlyNearWordsAreSuggested) {
  // A suggestion that is far off would mislead more than none. "x" checks short words: it is only
  // three edits from key, yet that must not count as near.
  for (const std::string line : {"shake", "weather 3", "x"}) {
    const ParsedScript script = parseScript(line + "\n");
    ASSERT_EQ(script.errors.size(), 1u) << line;
    EXPECT_EQ(std::string(script.errors[0].what()).find("did you mean"), std::string::npos)
        << script.errors[0].what();
  }
}

TEST(PlaytestScript, EveryMalformedLineIsReported) {
  // Parsing goes on after a bad line, so both "fly" and the bare "expect" are reported while
  // launch and wait still become commands. A filled command list therefore does not mean that the
  // script was well formed; the errors have to be checked too.
  const ParsedScript script = parseScript("launch\nfly\nwait 1\nexpect\n");
  ASSERT_EQ(script.errors.size(), 2u);
  EXPECT_EQ(script.errors[0].line(), 2);
  EXPECT_EQ(script.errors[1].line(), 4);
  EXPECT_EQ(script.commands.size(), 2u);
}

TEST(PlaytestScript, ValuesPrintWithAtMostThreeDecimals) {
  EXPECT_EQ(formatValue(Value{}), "absent");
  EXPECT_EQ(formatValue(true), "true");
  EXPECT_EQ(formatValue(std::int64_t{-1749981540}), "-1749981540");
  // 0.1f widened to double is about 0.100000001; rounding to three decimals and dropping the zeros
  // gives back 0.1.
  EXPECT_EQ(formatValue(static_cast<double>(0.1f)), "0.1");
  EXPECT_EQ(formatValue(0.7), "0.7");
  EXPECT_EQ(formatValue(1137.7777), "1137.778");
  EXPECT_EQ(formatValue(1.0), "1");
  // Rounds to zero, and the minus sign has to go with it: "-0" would not match an expected "0" as
  // text.
  EXPECT_EQ(formatValue(-0.0001), "0");
  EXPECT_EQ(formatValue(std::string("Acc_LodingScreen")), "Acc_LodingScreen");
}

TEST(PlaytestScript, ComparisonsAreNumericToThePrecisionWritten) {
  struct Case {
    std::string got;
    Op op;
    // A list because oneof takes several values; the other operators here use just one.
    std::vector<std::string> expected;
    bool holds;
  };
  // An expected 125.33 accepts 125.333333, because two decimals were written, but not 125.34. A
  // whole number gives no such room: 35.4 is not 35. Ordering treats values within 1e-3 as equal,
  // so 1.9995 is not below 2 but does satisfy >= 2. "absent" is text, so it neither equals 0 nor
  // can be ordered against it.
  const std::vector<Case> cases = {
      {"0.1", Op::kEq, {"0.1000009"}, true},
      {"125.333", Op::kEq, {"125.3333333"}, true},
      {"0.1", Op::kEq, {"0.102"}, false},
      {"0.1", Op::kNe, {"0.102"}, true},
      {"500", Op::kEq, {"500.0"}, true},
      {"125.333333", Op::kEq, {"125.33"}, true},  // met to the precision written
      {"0.888889", Op::kEq, {"0.89"}, true},
      {"125.34", Op::kEq, {"125.33"}, false},
      {"35.4", Op::kEq, {"35"}, false},
      {"MainScreen", Op::kEq, {"MainScreen"}, true},
      {"MainScreen", Op::kEq, {"mainscreen"}, false},
      {"absent", Op::kEq, {"0"}, false},
      {"Acc_LodingScreen,MainScreen", Op::kContains, {"MainScreen"}, true},
      {"Acc_LodingScreen", Op::kContains, {"Main"}, false},
      {"3", Op::kOneOf, {"1", "3.0004"}, true},
      {"none", Op::kOneOf, {"a", "b"}, false},
      {"1.9995", Op::kLt, {"2"}, false},
      {"1.99", Op::kLt, {"2"}, true},
      {"2.0005", Op::kLe, {"2"}, true},
      {"2.01", Op::kGt, {"2"}, true},
      {"1.9995", Op::kGe, {"2"}, true},
      {"absent", Op::kGe, {"0"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(holds(c.got, c.op, c.expected), c.holds)
        << c.got << " op " << static_cast<int>(c.op) << " " << c.expected.front();
  }
}

TEST(PlaytestScript, KeptValuesExpandIntoTextsAndOperands) {
  const Variables kept = {{"now", "1749981600"}, {"label", "Say \"hi\""}, {"scene", "Main"}};
  // The braces end the name, so the underscore after ${scene} is not taken as part of it.
  EXPECT_EQ(expand("Level ${scene}_${now}.png", kept, 1), "Level Main_1749981600.png");
  // The kept label contains quotes of its own. With the selector flag set they are escaped, as
  // they would otherwise close the selector's text early and leave hi outside it.
  EXPECT_EQ(expand("\"${label}\"#1", kept, 1, true), "\"Say \\\"hi\\\"\"#1");
  // Operand is filled by position: literal, variable, offset. An empty variable makes it a
  // literal, which is expanded.
  EXPECT_EQ(resolve(Operand{"${scene}!", {}, {}}, kept, 1), "Main!");
  // 1749981600 - 60 = 1749981540, printed in full with neither an exponent nor decimals.
  EXPECT_EQ(resolve(Operand{{}, "now", -60}, kept, 1), "1749981540");
  EXPECT_EQ(resolve(Operand{{}, "now", 0.25}, kept, 1), "1749981600.25");
  // With no offset the kept text passes through as it is, so it need not be a number; the last
  // case below adds an offset to the same value and must fail.
  EXPECT_EQ(resolve(Operand{{}, "scene", {}}, kept, 1), "Main");

  // Gives the message of a ScriptError, or "no error", so a call that fails to throw shows up as a
  // plain text mismatch.
  const auto errorOf = [&](auto&& run) -> std::string {
    try {
      run();
    } catch (const ScriptError& e) {
      return e.what();
    }
    return "no error";
  };
  // The line number in the message is the one handed in by the caller, here 7.
  EXPECT_EQ(errorOf([&] { expand("${missing}", kept, 7); }),
            "line 7: no value kept as 'missing' (see let)");
  // The name now is kept, so the only fault left is the missing brace.
  EXPECT_EQ(errorOf([&] { expand("${now", kept, 7); }), "line 7: '${' without its closing '}'");
  EXPECT_EQ(errorOf([&] {
              resolve(Operand{{}, "scene", 1}, kept, 3);
            }),
            "line 3: $scene is 'Main', not a number");
}

}  // namespace
}  // namespace playtest
