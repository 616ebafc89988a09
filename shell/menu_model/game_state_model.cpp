/*
 * Keeps a host-side copy of the guest's player record and tables for the menus, and carries menu
 * actions back to the guest. The shared model is initialised once from the tables; each refresh
 * then loads the names if they are stale and copies the record. Equipping and relic changes write
 * guest memory, run guest routines and refresh the model. A preview leaves the model alone, so
 * that compare_equip_stat can set the recomputed record against the earlier figures. The time
 * attack list is built separately from the guest's boss times.
 */
#include "shell/menu_model/game_state_model.h"

#include <algorithm>
#include <memory>

#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/hle/packs.h"
#include "klvr/saturate.h"
#include "klvr/string_format.h"
#include "shell/language_setting.h"
#include "shell/menu_model/model_text.h"
#include "shell/player.h"

namespace {

// Entry sizes of the guest tables.
constexpr u32 item_size = 52;
constexpr u32 equipment_size = 32;
constexpr u32 relic_size = 16;
constexpr u32 spell_size = 28;

// Known spells are stored in the record as this base plus the spell's table row.
constexpr u8 first_spell_code = 128;
constexpr i32 special_armour = 25;
constexpr u32 boss_names_offset = 212;

guest_addr record() { return game_addr(game::player_record); }
i32 read_i32(guest_addr a) { return static_cast<i32>(guest_read32(a)); }
i16 read_i16(guest_addr a) { return static_cast<i16>(guest_read16(a)); }
// Sums of guest values wrap as the game's own 32-bit arithmetic does.
i32 wrap(i64 v) { return static_cast<i32>(static_cast<u32>(static_cast<u64>(v))); }

// A table's guest address: fixed in the Japanese edition, held in a word
// in the other one. 0 when the word does not hold a usable address.
guest_addr table_addr(edition_addr t, u32 bytes) {
  const guest_addr a = is_jp_edition ? t.jp : guest_read32(t.other);
  // The check spans the whole table, so callers index rows without further tests; on 0 they skip
  // the table.
  return guest_range_ok(a, bytes) ? a : 0;
}

// The guest's routines, each run with mips_call inside a context saved
// before and restored after, so the guest's registers and PC come back.
class saved_context {
 public:
  saved_context() { mips_save_context(ctx_); }
  ~saved_context() { mips_restore_context(ctx_); }
  saved_context(const saved_context&) = delete;
  saved_context& operator=(const saved_context&) = delete;

  void call(edition_addr fn) { mips_call(game_addr(fn)); }
  void call(edition_addr fn, u32 a0) {
    mips_set_reg(MIPS_A0, a0);
    mips_call(game_addr(fn));
  }

