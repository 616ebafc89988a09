/*
 * Collects SDL input into pending action bits and runs the matching actions once per batch. The
 * begin hook opens the GUI input frame, the event hook is called for each event, and the end hook
 * closes the frame and calls `ui_tick_actions`. Events set bits in `nav_flags` directly and also
 * record held controller inputs, from which the repeat timers set further bits before the
 * dispatch. The flags, the held inputs, the timers and the current action table are shared by all
 * calls.
 */
#include "ui/nav_input.h"

#include <cstdlib>
#include <map>

#include "klvr/saturate.h"
#include "ui/screen_manager.h"
#include "ui/ui_host.h"
#include "ui/widget.h"

namespace {

// `input` is the id looked up in `held_inputs`. `held_bit` is set on each tick while the input is
// held, `repeat_bit` only when `countdown` runs out; -1 means no such bit. Delay, period and
// countdown are counted in calls of `ui_tick_actions`.
struct repeat_timer {
  i32 delay, period, input, repeat_bit, held_bit, countdown;
  u8 enabled;
};

// Inputs 0-3 come from the axes and 8-11 from the hat; both groups drive the same direction bits.
// Inputs 12 and 13 have no repeat bit, so holding them sets only bits 16 and 17.
constexpr repeat_timer timer_defaults[10] = {
    {20, 10, 0, 0, 4, 20, 1},    {20, 10, 1, 1, 5, 20, 1},  {20, 10, 2, 2, 6, 20, 1},
    {20, 10, 3, 3, 7, 20, 1},    {20, 10, 8, 0, 4, 20, 1},  {20, 10, 9, 1, 5, 20, 1},
    {20, 10, 10, 2, 6, 20, 1},   {20, 10, 11, 3, 7, 20, 1}, {20, 10, 12, -1, 16, 20, 1},
    {20, 10, 13, -1, 17, 20, 1},
};

u64 nav_flags = 0;
ui_action_table* actions = nullptr;
// joystick instance id -> input id -> held
std::map<i32, std::map<i32, bool>> held_inputs;
repeat_timer key_repeat[10] = {timer_defaults[0], timer_defaults[1], timer_defaults[2], timer_defaults[3],
                               timer_defaults[4], timer_defaults[5], timer_defaults[6], timer_defaults[7],
                               timer_defaults[8], timer_defaults[9]};

void set_bit(i32 k) { nav_flags |= u64{1} << k; }
void clear_bit(i32 k) { nav_flags &= ~(u64{1} << k); }

void on_mouse_button(nk_mouse_button& b, i32 x, i32 y, int down) {
  // A repeated state is dropped, so `clicked` counts real changes. A press and release in one
  // frame leave `down` at 0 but `clicked` raised by 2, which keeps a fast click visible to the
  // GUI.
  if (b.down == down) return;
  b.clicked_pos = {static_cast<f32>(x), static_cast<f32>(y)};
  b.press_pos = b.clicked_pos;
  b.down = down;
  ++b.clicked;
}

// Input id and action bit of controller button `n` (false: ignored).
bool button_map(u8 n, i32* id) {
  // A nonzero `is_jp_edition` swaps confirm and back between buttons 0 and 1.
  const bool jp = ui_get_host().is_jp_edition() != 0;
  switch (n) {
    case 0: *id = jp ? 13 : 12; return true;
    case 1: *id = jp ? 12 : 13; return true;
    case 2: *id = 14; return true;
    case 3: *id = 15; return true;
    case 9:
    case 15: *id = 20; return true;
    case 10:
    case 16: *id = 21; return true;
    default: return false;
  }
}

}  // namespace

i32 ui_on_frame_begin(i32 state, void*) {
  ui_drain_autorelease_pool();
  if (nk_context* ctx = ui_nk_context()) nk_input_begin(ctx);
  ui_get_host().set_touch_layout(0);
  return state;
}

