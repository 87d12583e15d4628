/*
 * Turns the text of a playtest script into commands and supplies the value handling that replaying
 * them needs. parseScript cuts the text into lines, strips comments and gives each line to a
 * LineParser, which splits it into tokens and reads them from left to right into one Action. A bad
 * line adds an error and parsing goes on, so one pass reports the faults of many lines. Values
 * that hang on kept variables stay as operands; expand and resolve fill them in later, and holds
 * compares the resulting texts.
 */
#include "script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "engine/automation.h"
#include "engine/event_dispatcher.h"

namespace playtest {

ScriptError::ScriptError(int line, const std::string& what)
    : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}

namespace {

// The slack for comparing numbers, in equality and ordering alike. It equals one unit in the third
// decimal, the last one formatNumber asks for.
constexpr double kTolerance = 1e-3;

// A piece of a line between blanks, where a blank inside quotes does not split. For "Star.png"#2
// the text is Star.png, the suffix is #2 and quoted is true.
struct Token {
  std::string text;  // unescaped content of a quoted token, else the word
  bool quoted = false;
  std::string suffix;  // what follows a closing quote without a blank, as "[onscreen]#2"
  // Half-open range of the token in its line, quotes, escapes and suffix included, so that raw()
  // can give back the script's own spelling.
  std::size_t begin = 0;
  std::size_t end = 0;
};

// A carriage return counts as blank because lines are split at the newline alone; a script with
// Windows line ends would otherwise carry it into its last word.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// '#' opens a comment only at the start of a line or after a blank, so "Star.png"#2 stays whole.
std::string_view stripComment(std::string_view line) {
  bool inQuote = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inQuote) {
      // The character after a backslash is skipped, so an escaped quote does not end the text and
      // a '#' later in that text is still no comment.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inQuote = false;
      }
    } else if (c == '"') {
      inQuote = true;
    } else if (c == '#' && (i == 0 || isBlank(line[i - 1]))) {
      line = line.substr(0, i);
      break;
    }
  }
  while (!line.empty() && isBlank(line.back())) {
    line.remove_suffix(1);
  }
  while (!line.empty() && isBlank(line.front())) {
    line.remove_prefix(1);
  }
  return line;
}

// Copies the rest of a token, up to a blank, into `out`. A text in quotes may follow a comma, as
// in oneof's A,"B C": it is copied whole, quotes included, blanks and all. Any other quote is
// reported as `stray`.
void readTokenRest(std::string_view line, std::size_t& i, std::string& out, int lineNo,
                   const std::string& stray) {
  while (i < line.size() && !isBlank(line[i])) {
    if (line[i] == '"') {
      // A quote may open only right after a comma. With `out` still empty there is no comma, which
      // is how "A""B" is refused while "A","B" gives the suffix ,"B".
      if (out.empty() || out.back() != ',') {
        throw ScriptError(lineNo, stray);
      }
      out += line[i++];
      bool closed = false;
      for (; i < line.size(); ++i) {
        out += line[i];
        // Backslash and escaped character are both copied, unlike in tokenize's quoted branch,
        // which drops the backslash. Taking them as a pair keeps an escaped quote from closing the
        // text.
        if (line[i] == '\\' && i + 1 < line.size()) {
          out += line[++i];
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        }
      }
      if (!closed) {
        throw ScriptError(lineNo, "text without its closing quote");
      }
      continue;
    }
    out += line[i++];
  }
}

// Splits a line at blanks; throws ScriptError for an unclosed text or a misplaced quote. Escapes
// are resolved in the text of a quoted token, while suffixes and unquoted words keep theirs.
std::vector<Token> tokenize(std::string_view line, int lineNo) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    if (isBlank(line[i])) {
      ++i;
      continue;
    }
    Token token;
    token.begin = i;
    if (line[i] == '"') {
      token.quoted = true;
      bool closed = false;
      for (++i; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          token.text += line[++i];
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          token.text += line[i];
        }
      }
      if (!closed) {
        throw ScriptError(lineNo, "text without its closing quote");
      }
      readTokenRest(line, i, token.suffix, lineNo, "missing blank between texts");
    } else {
      // The word is measured up to the first blank just to name it in an error. The real reading
      // starts again from its first character and may go past that blank, as A,"B C" is a single
      // token.
      const std::size_t start = i;
      while (i < line.size() && !isBlank(line[i])) {
        ++i;
      }
      const std::string word(line.substr(start, i - start));
      i = start;
      readTokenRest(line, i, token.text, lineNo, "stray quote in '" + word + "'");
    }
    token.end = i;
    tokens.push_back(std::move(token));
  }
  return tokens;
}

