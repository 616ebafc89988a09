// The game-state model on the fixture game, in both editions: what it reads
// from the guest's tables, the write-backs in the menus' calling order, the
// guest routines they run (seen through hooks on their first words), the
// status texts and comparisons, and the time-attack records. Every model
// operation leaves the guest's registers and PC as they were.
#include "shell/menu_model/game_state_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_main.h"
#include "app/boot.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/hle/game_tables.h"
#include "emu/hle/hooks.h"
#include "emu/hle/packs.h"
#include "shell/language_setting.h"
#include "shell/shell_fixture.h"
#include "text/text_codes.h"

namespace {

namespace fs = std::filesystem;

// The guest routines the model runs, by a short name.
struct routine_name {
  const edition_addr* fn;
  const char* name;
};
const routine_name k_routines[] = {
    {&game::status_routine, "status"},
    {&game::update_routines[0], "u0"},
    {&game::update_routines[1], "u1"},
    {&game::update_routines[2], "u2"},
    {&game::dismiss_familiar_routine, "dismiss"},
    {&game::summon_familiar_routines[0], "s0"},
    {&game::summon_familiar_routines[1], "s1"},
    {&game::window_routines[0], "w0"},
    {&game::window_routines[1], "w1"},
    {&game::window_routines[2], "w2"},
};

// Each run of a routine as "name" or, for the routines that take one,
// "name(a0)".
std::vector<std::string> calls;

template <size_t N>
int note_call() {
  const char* name = k_routines[N].name;
  const bool takes_a0 = name[0] == 'u' || std::strcmp(name, "s1") == 0;
  calls.push_back(takes_a0 ? std::string(name) + "(" + std::to_string(mips_get_reg(MIPS_A0)) + ")" : name);
  return 0;
}
template <size_t... I>
constexpr std::array<hook_callback, sizeof...(I)> callbacks(std::index_sequence<I...>) {
  return {note_call<I>...};
}
const auto k_callbacks = callbacks(std::make_index_sequence<std::size(k_routines)>());

const std::vector<std::string> k_update_runs = {"u0(0)", "u1(0)", "u2(0)", "u0(1)", "u1(1)", "u2(1)"};

template <typename T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The data folder's code tables, which decode the fixture's names, with
// substitution chains of the test's own that show how often a text was
// substituted.
text_code_tables test_tables() {
  text_code_tables t = text_codes_empty_tables();
  for (u32 c = 0; c < 256; ++c) {
    if (const game_table_row* r = game_table_find("uv_code", c)) {
      t.uv_code[0][c] = static_cast<i32>(r->values[0]);
      t.uv_code[1][c] = static_cast<i32>(r->values[1]);
    }
    if (const game_table_row* r = game_table_find("dialogue_class", c))
      t.dialogue_class[c] = static_cast<u8>(r->values[0]);
    if (const game_table_row* r = game_table_find("tessaly_code", c))
      t.tessaly_code_map.push_back({static_cast<u8>(c), unicode_to_utf8(r->values[0], false)});
  }
  t.substitution = {{'.', '!'}, {'!', '?'}, {0x30A8, 0x30AA}, {0x30AA, 0x30AB}, {0x30AB, 0x30AD}};
  return t;
}

class model_test : public shell_data_dir, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    shell_data_dir::SetUp();
    fs::create_symlink(fs::path(KLVR_BINARY_DIR) / "fixture-data" / "assets", data + "/assets");
    install_app_services();
    boot();
  }
  void TearDown() override {
    if (root.empty()) return;
    leave_game();
    set_language(-1);
    text_codes_set_tables(text_codes_empty_tables());
    shell_data_dir::TearDown();
  }

  // A fresh guest at its title and a model read from it.
  void boot() {
    set_language(GetParam() ? 0 : 1);
    init_game();
    ASSERT_FALSE(mips_faulted());
    // The boot reads the data folder's code tables; the fixture's names are
    // written in the test's own.
    text_codes_set_tables(test_tables());
    for (size_t i = 0; i < std::size(k_routines); ++i)
      ASSERT_NE(mips_add_hook(game_addr(*k_routines[i].fn), k_callbacks[i], -1), 0u);
    m = std::make_unique<game_state_model>();
    game_state_model_init(*m);
    game_state_model_refresh(*m);
    calls.clear();
  }

  // Runs a model operation with every register set to a pattern, and
  // checks that the registers and PC are the same afterwards.
  void run(const std::function<void()>& op) {
    for (u32 r = 1; r < 32; ++r)
      if (r != MIPS_SP) mips_set_reg(r, 0x5EED0000u + r);
    mips_set_reg(MIPS_HI, 0x1111u);
    mips_set_reg(MIPS_LO, 0x2222u);
    mips_set_reg(MIPS_F0 + 3, 0x3F800000u);
    mips_set_reg(MIPS_PC, game_addr(game::boot_stop));
    cpu_context before, after;
    mips_save_context(before);
    op();
    ASSERT_FALSE(mips_faulted());
    mips_save_context(after);
    EXPECT_EQ(0, std::memcmp(before.gpr, after.gpr, sizeof before.gpr));
    EXPECT_EQ(0, std::memcmp(before.fpr, after.fpr, sizeof before.fpr));
    EXPECT_EQ(before.hi, after.hi);
    EXPECT_EQ(before.lo, after.lo);
    EXPECT_EQ(before.pc, after.pc);
  }

  static guest_addr rec(u32 offset) { return game_addr(game::player_record) + offset; }
  static i32 word(guest_addr a) { return static_cast<i32>(guest_read32(a)); }
  static guest_addr table(edition_addr t) { return is_jp_edition ? t.jp : guest_read32(t.other); }

  std::unique_ptr<game_state_model> m;
};