 private:
  cpu_context ctx_;
};

// The temporary lives until the end of the statement, so the context is restored after the call
// has returned.
void run_status_routine() { saved_context().call(game::status_routine); }

// Runs the full list with a0 = 0, then the full list again with a0 = 1, all inside the caller's
// saved context.
void run_update_routines(saved_context& ctx) {
  for (u32 a0 = 0; a0 < 2; ++a0)
    for (const edition_addr& fn : game::update_routines) ctx.call(fn, a0);
}

void run_window_routines() {
  saved_context ctx;
  for (const edition_addr& fn : game::window_routines) ctx.call(fn);
}

// Inventory counts in the guest and the model: never below 0 or above 255.
void add_count(model_entry& e, guest_addr count_byte, i32 delta) {
  // Guest byte and model count are clamped separately: adding to 255 stays at 255, taking from 0
  // stays at 0, and neither wraps.
  const i32 n = std::clamp(static_cast<i32>(guest_read8(count_byte)) + delta, 0, 255);
  guest_write8(count_byte, static_cast<u8>(n));
  e.count = static_cast<u8>(std::clamp(static_cast<i32>(e.count) + delta, 0, 255));
}

bool valid_item(i32 id) { return id >= 0 && id < model_item_count; }

// Uses the category bits from game_state_model_init. Id 0, the empty hand, is never two-handed.
bool two_handed(const game_state_model& m, i32 id) {
  return id > 0 && id < model_item_count && (m.items[id].category & model_two_handed) != 0;
}

// One bit per kind, so kind 5 gives 0x20. A kind of 32 or more would be an undefined shift and
// gets no category.
u32 item_category(u8 kind) { return kind < 32 ? 1u << kind : 0u; }

// The index ranges are the same groups empty_equipment_for uses, but the first two have their
// numbers crossed: 0 to 25 is category 1 and 26 to 47 is category 0.
u32 equipment_category(i32 index) {
  if (index < 26) return 1;
  if (index < 48) return 0;
  if (index < 57) return 2;
  return 3;
}

// Fills text fields and nothing else. Where a table has no usable address, the entries keep the
// text they had.
void load_names(game_state_model& m) {
  if (const guest_addr t = table_addr(game::item_table, model_item_count * item_size)) {
    for (i32 i = 0; i < model_item_count; ++i) {
      const guest_addr e = t + i * item_size;
      model_uv_text(guest_read32(e), m.items[i].name);
      model_game_text(guest_read32(e + 4), m.items[i].description, false);
    }
  }
  if (const guest_addr t = table_addr(game::equipment_table, model_equipment_count * equipment_size)) {
    for (i32 i = 0; i < model_equipment_count; ++i) {
      const guest_addr e = t + i * equipment_size;
      model_uv_text(guest_read32(e), m.equipment[i].name);
      model_game_text(guest_read32(e + 4), m.equipment[i].description, false);
    }
  }
  if (const guest_addr t = table_addr(game::relic_table, model_relic_count * relic_size)) {
    for (i32 i = 0; i < model_relic_count; ++i) {
      const guest_addr e = t + i * relic_size;
      model_game_text(guest_read32(e), m.relics[i].name, false);
      model_game_text(guest_read32(e + 4), m.relics[i].description, false);
    }
  }
  if (const guest_addr t = table_addr(game::spell_table, model_spell_count * spell_size)) {
    for (i32 k = 0; k < model_spell_count; ++k) {
      // Menu slots and table rows are ordered differently; model_spell_entry gives the row for
      // slot k. spell_learnt and the MP cost lookup use the same mapping.
      const guest_addr e = t + model_spell_entry[k] * spell_size;
      model_game_text(guest_read32(e), m.spells[k].name, false);
      model_uv_text(guest_read32(e + 4), m.spells[k].command);
      model_game_text(guest_read32(e + 8), m.spells[k].description, true);
    }
  }
}

// Whether the spell of menu slot k is learnt: the second character knows
// every spell, the main character those whose code the record holds.
bool spell_learnt(i32 k) {
  const i32 character = get_player_character();
  if (character == 1) return true;
  if (character != 0) return false;
  // Row 3 is looked for as code 131 among the eight bytes of known spells, whose order does not
  // matter.
  const u8 code = static_cast<u8>(first_spell_code + model_spell_entry[k]);
  for (u32 i = 0; i < 8; ++i)
    if (guest_read8(record() + game::record_known_spells + i) == code) return true;
  return false;
}

std::string pair_text(i32 now, i32 max) { return std::to_string(now) + "/" + std::to_string(max); }

std::string attribute_text(i32 base, i32 bonus) {
  std::string t = std::to_string(base);
  // A negative bonus brings its own sign: 10 with 3 gives "10+3", 10 with -2 gives "10-2", and 10
  // with 0 gives "10".
  if (bonus > 0) t += "+";
  if (bonus != 0) t += std::to_string(bonus);
  return t;
}

}  // namespace

// The first entry of each equipment group stands for nothing worn. Equipping or unequipping one
// leaves the inventory counts alone.
bool is_empty_equipment(i32 index) { return index == 0 || index == 26 || index == 48 || index == 57; }

// The empty entry of the group an index belongs to: 30 gives 26, 50 gives 48, 60 gives 57.
i32 empty_equipment_for(i32 index) {
  if (index > 56) return 57;
  if (index > 47) return 48;
  if (index < 26) return 0;
  return 26;
}