// Reads through 64 bits and then checks the range, so 2147483648 is refused instead of wrapping to
// a negative number.
std::optional<std::int32_t> parseInt(std::string_view text) {
  const auto value = parseInteger(text);
  if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*value);
}

// The casts to unsigned char are needed because the character functions are undefined for negative
// values, which bytes of non-ASCII text can be.
bool isIdentifier(std::string_view name) {
  auto identChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  return !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
         std::all_of(name.begin(), name.end(), identChar);
}

// Tells whether a literal depends on kept values. The parser uses it to put off checks that make
// sense only once expand has filled in the text.
bool holdsReference(std::string_view text) {
  return text.find("${") != std::string_view::npos;
}

// Grammar of one query. `argument` decides what LineParser::query reads after the name, so a new
// query that fits one of these shapes needs a table row and no parsing code.
struct QuerySyntax {
  std::string_view name;
  QueryKind kind;
  enum class Argument { kNone, kText, kWord, kSelector, kSelectorAndProperty } argument;
  std::string_view what = {};  // the argument, for error messages
};

constexpr QuerySyntax kQueries[] = {
    {"scene", QueryKind::kScene, QuerySyntax::Argument::kNone},
    {"stack", QueryKind::kStack, QuerySyntax::Argument::kNone},
    {"ended", QueryKind::kEnded, QuerySyntax::Argument::kNone},
    {"time", QueryKind::kTime, QuerySyntax::Argument::kNone},
    {"store", QueryKind::kStore, QuerySyntax::Argument::kText, "a key"},
    {"store-type", QueryKind::kStoreType, QuerySyntax::Argument::kText, "a key"},
    {"store-count", QueryKind::kStoreCount, QuerySyntax::Argument::kText, "a key pattern"},
    {"global", QueryKind::kGlobal, QuerySyntax::Argument::kWord, "a global's name"},
    {"node", QueryKind::kNode, QuerySyntax::Argument::kSelectorAndProperty},
    {"count", QueryKind::kCount, QuerySyntax::Argument::kSelector},
    {"called", QueryKind::kCalled, QuerySyntax::Argument::kText, "a method"},
    {"calls", QueryKind::kCalls, QuerySyntax::Argument::kNone},
    {"played", QueryKind::kPlayed, QuerySyntax::Argument::kText, "a file name"},
    {"sounds", QueryKind::kSounds, QuerySyntax::Argument::kNone},
    {"music", QueryKind::kMusic, QuerySyntax::Argument::kNone},
    {"music-state", QueryKind::kMusicState, QuerySyntax::Argument::kNone},
    {"effects-paused", QueryKind::kEffectsPaused, QuerySyntax::Argument::kNone},
    {"music-volume", QueryKind::kMusicVolume, QuerySyntax::Argument::kNone},
    {"effects-volume", QueryKind::kEffectsVolume, QuerySyntax::Argument::kNone},
    {"screen-name", QueryKind::kScreenName, QuerySyntax::Argument::kNone},
    {"analytics", QueryKind::kAnalytics, QuerySyntax::Argument::kNone},
    {"view-policy", QueryKind::kViewPolicy, QuerySyntax::Argument::kNone},
};

// Operators are matched against whole tokens, so "<" and "<=" cannot be confused whatever their
// order here. It also means that an operator needs blanks around it.
constexpr std::pair<std::string_view, Op> kOperators[] = {
    {"==", Op::kEq},
    {"!=", Op::kNe},
    {"<", Op::kLt},
    {"<=", Op::kLe},
    {">", Op::kGt},
    {">=", Op::kGe},
    {"contains", Op::kContains},
    {"oneof", Op::kOneOf},
};

