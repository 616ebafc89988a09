// Stand-in for the achievements until they land: nothing unlocks.
#include "shell/achievements/achievements.h"

void load_achievements() {}
void install_achievement_hooks() {}
void term_achievements() {}
void check_achievements(u32, bool) {}
void save_achievements() {}
