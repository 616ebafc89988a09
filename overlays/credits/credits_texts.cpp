// The application's opening text (every language) and credits roll (one
// list for the Japanese UI, one for the others). Blank strings are the
// blank lines between paragraphs; the lists end in a count of blank lines
// so that the last paragraph leaves the picture before the game's scroll
// ends.
#include <string>
#include <vector>

#include "klvr/language.h"
#include "overlays/credits/credits.h"

namespace {

// Indexed by language number and empty until init_credits_texts has run.
std::vector<std::string> g_opening[language_count];
std::vector<std::string> g_credits[2];

// The blank lines at a list's end that carry its last paragraph off the
// picture.
void add_blank_lines(std::vector<std::string>& lines, size_t count) { lines.resize(lines.size() + count); }

}  // namespace

// Fills all the lists in one pass. Later calls return at once, so references handed out by the two
// getters stay valid and their contents do not change.
void init_credits_texts() {
  // List 0 is the first to be filled and never ends up empty, so it stands for all of them.
  if (!g_opening[0].empty()) return;
  g_opening[0] = {
      "Long ago, the valley of Umbra lay in quiet night.",
      "",
      "Its people lit their lamps at dusk",
      "and trusted the old watchers on the hills.",
      "",
      "One winter the lamps went out",
      "one by one, and the watchers were gone.",
      "",
      "A castle rose from the mist",
      "where no castle had stood before.",
      "",
      "From its gates came shadows",
      "that fed on the valley's light.",
      "",
      "Only one traveller answered the call.",
      "Bearing a sword older than the castle,",
      "the traveller climbed towards the gates.",
      "",
      "The night was very long.",
      "The road was even longer.",
  };
  // The count also sets the pace, because credits_on_frame spreads the whole list over a fixed
  // number of calls. These 20 lines and 26 blank ones move (248 + 22 * 46) / 5280, about 0.239
  // units per call.
  add_blank_lines(g_opening[0], 26);
  // Differs from list 0 only in its last two lines and in the blank count, so a change to a shared
  // paragraph has to be made in both.
  g_opening[1] = {
      "Long ago, the valley of Umbra lay in quiet night.",
      "",
      "Its people lit their lamps at dusk",
      "and trusted the old watchers on the hills.",
      "",
      "One winter the lamps went out",
      "one by one, and the watchers were gone.",
      "",
      "A castle rose from the mist",
      "where no castle had stood before.",
      "",
      "From its gates came shadows",
      "that fed on the valley's light.",
      "",
      "Only one traveller answered the call.",
      "Bearing a sword older than the castle,",
      "the traveller climbed towards the gates.",
      "",
      "The night was long.",
      "The road was longer.",
  };
  // Makes 45 lines. The last text line has left the top once y reaches -440, after about 2934 of
  // the 5280 calls; the blank lines fill the rest.
  add_blank_lines(g_opening[1], 25);
  g_opening[2] = {
      "Il y a longtemps, la vallée d'Umbra",
      "dormait sous une nuit paisible.",
      "",
      "Ses habitants allumaient leurs lampes au crépuscule",
      "et se fiaient aux vieux veilleurs des collines.",
      "",
      "Un hiver, les lampes s'éteignirent",
      "une à une, et les veilleurs disparurent.",
      "",
      "Un château surgit de la brume",
      "là où aucun château ne s'était jamais dressé.",
      "",
      "De ses portes sortirent des ombres",
      "qui se nourrissaient de la lumière.",
      "",
      "Un seul voyageur répondit à l'appel.",
      "Armé d'une épée plus vieille que le château,",
      "il gravit le chemin vers les portes.",
  };
  // 18 text lines and 41 blank ones make 59, so this text moves faster than the English one, at
  // about 0.293 units per call.
  add_blank_lines(g_opening[2], 41);
  g_opening[3] = {
      "Hace mucho tiempo, el valle de Umbra",
      "descansaba bajo una noche tranquila.",
      "",
      "Sus gentes encendían las lámparas al anochecer",
      "y confiaban en los viejos vigías de las colinas.",
      "",
      "Un invierno las lámparas se apagaron",
      "una a una, y los vigías desaparecieron.",
      "",
      "Un castillo surgió de la niebla",
      "donde nunca antes había existido ninguno.",
      "",
      "De sus puertas salieron sombras",
      "que se alimentaban de la luz del valle.",
      "",
      "Solo un viajero respondió a la llamada.",
      "Con una espada más antigua que el castillo,",
      "subió hacia las puertas.",
  };
  // The same 59 lines as list 2, and so the same speed; a line added above without taking a blank
  // one away would speed up the whole text.
  add_blank_lines(g_opening[3], 41);
  g_opening[4] = {
      "Vor langer Zeit lag das Tal von Umbra",
      "unter einer stillen Nacht.",
      "",
      "Seine Bewohner zündeten in der Dämmerung",
      "ihre Lampen an und vertrauten",
      "den alten Wächtern auf den Hügeln.",
      "",
      "In einem Winter erloschen die Lampen",
      "eine nach der anderen,",
      "und die Wächter verschwanden.",
      "",
      "Eine Burg erhob sich aus dem Nebel,",
      "wo nie zuvor eine Burg gestanden hatte.",
      "",
      "Aus ihren Toren kamen Schatten,",
      "die sich vom Licht des Tals nährten.",
      "",
      "Nur ein Reisender folgte dem Ruf.",
      "Mit einem Schwert, älter als die Burg,",
      "stieg er hinauf zu den Toren.",
  };
  // The longest opening list, with 20 + 44 = 64 lines, is also the fastest: 1656 units in 5280
  // calls, about 0.314 each. Its last text line is gone after about 2194 calls.
  add_blank_lines(g_opening[4], 44);
  g_opening[5] = {
      "Tanto tempo fa, la valle di Umbra",
      "riposava sotto una notte quieta.",
      "",
      "I suoi abitanti accendevano le lanterne al tramonto",
      "e si fidavano delle vecchie sentinelle sulle colline.",
      "",
      "Un inverno le lanterne si spensero",
      "una dopo l'altra, e le sentinelle sparirono.",
      "",
      "Un castello emerse dalla nebbia",
      "dove nessun castello era mai sorto.",
      "",
      "Dalle sue porte uscirono ombre",
      "che si nutrivano della luce della valle.",
      "",
      "Un solo viaggiatore rispose alla chiamata.",
      "Con una spada più antica del castello,",
      "salì verso le porte.",
  };
  // 58 lines in all, which gives 1524 units and about 0.289 per call.
  add_blank_lines(g_opening[5], 40);
  // The two rolls hold the same lines; they differ in the blank lines at
  // the end.
  const std::vector<std::string> roll = {
      "Umbravale KLVR",
      "",
      "Programme",
      "The KLVR core team",
      "",
      "Interpreter",
      "Core engineering",
      "",
      "Graphics",
      "Rendering engineering",
      "",
      "Sound and music",
      "Audio engineering",
      "",
      "Text and overlays",
      "Text engineering",
      "",
      "Menus and screens",
      "Interface engineering",
      "",
      "Input and touch",
      "Controls engineering",
      "",
      "Saves",
      "Storage engineering",
      "",
      "Testing",
      "Quality engineering",
      "",
      "Production",
      "Umbravale production",
      "",
      "Thanks",
      "Everyone who played",
      "",
      "Thank you for playing",
  };
  g_credits[0] = roll;
  // 36 text lines and 69 blank ones make 105. The roll's divisor is 16200, so it moves (248 +
  // 2310) / 16200, about 0.158 units per call.
  add_blank_lines(g_credits[0], 69);
  g_credits[1] = roll;
  // One blank line more than list 0 gives 106 lines and 2580 units over the same 16200 calls, a
  // barely higher speed.
  add_blank_lines(g_credits[1], 70);
}

const std::vector<std::string>& opening_text_lines(i32 language) {
  // Makes the getter usable before credits_install_hooks has run. The caller gets the shared list
  // itself, not a copy.
  init_credits_texts();
  return g_opening[language_or_english(language)];
}

const std::vector<std::string>& credits_roll_lines(i32 language) {
  init_credits_texts();
  // The language is compared as it comes, without language_or_english: any value other than
  // Japanese takes list 1.
  return g_credits[language == language_japanese ? 0 : 1];
}

// Builds the texts while the program's static variables are set up. It has to stay below g_opening
// and g_credits, since variables of one source file are initialised in the order of their
// definitions.
[[maybe_unused]] const bool k_texts_built = (init_credits_texts(), true);