TEST_P(model_test, ReadsTheGuestTables) {
  const game_state_model& g = *m;
  // Items: kind masks, values, counts; item 50 is two-handed.
  EXPECT_EQ(g.items[12].category, 1u << 1);
  EXPECT_EQ(g.items[41].category, 1u << 2);
  EXPECT_EQ(g.items[50].category, model_two_handed);
  EXPECT_EQ(g.items[12].value_a, 10);
  EXPECT_EQ(g.items[50].value_b, -2);
  EXPECT_EQ(g.items[13].count, 2);
  EXPECT_EQ(g.items[77].id, 77);
  EXPECT_EQ(g.items[77].kind, model_kind_item);
  // Equipment: category by table range, the guest's values, counts.
  for (auto [index, category] :
       {std::pair{0, 1u}, {25, 1u}, {26, 0u}, {47, 0u}, {48, 2u}, {57, 3u}, {89, 3u}})
    EXPECT_EQ(g.equipment[index].category, category) << index;
  EXPECT_EQ(g.equipment[6].value_a, 9);
  EXPECT_EQ(g.equipment[61].value_b, -1);
  EXPECT_EQ(g.equipment[42].value_word, 1042);
  EXPECT_EQ(g.equipment[42].value_half, 4);
  EXPECT_EQ(g.equipment[25].count, 1);
  EXPECT_EQ(g.equipment[30].kind, model_kind_equipment);
  // Relics and familiars.
  EXPECT_EQ(g.relics[3].state, 3);
  EXPECT_EQ(g.relics[3].owned, 1);
  EXPECT_EQ(g.relics[2].owned, 0);
  EXPECT_EQ(g.relics[17].familiar, -1);
  EXPECT_EQ(g.relics[18].familiar, 0);
  EXPECT_EQ(g.relics[24].familiar, 6);
  EXPECT_EQ(g.relics[25].familiar, -1);
  EXPECT_EQ(g.familiars[3].relic, 21);
  EXPECT_EQ(g.familiars[3].level, 4);
  EXPECT_EQ(g.familiars[3].experience, 415);
  EXPECT_EQ(g.familiars[3].level_experience, 115);
  EXPECT_EQ(g.active_familiar, -1);  // relic 3 is on, but no familiar
  // Spells in menu order, and the two the record knows (entries 0 and 3).
  for (i32 k = 0; k < model_spell_count; ++k) EXPECT_EQ(g.spells[k].mp_cost, 5 + model_spell_entry[k]) << k;
  const u8 known[8] = {1, 1, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(g.spell_known, known, 8));
  // Slots, colours, status values.
  EXPECT_EQ(std::vector<i32>(g.armour, g.armour + 5), (std::vector<i32>{30, 5, 50, 60, 57}));
  EXPECT_EQ(g.hands[0], 12);
  EXPECT_EQ(g.hands[1], 41);
  EXPECT_EQ(std::vector<f32>(g.cloak_colours, g.cloak_colours + 6),
            (std::vector<f32>{248, 128, 0, 64, 32, 16}));
  EXPECT_EQ(g.status.experience_next, 1600 - 1234);
  EXPECT_EQ(g.status.rooms, 555);  // the room counter word
  EXPECT_EQ(g.status.kills, 77);   // the record's enemy count
  EXPECT_EQ(model_entry_at(g, 1).id, 41);
  EXPECT_EQ(model_equipment_at(g, 2).id, 50);
  EXPECT_EQ(model_entry_at(g, 7).id, 0);

  // Names, each from its own string, decoded as menu code or as dialogue
  // code (Shift-JIS in the Japanese edition); spell descriptions with the
  // substitution applied once more.
  const bool jp = GetParam();
  struct name_row {
    const std::string& text;
    const char* jp;
    const char* other;
  };
  const name_row names[] = {
      {g.items[12].name, "ショートソード", "Short Sword"},
      {g.items[12].description, "みじかい　けん。", "A short blade!"},
      {g.items[60].name, "ツヴァイハンダー", "Zweihander"},
      {g.equipment[31].name, "ヘルム", "Helm"},
      {g.equipment[31].description, "かぶと。", "A helm!"},
      {g.relics[7].name, "大鴉の瞳", "Raven Eye"},
      {g.relics[7].description, "敵の強さが見える。", "Reveals the enemies' strength!"},
      {g.spells[2].name, "氷の槍", "Frost Lance"},
      {g.spells[2].command, "←→", "←→"},
      {g.spells[2].description, "キッジのするどい氷の槍。", "A spear of ice flies ahead?"},
  };
  for (const name_row& r : names) EXPECT_EQ(r.text, jp ? r.jp : r.other);
  // A null name and one that points outside guest memory give "".
  EXPECT_EQ(g.items[1].name, "");
  EXPECT_EQ(guest_read32(table(game::item_table) + 52 * 100), 0x0BAD0000u);
  EXPECT_EQ(g.items[100].name, "");
}

