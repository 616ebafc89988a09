// Milliseconds of the first opening of the pause and status menu in a
// language: the measuring pass over every item, armour, familiar and relic
// text, then the build of all pages, with the fixture game booted, every
// tab enabled and the menu's shared text scales dirty as after a language
// change. The window is closed and freed outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/app_main.h"
#include "app/boot.h"
#include "emu/cpu/guest_memory.h"
#include "emu/game/game_addresses.h"
#include "menu_runner.h"
#include "screens/menu_kit.h"
#include "screens/pause_menu/pause_menu.h"
#include "shell/menu_model/game_state_model.h"
#include "text/text_codes.h"
#include "ui/screen_manager.h"

namespace {

bool boot(i32 language) {
  menu_runner_options o;
  o.data_dir = KLVR_FIXTURE_DATA;
  o.language_setting = language;
  if (!menu_runner_start(o, ui_screen_game)) return false;
  install_app_services();
  init_game();
  // The fixture game's names are plain ASCII in both kinds of code (the
  // data folder's code tables do not hold them).
  text_code_tables t = text_codes_empty_tables();
  for (int c = 0x20; c < 0x7F; ++c) {
    t.uv_code[0][c] = t.uv_code[1][c] = c;
    t.dialogue_class[c] = 1;
    t.tessaly_code_map.push_back({static_cast<u8>(c), std::string(1, static_cast<char>(c))});
  }
  text_codes_set_tables(t);
  const guest_addr record = game_addr(game::player_record);
  guest_write32(game_addr(game::game_state), 2);
  guest_write32(game_addr(game::character), 0);
  // Every tab enabled: a spell, a familiar relic, another relic; some of
  // everything in the inventory.
  guest_write8(record + 30, 128);
  guest_write8(record + 18, relic_owned);
  guest_write8(record + 2, relic_owned);
  for (u32 i = 1; i < model_item_count; i += 7) guest_write8(record + 38 + i, 1);
  for (u32 i = 1; i < model_equipment_count; i += 5) guest_write8(record + 207 + i, 1);
  pause_menu_model().names_stale = true;
  refresh_game_state_model();
  return true;
}

void BM_FirstPauseOpening(benchmark::State& state) {
  const i32 language = static_cast<i32>(state.range(0));
  if (!boot(language)) {
    state.SkipWithError("no OpenGL ES context");
    return;
  }
  const i32 passes = pause_measure_pass_count();
  for (auto _ : state) {
    state.PauseTiming();
    for (shared_text_scale& r : shared_text_scales()) r = {1, 0.0f, -1};
    state.ResumeTiming();
    ui_window_widget* w = pause_status_menu_enter();
    state.PauseTiming();
    if (w && w->on_close) w->on_close();
    ui_drain_autorelease_pool();
    state.ResumeTiming();
  }
  // Measuring passes per opening (1: every opening measured).
  state.counters["passes"] =
      static_cast<double>(pause_measure_pass_count() - passes) / static_cast<double>(state.iterations());
  leave_game();
}
BENCHMARK(BM_FirstPauseOpening)->ArgName("language")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  menu_runner_stop();
  return 0;
}