i32 ui_mouse_event(const SDL_Event* ev) {
  nk_context* ctx = ui_nk_context();
  switch (ev->type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Without a GUI context the event still counts as a mouse event, so the result is 1.
      if (!ctx) return 1;
      const int down = ev->type == SDL_MOUSEBUTTONDOWN;
      const i32 x = ev->button.x, y = ev->button.y;
      nk_mouse& m = ctx->input.mouse;
      switch (ev->button.button) {
        case SDL_BUTTON_LEFT:
          // The second click of a pair feeds the double-click button as well as the left one, so
          // it also acts as an ordinary click.
          if (ev->button.clicks > 1) on_mouse_button(m.buttons[NK_BUTTON_DOUBLE], x, y, down);
          on_mouse_button(m.buttons[NK_BUTTON_LEFT], x, y, down);
          break;
        case SDL_BUTTON_MIDDLE: on_mouse_button(m.buttons[NK_BUTTON_MIDDLE], x, y, down); break;
        case SDL_BUTTON_RIGHT: on_mouse_button(m.buttons[NK_BUTTON_RIGHT], x, y, down); break;
        default: break;
      }
      return 1;
    }
    case SDL_MOUSEWHEEL:
      if (ctx) {
        ctx->input.mouse.scroll_delta.x += static_cast<f32>(ev->wheel.x);
        ctx->input.mouse.scroll_delta.y += static_cast<f32>(ev->wheel.y);
      }
      return 1;
    case SDL_MOUSEMOTION:
      if (ctx) {
        nk_mouse& m = ctx->input.mouse;
        if (m.grabbed) {
          m.pos = {m.prev.x + static_cast<f32>(ev->motion.xrel),
                   m.prev.y + static_cast<f32>(ev->motion.yrel)};
        } else {
          m.pos = {static_cast<f32>(ev->motion.x), static_cast<f32>(ev->motion.y)};
          // While the left button is down `prev` stays put, so the delta below is the distance
          // dragged from it: from (10, 10) to (15, 10) gives (5, 0). Otherwise `prev` follows the
          // pointer and the delta is zero.
          if (!m.buttons[NK_BUTTON_LEFT].down) m.prev = m.pos;
        }
        m.delta = {m.pos.x - m.prev.x, m.pos.y - m.prev.y};
      }
      return 1;
    default: return 0;
  }
}

i32 ui_on_event(const SDL_Event* ev, void*) {
  ui_mouse_event(ev);
  switch (ev->type) {
    case SDL_WINDOWEVENT:
      // Gaining focus also fits the viewport again, from metrics read at this moment; no window
      // size is stored here.
      if (ev->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          ev->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        const ui_host& host = ui_get_host();
        SDL_Rect window, screen;
        f32 dpi = 0.0f;
        host.get_window_metrics(&window, &screen, &dpi);
        i32 dw = 0, dh = 0;
        host.display_size(&dw, &dh);
        host.fit_game_viewport(&window, &screen, klvr::saturate_cast<i32>(dpi), dw, dh);
      }
      break;
    // Keys act on release, so the system's key repeat fires nothing. They never enter
    // `held_inputs`, and the repeat timers do not see them.
    case SDL_KEYUP:
      switch (ev->key.keysym.sym) {
        case SDLK_w: set_bit(12); break;
        case SDLK_x:
        case SDLK_AC_BACK: set_bit(13); break;
        case SDLK_c: set_bit(14); break;
        case SDLK_v: set_bit(15); break;
        case SDLK_d: set_bit(20); break;
        case SDLK_f: set_bit(21); break;
        case SDLK_UP: set_bit(0); break;
        case SDLK_DOWN: set_bit(1); break;
        case SDLK_LEFT: set_bit(2); break;
        case SDLK_RIGHT: set_bit(3); break;
        default: break;
      }
      break;
    case SDL_JOYAXISMOTION: {
      const u8 axis = ev->jaxis.axis;
      if (axis > 3) break;
      const i32 v = ev->jaxis.value;
      const bool vertical = axis == 1 || axis == 3;
      // `d` is the direction the axis points to and `o` its opposite. Axis 1 at -20000 gives d = 0
      // (up) and o = 1 (down).
      const i32 d = vertical ? (v > 0 ? 1 : 0) : (v > 0 ? 3 : 2);
      const i32 o = vertical ? (d == 1 ? 0 : 1) : (d == 3 ? 2 : 3);
      const bool pressed = std::abs(v) >= 16384;
      auto& held = held_inputs[ev->jaxis.which];
      // Only a change sets the bit; the stream of motion events from a stick held over would
      // otherwise fire the action each time.
      if (held[d] != pressed) {
        held[d] = pressed;
        if (pressed) set_bit(d);
      }
      // A stick can jump from one side to the other without an event near the centre, so the
      // opposite direction is released here.
      held[o] = false;
      break;
    }
    case SDL_JOYHATMOTION: {
      auto& held = held_inputs[ev->jhat.which];
      // A hat event carries the whole hat state, so all four inputs are cleared before the current
      // ones are set; a diagonal sets two.
      for (i32 id = 8; id <= 11; ++id) held[id] = false;
      const u8 hat = ev->jhat.value;
      if (hat & SDL_HAT_UP) set_bit(0), held[8] = true;
      if (hat & SDL_HAT_DOWN) set_bit(1), held[9] = true;
      if (hat & SDL_HAT_LEFT) set_bit(2), held[10] = true;
      if (hat & SDL_HAT_RIGHT) set_bit(3), held[11] = true;
      break;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      i32 id = 0;
      if (ev->jbutton.button > 16 || !button_map(ev->jbutton.button, &id)) break;
      const bool down = ev->type == SDL_JOYBUTTONDOWN;
      held_inputs[ev->jbutton.which][id] = down;
      // A release withdraws a press that has not been dispatched yet.
      if (down)
        set_bit(id);
      else
        clear_bit(id);
      break;
    }
    default: break;
  }
  return pump_go_on;
}