// Edit distance of two words, for suggesting what a misspelt word meant.
std::size_t editDistance(std::string_view a, std::string_view b) {
  // A single row of the usual distance table is kept. After round i, row[j] is the cost of turning
  // the first i letters of `a` into the first j of `b`; `diagonal` saves the value of the round
  // before, which row[j - 1] has already lost. Swapped letters cost two: "tpa" is 2 away from
  // "tap".
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) {
    row[j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// "; did you mean X?" for the nearest name in `entries` within two edits of `word`, else
// nothing. `nameOf` gives an entry's name.
template <typename Entries, typename NameOf>
std::string suggestion(std::string_view word, const Entries& entries, NameOf nameOf) {
  std::string_view best;
  std::size_t bestDistance = 3;
  for (const auto& entry : entries) {
    const std::string_view name = nameOf(entry);
    const std::size_t distance = editDistance(word, name);
    // The second test keeps a very short word from matching by replacement alone: "t" is two edits
    // from "tap" and gets no suggestion, "ta" is one edit away and does. On a tie the earlier
    // entry wins.
    if (distance < bestDistance && distance < word.size()) {
      best = name;
      bestDistance = distance;
    }
  }
  return best.empty() ? "" : "; did you mean " + std::string(best) + "?";
}

std::string operatorList() {
  std::string list;
  for (const auto& [name, op] : kOperators) {
    list += (list.empty() ? "" : " ") + std::string(name);
  }
  return list;
}

// These operators need numbers on both sides, which lets condition() refuse a plain word as the
// bound before the script runs.
bool isOrdering(Op op) {
  return op == Op::kLt || op == Op::kLe || op == Op::kGt || op == Op::kGe;
}

// Parses one line; every method throws ScriptError naming what is wrong.
class LineParser {
 public:
  // Tokenizes at once, so a quoting error is thrown from here, before parse(). The line is held as
  // a view and must outlive the parser.
  LineParser(std::string_view line, int lineNo)
      : line_(line), lineNo_(lineNo), tokens_(tokenize(line, lineNo)) {}

  Action parse() {
    const std::string name = word("a command");
    using Parse = Action (LineParser::*)();
    static const std::pair<std::string_view, Parse> kCommands[] = {
        {"host", &LineParser::host},
        {"store-put", &LineParser::storePut},
        {"global-put", &LineParser::globalPut},
        {"launch", &LineParser::bare<Launch>},
        {"wait", &LineParser::wait},
        {"until", &LineParser::until},
        {"tap", &LineParser::tap},
        {"drag", &LineParser::drag},
        {"fling", &LineParser::fling},
        {"touch", &LineParser::touch},
        {"key", &LineParser::key},
        {"frames", &LineParser::frames},
        {"finger", &LineParser::finger},
        {"wheel", &LineParser::wheel},
        {"background", &LineParser::bare<Background>},
        {"foreground", &LineParser::bare<Foreground>},
        {"end", &LineParser::bare<End>},
        {"native", &LineParser::native},
        {"sdk", &LineParser::sdk},
        {"mark", &LineParser::bare<Mark>},
        {"print", &LineParser::print},
        {"let", &LineParser::let},
        {"dump", &LineParser::bare<Dump>},
        {"expect", &LineParser::expect},
        {"screenshot", &LineParser::screenshot},
    };
    for (const auto& [command, parse] : kCommands) {
      if (command == name) {
        // From here on fail() puts the command's name before its messages. The view points into
        // the static table, so it stays valid.
        command_ = command;
        Action action = (this->*parse)();
        // The parsing methods stop after what they understand; this is the one place that refuses
        // leftovers, so none of them has to check for the end of the line.
        if (pos_ < tokens_.size()) {
          fail("unexpected '" + std::string(raw(pos_, tokens_.size())) + "'");
        }
        return action;
      }
    }
    fail("unknown command '" + name + "'" +
         suggestion(name, kCommands, [](const auto& c) { return c.first; }));
  }

 private:
  // Being noreturn, it lets callers use a found value right after their check and end a function
  // without a return.
  [[noreturn]] void fail(const std::string& what) const {
    throw ScriptError(lineNo_, command_.empty() ? what : std::string(command_) + ": " + what);
  }

  bool atEnd() const { return pos_ >= tokens_.size(); }
  // Looks without consuming. A quoted "in" or "and" is a text and never a keyword.
  bool nextIsWord(std::string_view text) const {
    return !atEnd() && !tokens_[pos_].quoted && tokens_[pos_].text == text;
  }
  const Token& next(std::string_view what) {
    if (atEnd()) {
      fail("expected " + std::string(what));
    }
    return tokens_[pos_++];
  }
  // The script text of tokens [first, last).
  std::string_view raw(std::size_t first, std::size_t last) const {
    // Needs first < last, as tokens_[last - 1] is read. Callers ensure it by consuming at least
    // one token or by testing for an empty range first.
    return line_.substr(tokens_[first].begin, tokens_[last - 1].end - tokens_[first].begin);
  }

  std::string word(std::string_view what) {
    const Token& token = next(what);
    if (token.quoted) {
      fail("expected " + std::string(what) + ", got a quoted text");
    }
    return token.text;
  }
  // A quoted text with nothing attached. Selectors do not go through here, because their suffix
  // carries meaning.
  std::string text(std::string_view what) {
    const Token& token = next(std::string(what) + " in double quotes");
    if (!token.quoted) {
      fail("expected " + std::string(what) + " in double quotes, got '" + token.text + "'");
    }
    if (!token.suffix.empty()) {
      fail("unexpected '" + token.suffix + "' after the closing quote");
    }
    return token.text;
  }
  double number(std::string_view what) {
    const std::string w = word(what);
    const auto value = parseNumber(w);
    if (!value) {
      fail("expected " + std::string(what) + ", got '" + w + "'");
    }
    return *value;
  }
  // Hands back the span unchanged when it is within the limit, so it can wrap a value or serve as
  // a bare check.
  double waitSpan(double seconds) {
    if (seconds > kLongestWaitSeconds) {
      fail(formatNumber(seconds) + " s is longer than the longest wait, one year (" +
           formatNumber(kLongestWaitSeconds) + " s)");
    }
    return seconds;
  }
  float coordinate(std::string_view what) { return static_cast<float>(number(what)); }
  // A number, a kept value ($NAME, $NAME+N) or a word holding ${NAME}.
  Operand coordinateOperand(std::string_view what) {
    const Token& token = next(what);
    if (token.quoted) {
      fail("expected " + std::string(what) + ", got a quoted text");
    }
    Operand value = operand(token);
    // Only a plain literal can be judged now. What a variable or a ${NAME} holds is unknown until
    // the script runs.
    if (!value.isVariable() && !holdsReference(value.literal) && !parseNumber(value.literal)) {
      fail("expected " + std::string(what) + ", got '" + value.literal + "'");
    }
    return value;
  }
  std::int32_t integer(std::string_view what) {
    const std::string w = word(what);
    const auto value = parseInt(w);
    if (!value) {
      fail("expected " + std::string(what) + ", got '" + w + "'");
    }
    return *value;
  }
  // One of `choices`, by its position.
  std::size_t choice(std::initializer_list<std::string_view> choices) {
    std::string list;
    for (const auto c : choices) {
      list += (list.empty() ? "" : "|") + std::string(c);
    }
    const std::string w = word(list);
    const auto found = std::find(choices.begin(), choices.end(), w);
    if (found == choices.end()) {
      fail("expected " + list + ", got '" + w + "'");
    }
    // Several callers cast this position straight to an enum, so their choices must be listed in
    // the order of its enumerators.
    return static_cast<std::size_t>(found - choices.begin());
  }

  // Quoted texts with their suffixes joined by "in", kept as written for the selector parser.
  std::string selector() {
    const std::size_t first = pos_;
    selectorPart();
    // Stops at the first token that is not "in". For "A" in "B" and "C" it returns the text "A" in
    // "B" and leaves "and" to the caller.
    while (nextIsWord("in")) {
      ++pos_;
      selectorPart();
    }
    return std::string(raw(first, pos_));
  }
  void selectorPart() {
    const Token& token = next("a selector in double quotes");
    if (!token.quoted) {
      fail("expected a selector in double quotes, got '" + token.text + "'");
    }
  }

  // Reads a query's name and then the argument its table row asks for. A node property is taken as
  // any word; its spelling is not checked here.
  Query query() {
    const std::size_t first = pos_;
    const std::string name = word("a query");
    const auto* syntax = std::find_if(std::begin(kQueries), std::end(kQueries),
                                      [&](const QuerySyntax& q) { return q.name == name; });
    if (syntax == std::end(kQueries)) {
      fail("unknown query '" + name + "'" +
           suggestion(name, kQueries, [](const QuerySyntax& q) { return q.name; }));
    }
    Query q;
    q.kind = syntax->kind;
    switch (syntax->argument) {
      case QuerySyntax::Argument::kNone:
        break;
      case QuerySyntax::Argument::kText:
        q.argument = text(syntax->what);
        break;
      case QuerySyntax::Argument::kWord:
        q.argument = word(syntax->what);
        break;
      case QuerySyntax::Argument::kSelector:
        q.argument = selector();
        break;
      case QuerySyntax::Argument::kSelectorAndProperty:
        q.argument = selector();
        q.property = word("a node property");
        break;
    }
    // Keeps the query as the script spells it, cut from the line and not rebuilt from the parsed
    // parts.
    q.source = raw(first, pos_);
    return q;
  }

  // Tells literals from kept values: $w+1.5 becomes variable w with offset 1.5, and $w-2 gets
  // offset -2. A quoted "$w" stays a literal, and so does a word that starts with ${, whose
  // references expand() replaces.
  Operand operand(const Token& token) {
    if (token.quoted) {
      if (!token.suffix.empty()) {
        fail("unexpected '" + token.suffix + "' after the closing quote");
      }
      return Operand{token.text, {}, {}};
    }
    if (token.text.empty() || token.text[0] != '$' || token.text.starts_with("${")) {
      return Operand{token.text, {}, {}};
    }
    const std::string_view rest = std::string_view(token.text).substr(1);
    // Names cannot contain either sign, so the first one ends the name. Without a sign the
    // position is npos, and substr then takes the whole rest as the name.
    const std::size_t sign = rest.find_first_of("+-");
    Operand result{{}, std::string(rest.substr(0, sign)), {}};
    if (!isIdentifier(result.variable)) {
      fail("'" + token.text + "' is not $NAME, $NAME+N or $NAME-N");
    }
    if (sign != std::string_view::npos) {
      const auto n = parseNumber(rest.substr(sign + 1));
      if (!n) {
        fail("'" + token.text + "' is not $NAME, $NAME+N or $NAME-N");
      }
      result.offset = rest[sign] == '-' ? -*n : *n;
    }
    return result;
  }

  // oneof's values: texts or words separated by commas, as in A,"B, C",$x.
  std::vector<Operand> oneofValues(std::size_t first, std::size_t last) {
    if (first == last) {
      fail("oneof needs values");
    }
    // Works on the script's own text, since a list such as A, "B C" may spread over several tokens
    // and its quotes decide which commas separate.
    const std::string_view list = raw(first, last);
    std::vector<Operand> values;
    std::size_t start = 0;
    bool inQuote = false;
    // Runs one step past the end so that the last value is closed by the same branch as a value
    // before a comma.
    for (std::size_t i = 0; i <= list.size(); ++i) {
      if (i < list.size() && list[i] == '\\' && inQuote) {
        ++i;
      } else if (i < list.size() && list[i] == '"') {
        inQuote = !inQuote;
      } else if (i == list.size() || (list[i] == ',' && !inQuote)) {
        const auto item = tokenize(list.substr(start, i - start), lineNo_);
        // Each piece must be exactly one token: A,,B has an empty piece and A B,C has one with two
        // words, and both are refused. Blanks around a comma do no harm.
        if (item.size() != 1) {
          fail("oneof values are separated by commas, as A,B,\"C D\"");
        }
        values.push_back(operand(item.front()));
        start = i + 1;
      }
    }
    return values;
  }

  // Reads a query, an operator and its value or values. `allowWithin` is set for until, whose time
  // limit may follow the condition.
  Condition condition(bool allowWithin) {
    const std::size_t first = pos_;
    Condition c;
    c.query = query();
    const std::string op = word("an operator (" + operatorList() + ")");
    const auto* found = std::find_if(std::begin(kOperators), std::end(kOperators),
                                     [&](const auto& entry) { return entry.first == op; });
    if (found == std::end(kOperators)) {
      fail("unknown operator '" + op + "'; the operators are " + operatorList());
    }
    c.op = found->second;
    std::size_t last = tokens_.size();
    if (allowWithin) {
      // Finds where oneof's list ends, as the list itself would take in any number of tokens. In
      // oneof A,B within 5 the values are A and B, and "within" is left for until(). A quoted
      // "within" remains a value.
      for (std::size_t i = pos_; i < tokens_.size(); ++i) {
        if (!tokens_[i].quoted && tokens_[i].text == "within") {
          last = i;
          break;
        }
      }
    }
    if (c.op == Op::kOneOf) {
      c.values = oneofValues(pos_, last);
      pos_ = last;
    } else {
      c.values.push_back(operand(next("a value")));
    }
    for (const Operand& v : c.values) {
      // Refuses a bound that can never be a number. Bounds from variables pass, and holds()
      // answers false if they turn out not to be numeric.
      if (isOrdering(c.op) && !v.isVariable() && !holdsReference(v.literal) &&
          !parseNumber(v.literal)) {
        fail("'" + op + "' compares numbers, got '" + v.literal + "'");
      }
    }
    c.source = raw(first, pos_);
    return c;
  }

  // For commands without arguments; a word after one is refused by parse().
  template <typename T>
  Action bare() {
    return T{};
  }

  Action host() {
    switch (choice({"open-mode", "interstitial", "icon", "banner-height", "missing", "present"})) {
      case 0:
        // The word is tested before integer() is tried, which would report it as a bad number. A
        // default HostOpenMode stands for the missing mode.
        if (nextIsWord("missing")) {
          ++pos_;
          return HostOpenMode{};
        }
        return HostOpenMode{integer("an open mode or 'missing'")};
      case 1:
        return HostText{HostText::Which::kInterstitial, text("the answer")};
      case 2:
        return HostText{HostText::Which::kIcon, text("the answer")};
      case 3:
        return HostText{HostText::Which::kBannerHeight, text("the answer")};
      case 4:
        return HostMethodPresence{text("a method name"), false};
      default:
        return HostMethodPresence{text("a method name"), true};
    }
  }

  Action storePut() {
    StorePut put;
    put.key = text("a key");
    put.type = static_cast<StoreType>(choice({"bool", "int", "float", "string"}));
    put.value = operand(next("a value"));
    const std::string& v = put.value.literal;
    // A literal is tried against its type now, so store-put "k" int 3000000000 fails while parsing
    // because it exceeds 32 bits. Values with references have to wait for the replay.
    if (!put.value.isVariable() && !holdsReference(v) && !storedValueOf(put.type, v)) {
      fail("'" + v + "' is not a value of that type");
    }
    return put;
  }

  Action globalPut() {
    GlobalPut put;
    put.name = word("a global's name");
    put.value = operand(next("a value"));
    return put;
  }

  Action wait() {
    const double seconds = number("seconds");
    if (seconds < 0) {
      fail("seconds cannot be negative");
    }
    return Wait{waitSpan(seconds)};
  }

  Action until() {
    // The limit is 120 seconds unless "within" gives another.
    Until u{condition(true), 120};
    if (nextIsWord("within")) {
      ++pos_;
      u.withinSeconds = number("seconds after 'within'");
      if (u.withinSeconds <= 0) {
        fail("the limit must be positive");
      }
      // Called for its check alone; the value is already stored.
      waitSpan(u.withinSeconds);
    }
    return u;
  }

  Action tap() {
    Tap t{{selector()}};
    while (nextIsWord("and")) {
      ++pos_;
      t.selectors.push_back(selector());
    }
    return t;
  }
  // Shares drag's syntax and differs by the flag. Errors still say "fling", as command_ was set
  // from the name in the script.
  Action fling() {
    Drag d = std::get<Drag>(drag());
    d.fling = true;
    return d;
  }
  Action drag() {
    Drag d{selector()};
    d.dx = coordinate("DX");
    d.dy = coordinate("DY");
    return d;
  }
  Action touch() {
    TouchAt t;
    // Unlike the distances of drag, these may come from kept values, so they stay operands until
    // the command is carried out.
    t.x = coordinateOperand("X");
    t.y = coordinateOperand("Y");
    return t;
  }
  Action key() {
    Key k{engine::kKeyBack};
    if (nextIsWord("back")) {
      ++pos_;
    } else {
      k.code = integer("'back' or a key code");
    }
    // The half is optional; without a word here the Key keeps its default.
    if (!atEnd()) {
      k.half = choice({"down", "up"}) == 0 ? Key::Half::kDown : Key::Half::kUp;
    }
    return k;
  }
  Action frames() {
    const std::int32_t count = integer("a number of frames");
    // Checked before the cast, since -1 as an unsigned 64-bit number would ask for an enormous
    // count.
    if (count < 0) {
      fail("the number of frames cannot be negative");
    }
    return Frames{static_cast<std::uint64_t>(count)};
  }
  Action finger() {
    Finger f;
    f.phase = static_cast<Finger::Phase>(choice({"down", "move", "up"}));
    f.x = coordinate("X");
    f.y = coordinate("Y");
    return f;
  }
  Action wheel() {
    Wheel w;
    w.x = coordinate("X");
    w.y = coordinate("Y");
    w.notches = coordinate("NOTCHES");
    return w;
  }
  Action native() { return Native{choice({"soundOff", "soundOn"}) == 1}; }
  Action sdk() {
    return Sdk{
        static_cast<Sdk::Event>(choice({"reward-loaded", "reward-failed", "reward-earned"}))};
  }
  Action print() { return Print{query()}; }
  Action let() {
    const std::string name = word("a name");
    if (!isIdentifier(name)) {
      fail("'" + name + "' is not a name (letters, digits, _)");
    }
    return Let{name, query()};
  }
  Action expect() {
    // "apart" is not the name of a query, so testing for it first takes nothing away from ordinary
    // conditions.
    if (!nextIsWord("apart")) {
      return Expect{condition(false)};
    }
    ++pos_;
    ExpectApart apart{{selector()}};
    while (nextIsWord("and")) {
      ++pos_;
      apart.selectors.push_back(selector());
    }
    if (apart.selectors.size() < 2) {
      fail("apart wants two selectors or more, joined by 'and'");
    }
    return apart;
  }
  Action screenshot() {
    const Token& token = next("a file name");
    // The name may be written with or without quotes. The suffix test refuses "a.png"x, whose text
    // alone would pass.
    if (!token.text.ends_with(".png") || !token.suffix.empty()) {
      fail("the file name must end in .png");
    }
    return Screenshot{token.text};
  }

  std::string_view line_;
  int lineNo_;
  std::vector<Token> tokens_;
  // Index of the next unread token; it moves forward only.
  std::size_t pos_ = 0;
  // Empty until the command is recognised, which fail() takes as a sign to leave out the prefix.
  std::string_view command_;
};

}  // namespace

ParsedScript parseScript(std::string_view text) {
  ParsedScript script;
  // Blank and comment lines are counted too, so the numbers in errors match the script as an
  // editor shows it.
  for (int lineNo = 1; !text.empty(); ++lineNo) {
    const std::size_t eol = std::min(text.find('\n'), text.size());
    const std::string_view line = stripComment(text.substr(0, eol));
    // A last line without a newline has eol equal to the size; the min keeps remove_prefix from
    // going one past the end, which is undefined.
    text.remove_prefix(std::min(eol + 1, text.size()));
    if (line.empty()) {
      continue;
    }
    // The LineParser constructor is inside the try as well, so quoting errors are collected like
    // the others.
    try {
      script.commands.push_back(
          Command{lineNo, std::string(line), LineParser(line, lineNo).parse()});
    } catch (const ScriptError& error) {
      script.errors.push_back(error);
    }
  }
  return script;
}

std::string formatNumber(double number) {
  return engine::formatDecimal(number, 3);
}

// Gives a value the text form in which scripts compare it. A missing value reads "absent", so it
// cannot be told from a stored text of that same word.
std::string formatValue(const Value& value) {
  struct Formatter {
    std::string operator()(std::monostate) const { return "absent"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return formatNumber(d); }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Formatter{}, value);
}

std::optional<double> parseNumber(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "1e3" is a number, "12px" and "+5" are not. from_chars also
  // accepts "inf" and "nan", which the finite test turns away. It ignores the locale, so the
  // decimal sign is always a point.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for 64 bits sets ec and is refused, not clamped.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// Gives the text as a value of the stated type, or nothing when it does not fit. For bool only the
// exact words true and false count; a string takes any text.
std::optional<engine::StoredValue> storedValueOf(StoreType type, const std::string& text) {
  switch (type) {
    case StoreType::kBool:
      if (text != "true" && text != "false") {
        return std::nullopt;
      }
      return text == "true";
    case StoreType::kInt:
      if (const auto value = parseInt(text)) {
        return *value;
      }
      return std::nullopt;
    case StoreType::kFloat:
      if (const auto value = parseNumber(text)) {
        return static_cast<float>(*value);
      }
      return std::nullopt;
    case StoreType::kString:
      break;
  }
  return text;
}

// An expected number is met to the precision it is written with: "125.33" by anything that
// rounds to it, as the layout's figures are given rounded; integers and finer figures within
// kTolerance.
double toleranceOf(const std::string& expected) {
  const std::size_t point = expected.find('.');
  if (point == std::string::npos) {
    return kTolerance;
  }
  // For "125.33" this gives 2 decimals and a tolerance of 0.005, so 125.3349 meets it. "1.2345"
  // would come to 0.00005 and is raised to kTolerance. The added 1e-9 lets a value exactly half a
  // unit away pass despite binary rounding.
  const auto decimals = static_cast<int>(expected.size() - point - 1);
  return std::max(kTolerance, 0.5 * std::pow(10.0, -decimals) + 1e-9);
}

// Decides a check from texts. `expected` needs at least one entry except for oneof, because at(0)
// throws on an empty list; oneof with no values is simply false.
bool holds(const std::string& got, Op op, const std::vector<std::string>& expected) {
  const auto gotNumber = parseNumber(got);
  auto equal = [&](const std::string& e) {
    const auto n = parseNumber(e);
    // Compares as numbers when both sides are numbers, so "1.0" equals "1"; otherwise the texts
    // must match exactly.
    return gotNumber && n ? std::abs(*gotNumber - *n) <= toleranceOf(e) : got == e;
  };
  switch (op) {
    case Op::kEq:
      return equal(expected.at(0));
    case Op::kNe:
      return !equal(expected.at(0));
    case Op::kContains:
      return got.find(expected.at(0)) != std::string::npos;
    case Op::kOneOf:
      return std::any_of(expected.begin(), expected.end(), equal);
    default:
      break;
  }
  const auto bound = parseNumber(expected.at(0));
  // With a side that is not a number every ordering is false, so a failed "<" does not imply that
  // ">=" holds.
  if (!gotNumber || !bound) {
    return false;
  }
  // Near-equal values count as equal here too: 5.0005 is not greater than 5, but it satisfies ">=
  // 5". This uses the fixed kTolerance, however many decimals the bound is written with.
  const bool same = std::abs(*gotNumber - *bound) <= kTolerance;
  switch (op) {
    case Op::kLt:
      return !same && *gotNumber < *bound;
    case Op::kLe:
      return same || *gotNumber < *bound;
    case Op::kGt:
      return !same && *gotNumber > *bound;
    default:
      return same || *gotNumber > *bound;
  }
}

// Replaces each ${NAME} in a text by its kept value; an unknown name or a missing brace throws
// with the given line.
std::string expand(std::string_view text, const Variables& variables, int line, bool forSelector) {
  std::string result;
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = text.find("${", pos);
    // Copies the stretch before the reference. When there is none, `open` is npos and the length
    // covers all that is left.
    result += text.substr(pos, open - pos);
    if (open == std::string_view::npos) {
      return result;
    }
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) {
      throw ScriptError(line, "'${' without its closing '}'");
    }
    const std::string_view name = text.substr(open + 2, close - open - 2);
    const auto found = variables.find(name);
    if (found == variables.end()) {
      throw ScriptError(line, "no value kept as '" + std::string(name) + "' (see let)");
    }
    for (const char c : found->second) {
      // A selector is parsed again after this, so quotes and backslashes in a value are escaped:
      // A"B goes in as A\"B and cannot end the quoted text early.
      if (forSelector && (c == '"' || c == '\\')) {
        result += '\\';
      }
      result += c;
    }
    // Goes on behind the brace and never rescans the inserted value, so a kept text that itself
    // contains ${ is copied as it is and cannot loop.
    pos = close + 1;
  }
}

// Turns an operand into its final text. A literal goes through expand; a variable gives its kept
// text, which must be a number if an offset is to be added.
std::string resolve(const Operand& operand, const Variables& variables, int line) {
  if (!operand.isVariable()) {
    return expand(operand.literal, variables, line);
  }
  const auto found = variables.find(operand.variable);
  if (found == variables.end()) {
    throw ScriptError(line, "no value kept as '" + operand.variable + "' (see let)");
  }
  // Without an offset the kept text is returned untouched, so it need not be numeric and is not
  // rounded.
  if (!operand.offset) {
    return found->second;
  }
  const auto base = parseNumber(found->second);
  if (!base) {
    throw ScriptError(line, "$" + operand.variable + " is '" + found->second + "', not a number");
  }
  // For $w+1.5 with w kept as "10" the sum is 11.5, turned back into text by formatNumber because
  // callers work with texts.
  return formatNumber(*base + *operand.offset);
}

}  // namespace playtest
