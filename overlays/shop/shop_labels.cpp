// The shop and library windows' texts in every language.
#include <algorithm>

#include "emu/hle/game_tables.h"
#include "overlays/shop/shop.h"

namespace {

// One row per language, in the order of the language numbers, because oyaji_labels_for indexes it
// directly. Only the first row fills all seven menu texts; the others have six and end in nullptr,
// so code that walks the menu texts must expect a null.
const oyaji_labels k_labels[] = {
    {{"物品購入", "宝石売却", "戦術指南", "怪物図鑑", "自由会話", "音楽鑑賞", "用は無い"},
     {"ジルコン", "アクアマリン", "ターコイズ", "オニキス", "ガーネット", "オパール", "ダイアモンド"},
     "SOLD OUT",
     {"もっているかず", "すでにもっています", "まだもっていません"},
     "攻撃力",
     "防御力",
     "左",
     "右",
     {"STR", "CON", "INT", "LCK"},
     "GOLD"},
    {{"Buy item", "Sell gem", "Tactics", "Enemy List", "Sound test", "Exit", nullptr},
     {"Zircon", "Aquamarine", "Turquoise", "Onyx", "Garnet", "Opal", "Diamond"},
     "SOLD OUT",
     {"Number", "Equipped", "Not equipped"},
     "ATT",
     "DEF",
     "L",
     "R",
     {"STR", "CON", "INT", "LCK"},
     "GOLD"},
    {{"Acht item", "Vdre item", "Tactiques", "Ennemis", "Test son", "Quitter", nullptr},
     {"Zircon", "Aigue-marine", "Turquoise", "Onyx", "Grenat", "Opale", "Diamant"},
     "STOCK EPUISE",
     {"Nombre", "Equipé", "Non équipé"},
     "ATT",
     "DEF",
     "G",
     "D",
     {"FOR", "CON", "INT", "CHA"},
     "OR"},
    {{"Cmp. obj.", "Vnd. gema", "Tácticas", "Lista enem.", "Prob. son.", "Salir", nullptr},
     {"Circón", "Aguamarina", "Turquesa", "Ónix", "Granate", "Ópalo", "Diamante"},
     "AGOTADO",
     {"Número", "Equipado", "No equipado"},
     "ATQ",
     "DEF",
     "I",
     "D",
     {"FUE", "CON", "INT", "SUE"},
     "ORO"},
    {{"O. kaufen", "Stein vk.", "Taktik", "Feinde", "Audiotest", "Verlassen", nullptr},
     {"Zirkon", "Aquamarin", "Türkis", "Onyx", "Granat", "Opal", "Diamant"},
     "AUSVERKAUFT",
     {"Anzahl", "Ausgerüstet", "N. gerüstet"},
     "ANG",
     "DEF",
     "L",
     "R",
     {"STK", "KON", "INT", "GLK"},
     "GOLD"},
    {{"Compra og.", "Vendi gem.", "Tattiche", "Lista nem.", "Test audio", "Esci", nullptr},
     {"Zircone", "Acquamarina", "Tuchese", "Onice", "Granato", "Opale", "Diamante"},
     "ESAURITO",
     {"Numero", "Equipaggiato", "Non equipag."},
     "ATT",
     "DIF",
     "S",
     "D",
     {"POT", "FIS", "INT", "FOR"},
     "ORO"},
};
// The array takes its size from its rows, so a language added without a row would let the clamped
// index in oyaji_labels_for run past the end.
static_assert(std::size(k_labels) == language_count);

// Text tables keyed by language * 32 + index.
std::string table_text(const char* table, i32 language, i32 index, i32 count) {
  // The index check also keeps languages apart: an index of 32 or more would land on the next
  // language's keys. Language 2, index 5 gives key 69. A value out of range and a row that isn't
  // there both give an empty string.
  if (language < 0 || language >= language_count || index < 0 || index >= count) return {};
  const game_table_row* r = game_table_find(table, static_cast<u32>(language * 32 + index));
  return r ? r->text : std::string();
}

}  // namespace

// A number out of range is clamped, not refused: -1 gives the first row and a number too high the
// last. The reference stays valid because the table is static.
const oyaji_labels& oyaji_labels_for(i32 language) {
  return k_labels[std::clamp(language, 0, language_count - 1)];
}

