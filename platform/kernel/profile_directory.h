// Where the platform keeps its profile files: $GOURDLIGHT_HOME if set, else
// $XDG_CONFIG_HOME/gourdlight, else ~/.config/gourdlight.  A bare profile
// file name such as "control.ini" resolves inside it.  Files that only save
// work and can be made again go to the cache directory instead.
#pragma once

#include <string>

namespace platform {

// The profile directory, created (mode 0700, with any missing parents) when it
// does not exist yet.  The result has no trailing slash.  It is "" only when
// no home directory can be found at all; callers then treat every profile
// file as missing.
std::string ProfileDirectory();

// The path a profile file name stands for: a name holding a '/' is used as it
// is; a bare name is put in the profile directory.  "" when the name is null
// or empty, or when there is no profile directory.
std::string ProfilePath(const char* fileName);

// $XDG_CACHE_HOME/gourdlight (an absolute XDG_CACHE_HOME only), else
// ~/.cache/gourdlight, created like the profile directory; "" when there is
// no home directory or the directory cannot be made.
std::string CacheDirectory();

}  // namespace platform
