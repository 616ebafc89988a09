// Stand-in for the shop and library windows until they land: the post calls
// and hooks do nothing, no window is drawn and no list is shown.
#include "emu/services/text_calls.h"
#include "overlays/overlays.h"

namespace {

void post_nothing() {}

const shop_window_service k_shop_windows = {
    .post_oyaji_menu = post_nothing,
    .post_oyaji_win1 = post_nothing,
    .post_oyaji_win2 = post_nothing,
    .post_oyaji_menu2 = post_nothing,
    .post_oyaji_winb = post_nothing,
    .post_oyaji_wine = post_nothing,
    .post_oyaji_winf = post_nothing,
    .post_oyaji_wing = post_nothing,
    .post_oyaji_winm = post_nothing,
    .post_read_monster = post_nothing,
};
[[maybe_unused]] const bool k_installed = (set_shop_window_service(&k_shop_windows), true);

}  // namespace

void oyaji_reset() {}
void oyaji_install_hooks() {}
void oyaji_shutdown() {}
void draw_oyaji_menus(ui_widget*) {}
i32 oyaji_list_kind() { return -1; }
i32 oyaji_monster_index() { return -1; }
void oyaji_touch_rect(i32, i32 out[4]) { out[0] = out[1] = out[2] = out[3] = 0; }
bool oyaji_quantity_arrow(i32, i32*, i32*) { return false; }
u32 oyaji_pulse_color() { return 0xFFFF0000u; }
u32 oyaji_list_touch(i32, i32, i32) { return 0; }
void oyaji_touch_press(i32) {}
int achievements_suspended() { return 0; }
