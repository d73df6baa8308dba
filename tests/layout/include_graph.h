// The program's include graph, read from its source tree, and the two ways
// it can go wrong: a file that includes a layer above its own, and files
// that need each other.  A header and the source of the same name are one
// unit, so a source that includes what includes its own header is a circle
// even when no single file includes itself.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace layout {

struct SourceFile {
  std::string path;                   // from the tree's root, with '/'
  std::vector<std::string> includes;  // the quoted includes found in the tree, as paths from the root
};

// Every .h, .hpp, .cpp and .cc under `root`, skipping hidden folders, build
// trees (a folder named build or holding a CMakeCache.txt) and node_modules.
// A quoted include is looked up beside the including file first, then from
// the root, as the compiler's include path does; one found in neither place
// (a system or generated header) is left out.
std::vector<SourceFile> ReadSourceTree(const std::filesystem::path& root);

// No file under `from` may include a file under `above`.  Both are folder
// prefixes ending in '/', so a sub-folder added later is covered too.
struct LayerRule {
  std::string_view from;
  std::string_view above;
};

struct Climb {
  std::string file;
  std::string included;
};

std::vector<Climb> ClimbsOver(const std::vector<SourceFile>& files, const LayerRule& rule);

// Each set of two or more units that reach each other through includes,
// every set sorted, units named by their path without the extension.
std::vector<std::vector<std::string>> IncludeCircles(const std::vector<SourceFile>& files);

}  // namespace layout
