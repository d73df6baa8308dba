// Reads the quoted includes of every source file and finds the climbs and
// the circles among them.  The circles are the strongly connected parts of
// the graph of units (Tarjan's algorithm); the tree is small enough to walk
// recursively.
#include "include_graph.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace layout {
namespace {

namespace fs = std::filesystem;

// Turns a source tree into a list of files with their resolved quoted includes, then answers two
// questions about that list. ReadSourceTree does all the disk work; ClimbsOver and IncludeCircles
// look only at the paths it returns, so they can be run repeatedly on one reading. Paths are
// relative to the root and normalised, which is what lets prefixes and unit names be compared as
// plain text. IncludeCircles folds files into units, builds an edge map with an entry for every
// unit, and hands it to the search.
bool IsSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".hpp" || extension == ".cpp" || extension == ".cc";
}

// Asked only about folders below the root, so a root that itself has a hidden name is still read.
bool IsSkippedFolder(const fs::path& folder) {
  const std::string name = folder.filename().string();
  return name.empty() || name[0] == '.' || name == "build" || name == "node_modules" ||
         fs::exists(folder / "CMakeCache.txt");
}

// The text between the quotes of a line `#include "..."`, or "" when the line
// is something else.  Blanks may stand around the '#'.
std::string QuotedInclude(const std::string& line) {
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return {};
  i = line.find_first_not_of(" \t", i + 1);
  // A line too short to hold the word compares unequal here, so no separate length check is
  // needed.
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || line[i] != '"') return {};
  const std::size_t end = line.find('"', i + 1);
  // For `#include "a.h"` the quotes stand at 9 and 13, so this takes 3 characters from position
  // 10.
  return end == std::string::npos ? std::string{} : line.substr(i + 1, end - i - 1);
}

std::string Unit(const std::string& path) { return fs::path(path).replace_extension().generic_string(); }

// `index` doubles as the record of visited units. `edges` is a reference, so the map must outlive
// the search.
struct Tarjan {
  const std::map<std::string, std::set<std::string>>& edges;
  std::map<std::string, int> index;
  std::map<std::string, int> low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::vector<std::string>> circles;

  void Visit(const std::string& unit) {
    const int order = static_cast<int>(index.size());
    index[unit] = low[unit] = order;
    stack.push_back(unit);
    onStack.insert(unit);
    // `at` throws for a unit without an entry, so every target of an edge must also be a key.
    for (const std::string& next : edges.at(unit)) {
      if (!index.contains(next)) {
        Visit(next);
        low[unit] = std::min(low[unit], low[next]);
      } else if (onStack.contains(next)) {
        // A visited unit that has left the stack belongs to a part already closed, and must not
        // lower this one's number.
        low[unit] = std::min(low[unit], index[next]);
      }
    }
    // Equal numbers mean nothing below reached further back, so this unit and all above it on the
    // stack form one part. With four→one→two→three→one the orders are 0 to 3; three, two and one
    // all get low 1, and the part is popped at one, leaving four to close alone.
    if (low[unit] != index[unit]) return;
    std::vector<std::string> part;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      onStack.erase(member);
      part.push_back(member);
    } while (member != unit);
    if (part.size() > 1) {
      std::sort(part.begin(), part.end());
      circles.push_back(part);
    }
  }
};

}  // namespace

std::vector<SourceFile> ReadSourceTree(const fs::path& root) {
  std::vector<fs::path> found;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory()) {
      // Has to happen before the iterator's next step, which is when it would enter the folder.
      if (IsSkippedFolder(it->path())) it.disable_recursion_pending();
    } else if (it->is_regular_file() && IsSource(it->path())) {
      found.push_back(it->path());
    }
  }
  // Directory order is unspecified; sorting makes the results the same on every run.
  std::sort(found.begin(), found.end());
  std::vector<SourceFile> files;
  for (const fs::path& path : found) {
    SourceFile file{fs::relative(path, root).generic_string(), {}};
    std::ifstream text(path);
    std::string line;
    while (std::getline(text, line)) {
      const std::string named = QuotedInclude(line);
      if (named.empty() || !IsSource(named)) continue;
      // Normalising folds `render/../scene/model.h` into `scene/model.h`, so a climb written with
      // `..` still matches a rule's prefix.
      const fs::path beside = (fs::path(file.path).parent_path() / named).lexically_normal();
      const fs::path fromRoot = fs::path(named).lexically_normal();
      for (const fs::path& candidate : {beside, fromRoot}) {
        // A path that still starts with `..` after normalising leaves the root and is no part of
        // the tree.
        if (*candidate.begin() == ".." || !fs::is_regular_file(root / candidate)) continue;
        file.includes.push_back(candidate.generic_string());
        break;
      }
    }
    files.push_back(std::move(file));
  }
  return files;
}

std::vector<Climb> ClimbsOver(const std::vector<SourceFile>& files, const LayerRule& rule) {
  std::vector<Climb> climbs;
  for (const SourceFile& file : files) {
    if (!file.path.starts_with(rule.from)) continue;
    for (const std::string& included : file.includes) {
      if (included.starts_with(rule.above)) climbs.push_back(Climb{file.path, included});
    }
  }
  return climbs;
}

std::vector<std::vector<std::string>> IncludeCircles(const std::vector<SourceFile>& files) {
  std::map<std::string, std::set<std::string>> edges;
  for (const SourceFile& file : files) {
    std::set<std::string>& out = edges[Unit(file.path)];
    for (const std::string& included : file.includes) {
      if (Unit(included) == Unit(file.path)) continue;
      out.insert(Unit(included));
      edges[Unit(included)];  // a unit only included still needs its entry (map references stay valid)
    }
  }
  Tarjan search{edges, {}, {}, {}, {}, {}};
  for (const auto& [unit, out] : edges) {
    // One start may not reach every unit, so each one not yet visited starts a search of its own.
    if (!search.index.contains(unit)) search.Visit(unit);
  }
  std::sort(search.circles.begin(), search.circles.end());
  return search.circles;
}

}  // namespace layout
