// Input macros: what held elements, the controller and releases queue,
// their step predicates, and the pad word played from the queue each frame.
#include <algorithm>
#include <cstring>

#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/game/pad_bits.h"
#include "shell/controls/controls_internal.h"
#include "shell/controls/input.h"
#include "shell/controls/input_macros.h"
#include "shell/hud/hud.h"
#include "shell/play/spell_shortcuts.h"
#include "shell/player.h"

namespace {

// The unit's state. reset_input_macros starts it afresh; the touch
// controls' reset clears `pending` alone.
struct macro_state {
  std::vector<input_macro> queue;
  struct {
    // Which kinds of macros are queued, noted at the pre-frame step.
    bool spell_queued = false, form_queued = false, pad_queued = false;
    // The spell and form of the last spell macro and form release.
    i32 spell = 0, form = 0;
  } pending;
  // Tries left, shared by the macros of a kind and set back when a step ends. From 12, eleven
  // failed tries bring it to 1 and the twelfth ends the step regardless.
  i32 form_countdown = 12, spell_countdown = 6;
};
macro_state g_macros;

struct named_bits {
  const char* name;
  i32 bits;
};

// Indexed by the low four bits of the pad element's state: 1 up, 2 right, 4 down, 8 left. State 9
// is 8 + 1, so left and up. Rows with a null name, such as 5 for up with down, queue nothing.
constexpr named_bits k_dpad_macros[16] = {
    {nullptr, 0},
    {"pad-up", pad_up},
    {"pad-right", pad_right},
    {"pad-right-up", pad_right | pad_up},
    {"pad-down", pad_down},
    {nullptr, 0},
    {"pad-down-right", pad_down | pad_right},
    {nullptr, 0},
    {"pad-left", pad_left},
    {"pad-left-up", pad_left | pad_up},
    {nullptr, 0},
    {nullptr, 0},
    {"pad-down-left", pad_down | pad_left},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
};

constexpr named_bits k_spell_macros[10] = {
    {"", 0},
    {"spell-shadedrain", 0},
    {"spell-quadwisp", pad_down},
    {"spell-callwisp", pad_down},
    {"spell-lifesiphon", 0},
    {"spell-bladetwins", pad_down},
    {"spell-emberburst", pad_square},
    {"spell-beastrush", 0},
    {"spell-glidestrike", 0},
    {"spell-ringdash", pad_square},
};

// Indexed by form; bit n set means that the step may finish in player state n. 0x1F allows states
// 0 to 4, 0x80 state 7, 0x1000000 state 24 and 0x20 state 5.
constexpr u32 k_form_masks[4] = {0x1F, 0x80, 0x1000000, 0x20};
constexpr u32 k_spell_masks[10] = {0, 0x3, 0x4, 0x4, 0x3, 0x4, 0x7, 0x1000000, 0x20, 0x1F};

i32 element_button_bits(i32 element) {
  switch (element) {
    case hud_jump: return pad_cross;
    case hud_right_attack: return pad_square;
    case hud_left_shoulder: return pad_left_shoulder;
    case hud_right_shoulder: return pad_right_shoulder;
    case hud_save_tap_anywhere: return pad_square;
    case hud_screen_start: return pad_start;
    case hud_screen_select: return pad_select;
    default: return 0;
  }
}

bool starts_with(const char* name, const char* prefix) {
  return name && std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

u32 player_state() { return guest_read16(game_addr(game::player_state)); }
bool guest_blocked() { return guest_read32(game_addr(game::player_block)) != 0; }

bool state_allows(u32 mask) {
  const u32 s = player_state();
  return s < 32 && (mask >> s & 1);
}

bool form_step_ready(input_macro_step*) {
  // With relic 8 active the haze step waits without using up a try, so its shoulder buttons stay
  // in the pad word until the relic is off or touch_form removes the macro.
  if (g_macros.pending.form == 1 && relic_active(8)) return false;
  const u32 mask =
      g_macros.pending.form >= 0 && g_macros.pending.form < 4 ? k_form_masks[g_macros.pending.form] : 0;
  if (state_allows(mask)) {
    if (g_macros.pending.form != 0) set_active_form(g_macros.pending.form);
    g_macros.form_countdown = 12;
    return true;
  }
  // On the last try the step ends so that the macro can leave the queue, but the active form stays
  // as it was.
  if (g_macros.form_countdown == 1) {
    g_macros.form_countdown = 12;
    return true;
  }
  --g_macros.form_countdown;
  return false;
}

bool spell_step_ready(input_macro_step*) {
  const u32 mask =
      g_macros.pending.spell >= 0 && g_macros.pending.spell < 10 ? k_spell_masks[g_macros.pending.spell] : 0;
  // request_spell is reached only in an allowed state, and a refusal counts as a failed try. The
  // sixth try ends the step even if refused.
  const bool r = state_allows(mask) && request_spell(g_macros.pending.spell);
  const bool ready = r || g_macros.spell_countdown == 1;
  if (ready)
    g_macros.spell_countdown = 6;
  else
    --g_macros.spell_countdown;
  return ready;
}

// touch_controls_frame adds the step's bits before it calls this, so the first frame presses down
// alone. The call then adds cross to the stored step, the second frame presses down and cross, and
// the second call ends the step.
bool backdash_step(input_macro_step* step) {
  if (step->bits & pad_cross) return true;
  step->bits |= pad_cross;
  return false;
}

// The macro of a held element with a non-zero state (none: empty).
void queue_held(const touch_point& p, i32 c, i32 f) {
  switch (p.element) {
    case hud_dpad: {
      if (!(p.state & 0x10)) return;
      const named_bits& m = k_dpad_macros[p.state & 15];
      if (m.name) queue_macro(m.name, {{m.bits, nullptr}});
      return;
    }
    case hud_jump:
    case hud_right_attack:
    case hud_left_shoulder:
    case hud_right_shoulder:
    case hud_save_tap_anywhere:
    case hud_screen_start:
    case hud_screen_select:
      queue_macro("button-generic", {{element_button_bits(p.element), nullptr}});
      return;
    case hud_left_attack: {
      i32 bits;
      if (c == 2) {
        bits = subweapon_combo_state(true, false) ? pad_triangle : pad_circle;
      } else if (c == 1) {
        // Without the up combo this character's left attack casts spell 9 and presses no button of
        // its own.
        if (!subweapon_combo_state(true, false)) {
          queue_spell_macro(9);
          return;
        }
        bits = pad_triangle;
      } else if (c == 0) {
        if (f != 0 && f != 3) return;
        bits = pad_circle;
      } else {
        bits = pad_circle;
      }
      queue_macro("button-left-arm", {{bits, nullptr}});
      return;
    }
    case hud_backdash:
      if (c == 0)
        queue_macro("button-backdash", {{pad_triangle, nullptr}});
      else if (c == 1 || c == 2)
        queue_macro("button-backdash", {{pad_down, backdash_step}});
      return;
    case hud_screen_back:
      queue_macro("button-back", {{static_cast<i32>(by_edition(pad_back)), nullptr}});
      return;
    case hud_controller_touch:
      queue_macro("joystick", {{static_cast<i32>(joystick_pad_bits()), nullptr}});
      return;
    default: return;
  }
}

}  // namespace

std::vector<input_macro>& macro_queue() { return g_macros.queue; }

void queue_macro(const char* name, std::vector<input_macro_step> steps) {
  // touch_controls_frame reads the current step without a check, so a macro must have at least
  // one.
  if (steps.empty()) return;
  g_macros.queue.push_back({name, std::move(steps), 0});
}

// The flags are a snapshot: macros queued later in the pass do not show until the next call. The
// comparison is case-sensitive, so a waiting "FORM-haze" does not count as a queued form, and
// touch_form can still reach the code that takes it back.
void note_macro_kinds() {
  g_macros.pending.spell_queued = g_macros.pending.form_queued = g_macros.pending.pad_queued = false;
  for (const input_macro& m : g_macros.queue) {
    g_macros.pending.spell_queued |= starts_with(m.name, "spell-");
    g_macros.pending.form_queued |= starts_with(m.name, "form-");
    g_macros.pending.pad_queued |= starts_with(m.name, "pad-");
  }
}

bool macro_kinds_queued(i32 mask) {
  return ((mask & 2) && g_macros.pending.spell_queued) || ((mask & 1) && g_macros.pending.form_queued) ||
         ((mask & 4) && g_macros.pending.pad_queued);
}

i32 pending_spell() { return g_macros.pending.spell; }
i32 pending_form() { return g_macros.pending.form; }
i32 form_countdown() { return g_macros.form_countdown; }
i32 spell_countdown() { return g_macros.spell_countdown; }

void queue_spell_macro(i32 n) {
  if (n < 0 || n > 9 || guest_blocked() || !spell_usable(n)) return;
  g_macros.pending.spell = n;
  queue_macro(k_spell_macros[n].name, {{k_spell_macros[n].bits, spell_step_ready}});
}

// A long press first makes the form in the low two bits of the state the active one; both kinds of
// press then work on the active form. Nothing is queued while the guest is blocked, in player
// state 14, or when a spell or form macro was noted at pre-frame.
void touch_form(touch_point& p) {
  if (p.state == 0) return;
  if (p.long_press) set_active_form(p.state & 3);
  const i32 t = get_active_form();
  if (guest_blocked() || player_state() == 14 || g_macros.pending.spell_queued ||
      g_macros.pending.form_queued || !form_available(t))
    return;
  g_macros.pending.form = t;
  // A second tap while a held haze transformation waits takes it back.
  auto held = std::find_if(g_macros.queue.begin(), g_macros.queue.end(),
                           [](const input_macro& m) { return starts_with(m.name, "FORM-"); });
  if (held != g_macros.queue.end()) {
    g_macros.queue.erase(held);
    return;
  }
  switch (t) {
    case 1:
      queue_macro(relic_active(8) ? "FORM-haze" : "form-haze", {{pad_shoulders, form_step_ready}});
      break;
    case 2: queue_macro("form-hound", {{pad_left_shoulder, form_step_ready}}); break;
    case 3: queue_macro("form-crow", {{pad_right_shoulder, form_step_ready}}); break;
    default: queue_macro("form-none", {{0, nullptr}}); break;
  }
}

// Gives 0 for no combo, 1 for a combo whose sub-weapon cannot be used and 2 for one that can. Up
// must stand before the first attack touch asked for in the list; an up found after it does not
// count.
i32 subweapon_combo_state(bool left_arm, bool right_arm) {
  bool up_first = false;
  for (const touch_point& p : touch_points()) {
    if ((left_arm && p.element == hud_left_attack) || (right_arm && p.element == hud_right_attack)) break;
    if (p.element == hud_dpad && (k_dpad_macros[p.state & 15].bits & pad_up)) up_first = true;
  }
  if (!up_first) return 0;
  const guest_addr rec = game_addr(game::player_record);
  const i32 w = static_cast<i32>(guest_read32(rec + game::record_sub_weapon));
  i32 hearts = static_cast<i16>(guest_read32(rec + game::record_hearts) & 0xFFFF);
  if (w < 0) return 1;
  guest_addr table;
  bool alternative = false;
  switch (get_player_character()) {
    case 0:
      if (player_form_value() != 0) return 0;
      table = game_addr(game::sub_weapons_main);
      break;
    case 1:
      if (w == 0) return 2;
      table = game_addr(game::sub_weapons_second);
      alternative = left_arm;
      break;
    case 2:
      table = game_addr(game::sub_weapons_third);
      alternative = left_arm;
      // 0x7FFF is the highest signed 16-bit value, so the comparison below passes whatever cost
      // the table holds.
      if (!left_arm && w == 0) hearts = 0x7FFF;
      break;
    default: return 1;
  }
  // Entries are 20 bytes with the cost at +2: sub-weapon 3 starts at +60 and its cost is at +62.
  guest_addr entry = table + 20u * static_cast<u32>(w);
  bool ok = true;
  if (alternative) entry = table + 20u * guest_read8(entry + 16, &ok);
  // After a failed read of the alternative index, ok is not handed over again, so this second read
  // cannot hide the failure.
  const i16 cost = static_cast<i16>(guest_read16(entry + 2, ok ? &ok : nullptr));
  if (!ok) return 1;  // an index past guest memory: not usable
  return cost <= hearts ? 2 : 1;
}

// Works in three steps: the controller's pseudo-touch is added or dropped, each touch with a state
// queues its macro, then the queue is played into the pad word. A macro queued here is played in
// the same call, so a held button, queued anew each frame, stays down without a gap.
u32 touch_controls_frame() {
  std::vector<touch_point>& points = touch_points();
  // The controller's pseudo-touch exists exactly while a controller is in use.
  auto pseudo = std::find_if(points.begin(), points.end(),
                             [](const touch_point& p) { return p.finger == joystick_finger_id; });
  if (joystick_mode() && pseudo == points.end()) {
    touch_point p{};
    p.finger = joystick_finger_id;
    p.start_stamp = p.hold_stamp = g_input_frame;
    p.element = hud_controller_touch;
    p.state = 1;
    points.push_back(p);
  } else if (!joystick_mode() && pseudo != points.end()) {
    points.erase(pseudo);
  }
  const i32 c = get_player_character(), f = player_form_value();
  for (size_t i = 0; i < points.size(); ++i) {
    touch_point& p = points[i];
    if (p.hold_stamp != g_input_frame) {
      run_hold_step(p);
      p.hold_stamp = g_input_frame;
    }
    if (p.state) queue_held(p, c, f);
  }
  u32 pad = 0;
  // The loop header does not advance: after an erase the next macro has moved to index i.
  for (size_t i = 0; i < g_macros.queue.size();) {
    input_macro& m = g_macros.queue[i];
    input_macro_step& step = m.steps[static_cast<size_t>(m.current)];
    // The bits count even when the step is not ready, so a waiting step keeps its buttons down.
    pad |= static_cast<u32>(step.bits);
    if (step.ready && !step.ready(&step)) {
      ++i;
      continue;
    }
    if (++m.current >= static_cast<i32>(m.steps.size()))
      g_macros.queue.erase(g_macros.queue.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  set_pad_state(pad);
  return pad;
}

void reset_input_macros() { g_macros = macro_state{}; }

void forget_pending_macros() { g_macros.pending = {}; }
