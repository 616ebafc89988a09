#pragma once
// Post calls of the text overlays (226 to 228) and of the shop and library
// windows (231 to 240): no arguments, v0 unchanged, run when the hooked
// game function returns (add_post_syscall). Each side fills its table and
// installs it at start-up; while one is not installed its calls do
// nothing. Every field must be set.

struct text_overlay_service {
  void (*post_k_moji)();   // 226
  void (*post_t_moji)();   // 227
  void (*post_item_m3)();  // 228
};

struct shop_window_service {
  void (*post_oyaji_menu)();    // 231
  void (*post_oyaji_win1)();    // 232
  void (*post_oyaji_win2)();    // 233
  void (*post_oyaji_menu2)();   // 234
  void (*post_oyaji_winb)();    // 235
  void (*post_oyaji_wine)();    // 236
  void (*post_oyaji_winf)();    // 237
  void (*post_oyaji_wing)();    // 238
  void (*post_oyaji_winm)();    // 239
  void (*post_read_monster)();  // 240
};

// Installing a table: it must outlive its use; nullptr removes it. The
// pointer lives in this header, constant-initialized, so that installing
// needs no link to the emulation core. The units that answer install
// their tables when the application starts (install_app_services), and
// the tools and tests that run the guest install what they need.
namespace service_tables {
inline const text_overlay_service* text_overlay = nullptr;
inline const shop_window_service* shop_window = nullptr;
}  // namespace service_tables
inline void set_text_overlay_service(const text_overlay_service* service) {
  service_tables::text_overlay = service;
}
inline const text_overlay_service* installed_text_overlay_service() { return service_tables::text_overlay; }
inline void set_shop_window_service(const shop_window_service* service) {
  service_tables::shop_window = service;
}
inline const shop_window_service* installed_shop_window_service() { return service_tables::shop_window; }