const i32 oyaji_gem_prices[7] = {150, 800, 1500, 3000, 5000, 8000, 20000};

// The %u and %d texts are printf formats, so a translation must keep the conversion and its type.
// The texts with a question mark take no argument.
constexpr const char* oyaji_enemy_labels[language_count][11] = {
    {"No. %u", "LV%u", "LV?", "HP%d", "HP????", "耐性", "無効", "弱点", "吸収", "Drop Items", "Exp %u"},
    {"No. %u", "LV: %u", "LV: ?", "HP: %d", "HP: ?", "Strong VS.", "Immune", "Weak VS.", "Absorb",
     "Drop Items", "Exp %u"},
    {"N° %u", "NV : %u", "NV : ?", "PV : %d", "PV : ?", "Fort contre", "Immunise", "Faible contre", "Absorbe",
     "Items laissés", "Exp %u"},
    {"N° %u", "NV: %u", "NV: ?", "PS: %d", "PS: ?", "Fuerte contra", "Immune", "Débil contra", "Absorbe",
     "Soltar objetos", "Exp %u"},
    {"Anz %u", "LV: %u", "LV: ?", "HP: %d", "HP: ?", "Stark gegen", "Immun", "Schwach gegen", "Absorbieren",
     "Obj. ablegen", "Erf %u"},
    {"N° %u", "LV: %u", "LV: ?", "PS: %d", "PS: ?", "Potente contro", "Immune", "Debole contro", "Assorbi",
     "Lascia oggetti", "Esp %u"},
};

constexpr const char* oyaji_element_names[language_count][12] = {
    {"聖", "闇", "炎", "雷", "氷", "水", "石", "毒", "呪", "切", "物", "無し"},
    {"HOL", "DRK", "FIR", "THU", "ICE", "H2O", "STN", "PSN", "CUR", "CUT", "HIT", "None"},
    {"FOI", "TEN", "FEU", "FDR", "GLA", "EAU", "ROC", "POI", "MAL", "CPR", "DEG", "Aucun"},
    {"SAG", "OSC", "FUE", "TRU", "HIE", "H2O", "PIE", "VEN", "CUR", "COR", "GOL", "Ninguno"},
    {"HLG", "DKL", "FEU", "DON", "EIS", "H2O", "STN", "GIF", "FLU", "MES", "TRF", "Nichts"},
    {"SAC", "OSC", "FUO", "LAM", "GHI", "H2O", "PIE", "VEL", "CUR", "TAG", "COL", "Nessuno"},
};
// The declarations size these two tables: a language without its row
// would leave that row null.
static_assert(oyaji_enemy_labels[language_count - 1][0] != nullptr);
// Initialisers can only be left out at the end of an array, so testing the first text of the last
// row is enough to find a short table.
static_assert(oyaji_element_names[language_count - 1][0] != nullptr);

// Eleven entries against twelve element names: the last name, the one for none, has no entry. The
// values 5 to 15 each occur once but out of order (index 2 gives 15, index 7 gives 7), so they
// can't be computed from the index.
const u32 oyaji_element_bits[11] = {12, 11, 15, 14, 13, 10, 9, 7, 8, 6, 5};

// Valid indexes are 0 to 28; others give an empty string.
std::string oyaji_boss_name(i32 language, i32 index) {
  return table_text("shop_boss_name", language, index, 29);
}
std::string oyaji_music_title(i32 language, i32 index) {
  return table_text("shop_music_title", language, index, 29);
}

std::string oyaji_special_item(i32 language, i32 index) {
  // A text in the table wins. If there is none, English alone gets a built-in name: index 0 is
  // "Castle Map" and index 3 is "Magic Scroll 3". Other languages return the empty string.
  std::string t = table_text("shop_special_item", language, index, 9);
  // The English names are the program's own.
  if (t.empty() && language == language_english && index >= 0 && index < 9)
    t = index == 0 ? std::string("Castle Map") : "Magic Scroll " + std::to_string(index);
  return t;
}

// Unlike oyaji_special_item, this has no built-in English text, so a missing row stays empty in
// every language.
std::string oyaji_special_text(i32 language, i32 index) {
  return table_text("shop_special_text", language, index, 9);
}

// The language is fixed at 0, so the keys are simply 0 to 8.
std::string oyaji_voice_text(i32 index) { return table_text("shop_voice_text", 0, index, 9); }