TEST_P(model_test, StatusTexts) {
  std::string condition;
  condition_label(condition);
  const std::map<i32, std::string> expected = {
      {41, condition}, {48, "7"},       {49, "1234"},   {50, "366"},   {51, "4321"},  {52, "555"},
      {53, "77"},      {54, "1:02:03"}, {55, "80/100"}, {56, "20/40"}, {57, "30/50"}, {58, "20+2"},
      {59, "15"},      {60, "12"},      {61, "9"},      {62, "32"},    {63, "26"},    {67, "24"},
  };
  for (i32 id = 35; id < 72; ++id) {
    const auto it = expected.find(id);
    EXPECT_EQ(get_stat_text(*m, id), it == expected.end() ? "_???_" : it->second) << id;
  }

  struct row {
    const char* name;
    i32 base, bonus;
    const char* text;
  };
  const row rows[] = {
      {"negative bonus", 20, -3, "20-3"},
      {"positive bonus", 20, 4, "20+4"},
      {"no bonus", 20, 0, "20"},
  };
  for (const row& r : rows) {
    for (u32 n = 0; n < 4; ++n) {
      guest_write32(rec(596 + 4 * n), static_cast<u32>(r.base));
      guest_write32(rec(612 + 4 * n), static_cast<u32>(r.bonus));
    }
    game_state_model_refresh(*m);
    for (i32 id = stat_str; id < stat_str + 4; ++id)
      EXPECT_EQ(get_stat_text(*m, id), r.text) << r.name << " " << id;
  }
}

