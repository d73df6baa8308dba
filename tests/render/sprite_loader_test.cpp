// The sprite loader: the built-in images, files of a sprite's name that take
// their place, the header forms it reads, and the files it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/file_table.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/module_resources.h"
#include "platform/user/messages.h"
#include "render/sprite_image.h"
#include "tests/render/sprite_test_bitmaps.h"

namespace {

using sprite_test::BitmapSpec;
using sprite_test::MakeBitmap;

// Runs the sprite loader against real files. Every test makes a ScratchDirectory first, which
// becomes the current directory, so a name such as "p3" finds only what the test wrote there, and
// otherwise falls back to the image built into the module. ReadDib and ReadDibInfo are called on
// an open handle to see what the reader accepts by itself, while LoadDib and MakeSpriteImage go by
// name and include the fallback. What comes back is one global memory block holding header, colour
// table and pixels, which the helpers below measure, compare and free.
const BYTE* Bytes(const BITMAPINFOHEADER* dib) { return reinterpret_cast<const BYTE*>(dib); }

// The pointer is turned back into its handle to ask for the size. The tests compare this size
// exactly, so they rely on GlobalSize reporting the bytes requested, without rounding up.
DWORD BlockSize(const BITMAPINFOHEADER* dib) { return GlobalSize(GlobalHandle(dib)); }

// Takes null, so a test can call it after a load that was meant to fail. The handle is looked up
// from the pointer before the unlock, because the pointer is only good while the block is locked.
void Release(BITMAPINFOHEADER* dib) {
  if (dib == nullptr) return;
  const HGLOBAL handle = GlobalHandle(dib);
  GlobalUnlock(handle);
  GlobalFree(handle);
}

// The embedded packed DIB of a sprite (no file header).
const platform::EmbeddedResource& Builtin(const char* name) {
  // Asks the module for the resource directly, not through the loader, so that comparisons have an
  // independent source.
  const platform::EmbeddedResource* resource = platform::FindModuleResource(RT_BITMAP_ID, name);
  EXPECT_NE(resource, nullptr) << name;
  return *resource;
}

// True when the block is the built-in image of that name, byte for byte,
// with the two fields the loader fills in.
bool IsBuiltin(const BITMAPINFOHEADER* dib, const char* name) {
  const platform::EmbeddedResource& resource = Builtin(name);
  // 11064 is a 40-byte header, 256 colours of 4 bytes (1024) and 100 x 100 pixels of one byte
  // (10000).
  if (dib == nullptr || BlockSize(dib) != 11064 || resource.size != 11064) return false;
  if (dib->biSizeImage != 10000 || dib->biClrUsed != 256) return false;
  // The comparison starts behind the header, since biSizeImage and biClrUsed may differ from the
  // resource. Width and height are therefore checked by themselves.
  return std::memcmp(Bytes(dib) + 40, resource.data + 40, 11064 - 40) == 0 && dib->biWidth == 100 &&
         dib->biHeight == 100;
}

// ReadDib on a file of these bytes written to the scratch directory.
BITMAPINFOHEADER* ReadDibFromBytes(const sprite_test::ScratchDirectory& scratch, const std::string& bytes) {
  // Each call overwrites the same file. Reading through the handle leaves out the search by name
  // and the built-in fallback, so a null result means that the reader itself refused the bytes.
  scratch.Write("image.bin", bytes);
  OFSTRUCT found;
  const HFILE file = OpenFile("image.bin", &found, OF_READ);
  EXPECT_NE(file, HFILE_ERROR);
  BITMAPINFOHEADER* dib = ReadDib(file);
  // The test opened the handle and closes it. The block is separate global memory and outlives the
  // file.
  _lclose(file);
  return dib;
}

TEST(SpriteLoader, WitchWithNoFileComesFromTheResource) {
  sprite_test::ScratchDirectory scratch;
  BITMAPINFOHEADER* dib = LoadDib("witch");
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(BlockSize(dib), 11064u);
  EXPECT_EQ(dib->biSize, 40u);
  EXPECT_EQ(dib->biClrUsed, 256u);
  EXPECT_EQ(dib->biSizeImage, 10000u);
  // The pixels follow the colour table directly: 40 + 256 x 4 = 1064.
  EXPECT_EQ(DibPixels(dib) - Bytes(dib), 1064);
  const platform::EmbeddedResource& resource = Builtin("WITCH");
  EXPECT_EQ(std::memcmp(DibPixels(dib), resource.data + 1064, 10000), 0);
  EXPECT_EQ(std::memcmp(Bytes(dib) + 40, resource.data + 40, 1024), 0);
}

TEST(SpriteLoader, ResourceNamesMatchWithoutRegardToCase) {
  sprite_test::ScratchDirectory scratch;
  // Lower, upper and mixed case must all reach the same kind of 100 x 100 built-in image; the
  // scratch directory is empty, so no file can answer instead.
  for (const char* name : {"witch", "WITCH", "Witch", "j10", "J10", "p0", "P6", "j0"}) {
    SpriteImage image = MakeSpriteImage(name);
    EXPECT_NE(image.dib, nullptr) << name;
    EXPECT_EQ(image.width, 100) << name;
    EXPECT_EQ(image.height, 100) << name;
  }
}

TEST(SpriteLoader, AFileOfTheNameIsUsedAndItsPixelsComeFromBfOffBits) {
  sprite_test::ScratchDirectory scratch;
  BitmapSpec spec;
  spec.width = 6;
  spec.height = 5;
  // MakeBitmap fills the gap with 0x55 bytes. A reader that took the pixels from right behind the
  // colour table would see 0x55 where the first pixel byte, 3, belongs.
  spec.gap = 37;
  scratch.Write("p3", MakeBitmap(spec));
  BITMAPINFOHEADER* dib = LoadDib("p3");
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->biWidth, 6);
  EXPECT_EQ(dib->biHeight, 5);
  EXPECT_EQ(dib->biClrUsed, 256u);
  // Rows are padded to a multiple of 4 bytes, so 6 pixels take 8 bytes, and 5 rows take 40.
  EXPECT_EQ(dib->biSizeImage, 8u * 5u);
  // The 37 gap bytes are not carried into the block: header, table and 40 pixel bytes are all
  // there is.
  EXPECT_EQ(BlockSize(dib), 40u + 1024u + 40u);
  const std::uint8_t* pixels = DibPixels(dib);
  for (std::size_t k = 0; k < 40; ++k) ASSERT_EQ(pixels[k], sprite_test::PixelByte(k)) << k;
  const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(Bytes(dib) + 40);
  // MakeBitmap gives colour i blue i, green 2i and red 3i, so entry 9 is 9, 18, 27. Swapped
  // channels would show here.
  EXPECT_EQ(table[9].rgbBlue, 9);
  EXPECT_EQ(table[9].rgbGreen, 18);
  EXPECT_EQ(table[9].rgbRed, 27);
  Release(dib);
}

