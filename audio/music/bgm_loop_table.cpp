// Loop points of the music files: the program's own rows and the rest from
// the game tables' "bgm_loop" rows.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "audio/music/bgm_stream.h"
#include "emu/hle/game_tables.h"
#include "klvr/data_file_lines.h"
#include "klvr/log.h"

namespace {

struct loop_row {
  const char* suffix;
  double loop_start;
};

// The rows the program knows; the game tables hold the others.
constexpr loop_row k_builtin_rows[] = {
    {"/ps_name.ogg", 0.16108844},  {"/ps_library.ogg", 2.26721088}, {"/ps_credit.ogg", -1.0},
    {"/en/ps_gameover.ogg", -1.0}, {"/jp/ps_gameover.ogg", -1.0},
};

// Sorted by suffix in byte order; read-only while the music plays.
std::vector<std::pair<std::string, double>> g_loop_table;

}  // namespace

void bgm_loop_table_build() {
  g_loop_table.clear();
  for (const loop_row& r : k_builtin_rows) g_loop_table.emplace_back(r.suffix, r.loop_start);
  data_file_lines report;
  for (const game_table_named_row& row : game_table_named_rows("bgm_loop")) {
    const double v = row.values[0];
    bool own = false;
    for (const loop_row& r : k_builtin_rows)
      if (row.key == r.suffix) {
        own = true;
        if (v != r.loop_start)
          report.warning_at(row.file, row.line,
                            "bgm_loop %s is %.8f, the program's own is %.8f; keeping %.8f", row.key.c_str(),
                            v, r.loop_start, r.loop_start);
      }
    if (!own) g_loop_table.emplace_back(row.key, v);
  }
  std::sort(g_loop_table.begin(), g_loop_table.end());
}

bool bgm_loop_lookup(const std::string& suffix, double* loop_start) {
  auto it = std::lower_bound(
      g_loop_table.begin(), g_loop_table.end(), suffix,
      [](const std::pair<std::string, double>& e, const std::string& s) { return e.first < s; });
  if (it == g_loop_table.end() || it->first != suffix) return false;
  if (loop_start) *loop_start = it->second;
  return true;
}

size_t bgm_loop_table_size() { return g_loop_table.size(); }
