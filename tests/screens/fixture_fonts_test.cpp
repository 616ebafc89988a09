// The fixture fonts against every fixture text: each text of a language
// (the game-tables file's text tables, the UI text table with its built-in
// English column, the opening text and credits roll, and the fixture game's
// item, equipment and boss names decoded from its own codes) uses only
// characters that every font of that language has. Japanese is drawn with
// "HeiSei" and the two "Kakou-Title*" fonts, the other languages with
// "EnGothic" and the two "EnGothic-Title*" fonts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/boot.h"
#include "emu/hle/game_tables.h"
#include "overlays/credits/credits.h"
#include "screens/ui_text.h"
#include "shell/language_setting.h"
#include "shell/menu_model/game_state_model.h"
#include "shell/shell_fixture.h"
#include "support/files.h"
#include "support/stdout_capture.h"
#include "text/text_codes.h"

namespace {

const std::string k_data = KLVR_BINARY_DIR "/fixture-data";

// The code points of the chars block of a binary BMFont file (empty when
// the file cannot be read).
std::set<u32> font_codes(const std::string& name) {
  const std::vector<u8> b = test_files::read_file(k_data + "/assets/ui/game/fonts/" + name + ".fnt");
  std::set<u32> codes;
  const auto u32_at = [&](size_t i) {
    return u32(b[i]) | u32(b[i + 1]) << 8 | u32(b[i + 2]) << 16 | u32(b[i + 3]) << 24;
  };
  for (size_t at = 4; at + 5 <= b.size();) {
    const u8 type = b[at];
    const u32 size = u32_at(at + 1);
    at += 5;
    if (at + size > b.size()) return {};
    if (type == 4)
      for (u32 r = 0; r + 20 <= size; r += 20) codes.insert(u32_at(at + r));
    at += size;
  }
  return codes;
}

bool is_ja(i32 language) { return language == 0; }

class fixture_fonts : public shell_data_dir {
 protected:
  static void SetUpTestSuite() {
    for (const char* n : {"HeiSei", "Kakou-TitleNormal", "Kakou-TitleSelected"}) fonts[0][n] = font_codes(n);
    for (const char* n : {"EnGothic", "EnGothic-TitleNormal", "EnGothic-TitleSelected"})
      fonts[1][n] = font_codes(n);
  }

  // Every character of text that a font of the language lacks, reported
  // with where the text came from.
  static void expect_covered(i32 language, const std::string& text, const std::string& where) {
    std::vector<u32> cps;
    utf8_to_codepoints(text.c_str(), cps);
    for (const auto& [name, codes] : fonts[is_ja(language) ? 0 : 1]) {
      ASSERT_FALSE(codes.empty()) << name;
      for (u32 c : cps) {
        if (c == '\n' || c == '\t') continue;
        EXPECT_TRUE(codes.count(c)) << name << " lacks U+" << std::hex << c << " of " << where << ": "
                                    << text;
      }
    }
  }

