// Touch points on the HUD's elements, the virtual d-pad, the hold and
// release steps of the elements and the back key.
#include "shell/controls/touch_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "emu/game/pad_bits.h"
#include "klvr/saturate.h"
#include "shell/controls/controls_internal.h"
#include "shell/controls/input.h"
#include "shell/controls/input_macros.h"
#include "shell/controls/overlay_touch.h"
#include "shell/hud/hud.h"
#include "shell/player.h"
#include "shell/viewport.h"

u64 g_input_frame = 1;

namespace {

// What the touch controls keep between passes. The fingers go at
// clear_touches; the visible elements are the pump's to refill each pass;
// the overlays' service is installed once at start-up and outlives every
// reboot. (The pass count, g_input_frame, starts again at reset_touch_controls.)
struct touch_state {
  std::vector<touch_point> points;
  std::vector<i32> visible;
  const overlay_touch_service* overlay = nullptr;
};

touch_state g_touch;

using touch_action = void (*)(touch_point& p);

struct action_row {
  i32 element;
  touch_action action;
};

const action_row* find_action(const action_row* begin, const action_row* end, i32 element) {
  const action_row* r =
      std::lower_bound(begin, end, element, [](const action_row& a, i32 e) { return a.element < e; });
  return r != end && r->element == element ? r : nullptr;
}

bool inside(const i32 r[4], i32 x, i32 y) { return x >= r[0] && x < r[2] && y >= r[1] && y < r[3]; }

u32 list_touch(i32 mode, i32 x, i32 y) {
  return g_touch.overlay && g_touch.overlay->oyaji_list_touch ? g_touch.overlay->oyaji_list_touch(mode, x, y)
                                                              : 0;
}

// Hold steps.

u64 held_frames(const touch_point& p) { return p.hold_stamp - p.start_stamp; }

void touch_hold_form(touch_point& p) {
  if (held_frames(p) <= 20) return;
  if (!p.long_press) {
    p.long_press = 1;
    p.state = static_cast<u8>(get_active_form() | 0x80);
    return;
  }
  p.state = 0;
  for (i32 n = 65; n <= 67; ++n) {
    i32 r[4];
    hud_element_rect(hud_transform, n, false, r);
    if (inside(r, p.x, p.y)) {
      p.state = static_cast<u8>(n);
      return;
    }
  }
}

void touch_hold_select(touch_point& p) {
  i32 tried;
  if (held_frames(p) <= 20 || player_form_value() != 0) {
    tried = p.long_press ? 6 : 1;
  } else {
    p.long_press = 1;
    tried = 6;
  }
  p.state = 0;
  for (i32 i = 0; i < tried; ++i) {
    i32 r[4];
    hud_element_rect(hud_spell, 65 + i, false, r);
    if (inside(r, p.x, p.y)) {
      p.state = static_cast<u8>(i + 1);
      return;
    }
  }
}

void touch_hold_librarian(touch_point& p) {
  const u32 bits = list_touch(p.hold_stamp == p.start_stamp ? 0 : 1, p.x, p.y);
  if (bits) queue_macro("librarian-touch", {{static_cast<i32>(bits), nullptr}});
}

// Release actions.

void queue_press(const touch_point& p, const char* name, i32 bits) {
  if (p.state) queue_macro(name, {{bits, nullptr}});
}
void touch_map(touch_point& p) { queue_press(p, "map", pad_select); }
void touch_pause(touch_point& p) { queue_press(p, "pause", pad_start); }
void touch_prev(touch_point& p) { queue_press(p, "prev", pad_left); }
void touch_next(touch_point& p) { queue_press(p, "next", pad_right); }
void choose(i32 element) {
  if (g_touch.overlay && g_touch.overlay->save_prompt_choose) g_touch.overlay->save_prompt_choose(element);
}
void touch_yes(touch_point& p) {
  choose(hud_save_yes);
  queue_press(p, "yes", pad_start);
}
void touch_no(touch_point& p) {
  choose(hud_save_no);
  queue_press(p, "no", pad_start);
}
void touch_menu_action(touch_point& p) {
  if (p.state && g_touch.overlay && g_touch.overlay->oyaji_touch_press)
    g_touch.overlay->oyaji_touch_press(p.element);
}
void touch_librarian(touch_point& p) { list_touch(2, p.x, p.y); }

void touch_select(touch_point& p) {
  if (p.state == 0) return;
  if (!p.long_press) {
    i32 r[4];
    hud_element_rect(hud_spell, 65, false, r);
    if (!inside(r, p.x, p.y)) return;
    const i32 c = get_active_spell(player_form_value());
    if (c != 0) queue_spell_macro(c);
    return;
  }
  if (get_player_character() != 0 || player_form_value() != 0) return;
  for (i32 e = 0; e < 6; ++e) {
    i32 r[4];
    hud_element_rect(hud_spell, 65 + e, false, r);
    if (!inside(r, p.x, p.y)) continue;
    i32 g = e + get_active_spell(0);
    if (g > 6) g -= 6;
    if (g >= 1 && g <= 6) set_active_spell(g);
    return;
  }
}

const action_row k_hold_table[] = {
    {hud_transform, touch_hold_form}, {hud_spell, touch_hold_select}, {hud_shop_list, touch_hold_librarian}};
const action_row k_release_table[] = {
    {hud_map, touch_map},
    {hud_pause, touch_pause},
    {hud_transform, touch_form},
    {hud_spell, touch_select},
    {hud_save_yes, touch_yes},
    {hud_save_no, touch_no},
    {hud_shop_entry_first, touch_menu_action},
    {hud_shop_entry_first + 1, touch_menu_action},
    {hud_shop_entry_first + 2, touch_menu_action},
    {hud_shop_entry_first + 3, touch_menu_action},
    {hud_shop_entry_first + 4, touch_menu_action},
    {hud_shop_entry_first + 5, touch_menu_action},
    {hud_shop_entry_last, touch_menu_action},
    {hud_quantity_minus, touch_prev},
    {hud_quantity_plus, touch_next},
    {hud_shop_list, touch_librarian},
    {hud_shop_confirm, touch_menu_action},
    {hud_enemy_page_previous, touch_prev},
    {hud_enemy_page_next, touch_next},
};
const action_row k_key_table[] = {{hud_map, touch_map}, {hud_pause, touch_pause}};

touch_point* find_finger(i64 finger) {
  for (touch_point& p : g_touch.points)
    if (p.finger == finger) return &p;
  return nullptr;
}

// The finger's window position: normalised coordinates over the window
// rectangle's size, truncated.
void finger_position(const SDL_TouchFingerEvent& f, i32& x, i32& y) {
  const i32* w = get_window_rect();
  x = klvr::saturate_cast<i32>(f.x * static_cast<f32>(w[2] - w[0]));
  y = klvr::saturate_cast<i32>(f.y * static_cast<f32>(w[3] - w[1]));
}

void finger_down(const SDL_TouchFingerEvent& f) {
  i32 x, y;
  finger_position(f, x, y);
  i32 hit = -1;
  for (i32 id : g_touch.visible)
    if (hud_hit_test(id, static_cast<f32>(x), static_cast<f32>(y)) == id) {
      hit = id;
      break;
    }
  if (hit < 0) return;
  touch_point p{};
  p.finger = f.fingerId;
  p.start_stamp = p.hold_stamp = g_input_frame;
  p.element = hit;
  p.x = x, p.y = y;
  p.long_press = 0;
  if (hit == hud_dpad) {
    p.state = virtual_dpad(0, x, y);
    g_touch.points.insert(g_touch.points.begin(), p);
  } else {
    p.state = 1;
    g_touch.points.push_back(p);
  }
}

void finger_motion(const SDL_TouchFingerEvent& f) {
  touch_point* p = find_finger(f.fingerId);
  if (!p) return;
  finger_position(f, p->x, p->y);
  if (p->element == hud_dpad) {
    p->state = virtual_dpad(p->state, p->x, p->y);
  } else if (p->element != hud_transform && p->element != hud_spell) {
    const u8 s = hud_hit_test(p->element, static_cast<f32>(p->x), static_cast<f32>(p->y)) == p->element;
    if (s != p->state) {
      p->state = s;
      const touch_point moved = *p;
      g_touch.points.erase(g_touch.points.begin() + (p - g_touch.points.data()));
      g_touch.points.push_back(moved);
      p = &g_touch.points.back();
    }
  }
  if (const action_row* r = find_action(std::begin(k_hold_table), std::end(k_hold_table), p->element))
    r->action(*p);
}

void finger_up(const SDL_TouchFingerEvent& f) {
  touch_point* p = find_finger(f.fingerId);
  if (!p) return;
  finger_position(f, p->x, p->y);
  // The action works on a copy: it may queue macros but the record goes.
  touch_point released = *p;
  g_touch.points.erase(g_touch.points.begin() + (p - g_touch.points.data()));
  if (const action_row* r =
          find_action(std::begin(k_release_table), std::end(k_release_table), released.element))
    r->action(released);
}

}  // namespace

