// control.ini texts the settings tests start from: lines of other programs
// that a write must keep, and a section of the saver's own tuned by hand.
#pragma once

namespace gourdlight::testing {

inline constexpr char kForeignLines[] =
    "; shared by the desktop and its savers\r\n"
    "[Desktop]\r\n"
    "Wallpaper=(None)\r\n"
    "\r\n"
    "[ScreenSaver]\r\n"
    "Password=\r\n"
    "\r\n";

// A section of the saver's own, every value within what the dialog offers.
inline constexpr char kTunedSection[] =
    "[ScreenSaver.Gourdlight]\r\n"
    "; tuned by hand\r\n"
    "Refresh Speed=30\r\n"
    "Jack-O-Lanterns=12\r\n"
    "Lanterns Energy=-100\r\n"
    "Pumpkins=8\r\n"
    "Pumpkins Energy=0\r\n"
    "Harvest Moon=1\r\n"
    "Witches=2\r\n"
    "Witch Frequency=300\r\n"
    "PWProtected=0\r\n";

}  // namespace gourdlight::testing