// Resets the whole model and fills what comes from the fixed tables. Nothing is read from the
// player record here, so counts, relic states and status are valid after the first refresh.
void game_state_model_init(game_state_model& m) {
  for (i32 i = 0; i < model_item_count; ++i) {
    model_entry& e = m.items[i];
    e = model_entry{};
    e.id = static_cast<u8>(i);
    e.kind = model_kind_item;
  }
  // Entries were reset above, so without a usable table they keep category 0 and no item counts as
  // two-handed.
  if (const guest_addr t = table_addr(game::item_table, model_item_count * item_size)) {
    for (i32 i = 0; i < model_item_count; ++i) {
      const guest_addr a = t + i * item_size;
      m.items[i].category = item_category(guest_read8(a + 14));
      m.items[i].value_a = read_i16(a + 8);
      m.items[i].value_b = read_i16(a + 10);
    }
  }
  for (i32 i = 0; i < model_equipment_count; ++i) {
    model_entry& e = m.equipment[i];
    e = model_entry{};
    e.id = static_cast<u8>(i);
    e.kind = model_kind_equipment;
    e.category = equipment_category(i);
  }
  if (const guest_addr t = table_addr(game::equipment_table, model_equipment_count * equipment_size)) {
    for (i32 i = 0; i < model_equipment_count; ++i) {
      const guest_addr a = t + i * equipment_size;
      m.equipment[i].value_a = read_i16(a + 8);
      m.equipment[i].value_b = read_i16(a + 10);
      m.equipment[i].value_word = read_i32(a + 12);
      m.equipment[i].value_half = read_i16(a + 28);
    }
  }
  for (i32 i = 0; i < model_relic_count; ++i) {
    model_entry& e = m.relics[i];
    e = model_entry{};
    e.id = static_cast<u8>(i);
    e.kind = model_kind_relic;
    // Links a run of relics to the familiars, one each. The refresh takes a negative `familiar` as
    // a relic without one.
    const i32 f = i - model_first_familiar_relic;
    if (f >= 0 && f < model_familiar_count) e.familiar = f;
  }
  for (i32 f = 0; f < model_familiar_count; ++f) {
    m.familiars[f] = model_familiar{};
    m.familiars[f].kind = static_cast<u8>(f);
    m.familiars[f].relic = model_first_familiar_relic + f;
  }
  const guest_addr spells = table_addr(game::spell_table, model_spell_count * spell_size);
  for (i32 k = 0; k < model_spell_count; ++k) {
    m.spells[k] = model_spell{};
    m.spells[k].index = static_cast<u8>(k);
    if (spells) m.spells[k].mp_cost = guest_read8(spells + model_spell_entry[k] * spell_size + 12);
    m.spell_known[k] = 0;
  }
  m.active_familiar = -1;
  m.status = model_status{};
  std::fill(std::begin(m.armour), std::end(m.armour), false);
  std::fill(std::begin(m.hands), std::end(m.hands), false);
  std::fill(std::begin(m.cloak_colours), std::end(m.cloak_colours), 0.0f);
  // Text waits for the next refresh, which loads it once and clears the flag.
  m.names_stale = true;
}

