// The calls answered through the interface tables of emu/services/.
#include "emu/hle/service_calls.h"

#include <type_traits>

#include "emu/hle/syscall_args.h"
#include "emu/hle/syscalls.h"

namespace {

const card_service& card() { return *installed_card_service(); }
const movie_service& movie() { return *installed_movie_service(); }
const music_service& music() { return *installed_music_service(); }
const sound_effect_service& sound() { return *installed_sound_effect_service(); }
const play_hooks_service& play() { return *installed_play_hooks_service(); }
const text_overlay_service& text() { return *installed_text_overlay_service(); }
const shop_window_service& shop() { return *installed_shop_window_service(); }

// Runs one answer; a void one gives 0 (its row's result is none).
template <syscall_result rule, typename Answer>
u32 answer(Answer&& run) {
  if constexpr (std::is_void_v<decltype(run())>) {
    static_assert(rule == syscall_result::none, "a call without a result keeps v0");
    run();
    return 0;
  } else {
    static_assert(rule != syscall_result::none, "a call with a result stores it");
    return static_cast<u32>(run());
  }
}

}  // namespace

// Handler `name` of a list row, calling through the table `table()`.
#define KLVR_CALL_HANDLER(table, number, name, signature, arguments, form, result, ...) \
  u32 name([[maybe_unused]] const syscall_args& a) {                                    \
    return answer<syscall_result::result>([&] { return table().name arguments; });      \
  }
#define CARD(...) KLVR_CALL_HANDLER(card, __VA_ARGS__)
#define MOVIE(...) KLVR_CALL_HANDLER(movie, __VA_ARGS__)
#define MUSIC(...) KLVR_CALL_HANDLER(music, __VA_ARGS__)
#define SOUND(...) KLVR_CALL_HANDLER(sound, __VA_ARGS__)
#define PLAY(...) KLVR_CALL_HANDLER(play, __VA_ARGS__)
#define TEXT(...) KLVR_CALL_HANDLER(text, __VA_ARGS__)
#define SHOP(...) KLVR_CALL_HANDLER(shop, __VA_ARGS__)

namespace card_call {
KLVR_CARD_CALLS(CARD)
}  // namespace card_call

namespace movie_call {
KLVR_MOVIE_CALLS(MOVIE)
}  // namespace movie_call

namespace music_call {
KLVR_MUSIC_CALLS(MUSIC)
}  // namespace music_call

namespace sound_call {
KLVR_SOUND_EFFECT_CALLS(SOUND)
}  // namespace sound_call

namespace play_call {
KLVR_PLAY_HOOK_CALLS(PLAY)
}  // namespace play_call

namespace text_call {
KLVR_TEXT_OVERLAY_CALLS(TEXT)
KLVR_SHOP_WINDOW_CALLS(SHOP)
}  // namespace text_call
