// Puts the program's embedded resources (sprites, icon, dialog templates,
// string table, module definition, help text) where the platform finds them.
#pragma once

namespace gourdlight {

void InstallProgramResources();

}  // namespace gourdlight
