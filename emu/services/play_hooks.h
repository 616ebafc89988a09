#pragma once
// What the emulation core needs of the game shell's play hooks: the
// skip-frames counter the frame step consults, and post calls 229 and 230.
// The shell fills a play_hooks_service and installs it at start-up. While
// none is installed, post calls do nothing and every frame step ends the
// guest frame. Every field must be set.
#include "emu/services/call_list.h"
#include "klvr/types.h"

// The post calls, one row each (columns: emu/services/call_list.h).
// clang-format off
#define KLVR_PLAY_HOOK_CALLS(X)                                                           \
  X(229, post_game, void(), (), ints, none, (), syscall_run_time_stub, syscall_base_cost) \
  X(230, post_filter_man, void(), (), ints, none, (), syscall_run_time_stub, syscall_base_cost)
// clang-format on

struct play_hooks_service {
  // True while skip frames are pending (taking one when take is set); at
  // 0 or below it sets the counter to 0 and gives false.
  bool (*consume_skip_frame)(bool take);
  // Raises the skip-frames counter to at least n.
  void (*request_skip_frames)(i32 n);
  // Post calls 229 and 230, run when the hooked game routines return.
  KLVR_PLAY_HOOK_CALLS(KLVR_CALL_FIELD)
};

// Whether no field is null (emu/services/call_list.h).
constexpr bool every_field_set(const play_hooks_service& s) {
  return s.consume_skip_frame != nullptr &&
         s.request_skip_frames != nullptr KLVR_PLAY_HOOK_CALLS(KLVR_CALL_SET);
}

// Installing a table: it must outlive its use; nullptr removes it. The
// pointer lives in this header, constant-initialized, so that installing
// needs no link to the emulation core. The units that answer install
// their tables when the application starts (install_app_services), and
// the tools and tests that run the guest install what they need.
namespace service_tables {
inline const play_hooks_service* play_hooks = nullptr;
}  // namespace service_tables
inline void set_play_hooks_service(const play_hooks_service* service) {
  service_tables::play_hooks = service;
}
// The installed table, or nullptr.
inline const play_hooks_service* installed_play_hooks_service() { return service_tables::play_hooks; }

// The skip-frames counter through the installed table, for the layers
// above (the game screen): false and nothing while none is installed.
inline bool consume_skip_frame(bool take) {
  const play_hooks_service* s = installed_play_hooks_service();
  return s && s->consume_skip_frame(take);
}
inline void request_skip_frames(i32 n) {
  if (const play_hooks_service* s = installed_play_hooks_service()) s->request_skip_frames(n);
}
