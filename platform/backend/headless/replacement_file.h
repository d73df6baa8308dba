// A file written beside its target and put in its place only when complete:
// a screenshot or a recording never leaves a half-written file under the
// name the user asked for, whatever goes wrong on the way.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

class ReplacementFile {
 public:
  // Creates a fresh temporary file in the target's directory.  When that
  // fails, File() is null and Error() says why.
  explicit ReplacementFile(std::string target);
  // Removes the temporary file unless Commit succeeded.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  std::FILE* File() const { return file_; }
  const std::string& TemporaryPath() const { return temporary_; }
  // The reason of the last failure, such as "No such file or directory".
  const std::string& Error() const { return error_; }

  // Flushes and closes the file, gives it the permissions a newly created
  // file gets, and renames it to the target.  False (the temporary then
  // removed) when any step fails.
  bool Commit();

 private:
  void Discard();

  std::string target_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
  std::string error_;
};

}  // namespace platform