void game_state_model_refresh(game_state_model& m) {
  if (m.names_stale) {
    load_names(m);
    m.names_stale = false;
  }
  const guest_addr p = record();
  m.active_familiar = -1;
  for (i32 i = 0; i < model_item_count; ++i) m.items[i].count = guest_read8(p + game::record_item_counts + i);
  for (i32 i = 0; i < model_equipment_count; ++i)
    m.equipment[i].count = guest_read8(p + game::record_equipment_counts + i);

  for (i32 i = 0; i < model_relic_count; ++i) {
    model_entry& e = m.relics[i];
    // The relic states are the first bytes of the record, one per relic.
    e.state = guest_read8(p + i);
    e.owned = e.state & relic_owned;
    if (e.familiar < 0) continue;
    model_familiar& f = m.familiars[e.familiar];
    f.level = read_i32(p + game::record_familiars + game::record_familiar_size * e.familiar);
    f.experience = read_i32(p + game::record_familiars + game::record_familiar_size * e.familiar + 4);
    // Experience within the current level at 100 per level: level 3 with 250 gives 250 - 300 + 100
    // = 50.
    f.level_experience = wrap(i64{f.experience} - 100 * i64{f.level} + 100);
    if (e.state & relic_on) {
      // The first familiar in relic order that is on stays on; a later one is switched off in the
      // model and in guest memory. active_familiar holds the relic index, not the familiar's
      // number.
      if (m.active_familiar < 0) {
        m.active_familiar = i;
      } else {
        // At most one familiar is out.
        e.state &= static_cast<u8>(~relic_on);
        guest_write8(p + i, e.state);
      }
    }
  }

  const guest_addr colours = game_addr(game::window_colours);
  // The guest keeps a colour part as 0 to 31; times 8 that is 0 to 248 in the model.
  // set_window_colour divides by 8 on the way back.
  for (u32 i = 0; i < 6; ++i) m.cloak_colours[i] = static_cast<f32>(read_i32(colours + 4 * i)) * 8.0f;

  model_status& s = m.status;
  s.hp = read_i32(p + game::record_hp);
  s.hp_max = read_i32(p + game::record_max_hp);
  s.hearts = read_i32(p + game::record_hearts);
  s.hearts_max = read_i32(p + game::record_max_hearts);
  s.mp = read_i32(p + game::record_mp);
  s.mp_max = read_i32(p + game::record_max_mp);
  s.level = read_i32(p + game::record_level);
  s.experience = read_i32(p + game::record_experience);
  // The entry after the current level holds the total experience needed: level 5 reads entry 6, at
  // byte 24. What remains is that total less the experience so far.
  const guest_addr next = game_addr(game::experience_table) + 4u * (static_cast<u32>(s.level) + 1u);
  s.experience_next = wrap(i64{read_i32(next)} - s.experience);
  s.gold = read_i32(p + game::record_gold);
  s.rooms = read_i32(game_addr(game::room_counter));
  s.kills = read_i32(p + game::record_kills);
  s.hours = read_i32(p + game::record_hours);
  s.minutes = read_i32(p + game::record_minutes);
  s.seconds = read_i32(p + game::record_seconds);
  s.defence = read_i32(p + game::record_defence);
  s.attack_right = read_i32(p + game::record_attack_right);
  s.attack_left = read_i32(p + game::record_attack_left);
  for (u32 n = 0; n < 4; ++n) {
    s.base[n] = read_i32(p + game::record_base_status + 4 * n);
    s.bonus[n] = read_i32(p + game::record_status_bonus + 4 * n);
  }
  for (i32 k = 0; k < model_spell_count; ++k) m.spell_known[k] = spell_learnt(k) ? 1 : 0;
  for (u32 i = 0; i < model_armour_slots; ++i) m.armour[i] = read_i32(p + game::record_armour + 4 * i);
  for (u32 h = 0; h < 2; ++h) m.hands[h] = read_i32(p + game::record_hand0 + 4 * h);
}

// The one model the menus share, created and initialised on the first call. It still needs
// refresh_game_state_model before its record fields mean anything.
game_state_model& pause_menu_model() {
  static std::unique_ptr<game_state_model> model;
  if (!model) {
    model = std::make_unique<game_state_model>();
    game_state_model_init(*model);
  }
  return *model;
}

void refresh_game_state_model() { game_state_model_refresh(pause_menu_model()); }

const model_entry& model_entry_at(const game_state_model& m, i32 hand) {
  // A bad hand number or an id outside the table falls back to entry 0, so the returned reference
  // stays within the array.
  const i32 id = hand == 0 || hand == 1 ? m.hands[hand] : 0;
  return m.items[valid_item(id) ? id : 0];
}

const model_entry& model_equipment_at(const game_state_model& m, i32 slot) {
  const i32 id = slot >= 0 && slot < model_armour_slots ? m.armour[slot] : 0;
  return m.equipment[id >= 0 && id < model_equipment_count ? id : 0];
}

