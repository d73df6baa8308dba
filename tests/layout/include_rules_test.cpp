// The house rules of the source tree: every include points down, and no two
// units need each other.  The rules are checked on the tree itself, and the
// checker on small trees made for it, so that a rule that held only because
// the checker saw nothing would show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "include_graph.h"

namespace {

namespace fs = std::filesystem;

// The layers below the window manager never reach up into it, whichever
// backend or service folder they are; the drawing of frames never reads the
// scene it draws.
constexpr layout::LayerRule kRules[] = {
    {"platform/kernel/", "platform/user/"},
    {"platform/gdi/", "platform/user/"},
    {"platform/wing/", "platform/user/"},
    {"platform/backend/", "platform/user/"},
    {"render/", "scene/"},
};

// Each climb begins with a line break, so the list can follow straight after a message's colon; no
// climbs give an empty text.
std::string Describe(const std::vector<layout::Climb>& climbs) {
  std::string text;
  for (const auto& climb : climbs) text += "\n  " + climb.file + " includes " + climb.included;
  return text;
}

std::string Describe(const std::vector<std::vector<std::string>>& circles) {
  std::string text;
  for (const auto& circle : circles) {
    text += "\n ";
    for (const std::string& unit : circle) text += " " + unit;
  }
  return text;
}

// The tree is read on the first call and kept until the program ends, so the rules share one
// reading and pointers into it stay good.
const std::vector<layout::SourceFile>& ProgramTree() {
  static const std::vector<layout::SourceFile> files = layout::ReadSourceTree(GOURDLIGHT_SOURCE_DIR);
  return files;
}

TEST(IncludeRules, TheTreeIsRead) {
  // A wrong root would make every rule below hold over nothing.
  const auto& files = ProgramTree();
  const auto found = [&](const std::string& path) {
    for (const auto& file : files) {
      if (file.path == path) return &file;
    }
    // The cast gives both returns of the lambda the same pointer type, which its deduced return
    // type requires.
    return static_cast<const layout::SourceFile*>(nullptr);
  };
  const layout::SourceFile* user = found("platform/user/user.h");
  ASSERT_NE(user, nullptr);
  // Finding the file alone would not show that its includes were resolved, so one known include is
  // looked for as well.
  EXPECT_NE(std::find(user->includes.begin(), user->includes.end(), "platform/types.h"), user->includes.end());
}

TEST(IncludeRules, NoLayerIncludesOneAboveIt) {
  for (const layout::LayerRule& rule : kRules) {
    // Each rule is checked by itself, so a failure names the layers concerned and lists all the
    // climbs between them.
    const auto climbs = layout::ClimbsOver(ProgramTree(), rule);
    EXPECT_TRUE(climbs.empty()) << rule.from << " reaches up into " << rule.above << ":" << Describe(climbs);
  }
}

TEST(IncludeRules, NoUnitsIncludeEachOther) {
  const auto circles = layout::IncludeCircles(ProgramTree());
  EXPECT_TRUE(circles.empty()) << "units that include each other:" << Describe(circles);
}

// A throw-away source tree of the given files (path -> text).
class SmallTree {
 public:
  // mkdtemp replaces the six X's inside `pattern` and creates the folder, which is why the text is
  // a modifiable string and is read again only afterwards.
  explicit SmallTree(const std::map<std::string, std::string>& files) {
    std::string pattern = (fs::temp_directory_path() / "gourdlight-layout-XXXXXX").string();
    root_ = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    for (const auto& [path, text] : files) {
      fs::create_directories((root_ / path).parent_path());
      // The stream is a temporary, closed at the end of this statement, so the text is in the file
      // before anyone reads the tree.
      std::ofstream(root_ / path) << text;
    }
  }
  ~SmallTree() {
    std::error_code ignored;
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    if (!root_.empty()) fs::remove_all(root_, ignored);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

TEST(IncludeGraph, FindsEveryClimbOfASmallTree) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    // In the order they are found: by rule as listed in kRules, then by file path, then by the
    // order of the includes.
    std::vector<std::string> climbs;  // "file > included"
  };
  const std::string userHeader = "// the window manager\n";
  // The cases pair climbs that must be found with look-alikes that must not. In the third,
  // `scene_copy.h` resolves beside the file to `render/scene_copy.h` and is no climb, while
  // `../scene/model.h` becomes `scene/model.h` and is one. In the fourth, the commented include is
  // passed over because its line does not start with '#'.
  const Case cases[] = {
      {"a backend folder added later is held to the rule",
       {{"platform/user/user.h", userHeader},
        {"platform/backend/wayland/keys.cpp", "#include \"platform/user/user.h\"\n"}},
       {"platform/backend/wayland/keys.cpp > platform/user/user.h"}},
      {"blanks around the hash, and a header that climbs",
       {{"platform/user/user.h", userHeader}, {"platform/gdi/text.h", "  #  include  \"platform/user/user.h\"\n"}},
       {"platform/gdi/text.h > platform/user/user.h"}},
      {"an include found beside the file",
       {{"render/scene_copy.h", "// not the scene\n"},
        {"scene/model.h", "// the scene\n"},
        {"render/surface.cpp", "#include \"scene_copy.h\"\n#include \"../scene/model.h\"\n"}},
       {"render/surface.cpp > scene/model.h"}},
      {"includes that point down, a comment and a system header",
       {{"platform/user/user.h", "#include \"platform/kernel/ansi.h\"\n"},
        {"platform/kernel/ansi.h", "#include <cstdint>\n"},
        {"platform/kernel/ansi.cpp", "// #include \"platform/user/user.h\" is not needed\n"}},
       {}},
      {"a build tree is not the program",
       {{"platform/user/user.h", userHeader},
        {"build/debug/CMakeCache.txt", ""},
        {"build/debug/platform/gdi/made.cpp", "#include \"platform/user/user.h\"\n"}},
       {}},
  };
  for (const Case& c : cases) {
    SmallTree tree(c.files);
    ASSERT_FALSE(tree.root().empty());
    std::vector<std::string> found;
    // All the rules run over every small tree, so a case also fails when a rule it was not written
    // for reports something.
    for (const layout::LayerRule& rule : kRules) {
      for (const auto& climb : layout::ClimbsOver(layout::ReadSourceTree(tree.root()), rule)) {
        found.push_back(climb.file + " > " + climb.included);
      }
    }
    EXPECT_EQ(found, c.climbs) << c.what;
  }
}

TEST(IncludeGraph, FindsTheCirclesOfASmallTree) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    // Must be written sorted, both inside each circle and among the circles, since the comparison
    // below is exact.
    std::vector<std::vector<std::string>> circles;
  };
  // In the first case no file closes the circle alone: `dc.cpp` gives the edge gdi/dc→gdi/objects
  // and `objects.h` the edge back. In the ring, a/two gets its outgoing edge from the source and
  // its incoming one from the header; a/four reaches the ring but nothing reaches a/four, so it
  // stays out. In the last case the own header adds no edge, leaving only b/queue→b/ring.
  const Case cases[] = {
      {"two sources that use each other through their headers",
       {{"gdi/dc.h", "// contexts\n"},
        {"gdi/objects.h", "#include \"gdi/dc.h\"\n"},
        {"gdi/dc.cpp", "#include \"gdi/dc.h\"\n#include \"gdi/objects.h\"\n"}},
       {{"gdi/dc", "gdi/objects"}}},
      {"three units round in a ring, beside a unit that only points down",
       {{"a/one.h", "#include \"a/two.h\"\n"},
        {"a/two.h", "// declared here, made in two.cpp\n"},
        {"a/two.cpp", "#include \"a/three.h\"\n"},
        {"a/three.h", "#include \"a/one.h\"\n"},
        {"a/four.cpp", "#include \"a/one.h\"\n"}},
       {{"a/one", "a/three", "a/two"}}},
      {"a source that includes its own header is no circle",
       {{"b/queue.h", "// the queue\n"},
        {"b/queue.cpp", "#include \"b/queue.h\"\n#include \"b/ring.h\"\n"},
        {"b/ring.h", "// its storage\n"}},
       {}},
  };
  for (const Case& c : cases) {
    // Built anew for each case and removed at the end of the turn, so no file of one case is seen
    // by the next.
    SmallTree tree(c.files);
    ASSERT_FALSE(tree.root().empty());
    EXPECT_EQ(layout::IncludeCircles(layout::ReadSourceTree(tree.root())), c.circles) << c.what;
  }
}

}  // namespace
