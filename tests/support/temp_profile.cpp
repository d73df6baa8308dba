// Creates the temporary profile directory under $TMPDIR (or /tmp), swaps
// GOURDLIGHT_HOME for the test's lifetime and restores it afterwards.
#include "tests/support/temp_profile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace gourdlight::testing {

TempProfile::TempProfile() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/gourdlight-profile-XXXXXX";
  std::vector<char> writable(pattern.begin(), pattern.end());
  writable.push_back('\0');
  if (mkdtemp(writable.data()) == nullptr) throw std::runtime_error("cannot create a temporary profile directory");
  directory_ = writable.data();
  if (const char* home = std::getenv("GOURDLIGHT_HOME")) previousHome_ = home;
  setenv("GOURDLIGHT_HOME", directory_.c_str(), 1);
}

TempProfile::~TempProfile() {
  if (previousHome_) {
    setenv("GOURDLIGHT_HOME", previousHome_->c_str(), 1);
  } else {
    unsetenv("GOURDLIGHT_HOME");
  }
  std::error_code ignored;
  // A test may have made files unreadable or turned a file into a directory;
  // give the owner full rights back so that everything can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(directory_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(directory_, ignored);
}

std::string TempProfile::PathOf(std::string_view name) const { return directory_ + "/" + std::string(name); }

void TempProfile::WriteFile(std::string_view name, std::string_view contents) const {
  std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out) throw std::runtime_error("cannot write " + PathOf(name));
}

std::string TempProfile::ReadFile(std::string_view name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempProfile::FileExists(std::string_view name) const {
  std::error_code ignored;
  return std::filesystem::exists(PathOf(name), ignored);
}

}  // namespace gourdlight::testing