TEST(SpriteLoader, ImagesOfOtherSizesLoad) {
  sprite_test::ScratchDirectory scratch;
  BitmapSpec spec;
  spec.width = 64;
  spec.height = 80;
  scratch.Write("j5", MakeBitmap(spec));
  SpriteImage image = MakeSpriteImage("j5");
  ASSERT_NE(image.dib, nullptr);
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 80);
  EXPECT_EQ(image.dib->biSizeImage, 64u * 80u);
  // The last pixel byte shows that the whole image was read: k = 5119 gives (7 x 5119 + 3) mod 256
  // = 252.
  EXPECT_EQ(DibPixels(image.dib)[64 * 80 - 1], sprite_test::PixelByte(64 * 80 - 1));
  Release(image.dib);
}

// The header forms the reading steps handle, whatever the blit can draw.
struct FormCase {
  const char* what;
  BitmapSpec spec;
  DWORD clrUsed;      // after loading
  DWORD sizeImage;    // after loading
  DWORD pixelOffset;  // biSize + 4 x biClrUsed
};

// The braces fill BitmapSpec in order: width, height, bits, headerSize, fileHeader, gap, clrUsed.
// sizeImage is the padded row times the height: 9 pixels of 1 bit need 9 bits, padded to 4 bytes,
// and 4 rows make 16; 3 pixels of 24 bits need 9 bytes, padded to 12. Only the low 16 bits of
// biClrUsed count, so 0x10010 gives 16 colours.
const FormCase kForms[] = {
    {"core header, 8 bits", {5, 4, 8, 12}, 256, 8 * 4, 40 + 1024},
    {"24 bits, no colours", {3, 2, 24}, 0, 12 * 2, 40},
    {"1 bit gets two colours", {9, 4, 1}, 2, 4 * 4, 40 + 8},
    {"4 bits gets sixteen", {5, 3, 4}, 16, 4 * 3, 40 + 64},
    {"no file header", {4, 3, 8, 40, false, 0, 16}, 16, 4 * 3, 40 + 64},
    {"108-byte header", {4, 4, 8, 108}, 256, 4 * 4, 108 + 1024},
    {"biClrUsed above 16 bits", {4, 2, 8, 40, true, 0, 0x10010}, 16, 4 * 2, 40 + 64},
    // A core file needs 40 bytes behind its file header even though its header is 12.
    {"core header, 24 bits", {2, 8, 24, 12}, 0, 8 * 8, 40},
};

