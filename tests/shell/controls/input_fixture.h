#pragma once
// SDL's event and joystick subsystems, a clean pump and controls, and a
// guest in play with the main character, for the input tests.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/vram.h"
#include "shell/controls/input.h"
#include "shell/controls/touch_controls.h"
#include "shell/hud/hud.h"
#include "shell/play/spell_shortcuts.h"
#include "shell/player.h"
#include "shell/slot_seam.h"
#include "shell/viewport.h"

class input_test : public testing::Test {
 protected:
  void SetUp() override {
    // SDL drops controller events while a window exists and none has the
    // focus: a GL test's hidden window may outlive its suite.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    is_jp_edition = 0;  // the other edition, whatever an earlier test left
    clear_game_words();
    guest_write32(game_addr(game::game_state), 2);
    test_set_slot_overlay(2, 7);
    set_touch_layout(4);
    const i32 r[4] = {0, 0, 1024, 512};
    fit_game_viewport(r, r, 160, 256, 240);
    set_pump_state(0);
    close_joysticks();
    set_joystick_mode(false);
    clear_touches();
    macro_queue().clear();
    reset_touch_controls();
    // A game screen an earlier test opened leaves its touch mask's query.
    hud_set_mask_query(nullptr);
    reset_spell_requests();
    set_active_form(3);
    set_active_spell(3);
  }
  void TearDown() override {
    close_joysticks();
    set_joystick_mode(false);
    clear_touches();
    macro_queue().clear();
    set_pump_state(0);
    is_jp_edition = 0;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
  }

  // The words the controls read, cleared (guest memory outlives a reset).
  static void clear_game_words() {
    for (edition_addr a : {game::game_state, game::game_mode, game::character, game::form, game::player_block,
                           game::player_state, game::player_flags, game::active_familiar, game::command_pad,
                           game::command_pad_glide})
      guest_write32(game_addr(a), 0);
    for (u32 i = 0; i < 0x2A4; i += 4) guest_write32(game_addr(game::player_record) + i, 0);
  }
  static void push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }
  static void push(const SDL_Event& e) {
    SDL_Event copy = e;
    SDL_PushEvent(&copy);
  }
  static int queued() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
};