// Puts the entry into the guest's record just long enough for the status routine to run, then
// restores the words. The model is not refreshed, so m.status keeps the earlier figures for
// compare_equip_stat. Inventory counts are not touched.
void preview_equip(game_state_model& m, const model_entry& e, i32 slot) {
  const guest_addr p = record();
  if (e.kind == model_kind_equipment) {
    if (slot < 0 || slot >= model_armour_slots) return;
    const guest_addr w = p + game::record_armour + 4 * slot;
    const u32 old = guest_read32(w);
    guest_write32(w, e.id);
    run_status_routine();
    guest_write32(w, old);
  } else if (e.kind == model_kind_item) {
    if (slot != 0 && slot != 1) return;
    const guest_addr w = p + game::record_hand0 + 4 * slot;
    const guest_addr o = p + game::record_hand0 + 4 * (1 - slot);
    // Both hands are saved before the first write, since a two-handed item changes both, and both
    // are written back whichever branch ran.
    const u32 old = guest_read32(w), old_other = guest_read32(o);
    guest_write32(w, e.id);
    // Follows the hand rules of equip_item: a two-handed item fills both hands, and a one-handed
    // item put beside half of a two-handed one empties the other hand.
    if (two_handed(m, e.id))
      guest_write32(o, e.id);
    else if (two_handed(m, static_cast<i32>(old_other)))
      guest_write32(o, false);
    run_status_routine();
    guest_write32(w, old);
    guest_write32(o, old_other);
  }
}

// Takes one piece out of the inventory and puts it in the slot. What the slot held before is not
// counted back here; unequip_item does that.
void equip_item(game_state_model& m, const model_entry& e, i32 slot) {
  const guest_addr p = record();
  const i32 id = e.id;
  if (e.kind == model_kind_equipment) {
    if (slot < 0 || slot >= model_armour_slots || id >= model_equipment_count) return;
    if (!is_empty_equipment(id)) add_count(m.equipment[id], p + game::record_equipment_counts + id, -1);
    const i32 previous = m.armour[slot];
    guest_write32(p + game::record_armour + 4 * slot, static_cast<u32>(id));
    m.armour[slot] = id;
    // Armour 25 needs the update routines both when it goes on and when it comes off. The previous
    // id comes from the model, which unequip_item leaves unchanged for armour, so a removal just
    // before this call is still noticed.
    if (id == special_armour || previous == special_armour) {
      saved_context ctx;
      run_update_routines(ctx);
    }
    run_status_routine();
  } else if (e.kind == model_kind_item) {
    if ((slot != 0 && slot != 1) || id >= model_item_count) return;
    const i32 other = 1 - slot;
    const guest_addr other_word = p + game::record_hand0 + 4 * other;
    if (id != 0) add_count(m.items[id], p + game::record_item_counts + id, -1);
    guest_write32(p + game::record_hand0 + 4 * slot, static_cast<u32>(id));
    m.hands[slot] = id;
    // Read from the guest after this slot is written, so it is what the other hand holds now.
    const i32 held = read_i32(other_word);
    if (two_handed(m, id)) {
      // A two-handed item pushes out what the other hand held, and that goes back to the
      // inventory. With the same id on both sides nothing is returned.
      if (held != 0 && held != id && valid_item(held))
        add_count(m.items[held], p + game::record_item_counts + held, 1);
      guest_write32(other_word, static_cast<u32>(id));
      m.hands[other] = id;
    } else if (two_handed(m, held)) {
      guest_write32(other_word, false);
      m.hands[other] = 0;
    }
    {
      // Both steps share one saved context, with the status routine last, after the update
      // routines have run on the new hands.
      saved_context ctx;
      run_update_routines(ctx);
      ctx.call(game::status_routine);
    }
    const guest_addr copies = game_addr(game::hand_copies);
    // The guest keeps a second pair of words for the hands; they are copied from the record after
    // the routines, so they match its final contents.
    guest_write32(copies, guest_read32(p + game::record_hand0));
    guest_write32(copies + 4, guest_read32(p + game::record_hand0 + 4));
  } else {
    return;
  }
  // Brings the figures the guest routines worked out into the model. Entries of other kinds have
  // returned before this.
  game_state_model_refresh(m);
}

