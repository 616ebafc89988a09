// The in-game input pump with ten fingers down and moving: the events of
// one frame pushed, then one pass (hit tests, d-pad, hold steps, macros).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/vram.h"
#include "shell/controls/input.h"
#include "shell/controls/touch_controls.h"
#include "shell/hud/hud.h"
#include "shell/player.h"
#include "shell/viewport.h"

namespace {

void finger(Uint32 type, i64 id, i32 x, i32 y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = static_cast<f32>(x) / 1024.0f;
  e.tfinger.y = static_cast<f32>(y) / 512.0f;
  SDL_PushEvent(&e);
}

void pump_input_10_fingers_us(benchmark::State& state) {
  SDL_InitSubSystem(SDL_INIT_EVENTS);
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  guest_write32(game_addr(game::game_state), 2);
  guest_write32(game_addr(game::character), 0);
  set_touch_layout(4);
  const i32 r[4] = {0, 0, 1024, 512};
  fit_game_viewport(r, r, 160, 256, 240);
  pump_game_input();  // the visible elements of layout 4
  // Ten fingers on the d-pad, the buttons and the form and spell buttons.
  const i32 elements[10] = {0, 3, 5, 6, 7, 1, 2, 8, 9, 0};
  i32 at[10][2];
  for (int i = 0; i < 10; ++i) {
    i32 e[4];
    hud_element_rect(elements[i], 0, false, e);
    at[i][0] = (e[0] + e[2]) / 2;
    at[i][1] = (e[1] + e[3]) / 2;
    finger(SDL_FINGERDOWN, i + 1, at[i][0], at[i][1]);
  }
  pump_game_input();
  i32 step = 0;
  for (auto _ : state) {
    const i32 d = (step++ & 7) - 4;
    for (int i = 0; i < 10; ++i) finger(SDL_FINGERMOTION, i + 1, at[i][0] + d * 3, at[i][1] - d * 2);
    benchmark::DoNotOptimize(pump_game_input());
  }
  state.counters["fingers"] = static_cast<double>(touch_points().size());
  clear_touches();
  macro_queue().clear();
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
BENCHMARK(pump_input_10_fingers_us)->Unit(benchmark::kMicrosecond);

}  // namespace
