// data/gourdlight.6 keeps up with the program: every option the usage text
// names is described in the man page, and every exit code is there.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/options.h"
#include "tests/app/source_file.h"

namespace gourdlight::app {
namespace {

std::string ManPage() { return ReadSourceFile("data/gourdlight.6"); }

TEST(ManPage, DescribesEveryOptionOfTheUsageText) {
  const std::string page = ManPage();
  ASSERT_FALSE(page.empty());
  const std::string usage = UsageText();
  const std::regex option("--[a-z][a-z-]*");
  std::set<std::string> options;
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it) {
    options.insert(it->str());
  }
  EXPECT_GT(options.size(), 20u);
  for (const std::string& name : options) {
    // In roff every dash of an option is written \-.
    std::string escaped;
    for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    bool described = false;
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line) && !described;) {
      for (const std::string& start : {".B " + escaped, ".BI " + escaped}) {
        const bool follows = line.size() == start.size() || line[start.size()] == ' ';
        described = described || (line.rfind(start, 0) == 0 && follows);
      }
    }
    EXPECT_TRUE(described) << name << " is not described as an option";
  }
}

TEST(ManPage, ListsEveryExitCode) {
  const std::string page = ManPage();
  const std::size_t section = page.find(".SH EXIT STATUS");
  ASSERT_NE(section, std::string::npos);
  const std::string status = page.substr(section, page.find(".SH", section + 1) - section);
  for (const char* code : {"\n0\n", "\n1\n", "\n2\n", "\n3\n"}) EXPECT_NE(status.find(code), std::string::npos) << code;
  EXPECT_NE(status.find("signal"), std::string::npos);
}

}  // namespace
}  // namespace gourdlight::app
