#pragma once
// Post calls of the text overlays (226 to 228) and of the shop and library
// windows (231 to 240): no arguments, v0 unchanged, run when the hooked
// game function returns (add_post_syscall). Each side fills its table and
// installs it at start-up; while one is not installed its calls do
// nothing. Every field must be set.
#include "emu/services/call_list.h"

// The calls, one row each (columns: emu/services/call_list.h).
// clang-format off
#define KLVR_TEXT_OVERLAY_CALLS(X)                                                          \
  X(226, post_k_moji, void(), (), ints, none, (), syscall_run_time_stub, syscall_base_cost) \
  X(227, post_t_moji, void(), (), ints, none, (), syscall_run_time_stub, syscall_base_cost) \
  X(228, post_item_m3, void(), (), ints, none, (), syscall_run_time_stub, syscall_base_cost)

#define KLVR_SHOP_WINDOW_CALLS(X)                                                                \
  X(231, post_oyaji_menu, void(), (), ints, none, (), syscall_run_time_stub, syscall_base_cost)  \
  X(232, post_oyaji_win1, void(), (), ints, none, (), syscall_run_time_stub, syscall_base_cost)  \
  X(233, post_oyaji_win2, void(), (), ints, none, (), syscall_run_time_stub, syscall_base_cost)  \
  X(234, post_oyaji_menu2, void(), (), ints, none, (), syscall_run_time_stub, syscall_base_cost) \
  X(235, post_oyaji_winb, void(), (), ints, none, (), syscall_run_time_stub, syscall_base_cost)  \
  X(236, post_oyaji_wine, void(), (), ints, none, (), syscall_run_time_stub, syscall_base_cost)  \
  X(237, post_oyaji_winf, void(), (), ints, none, (), syscall_run_time_stub, syscall_base_cost)  \
  X(238, post_oyaji_wing, void(), (), ints, none, (), syscall_run_time_stub, syscall_base_cost)  \
  X(239, post_oyaji_winm, void(), (), ints, none, (), syscall_run_time_stub, syscall_base_cost)  \
  X(240, post_read_monster, void(), (), ints, none, (), syscall_run_time_stub, syscall_base_cost)
// clang-format on

struct text_overlay_service {
  KLVR_TEXT_OVERLAY_CALLS(KLVR_CALL_FIELD)
};

struct shop_window_service {
  KLVR_SHOP_WINDOW_CALLS(KLVR_CALL_FIELD)
};

// Whether no field is null (emu/services/call_list.h).
constexpr bool every_field_set(const text_overlay_service& s) {
  return true KLVR_TEXT_OVERLAY_CALLS(KLVR_CALL_SET);
}
constexpr bool every_field_set(const shop_window_service& s) {
  return true KLVR_SHOP_WINDOW_CALLS(KLVR_CALL_SET);
}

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
