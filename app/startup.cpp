// Application entry, start-up and shut-down: SDL, the window and GL
// context, the audio device, the storage paths and configuration, the UI
// and the guest; the real operations the frame loop drives; the accessors.
#define SDL_MAIN_HANDLED
#include "app/app_main.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/boot.h"
#include "app/frame_loop.h"
#include "app/screenshot.h"
#include "app/scripted_input.h"
#include "audio/audio_output.h"
#include "audio/movie/movie_player.h"
#include "audio/music/bgm_stream.h"
#include "audio/sfx/se_calls.h"
#include "audio/stream/stream_player.h"
#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/gpu_state.h"
#include "emu/services/play_hooks.h"
#include "klvr/base_dir.h"
#include "klvr/game_file.h"
#include "klvr/log.h"
#include "klvr/saturate.h"
#include "overlays/overlays.h"
#include "platform/platform.h"
#include "screens/screens_init.h"
#include "shell/achievements/achievements.h"
#include "shell/config.h"
#include "shell/controls/input.h"
#include "shell/hud/hud.h"
#include "shell/hud/hud_draw.h"
#include "shell/language_setting.h"
#include "shell/menu_model/game_state_model.h"
#include "shell/paths.h"
#include "shell/play/play_events.h"
#include "shell/player.h"
#include "shell/saves/memory_card.h"
#include "shell/saves/saves.h"
#include "shell/saves/stale_files.h"
#include "shell/viewport.h"
#include "text/fonts.h"
#include "text/text_layout.h"
#include "ui/gl.h"
#include "ui/screen_manager.h"
#include "ui/texture.h"
#include "ui/ui_host.h"
#include "ui/ui_scale.h"
#include "ui/widget.h"

namespace {

// The application's state for the whole run: the window, the GL context
// and the audio device made at start-up (the device is closed at shut-down
// and on every reopen), the pacing, and the options of a test run. A reboot
// of the guest leaves all of it as it is.
struct app_state {
  SDL_Window* main_window = nullptr;
  SDL_GLContext gl_context = nullptr;
  SDL_AudioDeviceID audio_device_id = 0;
  u16 audio_format = AUDIO_FORMAT_S16;
  u64 audio_frame_size = 4;
  f32 refresh_rate = 60.0f;
  frame_pacer pacer;
  bool main_ran = false;
  // The options of a test run (app_set_test_options, app_set_first_screen).
  u32 frame_limit = 0;
  i32 first_screen = 0;
  u32 frames_drawn = 0;
  std::string screenshot;
};
app_state g_app;

// The device request of start-up and of every reopen.
bool open_audio_device() {
  if (g_app.audio_device_id != 0) {
    SDL_CloseAudioDevice(g_app.audio_device_id);
    g_app.audio_device_id = 0;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16;
  want.channels = 2;
  want.samples = 1024;
  want.callback = audio_callback;
  want.userdata = nullptr;
  SDL_AudioSpec have{};
  g_app.audio_device_id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FORMAT_CHANGE);
  if (g_app.audio_device_id == 0) return false;
  g_app.audio_format = have.format;
  g_app.audio_frame_size = static_cast<u64>(have.size) >> 10;
  SDL_PauseAudioDevice(g_app.audio_device_id, 0);
  return true;
}

// Steps 1 to 6 of the start-up: 0, or the failure code of the first step
// that fails.
int start_video() {
#ifndef __ANDROID__
  // On the desktop the mouse stands for a finger too: a click on the game
  // screen touches the touch controls, as a tap does on the phone.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
#endif
  int rc = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS);
  if (rc != 0) return rc;
  rc = SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5) | SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6) |
       SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5) | SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0) |
       SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1) | SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0) |
       SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0) | SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3) |
       SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0) |
       SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1) |
       SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  if (rc != 0) return rc;
  SDL_SetHint("SDL_RENDER_DRIVER", "opengles2");
  SDL_SetHint("SDL_RENDER_SCALE_QUALITY", "1");
  SDL_SetHint("SDL_FRAMEBUFFER_ACCELERATION", "1");
  SDL_SetHint("SDL_RENDER_VSYNC", "1");
  const Uint32 flags = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  // The full-screen window is made at the display's own size (1024 x 512
  // where the display's size is not known). Made at another size, a window
  // that nothing resizes (an X server without a window manager) keeps that
  // size as its drawing surface while SDL reports the display's: every
  // frame would be drawn for a surface it does not have.
  i32 w = 1024, h = 512;
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    w = mode.w;
    h = mode.h;
  }
  g_app.main_window =
      SDL_CreateWindow("Umbravale KLVR", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!g_app.main_window) {
    // No ES 3.0 window: one more try with ES 2.0.
    if (SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2) != 0) return -1;
    g_app.main_window =
        SDL_CreateWindow("Umbravale KLVR", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!g_app.main_window) return -1;
  }
  g_app.gl_context = SDL_GL_CreateContext(g_app.main_window);
  if (!g_app.gl_context) return -1;
  SDL_GL_MakeCurrent(g_app.main_window, g_app.gl_context);
  return init_java_bridge();
}