void set_overlay_touch_service(const overlay_touch_service* service) { g_touch.overlay = service; }
const overlay_touch_service* installed_overlay_touch_service() { return g_touch.overlay; }

std::vector<touch_point>& touch_points() { return g_touch.points; }
std::vector<i32>& visible_elements() { return g_touch.visible; }
u64 input_frame() { return g_input_frame; }

i32 hud_hit_test(i32 start, f32 x, f32 y) {
  const i32 first = start < 0 ? 0 : start, last = start < 0 ? hud_element_count - 1 : start;
  const f32 k = get_controls_scale();
  for (i32 e = first; e <= last; ++e) {
    i32 r[4], s[4];
    hud_element_rect(e, 0, false, r);
    if (!(x >= static_cast<f32>(r[0]) && x < static_cast<f32>(r[2]) && y >= static_cast<f32>(r[1]) &&
          y < static_cast<f32>(r[3])))
      continue;
    hud_element_sprite(e, 0, s);
    if (s[2] > s[0] && s[3] > s[1] && k > 0) {
      const i32 dx = klvr::saturate_cast<i32>(x - static_cast<f32>(r[0]));
      const i32 dy = klvr::saturate_cast<i32>(y - static_cast<f32>(r[1]));
      const i32 sx = s[0] + klvr::saturate_cast<i32>(static_cast<f32>(dx) / k);
      const i32 sy = s[1] + klvr::saturate_cast<i32>(static_cast<f32>(dy) / k);
      if (!hud_mask_hit(sx, sy)) continue;
    }
    return e;
  }
  return -1;
}

