// The code library our save records are recorded under. Each class record in
// a save file names the library its class comes from; the game passes its own
// setting, and this is the one it chooses unless it says otherwise. Changing
// it makes older files name a different library, so it stays fixed once
// players have saves.
#pragma once

#include <string_view>

namespace gs::serial {

inline constexpr std::string_view kDefaultLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

}  // namespace gs::serial