// --- the real operations of the frame loop ---

void host_display_size(i32* w, i32* h) { disp_size(*w, *h); }

u32 real_guest_pc() { return mips_get_reg(MIPS_PC); }
// A fault, a guest that never gave the frame back, or a quit request that
// ended the guest's run: the frame loop ends.
bool real_guest_faulted() { return mips_faulted() || mips_stopped(); }

// A quit request (the window's close, SIGTERM, which SDL turns into a quit
// event) while the guest has run long without giving the frame back: the
// events are looked at, and left for the pump.
bool quit_requested() {
  SDL_PumpEvents();
  return SDL_HasEvents(SDL_QUIT, SDL_APP_TERMINATING) == SDL_TRUE;
}

// In the application, execution that reaches memory no module filled ends
// the run as a guest fault ("ERROR: " line printed), and the application
// shuts down as after any other fault.
void break0_is_a_fault() {}

// KLVR_GUEST_STEP_LIMIT: the step limit of the guest in instructions (1
// to 2^63), for tests; unset or empty: the default. False after an
// "ERROR: " line for a value that is not such a number.
bool read_step_limit() {
  const char* v = std::getenv("KLVR_GUEST_STEP_LIMIT");
  if (!v || !*v) {
    mips_set_step_limit(0);
    return true;
  }
  u64 n = 0;
  const char* p = v;
  for (; *p >= '0' && *p <= '9'; ++p) {
    const u64 d = static_cast<u64>(*p - '0');
    if (n > (u64{1} << 63) / 10 || n * 10 > (u64{1} << 63) - d) break;
    n = n * 10 + d;
  }
  if (*p || n == 0) {
    log_error("KLVR_GUEST_STEP_LIMIT must be a number of guest instructions from 1 to %llu",
              static_cast<unsigned long long>(u64{1} << 63));
    return false;
  }
  mips_set_step_limit(n);
  return true;
}

void real_after_guest_run() {
  check_achievements(guest_read32(game_addr(game::progress)), false);
  i32 window[4], screen[4];
  f32 dpi = 0.0f;
  get_window_metrics(window, screen, dpi);
  i32 display_w, display_h;
  host_display_size(&display_w, &display_h);
  fit_game_viewport(window, screen, klvr::saturate_cast<i32>(dpi), display_w, display_h);
  g_app.refresh_rate = get_refresh_rate();
}

void real_sleep_us(u32 us) { ::usleep(us); }

void real_clear() {
  const gl_functions& gl = ui_gl();
  gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  gl.glClear(GL_COLOR_BUFFER_BIT);
}

void real_pace_and_clear() {
  pace_and_clear(g_app.pacer, g_app.refresh_rate, clock_stamp_10us, real_sleep_us, real_clear);
}

