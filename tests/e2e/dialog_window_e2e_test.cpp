// The configuration dialog as the desktop meets it: its window carries the
// pumpkin icon (icon 100) as _NET_WM_ICON, says it is a dialog, and offers
// neither minimising nor maximising, since its size is fixed.  Under a
// window manager, what that window manager then allows is checked too.
// Google Test first: Xlib's None and Bool macros would break its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "program_on_display.h"
#include "xvfb_harness.h"

namespace gourdlight::e2e {
namespace {

constexpr int kTimeoutMs = 15000;
constexpr unsigned long kMotifFunctionsGiven = 1ul << 0;
constexpr unsigned long kMotifFunctionMinimize = 1ul << 3;
constexpr unsigned long kMotifFunctionMaximize = 1ul << 4;
constexpr unsigned long kMotifFunctionClose = 1ul << 5;

// A 32-bit property of a window (atoms, cardinals), empty when it has none.
std::vector<unsigned long> Property(Display* x, Window window, const char* name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(x, window, XInternAtom(x, name, False), 0, 1 << 16, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) == Success &&
      format == 32 && data != nullptr) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    values.assign(longs, longs + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

bool HasAtom(Display* x, const std::vector<unsigned long>& atoms, const char* name) {
  const Atom wanted = XInternAtom(x, name, False);
  return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

// The 32 x 32 icon the build exported from icon 100, as 0xAARRGGBB.
std::vector<std::uint32_t> IconOneHundred() {
  const std::filesystem::path png =
      std::filesystem::path(GOURDLIGHT_BINARY).parent_path().parent_path() / "data/icons/32x32/apps/gourdlight.png";
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, png.c_str()) == 0) return {};
  image.format = PNG_FORMAT_ARGB;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (image.width != 32 || image.height != 32 ||
      png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return {};
  }
  std::vector<std::uint32_t> pixels(32 * 32);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = (std::uint32_t{bytes[4 * i]} << 24) | (std::uint32_t{bytes[4 * i + 1]} << 16) |
                (std::uint32_t{bytes[4 * i + 2]} << 8) | bytes[4 * i + 3];
  }
  return pixels;
}

class DialogWindowOnDisplay : public ProgramOnDisplay {};

TEST_F(DialogWindowOnDisplay, ItShowsIconOneHundredIsADialogAndCannotBeMinimisedOrMaximised) {
  auto program = StartProgram({"/c"});
  ASSERT_TRUE(program);
  ScreenBox where;
  const std::string window = WaitForConfigurationDialog(*program, kTimeoutMs, &where);
  ASSERT_FALSE(window.empty()) << program->Errors();
  Display* x = XOpenDisplay(display_->Name().c_str());
  ASSERT_NE(x, nullptr);
  const Window id = std::stoul(window);

  const std::vector<unsigned long> icon = Property(x, id, "_NET_WM_ICON");
  const std::vector<std::uint32_t> expected = IconOneHundred();
  ASSERT_EQ(expected.size(), 32u * 32u) << "the build's 32x32 icon could not be read";
  ASSERT_GE(icon.size(), 2u + 32 * 32);
  EXPECT_EQ(icon[0], 32u);
  EXPECT_EQ(icon[1], 32u);
  int wrong = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::uint32_t shown = static_cast<std::uint32_t>(icon[2 + i]);
    const bool clear = (expected[i] >> 24) == 0;
    wrong += clear ? ((shown >> 24) != 0) : (shown != expected[i]);
  }
  EXPECT_EQ(wrong, 0) << "pixels of _NET_WM_ICON that differ from icon 100";

  EXPECT_TRUE(HasAtom(x, Property(x, id, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_DIALOG"));
  const std::vector<unsigned long> motif = Property(x, id, "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 2u);
  EXPECT_NE(motif[0] & kMotifFunctionsGiven, 0u);
  EXPECT_EQ(motif[1] & (kMotifFunctionMinimize | kMotifFunctionMaximize), 0u);
  EXPECT_NE(motif[1] & kMotifFunctionClose, 0u);

  if (!XDisplay::WindowManager().empty()) {
    // What the window manager makes of it.  (openbox keeps a minimise
    // button whatever the hints say, so only maximising is asked of it.)
    std::vector<unsigned long> allowed;
    ASSERT_TRUE(WaitUntil([&] { return !(allowed = Property(x, id, "_NET_WM_ALLOWED_ACTIONS")).empty(); },
                          kTimeoutMs));
    EXPECT_FALSE(HasAtom(x, allowed, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(HasAtom(x, allowed, "_NET_WM_ACTION_MAXIMIZE_VERT"));
    EXPECT_FALSE(HasAtom(x, allowed, "_NET_WM_ACTION_RESIZE"));
    EXPECT_TRUE(HasAtom(x, allowed, "_NET_WM_ACTION_CLOSE"));
  }
  XCloseDisplay(x);
  ASSERT_TRUE(SendKeys(*display_, window, {"Escape"}));
  int code = -1;
  ASSERT_TRUE(program->WaitForExit(kTimeoutMs, &code)) << program->Errors();
  EXPECT_EQ(code, 1);
}

}  // namespace
}  // namespace gourdlight::e2e
