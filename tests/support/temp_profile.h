// A fresh, empty profile directory for one test: GOURDLIGHT_HOME points at it
// while the object lives, and the directory and everything in it go away
// afterwards, so no test reads or writes the user's real control.ini.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gourdlight::testing {

class TempProfile {
 public:
  TempProfile();
  ~TempProfile();
  TempProfile(const TempProfile&) = delete;
  TempProfile& operator=(const TempProfile&) = delete;

  // The directory itself, with no trailing slash.
  const std::string& Directory() const { return directory_; }
  // The full path of `name` inside the directory.
  std::string PathOf(std::string_view name) const;

  // Whole-file helpers for setting up and checking profile files byte for byte.
  void WriteFile(std::string_view name, std::string_view contents) const;
  std::string ReadFile(std::string_view name) const;
  bool FileExists(std::string_view name) const;

 private:
  std::string directory_;
  std::optional<std::string> previousHome_;
};

}  // namespace gourdlight::testing