bool real_swap() {
  ++g_app.frames_drawn;
  const bool last = g_app.frame_limit != 0 && g_app.frames_drawn >= g_app.frame_limit;
  if (last && !g_app.screenshot.empty()) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(g_app.main_window, &w, &h);
    take_screenshot(g_app.screenshot.c_str(), w, h);
  }
  if (input_script_running()) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(g_app.main_window, &w, &h);
    run_input_script(w, h);
  }
  SDL_GL_SwapWindow(g_app.main_window);
  return !last;
}

void real_save_state() {
  write_snapshot();
  save_config();
  save_achievements();
}

const frame_loop_ops real_ops = {
    ui_in_menus,     real_guest_pc,       run_guest_frame, real_guest_faulted, real_after_guest_run,
    pump_game_input, real_pace_and_clear, ui_frame,        real_swap,          real_save_state};

// --- what the shell gives the UI framework ---

// The UI's own handler on the shell's pump: its three hooks around the
// pass, the per-event hook for every event the pump passes on.
struct ui_pump_context {
  const ui_pump_hooks* hooks;
  void* user;
};
i32 ui_pre_frame(i32 state, void* c) {
  const auto* u = static_cast<const ui_pump_context*>(c);
  return u->hooks->pre(state, u->user);
}
i32 ui_event(i32, const SDL_Event* ev, void* c) {
  const auto* u = static_cast<const ui_pump_context*>(c);
  return u->hooks->event(ev, u->user);
}
i32 ui_post_frame(i32 state, void* c) {
  const auto* u = static_cast<const ui_pump_context*>(c);
  return u->hooks->post(state, u->user);
}
i32 host_pump_input(const ui_pump_hooks* hooks, void* user) {
  static const input_handler handler = {ui_pre_frame, ui_event, ui_post_frame};
  ui_pump_context context{hooks, user};
  return pump_input(handler, &context);
}

SDL_Rect corners_to_rect(const i32 c[4]) { return {c[0], c[1], c[2] - c[0], c[3] - c[1]}; }

void host_window_metrics(SDL_Rect* window, SDL_Rect* screen, f32* dpi) {
  i32 w[4], s[4];
  get_window_metrics(w, s, *dpi);
  *window = corners_to_rect(w);
  *screen = corners_to_rect(s);
}

void host_fit_game_viewport(const SDL_Rect* window, const SDL_Rect* screen, i32 dpi, i32 display_w,
                            i32 display_h) {
  const i32 w[4] = {window->x, window->y, window->x + window->w, window->y + window->h};
  const i32 s[4] = {screen->x, screen->y, screen->x + screen->w, screen->y + screen->h};
  fit_game_viewport(w, s, dpi, display_w, display_h);
}

// The data folder and the edition's main program, which the guest boot
// needs; -1 after an "ERROR: " line naming what is missing. Something at
// the main program's name that is not a regular file is named first by the
// game data's opener and is then missing as nothing there is.
int check_game_data() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string& base = base_dir();
  if (!fs::is_directory(base, ec)) {
    log_error("the data folder \"%s\" does not exist", base.c_str());
    return -1;
  }
  const std::string main_program = main_program_path();
  if (game_file_size(main_program) < 0) {
    log_error("the main program \"%s\" is missing", main_program.c_str());
    return -1;
  }
  return 0;
}

// What the shell does not have yet stays null: the UI's stand-ins answer.
void install_ui_host() {
  ui_host host{};
  host.pump_input = host_pump_input;
  host.get_window_metrics = host_window_metrics;
  host.fit_game_viewport = host_fit_game_viewport;
  host.display_size = host_display_size;
  host.draw_game_hud = draw_game_hud;
  host.get_player_character = get_player_character;
  host.load_time_attack_records = [] { load_time_attack_records(time_attack_records()); };
  host.refresh_game_state_model = refresh_game_state_model;
  host.clear_touches = clear_touches;
  host.set_touch_layout = set_touch_layout;
  host.request_skip_frames = request_skip_frames;
  host.preload_menu_sounds = preload_menu_sounds;
  host.play_menu_music = play_menu_music;
  host.stop_menu_music = stop_menu_music;
  host.is_jp_edition = [] { return i32{is_jp_edition}; };
  host.get_language = get_language;
  ui_set_host(&host);
  pump_services pump{};
  pump.reopen_audio_device = reopen_audio_device;
  set_pump_services(pump);
  ui_set_viewport_source(get_window_rect);
  const text_metrics metrics = {get_game_rect, get_dpi};
  text_set_metrics(&metrics);
  install_menu_model_ui_services();
}

