// One game frame of the application, split where the time goes: the
// conversion of the display image, its upload, the UI frame that draws it
// (real GL on SDL's offscreen driver), and one guest frame of the fixture
// game after the boot; then the whole fixture-game frame end to end with the
// share of each part.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/boot.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/game/render_replace.h"
#include "emu/gpu/gpu_calls.h"
#include "emu/gpu/gpu_prim.h"
#include "emu/gpu/vram.h"
#include "platform/desktop.h"
#include "screens/game_picture.h"
#include "screens/game_screen.h"
#include "screens/screens_init.h"
#include "shell/paths.h"
#include "shell/player.h"
#include "shell/viewport.h"
#include "ui/gl.h"
#include "ui/screen_manager.h"

namespace {

SDL_Window* g_window = nullptr;

bool gl_ready() {
  static bool tried = false;
  if (tried) return g_window != nullptr;
  tried = true;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  g_window = SDL_CreateWindow("shell_bench", 0, 0, 1024, 512, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!g_window || !SDL_GL_CreateContext(g_window)) {
    g_window = nullptr;
    return false;
  }
  return true;
}

void set_display(i32 w, i32 h) {
  gpu_state.disp_env[4] = static_cast<u8>(w), gpu_state.disp_env[5] = static_cast<u8>(w >> 8);
  gpu_state.disp_env[6] = static_cast<u8>(h), gpu_state.disp_env[7] = static_cast<u8>(h >> 8);
  const i32 r[4] = {0, 0, 1024, 512};
  fit_game_viewport(r, r, 160, w, h);
}

void BM_ConvertDisplay256x240(benchmark::State& state) {
  std::vector<u16> out(256 * 240);
  u16* src = render_target(0);
  for (i32 i = 0; i < 1024 * 240; ++i) src[i] = static_cast<u16>(i * 2654435761u >> 7);
  for (auto _ : state) {
    convert_display(src, render_target_stride, 256, 240, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 256 * 240);
}
BENCHMARK(BM_ConvertDisplay256x240);

// The game screen's frame: conversion and upload of a 256 x 240 picture.
void BM_GameScreenFrameConvertAndUpload(benchmark::State& state) {
  if (!gl_ready()) return state.SkipWithError("no GL context");
  set_display(256, 240);
  game_screen_handler(screen_event_load);
  set_touch_layout(4);
  for (auto _ : state) {
    game_screen_frame();
    glFinish();
  }
}
BENCHMARK(BM_GameScreenFrameConvertAndUpload)->Unit(benchmark::kMicrosecond);

// The whole UI frame of the game screen: the above, then drawn into the
// 1024 x 512 window.
void BM_UiFrameOnTheGameScreen(benchmark::State& state) {
  if (!gl_ready()) return state.SkipWithError("no GL context");
  set_display(256, 240);
  install_app_services();  // as the start-up does before the UI starts
  ui_init(g_window);
  screens_init();  // screen 0 opens the game screen
  ui_start(g_window);
  for (auto _ : state) {
    ui_frame();
    glFinish();
  }
}
BENCHMARK(BM_UiFrameOnTheGameScreen)->Unit(benchmark::kMicrosecond);

// One guest frame of the fixture game (boot first).
void BM_FixtureGuestFrame(benchmark::State& state) {
  const std::string data = std::string(KLVR_BINARY_DIR) + "/fixture-data";
  const char* argv[] = {"shell_bench", "--data", data.c_str(), nullptr};
  desktop_platform_args(3, const_cast<char**>(argv));
  init_paths();
  install_app_services();
  init_game();
  if (mips_faulted() || mips_get_reg(MIPS_PC) != game_addr(game::boot_stop))
    return state.SkipWithError("the fixture game did not boot");
  for (auto _ : state) {
    mips_run();
    if (mips_faulted()) return state.SkipWithError("guest fault");
  }
  leave_game();
}
BENCHMARK(BM_FixtureGuestFrame)->Unit(benchmark::kMicrosecond);

// ---- The whole frame, end to end ---------------------------------------------

// Where the time of a frame goes. Each part's time is its own: a part that
// runs inside another (a native render routine inside a call) is taken out
// of the one around it.
enum frame_part { part_guest, part_gpu_calls, part_draw, part_render_routines, part_ui, part_count };
const char* const k_part_names[part_count] = {"guest_us", "gpu_calls_us", "drawotag_raster_us",
                                              "render_routines_us", "convert_upload_ui_us"};

struct part_clock {
  using clock = std::chrono::steady_clock;
  double total[part_count] = {};
  frame_part stack[8] = {};
  int depth = 0;
  clock::time_point last;
  void charge(clock::time_point now) {
    total[stack[depth]] += std::chrono::duration<double, std::micro>(now - last).count();
    last = now;
  }
  void enter(frame_part p) {
    charge(clock::now());
    if (depth < 7) stack[++depth] = p;
  }
  void leave() {
    charge(clock::now());
    if (depth > 0) --depth;
  }
};
part_clock g_parts;

mips_syscall_handler g_inner_syscalls = nullptr;
int timed_syscall(MIPS_machine& cpu, u32 code) {
  frame_part p = part_guest;  // the other calls count as the guest's
  if (code == 56)
    p = part_draw;
  else
    for (const gpu_call_handler& h : gpu_call_handlers)
      if (h.number == code) p = part_gpu_calls;
  g_parts.enter(p);
  const int r = g_inner_syscalls(cpu, code);
  g_parts.leave();
  return r;
}

template <hook_callback Inner>
int timed_hook() {
  g_parts.enter(part_render_routines);
  const int r = Inner();
  g_parts.leave();
  return r;
}

// The fixture game after its boot, with the graphics calls, DrawOTag and
// the native render routines timed apart, then the game screen's UI frame
// (conversion, upload, drawing) of the picture it made.
void BM_EndToEndFixtureFrame(benchmark::State& state) {
  if (!gl_ready()) return state.SkipWithError("no GL context");
  const std::string data = std::string(KLVR_BINARY_DIR) + "/fixture-data";
  const char* argv[] = {"shell_bench", "--data", data.c_str(), nullptr};
  desktop_platform_args(3, const_cast<char**>(argv));
  init_paths();
  install_app_services();
  init_game();
  if (mips_faulted() || mips_get_reg(MIPS_PC) != game_addr(game::boot_stop))
    return state.SkipWithError("the fixture game did not boot");
  set_display(256, 240);
  ui_init(g_window);
  screens_init();
  ui_start(g_window);
  g_inner_syscalls = mips_get_syscall_handler();
  mips_set_syscall_handler(timed_syscall);
  for (mips_hook& h : mips_cpu.hooks) {
    if (h.callback == hook_render_sprite_entries) h.callback = timed_hook<hook_render_sprite_entries>;
    if (h.callback == hook_render_tile_layer) h.callback = timed_hook<hook_render_tile_layer>;
    if (h.callback == hook_clear_sprite_entries) h.callback = timed_hook<hook_clear_sprite_entries>;
  }
  g_parts = part_clock{};
  for (auto _ : state) {
    g_parts.depth = 0;
    g_parts.stack[0] = part_guest;
    g_parts.last = part_clock::clock::now();
    mips_run();
    g_parts.stack[0] = part_ui;
    g_parts.charge(part_clock::clock::now());
    ui_frame();
    glFinish();
    g_parts.charge(part_clock::clock::now());
    if (mips_faulted()) return state.SkipWithError("guest fault");
  }
  mips_set_syscall_handler(g_inner_syscalls);
  leave_game();
  double all = 0;
  for (double t : g_parts.total) all += t;
  const double n = static_cast<double>(state.iterations());
  for (int p = 0; p < part_count; ++p) {
    state.counters[k_part_names[p]] = g_parts.total[p] / n;
    state.counters[std::string(k_part_names[p], std::strlen(k_part_names[p]) - 3) + "_pct"] =
        all > 0 ? 100.0 * g_parts.total[p] / all : 0;
  }
  state.counters["frame_us"] = all / n;
}
BENCHMARK(BM_EndToEndFixtureFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
