// Whether a profile file may be trusted.  A profile directory or file that
// another user owns, or that others may write, could hold what someone else
// put there, or let them swap the file or plant a link in its place; such a
// place is refused, as careful programs refuse such directories, with one
// line on stderr the first time.
#pragma once

#include <string>

namespace platform::profile {

// For the profile file at `path`, which need not exist yet: its directory
// must be owned by this user (or the superuser) and writable by no one else;
// the file, when there is one, must be owned by this user and writable by
// no one else.  A symbolic link at `path` is judged by what it leads to and
// the directory that holds that, where the file is then replaced.
bool IsTrustedProfilePath(const std::string& path);

// Says, once per path, why `path` is not used (one line on stderr), and
// gives false, for places judged elsewhere (the lock beside a file).
bool RefuseProfilePlace(const std::string& path, const char* why);

// The directory that holds `path`: "." for a bare name, "/" at the root.
std::string DirectoryOf(const std::string& path);

}  // namespace platform::profile
