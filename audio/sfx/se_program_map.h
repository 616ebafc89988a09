#pragma once
// The sound-program map: the game asks for a (program, tone) of the bank in
// a slot; the map turns it into the index of a sound in that bank. One
// record per bank name, its (program, tone) byte pairs in sound order,
// ended by a program byte 0xFF. The records come from the game tables
// ("se_program_map N HI LO PAIR...": the bank key's high and low words, then
// (program << 8) | tone per sound) and are read at each boot.
#include <vector>

#include "audio/sfx/se_container.h"
#include "klvr/types.h"

inline constexpr u32 SE_PROGRAM_MAP_RECORDS = 56;

struct se_program_record {
  se_bank_key key;
  std::vector<u8> pairs;  // program, tone, ..., 0xFF
};

// Sorted by key ascending.
extern std::vector<se_program_record> se_program_map;

// Rebuilds the map from the game tables read last. A row whose key is 0 or
// given before, or with a pair word above 0xFFFF or of program 0xFF, is
// reported ("WARNING: ") and left out.
void se_program_map_build();
// The record of a bank key (binary search), or null.
const se_program_record* se_program_find(se_bank_key key);
// The sound index of (program, tone) in a record, or -1.
i32 se_program_index(const se_program_record& record, i32 program, i32 tone);