// --- the phases of run_app ---

// The end line of a run that failed, and its code.
int program_ended(int code) {
  log_info("Program ended with code %d.", code);
  return code;
}

// What the start-up found: start_video's failure code and check_game_data's
// (0 when each went well). The run and the exit code read them.
struct startup_result {
  int failure = 0;
  int data_failure = 0;
};

// The viewport, the window and GL context and the audio device. On a
// failure of start_video the audio device is not opened; the start-up goes
// on all the same.
int start_window_and_audio() {
  // The viewport is the window's, not a play's: it starts with the window,
  // empty until the first fit, and each frame fits it again after the
  // guest's run; a reboot of the guest leaves it as it is.
  reset_viewport();
  const int failure = start_video();
  if (failure != 0) {
    log_error("failed to initialize SDL subsystem.");
  } else {
    audio_bind_device({get_audio_format, get_audio_frame_size, audio_muted});
    open_audio_device();  // no device: the program runs silent
  }
  return failure;
}

// The storage paths, the configuration and the edition.
void read_paths_and_config() {
  init_paths();
  remove_stale_temp_files();
  read_config();  // a missing or damaged file gives the defaults and the setting -1
  update_edition();
}

// Without the data folder or its main program the guest cannot boot: the
// start-up fails as it does without a window. With them the save folder is
// made.
int check_data_and_make_save_dir(int failure) {
  const int data_failure = failure == 0 ? check_game_data() : 0;
  if (data_failure == 0) make_save_dir();
  return data_failure;
}

// Only with a window, a GL context and the game data: the UI's host, the
// music's and the movies' hosts, the UI, the guest boot, the fonts, the
// screens and the first screen, the in-game UI sheets.
void start_ui_and_boot_guest() {
  install_ui_host();
  const bgm_host music_host = {is_regular_bgm, snapshot_set_bgm};
  bgm_set_host(&music_host);
  const movie_host movies_host = {set_touch_layout};
  movie_set_host(&movies_host);
  ui_init(g_app.main_window);
  mips_set_break0_handler(break0_is_a_fault);
  mips_set_stop_check(quit_requested);
  init_game();
  load_fonts();
  screens_init();
  ui_start(g_app.main_window);
  if (g_app.first_screen > 0) app_open_first_screen(g_app.first_screen);
  game_ui_assets(0);
}

// The frame loop. A boot that faulted, never reached the title or was
// stopped by a quit request runs no frame.
void run_frames() {
  // Each frame starts by releasing the widgets that the last one let go;
  // a run without frames releases what the screens' start made.
  if (!real_guest_faulted())
    run_frame_loop(real_ops);
  else
    ui_drain_autorelease_pool();
}

// A guest fault ends the run as a failure (true); a snapshot whose continue
// it ended before the first frame is not offered again. Nothing else is
// written.
bool end_guest_run() {
  const bool guest_failed = mips_faulted();
  set_aside_snapshot_that_failed();
  if (mips_stopped()) log_info("a quit request stopped the game while it ran.");
  return guest_failed;
}

// The fonts, the in-game UI sheets and the sound, after every run that
// passed the step limit's check.
void shut_down() {
  free_fonts();
  game_ui_assets(1);
  // The sound's threads are joined here, not left running into the
  // program's exit, which destroys what they use. A movie still playing (a
  // quit during it) ends first and the music thread with it, while the
  // callback still mixes (the music's stop waits for its block); then the
  // device closes, and the stream player's worker, which fills what the
  // callback reads, ends last.
  audio_stop();
  if (g_app.audio_device_id != 0) {
    SDL_CloseAudioDevice(g_app.audio_device_id);
    g_app.audio_device_id = 0;
  }
  snd_stream_player_stop();
}

