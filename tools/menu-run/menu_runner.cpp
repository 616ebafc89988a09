#include "menu_runner.h"

#include <SDL.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "audio/movie/movie_player.h"
#include "audio/music/bgm_stream.h"
#include "audio/sfx/se_calls.h"
#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/vram.h"
#include "emu/hle/game_tables.h"
#include "klvr/base_dir.h"
#include "klvr/log.h"
#include "overlays/overlays.h"
#include "platform/desktop.h"
#include "platform/sdl_events.h"
#include "screens/main_menu.h"
#include "screens/menu_kit.h"
#include "screens/menu_texts.h"
#include "screens/screens_init.h"
#include "screens/ui_text.h"
#include "shell/config.h"
#include "shell/language_setting.h"
#include "shell/menu_model/game_state_model.h"
#include "shell/paths.h"
#include "shell/play/play_events.h"
#include "shell/saves/memory_card.h"
#include "shell/saves/snapshot.h"
#include "shell/viewport.h"
#include "text/fonts.h"
#include "text/text_layout.h"
#include "ui/gl.h"
#include "ui/nav_input.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/texture.h"
#include "ui/ui_host.h"
#include "ui/ui_scale.h"

namespace {

namespace fs = std::filesystem;

SDL_Window* g_window = nullptr;
SDL_GLContext g_context = nullptr;
SDL_Window* g_kept_window = nullptr;
SDL_GLContext g_kept_context = nullptr;
menu_runner_options g_options;
u32 g_clock = 1000;
std::vector<SDL_Event> g_next_events, g_later_events;
u64 g_next_actions = 0;
std::vector<i32> g_sounds;
std::string g_folder;

u32 runner_clock() { return g_clock; }

i32 runner_pump(const ui_pump_hooks* hooks, void* user) {
  i32 state = hooks->pre(0, user);
  std::vector<SDL_Event> events;
  events.swap(g_next_events);
  g_next_events.swap(g_later_events);
  for (const SDL_Event& e : events) state = hooks->event(&e, user);
  ui_set_nav_flags(ui_nav_flags() | g_next_actions);
  g_next_actions = 0;
  return hooks->post(state, user);
}

void runner_metrics(SDL_Rect* window, SDL_Rect* screen, f32* dpi) {
  *window = {0, 0, g_options.width, g_options.height};
  *screen = *window;
  *dpi = 160.0f;
}

void runner_fit(const SDL_Rect* window, const SDL_Rect* screen, i32 dpi, i32 dw, i32 dh) {
  const i32 w[4] = {window->x, window->y, window->x + window->w, window->y + window->h};
  const i32 s[4] = {screen->x, screen->y, screen->x + screen->w, screen->y + screen->h};
  fit_game_viewport(w, s, dpi, dw, dh);
}

void runner_display(i32* w, i32* h) {
  *w = 256;
  *h = 240;
}

// A fresh folder with the data's "assets" and an empty "snapshots".
bool make_folder(const std::string& data_dir) {
  char tmpl[] = "/tmp/klvr-menu-run-XXXXXX";
  if (!mkdtemp(tmpl)) return false;
  g_folder = tmpl;
  std::error_code ec;
  fs::create_directory_symlink(fs::absolute(fs::path(data_dir) / "assets"), fs::path(g_folder) / "assets",
                               ec);
  if (ec) return false;
  return fs::create_directory(fs::path(g_folder) / "snapshots", ec);
}

}  // namespace

namespace {

// The run's own state for a new screen: the clock, the queued input, the
// sounds, the user's files, the language, the terms flags, the snapshot and
// the input mode; then `screen` opens.
void reset_run(const menu_runner_options& options, i32 screen) {
  g_options = options;
  g_clock = 1000;
  g_sounds.clear();
  g_next_events.clear();
  g_later_events.clear();
  g_next_actions = 0;
  std::error_code ec;
  fs::remove(fs::path(get_save_dir()) / "klvr.cfg", ec);
  fs::remove(fs::path(get_save_dir()) / "klvr.sav", ec);
  fs::remove(snapshot_file_path(), ec);
  // Guest memory for the screens that read the card image.
  if (!guest_bases[0]) mips_reset(guest_static_scratchpad(), guest_static_ram());
  read_config();  // no file: the defaults, no terms accepted
  store_language_setting(options.language_setting);
  update_edition();
  for (u32 n = 0; n < language_count; ++n)
    if (options.accepted_terms & (1u << n)) config_set_flag(n);
  if (snapshot_valid()) discard_snapshot();
  if (options.snapshot) {
    // A snapshot of an empty guest, in its file: enough for the menus to
    // offer Continue. The game's sound state is idle in it, so that
    // continuing it calls no guest routine.
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    if (u8* s = guest_span(game_addr(game::sound_state), 0x30)) std::memset(s, 0, 0x30);
    take_snapshot();
    write_snapshot();
  }
  desktop_platform_clear_calls();
  menu_force_joystick_mode(options.joystick);
  ui_set_nav_flags(0);
  ui_reset_input();
  ui_request_exit(0);
  ui_set_quit_flag(0);
  // The shared text scales as a new run has them, and the confirm buttons'
  // measured as the splash does at start-up: a run before this one (at
  // another size or in another language) leaves its own measurements.
  for (shared_text_scale& r : shared_text_scales()) r = shared_text_scale{};
  update_valid_btn_text_scale();
  ui_switch_screen(screen);
}

}  // namespace

