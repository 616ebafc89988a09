// Stand-in for the shop and library windows until they land: the post calls
// and hooks do nothing.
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
