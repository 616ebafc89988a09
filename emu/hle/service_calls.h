#pragma once
// The handlers of the calls that other subsystems answer, one per row of
// the lists of emu/services/ (KLVR_CARD_CALLS and the others): each takes
// its arguments as its row gives them and calls through the interface
// table that the list belongs to. The dispatcher runs them only while that
// table is installed, so they call it without a check.
#include "emu/services/audio_calls.h"
#include "emu/services/card.h"
#include "emu/services/play_hooks.h"
#include "emu/services/text_calls.h"
#include "klvr/types.h"

struct syscall_args;

#define KLVR_CALL_HANDLER_DECL(number, name, ...) u32 name(const syscall_args& a);

namespace card_call {  // 15 to 25, card_service
KLVR_CARD_CALLS(KLVR_CALL_HANDLER_DECL)
}  // namespace card_call

namespace movie_call {  // 13 and 14, movie_service
KLVR_MOVIE_CALLS(KLVR_CALL_HANDLER_DECL)
}  // namespace movie_call

namespace music_call {  // 172 to 181, music_service
KLVR_MUSIC_CALLS(KLVR_CALL_HANDLER_DECL)
}  // namespace music_call

namespace sound_call {  // 182 to 190, sound_effect_service
KLVR_SOUND_EFFECT_CALLS(KLVR_CALL_HANDLER_DECL)
}  // namespace sound_call

namespace play_call {  // 229 and 230, play_hooks_service
KLVR_PLAY_HOOK_CALLS(KLVR_CALL_HANDLER_DECL)
}  // namespace play_call

namespace text_call {  // 226 to 228, text_overlay_service; 231 to 240, shop_window_service
KLVR_TEXT_OVERLAY_CALLS(KLVR_CALL_HANDLER_DECL)
KLVR_SHOP_WINDOW_CALLS(KLVR_CALL_HANDLER_DECL)
}  // namespace text_call

#undef KLVR_CALL_HANDLER_DECL

// The row of syscall_table (emu/hle/syscall_table.cpp) of one list row,
// answered by service through handler_ns::name.
#define KLVR_UNPAREN(...) __VA_ARGS__
#define KLVR_CALL_ROW(service, handler_ns, number, name, signature, arguments, form, result, entry, flags, \
                      cost)                                                                                \
  {number,                                                                                                 \
   edition_addr{KLVR_UNPAREN entry},                                                                       \
   #name,                                                                                                  \
   handler_ns::name,                                                                                       \
   cost,                                                                                                   \
   syscall_form::form,                                                                                     \
   syscall_result::result,                                                                                 \
   syscall_service::service,                                                                               \
   flags},
