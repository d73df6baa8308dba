// Paints the saver's 19 sprite bitmaps and its icon, and a contact sheet of
// them all.  Run by hand when the pictures change; its output is checked in:
//
//   sprite_painter OUTPUT_DIR [CONTACT_SHEET.png]
//
// Every picture must cover exactly the opaque box the scene was tuned for,
// and use only the colour indices that survive the identity palette; the
// painter refuses to write a picture that does not.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/sprite_painter/bmp_file.h"
#include "tools/sprite_painter/contact_sheet.h"
#include "tools/sprite_painter/pumpkin.h"
#include "tools/sprite_painter/witch.h"

namespace {

using painter::Box;
using painter::Face;

// Works through one table of pictures: each is painted on a fresh canvas, checked against its own
// box and the permitted colour indices, and written to the output directory. The canvases are kept
// until the end because the optional contact sheet points at them. A picture that fails its check
// is not written and makes the exit status 1, but the run goes on; a failed write ends it at once.
enum class Kind { Witch, Pumpkin };

// The box in shape serves twice: the painter is given it as the area to fill, and Check demands it
// as the exact result. For the witch only the box is used.
struct Picture {
  const char* file;
  Kind kind;
  int size;  // the picture is size x size pixels
  painter::PumpkinShape shape;
  Face face;
};

// Bounds are inclusive, so kP0 is 68 columns by 49 rows. Several boxes are shared by a plain
// pumpkin and a carved one, such as kP0 by p0.bmp and j3.bmp; changing one alters both pictures.
constexpr Box kP0{15, 46, 82, 94}, kP1{18, 30, 81, 96}, kP2{15, 6, 94, 92}, kP3{19, 24, 89, 92};
constexpr Box kP4{5, 15, 95, 92}, kP5{28, 59, 64, 95}, kP6{15, 6, 81, 94};

// The order here is also the order on the contact sheet, and main matches canvases to these rows
// by position.
const Picture kPictures[] = {
    {"witch.bmp", Kind::Witch, 100, {{4, 6, 97, 91}, 0, 0, 0, 0}, Face::None},
    {"p0.bmp", Kind::Pumpkin, 100, {kP0, 5, 0.16, 0.12, 2}, Face::None},
    {"p1.bmp", Kind::Pumpkin, 100, {kP1, 5, 0.14, 0.12, -2}, Face::None},
    {"p2.bmp", Kind::Pumpkin, 100, {kP2, 5, 0.12, 0.11, 3}, Face::None},
    {"p3.bmp", Kind::Pumpkin, 100, {kP3, 5, 0.13, 0.11, 2}, Face::None},
    {"p4.bmp", Kind::Pumpkin, 100, {kP4, 5, 0.13, 0.09, -3}, Face::None},
    {"p5.bmp", Kind::Pumpkin, 100, {kP5, 3, 0.20, 0.16, 2}, Face::None},
    {"p6.bmp", Kind::Pumpkin, 100, {kP6, 5, 0.11, 0.13, 2}, Face::None},
    {"j0.bmp", Kind::Pumpkin, 100, {{15, 34, 85, 94}, 5, 0.13, 0.11, 2}, Face::OvalCrescent},
    {"j1.bmp", Kind::Pumpkin, 100, {{18, 30, 93, 93}, 5, 0.12, 0.11, -2}, Face::WorriedThin},
    {"j2.bmp", Kind::Pumpkin, 100, {{14, 11, 89, 83}, 5, 0.12, 0.11, 3}, Face::ClosedArchedBroad},
    {"j3.bmp", Kind::Pumpkin, 100, {kP0, 5, 0.16, 0.12, 2}, Face::TriangleToothy},
    {"j4.bmp", Kind::Pumpkin, 100, {kP2, 5, 0.12, 0.11, 3}, Face::AngryToothed},
    {"j5.bmp", Kind::Pumpkin, 100, {kP4, 5, 0.13, 0.09, -3}, Face::ArchedOneTooth},
    {"j6.bmp", Kind::Pumpkin, 100, {{28, 59, 71, 92}, 3, 0.20, 0.15, 2}, Face::Winking},
    {"j7.bmp", Kind::Pumpkin, 100, {kP5, 3, 0.20, 0.16, 2}, Face::SlantedGrin},
    {"j8.bmp", Kind::Pumpkin, 100, {{29, 59, 64, 95}, 3, 0.20, 0.16, -2}, Face::Frowning},
    {"j9.bmp", Kind::Pumpkin, 100, {{18, 30, 81, 95}, 5, 0.14, 0.12, -2}, Face::TriangleToothed},
    {"j10.bmp", Kind::Pumpkin, 100, {kP6, 5, 0.11, 0.13, 2}, Face::ScowlSmile},
    {"icon100.bmp", Kind::Pumpkin, 32, {{2, 2, 29, 30}, 3, 0.16, 0.16, 1}, Face::TriangleToothy},
};

// 255 has to be permitted because the background around each figure is made of it.
bool AllowedIndex(BYTE index) {
  return index == 0 || index == 14 || index == 15 || (index >= 22 && index <= 111) || index == 255;
}

bool Check(const Picture& picture, const painter::Canvas& canvas) {
  const Box b = painter::OpaqueBounds(canvas);
  const Box& want = picture.shape.box;
  // Compares for equality, so a figure that falls short of its box is refused just like one that
  // spills over. An empty canvas fails as well, since its right edge is reported as -1.
  if (b.left != want.left || b.top != want.top || b.right != want.right || b.bottom != want.bottom) {
    std::fprintf(stderr, "sprite_painter: %s covers columns %d-%d, rows %d-%d instead of %d-%d, %d-%d\n",
                 picture.file, b.left, b.right, b.top, b.bottom, want.left, want.right, want.top, want.bottom);
    return false;
  }
  for (BYTE index : canvas.pixels) {
    if (!AllowedIndex(index)) {
      std::fprintf(stderr, "sprite_painter: %s uses colour index %d\n", picture.file, index);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: sprite_painter OUTPUT_DIR [CONTACT_SHEET.png]\n");
    return 2;
  }
  const painter::ColourTable colours = painter::BuildColourTable();
  std::vector<painter::Canvas> canvases;
  canvases.reserve(std::size(kPictures));
  bool ok = true;
  for (const Picture& picture : kPictures) {
    painter::Canvas& canvas = canvases.emplace_back(picture.size, picture.size);
    if (picture.kind == Kind::Witch)
      painter::PaintWitch(canvas, picture.shape.box);
    else
      painter::PaintPumpkin(canvas, picture.shape, picture.face);
    if (!Check(picture, canvas)) {
      // The rejected canvas stays in the list, which keeps the positions in step with kPictures
      // and lets the contact sheet show what went wrong. Carrying on means one run reports every
      // picture that fails.
      ok = false;
      continue;
    }
    const std::string path = std::string(argv[1]) + "/" + picture.file;
    if (!painter::WriteBmp(path, canvas, colours)) {
      std::fprintf(stderr, "sprite_painter: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  if (argc == 3) {
    std::vector<painter::SheetEntry> all;
    // Pointers are taken only now, when the vector has stopped growing and its elements no longer
    // move.
    for (std::size_t i = 0; i < canvases.size(); ++i)
      all.push_back({&canvases[i], kPictures[i].kind == Kind::Witch});
    // Scale 3 and 5 columns put the 20 pictures on a sheet of 1530 x 1224 pixels.
    if (!painter::WriteContactSheet(argv[2], all, colours, 3, 5)) {
      std::fprintf(stderr, "sprite_painter: cannot write %s\n", argv[2]);
      return 1;
    }
  }
  return ok ? 0 : 1;
}