i32 ui_on_frame_end(i32 state, void*) {
  // The GUI input frame is closed before any action runs.
  if (nk_context* ctx = ui_nk_context()) nk_input_end(ctx);
  ui_tick_actions();
  return state;
}

void ui_tick_actions() {
  for (repeat_timer& t : key_repeat) {
    if (!t.enabled || (t.repeat_bit == -1 && t.held_bit == -1)) {
      t.countdown = t.delay;
      continue;
    }
    // The first controller, in id order, that has an entry for this input decides, held or not.
    // The break after it keeps a timer from counting more than once per tick.
    for (auto& [joystick, inputs] : held_inputs) {
      auto it = inputs.find(t.input);
      if (it == inputs.end()) continue;
      if (it->second) {
        const i32 before = t.countdown--;
        // With delay 20 and period 10 the bit is set on the 20th tick of holding, then on the
        // 30th, the 40th and so on.
        if (before <= 1 && t.repeat_bit != -1) {
          set_bit(t.repeat_bit);
          t.countdown = t.period;
        }
        if (t.held_bit != -1) set_bit(t.held_bit);
      } else {
        t.countdown = t.delay;
      }
      break;
    }
  }
  // Bits run in rising order. An action that sets a higher bit sees it run in this same pass,
  // while a lower one waits for the next. The table pointer is read again for each bit, so an
  // action may switch tables midway.
  for (i32 k = 0; k < ui_action_count; ++k) {
    if (!(nav_flags & (u64{1} << k))) continue;
    // The entry runs first and its bit is cleared after it, so an action
    // that sets its own bit again does not fire again.
    if (actions && (*actions)[k]) (*actions)[k]();
    clear_bit(k);
  }
}

// Only the pointer is kept, so the table must stay alive until another one or null is set.
void ui_set_actions(ui_action_table* table) { actions = table; }

// Pending bits in `nav_flags` are left as they are.
void ui_reset_input() {
  held_inputs.clear();
  for (repeat_timer& t : key_repeat) t.countdown = t.delay;
}

void ui_set_cursor(i32 x, i32 y) {
  nk_context* ctx = ui_nk_context();
  if (!ctx) return;
  nk_mouse& m = ctx->input.mouse;
  m.pos = {static_cast<f32>(x), static_cast<f32>(y)};
  // `prev` is not moved, so the jump shows up as pointer movement.
  m.delta = {m.pos.x - m.prev.x, m.pos.y - m.prev.y};
}

u64 ui_nav_flags() { return nav_flags; }
void ui_set_nav_flags(u64 flags) { nav_flags = flags; }