TEST(SpriteLoader, HeaderFormsAreReadIntoTheFortyByteForm) {
  sprite_test::ScratchDirectory scratch;
  for (const FormCase& form : kForms) {
    SCOPED_TRACE(form.what);
    BITMAPINFOHEADER* dib = ReadDibFromBytes(scratch, MakeBitmap(form.spec));
    ASSERT_NE(dib, nullptr);
    // A 12-byte core header is widened to 40 bytes, while a longer one keeps its own size, such as
    // 108.
    EXPECT_EQ(dib->biSize, form.spec.headerSize == 12 ? 40u : form.spec.headerSize);
    EXPECT_EQ(dib->biWidth, form.spec.width);
    EXPECT_EQ(dib->biHeight, form.spec.height);
    EXPECT_EQ(dib->biBitCount, form.spec.bits);
    EXPECT_EQ(dib->biClrUsed, form.clrUsed);
    EXPECT_EQ(dib->biSizeImage, form.sizeImage);
    // For the core file this is 40 + 1024, not 12 + 768, because both the header and the 3-byte
    // colours grow on loading.
    EXPECT_EQ(DWORD(DibPixels(dib) - Bytes(dib)), form.pixelOffset);
    EXPECT_EQ(BlockSize(dib), form.pixelOffset + form.sizeImage);
    // Colours land as 4-byte entries with a 0 fourth byte, core or not.
    const BYTE* table = Bytes(dib) + dib->biSize;
    for (DWORD i = 0; i < form.clrUsed; ++i) {
      // The expected values wrap at a byte just as MakeBitmap's do: for i = 100 the red value is
      // 300, stored as 44.
      ASSERT_EQ(table[4 * i], BYTE(i)) << i;
      ASSERT_EQ(table[4 * i + 1], BYTE(2 * i)) << i;
      ASSERT_EQ(table[4 * i + 2], BYTE(3 * i)) << i;
      ASSERT_EQ(table[4 * i + 3], 0) << i;
    }
    const std::uint8_t* pixels = DibPixels(dib);
    // Checks every byte, row padding included, since MakeBitmap runs its pattern through the
    // padding as well.
    for (DWORD k = 0; k < form.sizeImage; ++k) ASSERT_EQ(pixels[k], sprite_test::PixelByte(k)) << k;
    Release(dib);
  }
}

