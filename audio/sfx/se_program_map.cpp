// The sound-program map, from the game tables.
#include "audio/sfx/se_program_map.h"

#include <algorithm>
#include <cstdio>

#include "emu/hle/game_tables.h"
#include "klvr/data_file_lines.h"
#include "klvr/log.h"

// Builds a sorted table that turns a bank key plus a (program, tone) pair into a sound index, and
// answers lookups in it. The table must be built before the first lookup. A rebuild replaces the
// vector's contents, so pointers from se_program_find do not outlast it.
std::vector<se_program_record> se_program_map;

void se_program_map_build() {
  se_program_map.clear();
  data_file_lines report;
  for (u32 n = 0; n < SE_PROGRAM_MAP_RECORDS; ++n) {
    const game_table_row* row = game_table_find("se_program_map", n);
    // A missing row, or one without both key words, is passed over without a report.
    if (!row || row->values.size() < 2) continue;
    se_program_record record{(static_cast<u64>(row->values[0]) << 32) | row->values[1], {}};
    bool ok = record.key != 0;
    for (size_t k = 2; ok && k < row->values.size(); ++k) {
      const u32 pair = row->values[k];
      ok = pair <= 0xFFFF && (pair >> 8) != 0xFF;
      record.pairs.push_back(static_cast<u8>(pair >> 8));
      record.pairs.push_back(static_cast<u8>(pair));
    }
    if (ok)
      ok = std::none_of(se_program_map.begin(), se_program_map.end(),
                        [&](const se_program_record& r) { return r.key == record.key; });
    if (!ok) {
      report.warning_at(row->file, row->line,
                        "se_program_map %u refused (a zero or repeated key, or a bad pair)", n);
      continue;
    }
    record.pairs.push_back(0xFF);
    se_program_map.push_back(std::move(record));
  }
  // The binary search in se_program_find relies on this order.
  std::sort(se_program_map.begin(), se_program_map.end(),
            [](const se_program_record& a, const se_program_record& b) { return a.key < b.key; });
}

const se_program_record* se_program_find(se_bank_key key) {
  auto it = std::lower_bound(se_program_map.begin(), se_program_map.end(), key,
                             [](const se_program_record& r, se_bank_key k) { return r.key < k; });
  return it != se_program_map.end() && it->key == key ? &*it : nullptr;
}

i32 se_program_index(const se_program_record& record, i32 program, i32 tone) {
  const std::vector<u8>& p = record.pairs;
  i32 index = 0;
  // The index counts pairs, not bytes: in 0, 0, 0, 1, 1, 0, 0xFF the pair (1, 0) is found at byte
  // 4 and gives 2.
  for (size_t i = 0; i + 1 < p.size() && p[i] != 0xFF; i += 2, ++index)
    if (p[i] == program && p[i + 1] == tone) return index;
  return -1;
}