// Returns the piece to the inventory and empties its slot, but runs no guest routine and no
// refresh. The derived figures stay as they were until a call that runs the status routine, such
// as equip_item.
void unequip_item(game_state_model& m, const model_entry& e, i32 slot) {
  const guest_addr p = record();
  const i32 id = e.id;
  if (e.kind == model_kind_equipment) {
    if (slot < 0 || slot >= model_armour_slots || id >= model_equipment_count) return;
    if (!is_empty_equipment(id)) add_count(m.equipment[id], p + game::record_equipment_counts + id, 1);
    // Armour slots are emptied with their group's empty entry, not with 0: taking off 30 writes
    // 26.
    guest_write32(p + game::record_armour + 4 * slot, static_cast<u32>(empty_equipment_for(id)));
  } else if (e.kind == model_kind_item) {
    if ((slot != 0 && slot != 1) || id >= model_item_count) return;
    if (id != 0) add_count(m.items[id], p + game::record_item_counts + id, 1);
    guest_write32(p + game::record_hand0 + 4 * slot, false);
    m.hands[slot] = 0;
    // A two-handed item fills both hands and has come back once: the other
    // hand lets go of it too, or the next two-handed item equipped would
    // hand it back a second time.
    const i32 other = 1 - slot;
    const guest_addr other_word = p + game::record_hand0 + 4 * other;
    if (two_handed(m, id) && read_i32(other_word) == id) {
      guest_write32(other_word, false);
      m.hands[other] = 0;
    }
  }
}

// Flips a relic's on bit in the model and the guest. For familiars it also dismisses or summons,
// so that one at most is out.
void toggle_relic(game_state_model& m, i32 r) {
  if (r < 0 || r >= model_relic_count) return;
  const bool familiar = m.relics[r].familiar >= 0;
  // Switches off the familiar that is out before another goes on. The nested call has r equal to
  // active_familiar, so it goes no deeper, and its refresh leaves active_familiar at -1.
  if (familiar && m.active_familiar >= 0 && m.active_familiar != r) toggle_relic(m, m.active_familiar);
  const guest_addr p = record();
  model_entry& e = m.relics[r];
  if (e.state & relic_on) {
    e.state &= static_cast<u8>(~relic_on);
    // Changes the one bit in the guest's current byte, so the other bits, such as the owned one,
    // are kept.
    guest_write8(p + r, static_cast<u8>(guest_read8(p + r) & ~relic_on));
    if (r == m.active_familiar) {
      // The dismiss routine runs while the guest word still names the familiar; the word is
      // cleared afterwards.
      saved_context().call(game::dismiss_familiar_routine);
      guest_write32(game_addr(game::active_familiar), false);
      m.active_familiar = -1;
    }
  } else {
    e.state |= relic_on;
    guest_write8(p + r, static_cast<u8>(guest_read8(p + r) | relic_on));
    if (familiar) {
      const i32 f = e.familiar;
      // The familiar's pack is read and the guest word set before the summon routines run. The
      // word counts from 1, with 0 for none: familiar 2 is stored as 3.
      pack_read(pack_tp, f);
      guest_write32(game_addr(game::active_familiar), static_cast<u32>(f + 1));
      {
        saved_context ctx;
        ctx.call(game::summon_familiar_routines[0]);
        ctx.call(game::summon_familiar_routines[1], 1);
      }
      m.active_familiar = r;
    }
  }
  run_status_routine();
  game_state_model_refresh(m);
}

// Formats the model's figures as of the last refresh; the condition is the exception and is read
// from the guest at the call.
std::string get_stat_text(const game_state_model& m, i32 id) {
  const model_status& s = m.status;
  switch (id) {
    case stat_condition: {
      std::string t;
      condition_label(t);
      return t;
    }
    case stat_level: return std::to_string(s.level);
    case stat_experience: return std::to_string(s.experience);
    case stat_next: return std::to_string(s.experience_next);
    case stat_gold: return std::to_string(s.gold);
    case stat_kills: return std::to_string(s.kills);
    case stat_rooms: return std::to_string(s.rooms);
    case stat_time: return play_time_text(s.hours, s.minutes, s.seconds);
    case stat_hp: return pair_text(s.hp, s.hp_max);
    case stat_mp: return pair_text(s.mp, s.mp_max);
    case stat_hearts: return pair_text(s.hearts, s.hearts_max);
    // The four attribute ids are consecutive and index the base and bonus arrays.
    case stat_str:
    case stat_str + 1:
    case stat_str + 2:
    case stat_str + 3: return attribute_text(s.base[id - stat_str], s.bonus[id - stat_str]);
    case stat_attack_right: return std::to_string(s.attack_right);
    case stat_attack_left: return std::to_string(s.attack_left);
    case stat_defence: return std::to_string(s.defence);
    default: return "_???_";
  }
}

