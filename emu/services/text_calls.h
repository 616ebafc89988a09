#pragma once
// Post calls of the text overlays (226 to 228) and of the shop and library
// windows (231 to 240): no arguments, v0 unchanged, run when the hooked
// game function returns (add_post_syscall).
void post_k_moji();
void post_t_moji();
void post_item_m3();
void post_oyaji_menu();
void post_oyaji_win1();
void post_oyaji_win2();
void post_oyaji_menu2();
void post_oyaji_winb();
void post_oyaji_wine();
void post_oyaji_winf();
void post_oyaji_wing();
void post_oyaji_winm();
void post_read_monster();
