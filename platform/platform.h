#pragma once
// Platform layer: the few services that only the phone has, behind one
// small interface. On Android they come from SDL's glue and from the Java
// activity (through JNI); on the desktop from the command line, the
// environment and SDL (platform/desktop.h).
#include <string>

#include "klvr/language.h"
#include "klvr/types.h"

// What the callers use when the activity gives no answer.
inline constexpr f32 default_display_dpi = 72.0f;
inline constexpr f32 default_refresh_rate = 60.0f;
inline constexpr i32 default_language_index = language_english;  // its first indexes are language_k's

// The external storage path, without a trailing "/"; empty when there is
// none.
std::string platform_storage_path();

// The activity's Java methods.
//
// init_java_bridge: on its first call binds the activity and calls signIn;
// later calls do nothing. Returns 0 (start-up goes on in every case).
int init_java_bridge();
// For tests: forgets the first call, so that the next init_java_bridge
// binds the activity and signs in again.
void reset_java_bridge();
// postAchievement(service_id, false). A null id is sent as "".
void post_achievement_id(const char* service_id);
// showAchievements().
void show_achievements();
// openScheme(text); the activity's answer is dropped. A null text is sent
// as "".
void open_scheme(const char* text);
// Always 1; no Java call.
int platform_feature_on();
// getDisplayDpi(), or default_display_dpi when the activity gives nothing.
f32 java_display_dpi();
// getRefreshRate(), or default_refresh_rate when the activity gives nothing.
f32 java_refresh_rate();
// getCurrentLanguage(): the system language index as the activity numbers
// it (before the shell's language map), or default_language_index.
i32 java_current_language();

// Turns an event of the event pump into the phone's, before any reader
// sees it: on the desktop a key event of Escape becomes one of the phone's
// back key (SDLK_AC_BACK, SDL_SCANCODE_AC_BACK), so the menus and the touch
// controls read the back key alone. Every other event, and every event on
// the phone, stays as it is.
union SDL_Event;
void platform_map_event(SDL_Event* event);
