// Desktop backend: what the phone's activity and storage give, from the
// command line, the environment and SDL.
#ifndef __ANDROID__
#include <SDL.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "klvr/log.h"
#include "platform/backend.h"
#include "platform/desktop.h"
#include "platform/platform.h"

#ifndef KLVR_FIXTURE_DATA
#define KLVR_FIXTURE_DATA "fixture-data"
#endif

namespace {

// Empty means no --data was given, and backend_storage_path then falls back to the environment.
std::string g_data_arg;
std::vector<std::string> g_calls;

// Logs before the move, since the string's content cannot be relied on afterwards.
void record(std::string call) {
  log_info("desktop activity: %s", call.c_str());
  g_calls.push_back(std::move(call));
}

// A variable set to nothing counts as unset, so an empty LC_ALL lets LC_MESSAGES decide.
const char* non_empty_env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// A whole decimal integer (optional sign), or false.
bool parse_int(const char* s, int& out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  // end == s means no digits were read, and a leftover character rejects text such as "2x". The
  // bounds keep the cast to int from changing the value where long is wider.
  if (end == s || *end != '\0' || v < -0x7FFFFFFFL || v > 0x7FFFFFFFL) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

void desktop_platform_args(int argc, char** argv) {
  // A closing "--data" with no value after it is ignored. The ++i steps over the value, so a
  // folder itself named "--data" is not read as another option.
  for (int i = 1; i + 1 < argc; ++i)
    if (argv[i] && argv[i + 1] && std::strcmp(argv[i], "--data") == 0) g_data_arg = argv[++i];
}

const std::vector<std::string>& desktop_platform_calls() { return g_calls; }
void desktop_platform_clear_calls() { g_calls.clear(); }

int desktop_language_index(const char* locale) {
  if (!locale) return default_language_index;
  // The position in this list is the returned index, so "fr" gives 2. The assertion below checks
  // the count but not the order.
  static constexpr std::array codes{"ja", "en", "fr", "es", "de", "it"};
  static_assert(codes.size() == language_count);
  char code[3] = {0, 0, 0};
  for (int i = 0; i < 2 && locale[i]; ++i)
    code[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
  // The code must be the whole language part: "fr", "fr_FR", "fr.UTF-8".
  char after = locale[0] && locale[1] ? locale[2] : 'x';
  if (after != '\0' && after != '_' && after != '-' && after != '.' && after != '@')
    return default_language_index;
  for (int i = 0; i < language_count; ++i)
    if (std::strcmp(code, codes[i]) == 0) return i;
  return default_language_index;
}

std::string backend_storage_path() {
  if (!g_data_arg.empty()) return g_data_arg;
  if (const char* v = non_empty_env("KLVR_DATA")) return v;
  return KLVR_FIXTURE_DATA;
}

void backend_sign_in() { record("signIn"); }

void backend_post_achievement(const char* service_id, bool flag) {
  record(std::string("postAchievement(") + service_id + (flag ? ", true)" : ", false)"));
}

void backend_show_achievements() { record("showAchievements"); }

bool backend_open_scheme(const char* text) {
  record(std::string("openScheme(") + text + ")");
  return false;
}

f32 backend_display_dpi() {
  float dpi = 0.0f;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
    return dpi;
  return default_display_dpi;
}

f32 backend_refresh_rate() {
  SDL_DisplayMode mode;
  // SDL reports a refresh rate of 0 when it is unspecified, which gives the default here.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
    return static_cast<f32>(mode.refresh_rate);
  return default_refresh_rate;
}

i32 backend_current_language() {
  if (const char* v = non_empty_env("KLVR_LANGUAGE")) {
    int n;
    if (parse_int(v, n)) return n;
    return desktop_language_index(v);
  }
  // The first non-empty variable decides even when its language is unknown: LC_ALL=C gives the
  // default although LANG is fr_FR.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = non_empty_env(name)) return desktop_language_index(v);
  return default_language_index;
}

// The desktop has no back key: Escape stands for it.
void backend_map_event(SDL_Event* event) {
  // Presses and releases are both rewritten, so readers of the back key see matching pairs.
  if (!event || (event->type != SDL_KEYDOWN && event->type != SDL_KEYUP)) return;
  if (event->key.keysym.sym != SDLK_ESCAPE) return;
  event->key.keysym.sym = SDLK_AC_BACK;
  event->key.keysym.scancode = SDL_SCANCODE_AC_BACK;
}
#endif