// A core header stores only size, width, height, planes and bit count. The other long-form fields
// have no source in the file, so the reader must set them itself and not leave whatever the memory
// held.
TEST(SpriteLoader, CoreHeaderFieldsBecomeZeroInTheLongForm) {
  sprite_test::ScratchDirectory scratch;
  BITMAPINFOHEADER* dib = ReadDibFromBytes(scratch, MakeBitmap({5, 4, 8, 12}));
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->biPlanes, 1);
  EXPECT_EQ(dib->biCompression, 0u);
  EXPECT_EQ(dib->biXPelsPerMeter, 0);
  EXPECT_EQ(dib->biYPelsPerMeter, 0);
  EXPECT_EQ(dib->biClrImportant, 0u);
  Release(dib);
}

TEST(SpriteLoader, ShortPixelDataLeavesZerosAndTheBlockHoldsEveryRow) {
  sprite_test::ScratchDirectory scratch;
  // Both images are 8 x 8 with 8-byte rows, so 64 bytes are needed. The first file supplies only
  // 10 of them; the second supplies all 64 but claims 12 in biSizeImage.
  struct Case {
    const char* what;
    DWORD sizeImage;
    long pixelBytes;
  } cases[] = {{"pixels cut short", 0, 10}, {"biSizeImage smaller than the rows", 12, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BitmapSpec spec;
    spec.width = 8;
    spec.height = 8;
    spec.sizeImage = c.sizeImage;
    spec.pixelBytes = c.pixelBytes;
    BITMAPINFOHEADER* dib = ReadDibFromBytes(scratch, MakeBitmap(spec));
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->biSizeImage, 64u);
    EXPECT_EQ(BlockSize(dib), 1064u + 64u);
    const std::uint8_t* pixels = DibPixels(dib);
    // In the first case bytes 0 to 9 come from the file and 10 to 63 must be zero. In the second
    // all 64 come from the file, so the claimed 12 did not cut the read short.
    for (long k = 0; k < 64; ++k) ASSERT_EQ(pixels[k], k < c.pixelBytes ? sprite_test::PixelByte(k) : 0) << k;
    EXPECT_TRUE(SuitableForBlit(dib));
    Release(dib);
  }
}

