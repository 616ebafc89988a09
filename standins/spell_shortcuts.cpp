// Stand-in for the spell shortcuts until they land: no relic is on.
#include "shell/play/spell_shortcuts.h"

void reset_spell_requests() {}
void install_spell_hooks() {}
bool relic_active(i32) { return false; }
bool spell_known(i32) { return false; }
