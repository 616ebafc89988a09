// Stand-in for the shop and library windows until they land: the post calls
// and hooks do nothing.
#include "emu/services/text_calls.h"
#include "overlays/overlays.h"

void post_oyaji_menu() {}
void post_oyaji_win1() {}
void post_oyaji_win2() {}
void post_oyaji_menu2() {}
void post_oyaji_winb() {}
void post_oyaji_wine() {}
void post_oyaji_winf() {}
void post_oyaji_wing() {}
void post_oyaji_winm() {}
void post_read_monster() {}

void oyaji_reset() {}
void oyaji_install_hooks() {}
void oyaji_shutdown() {}