// The block is bounded by what the file holds: a header that asks for far
// more than the file has gives no block at all (the built-in image is then
// used), a file that is short by a little still loads with zero rows, and
// room biSizeImage asks for beyond the rows is given only as the file has it.
TEST(SpriteLoader, TheBlockIsBoundedByWhatTheFileHolds) {
  sprite_test::ScratchDirectory scratch;
  struct Case {
    const char* what;
    BitmapSpec spec;
    bool loads;
    DWORD sizeImage;  // after loading, when it loads
  };
  // The last value of each spec is the number of pixel bytes written, -1 meaning every row. The
  // two 1000 x 1000 cases need 1000000 bytes: with 600000 present the file loads, with 400000 it
  // does not. In the 60 MB case biSizeImage drops back to the 64 bytes of the rows.
  const Case cases[] = {
      {"8000 x 8000 header, no pixels", {8000, 8000, 8, 40, true, 0, 0, 0, BI_RGB, -1, 0}, false, 0},
      {"1000 x 1000, 60 per cent of the rows", {1000, 1000, 8, 40, true, 0, 0, 0, BI_RGB, -1, 600000}, true, 1000000},
      {"1000 x 1000, 40 per cent of the rows", {1000, 1000, 8, 40, true, 0, 0, 0, BI_RGB, -1, 400000}, false, 0},
      {"8 x 8 asking for 60 MB", {8, 8, 8, 40, true, 0, 0, 60000000, BI_RGB, -1, -1}, true, 64},
      {"300 x 300, 1000 bytes short", {300, 300, 8, 40, true, 0, 0, 0, BI_RGB, -1, 89000}, true, 90000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BITMAPINFOHEADER* dib = ReadDibFromBytes(scratch, MakeBitmap(c.spec));
    EXPECT_EQ(dib != nullptr, c.loads);
    // A wrong outcome is already reported above; the remaining checks need a block to look at.
    if (dib == nullptr) continue;
    EXPECT_EQ(dib->biSizeImage, c.sizeImage);
    EXPECT_EQ(BlockSize(dib), 40u + 1024u + c.sizeImage);
    Release(dib);
  }
}

// Such a file of a sprite's name gives way to the built-in sprite.
TEST(SpriteLoader, AnOversizedHeaderFileGivesTheBuiltInSprite) {
  sprite_test::ScratchDirectory scratch;
  // The built-in image must be loaded before the file is written, because afterwards the name "j0"
  // leads to the file first.
  const SpriteImage builtIn = MakeSpriteImage("j0");
  ASSERT_NE(builtIn.dib, nullptr);
  const std::string file = MakeBitmap({8000, 8000, 8, 40, true, 0, 0, 0, BI_RGB, -1, 0});
  // 14 bytes of file header, 40 of info header and 1024 of colours, with no pixels at all.
  EXPECT_EQ(file.size(), 1078u);
  scratch.Write("j0", file);
  SpriteImage image = MakeSpriteImage("j0");
  ASSERT_NE(image.dib, nullptr);
  EXPECT_EQ(image.width, builtIn.width);
  EXPECT_EQ(image.height, builtIn.height);
  EXPECT_EQ(BlockSize(image.dib), BlockSize(builtIn.dib));
  Release(image.dib);
  Release(builtIn.dib);
}

// What a file holds is what it stores, not the size it reports: a sparse
// file (a header, a little pixel data and a long hole up to the size its
// rows need) gives no block and the built-in sprite takes its place, as a
// file cut short would; the same image written out loads.
TEST(SpriteLoader, ASparseFileIsBoundedByTheBytesItStores) {
  sprite_test::ScratchDirectory scratch;
  struct Case {
    const char* what;
    std::int32_t side;
    long pixelBytes;  // written; the rest up to every row is a hole
    bool loads;
  };
  const Case cases[] = {
      {"8000 x 8000, 80 KB of pixels", 8000, 80000, false},
      {"2000 x 2000, 80 KB of pixels", 2000, 80000, false},
      {"2000 x 2000, written out", 2000, 4000000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BitmapSpec spec;
    spec.width = c.side;
    spec.height = c.side;
    spec.pixelBytes = c.pixelBytes;
    scratch.Write("j0", MakeBitmap(spec));
    const off_t rows = off_t(sprite_test::RowBytes(c.side, 8)) * c.side;
    // Extends the file to its full length without writing data, so the added part reads as zeros
    // and can stay a hole. For the written-out case the length is already 1078 + 4000000 and
    // nothing changes.
    ASSERT_EQ(truncate("j0", 1078 + rows), 0);
    struct stat info;
    ASSERT_EQ(stat("j0", &info), 0);
    // st_blocks counts units of 512 bytes. If the storage covers the whole length, there is no
    // hole to test, and the skip ends the entire test, not just this case.
    if (!c.loads && std::uint64_t(info.st_blocks) * 512 >= std::uint64_t(info.st_size)) {
      GTEST_SKIP() << "this file system stores no holes";
    }
    OFSTRUCT found;
    const HFILE file = OpenFile("j0", &found, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    BITMAPINFOHEADER* dib = ReadDib(file);
    _lclose(file);
    EXPECT_EQ(dib != nullptr, c.loads);
    if (dib != nullptr) {
      // The 14-byte file header is not part of the block, hence 1064 and not 1078.
      EXPECT_EQ(BlockSize(dib), DWORD(1064 + rows));
    }
    Release(dib);
    // The same file again, now by name: where the reader gave null, the built-in 100 x 100 sprite
    // must appear.
    SpriteImage image = MakeSpriteImage("j0");
    ASSERT_NE(image.dib, nullptr);
    EXPECT_EQ(image.width, c.loads ? c.side : 100);
    EXPECT_EQ(IsBuiltin(image.dib, "j0"), !c.loads);
    Release(image.dib);
  }
}

TEST(SpriteLoader, ShortFilesGiveNullAndAreClosed) {
  sprite_test::ScratchDirectory scratch;
  // Cutting a valid bitmap leaves the length as the only reason to refuse it.
  const std::string full = MakeBitmap({});
  // Counted before the loop and compared after it, once for the process and once for the
  // platform's own file table, so a handle left open on a failing path shows up in either.
  const int descriptors = sprite_test::OpenDescriptorCount();
  const int handles = platform::OpenFileCount();
  // Fewer than 14 bytes, and a file header with fewer than 40 header bytes behind it.
  for (std::size_t length : {std::size_t(0), std::size_t(1), std::size_t(13), std::size_t(14), std::size_t(53)}) {
    SCOPED_TRACE(length);
    scratch.Write("short", full.substr(0, length));
    OFSTRUCT found;
    const HFILE file = OpenFile("short", &found, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(ReadDibInfo(file), nullptr);
    _lclose(file);
    // No resource is called "short", so the fallback finds nothing either and the result stays
    // null.
    EXPECT_EQ(LoadDib("short"), nullptr);
  }
  EXPECT_EQ(sprite_test::OpenDescriptorCount(), descriptors);
  EXPECT_EQ(platform::OpenFileCount(), handles);
}

TEST(SpriteLoader, NeitherFileNorResourceGivesNull) {
  sprite_test::ScratchDirectory scratch;
  EXPECT_EQ(LoadDib("ghost"), nullptr);
  // The built-in names reach j10, so this is the first number past them.
  EXPECT_EQ(LoadDib("j11"), nullptr);
  EXPECT_EQ(LoadDib(""), nullptr);
  EXPECT_EQ(LoadDib(nullptr), nullptr);
  EXPECT_EQ(ReadDibInfo(HFILE_ERROR), nullptr);
  SpriteImage image = MakeSpriteImage("ghost");
  EXPECT_EQ(image.dib, nullptr);
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(image.height, 0);
}

// Files of a sprite's name that the blit could not draw safely: the built-in
// image is used instead.
struct UnusableCase {
  const char* what;
  std::string bytes;
};

std::vector<UnusableCase> UnusableFiles() {
  // Starts from the default 4 x 3 image of 8 bits and lets each case spoil one property, so that
  // property is what the loader must object to.
  auto with = [](auto change) {
    BitmapSpec spec;
    change(spec);
    return MakeBitmap(spec);
  };
  // Some of these, such as 24 and 4 bits, are forms that ReadDib accepts, so it is LoadDib that
  // must turn them down. A width of 8200 at 8 bits is 65600 bits per row, more than 16 bits can
  // hold. The 30000 x 30000 case writes only 16 pixel bytes to keep the file small. Offset 14 is
  // where the info header begins, so the replacement overwrites its size field.
  return {
      {"too short", MakeBitmap({}).substr(0, 10)},
      {"24 bits", with([](BitmapSpec& s) { s.bits = 24; })},
      {"4 bits", with([](BitmapSpec& s) { s.bits = 4; })},
      {"top-down", with([](BitmapSpec& s) { s.height = -3; })},
      {"zero width", with([](BitmapSpec& s) { s.width = 0; })},
      {"zero height", with([](BitmapSpec& s) { s.height = 0; })},
      {"negative width", with([](BitmapSpec& s) { s.width = -4; })},
      {"row length wraps in 16 bits", with([](BitmapSpec& s) { s.width = 8200; s.height = 1; })},
      {"compressed", with([](BitmapSpec& s) { s.compression = 1; s.pixelBytes = 4; })},
      {"absurd size", with([](BitmapSpec& s) { s.width = 30000; s.height = 30000; s.pixelBytes = 16; })},
      {"header of 20 bytes", with([](BitmapSpec& s) { s.headerSize = 20; })},
      {"header size absurd", with([](BitmapSpec& s) { s.headerSize = 40; s.clrUsed = 0; }).replace(14, 4, "\xff\xff\xff\x7f", 4)},
      {"more than 256 colours", with([](BitmapSpec& s) { s.clrUsed = 300; })},
      {"not a bitmap at all", std::string(200, 'x')},
  };
}

TEST(SpriteLoader, AnUnusableFileGivesWayToTheBuiltinImage) {
  sprite_test::ScratchDirectory scratch;
  const int descriptors = sprite_test::OpenDescriptorCount();
  for (const UnusableCase& c : UnusableFiles()) {
    SCOPED_TRACE(c.what);
    scratch.Write("p2", c.bytes);
    BITMAPINFOHEADER* dib = LoadDib("p2");
    EXPECT_TRUE(IsBuiltin(dib, "P2"));
    // The fallback image has to meet the same test that the file did not.
    EXPECT_TRUE(SuitableForBlit(dib));
    Release(dib);
  }
  EXPECT_EQ(sprite_test::OpenDescriptorCount(), descriptors);
}

TEST(SpriteLoader, ADirectoryOfTheNameIsNotAFile) {
  sprite_test::ScratchDirectory scratch;
  // The path exists but cannot be read as a file, so the search must pass over it and go on to the
  // resource.
  std::filesystem::create_directory(scratch.Path() + "/p1");
  BITMAPINFOHEADER* dib = LoadDib("p1");
  EXPECT_TRUE(IsBuiltin(dib, "P1"));
  Release(dib);
}

TEST(SpriteLoader, ColourTableAccessorReportsTheEntriesThereAre) {
  sprite_test::ScratchDirectory scratch;
  BitmapSpec spec;
  spec.clrUsed = 16;
  scratch.Write("p0", MakeBitmap(spec));
  SpriteImage replaced = MakeSpriteImage("p0");
  // Starts at a value that is no valid count, so the check below proves that the accessor wrote
  // it.
  int count = -1;
  const RGBQUAD* table = SpriteColourTable(replaced, count);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(count, 16);
  EXPECT_EQ(table[15].rgbRed, 45);
  // The end of the table is the start of the pixels: with 16 entries both lie at 40 + 64.
  EXPECT_EQ(reinterpret_cast<const BYTE*>(table + count), DibPixels(replaced.dib));
  Release(replaced.dib);

  // With the file gone, the same name leads to the built-in image. The first block was released
  // above and does not depend on the file.
  std::filesystem::remove(scratch.Path() + "/p0");
  SpriteImage builtin = MakeSpriteImage("p0");
  table = SpriteColourTable(builtin, count);
  EXPECT_EQ(count, 256);
  ASSERT_NE(table, nullptr);
  // Entry 111 of a MakeBitmap table would have red 333 mod 256 = 77, so 231 shows that this table
  // is the built-in one.
  EXPECT_EQ(table[111].rgbRed, 231);

  SpriteImage missing{nullptr, 0, 0};
  EXPECT_EQ(SpriteColourTable(missing, count), nullptr);
  // count still held 256 from the call before, so the accessor must reset it even when there is no
  // table.
  EXPECT_EQ(count, 0);
}

TEST(SpriteLoader, AFileInTheProfileDirectoryIsFoundAfterTheCurrentOne) {
  sprite_test::ScratchDirectory scratch;
  BitmapSpec spec;
  spec.width = 12;
  // Written to the profile directory alone first, to show that it is searched at all. Once the
  // current directory has a "j7" too, the profile's copy is hidden, and the width changes from 12
  // to 20.
  scratch.Profile().WriteFile("j7", MakeBitmap(spec));
  SpriteImage image = MakeSpriteImage("j7");
  EXPECT_EQ(image.width, 12);
  Release(image.dib);

  spec.width = 20;
  scratch.Write("j7", MakeBitmap(spec));
  image = MakeSpriteImage("j7");
  EXPECT_EQ(image.width, 20);
  Release(image.dib);
}

}  // namespace
