// Reader of the game-tables file.
#include "emu/hle/game_tables.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "emu/hle/overlay.h"
#include "emu/hle/syscalls.h"
#include "klvr/data_file_lines.h"
#include "klvr/game_file.h"
#include "klvr/log.h"
#include "klvr/scoped_value.h"

namespace {

struct table_schema {
  const char* name;
  u32 key_min, key_max;
  u32 values_min, values_max;
  // The values the program knows itself for a key (false: none), which a
  // row must not contradict.
  bool (*builtin)(u32 key, u32 values[2]);
  // A text table: one text, the rest of the line after the key.
  bool text = false;
};

bool builtin_syscall(u32 key, u32 values[2]) {
  const syscall_entry& e = syscall_row(key);
  if (!e.entry.jp && !e.entry.other) return false;
  values[0] = e.entry.jp;
  values[1] = e.entry.other;
  return true;
}

bool builtin_overlay_entry(u32 key, u32 values[2]) {
  const overlay_entry& e = overlay_table[key];
  if (!e.entry.jp && !e.entry.other) return false;
  values[0] = e.entry.jp;
  values[1] = e.entry.other;
  return true;
}

// Every table the program reads. syscall N JP OTHER: entry addresses of
// system call N in the Japanese and the other edition's main program
// (0: none). overlay_entry N JP OTHER: entry functions of module N in the
// two editions (0: none).
// se_program_map N HI LO PAIR...: record N of the
// sound-effect program map, the bank key's high and low words, then one
// (program << 8) | tone word per sound of the bank (the sound reader checks
// them).
// The text-code tables of the game's encodings (read by the text layer):
// uv_code CODE JP OTHER: the code point of menu code CODE in each edition
// (-1: none); dialogue_class BYTE CLASS: the class of a first dialogue byte
// of the other edition; tessaly_code BYTE CP: the character of a
// single-byte dialogue code; glyph_substitution N SOURCE REPLACEMENT: entry
// N of the substitution list (-1: the fonts have no glyph).
constexpr table_schema k_schemas[] = {
    {"syscall", 1, 240, 2, 2, builtin_syscall},
    {"overlay_entry", 0, 180, 2, 2, builtin_overlay_entry},
    {"uv_code", 0, 255, 2, 2, nullptr},
    {"dialogue_class", 0, 255, 1, 1, nullptr},
    {"tessaly_code", 0, 255, 1, 1, nullptr},
    {"glyph_substitution", 0, 87, 2, 2, nullptr},
    {"achievement_id", 0, 34, 1, 1, nullptr, true},
    {"achievement_text", 0, 34, 1, 1, nullptr, true},
    {"se_program_map", 0, 55, 2, 2 + 256, nullptr},
    // The shop and library windows' texts, key language * 32 + index.
    {"shop_boss_name", 0, 191, 1, 1, nullptr, true},
    {"shop_music_title", 0, 191, 1, 1, nullptr, true},
    {"shop_special_item", 0, 191, 1, 1, nullptr, true},
    {"shop_special_text", 0, 191, 1, 1, nullptr, true},
    {"shop_voice_text", 0, 191, 1, 1, nullptr, true},
    // The texts of the menu screens (read by the screens): ui_text_LANG ROW
    // TEXT, a cell of the UI text table; terms_LANG N TEXT, entry N of the
    // terms of use; licence_line N TEXT, line N (1-56) of the licences
    // list; company_page 0 ADDRESS, the company-information web page.
    {"ui_text_ja", 0, 129, 1, 1, nullptr, true},
    {"ui_text_en", 0, 129, 1, 1, nullptr, true},
    {"ui_text_fr", 0, 129, 1, 1, nullptr, true},
    {"ui_text_es", 0, 129, 1, 1, nullptr, true},
    {"ui_text_de", 0, 129, 1, 1, nullptr, true},
    {"ui_text_it", 0, 129, 1, 1, nullptr, true},
    {"terms_ja", 0, 63, 1, 1, nullptr, true},
    {"terms_en", 0, 63, 1, 1, nullptr, true},
    {"terms_fr", 0, 63, 1, 1, nullptr, true},
    {"terms_es", 0, 63, 1, 1, nullptr, true},
    {"terms_de", 0, 63, 1, 1, nullptr, true},
    {"terms_it", 0, 63, 1, 1, nullptr, true},
    {"licence_line", 1, 56, 1, 1, nullptr, true},
    {"company_page", 0, 0, 1, 1, nullptr, true},
    // area_name LANG*80+SLOT TEXT: the area names of the save slots, 80
    // slots per language (read by the shell).
    {"area_name", 0, 479, 1, 1, nullptr, true},
};

// Tables keyed by a word, with decimal values. bgm_loop SUFFIX SECONDS:
// the loop start of a music file ("/name.ogg", "/en/name.ogg"), -1 for a
// file that does not loop.
struct named_schema {
  const char* name;
  u32 values_min, values_max;
};
constexpr named_schema k_named_schemas[] = {
    {"bgm_loop", 1, 1},
};

constexpr size_t k_max_file_size = 16u << 20;

std::map<std::string, std::map<u32, game_table_row>, std::less<>> g_tables;
std::map<std::string, std::vector<game_table_named_row>, std::less<>> g_named_tables;

const named_schema* find_named_schema(std::string_view name) {
  for (const named_schema& s : k_named_schemas)
    if (name == s.name) return &s;
  return nullptr;
}

bool parse_real(std::string_view t, double& out) {
  if (t.empty()) return false;
  const char* end = t.data() + t.size();
  auto [p, ec] = std::from_chars(t.data(), end, out, std::chars_format::fixed);
  return ec == std::errc() && p == end && std::isfinite(out);
}

const table_schema* find_schema(std::string_view name) {
  for (const table_schema& s : k_schemas)
    if (name == s.name) return &s;
  return nullptr;
}

bool parse_number(std::string_view t, u32& out) {
  if (t.empty()) return false;
  bool neg = false;
  u64 v = 0;
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    t.remove_prefix(2);
    if (t.size() > 8) return false;
    for (char c : t) {
      u32 d;
      if (c >= '0' && c <= '9')
        d = static_cast<u32>(c - '0');
      else if (c >= 'a' && c <= 'f')
        d = static_cast<u32>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        d = static_cast<u32>(c - 'A' + 10);
      else
        return false;
      v = v * 16 + d;
    }
    out = static_cast<u32>(v);
    return true;
  }
  if (t[0] == '-') {
    neg = true;
    t.remove_prefix(1);
    if (t.empty()) return false;
  }
  if (t.size() > 10) return false;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<u32>(c - '0');
  }
  if (neg ? v > 0x80000000ull : v > 0xFFFFFFFFull) return false;
  out = neg ? static_cast<u32>(0u - static_cast<u32>(v)) : static_cast<u32>(v);
  return true;
}

