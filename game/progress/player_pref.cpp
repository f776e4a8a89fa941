// PlayerPref back to its initial values, from the one field list.
#include "game/progress/player_pref.h"

namespace gs {

void PlayerPref::restoreInitialValues() {
#define GS_RESTORE_PLAYER_PREF_FIELD(type, name, initial) name = initial;
  GS_PLAYER_PREF_FIELDS(GS_RESTORE_PLAYER_PREF_FIELD)
#undef GS_RESTORE_PLAYER_PREF_FIELD
}

}  // namespace gs
