// Files through HFILE handles: the search for a bare name, and reading and
// seeking in real files and in resources opened as files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/file_table.h"
#include "platform/kernel/kernel.h"
#include "tests/render/sprite_test_bitmaps.h"

namespace {

// Gives the directory that holds the running test binary. readlink adds no terminator, so one byte
// of the buffer is held back and the NUL is set by hand; a failed call returns -1, which turns
// into an empty path.
std::string ProgramDirectory() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  path[length > 0 ? length : 0] = '\0';
  return std::filesystem::path(path).parent_path().string();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Reads at most 64 bytes in one call, enough for the short texts used here. A failed read comes
// back as "<error>", so it can't pass for an empty file, which gives "".
std::string ReadAll(HFILE file) {
  char buffer[64] = {};
  const UINT got = _lread(file, buffer, sizeof buffer);
  return got == UINT(HFILE_ERROR) ? "<error>" : std::string(buffer, got);
}

// Which copy of a bare name OpenFile opens, given where copies lie.
struct SearchCase {
  const char* what;
  bool inCurrent, inProfile, inProgram;
  const char* expected;  // the text of the copy opened, or nullptr for none
};

// Each row takes away the copy that won the row before, so the next place in the order has to
// answer. The text of a copy names its place, and that text tells which one was opened.
const SearchCase kSearches[] = {
    {"current directory first", true, true, true, "current"},
    {"then the profile directory", false, true, true, "profile"},
    {"then the program's directory", false, false, true, "program"},
    {"nowhere", false, false, false, nullptr},
};

TEST(KernelFiles, ABareNameIsSearchedForInOrder) {
  // The third copy is written beside the test program, a place that every run of this binary
  // shares; the process id keeps two runs at the same time from seeing each other's files.
  const std::string name = "kernel-files-search-" + std::to_string(getpid());
  for (const SearchCase& c : kSearches) {
    SCOPED_TRACE(c.what);
    sprite_test::ScratchDirectory scratch;
    const std::string inProgram = ProgramDirectory() + "/" + name;
    if (c.inCurrent) WriteText(scratch.Path() + "/" + name, "current");
    if (c.inProfile) scratch.Profile().WriteFile(name, "profile");
    if (c.inProgram) WriteText(inProgram, "program");
    // Left unfilled on purpose of the checks below: nErrCode is compared after a failed search (2)
    // and after a successful one (0), so OpenFile has to set it both times.
    OFSTRUCT found;
    const HFILE file = OpenFile(name.c_str(), &found, OF_READ);
    if (c.expected == nullptr) {
      EXPECT_EQ(file, HFILE_ERROR);
      EXPECT_EQ(found.nErrCode, 2);
    } else {
      ASSERT_NE(file, HFILE_ERROR);
      EXPECT_EQ(ReadAll(file), c.expected);
      EXPECT_EQ(found.nErrCode, 0);
      // Only the presence of the name is checked, since the directory in front of it differs from
      // row to row.
      EXPECT_NE(std::string(found.szPathName).find(name), std::string::npos);
      EXPECT_EQ(_lclose(file), 0);
    }
    // This copy lies outside the scratch directory, so it is removed by hand. The last row expects
    // no copy anywhere and would find a leftover one. Removing a file that was never made is no
    // error.
    std::filesystem::remove(inProgram);
  }
}

TEST(KernelFiles, ANameWithASlashIsUsedAsGiven) {
  sprite_test::ScratchDirectory scratch;
  // A copy that a search for the bare name could find, with its own text, so that opening it in
  // place of the one in "sub" would show.
  scratch.Profile().WriteFile("inside", "profile copy");
  std::filesystem::create_directory(scratch.Path() + "/sub");
  WriteText(scratch.Path() + "/sub/inside", "sub copy");
  OFSTRUCT found;
  // A relative path with a slash is taken from the current directory, which is the scratch
  // directory while that object lives.
  HFILE file = OpenFile("sub/inside", &found, OF_READ);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(ReadAll(file), "sub copy");
  _lclose(file);
  // An absolute path reaches the profile directory's copy directly, which also shows that this
  // copy can be opened, so the failure below is about the search alone.
  file = OpenFile((scratch.Profile().Directory() + "/inside").c_str(), &found, OF_READ);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(ReadAll(file), "profile copy");
  _lclose(file);
  // A slash means no search: the profile directory's copy is not found under "./".
  EXPECT_EQ(OpenFile("./inside", &found, OF_READ), HFILE_ERROR);
}

TEST(KernelFiles, OnlyRegularFilesAreOpened) {
  // A directory or a pipe of the name is passed over (a pipe must not hang
  // the caller) and the search goes on to the profile directory.
  struct Case {
    const char* what;
    // Puts something that is not a regular file at the given path.
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"directory", [](const std::string& path) { std::filesystem::create_directory(path); }},
      {"pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sprite_test::ScratchDirectory scratch;
    // The current directory is searched first, so the directory or pipe is met before the real
    // file in the profile directory.
    c.make(scratch.Path() + "/thing");
    scratch.Profile().WriteFile("thing", "the file");
    OFSTRUCT found;
    const HFILE file = OpenFile("thing", &found, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(ReadAll(file), "the file");
    _lclose(file);
    // The same path given in full leaves no other place to try, so what was passed over above is
    // now a plain failure.
    EXPECT_EQ(OpenFile((scratch.Path() + "/thing").c_str(), &found, OF_READ), HFILE_ERROR);
  }
}

TEST(KernelFiles, ExistTestLeavesNothingOpen) {
  sprite_test::ScratchDirectory scratch;
  scratch.Write("here", "x");
  // Both counts are taken before the calls, as a leaked table entry and a leaked descriptor are
  // separate losses and either could happen without the other.
  const int handles = platform::OpenFileCount();
  const int descriptors = sprite_test::OpenDescriptorCount();
  OFSTRUCT found;
  // With OF_EXIST the result only says whether the file is there. It differs from HFILE_ERROR on
  // success, yet there is nothing to close, so no _lclose follows.
  EXPECT_NE(OpenFile("here", &found, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(OpenFile("absent", &found, OF_EXIST), HFILE_ERROR);
  // A null and an empty name fail like an absent file and must not leave anything open either.
  EXPECT_EQ(OpenFile(nullptr, &found, OF_READ), HFILE_ERROR);
  EXPECT_EQ(OpenFile("", &found, OF_READ), HFILE_ERROR);
  EXPECT_EQ(platform::OpenFileCount(), handles);
  EXPECT_EQ(sprite_test::OpenDescriptorCount(), descriptors);
}

// The same reads and seeks on a real file and on bytes in memory.
struct FileKind {
  const char* what;
  // Makes the content and returns an open handle to it, which the test closes. The scratch
  // directory is passed in for the kind that needs a file on disk.
  std::function<HFILE(const sprite_test::ScratchDirectory&)> open;
};

const char kDigits[] = "0123456789";

const FileKind kKinds[] = {
    {"real file",
     [](const sprite_test::ScratchDirectory& scratch) {
       scratch.Write("digits", kDigits);
       OFSTRUCT found;
       return OpenFile("digits", &found, OF_READ);
     }},
    {"memory file",
     [](const sprite_test::ScratchDirectory&) {
       // The length is 10 and not sizeof kDigits, which is 11 with the terminator; this way both
       // kinds end after the '9'. The array is static, so the bytes outlive the handle.
       return platform::OpenMemoryFile(reinterpret_cast<const std::byte*>(kDigits), 10);
     }},
};

TEST(KernelFiles, ReadsAndSeeksBehaveAlikeOnBothKinds) {
  for (const FileKind& kind : kKinds) {
    SCOPED_TRACE(kind.what);
    sprite_test::ScratchDirectory scratch;
    const HFILE file = kind.open(scratch);
    ASSERT_NE(file, HFILE_ERROR);
    char buffer[16] = {};
    EXPECT_EQ(_lread(file, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(_llseek(file, 0, SEEK_CURRENT), 4);
    EXPECT_EQ(_llseek(file, 2, SEEK_CURRENT), 6);
    // Position 6 of 10 leaves four bytes, so a request for ten returns 4.
    EXPECT_EQ(_hread(file, buffer, 10), 4);  // a short read gives what there is
    EXPECT_EQ(std::string(buffer, 4), "6789");
    // At the end a read returns 0, which is different from the error value.
    EXPECT_EQ(_lread(file, buffer, 4), 0u);
    // Offsets from the end count from the size: 10 - 3 = 7, so the next byte read is '7'.
    EXPECT_EQ(_llseek(file, -3, SEEK_END_), 7);
    EXPECT_EQ(_lread(file, buffer, 1), 1u);
    EXPECT_EQ(buffer[0], '7');
    // A target before the start is refused, and so is an origin that is none of the three SEEK
    // values.
    EXPECT_EQ(_llseek(file, -1, SEEK_BEGIN), -1);
    EXPECT_EQ(_llseek(file, 0, 7), -1);
    // The one-byte read at 7 moved the position to 8, and neither refused seek changed it.
    EXPECT_EQ(_llseek(file, 0, SEEK_CURRENT), 8);  // a failed seek leaves the position
    EXPECT_EQ(_llseek(file, 100, SEEK_BEGIN), 100);  // past the end is allowed; nothing is read there
    EXPECT_EQ(_hread(file, buffer, 4), 0);
    // The read beyond the end returned nothing and so did not move the position.
    EXPECT_EQ(_llseek(file, 0, SEEK_CURRENT), 100);
    EXPECT_EQ(_lclose(file), 0);
    // A closed handle fails every call.
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    // _lread returns an unsigned count, so its failure is HFILE_ERROR converted to UINT, while
    // _hread and _llseek return a signed -1.
    EXPECT_EQ(_lread(file, buffer, 1), UINT(HFILE_ERROR));
    EXPECT_EQ(_hread(file, buffer, 1), -1);
    EXPECT_EQ(_llseek(file, 0, SEEK_BEGIN), -1);
  }
}

TEST(KernelFiles, HandlesThatWereNeverOpenedFail) {
  char buffer[4];
  // The error value itself is among these, so passing on the result of a failed OpenFile unchecked
  // gives another error and not a read from some file.
  for (HFILE file : {HFILE(HFILE_ERROR), HFILE(0), HFILE(4), HFILE(300), HFILE(32767)}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(_lread(file, buffer, 1), UINT(HFILE_ERROR));
    EXPECT_EQ(_hread(file, buffer, 1), -1);
    EXPECT_EQ(_llseek(file, 0, SEEK_BEGIN), -1);
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
  }
}

TEST(KernelFiles, ClosingGivesTheDescriptorBack) {
  sprite_test::ScratchDirectory scratch;
  scratch.Write("a", "abc");
  const int descriptors = sprite_test::OpenDescriptorCount();
  OFSTRUCT found;
  // One handle is open at a time, so 300 rounds must all succeed if closing frees what opening
  // took. The first failed round stops the test and prints its number.
  for (int i = 0; i < 300; ++i) {
    const HFILE file = OpenFile("a", &found, OF_READ);
    ASSERT_NE(file, HFILE_ERROR) << i;
    ASSERT_EQ(_lclose(file), 0);
  }
  // Catches descriptors lost in rounds that did succeed, which the loop alone would miss when the
  // process limit is high.
  EXPECT_EQ(sprite_test::OpenDescriptorCount(), descriptors);
}

}  // namespace

namespace {

// A file of `dataAt` spans of real bytes in a file `size` long; the rest is
// holes, where the file system makes a sparse file of it.
struct SparseCase {
  const char* what;
  std::vector<std::pair<off_t, std::size_t>> dataAt;  // offset, length
  off_t size;
  LONG from;       // where the count starts
  LONG stored;     // the bytes stored from there, as written
};

const SparseCase kSparse[] = {
    {"written out", {{0, 100000}}, 100000, 0, 100000},
    {"written out, from the middle", {{0, 100000}}, 100000, 30000, 70000},
    {"data, then a 64 MiB hole", {{0, 80000}}, 64 << 20, 0, 80000},
    {"a hole, then data", {{32 << 20, 10}}, (32 << 20) + 10, 0, 10},
    {"data at both ends", {{0, 5000}, {(16 << 20) - 5000, 5000}}, 16 << 20, 0, 10000},
    {"only a hole", {}, 8 << 20, 0, 0},
};

// Whether the file system made `path` sparse; one that cannot holds every byte.
bool IsSparse(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && std::uint64_t(info.st_blocks) * 512 < std::uint64_t(info.st_size);
}

}  // namespace

TEST(KernelFiles, StoredBytesLeftLeavesOutTheHolesOfASparseFile) {
  for (const SparseCase& c : kSparse) {
    SCOPED_TRACE(c.what);
    sprite_test::ScratchDirectory scratch;
    {
      std::ofstream out("file", std::ios::binary | std::ios::trunc);
      for (const auto& [offset, length] : c.dataAt) {
        out.seekp(offset);
        out << std::string(length, 'x');
      }
    }
    ASSERT_EQ(truncate("file", c.size), 0);
    OFSTRUCT found;
    const HFILE file = OpenFile("file", &found, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    ASSERT_EQ(_llseek(file, c.from, SEEK_BEGIN), c.from);
    const LONG stored = platform::StoredBytesLeft(file);
    EXPECT_EQ(_llseek(file, 0, SEEK_CURRENT), c.from) << "the position moved";
    if (IsSparse("file") || c.stored == c.size - c.from) {
      // Holes are found block by block, so a block holding data counts whole.
      EXPECT_GE(stored, c.stored);
      EXPECT_LE(stored, c.stored + LONG(c.dataAt.size()) * 2 * 65536);
    } else {
      EXPECT_EQ(stored, c.size - c.from) << "a file system without holes holds every byte";
    }
    _lclose(file);
  }
}

TEST(KernelFiles, StoredBytesLeftOfAMemoryFileAndOfNoFile) {
  static const char kDigits[] = "0123456789";
  const HFILE file = platform::OpenMemoryFile(reinterpret_cast<const std::byte*>(kDigits), 10);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(platform::StoredBytesLeft(file), 10);
  _llseek(file, 4, SEEK_BEGIN);
  EXPECT_EQ(platform::StoredBytesLeft(file), 6);
  _llseek(file, 50, SEEK_BEGIN);
  EXPECT_EQ(platform::StoredBytesLeft(file), 0);
  _lclose(file);
  EXPECT_EQ(platform::StoredBytesLeft(file), -1);
  EXPECT_EQ(platform::StoredBytesLeft(HFILE_ERROR), -1);
}
