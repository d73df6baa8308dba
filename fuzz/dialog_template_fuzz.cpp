// Feeds arbitrary bytes to the dialog template parser, and builds whatever
// it accepts as the module's dialog 2000 on the headless backend: once as a
// modal dialog whose procedure ends it in WM_INITDIALOG, and as modeless
// dialogs, unowned and owned, that are shown, painted with all their
// controls, given the keys of dialog navigation, presented and destroyed.  A template the parser refuses must leave nothing behind;
// one it accepts must either build or fail with the old -1, never crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/palette_device.h"
#include "platform/kernel/module_resources.h"
#include "platform/user/dialogs/dialog_template.h"
#include "platform/user/user.h"
#include "platform/user/user_testing.h"
#include "resources/program_resources.h"

namespace {

constexpr WORD kTemplateId = 2000;
constexpr std::int16_t kEndedAtOnce = 7;
constexpr int kMaxMessages = 20000;  // a dialog that never goes idle is a finding, not a hang

std::vector<platform::EmbeddedResource> table;  // the program's resources, with dialog 2000 replaced
std::size_t templateIndex = 0;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "dialog_template_fuzz: %s\n", what);
    std::abort();
  }
}

HWND initialised = 0;

BOOL EndAtOnce(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  initialised = dialog;
  EndDialog(dialog, kEndedAtOnce);
  return TRUE;
}

BOOL KeepOpen(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

void StartFresh() {
  platform::user::ResetForTesting();
  platform::gdi::ResetPaletteDeviceForTesting();
  platform::InstallBackend(std::make_unique<platform::HeadlessBackend>(640, 480));
}

// Dispatches what is queued, WM_PAINT included, without letting time pass;
// the dialog's keyboard handling sees every message first.
void RunUntilIdle(HWND dialog) {
  MSG message{};
  for (int i = 0; i < kMaxMessages; ++i) {
    if (!PeekMessage(&message, 0, 0, 0, PM_REMOVE)) return;
    if (message.message == WM_QUIT) return;
    if (dialog != 0 && IsWindow(dialog) && IsDialogMessage(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  Check(false, "the dialog's messages never ran out");
}

// The keys a user would press in any dialog: moving through the tab stops
// both ways, through a group with the arrows, a mnemonic, a character into
// whatever has the focus, and Enter and Esc (the procedure ignores both).
void PressKeys(HWND dialog) {
  struct Key {
    UINT message;
    WPARAM code;
    LPARAM flags;
  };
  constexpr LPARAM kAlt = 0x20000000;
  const Key keys[] = {{WM_KEYDOWN, VK_TAB, 0},      {WM_KEYDOWN, VK_RIGHT, 0}, {WM_KEYDOWN, VK_DOWN, 0},
                      {WM_KEYDOWN, VK_UP, 0},       {WM_KEYDOWN, VK_LEFT, 0},  {WM_SYSCHAR, 'o', kAlt},
                      {WM_CHAR, 'x', 0},            {WM_KEYDOWN, VK_RETURN, 0}, {WM_KEYDOWN, VK_ESCAPE, 0},
                      {WM_KEYDOWN, VK_TAB, 0},      {WM_KEYDOWN, VK_BACK, 0}};
  for (const Key& key : keys) {
    const HWND focus = GetFocus();
    PostMessage(focus != 0 ? focus : dialog, key.message, key.code, key.flags);
    RunUntilIdle(dialog);
    if (!IsWindow(dialog)) return;
  }
}

void CheckParse(std::string_view text, bool& parsed) {
  platform::user::DialogTemplate tmpl;
  std::string error;
  parsed = platform::user::ParseDialogTemplate(text, tmpl, &error);
  if (!parsed) {
    Check(error.rfind("line ", 0) == 0, "a refusal without a line and a reason");
    Check(tmpl.items.empty() && tmpl.caption.empty() && tmpl.faceName.empty(), "a refused template left a half result");
    return;
  }
  Check(tmpl.items.size() <= platform::user::kMaxDialogItems, "more controls than a dialog may have");
  Check(tmpl.cx >= 0 && tmpl.cy >= 0, "a dialog of negative size");
  for (const platform::user::DialogItemTemplate& item : tmpl.items)
    Check(item.cx >= 0 && item.cy >= 0 && !item.className.empty(), "a control of negative size or no class");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/dialog_template_fuzz.XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::fprintf(stderr, "dialog_template_fuzz: cannot make a profile directory\n");
    std::exit(1);
  }
  // Keep the profile directory search away from the user's own.
  setenv("GOURDLIGHT_HOME", pattern, 1);
  gourdlight::InstallProgramResources();
  const auto resources = platform::ModuleResources();
  table.assign(resources.begin(), resources.end());
  templateIndex = table.size();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].type == RT_DIALOG_ID && table[i].id == kTemplateId) templateIndex = i;
  if (templateIndex == table.size()) table.push_back({RT_DIALOG_ID, kTemplateId, "", nullptr, 0});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bool parsed = false;
  CheckParse(text, parsed);
  if (!parsed) return 0;

  // A copy that ends where the input ends, so that a read past the template
  // is a read past a block of its own.
  const std::unique_ptr<std::byte[]> bytes(new std::byte[size]);
  std::copy(reinterpret_cast<const std::byte*>(data), reinterpret_cast<const std::byte*>(data) + size, bytes.get());
  table[templateIndex].data = bytes.get();
  table[templateIndex].size = size;
  platform::InstallModuleResources(table);

  StartFresh();
  initialised = 0;
  const std::int16_t result = DialogBox(platform::kProgramInstance, MAKEINTRESOURCE(kTemplateId), 0, EndAtOnce);
  Check(result == kEndedAtOnce || result == -1, "the modal dialog ended with a result it was not given");
  Check((result == kEndedAtOnce) == (initialised != 0), "the result does not match whether the dialog was built");
  Check(initialised == 0 || !IsWindow(initialised), "the ended dialog is still there");

  const HWND dialog = CreateDialog(platform::kProgramInstance, MAKEINTRESOURCE(kTemplateId), 0, KeepOpen);
  Check((dialog != 0) == (result == kEndedAtOnce), "the same template built once and not the other time");
  if (dialog != 0) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
    RunUntilIdle(dialog);
    // The same template again as a popup owned by the first, which the
    // platform frames and captions itself inside its owner's window.
    const HWND owned = CreateDialog(platform::kProgramInstance, MAKEINTRESOURCE(kTemplateId), dialog, KeepOpen);
    Check(owned != 0, "the template built unowned but not owned");
    ShowWindow(owned, SW_SHOWNORMAL);
    RunUntilIdle(owned);
    PressKeys(owned);
    platform::user::PresentDirtyWindows();
    DestroyWindow(owned);
    PressKeys(dialog);
    platform::user::PresentDirtyWindows();
    DestroyWindow(dialog);
    Check(!IsWindow(dialog) && !IsWindow(owned), "a destroyed dialog is still there");
    RunUntilIdle(0);
  }

  platform::user::ResetForTesting();
  platform::InstallBackend(nullptr);
  table[templateIndex].data = nullptr;
  table[templateIndex].size = 0;
  return 0;
}