TEST_P(model_test, PreviewsAndComparisons) {
  // At the start: STR 20 + 2 (the ring), attack 22 + 10 and 22 + 4,
  // defence 15 + 9.
  struct row {
    const char* name;
    i32 kind, id, slot;
    i32 compare_id, sign;
    const char* text;
  };
  const row rows[] = {
      {"heavier armour raises defence", 1, 6, 1, 137, 1, "27"},
      {"no accessory lowers strength", 1, 57, 3, 131, -1, "20"},
      {"a negative bonus lowers strength", 1, 61, 3, 131, -1, "19"},
      {"constitution stays", 1, 61, 3, 132, 0, "15"},
      {"a longer sword", 0, 13, 0, 135, 1, "36"},
      {"a dagger in the right hand", 0, 41, 0, 135, -1, "26"},
      {"a two-handed item fills the left hand too", 0, 50, 0, 136, 1, "47"},
      {"the empty hand", 0, 0, 1, 136, -1, "22"},
      {"below the ids", 0, 13, 0, 130, 0, "0"},
      {"above the ids", 0, 13, 0, 138, 0, "0"},
  };
  for (const row& r : rows) {
    const model_entry& e = r.kind == 1 ? m->equipment[r.id] : m->items[r.id];
    run([&] { preview_equip(*m, e, r.slot); });
    const stat_compare c = compare_equip_stat(*m, r.compare_id);
    EXPECT_EQ(c.sign, r.sign) << r.name;
    EXPECT_EQ(c.text, r.text) << r.name;
    // The slots are back as they were; the model was not refreshed.
    EXPECT_EQ(word(rec(676 + 4 * 1)), 5) << r.name;
    EXPECT_EQ(word(rec(676 + 4 * 3)), 60) << r.name;
    EXPECT_EQ(word(rec(668)), 12) << r.name;
    EXPECT_EQ(word(rec(672)), 41) << r.name;
    EXPECT_EQ(calls, std::vector<std::string>{"status"}) << r.name;
    calls.clear();
  }
  // With a two-handed item held, a one-handed one in the other hand
  // empties it for the preview.
  run([&] { equip_item(*m, m->items[50], 0); });
  run([&] { preview_equip(*m, m->items[41], 1); });
  EXPECT_EQ(compare_equip_stat(*m, 135).text, "22");  // right hand empty
  EXPECT_EQ(compare_equip_stat(*m, 136).text, "26");
  EXPECT_EQ(word(rec(668)), 50);
  EXPECT_EQ(word(rec(672)), 50);
  // Other kinds preview nothing.
  calls.clear();
  run([&] { preview_equip(*m, m->relics[3], 0); });
  EXPECT_TRUE(calls.empty());
}

