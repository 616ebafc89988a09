#pragma once
// Sound-bank maker: lays VAG sounds out as a ".spk" bank.
//
// Bank: 32-byte header (the sound count n as u32 at +8, the rest 0), n
// sound-table entries of 32 bytes (u32 offset of the sound's VAG header,
// u8 priority at +8, u8 paired at +9, u16 pitch scale at +10, i16 volume
// at +12, u8 loop at +14, the rest 0), then each sound's VAG header and
// blocks at a multiple of 16 bytes. All bank fields little-endian.
#include <string>
#include <vector>

#include "klvr/types.h"

struct spk_sound {
  std::vector<u8> vag;  // 48-byte VAG header, then the blocks
  u8 priority = 0;
  bool paired = false;
  u16 pitch_scale = 0;
  i16 volume = 4096;
  u8 loop = 0;
};

std::vector<u8> spk_make(const std::vector<spk_sound>& sounds);

// A VAG sound (header and blocks) of a sine tone: count samples of
// frequency hz at the given rate and amplitude, looping from sample
// loop_start (-1: no loop; it then ends with an end block).
std::vector<u8> spk_tone_vag(double hz, u32 count, u32 rate, i16 amplitude, long loop_start = -1);

// The samples of such a tone, as spk_tone_vag encodes them.
std::vector<i16> spk_tone_samples(double hz, u32 count, u32 rate, i16 amplitude);

// Parses one sound argument of the command line,
// "FILE[,priority=P][,paired][,scale=S][,volume=V][,loop]": the file
// name and the fields. False for an unknown or bad field.
bool spk_parse_sound_arg(const std::string& arg, std::string& file, spk_sound& sound);
