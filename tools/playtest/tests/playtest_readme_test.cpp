#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "options.h"
#include "script.h"

// The runner's README is what a newcomer writes scenarios from: every option, command and query it
// lists must be one the runner takes, and every option the runner takes must be listed.
namespace playtest {
namespace {

std::string readme() {
  std::ifstream file(PLAYTEST_README);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// What stands in backticks in the first cell of each table row of the section headed
// `heading`: "| `background`, `foreground` |" gives both.
std::vector<std::string> firstCells(const std::string& text, const std::string& heading) {
  const std::size_t start = text.find("\n" + heading + "\n");
  EXPECT_NE(start, std::string::npos) << heading;
  const std::size_t end = text.find("\n#", start + heading.size() + 2);
  std::istringstream section(text.substr(start, end - start));
  std::vector<std::string> cells;
  for (std::string line; std::getline(section, line);) {
    if (!line.starts_with("| `")) {
      continue;
    }
    const std::string cell = line.substr(2, line.find(" |", 2) - 2);
    for (std::size_t open = cell.find('`'); open != std::string::npos;) {
      const std::size_t close = cell.find('`', open + 1);
      cells.push_back(cell.substr(open + 1, close - open - 1));
      open = close == std::string::npos ? close : cell.find('`', close + 1);
    }
  }
  EXPECT_FALSE(cells.empty()) << heading;
  return cells;
}

std::string firstWord(const std::string& cell) {
  return cell.substr(0, cell.find(' '));
}

TEST(PlaytestReadme, ListedOptionsAndHelpAgree) {
  const std::string help = playtest::help();
  std::vector<std::string> listed;
  for (const std::string& cell : firstCells(readme(), "### Options")) {
    listed.push_back(firstWord(cell));
    EXPECT_NE(help.find("\n  " + cell), std::string::npos) << cell << " is not in --help";
  }
  // Options in --help start their line after two blanks.
  for (std::size_t at = help.find("\n  --"); at != std::string::npos;
       at = help.find("\n  --", at + 1)) {
    const std::string option = firstWord(help.substr(at + 3));
    EXPECT_TRUE(std::ranges::find(listed, option) != listed.end())
        << option << " is missing from the README";
  }
}

TEST(PlaytestReadme, ListedCommandsAndQueriesAreKnown) {
  const std::string text = readme();
  for (const std::string& cell : firstCells(text, "#### Commands")) {
    for (const ScriptError& error : parseScript(firstWord(cell) + "\n").errors) {
      EXPECT_EQ(std::string(error.what()).find("unknown command"), std::string::npos)
          << cell << ": " << error.what();
    }
  }
  for (const std::string& cell : firstCells(text, "#### Queries")) {
    for (const ScriptError& error : parseScript("print " + firstWord(cell) + "\n").errors) {
      EXPECT_EQ(std::string(error.what()).find("unknown query"), std::string::npos)
          << cell << ": " << error.what();
    }
  }
}

}  // namespace
}  // namespace playtest