// The first failure of the start-up, a guest fault, or a screenshot that
// could not be written (which fails a run that went well otherwise); else
// 0. The end line is printed either way.
int exit_code(const startup_result& started, bool guest_failed) {
  if (started.failure != 0 || started.data_failure != 0 || guest_failed || screenshot_failed()) {
    return program_ended(started.failure != 0        ? started.failure
                         : started.data_failure != 0 ? started.data_failure
                         : guest_failed              ? -1
                                                     : 1);
  }
  log_info("Program ended.");
  return 0;
}

}  // namespace

// --- accessors ---

SDL_Window* get_main_window() { return g_app.main_window; }
SDL_GLContext get_gl_context() { return g_app.gl_context; }
u16 get_audio_format() { return g_app.audio_format; }
u64 get_audio_frame_size() { return g_app.audio_frame_size; }
bool audio_muted() { return false; }

void get_window_metrics(i32 window_rect[4], i32 screen_rect[4], f32& dpi) {
  int w = 0, h = 0;
  if (g_app.main_window) SDL_GetWindowSize(g_app.main_window, &w, &h);
  window_rect[0] = screen_rect[0] = 0;
  window_rect[1] = screen_rect[1] = 0;
  window_rect[2] = screen_rect[2] = w;
  window_rect[3] = screen_rect[3] = h;
  dpi = java_display_dpi();
}

f32 refresh_rate_at_least_60(f32 rate) { return rate > 60.0f ? rate : 60.0f; }
f32 get_refresh_rate() { return refresh_rate_at_least_60(java_refresh_rate()); }

void install_app_services() {
  // The audio that audio_start starts at the boot: music, sound effects
  // and movies; the card that the boot loads the saves into; the hooks
  // the boot installs: the game events' frame step and post calls, the
  // text overlays' and the shop windows'. Then the boot's own answers to
  // the shell.
  install_music_service();
  install_sound_effect_service();
  install_movie_service();
  install_card_service();
  install_play_hooks();
  install_overlay_services();
  install_shop_window_service();
  install_boot_services();
}

int run_app() {
  install_app_services();
  if (!read_step_limit()) return program_ended(2);
  startup_result started;
  started.failure = start_window_and_audio();
  read_paths_and_config();
  started.data_failure = check_data_and_make_save_dir(started.failure);
  // Without a window and a GL context neither the UI nor the game can run:
  // the start-up ends here and no frame (and no guest code) is run.
  if (started.failure == 0 && started.data_failure == 0) {
    start_ui_and_boot_guest();
    run_frames();
  }
  const bool guest_failed = end_guest_run();
  shut_down();
  log_repeat_counts();  // the last frame's repeated lines, before the end line
  return exit_code(started, guest_failed);
}

int reopen_audio_device() { return open_audio_device() ? 0 : -1; }

void app_open_first_screen(i32 id) {
  // The pause screens and the records read what the game's pause prepares
  // for them (the game-state model and the time-attack records).
  if (id == ui_screen_pause_status || id == ui_screen_pause_other || id == ui_screen_time_attack) {
    refresh_game_state_model();
    load_time_attack_records(time_attack_records());
  }
  ui_switch_screen(id);
}

void app_set_first_screen(i32 id) { g_app.first_screen = id >= 0 && id < ui_screen_count ? id : 0; }

void app_set_test_options(u32 frames, const char* screenshot) {
  g_app.frame_limit = frames;
  g_app.frames_drawn = 0;
  g_app.screenshot = screenshot ? screenshot : "";
}

extern "C" int SDL_main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  log_line("release build, %u-bits", 64u);
  if (g_app.main_ran) log_line("Trying to run main() again...");
  g_app.main_ran = true;
  return run_app();
}
