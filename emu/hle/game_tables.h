#pragma once
// Game tables: the values that come with the game data rather than with
// the program (entry addresses of the replaced library functions, later
// module entries, sound maps, loop points, ...), read from one plain-text
// file, "assets/tables/game_tables.txt" under the data folder.
//
// Format, one row per line:
//   TABLE KEY VALUE [VALUE ...]     # comment
// TABLE is a known table name; KEY and VALUEs are 32-bit numbers, decimal
// (a leading '-' for negative values) or hexadecimal with "0x". A named
// table instead has a word for its KEY (no spaces) and decimal VALUEs that
// may have a fraction ("-1.0", "0.16108844"). '#' starts
// a comment; blank lines are ignored. Each table fixes its key range and
// its count of values. A damaged line (unknown table, bad number, key out
// of range, wrong count, a key given twice) is reported with its file and
// line number and ignored; a row that contradicts a value the program
// knows itself is reported as the file is read, and the program keeps its
// own. A file names its first data_file_lines_named bad lines so, and the
// rest in one count line (klvr/data_file_lines.h).
//
// A text table's row holds one text instead of numbers: the rest of the
// line after the key, with the spaces around it trimmed (it cannot hold a
// '#').
#include <string>
#include <string_view>
#include <vector>

#include "klvr/types.h"

struct game_table_row {
  u32 key;
  std::vector<u32> values;
  std::string text;  // text tables only
  std::string file;
  u32 line;
};

// Reads a file, replacing every row loaded before. A file that is missing
// or holds no row leaves no rows and returns false ("ERROR: " line); one
// that cannot be read too ("WARNING: " line).
bool load_game_tables(const std::string& path);
// The same over text already in memory; file_name is used in messages.
void parse_game_tables(std::string_view text, const std::string& file_name);
void clear_game_tables();

// The row of a table with that key, or nullptr.
const game_table_row* game_table_find(std::string_view table, u32 key);

// A row of a named table.
struct game_table_named_row {
  std::string key;
  std::vector<double> values;
  std::string file;
  u32 line;
};
// Every row of a named table, in the order of the file (empty when none).
const std::vector<game_table_named_row>& game_table_named_rows(std::string_view table);
