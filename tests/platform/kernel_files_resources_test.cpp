// Resources through FindResource, AccessResource and LoadResource, and the
// module calls: the program is the only module and exports nothing by name.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/file_table.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/module_resources.h"
#include "platform/user/messages.h"
#include "platform/user/user.h"

namespace {

using platform::kProgramInstance;

// Follows a resource from name to bytes: FindResource gives the handle that SizeofResource,
// LoadResource and AccessResource take, and LoadResource gives another for LockResource and
// FreeResource. FindModuleResource returns the embedded record itself and serves as the reference
// for size, address and contents. AccessResource opens an entry in the file table, which lasts
// until _lclose. The module tests at the end check which names lead to a handle or a function.
TEST(KernelResources, ABitmapIsFoundByNameWithoutRegardToCase) {
  const platform::EmbeddedResource* embedded = platform::FindModuleResource(RT_BITMAP_ID, "WITCH");
  ASSERT_NE(embedded, nullptr);
  for (const char* name : {"witch", "WITCH", "wItCh"}) {
    SCOPED_TRACE(name);
    const HRSRC resource = FindResource(kProgramInstance, name, RT_BITMAP);
    ASSERT_NE(resource, 0);
    EXPECT_EQ(SizeofResource(kProgramInstance, resource), embedded->size);
    const HGLOBAL loaded = LoadResource(kProgramInstance, resource);
    ASSERT_NE(loaded, 0);
    // The same address, not just equal bytes: locking hands out the embedded data without a copy.
    EXPECT_EQ(LockResource(loaded), static_cast<const void*>(embedded->data));
    // FALSE means that the handle was released; a handle that is not loaded gives TRUE.
    EXPECT_EQ(FreeResource(loaded), FALSE);
  }
  // Numbers travel as MAKEINTRESOURCE values or as "#n" text, for names and types alike.
  const HRSRC dialog = FindResource(kProgramInstance, MAKEINTRESOURCE(2003), RT_DIALOG);
  EXPECT_NE(dialog, 0);
  // RT_DIALOG is type 5, so both spellings name one resource and give the same handle.
  EXPECT_EQ(FindResource(kProgramInstance, "#2003", "#5"), dialog);
}

TEST(KernelResources, WhatIsNotThereIsNotFound) {
  // Each row changes one thing in a lookup that succeeds in the test above. 67539 is 65536 + 2003,
  // so a number cut to 16 bits would wrongly find the dialog.
  struct Case {
    const char* what;
    HINSTANCE instance;
    LPCSTR name;
    LPCSTR type;
  } cases[] = {
      {"unknown name", kProgramInstance, "ghost", RT_BITMAP},
      {"right name, wrong type", kProgramInstance, "witch", RT_DIALOG},
      {"another instance", HINSTANCE(kProgramInstance + 1), "witch", RT_BITMAP},
      {"no instance", 0, "witch", RT_BITMAP},
      {"no name", kProgramInstance, nullptr, RT_BITMAP},
      {"named type", kProgramInstance, "witch", "BITMAPS"},
      // "#n" holds decimal digits only, for names and types alike.
      {"number with a blank", kProgramInstance, "# 2003", RT_DIALOG},
      {"number with a sign", kProgramInstance, "#+2003", RT_DIALOG},
      {"number past 0xFFFF", kProgramInstance, "#67539", RT_DIALOG},
      {"number 0", kProgramInstance, "#0", RT_DIALOG},
      {"type number with a blank", kProgramInstance, "#2003", "# 5"},
  };
  for (const Case& c : cases) EXPECT_EQ(FindResource(c.instance, c.name, c.type), 0) << c.what;
  for (HRSRC bad : {HRSRC(0), HRSRC(0x7FFF)}) {
    EXPECT_EQ(SizeofResource(kProgramInstance, bad), 0u);
    EXPECT_EQ(LoadResource(kProgramInstance, bad), 0);
    // Failure is HFILE_ERROR here and not 0, since 0 can be a valid file handle.
    EXPECT_EQ(AccessResource(kProgramInstance, bad), HFILE_ERROR);
  }
  EXPECT_EQ(LockResource(0), nullptr);
  EXPECT_EQ(LockResource(0x7FFF), nullptr);
  EXPECT_EQ(FreeResource(0), TRUE);
}

TEST(KernelResources, AccessResourceReadsTheBytesAsAFile) {
  const platform::EmbeddedResource* embedded = platform::FindModuleResource(RT_ICON_ID, MAKEINTRESOURCE(100));
  ASSERT_NE(embedded, nullptr);
  const HRSRC resource = FindResource(kProgramInstance, MAKEINTRESOURCE(100), RT_ICON);
  ASSERT_NE(resource, 0);
  // Counted relative to the start, so files already open do not disturb the check.
  const int handles = platform::OpenFileCount();
  const HFILE file = AccessResource(kProgramInstance, resource);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(platform::OpenFileCount(), handles + 1);
  // Ten bytes more than the resource holds, so the read below shows that it stops at the
  // resource's end and not at the buffer's.
  std::vector<std::byte> bytes(embedded->size + 10);
  EXPECT_EQ(_hread(file, bytes.data(), LONG(bytes.size())), LONG(embedded->size));
  EXPECT_EQ(std::memcmp(bytes.data(), embedded->data, embedded->size), 0);
  // The image begins with a 40-byte BITMAPINFOHEADER, so offset 40 is the blue of its first
  // colour. Seeking back after a read to the end also shows that the handle can be positioned
  // freely.
  EXPECT_EQ(_llseek(file, 40, SEEK_BEGIN), 40);
  BYTE blue = 0xAA;
  EXPECT_EQ(_lread(file, &blue, 1), 1u);
  EXPECT_EQ(blue, BYTE(embedded->data[40]));
  EXPECT_EQ(_lclose(file), 0);
  EXPECT_EQ(platform::OpenFileCount(), handles);
}

TEST(KernelModules, NothingIsExportedByName) {
  // The pen-extension lookup of start-up: no pen extension is installed.
  EXPECT_EQ(GetSystemMetrics(SM_PENWINDOWS), 0);
  // The metric is 0, so this asks module 0 for the function, just as the next line does outright.
  EXPECT_EQ(GetProcAddress(HMODULE(GetSystemMetrics(SM_PENWINDOWS)), "RegisterPenApp"), nullptr);
  EXPECT_EQ(GetProcAddress(0, "RegisterPenApp"), nullptr);
  EXPECT_EQ(GetProcAddress(kProgramInstance, "SCREENSAVERPROC_UNKNOWN"), nullptr);
  EXPECT_EQ(GetProcAddress(kProgramInstance, nullptr), nullptr);
}

TEST(KernelModules, OnlyTheProgramItselfHasAModuleHandle) {
  EXPECT_EQ(GetModuleHandle("gourdlight"), kProgramInstance);
  EXPECT_EQ(GetModuleHandle("GOURDLIGHT"), kProgramInstance);
  EXPECT_EQ(GetModuleHandle("PENWIN"), 0);
  EXPECT_EQ(GetModuleHandle(""), 0);
  // A null name gives 0 here and does not stand for the program itself.
  EXPECT_EQ(GetModuleHandle(nullptr), 0);
}

}  // namespace
