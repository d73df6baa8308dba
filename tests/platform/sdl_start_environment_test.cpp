// What SDL's start sees of the environment: no session bus launched where
// launching is the only way to one (unless fcitx is named), and Xlib's
// compose cache in the program's cache unless the user chose one; both gone
// again once the start is over, and nothing the user set is touched.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/backend/sdl/sdl_start_environment.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_profile.h"

namespace {

using gourdlight::testing::ScopedVariable;
using gourdlight::testing::TempProfile;
using platform::sdl::kNoSessionBus;
using platform::sdl::StartEnvironment;

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// A listening socket at `path`, as a session bus leaves in its runtime directory.
int ListenAt(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) return -1;
  return fd;
}

TEST(SdlStartEnvironmentTest, SessionBusLaunchedOnlyWhereNoOtherWayFindsOneOrFcitxIsNamed) {
  struct Case {
    const char* name;
    const char* address;     // DBUS_SESSION_BUS_ADDRESS; null: unset
    bool busSocket;          // a socket "bus" in XDG_RUNTIME_DIR
    const char* modifiers;   // XMODIFIERS
    const char* imModule;    // SDL_IM_MODULE
    const char* duringStart; // what SDL_Init sees; null: unset
  };
  const Case cases[] = {
      {"nothing to find: no bus is launched", nullptr, false, nullptr, nullptr, kNoSessionBus},
      {"an input method other than fcitx", nullptr, false, "@im=ibus", "ibus", kNoSessionBus},
      {"the user's address", "unix:path=/run/user/1000/bus", false, nullptr, nullptr, "unix:path=/run/user/1000/bus"},
      {"an empty address is the user's too", "", false, nullptr, nullptr, ""},
      {"the runtime directory's bus", nullptr, true, nullptr, nullptr, nullptr},
      {"fcitx in XMODIFIERS", nullptr, false, "@im=fcitx", nullptr, nullptr},
      {"fcitx as SDL's input method", nullptr, false, nullptr, "fcitx", nullptr},
  };
  for (const Case& c : cases) {
    TempProfile scratch;
    const int bus = c.busSocket ? ListenAt(scratch.PathOf("bus")) : -1;
    ASSERT_EQ(c.busSocket, bus >= 0) << c.name;
    ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", c.address);
    ScopedVariable runtime("XDG_RUNTIME_DIR", scratch.Directory().c_str());
    ScopedVariable modifiers("XMODIFIERS", c.modifiers);
    ScopedVariable imModule("SDL_IM_MODULE", c.imModule);
    {
      const StartEnvironment environment;
      EXPECT_EQ(Variable("DBUS_SESSION_BUS_ADDRESS"),
                c.duringStart != nullptr ? std::optional<std::string>(c.duringStart) : std::nullopt)
          << c.name;
    }
    EXPECT_EQ(Variable("DBUS_SESSION_BUS_ADDRESS"),
              c.address != nullptr ? std::optional<std::string>(c.address) : std::nullopt)
        << c.name << ": afterwards";
    if (bus >= 0) close(bus);
  }
}

TEST(SdlStartEnvironmentTest, ComposeCacheInTheProgramsCacheUnlessTheUserChoseOne) {
  struct Case {
    const char* name;
    const char* composeCache;  // XCOMPOSECACHE; null: unset
    bool homeCache;            // ~/.compose-cache exists
    const char* home;          // relative to the scratch directory, or absolute
    const char* duringStart;   // relative to the scratch directory, or absolute; null: unset
  };
  const Case cases[] = {
      {"the program's cache", nullptr, false, "home", "home/.cache/gourdlight/compose"},
      {"the user's variable", "/somewhere/else", false, "home", "/somewhere/else"},
      {"the user's ~/.compose-cache", nullptr, true, "home", nullptr},
      {"no cache can be made", nullptr, false, "/dev/null", nullptr},
  };
  for (const Case& c : cases) {
    TempProfile scratch;
    const auto inScratch = [&](const char* path) {
      return path[0] == '/' ? std::string(path) : scratch.Directory() + "/" + path;
    };
    const std::string home = inScratch(c.home);
    if (c.homeCache) {
      ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
      ASSERT_EQ(mkdir((home + "/.compose-cache").c_str(), 0700), 0);
    }
    ScopedVariable homeVariable("HOME", home.c_str());
    ScopedVariable cacheHome("XDG_CACHE_HOME", nullptr);
    ScopedVariable composeCache("XCOMPOSECACHE", c.composeCache);
    {
      const StartEnvironment environment;
      const std::optional<std::string> seen = Variable("XCOMPOSECACHE");
      EXPECT_EQ(seen, c.duringStart != nullptr ? std::optional<std::string>(inScratch(c.duringStart)) : std::nullopt)
          << c.name;
      struct stat info;
      if (seen && c.composeCache == nullptr) {
        ASSERT_EQ(stat(seen->c_str(), &info), 0) << c.name;
        EXPECT_EQ(info.st_mode & 07777, 0700u) << c.name;
      }
    }
    EXPECT_EQ(Variable("XCOMPOSECACHE"),
              c.composeCache != nullptr ? std::optional<std::string>(c.composeCache) : std::nullopt)
        << c.name << ": afterwards";
  }
}

}  // namespace
