// Several WritePrivateProfileString calls on one profile file that reach it
// in one replacement, so that a program killed at any moment leaves either
// every old value or every new one, never a mix.  The file comes out byte
// for byte as the same calls made one at a time would leave it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

class ProfileTransaction {
 public:
  explicit ProfileTransaction(LPCSTR fileName);

  // Records a WritePrivateProfileString(section, key, value, fileName):
  // a null key deletes the section and a null value deletes the key, as
  // there.  Nothing is written until Commit.
  void WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

  // Makes every recorded write, in the order recorded, under the file's
  // lock and in one atomic replacement of it.  FALSE when any of them could
  // not be stored or the file could not be written; the file is then as it
  // was, and LastProfileWriteFailure says why.  With `ownerOnly` the file
  // keeps only its owner's permissions, as WriteProfileSecret does.
  BOOL Commit(bool ownerOnly = false);

  struct Edit {
    std::optional<std::string> section;
    std::optional<std::string> key;
    std::optional<std::string> value;
  };

 private:
  std::optional<std::string> fileName_;
  std::vector<Edit> edits_;
};

}  // namespace platform
