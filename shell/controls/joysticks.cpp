// Game controllers: the scan and selection, and their axes, hats and
// buttons as pad bits.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "emu/game/game_addresses.h"
#include "emu/game/pad_bits.h"
#include "klvr/log.h"
#include "shell/controls/controls_internal.h"
#include "shell/controls/input.h"
#include "shell/hud/hud.h"

namespace {

std::vector<joystick_info> g_list;
i32 g_selected = -1;
bool g_mode = false;
u32 g_pad = 0;

constexpr u8 k_no_slot = 255;
// Controller button index (as SDL numbers an Android game controller's
// buttons) to slot.
constexpr u8 k_button_map[16] = {0,         1, 2, 3,         7,         k_no_slot, 6,         k_no_slot,
                                 k_no_slot, 4, 5, k_no_slot, k_no_slot, k_no_slot, k_no_slot, k_no_slot};
// Slot to pad bits in each edition: the first two slots are the edition's
// confirm and back buttons.
constexpr edition_pair<u32> both(u32 bits) { return {.jp = bits, .other = bits}; }
constexpr edition_pair<u32> k_slot_bits[8] = {pad_confirm,
                                              pad_back,
                                              both(pad_square),
                                              both(pad_triangle),
                                              both(pad_left_shoulder),
                                              both(pad_right_shoulder),
                                              both(pad_start),
                                              both(pad_select)};

constexpr i32 k_dead_zone = 0x4000;

void close_selected() {
  if (g_selected >= 0 && g_selected < static_cast<i32>(g_list.size()) && g_list[g_selected].handle) {
    SDL_JoystickClose(g_list[g_selected].handle);
    g_list[g_selected].handle = nullptr;
  }
}

// One axis pair: inside the dead zone both bits clear; outside the one of
// the side pushed is set and the other left as it is, so a stick that flips
// straight across holds both until it comes back to the dead zone.
void axis_bits(i32 value, u32 positive, u32 negative) {
  if (value > -k_dead_zone && value < k_dead_zone) {
    g_pad &= ~(positive | negative);
  } else {
    g_pad |= value > 0 ? positive : negative;
  }
}

}  // namespace

u8 joystick_button_slot(i32 button) { return button >= 0 && button < 16 ? k_button_map[button] : k_no_slot; }

u32 joystick_slot_bits(u8 slot) { return slot < 8 ? by_edition(k_slot_bits[slot]) : 0; }

bool process_joysticks() {
  close_selected();
  g_list.clear();
  const int n = SDL_NumJoysticks();
  log_line("process_joysticks(): %d joysticks.", n);
  for (int i = 0; i < n; ++i) {
    SDL_Joystick* j = SDL_JoystickOpen(i);
    if (!j) continue;
    joystick_info info{};
    const char* name = SDL_JoystickName(j);
    std::snprintf(info.name, sizeof info.name, "%s", name ? name : "");
    info.buttons = SDL_JoystickNumButtons(j);
    info.axes = SDL_JoystickNumAxes(j);
    info.hats = SDL_JoystickNumHats(j);
    info.balls = SDL_JoystickNumBalls(j);
    info.device_index = i;
    info.handle = nullptr;
    SDL_JoystickClose(j);
    g_list.push_back(info);
  }
  g_pad = 0;
  g_selected = -1;
  for (size_t k = 0; k < g_list.size(); ++k) {
    joystick_info& info = g_list[k];
    if (info.buttons > 6 && info.axes > 3) {
      log_line("process_joysticks(): joystick '%s' selected", info.name);
      // The record's own device index: unopenable devices before it make
      // its list index differ.
      info.handle = SDL_JoystickOpen(info.device_index);
      g_selected = static_cast<i32>(k);
      break;
    }
  }
  if (g_selected < 0) log_line("process_joysticks(): no joystick selected");
  set_joystick_mode(g_selected >= 0);
  return g_selected >= 0;
}

void close_joysticks() {
  close_selected();
  g_list.clear();
  g_selected = -1;
  g_pad = 0;
}

const std::vector<joystick_info>& joystick_list() { return g_list; }
i32 selected_joystick() { return g_selected; }
bool joystick_mode() { return g_mode; }

void set_joystick_mode(bool on) {
  if (on == g_mode) return;
  g_mode = on;
  hud_start_mode_indicator();
}

u32 joystick_pad_bits() { return g_pad; }

void joystick_event(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_JOYAXISMOTION:
      switch (ev.jaxis.axis) {
        case 0: axis_bits(ev.jaxis.value, pad_right, pad_left); break;
        case 1: axis_bits(ev.jaxis.value, pad_down, pad_up); break;
        case 2:
        case 3:  // both open the map: the one moved last decides
          if (ev.jaxis.value > -k_dead_zone && ev.jaxis.value < k_dead_zone)
            g_pad &= ~u32{pad_select};
          else
            g_pad |= pad_select;
          break;
        default: break;
      }
      break;
    case SDL_JOYHATMOTION: {
      const u8 v = ev.jhat.value;
      const u32 bits = (v & SDL_HAT_UP ? pad_up : 0u) | (v & SDL_HAT_RIGHT ? pad_right : 0u) |
                       (v & SDL_HAT_DOWN ? pad_down : 0u) | (v & SDL_HAT_LEFT ? pad_left : 0u);
      g_pad = (g_pad & ~pad_directions) | bits;
      break;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      const u8 slot = joystick_button_slot(ev.jbutton.button);
      if (slot != k_no_slot) {
        const u32 bits = joystick_slot_bits(slot);
        g_pad = ev.type == SDL_JOYBUTTONDOWN ? g_pad | bits : g_pad & ~bits;
      }
      if (guest_read16(game_addr(game::player_state)) == 14 && (g_pad & pad_shoulders)) {
        log_line("Haze bug (joystick)!!!");
        g_pad &= ~pad_shoulders;
      }
      break;
    }
    default: break;
  }
}