u8 virtual_dpad(u8 previous, i32 x, i32 y) {
  struct sector {
    f64 from, below;
    u8 nibble;
  };
  static constexpr sector k_sectors[] = {{0, 37.5, 2},      {37.5, 72.5, 3},   {72.5, 107.5, 1},
                                         {107.5, 142.5, 9}, {142.5, 217.5, 8}, {217.5, 252.5, 12},
                                         {252.5, 287.5, 4}, {287.5, 322.5, 6}, {322.5, 360, 2}};
  i32 r[4];
  hud_element_rect(hud_dpad, 0, false, r);
  if (!inside(r, x, y)) return 0;
  const i32 cx = (r[0] + r[2]) / 2, cy = (r[1] + r[3]) / 2;
  const i32 hx = (r[2] - r[0]) / 8, hy = (r[3] - r[1]) / 8;
  const i32 dx = x - cx, dy = y - cy;
  if (std::abs(dx) <= hx && std::abs(dy) <= hy) return 0;
  f64 deg = std::atan2(static_cast<f32>(-dy), static_cast<f32>(dx)) * 57.29577951308232;
  while (deg < 0) deg += 360;
  for (const sector& s : k_sectors)
    if (deg >= s.from && deg < s.below) return static_cast<u8>(0x10 | s.nibble);
  return previous;
}

void touch_controls_event(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_FINGERDOWN: finger_down(ev.tfinger); break;
    case SDL_FINGERMOTION: finger_motion(ev.tfinger); break;
    case SDL_FINGERUP: finger_up(ev.tfinger); break;
    case SDL_KEYUP:
      // The phone's back key (the pump has made Escape one on the desktop).
      if (ev.key.keysym.sym == SDLK_AC_BACK &&
          std::find(g_touch.visible.begin(), g_touch.visible.end(), hud_pause) != g_touch.visible.end()) {
        touch_point p{};
        p.element = hud_pause;
        p.state = 1;
        find_action(std::begin(k_key_table), std::end(k_key_table), hud_pause)->action(p);
      }
      break;
    default: break;
  }
}

// Runs the element's hold step, if it has one.
void run_hold_step(touch_point& p) {
  if (const action_row* r = find_action(std::begin(k_hold_table), std::end(k_hold_table), p.element))
    r->action(p);
}

i32 touch_element_state(i32 element) {
  i32 result = 0;
  for (const touch_point& p : g_touch.points) {
    if (p.element != element) continue;
    const i32 s = p.state;
    if (element == hud_dpad) {
      result = s | ((s ^ 0x0F) & result);
    } else if (element == hud_transform || element == hud_spell) {
      if (p.long_press)
        result = s | 0x40;
      else
        result |= (s & 0x0F) ? 3 : 1;
    } else {
      result |= s ? 3 : 1;
    }
  }
  return result;
}

bool touch_on_element(i32 element) {
  return std::any_of(g_touch.points.begin(), g_touch.points.end(),
                     [&](const touch_point& p) { return p.element == element; });
}

bool attack_touch_active(bool left_arm, bool right_arm) {
  return std::any_of(g_touch.points.begin(), g_touch.points.end(), [&](const touch_point& p) {
    return p.state != 0 &&
           ((left_arm && p.element == hud_left_attack) || (right_arm && p.element == hud_right_attack));
  });
}

void clear_touches() { g_touch.points.clear(); }

void reset_touch_controls() {
  g_input_frame = 1;
  forget_pending_macros();
  hud_reset_elements();
  // Fingers still down start their hold again from the new count: a start
  // stamp left above it would make the next hold step see a wrapped,
  // enormous hold and fire a long press at once.
  for (touch_point& p : g_touch.points) p.start_stamp = p.hold_stamp = g_input_frame;
}
