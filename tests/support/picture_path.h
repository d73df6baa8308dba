// Where a test puts a picture it makes for people to look at.  By default
// it goes beside the test program, in the build tree, so that running the
// suite never changes the sources; with $GOURDLIGHT_PICTURE_DIR set (for
// example to docs/) the pictures are refreshed there instead.
#pragma once

#include <string>

namespace test_pictures {

std::string PathFor(const std::string& name);

}  // namespace test_pictures