// The hands, in the menus' order: the chooser opens with unequip_item of
// the slot's entry, then a pick (or Cancel) equips.
TEST_P(model_test, HandsInTheMenusOrder) {
  enum op_kind { un, eq };
  struct op {
    op_kind what;
    i32 item, hand;
  };
  struct row {
    const char* name;
    std::vector<op> ops;
    i32 hand0, hand1;
    std::map<i32, i32> counts;  // item -> count
  };
  // At the start: hands 12 and 41; counts 12: 0, 13: 2, 41: 0, 50: 1, 60: 1.
  const std::vector<op> claymore = {{un, 12, 0}, {eq, 50, 0}};
  const row rows[] = {
      {"two-handed in hand 0 returns the dagger", claymore, 50, 50, {{12, 1}, {41, 1}, {50, 0}}},
      {"one-handed in hand 1 empties hand 0",
       claymore + std::vector<op>{{un, 50, 1}, {eq, 41, 1}},
       0,
       41,
       {{12, 1}, {41, 0}, {50, 1}}},
      {"one-handed in hand 0 empties hand 1",
       claymore + std::vector<op>{{un, 50, 0}, {eq, 13, 0}},
       13,
       0,
       {{13, 1}, {50, 1}}},
      {"a second two-handed item returns the first once",
       claymore + std::vector<op>{{un, 50, 0}, {eq, 60, 0}},
       60,
       60,
       {{50, 1}, {60, 0}}},
      {"cancel wears the two-handed item again",
       claymore + std::vector<op>{{un, 50, 1}, {eq, 50, 1}},
       50,
       50,
       {{50, 0}, {41, 1}, {12, 1}}},
      {"unequipping a two-handed item frees both hands",
       claymore + std::vector<op>{{un, 50, 1}},
       0,
       0,
       {{50, 1}}},
      {"the empty hand", {{un, 41, 1}, {eq, 0, 1}}, 12, 0, {{41, 1}, {0, 0}}},
      {"one-handed swap", {{un, 12, 0}, {eq, 13, 0}}, 13, 41, {{12, 1}, {13, 1}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    boot();
    for (const op& o : r.ops) {
      const model_entry& e = m->items[o.item];
      run([&] { o.what == un ? unequip_item(*m, e, o.hand) : equip_item(*m, e, o.hand); });
      // Equipping runs the update routines twice over, then the status
      // routine; unequipping runs nothing.
      EXPECT_EQ(calls, o.what == eq ? k_update_runs + std::vector<std::string>{"status"}
                                    : std::vector<std::string>{});
      calls.clear();
    }
    EXPECT_EQ(word(rec(668)), r.hand0);
    EXPECT_EQ(word(rec(672)), r.hand1);
    EXPECT_EQ(m->hands[0], r.hand0);
    EXPECT_EQ(m->hands[1], r.hand1);
    if (r.ops.back().what == eq) {
      EXPECT_EQ(word(game_addr(game::hand_copies)), r.hand0);
      EXPECT_EQ(word(game_addr(game::hand_copies) + 4), r.hand1);
    }
    for (auto [item, count] : r.counts) {
      EXPECT_EQ(guest_read8(rec(38 + item)), count) << "item " << item;
      EXPECT_EQ(m->items[item].count, count) << "item " << item;
    }
  }
}

TEST_P(model_test, ArmourInTheMenusOrder) {
  struct row {
    const char* name;
    i32 slot, worn, picked;  // the chooser unequips `worn`, then equips `picked`
    std::vector<std::string> runs;
    i32 empty;  // the slot word between the two steps
    std::map<i32, i32> counts;
  };
  const std::vector<std::string> status = {"status"};
  const row rows[] = {
      {"armour 25 in", 1, 5, 25, k_update_runs + status, 0, {{5, 1}, {25, 0}}},
      {"a helm", 0, 30, 31, status, 26, {{30, 1}, {31, 0}}},
      {"nothing on the cloak", 2, 50, 48, status, 48, {{50, 1}, {48, 0}}},
      {"nothing on an accessory", 3, 60, 57, status, 57, {{60, 1}, {57, 0}}},
      {"the empty accessory stays", 4, 57, 61, status, 57, {{57, 0}, {61, 0}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    boot();
    run([&] { unequip_item(*m, m->equipment[r.worn], r.slot); });
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(word(rec(676 + 4 * r.slot)), r.empty);
    run([&] { equip_item(*m, m->equipment[r.picked], r.slot); });
    EXPECT_EQ(calls, r.runs);
    EXPECT_EQ(word(rec(676 + 4 * r.slot)), r.picked);
    EXPECT_EQ(model_equipment_at(*m, r.slot).id, r.picked);
    for (auto [index, count] : r.counts) {
      EXPECT_EQ(guest_read8(rec(207 + index)), count) << "equipment " << index;
      EXPECT_EQ(m->equipment[index].count, count) << "equipment " << index;
    }
  }
  // Armour 25 out again runs the routines too, through the menus' order.
  calls.clear();
  boot();
  run([&] { equip_item(*m, m->equipment[25], 1); });
  calls.clear();
  run([&] { unequip_item(*m, m->equipment[25], 1); });
  run([&] { equip_item(*m, m->equipment[6], 1); });
  EXPECT_EQ(calls, k_update_runs + status);
  EXPECT_EQ(guest_read8(rec(207 + 25)), 1);
  // The defence the status routine computed is in the refreshed model.
  EXPECT_EQ(m->status.defence, 15 + 2 + 9 + 1);
}

TEST_P(model_test, RelicsAndFamiliars) {
  const guest_addr active_word = game_addr(game::active_familiar);
  const auto tp_loaded = [] { return word(pack_slot_addr(pack_tp) + pack_slot_loaded); };
  struct row {
    const char* name;
    i32 relic;
    std::vector<std::string> runs;
    i32 active, active_word, tp;  // tp: the texture pack loaded, -1 unchanged
    std::map<i32, u8> states;
  };
  const row rows[] = {
      {"familiar 1 out", 19, {"s0", "s1(1)", "status"}, 19, 2, 1, {{19, 3}}},
      {"familiar 3 sends familiar 1 back",
       21,
       {"dismiss", "status", "s0", "s1(1)", "status"},
       21,
       4,
       3,
       {{19, 1}, {21, 3}}},
      {"familiar 3 back", 21, {"dismiss", "status"}, -1, 0, -1, {{19, 1}, {21, 1}}},
      {"a relic off", 3, {"status"}, -1, 0, -1, {{3, 1}}},
      {"a relic on", 0, {"status"}, -1, 0, -1, {{0, 3}}},
  };
  i32 tp = tp_loaded();
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    run([&] { toggle_relic(*m, r.relic); });
    EXPECT_EQ(calls, r.runs);
    calls.clear();
    EXPECT_EQ(m->active_familiar, r.active);
    EXPECT_EQ(word(active_word), r.active_word);
    if (r.tp >= 0) tp = r.tp;
    EXPECT_EQ(tp_loaded(), tp);
    for (auto [relic, state] : r.states) {
      EXPECT_EQ(guest_read8(rec(relic)), state) << "relic " << relic;
      EXPECT_EQ(m->relics[relic].state, state) << "relic " << relic;
    }
    i32 on = 0;
    for (i32 i = 18; i <= 24; ++i) on += (guest_read8(rec(i)) & relic_on) != 0;
    EXPECT_LE(on, 1);
  }
  // Out of range: nothing.
  run([&] { toggle_relic(*m, 30); });
  run([&] { toggle_relic(*m, -1); });
  EXPECT_TRUE(calls.empty());
  // A refresh leaves only the first familiar relic on.
  guest_write8(rec(20), 3);
  guest_write8(rec(23), 3);
  game_state_model_refresh(*m);
  EXPECT_EQ(m->active_familiar, 20);
  EXPECT_EQ(guest_read8(rec(20)), 3);
  EXPECT_EQ(guest_read8(rec(23)), 1);
  EXPECT_EQ(m->relics[23].state, 1);
}

TEST_P(model_test, WindowColoursAndOption) {
  const guest_addr w = game_addr(game::window_colours);
  const auto words = [w] {
    std::vector<i32> v;
    for (u32 i = 0; i < 6; ++i) v.push_back(word(w + 4 * i));
    return v;
  };
  const std::vector<std::string> window_runs = {"w0", "w1", "w2"};
  const f32 values[6] = {248.0f, 300.0f, -8.0f, 7.9f, 15.9f, NAN};
  run([&] { set_window_colour(*m, values); });
  EXPECT_EQ(words(), (std::vector<i32>{31, 31, 0, 0, 1, 0}));
  EXPECT_EQ(calls, window_runs);
  calls.clear();
  run([&] { set_window_colour(*m, nullptr); });  // the model's own colours
  EXPECT_EQ(words(), (std::vector<i32>{31, 16, 0, 8, 4, 2}));
  EXPECT_EQ(calls, window_runs);
  calls.clear();

  EXPECT_FALSE(get_game_option());
  run([] { set_game_option(true); });
  EXPECT_EQ(word(game_addr(game::game_option)), 1);
  EXPECT_TRUE(get_game_option());
  run([] { set_game_option(false); });
  EXPECT_EQ(word(game_addr(game::game_option)), 0);
  EXPECT_FALSE(get_game_option());
  EXPECT_EQ(calls, window_runs + window_runs);
}

TEST_P(model_test, TimeAttackRecords) {
  std::vector<time_attack_record> records = {{"stale", "9:99:99", 1}};
  run([&] { load_time_attack_records(records); });
  ASSERT_EQ(records.size(), 27u);
  struct row {
    const char* name;
    const char* time_text;
    i32 time;
  };
  // Ascending times, ties in boss order; then the bosses without a time.
  const bool jp = GetParam();
  const row rows[] = {{jp ? "アシュリン" : "Ashrin", "0:20:00", 2000},
                      {jp ? "ゴルヴァス" : "Gorvath", "1:23:45", 12345},
                      {jp ? "ソーン" : "Thorne", "1:23:45", 12345}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(records[i].name, rows[i].name) << i;
    EXPECT_EQ(records[i].time_text, rows[i].time_text) << i;
    EXPECT_EQ(records[i].time, rows[i].time) << i;
  }
  for (size_t i = std::size(rows); i < records.size(); ++i) {
    EXPECT_EQ(records[i].name, "---------------") << i;
    EXPECT_EQ(records[i].time_text, "0:00:00") << i;
    EXPECT_EQ(records[i].time, 0) << i;
  }
  const std::vector<time_attack_record> copy = copy_time_attack_records(records);
  ASSERT_EQ(copy.size(), records.size());
  EXPECT_EQ(copy[1].name, records[1].name);
}

// The other edition finds its tables through pointer words read from guest
// memory: a word that points nowhere leaves the entries empty.
TEST_P(model_test, TablePointersAreChecked) {
  if (GetParam()) GTEST_SKIP() << "the Japanese edition's tables lie at fixed addresses";
  const edition_addr tables[] = {game::item_table, game::equipment_table, game::relic_table,
                                 game::spell_table, game::boss_table};
  for (const edition_addr& t : tables) guest_write32(t.other, 0xFFFFFF00u);
  game_state_model_init(*m);
  game_state_model_refresh(*m);
  EXPECT_EQ(m->items[12].name, "");
  EXPECT_EQ(m->items[12].category, 0u);
  EXPECT_EQ(m->equipment[6].value_a, 0);
  EXPECT_EQ(m->relics[3].name, "");
  EXPECT_EQ(m->spells[0].mp_cost, 0);
  EXPECT_EQ(m->items[13].count, 2);  // the record is still read
  std::vector<time_attack_record> records;
  load_time_attack_records(records);
  ASSERT_EQ(records.size(), 27u);
  EXPECT_EQ(records[0].name, "");
  EXPECT_EQ(records[0].time, 2000);
}

// The menus share one model, which each pause opening refreshes.
TEST_P(model_test, OneSharedModel) {
  game_state_model& shared = pause_menu_model();
  guest_write32(rec(652), 999);
  run([] { refresh_game_state_model(); });
  EXPECT_EQ(&shared, &pause_menu_model());
  EXPECT_EQ(get_stat_text(shared, stat_gold), "999");
  EXPECT_EQ(shared.items[50].category, model_two_handed);
}

// A language change boots the guest again in the other edition; the model
// decodes its names from the new guest when they are marked stale (as the
// settings screen marks them), and only then.
TEST_P(model_test, NamesAreDecodedAgainAfterALanguageChange) {
  const bool jp = GetParam();
  ASSERT_EQ(m->relics[7].name, jp ? "大鴉の瞳" : "Raven Eye");
  leave_game();
  set_language(jp ? 1 : 0);
  init_game();
  ASSERT_FALSE(mips_faulted());
  text_codes_set_tables(test_tables());
  struct row {
    bool stale;
    bool now_jp;
  } rows[] = {{false, jp}, {true, !jp}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.stale);
    m->names_stale = r.stale;
    game_state_model_refresh(*m);
    EXPECT_EQ(m->relics[7].name, r.now_jp ? "大鴉の瞳" : "Raven Eye");
    EXPECT_EQ(m->relics[7].description, r.now_jp ? "敵の強さが見える。" : "Reveals the enemies' strength!");
    EXPECT_EQ(m->spells[2].name, r.now_jp ? "氷の槍" : "Frost Lance");
    EXPECT_EQ(m->items[12].description, r.now_jp ? "みじかい　けん。" : "A short blade!");
    EXPECT_FALSE(m->names_stale);
  }
}

INSTANTIATE_TEST_SUITE_P(editions, model_test, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "jp" : "other"; });

}  // namespace
