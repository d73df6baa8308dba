// "Writable by no one else" allows a group write bit only for the user's own
// group, since with one private group per user (the Debian default) that
// group is the user alone.
#include "platform/kernel/profile_safety.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace platform::profile {

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool RefuseProfilePlace(const std::string& path, const char* why) {
  static std::set<std::string> told;
  if (told.insert(path).second) std::fprintf(stderr, "gourdlight: not using %s: %s\n", path.c_str(), why);
  return false;
}

namespace {

bool OthersMayWrite(const struct stat& info) {
  if ((info.st_mode & S_IWOTH) != 0) return true;
  return (info.st_mode & S_IWGRP) != 0 && info.st_gid != getegid();
}

bool Refuse(const std::string& path, const char* why) { return RefuseProfilePlace(path, why); }

bool IsTrustedDirectory(const std::string& directory) {
  struct stat info;
  if (stat(directory.c_str(), &info) != 0) return true;  // missing: nothing to read, and nothing can be made there
  if (!S_ISDIR(info.st_mode)) return true;
  if (info.st_uid != geteuid() && info.st_uid != 0) return Refuse(directory, "the folder belongs to another user");
  if (OthersMayWrite(info)) return Refuse(directory, "others may change what is in the folder");
  return true;
}

bool IsTrustedFile(const std::string& path, const struct stat& info) {
  if (info.st_uid != geteuid()) return Refuse(path, "it belongs to another user");
  if (OthersMayWrite(info)) return Refuse(path, "others may change it");
  return true;
}

}  // namespace

bool IsTrustedProfilePath(const std::string& path) {
  if (!IsTrustedDirectory(DirectoryOf(path))) return false;
  struct stat link;
  if (lstat(path.c_str(), &link) != 0) return true;  // no file yet
  if (!S_ISLNK(link.st_mode)) return IsTrustedFile(path, link);
  char resolved[PATH_MAX];
  struct stat target;
  // A link that leads nowhere is a missing file, as it reads.
  if (realpath(path.c_str(), resolved) == nullptr || stat(resolved, &target) != 0) return true;
  return IsTrustedDirectory(DirectoryOf(resolved)) && IsTrustedFile(resolved, target);
}

}  // namespace platform::profile
