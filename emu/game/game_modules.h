#pragma once
// The game's module numbers: the main program and its 180 loadable
// modules, numbered as the overlay table (emu/hle/overlay.cpp) lists them
// and as the game's overlay calls and the hooks name them. Each module is
// named after its file; the magic and weapon modules, which are only ever
// counted from the first of their run, by the first and the last of it.
#include "klvr/types.h"

enum game_module : i32 {
  module_none = -1,  // an empty slot
  module_qor = 0,    // the main program (slot 1)
  module_sel = 1,    // the stage modules (slot 2) from here
  module_st0 = 2,
  module_are = 3,
  module_cat = 4,
  module_cen = 5,
  module_chi = 6,
  module_dai = 7,
  module_dre = 8,
  module_lib = 9,
  module_no0 = 10,
  module_no1 = 11,
  module_no2 = 12,
  module_no3 = 13,
  module_no4 = 14,
  module_np3 = 15,
  module_nz0 = 16,
  module_nz1 = 17,
  module_top = 18,
  module_wrp = 19,
  module_rare = 20,
  module_rcat = 21,
  module_rcen = 22,
  module_rchi = 23,
  module_rdai = 24,
  module_rlib = 25,
  module_rno0 = 26,
  module_rno1 = 27,
  module_rno2 = 28,
  module_rno3 = 29,
  module_rno4 = 30,
  module_rnz0 = 31,
  module_rnz1 = 32,
  module_rtop = 33,
  module_rwrp = 34,
  module_mar = 35,
  module_bo0 = 36,
  module_bo1 = 37,
  module_bo2 = 38,
  module_bo3 = 39,
  module_bo4 = 40,
  module_bo5 = 41,
  module_bo6 = 42,
  module_bo7 = 43,
  module_rbo0 = 44,
  module_rbo1 = 45,
  module_rbo2 = 46,
  module_rbo3 = 47,
  module_rbo4 = 48,
  module_rbo5 = 49,
  module_rbo6 = 50,
  module_rbo7 = 51,
  module_rbo8 = 52,
  module_vyk = 53,  // the player programs (slot 3)
  module_arc_f = 54,
  module_elsin = 55,
  module_tt_000 = 56,  // the magic modules tt_000 to tt_006 (slot 4)
  module_tt_006 = 62,
  module_w0_000 = 63,  // the weapon modules w0_000 to w0_058 (slot 5)
  module_w0_058 = 121,
  module_w1_000 = 122,  // the weapon modules w1_000 to w1_058 (slot 6)
  module_w1_058 = 180,
};

// The overlay slot that holds the stage modules (1 to 52).
inline constexpr u32 stage_slot = 2;

// The boss stages, bo0 to rbo8, one run of module numbers: entering one
// takes no snapshot, and no music played in one is a stage's regular music.
inline constexpr i32 boss_stage_first = module_bo0, boss_stage_last = module_rbo8;
constexpr bool is_boss_stage(i32 module) { return module >= boss_stage_first && module <= boss_stage_last; }
