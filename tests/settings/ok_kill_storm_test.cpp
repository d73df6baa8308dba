// OK killed at random moments: the configuration dialog runs in a child
// process that is sent SIGKILL at a random moment of its OK, again and
// again, and control.ini must then hold every old value or every new one,
// byte for byte, never a mix of the two and never a torn or empty file.
// The change-password dialog's save gets the same treatment.  The moments
// are spread over how long one whole OK takes here, measured first, so the
// kills land before, during and after the write.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "password/password_encoding.h"
#include "settings/configuration_dialog.h"
#include "tests/settings/control_ini_samples.h"
#include "tests/support/password_dialog_fixture.h"

namespace gourdlight::testing {
namespace {

constexpr int kRounds = 120;
constexpr WORD kChangePasswordDialog = 2000;
constexpr WORD kConfigurationDialog = 2003;

// Every one of the nine keys differs from what the dialog will write.
const std::string kOldFile = std::string(kForeignLines) + kTunedSection;

class OkKillStormTest : public PasswordDialogTest {
 protected:
  // Runs `okInChild` in a child process, which writes one byte to the pipe
  // just before it presses OK and one once OK has been handled; kills the
  // child `killAfter` after the first byte (never, when negative) and waits
  // for it.  Unkilled, gives the time OK took; negative when the child never
  // got to OK.
  static std::chrono::microseconds RunChild(const std::function<void(int okFd)>& okInChild,
                                            std::chrono::microseconds killAfter) {
    int fds[2];
    if (pipe(fds) != 0) return std::chrono::microseconds(-1);
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      okInChild(fds[1]);
      _exit(0);
    }
    close(fds[1]);
    char byte = 0;
    const bool reachedOk = child > 0 && read(fds[0], &byte, 1) == 1;
    const auto okAt = std::chrono::steady_clock::now();
    bool handled = false;
    if (child > 0 && killAfter.count() >= 0) {
      // Whole seconds apart: a slow build's OK may take longer than one.
      const timespec pause{static_cast<time_t>(killAfter.count() / 1000000),
                           static_cast<long>(killAfter.count() % 1000000) * 1000};
      nanosleep(&pause, nullptr);
      kill(child, SIGKILL);
    } else if (reachedOk) {
      handled = read(fds[0], &byte, 1) == 1;
    }
    const auto okDone = std::chrono::steady_clock::now();
    close(fds[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    if (!reachedOk || (killAfter.count() < 0 && !handled)) return std::chrono::microseconds(-1);
    return std::chrono::duration_cast<std::chrono::microseconds>(okDone - okAt);
  }

  // The storm: one clean run gives the new file and how long OK takes; then
  // every round starts from the old file and kills at a random moment of
  // that time and as much again after it.
  void Storm(const std::string& oldFile, const std::function<void(int okFd)>& okInChild) {
    Profile().WriteFile("control.ini", oldFile);
    const auto whole = RunChild(okInChild, std::chrono::microseconds(-1));
    ASSERT_GE(whole.count(), 0) << "the child never reached OK";
    const std::string newFile = Profile().ReadFile("control.ini");
    ASSERT_NE(newFile, oldFile) << "OK wrote nothing";

    std::mt19937 random(20271031);
    std::uniform_int_distribution<long> moment(0, 2 * whole.count());
    int oldSeen = 0;
    int newSeen = 0;
    for (int round = 0; round < kRounds; ++round) {
      Profile().WriteFile("control.ini", oldFile);
      ASSERT_GE(RunChild(okInChild, std::chrono::microseconds(moment(random))).count(), 0) << "round " << round;
      const std::string after = Profile().ReadFile("control.ini");
      ASSERT_TRUE(after == oldFile || after == newFile) << "round " << round << " left:\n" << after;
      (after == oldFile ? oldSeen : newSeen) += 1;
    }
    std::printf("%d rounds, one OK took %lld us: %d left the old file, %d the new one\n", kRounds,
                static_cast<long long>(whole.count()), oldSeen, newSeen);
  }
};

TEST_F(OkKillStormTest, TheConfigurationDialogsOkLeavesAllOldOrAllNewValues) {
  Storm(kOldFile, [](int okFd) {
    Probe(10, [okFd] {
      const HWND dialog = GetActiveWindow();
      SetDlgItemText(dialog, 101, "120");
      const std::pair<std::int16_t, std::int16_t> bars[] = {{1008, 500}, {1009, 264}, {1010, 40},
                                                            {1011, -132}, {1012, 7},  {1013, 1049}};
      for (const auto& [bar, position] : bars) SetScrollPos(GetDlgItem(dialog, bar), SB_CTL, position, TRUE);
      SendDlgItemMessage(dialog, 1001, BM_SETCHECK, 0, 0);  // pumpkins: Mixture off
      SendDlgItemMessage(dialog, 1002, BM_SETCHECK, 0, 0);
      SendDlgItemMessage(dialog, 1004, BM_SETCHECK, 0, 0);
      SendDlgItemMessage(dialog, 1006, BM_SETCHECK, 1, 0);  // a large moon
      SendDlgItemMessage(dialog, 108, BM_SETCHECK, 1, 0);   // protected
      const char ok = 'k';
      if (write(okFd, &ok, 1) != 1) _exit(2);
      SendMessage(dialog, WM_COMMAND, IDOK, 0);
      if (write(okFd, &ok, 1) != 1) _exit(2);
    });
    DialogBox(instanceHandle, MAKEINTRESOURCE(kConfigurationDialog), 0, &SCREENSAVERCONFIGUREDIALOG);
  });
}

TEST_F(OkKillStormTest, TheChangePasswordSaveLeavesTheOldOrTheNewPassword) {
  char encoded[kPasswordBufferSize] = "GOURD";
  EncodePassword(encoded);
  std::string oldFile = kOldFile;
  oldFile.replace(oldFile.find("Password=\r\n"), 9, std::string("Password=") + encoded);
  Storm(oldFile, [](int okFd) {
    Probe(10, [okFd] {
      const HWND dialog = GetActiveWindow();
      SetDlgItemText(dialog, 104, "gourd");
      SendMessage(dialog, WM_COMMAND, 104, 0);  // the old password typed opens New and Retype
      SetDlgItemText(dialog, 105, "lantern");
      SetDlgItemText(dialog, 106, "lantern");
      const char ok = 'k';
      if (write(okFd, &ok, 1) != 1) _exit(2);
      SendMessage(dialog, WM_COMMAND, IDOK, 0);
      if (write(okFd, &ok, 1) != 1) _exit(2);
    });
    DialogBox(instanceHandle, MAKEINTRESOURCE(kChangePasswordDialog), 0, &DLGCHANGEPASSWORD);
  });
}

}  // namespace
}  // namespace gourdlight::testing