  static std::map<std::string, std::set<u32>> fonts[2];
};
std::map<std::string, std::set<u32>> fixture_fonts::fonts[2];

TEST_F(fixture_fonts, hold_every_text_of_the_game_tables_and_the_program) {
  ASSERT_TRUE(load_game_tables(k_data + "/assets/tables/game_tables.txt"));
  const char* suffix[6] = {"ja", "en", "fr", "es", "de", "it"};
  struct table {
    std::string name;
    u32 last;
    i32 language;  // -1: drawn in every language
  };
  std::vector<table> tables = {
      {"licence_line", 56, -1}, {"company_page", 0, -1}, {"achievement_text", 34, -1}};
  for (i32 l = 0; l < 6; ++l) {
    tables.push_back({std::string("ui_text_") + suffix[l], 129, l});
    tables.push_back({std::string("terms_") + suffix[l], 63, l});
  }
  size_t rows = 0;
  for (const table& t : tables)
    for (u32 key = 0; key <= t.last; ++key)
      if (const game_table_row* r = game_table_find(t.name, key)) {
        ++rows;
        for (i32 l = 0; l < 6; ++l)
          if (t.language == -1 || t.language == l)
            expect_covered(l, r->text, t.name + " " + std::to_string(key));
      }
  EXPECT_GT(rows, 500u);
  // Shop texts, keyed language * 32 + index.
  for (const char* name :
       {"shop_boss_name", "shop_music_title", "shop_special_item", "shop_special_text", "shop_voice_text"})
    for (u32 key = 0; key < 192; ++key)
      if (const game_table_row* r = game_table_find(name, key))
        expect_covered(static_cast<i32>(key / 32), r->text, std::string(name) + " " + std::to_string(key));

  // The UI text table as the screens see it (the built-in cells too), the
  // opening text and the credits roll.
  ui_text_load();
  init_credits_texts();
  for (i32 l = 0; l < 6; ++l) {
    for (ui_text_id id = 0; id < ui_text_rows; ++id)
      expect_covered(l, ui_text_in(id, l), "UI text " + std::to_string(id) + " " + suffix[l]);
    for (const std::string& s : opening_text_lines(l))
      expect_covered(l, s, std::string("opening ") + suffix[l]);
    for (const std::string& s : credits_roll_lines(l))
      expect_covered(l, s, std::string("credits ") + suffix[l]);
    // The shop's arrows between a stat now and after a purchase: same, up, down.
    expect_covered(l, "\xE2\x86\x92\xE2\x86\x97\xE2\x86\x98", "the shop's stat arrows");
  }
  clear_game_tables();
}

// The fixture game's names and descriptions, decoded from its menu and
// dialogue codes with the data folder's tables in each of the six
// languages (the Japanese edition's and the other edition's five): no code
// is unknown, each text is in the language the boot gave the game, every
// relic and spell has a name and a description of its own, and the fonts
// of the language hold every character.
TEST_F(fixture_fonts, hold_the_fixture_game_names_in_every_language) {
  std::filesystem::create_symlink(k_data + "/assets", data + "/assets");
  install_app_services();
  struct sample {
    const char* item_12;       // a name in the menu code
    const char* equipment_5;   // one with an accented letter where the language has one
    const char* equipment_26;  // the entry for nothing worn on the head
    const char* relic_4;       // a relic name in the dialogue code
    const char* spell_0_text;  // a description in the dialogue code
  };
  const sample samples[6] = {
      {"ショートソード", "レザーアーマー", "なし", "鉄の心臓", "火の玉をはなつ。"},
      {"Short Sword", "Leather Armor", "Empty", "Iron Heart", "Hurls a burst of fire."},
      {"Épée courte", "Armure de cuir", "Vide", "Cœur de fer", "Projette une gerbe de feu."},
      {"Espada corta", "Armadura de cuero", "Vacío", "Corazón de hierro", "Lanza una ráfaga de fuego."},
      {"Kurzschwert", "Lederrüstung", "Leer", "Eisenherz", "Schleudert einen Feuerstoß."},
      {"Spada corta", "Armatura di cuoio", "Vuoto", "Cuore di ferro", "Scaglia una vampata di fuoco."},
  };
  for (i32 language = 0; language < 6; ++language) {
    SCOPED_TRACE(language);
    set_language(language);
    test_output::stdout_capture printed;
    init_game();
    auto m = std::make_unique<game_state_model>();
    game_state_model_init(*m);
    game_state_model_refresh(*m);
    load_time_attack_records();
    const std::vector<time_attack_record> bosses = time_attack_records();
    const std::string log = printed.take();
    EXPECT_EQ(log.find("WARNING: Unknown"), std::string::npos) << log;
    const sample& want = samples[language];
    EXPECT_EQ(m->items[12].name, want.item_12);
    EXPECT_EQ(m->equipment[5].name, want.equipment_5);
    EXPECT_EQ(m->equipment[26].name, want.equipment_26);
    EXPECT_EQ(m->relics[4].name, want.relic_4);
    EXPECT_EQ(m->spells[0].description, want.spell_0_text);
    EXPECT_FALSE(m->equipment[5].description.empty());
    // The entries for nothing held or worn read as the empty hand does.
    for (const model_entry* e : {&m->items[0], &m->equipment[0], &m->equipment[26], &m->equipment[48], &m->equipment[57]}) {
      EXPECT_EQ(e->name, m->items[0].name);
      EXPECT_FALSE(e->description.empty());
    }
    for (const model_entry& e : m->items) {
      expect_covered(language, e.name, "item name");
      expect_covered(language, e.description, "item text");
    }
    for (const model_entry& e : m->equipment) {
      expect_covered(language, e.name, "equipment name");
      expect_covered(language, e.description, "equipment text");
    }
    // Each relic and spell has a name and a description of its own.
    std::set<std::string> relic_names, relic_texts, spell_names, spell_texts;
    for (const model_entry& r : m->relics) relic_names.insert(r.name), relic_texts.insert(r.description);
    for (const model_spell& s : m->spells) spell_names.insert(s.name), spell_texts.insert(s.description);
    EXPECT_EQ(relic_names.size(), std::size(m->relics));
    EXPECT_EQ(relic_texts.size(), std::size(m->relics));
    EXPECT_EQ(spell_names.size(), std::size(m->spells));
    EXPECT_EQ(spell_texts.size(), std::size(m->spells));
    for (const auto* set : {&relic_names, &relic_texts, &spell_names, &spell_texts}) EXPECT_FALSE(set->count(""));
    for (const model_entry& r : m->relics) {
      expect_covered(language, r.name, "relic name");
      expect_covered(language, r.description, "relic text");
    }
    for (const model_spell& s : m->spells) {
      expect_covered(language, s.name, "spell name");
      expect_covered(language, s.command, "spell command");
      expect_covered(language, s.description, "spell text");
    }
    ASSERT_FALSE(bosses.empty());
    for (const time_attack_record& b : bosses) expect_covered(language, b.name, "boss name");
    leave_game();
  }
  set_language(-1);
  text_codes_set_tables(text_codes_empty_tables());
}

}  // namespace
