// The terms, the licence lines and the company page from the game tables.
#include "screens/menu_texts.h"

#include <cstdio>

#include "emu/hle/game_tables.h"
#include "klvr/data_file_lines.h"
#include "klvr/log.h"
#include "shell/language_setting.h"

namespace {

constexpr const char* k_terms_tables[] = {"terms_ja", "terms_en", "terms_fr",
                                          "terms_es", "terms_de", "terms_it"};
static_assert(std::size(k_terms_tables) == language_count);
constexpr u32 k_terms_max = 64;

// The texts as read: menu_texts_load (the first one asked for loads them)
// reads every field afresh, and nothing else clears them.
struct menu_texts_state {
  std::vector<menu_paragraph> terms[language_count];
  std::vector<menu_paragraph> licences;
  std::string company_page;
  bool loaded = false;
};

menu_texts_state g_texts;

// The built-in line of the licences list at line number n (1-56), or null
// where the text is the data's.
const char* builtin_licence_line(u32 n) {
  if (n == 2 || n == 4) return " ";
  if (n == 3) return "List of Open Source Software used : ";
  if (n >= 5 && n <= 31 && (n - 5) % 3 == 2) return " ";  // after each name and address
  if (n == 32) return "libogg";
  if (n >= 34 && n <= 44 && n % 2 == 0) return " ";
  if (n == 45) return "libvorbis";
  if (n >= 47 && n <= 55 && n % 2 == 1) return " ";
  return nullptr;
}

i32 licence_style(u32 n) { return n <= 33 || n == 45 || n == 46 ? 1 : 0; }

// The rows of one language, from 0 up to the first missing one.
void read_terms(i32 lang, std::vector<menu_paragraph>& list, data_file_lines& report) {
  list.clear();
  for (u32 k = 0; k < k_terms_max; ++k) {
    const game_table_row* row = game_table_find(k_terms_tables[lang], k);
    if (!row) {
      for (u32 j = k + 1; j < k_terms_max; ++j)
        if (const game_table_row* late = game_table_find(k_terms_tables[lang], j)) {
          report.warning_at(late->file, late->line, "%s %u follows a missing entry %u; left out",
                            k_terms_tables[lang], j, k);
          break;
        }
      break;
    }
    list.push_back({k == 0 ? row->text + "    " : row->text, k == 0 ? 2 : 0});
  }
}

// A language without terms of its own shows the English ones; without
// English ones it shows none, and the terms screen never accepts them.
void load_terms() {
  bool own[language_count] = {};
  data_file_lines report;
  for (i32 lang = 0; lang < language_count; ++lang) {
    read_terms(lang, g_texts.terms[lang], report);
    own[lang] = !g_texts.terms[lang].empty();
  }
  bool any = false;
  for (bool o : own) any |= o;
  if (!any) {
    log_error(
        "no terms in the game tables (terms_ja to terms_it): the terms are not shown and cannot be accepted");
    return;
  }
  for (i32 lang = 0; lang < language_count; ++lang) {
    if (own[lang]) continue;
    if (own[language_english]) {
      g_texts.terms[lang] = g_texts.terms[language_english];
      log_warning("%s: no terms in %s in the game tables; the English ones are shown", k_terms_tables[lang],
                  language_names[lang]);
    } else {
      log_warning(
          "%s: no terms in %s in the game tables, nor in English: the terms are not shown and cannot be "
          "accepted in %s",
          k_terms_tables[lang], language_names[lang], language_names[lang]);
    }
  }
}

void load_licences() {
  g_texts.licences.clear();
  u32 missing = 0;
  data_file_lines report;
  for (u32 n = 1; n <= licence_line_count; ++n) {
    const game_table_row* row = game_table_find("licence_line", n);
    const char* own = builtin_licence_line(n);
    std::string text;
    if (own) {
      text = own;
      if (row && row->text != text && text != " ")
        report.warning_at(row->file, row->line,
                          "licence_line %u is \"%s\", the program's own is \"%s\"; keeping it", n,
                          row->text.c_str(), own);
      else if (row && text == " ")
        report.warning_at(row->file, row->line,
                          "licence_line %u is a blank line of the program's; row ignored", n);
    } else if (row) {
      text = row->text;
    } else {
      text = " ";
      ++missing;
    }
    g_texts.licences.push_back({text, licence_style(n)});
  }
  if (missing) log_warning("licence_line: %u lines missing from the game tables", missing);
}

void ensure_loaded() {
  if (!g_texts.loaded) menu_texts_load();
}

}  // namespace

void menu_texts_load() {
  load_terms();
  load_licences();
  const game_table_row* page = game_table_find("company_page", 0);
  g_texts.company_page = page ? page->text : std::string();
  g_texts.loaded = true;
}

const std::vector<menu_paragraph>& terms_paragraphs(i32 language) {
  static const std::vector<menu_paragraph> none;
  ensure_loaded();
  return language >= 0 && language < language_count ? g_texts.terms[language] : none;
}

const std::vector<menu_paragraph>& licence_lines() {
  ensure_loaded();
  return g_texts.licences;
}

const std::string& company_page_address() {
  ensure_loaded();
  return g_texts.company_page;
}
