// Stand-in for the text overlays' post calls until they land.
#include "emu/text_calls.h"

void post_k_moji() {}
void post_t_moji() {}
void post_item_m3() {}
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
