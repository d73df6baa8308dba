// The ways the program can be started, chosen from its whole command-line
// text, and the launcher of the full-screen saver.
#pragma once

#include <cstdint>

#include "platform/types.h"

enum class RunMode { Saver, ConfigureOwned, ConfigureUnowned };

// The switch that selects Saver, as the program writes it when it runs the
// saver on its own account.
inline constexpr char kSaverSwitch[] = "/s";

// "/s", "-s" or "s" select Saver, "/c", "-c" or "c" ConfigureOwned, letter
// case ignored; anything else (a blank before or after included) selects
// ConfigureUnowned.
RunMode ChooseRunMode(LPCSTR commandLine);

// Registers "WindowsScreenSaverClass" and creates SaverWindow; 1 when it
// exists, 0 when another instance runs or registration or creation failed.
// Only the first two arguments are used.
std::int16_t CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance, std::int16_t showCommand,
                               LPCSTR commandLine);

// Creates the saver window and runs the message loop until the quit message;
// the exit code is the quit message's parameter, or 0 when no window came.
std::int16_t RunSaverMode(HINSTANCE instance, HINSTANCE previousInstance, std::int16_t showCommand,
                          LPCSTR commandLine);
