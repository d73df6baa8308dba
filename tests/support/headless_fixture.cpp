// The headless test fixture: a clean platform and a fresh virtual screen for
// every test.
#include "tests/support/headless_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "platform/gdi/palette_device.h"
#include "platform/user/user.h"
#include "platform/user/user_testing.h"
#include "shell/program_state.h"

namespace gourdlight::testing {
namespace {

// Every test runs on its own temporary profile and a new backend, which StartFresh installs after
// resetting the window and palette state. RunUntilIdle empties the queue, and PumpMessagesFor
// alternates it with waits that let the virtual clock advance, both giving up after this many
// rounds. RunMessageLoop instead blocks in GetMessage until WM_QUIT. All three leave the quit code
// in quitCode_, which StartFresh clears.
constexpr int kMaxMessagesPerRun = 1'000'000;  // a loop that never idles is a failure, not a hang

}  // namespace

void HeadlessTest::SetUp() {
  profile_ = std::make_unique<TempProfile>();
  StartFresh(1024, 768);
}

void HeadlessTest::TearDown() {
  platform::user::ResetForTesting();
  // The slot owns the backend, so headless_ must not be used after this and is cleared next.
  platform::InstallBackend(nullptr);
  headless_ = nullptr;
  profile_.reset();
}

void HeadlessTest::UseScreenSize(int width, int height) { StartFresh(width, height); }

void HeadlessTest::StartFresh(int width, int height) {
  platform::user::ResetForTesting();
  platform::gdi::ResetPaletteDeviceForTesting();
  SaverWindow = 0;
  auto backend = std::make_unique<platform::HeadlessBackend>(width, height);
  // Taken before the move, which leaves `backend` empty.
  headless_ = backend.get();
  platform::InstallBackend(std::move(backend));
  quitCode_.reset();
}

platform::HeadlessBackend& HeadlessTest::Headless() { return *headless_; }

void HeadlessTest::RunUntilIdle() {
  MSG message{};
  for (int i = 0; i < kMaxMessagesPerRun; ++i) {
    if (!PeekMessage(&message, 0, 0, 0, PM_REMOVE)) return;
    if (message.message == WM_QUIT) {
      // The code is read as a signed 16-bit value, so 0xFFFF is recorded as -1.
      quitCode_ = static_cast<std::int16_t>(message.wParam);
      return;
    }
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  ADD_FAILURE() << "the message queue never became empty";
}

void HeadlessTest::PumpMessagesFor(std::uint64_t ms) {
  const std::uint64_t end = Headless().NowMs() + ms;
  for (int i = 0; i < kMaxMessagesPerRun; ++i) {
    RunUntilIdle();
    // Tested after the queue is emptied, so messages due exactly at `end` are still handled, and 0
    // ms still gives one full pass.
    if (QuitReceived() || Headless().NowMs() >= end) return;
    platform::user::WaitForInputOrTimer(end);
  }
  ADD_FAILURE() << "messages kept coming without time passing";
}

int HeadlessTest::RunMessageLoop() {
  MSG message{};
  while (GetMessage(&message, 0, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  // GetMessage returns 0 for WM_QUIT but still fills in the message, so its wParam holds the code.
  quitCode_ = static_cast<std::int16_t>(message.wParam);
  return *quitCode_;
}

std::vector<std::uint32_t> HeadlessTest::Screenshot() {
  platform::user::PresentDirtyWindows();
  return Headless().Screenshot();
}

std::uint32_t HeadlessTest::PixelAt(int x, int y) {
  const std::vector<std::uint32_t> screen = Screenshot();
  const int width = Headless().ScreenWidth();
  // Outside the screen the result has its top byte set, which no 0x00RRGGBB colour has.
  if (x < 0 || y < 0 || x >= width || y >= Headless().ScreenHeight()) return 0xFFFFFFFFu;
  return screen[static_cast<std::size_t>(y) * width + x];
}

std::string HeadlessTest::SaveScreenshot(const std::string& name) {
  platform::user::PresentDirtyWindows();
  std::error_code error;
  std::filesystem::path directory;
  // A variable that is set but empty counts as unset.
  if (const char* chosen = std::getenv("GOURDLIGHT_SCREENSHOT_DIR"); chosen != nullptr && *chosen != '\0') {
    directory = chosen;
  } else {
    // Next to the test program, inside the build tree, wherever it runs from.
    directory = std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "screenshots";
  }
  // The error is not examined here; if the directory is unusable, saving fails and the returned
  // path is empty.
  std::filesystem::create_directories(directory, error);
  const std::string path = (directory / name).string();
  return Headless().SaveScreenshot(path) ? path : std::string();
}

}  // namespace gourdlight::testing
