// Achievements: the rules, the unlock mask and its file, the per-frame
// checks and the four hooks.
#include "shell/achievements/achievements.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/game/game_modules.h"
#include "emu/game/game_records.h"
#include "emu/game/game_rules.h"
#include "emu/hle/game_tables.h"
#include "emu/hle/hooks.h"
#include "klvr/le.h"
#include "klvr/data_file_lines.h"
#include "klvr/log.h"
#include "klvr/safe_read.h"
#include "platform/platform.h"
#include "shell/menu_model/game_state_model.h"
#include "shell/paths.h"
#include "shell/play/play_events.h"
#include "shell/play/spell_shortcuts.h"
#include "shell/player.h"

namespace {

// The words compared are game::achievement_word_N ({}: none).
constexpr achievement_rule k_rules[achievement_rule_count] = {
    {0, module_none, {}, -1, 0, "ACHIEVEMENT: Dorwin defeats Morvath.\n"},
    {1, module_none, game::achievement_word_1, 1, 0, "ACHIEVEMENT: %s defeats Brennik.\n"},
    {2, module_none, game::achievement_word_2, 6, 0, nullptr},
    {3, module_none, game::achievement_word_3, 17, 0, nullptr},
    {4, module_none, {}, -1, 0, nullptr},
    {5, module_none, {}, -1, 0, nullptr},
    {6, module_none, game::achievement_word_6, 29, 0, "ACHIEVEMENT: %s defeats Tzerak and Vumbel.\n"},
    {7, module_none, game::achievement_word_7, 2, 0, nullptr},
    {8, module_none, game::achievement_word_8, 15, 0, nullptr},
    {9, module_none, game::achievement_word_9, 2, 0, nullptr},
    {10, module_none, game::achievement_word_10, 3, 0, nullptr},
    {11, module_none, game::achievement_word_11, 7, 0, nullptr},
    {12, module_none, game::achievement_word_12, 123, 0, nullptr},
    {13, module_none, game::achievement_word_13, 7, 0, nullptr},
    {14, module_none, game::achievement_word_14, 2, 0, nullptr},
    {15, module_none, game::achievement_word_15, 3, 0, nullptr},
    {16, module_none, game::achievement_word_16, 3, 0, nullptr},
    {17, module_none, game::achievement_word_17, 6, 0, nullptr},
    {18, module_none, game::achievement_word_18, 2, 0, nullptr},
    {19, module_none, game::achievement_word_19, 3, 0, nullptr},
    {20, module_none, game::achievement_word_20, 3, 0, nullptr},
    {21, module_none, game::achievement_word_21, 3, 0, nullptr},
    {23, module_none, {}, -1, 0, nullptr},
    {24, module_none, {}, -1, 0, nullptr},
    {25, module_none, {}, -1, 0, nullptr},
    {26, module_none, {}, -1, 0, nullptr},
    {27, module_rcen, game::achievement_word_27, 7, 0, "ACHIEVEMENT: Tavrel defeats Corvell.\n"},
    {28, module_rbo6, game::achievement_word_28, 3, 0, "ACHIEVEMENT: Tavrel defeats Morvath.\n"},
    {29, module_none, {}, -1, 0, nullptr},
    {30, module_none, {}, -1, 0, nullptr},
    {31, module_none, {}, -1, 0, nullptr},
    {32, module_none, {}, -1, 0, nullptr},
    {33, module_none, {}, -1, 0, nullptr},
    {34, module_none, {}, -1, 0, nullptr},
};

// The rules in a vector built once at program start.
const std::vector<achievement_rule> g_rules(std::begin(k_rules), std::end(k_rules));

// The bits of the numbers 0 to 34 (22, which has no rule, among them: it
// is posted as the others, with its empty service id).
constexpr u64 k_known_bits = (u64{1} << achievement_count) - 1;
// Progress bits the per-frame check reads: 0 to 28, of which 22 has no rule.
constexpr u32 k_progress_bits = 0x1FFFFFFFu & ~(1u << 22);

u64 g_mask = 0;
// The file the mask in memory was read from ("" after set_achievement_mask
// and at program start).
std::string g_mask_file;
// The file that was there at the last load but could not be read, or that
// a write found it may not replace (a link, a read-only file): no write
// may replace it.
user_file_hold g_hold("achievements file");
// What the last load found wrong with the file it read, and said: the same
// fault found again (every boot and every play command load the file) is
// not said again.
struct file_faults {
  std::string path;
  u64 size = 8;
  u64 stray_bits = 0;  // bits that belong to no achievement
};
file_faults g_said;

bool unlocked(i32 id) { return (g_mask >> id) & 1u; }

// The rule's text without its newline: the built-in one, else the game
// tables' row.
std::string rule_text(const achievement_rule& r) {
  if (r.text) {
    std::string t = r.text;
    if (!t.empty() && t.back() == '\n') t.pop_back();
    return t;
  }
  const game_table_row* row = game_table_find("achievement_text", static_cast<u32>(r.id));
  return row ? row->text : std::string();
}

// The text with the first "%s" replaced by name and "%%" by '%'; any
// other '%' stays as it is (the texts come with the data and are never
// used as a format).
std::string fill_name(const std::string& text, const char* name) {
  std::string out;
  bool named = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      if (text[i + 1] == 's' && !named) {
        out += name ? name : "";
        named = true;
        ++i;
        continue;
      }
      if (text[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

i32 read_i32(guest_addr a) { return static_cast<i32>(guest_read32(a)); }

bool suspended() {
  const play_host_service* host = installed_play_host_service();
  return host && host->achievements_suspended() != 0;
}

// The four hooks: the state word of the guest object in a0.
int object_hook(i32 id, u16 value) {
  const guest_addr a0 = mips_get_reg(MIPS_A0);
  if (a0 == 0 || !guest_span(a0 + game::object_state, 2)) return 0;
  if (guest_read16(a0 + game::object_state) != value) return 0;
  unlock_achievement(id, true);
  if (id == 0) st0_done_set();
  return 0;
}

}  // namespace

const achievement_rule* find_achievement_rule(i32 id) {
  auto it = std::lower_bound(g_rules.begin(), g_rules.end(), id,
                             [](const achievement_rule& r, i32 v) { return r.id < v; });
  return it != g_rules.end() && it->id == id ? &*it : nullptr;
}

u64 achievement_mask() { return g_mask; }
void set_achievement_mask(u64 mask) {
  g_mask = mask;
  g_mask_file.clear();
}
std::string achievements_file_path() { return get_save_dir() + "klvr_achievements.data"; }

std::string achievement_service_id(i32 n) {
  if (n < 0 || n >= achievement_count || n == 22) return "";
  const game_table_row* row = game_table_find("achievement_id", static_cast<u32>(n));
  return row ? row->text : std::string();
}

std::string achievement_text(i32 n, const char* name) {
  const achievement_rule* r = find_achievement_rule(n);
  return r ? fill_name(rule_text(*r), name) : std::string();
}

void post_achievement(i32 n) { post_achievement_id(achievement_service_id(n).c_str()); }

bool unlock_achievement(i32 id, bool forced) {
  if (id >= 0 && id < 64 && unlocked(id)) return true;
  const achievement_rule* r = find_achievement_rule(id);
  if (!r) {
    log_warning_once("Unknown achievement (%d)", id);
    return false;
  }
  i32 v = 0;
  if (forced) {
    v = r->expected;
  } else if (const guest_addr a = by_edition(r->addr); a != 0) {
    bool ok = false;
    v = static_cast<i32>(guest_read32(a, &ok));
    if (!ok) return false;
  }
  if (v != r->expected) return false;
  if (r->stage != module_none && r->stage != current_stage_module()) return false;
  const std::string text = achievement_text(id, player_character_name());
  if (const play_host_service* host = installed_play_host_service()) host->set_info_text(text.c_str());
  post_achievement(id);
  g_mask |= u64{1} << id;
  // On file at once: a quit, which writes nothing, keeps it too.
  save_achievements();
  return true;
}

void check_achievements(u32 progress, bool forced) {
  if (suspended() || get_player_character() != 0) return;
  u32 bits = progress & static_cast<u32>(~g_mask) & k_progress_bits;
  while (bits != 0) {
    const i32 b = 31 - __builtin_clz(bits);
    unlock_achievement(b, forced);
    bits &= ~(1u << b);
  }
  const u8 flag_b = guest_read8(game_addr(game::flag_byte_b));
  const u8 flag_f = guest_read8(game_addr(game::flag_byte_f));
  const guest_addr p = game_addr(game::player_record);
  const u32 rooms = guest_read32(game_addr(game::room_counter)) * 1000u;
  auto all_relics = [p] {
    for (i32 i = 0; i < model_familiar_count; ++i)
      if (guest_read8(p + game::record_relics + static_cast<u32>(model_first_familiar_relic + i)) == 0)
        return false;
    return true;
  };
  auto all_spells = [] {
    for (i32 n = 1; n <= 8; ++n)
      if (!spell_known(n)) return false;
    return true;
  };
  struct total_check {
    i32 id;
    bool reached;
  };
  const total_check checks[] = {
      {5, flag_b != 0},
      {25, (flag_f & 0x08) != 0},
      {26, (flag_f & 0x80) != 0},
      {29, read_i32(p + game::record_kills) >= 2000},
      {30, read_i32(p + game::record_gold) >= 100000},
      {31, all_relics()},
      {32, rooms >= 942000u},
      {33, rooms >= 1889652u},
      {34, all_spells()},
  };
  for (const total_check& c : checks)
    if (!unlocked(c.id) && c.reached) unlock_achievement(c.id, true);
}

void load_achievements() {
  // A reload (every boot and every play command) joins the file's mask to
  // the one in memory when both belong to the same file, so that an unlock
  // the file does not hold yet is never lost; a mask of another file (or
  // of none) is replaced.
  const std::string path = achievements_file_path();
  if (path != g_mask_file) g_mask = 0;
  g_mask_file = path;
  // The unlocks of a file that cannot be read are not known: a write of
  // this run's mask alone would lose them, so the file is left as it is.
  const user_file file = g_hold.read(path, 8, "the unlocks it holds are not shown");
  file_faults found;
  if (file.state == user_file_state::read) {
    u64 stored = 0;
    for (size_t i = 0; i < file.bytes.size(); ++i) stored |= u64{file.bytes[i]} << (8 * i);
    found = {path, file.size, stored & ~k_known_bits};
    const bool same_file = g_said.path == path;
    // The mask is 8 bytes; a shorter file fills its low bytes.
    if (found.size != 8 && !(same_file && g_said.size == found.size))
      log_warning("the achievements file \"%s\" is %llu bytes, not 8: %s", path.c_str(),
                  static_cast<unsigned long long>(file.size),
                  file.size < 8 ? "its bytes are read as the low bytes of the mask" : "its first 8 bytes are read");
    if (found.stray_bits != 0 && !(same_file && g_said.stray_bits == found.stray_bits))
      log_warning("achievements file: bits 0x%llX belong to no achievement; dropped",
                  static_cast<unsigned long long>(found.stray_bits));
    g_mask |= stored & k_known_bits;
  }
  g_said = found;
  data_file_lines report;
  for (const achievement_rule& r : g_rules)
    if (r.text)
      if (const game_table_row* row = game_table_find("achievement_text", static_cast<u32>(r.id)))
        if (row->text + "\n" != r.text)
          report.warning_at(row->file, row->line,
                            "achievement_text %d differs from the program's own; keeping it", r.id);
  for (i32 n = 0; n < achievement_count; ++n)
    if (unlocked(n)) post_achievement(n);
}

bool save_achievements() {
  u8 bytes[8];
  klvr::store_le32(bytes, static_cast<u32>(g_mask));
  klvr::store_le32(bytes + 4, static_cast<u32>(g_mask >> 32));
  const std::string path = achievements_file_path();
  return g_hold.write(path, bytes, sizeof bytes);
}

void term_achievements() { save_achievements(); }

int hook_achievement_0() { return object_hook(0, 6); }
int hook_achievement_23() { return object_hook(23, 19); }
int hook_achievement_24() { return object_hook(24, 12); }
int hook_achievement_4() { return object_hook(4, 8); }

void install_achievement_hooks() {
  mips_add_hook(game_addr(game::achievement_hook_0), hook_achievement_0, module_st0);
  mips_add_hook(game_addr(game::achievement_hook_23), hook_achievement_23, module_no3);
  mips_add_hook(game_addr(game::achievement_hook_24), hook_achievement_24, module_cen);
  mips_add_hook(game_addr(game::achievement_hook_4), hook_achievement_4, module_bo2);
}
