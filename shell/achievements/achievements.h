#pragma once
// Achievements: the unlock mask, its file, the per-frame check and the
// game's hooks.
#include "klvr/types.h"

void load_achievements();
void install_achievement_hooks();
void term_achievements();
void check_achievements(u32 progress, bool forced);
void save_achievements();