// The pass over the file being read, which reports its bad lines.
data_file_lines* g_report = nullptr;

void damaged(const std::string& file, u32 line, const char* why) {
  g_report->warning_at(file, line, "%s; line ignored", why);
}

void parse_named(const named_schema& schema, const std::vector<std::string_view>& fields,
                 const std::string& file, u32 line) {
  if (fields.size() < 2) return damaged(file, line, "no key");
  const size_t n = fields.size() - 2;
  if (n < schema.values_min || n > schema.values_max) return damaged(file, line, "wrong count of values");
  game_table_named_row row{std::string(fields[1]), {}, file, line};
  for (size_t k = 2; k < fields.size(); ++k) {
    double v;
    if (!parse_real(fields[k], v)) return damaged(file, line, "bad number");
    row.values.push_back(v);
  }
  auto& table = g_named_tables[schema.name];
  for (const game_table_named_row& r : table)
    if (r.key == row.key) {
      char why[96];
      std::snprintf(why, sizeof why, "key given before at line %u", r.line);
      return damaged(file, line, why);
    }
  table.push_back(std::move(row));
}

void add_row(const table_schema& schema, game_table_row&& row);

void parse_line(std::string_view s, const std::string& file, u32 line) {
  if (auto hash = s.find('#'); hash != std::string_view::npos) s = s.substr(0, hash);
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    size_t b = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
    if (i > b) fields.push_back(s.substr(b, i - b));
  }
  if (fields.empty()) return;
  if (const named_schema* named = find_named_schema(fields[0]))
    return parse_named(*named, fields, file, line);
  const table_schema* schema = find_schema(fields[0]);
  if (!schema) return damaged(file, line, "unknown table");
  if (fields.size() < 2) return damaged(file, line, "no key");
  u32 key;
  if (!parse_number(fields[1], key)) return damaged(file, line, "bad key");
  if (key < schema->key_min || key > schema->key_max) return damaged(file, line, "key out of range");
  game_table_row row{key, {}, {}, file, line};
  if (schema->text) {
    if (fields.size() < 3) return damaged(file, line, "no text");
    // From the first character of the text's first field to the end of
    // its last one.
    const char* b = fields[2].data();
    const char* e = fields.back().data() + fields.back().size();
    row.text.assign(b, static_cast<size_t>(e - b));
    return add_row(*schema, std::move(row));
  }
  const size_t n = fields.size() - 2;
  if (n < schema->values_min || n > schema->values_max) return damaged(file, line, "wrong count of values");
  for (size_t k = 2; k < fields.size(); ++k) {
    u32 v;
    if (!parse_number(fields[k], v)) return damaged(file, line, "bad number");
    row.values.push_back(v);
  }
  add_row(*schema, std::move(row));
}

