// A headless sway per test.  Its runtime directory, home and config live in
// one temporary directory that the session's user owns; sway's outputs,
// grim and the virtual keyboard all talk to it through that directory.
#include "tests/wayland/sway_session.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gourdlight::wayland_e2e {
namespace {

// Matters only when the tests run as root; otherwise SessionUser() never looks this account up.
constexpr const char* kUser = "gourdlight";
// In milliseconds, and given to each wait on its own: Start() can spend it once on the sockets and
// again on the background.
constexpr int kStartMs = 10000;

// A file that cannot be opened reads as an empty string, so callers cannot tell a missing file
// from an empty one.
std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool Found(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// The session's user: the tests' own, or under root an unprivileged one.
bool SessionUser(uid_t* uid, gid_t* gid, std::string* whyNot) {
  if (geteuid() != 0) {
    *uid = getuid();
    *gid = getgid();
    return true;
  }
  // The account is made only when the lookup finds nothing. The exit status of useradd is not
  // looked at, because the second lookup below decides whether there is a user to run as.
  if (getpwnam(kUser) == nullptr) {
    const std::string make = std::string("useradd --system --no-create-home --shell /usr/sbin/nologin ") + kUser +
                             " >/dev/null 2>&1";
    std::system(make.c_str());
  }
  const passwd* user = getpwnam(kUser);
  if (user == nullptr) {
    *whyNot = "cannot make the unprivileged user sway needs";
    return false;
  }
  *uid = user->pw_uid;
  *gid = user->pw_gid;
  return true;
}

}  // namespace

// SIGKILL cannot be caught, so the blocking waitpid comes back. A program already reaped is left
// alone, since its process id may by then belong to another process.
UserProcess::~UserProcess() {
  if (input_ >= 0) close(input_);
  if (answers_ >= 0) close(answers_);
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// Asking is also what reaps: the first call after the program's end collects its status and stores
// the exit code, and later calls answer from reaped_ without touching the process id.
bool UserProcess::Running() {
  if (reaped_) return false;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done != pid_) return true;
  reaped_ = true;
  // A program killed by SIGKILL (9) gets 137, as a shell would report it.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

// On a timeout the program keeps running and *exitCode is left as it was.
bool UserProcess::WaitForExit(int timeoutMs, int* exitCode) {
  const bool ended = e2e::WaitUntil([&] { return !Running(); }, timeoutMs, 20);
  if (ended && exitCode != nullptr) *exitCode = exitCode_;
  return ended;
}

void UserProcess::Signal(int signo) {
  if (!reaped_) kill(pid_, signo);
}

std::string UserProcess::Errors() const { return ReadWhole(errorsPath_); }
std::string UserProcess::Output() const { return ReadWhole(outputPath_); }

// One question, one answer: "hello" goes out as "hello\n", and a reply of "ok\n" comes back as
// "ok". A false return may leave part of a line in *answer.
bool UserProcess::Ask(const std::string& line, std::string* answer, int timeoutMs) {
  if (input_ < 0 || answers_ < 0) return false;
  const std::string sent = line + "\n";
  if (write(input_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) return false;
  answer->clear();
  for (;;) {
    pollfd ready{answers_, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0) return false;
    // Reading byte by byte stops exactly at the newline, so anything after it stays in the pipe
    // for the next call.
    char c = 0;
    // Zero bytes means end of file: the program has closed its output, usually by exiting.
    if (read(answers_, &c, 1) != 1) return false;
    if (c == '\n') return true;
    *answer += c;
  }
}

bool VirtualKeyboard::Type(const std::string& text) {
  std::string answer;
  return process_ != nullptr && process_->Ask("type " + text, &answer, 5000) && answer == "ok";
}

bool VirtualKeyboard::Press(const std::string& keysymName) {
  std::string answer;
  return process_ != nullptr && process_->Ask("key " + keysymName, &answer, 5000) && answer == "ok";
}

bool VirtualPointer::Command(const std::string& line) {
  std::string answer;
  return process_ != nullptr && process_->Ask(line, &answer, 5000) && answer == "ok";
}

bool VirtualPointer::Wheel(int notches) { return Command("wheel " + std::to_string(notches)); }

std::string SwaySession::SwayVersion() {
  FILE* pipe = popen("sway --version 2>/dev/null", "r");
  if (pipe == nullptr) return {};
  char line[256] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  if (!read) return {};
  // "sway version 1.10.1"
  std::string text(line);
  // "version " is 8 characters long. In "sway version 1.10.1" it is found at 5, so the text from
  // 13 on is kept and the loop below trims the newline.
  const std::size_t at = text.find("version ");
  if (at == std::string::npos) return {};
  text = text.substr(at + 8);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

bool SwaySession::OffersSessionLock() {
  const std::string version = SwayVersion();
  int major = 0;
  int minor = 0;
  // The parts are compared as numbers, since as text "1.10" would sort before "1.8". For "1.10.1"
  // this reads 1 and 10, and 10 >= 8 holds. An empty version yields no numbers and so false.
  if (std::sscanf(version.c_str(), "%d.%d", &major, &minor) != 2) return false;
  return major > 1 || (major == 1 && minor >= 8);
}

// Each early return destroys the half-made session, whose destructor stops sway if it was started
// and removes the directory.
std::unique_ptr<SwaySession> SwaySession::Start(std::string* whyNot, const std::string& extraConfig) {
  for (const char* program : {"sway", "swaymsg", "grim", "swaybg"}) {
    if (!Found(program)) {
      *whyNot = std::string(program) + " is not installed";
      return nullptr;
    }
  }
  std::unique_ptr<SwaySession> session(new SwaySession());
  if (!SessionUser(&session->uid_, &session->gid_, whyNot)) return nullptr;
  session->directory_ = e2e::MakeTempDirectory();
  session->home_ = session->directory_ + "/home";
  session->runtime_ = session->directory_ + "/run";
  // The session's user has to pass through this directory to reach its home and runtime directory,
  // but gets no right to write in it.
  chmod(session->directory_.c_str(), 0755);
  for (const std::string& made : {session->home_, session->runtime_}) {
    // XDG_RUNTIME_DIR is meant to be open to its owner alone, hence 0700 and then the change of
    // owner.
    mkdir(made.c_str(), 0700);
    if (chown(made.c_str(), session->uid_, session->gid_) != 0) {
      *whyNot = "cannot give " + made + " to the session's user";
      return nullptr;
    }
  }
  const std::string config = session->directory_ + "/config";
  {
    // The block closes the file, so the whole config is on disk before sway reads it.
    std::ofstream file(config);
    // The background here must stay equal to kDesktopColour, or the wait for the desktop below
    // never succeeds.
    file << "xwayland disable\n"
            "output HEADLESS-1 mode 1280x720 pos 0 0\n"
            "output * bg #3465a4 solid_color\n"
         << extraConfig;
  }
  chmod(config.c_str(), 0644);
  // Headless outputs and the pixman software renderer need neither screen nor GPU, and the last
  // variable lets sway start without input devices.
  session->sway_ = session->Start({"sway", "-c", config},
                                  {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"});
  if (!session->sway_) {
    *whyNot = "sway did not start";
    return nullptr;
  }
  namespace fs = std::filesystem;
  const bool up = e2e::WaitUntil(
      [&] {
        // A sway that has exited ends the wait at once instead of using up the timeout; the check
        // after the wait tells this from success.
        if (!session->sway_->Running()) return true;
        for (const auto& entry : fs::directory_iterator(session->runtime_)) {
          const std::string name = entry.path().filename().string();
          // SWAYSOCK takes a full path, while WAYLAND_DISPLAY takes a name looked up in
          // XDG_RUNTIME_DIR. The display's .lock file shares its prefix and must be passed over.
          if (name.rfind("sway-ipc.", 0) == 0) session->swaySocket_ = entry.path().string();
          if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos) session->socket_ = name;
        }
        return !session->swaySocket_.empty() && !session->socket_.empty();
      },
      kStartMs);
  if (!up || !session->sway_->Running()) {
    *whyNot = "sway did not start: " + session->sway_->Errors().substr(0, 400);
    return nullptr;
  }
  // The desktop is there once the background shows on the first output.
  Image shot;
  // At 1280x720 more than 460800 of the 921600 pixels must have the colour. A screenshot that
  // fails while sway settles only means another try.
  const bool painted = e2e::WaitUntil(
      [&] { return session->Screenshot("desktop", &shot) && DesktopPixels(shot) > shot.width * shot.height / 2; },
      kStartMs, 100);
  if (!painted) {
    *whyNot = "the sway desktop never showed its background";
    return nullptr;
  }
  return session;
}

// sway gets five seconds to end by itself before SIGKILL. It is reaped before the directory goes,
// so it cannot still be writing there.
SwaySession::~SwaySession() {
  keyboard_.reset();
  if (sway_) {
    sway_->Signal(SIGTERM);
    if (!sway_->WaitForExit(5000, nullptr)) sway_->Signal(SIGKILL);
  }
  sway_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

// Built from nothing, so the tests' own variables do not leak into the session. The two socket
// entries are absent while sway itself is being started, as they are not known yet.
std::vector<std::string> SwaySession::Environment() const {
  std::vector<std::string> environment = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + home_,
                                          "XDG_RUNTIME_DIR=" + runtime_, "GOURDLIGHT_HOME=" + home_,
                                          "LANG=C.UTF-8"};
  if (!socket_.empty()) environment.push_back("WAYLAND_DISPLAY=" + socket_);
  if (!swaySocket_.empty()) environment.push_back("SWAYSOCK=" + swaySocket_);
  return environment;
}

std::unique_ptr<UserProcess> SwaySession::Start(const std::vector<std::string>& argv,
                                                const std::vector<std::string>& environment, bool pipes) {
  std::unique_ptr<UserProcess> process(new UserProcess());
  // Shared by all sessions in the process, so no two programs write to the same output files.
  static int serial = 0;
  ++serial;
  process->outputPath_ = directory_ + "/out" + std::to_string(serial);
  process->errorsPath_ = directory_ + "/err" + std::to_string(serial);
  int toChild[2] = {-1, -1};
  int fromChild[2] = {-1, -1};
  // Close-on-exec keeps these descriptors out of every other program started later; the copies
  // dup2 makes in the child do not carry the flag.
  if (pipes && (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)) return nullptr;
  std::vector<std::string> entries = Environment();
  entries.insert(entries.end(), environment.begin(), environment.end());
  const pid_t pid = fork();
  if (pid < 0) return nullptr;
  if (pid == 0) {
    // With pipes, standard output goes to Ask() and no output file is made, so Output() is empty.
    const int out = pipes ? fromChild[1] : open(process->outputPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(process->errorsPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = pipes ? toChild[0] : open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // The order matters: after setuid the process may no longer change its groups. The output
    // files are opened before this, because the session's user cannot create files in directory_.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid_) != 0 || setuid(uid_) != 0)) _exit(126);
    // Comes after the change of user, as the home is open only to that user.
    if (chdir(home_.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& entry : entries) env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    // The program is searched for in the PATH of the tests' own process, as Found() does, not in
    // the one passed here.
    execvpe(args[0], args.data(), env.data());
    // Reached only when the exec failed. _exit skips the exit handlers and stdio buffers copied
    // from the parent.
    _exit(127);
  }
  process->pid_ = pid;
  if (pipes) {
    // The parent must drop the child's ends, or reading the answers would never meet end of file
    // once the child exits.
    close(toChild[0]);
    close(fromChild[1]);
    process->input_ = toChild[1];
    process->answers_ = fromChild[0];
  }
  return process;
}

// *output is filled even when swaymsg reports failure, but not when it fails to start or times
// out.
bool SwaySession::Message(const std::vector<std::string>& arguments, std::string* output) {
  std::vector<std::string> argv{"swaymsg"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  auto process = Start(argv);
  int code = -1;
  if (!process || !process->WaitForExit(10000, &code)) return false;
  if (output != nullptr) *output = process->Output();
  return code == 0;
}

// sway names the new output itself, so `name` has to be the name it will give.
bool SwaySession::AddOutput(const std::string& name, const std::string& mode, int x, int y, bool desktopShows) {
  if (!Message({"create_output"})) return false;
  if (!Message({"output", name, "mode", mode, "pos", std::to_string(x), std::to_string(y)})) return false;
  // Shown once the desktop colour reaches the new output's far corner; on a
  // covered desktop, once the screen reaches that far.
  const int width = std::atoi(mode.c_str());
  Image shot;
  return e2e::WaitUntil(
      [&] {
        // With "960x540" at x 1280, atoi stops at the "x" and gives 960, so the shot must be at
        // least 2240 wide and the pixel looked at is (2239, y).
        return Screenshot("outputs", &shot) && shot.width >= x + width &&
               (!desktopShows || shot.At(x + width - 1, y) == kDesktopColour);
      },
      kStartMs, 100);
}

bool SwaySession::Screenshot(const std::string& name, Image* image) {
  // grim runs as the session's user, so the picture has to go where that user may write.
  const std::string path = home_ + "/" + name + ".png";
  auto grim = Start({"grim", path});
  int code = -1;
  if (!grim || !grim->WaitForExit(10000, &code) || code != 0) return false;
  return image == nullptr || e2e::ReadPng(path, *image);
}

// On any failure the process is destroyed on return, which kills a device that did not answer.
std::unique_ptr<UserProcess> SwaySession::StartDevice(const char* program) {
  auto process = Start({program}, {}, true);
  if (!process) return nullptr;
  std::string answer;
  // The first answer says the device is made and the seat has it.
  if (!process->Ask("hello", &answer, 5000) || answer != "ok") return nullptr;
  return process;
}

// A failed start is not remembered, so the next call tries again. The session keeps ownership of
// the returned keyboard.
VirtualKeyboard* SwaySession::Keyboard() {
  if (!keyboard_) {
    auto process = StartDevice(GOURDLIGHT_TEST_KEYBOARD);
    if (!process) return nullptr;
    keyboard_ = std::make_unique<VirtualKeyboard>(std::move(process));
  }
  return keyboard_.get();
}

VirtualPointer* SwaySession::Pointer() {
  if (!pointer_) {
    auto process = StartDevice(GOURDLIGHT_TEST_POINTER);
    if (!process) return nullptr;
    pointer_ = std::make_unique<VirtualPointer>(std::move(process));
  }
  return pointer_.get();
}

void SwaySession::WriteFile(const std::string& name, const std::string& text) {
  const std::string path = home_ + "/" + name;
  {
    std::ofstream file(path, std::ios::binary);
    file << text;
  }
  // The file was made by the tests' own user, possibly root, so it is handed over for the
  // session's programs to rewrite. A failure is only printed.
  if (chown(path.c_str(), uid_, gid_) != 0) std::perror(path.c_str());
}

int DesktopPixels(const Image& image) { return image.CountOf(kDesktopColour, 0, 0, image.width, image.height); }

}  // namespace gourdlight::wayland_e2e