// Compares the record as it stands, normally after preview_equip, with the model's earlier
// figures. If the record gives 10 + 3 and the model 10 + 1, the result is 1 with the text "13". A
// refresh in between would make both sides equal.
stat_compare compare_equip_stat(const game_state_model& m, i32 id) {
  if (id < compare_first || id > compare_last) return {0, "0"};
  const guest_addr p = record();
  const model_status& s = m.status;
  i32 now = 0, then = 0;
  if (id < compare_first + 4) {
    const u32 n = static_cast<u32>(id - compare_first);
    now = wrap(i64{read_i32(p + game::record_base_status + 4 * n)} +
               read_i32(p + game::record_status_bonus + 4 * n));
    then = wrap(i64{s.base[n]} + s.bonus[n]);
  } else if (id == compare_first + 4) {
    now = read_i32(p + game::record_attack_right);
    then = s.attack_right;
  } else if (id == compare_first + 5) {
    now = read_i32(p + game::record_attack_left);
    then = s.attack_left;
  } else {
    now = read_i32(p + game::record_defence);
    then = s.defence;
  }
  return {now < then ? -1 : now > then ? 1 : 0, std::to_string(now)};
}

void set_window_colour(game_state_model& m, const f32* values) {
  // Null sends the model's own colours; given values are written to the guest without being stored
  // in the model. A part of 200 becomes 25, and anything beyond the range ends at 0 or 31.
  const f32* v = values ? values : m.cloak_colours;
  const guest_addr w = game_addr(game::window_colours);
  for (u32 i = 0; i < 6; ++i)
    guest_write32(w + 4 * i, static_cast<u32>(std::clamp(klvr::saturate_cast<i32>(v[i] * 0.125f), 0, 31)));
  run_window_routines();
}

bool get_game_option() { return guest_read32(game_addr(game::game_option)) != 0; }

void set_game_option(bool on) {
  guest_write32(game_addr(game::game_option), on ? 1u : 0u);
  run_window_routines();
}

std::vector<time_attack_record>& time_attack_records() {
  static std::vector<time_attack_record> records;
  return records;
}

void load_time_attack_records(std::vector<time_attack_record>& records) {
  records.clear();
  // The name pointers start 212 bytes into the table, so the range check includes that offset.
  // Without a usable table the rows keep their times but have empty names.
  const guest_addr names = table_addr(game::boss_table, boss_names_offset + 4 * time_attack_boss_count);
  const guest_addr times = game_addr(game::boss_times);
  for (i32 i = 0; i < time_attack_boss_count; ++i) {
    const i32 t = read_i32(times + 4 * i);
    if (t <= 0) continue;
    time_attack_record r;
    if (names) model_uv_text(guest_read32(names + boss_names_offset + 4 * i), r.name);
    // Times are packed in decimal as hours, minutes and seconds: 12345 is 1, 23, 45. The packed
    // number therefore sorts in the same order as the time itself.
    r.time_text = play_time_text(t / 10000, t % 10000 / 100, t % 100);
    r.time = t;
    records.push_back(std::move(r));
  }
  // Fastest first; the stable sort keeps equal times in boss order.
  std::stable_sort(records.begin(), records.end(),
                   [](const time_attack_record& a, const time_attack_record& b) { return a.time < b.time; });
  // Bosses without a time get placeholder rows, added after the sort because their time of 0 would
  // put them on top. The list ends up with one row per boss.
  for (i32 i = 0; i < time_attack_boss_count; ++i)
    if (read_i32(times + 4 * i) <= 0) records.push_back({"---------------", play_time_text(0, 0, 0), 0});
}

std::vector<time_attack_record> copy_time_attack_records(const std::vector<time_attack_record>& records) {
  return records;
}