void add_row(const table_schema& schema_ref, game_table_row&& row) {
  const table_schema* schema = &schema_ref;
  const std::string& file = row.file;
  const u32 line = row.line;
  const u32 key = row.key;
  auto& table = g_tables[schema->name];
  if (auto it = table.find(key); it != table.end()) {
    char why[96];
    std::snprintf(why, sizeof why, "key %u given before at line %u", key, it->second.line);
    return damaged(file, line, why);
  }
  // A row that contradicts what the program knows is reported now, when
  // the file is read, whether or not the value is ever looked up; the
  // program keeps its own.
  u32 own[2];
  if (schema->builtin && schema->builtin(key, own))
    for (size_t k = 0; k < row.values.size() && k < 2; ++k)
      if (row.values[k] != own[k])
        g_report->warning_at(file, line,
                             "%s %u value %zu is 0x%08X, the program's own is 0x%08X; "
                             "keeping 0x%08X",
                             schema->name, key, k + 1, row.values[k], own[k], own[k]);
  table.emplace(key, std::move(row));
}

}  // namespace

void clear_game_tables() {
  g_tables.clear();
  g_named_tables.clear();
}

void parse_game_tables(std::string_view text, const std::string& file_name) {
  data_file_read_again(file_name);
  data_file_lines report;
  const klvr::scoped_value pass(g_report, &report);
  u32 line = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    ++line;
    parse_line(text.substr(pos, nl - pos), file_name, line);
    pos = nl + 1;
  }
}

bool load_game_tables(const std::string& path) {
  clear_game_tables();
  FILE* f = open_game_file(path);
  if (!f) {
    // The boot needs the entry addresses the file gives: without them the
    // game's program ends at its first call of one.
    log_error("game tables \"%s\" not found", path.c_str());
    return false;
  }
  std::string text;
  char buf[65536];
  size_t n;
  bool ok = true;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (text.size() + n > k_max_file_size) {
      ok = false;
      break;
    }
    text.append(buf, n);
  }
  ok = ok && !std::ferror(f);
  std::fclose(f);
  if (!ok) {
    log_warning("game tables \"%s\" could not be read", path.c_str());
    return false;
  }
  parse_game_tables(text, path);
  if (g_tables.empty() && g_named_tables.empty()) {
    log_error("game tables \"%s\" hold no rows", path.c_str());
    return false;
  }
  return true;
}

const game_table_row* game_table_find(std::string_view table, u32 key) {
  auto t = g_tables.find(table);
  if (t == g_tables.end()) return nullptr;
  auto r = t->second.find(key);
  return r == t->second.end() ? nullptr : &r->second;
}

const std::vector<game_table_named_row>& game_table_named_rows(std::string_view table) {
  static const std::vector<game_table_named_row> none;
  auto t = g_named_tables.find(table);
  return t == g_named_tables.end() ? none : t->second;
}
