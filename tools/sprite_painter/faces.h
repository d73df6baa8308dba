// The carved faces of the jack-o-lanterns, as regions of a pumpkin body
// whose centre is (0, 0) and whose edges are at -1 and 1 in each direction
// (y grows downwards).
#pragma once

namespace painter {

enum class Face {
  None,                // a plain pumpkin
  OvalCrescent,        // oval eyes, a wide crescent smile
  WorriedThin,         // worried eyes, a thin straight mouth
  ClosedArchedBroad,   // closed arched eyes, a broad smile
  TriangleToothy,      // triangle eyes and nose, a toothy grin
  AngryToothed,        // slanted angry eyes, a toothed grin
  ArchedOneTooth,      // arched eyes, a wide smile with one large tooth
  Winking,             // one eye open, one winking, a smile
  SlantedGrin,         // slanted eyes, a grin
  Frowning,            // sad eyes, a mouth turned down
  TriangleToothed,     // triangle eyes, a toothed grin
  ScowlSmile,          // scowling eyes and a smile
};

// True where the face is cut through the skin.
bool Carved(Face face, double fx, double fy);

}  // namespace painter