bool menu_runner_start(const menu_runner_options& options, i32 screen) {
  if (g_context && options.width == g_options.width && options.height == g_options.height &&
      options.data_dir == g_options.data_dir) {
    reset_run(options, screen);
    return true;
  }
  if (g_context) menu_runner_stop();
  g_options = options;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!make_folder(options.data_dir)) {
    log_error("menu-run: cannot make a folder for \"%s\"", options.data_dir.c_str());
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log_error("menu-run: %s", SDL_GetError());
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  if (g_kept_window) {
    g_window = g_kept_window;
    g_context = g_kept_context;
    i32 kept_w = 0, kept_h = 0;
    SDL_GetWindowSize(g_window, &kept_w, &kept_h);
    if (kept_w != options.width || kept_h != options.height) {
      // The offscreen driver keeps a window's drawing surface at the size it
      // was made with, so another size takes a new window for the kept
      // context. It is made before the old one goes, so the GL driver
      // stays loaded.
      SDL_Window* sized = SDL_CreateWindow("menu-run", 0, 0, options.width, options.height,
                                           SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      if (sized && SDL_GL_MakeCurrent(sized, g_context) == 0) {
        SDL_DestroyWindow(g_window);
        g_window = sized;
      } else {
        if (sized) SDL_DestroyWindow(sized);
        log_error("menu-run: no %dx%d window: %s", options.width, options.height, SDL_GetError());
        g_window = nullptr;
        g_context = nullptr;
      }
    }
  } else {
    g_window = SDL_CreateWindow("menu-run", 0, 0, options.width, options.height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (g_window) g_context = SDL_GL_CreateContext(g_window);
  }
  g_kept_window = nullptr;
  g_kept_context = nullptr;
  if (!g_context) {
    log_error("menu-run: no OpenGL ES context: %s", SDL_GetError());
    menu_runner_stop();
    return false;
  }
  SDL_GL_MakeCurrent(g_window, g_context);
  ui_set_gl(nullptr);

  setenv("KLVR_DATA", g_folder.c_str(), 1);
  init_paths();
  load_game_tables(asset_path("tables/game_tables.txt"));
  ui_text_load();
  menu_texts_load();
  install_menu_model_ui_services();  // as the start-up does: place names, entries
  // The subsystems' tables as the start-up installs them, but for the
  // boot's own: the guest a test boots here answers as the application's.
  install_music_service();
  install_sound_effect_service();
  install_movie_service();
  install_card_service();
  install_play_hooks();
  install_overlay_services();
  install_shop_window_service();

  ui_host host{};
  host.pump_input = runner_pump;
  host.get_window_metrics = runner_metrics;
  host.fit_game_viewport = runner_fit;
  host.display_size = runner_display;
  host.is_jp_edition = [] { return get_language() == language_japanese ? 1 : 0; };
  host.get_language = get_language;
  ui_set_host(&host);
  ui_set_viewport_source(get_window_rect);
  static const text_metrics metrics = {get_game_rect, get_dpi};
  text_set_metrics(&metrics);
  const i32 window[4] = {0, 0, options.width, options.height};
  fit_game_viewport(window, window, 160, 256, 240);

  menu_set_clock(runner_clock);
  menu_set_sound_player([](i32 effect) { g_sounds.push_back(effect); });
  ui_sprites_reset();
  ui_init(g_window);
  load_fonts();
  screens_init();
  ui_start(g_window);
  reset_run(options, screen);
  return true;
}

void menu_runner_stop() {
  if (g_context) {
    ui_shutdown();
    free_fonts();
    ui_sprites_reset();
    texture_cache_clear();
    // The window and its context stay for a later start: destroying the
    // last GL window unloads the driver, whose own allocations then look
    // leaked to the leak checker.
    g_kept_window = g_window;
    g_kept_context = g_context;
    g_context = nullptr;
  }
  g_window = nullptr;
  ui_set_host(nullptr);
  ui_set_viewport_source(nullptr);
  text_set_metrics(nullptr);
  menu_set_clock(nullptr);
  menu_set_sound_player(nullptr);
  menu_force_joystick_mode(-1);
  if (snapshot_valid()) discard_snapshot();
  if (!g_folder.empty()) {
    std::error_code ec;
    fs::remove_all(g_folder, ec);
    g_folder.clear();
  }
  set_base_dir("");
  // The video subsystem stays up: quitting it unloads the GL driver, whose
  // own allocations then look leaked to the leak checker.
}

void menu_runner_frames(i32 n) {
  const gl_functions& gl = ui_gl();
  for (i32 k = 0; k < n; ++k) {
    g_clock += 16;
    gl.glViewport(0, 0, g_options.width, g_options.height);
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    ui_frame();
  }
}

void menu_runner_wait(u32 ms) { g_clock += ms; }
u32 menu_runner_clock() { return g_clock; }

void menu_runner_action(i32 action) {
  if (action >= 0 && action < ui_action_count) g_next_actions |= u64{1} << action;
}

void menu_runner_tap(i32 x, i32 y) {
  g_next_events.push_back(pointer_motion_event(x, y));
  g_next_events.push_back(pointer_button_event(x, y, true));
  g_later_events.push_back(pointer_button_event(x, y, false));
}

void menu_runner_pointer(i32 x, i32 y, bool down) {
  g_next_events.push_back(pointer_motion_event(x, y));
  g_next_events.push_back(pointer_button_event(x, y, down));
}

void menu_runner_pad_button(i32 button, bool down) {
  g_next_events.push_back(pad_button_event(button, down));
}

void menu_runner_wheel(i32 x, i32 y, i32 steps) {
  g_next_events.push_back(pointer_motion_event(x, y));
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = steps;
  g_next_events.push_back(e);
}

std::vector<u8> menu_runner_pixels() {
  const i32 w = g_options.width, h = g_options.height;
  std::vector<u8> got(static_cast<size_t>(w) * h * 4), top(got.size());
  if (!g_context) return {};
  const gl_functions& gl = ui_gl();
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, got.data());
  for (i32 y = 0; y < h; ++y)
    std::memcpy(&top[static_cast<size_t>(y) * w * 4], &got[static_cast<size_t>(h - 1 - y) * w * 4],
                static_cast<size_t>(w) * 4);
  for (size_t k = 3; k < top.size(); k += 4) top[k] = 255;
  return top;
}

bool menu_runner_screenshot(const std::string& path) {
  const std::vector<u8> px = menu_runner_pixels();
  if (px.empty()) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(g_options.width);
  image.height = static_cast<png_uint_32>(g_options.height);
  image.format = PNG_FORMAT_RGBA;
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, px.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

const std::vector<i32>& menu_runner_sounds() { return g_sounds; }
std::string menu_runner_save_dir() { return get_save_dir(); }
std::vector<std::string> menu_runner_platform_calls() { return desktop_platform_calls(); }

bool menu_runner_script(const std::vector<std::string>& steps) {
  for (const std::string& step : steps) {
    std::istringstream in(step);
    std::string verb;
    in >> verb;
    i32 a = 0, b = 0, c = 0;
    std::string word;
    bool ok = true;
    if (verb == "frames" && (in >> a)) {
      menu_runner_frames(a);
    } else if (verb == "wait" && (in >> a) && a >= 0) {
      menu_runner_wait(static_cast<u32>(a));
    } else if (verb == "action" && (in >> a)) {
      menu_runner_action(a);
    } else if (verb == "tap" && (in >> a >> b)) {
      menu_runner_tap(a, b);
    } else if ((verb == "press" || verb == "release") && (in >> a >> b)) {
      menu_runner_pointer(a, b, verb == "press");
    } else if (verb == "pad" && (in >> a >> word) && (word == "down" || word == "up")) {
      menu_runner_pad_button(a, word == "down");
    } else if (verb == "wheel" && (in >> a >> b >> c)) {
      menu_runner_wheel(a, b, c);
    } else if (verb == "shot" && (in >> word)) {
      ok = menu_runner_screenshot(word);
      if (ok) log_info("screenshot \"%s\"", word.c_str());
    } else {
      ok = false;
    }
    if (!ok) {
      log_error("menu-run: cannot run the step \"%s\"", step.c_str());
      return false;
    }
  }
  return true;
}
