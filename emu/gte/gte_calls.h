/*
 * A system-call number reaches its handler through a table built at compile time, which pairs the
 * functions of gte_call with the constants of gte_call_no. gte_library_call tests the number
 * against the first and last call, subtracts the first and runs the handler in that row, without a
 * search. The handlers in gte_light.cpp also pass their constant to arg_check, and they work on
 * the one register block that gte::state() returns, so the result of a call can depend on set-up
 * calls made before it. The assertions at the end stop the build when rows and numbers fall out of
 * step.
 */
#pragma once
// The geometry library's system calls 99 to 163, one handler each, named
// after the console library's function. A handler reads its arguments from
// the guest registers and the guest stack (emu/hle/syscall_args.h), writes
// v0 itself where the function has a result, and returns 0: it never
// yields. A call with a guest pointer that leaves guest memory logs one
// warning and does nothing.
#include "klvr/types.h"

namespace gte_call {
// gte_matrix.cpp: matrix set-up and products, rotation matrices, the
// rotation and translation registers.
u32 ApplyRotMatrix();      // 99
u32 ScaleMatrix();         // 100
u32 CompMatrix();          // 101
// The numbers jump from 101 to 124 here because the declarations are grouped by source file; only
// the enum and the table follow number order.
u32 SetMulMatrix();        // 124
u32 InitRotMatrixZ();      // 125
u32 RotMatrixX();          // 126
u32 RotMatrixY();          // 127
u32 RotMatrixZ();          // 128
u32 RotMatrix();           // 129
u32 RotMatrixYXZ();        // 130
u32 SetRotMatrix();        // 131
u32 TransMatrix();         // 132
u32 SetTransMatrix();      // 133
u32 gte_SetTransVector();  // 134

// gte_transform.cpp: transforms and perspective projection (RotTrans*,
// RotAverage*, gte_rtps, gte_rtpt), back-face tests, depth averaging, the
// screen set-up and the register loads and stores gte_ld* and _gte_st*.
u32 NormalClip();         // 103
u32 RotTrans();           // 104
u32 RotTransPers();       // 105
u32 RotTransPers3();      // 106
u32 RotTransPers4();      // 107
u32 RotAverage3();        // 108
u32 RotAverage4();        // 109
u32 RotAverageNclip3();   // 110
u32 RotAverageNclip4();   // 111
u32 gte_command_dummy();  // 118
u32 SetGeomScreen();      // 120
u32 SetGeomOffset();      // 121
u32 gte_ldv0();           // 135
u32 gte_ldv1();           // 136
u32 gte_ldv2();           // 137
u32 gte_ldv3c();          // 138
u32 gte_ldtrx();          // 139
u32 gte_ldtry();          // 140
u32 gte_ldtrz();          // 141
u32 gte_ldtr();           // 142
u32 gte_rtps();           // 143
u32 gte_rtpt();           // 144
u32 _gte_stsxy();         // 145
u32 _gte_stsxy3_gt4();    // 146
u32 _gte_stsxy3();        // 147
u32 _gte_stszotz();       // 148
u32 _gte_stotz();         // 149
u32 _gte_stopz();         // 150
u32 gte_nclip();          // 154
u32 gte_avsz3();          // 155
u32 gte_avsz4();          // 156
u32 gte_far_sz();         // 157
u32 gte_ldv01c();         // 158
u32 _gte_stsxy01c();      // 159

// gte_light.cpp: lights and colours.
u32 NormalColorDpq();  // 102
// This call, SetFogNear and gte_dpcs return 0 without reading an argument or writing a register.
// They still need their rows, since the table is indexed by position. As gte_dpcs leaves RGB0
// alone, a gte_strgb after it stores the colour that was there before.
u32 SetFarColor();     // 122
u32 SetFogNear();      // 123
u32 gte_dpcs();        // 151
u32 gte_strgb();       // 152
// Loads RGB0 only; RGB1 and RGB2 keep their colours until NormalColorCol writes them.
u32 gte_ldrgb();       // 153
// Fills LR from the 3 x 3 part of a MATRIX and leaves its translation out. lit_colour reloads LR
// on every NormalColorCol, so a change takes effect from the next call.
u32 SetColorMatrix();  // 160
// Fills L, which light_of multiplies with the normal. Each product is divided by 4096 before it is
// summed, so an element of 4096 and a normal component of 2048 add 2048.
u32 SetLightMatrix();  // 161
// Takes plain integers and no pointer, so there is no arg_check. An argument of 128 is stored as
// 4096, which is 1.0 in 4.12: with no light, an input channel of 200 then comes out as 200.
u32 SetBackColor();    // 162
// The pointers are checked before the first write, so a rejected call leaves the registers as they
// were. RGB0 first receives the whole input word and then its three colour bytes are replaced,
// which is how the input's code byte reaches out. FLAG is read, added to and written back, so
// earlier bits stay set. A factor of 8192 (2.0) on a channel of 200 gives 400, which is clamped to
// 255 and sets gte_flag_channel.
u32 NormalColorCol();  // 163

// gte_math.cpp: square roots, ratan2, VectorNormalS, rcos and rsin and
// the trigonometric tables of InitGeom.
u32 SquareRoot0();    // 112
u32 SquareRoot12();   // 113
u32 ratan2();         // 114
u32 VectorNormalS();  // 115
u32 rcos();           // 116
u32 rsin();           // 117
// cos_of and sin_of read their tables from guest RAM, so an angle looked up before this call gets
// whatever that memory holds.
u32 InitGeom();       // 119

}  // namespace gte_call

// The call numbers by name: gte_call_no::RotTrans is 104.
namespace gte_call_no {
// The constants have a namespace of their own because they share their names with the functions in
// gte_call. The enum is unscoped, so a constant converts to u32 without a cast.
enum : u32 {
  ApplyRotMatrix = 99,
  ScaleMatrix = 100,
  CompMatrix = 101,
  NormalColorDpq = 102,
  NormalClip = 103,
  RotTrans = 104,
  RotTransPers = 105,
  RotTransPers3 = 106,
  RotTransPers4 = 107,
  RotAverage3 = 108,
  RotAverage4 = 109,
  RotAverageNclip3 = 110,
  RotAverageNclip4 = 111,
  SquareRoot0 = 112,
  SquareRoot12 = 113,
  ratan2 = 114,
  VectorNormalS = 115,
  rcos = 116,
  rsin = 117,
  gte_command_dummy = 118,
  InitGeom = 119,
  SetGeomScreen = 120,
  SetGeomOffset = 121,
  SetFarColor = 122,
  SetFogNear = 123,
  SetMulMatrix = 124,
  InitRotMatrixZ = 125,
  RotMatrixX = 126,
  RotMatrixY = 127,
  RotMatrixZ = 128,
  RotMatrix = 129,
  RotMatrixYXZ = 130,
  SetRotMatrix = 131,
  TransMatrix = 132,
  SetTransMatrix = 133,
  gte_SetTransVector = 134,
  gte_ldv0 = 135,
  gte_ldv1 = 136,
  gte_ldv2 = 137,
  gte_ldv3c = 138,
  gte_ldtrx = 139,
  gte_ldtry = 140,
  gte_ldtrz = 141,
  gte_ldtr = 142,
  gte_rtps = 143,
  gte_rtpt = 144,
  _gte_stsxy = 145,
  _gte_stsxy3_gt4 = 146,
  _gte_stsxy3 = 147,
  _gte_stszotz = 148,
  _gte_stotz = 149,
  _gte_stopz = 150,
  gte_dpcs = 151,
  gte_strgb = 152,
  gte_ldrgb = 153,
  gte_nclip = 154,
  gte_avsz3 = 155,
  gte_avsz4 = 156,
  gte_far_sz = 157,
  gte_ldv01c = 158,
  _gte_stsxy01c = 159,
  SetColorMatrix = 160,
  SetLightMatrix = 161,
  SetBackColor = 162,
  NormalColorCol = 163,
};
}  // namespace gte_call_no

using gte_handler = u32 (*)();

// Dispatch goes by row position and uses only the handler; the number is there for the
// compile-time order check.
struct gte_call_entry {
  u32 number;  // the SYSCALL code
  gte_handler handler;
};

// Also the offset of the table: call 104 is row 5. A lower number must be rejected before the
// subtraction, because 98 - 99 wraps to 4294967295 in u32.
inline constexpr u32 gte_first_call = 99;
// Inclusive, so the table has 163 - 99 + 1 = 65 rows. A call added at the end needs its row and a
// new value here together.
inline constexpr u32 gte_last_call = 163;

// Every geometry call in number order, 99 to 163.
inline constexpr gte_call_entry gte_call_handlers[] = {
    {gte_call_no::ApplyRotMatrix, gte_call::ApplyRotMatrix},
    {gte_call_no::ScaleMatrix, gte_call::ScaleMatrix},
    {gte_call_no::CompMatrix, gte_call::CompMatrix},
    {gte_call_no::NormalColorDpq, gte_call::NormalColorDpq},
    {gte_call_no::NormalClip, gte_call::NormalClip},
    {gte_call_no::RotTrans, gte_call::RotTrans},
    {gte_call_no::RotTransPers, gte_call::RotTransPers},
    {gte_call_no::RotTransPers3, gte_call::RotTransPers3},
    {gte_call_no::RotTransPers4, gte_call::RotTransPers4},
    {gte_call_no::RotAverage3, gte_call::RotAverage3},
    {gte_call_no::RotAverage4, gte_call::RotAverage4},
    {gte_call_no::RotAverageNclip3, gte_call::RotAverageNclip3},
    {gte_call_no::RotAverageNclip4, gte_call::RotAverageNclip4},
    {gte_call_no::SquareRoot0, gte_call::SquareRoot0},
    {gte_call_no::SquareRoot12, gte_call::SquareRoot12},
    {gte_call_no::ratan2, gte_call::ratan2},
    {gte_call_no::VectorNormalS, gte_call::VectorNormalS},
    {gte_call_no::rcos, gte_call::rcos},
    {gte_call_no::rsin, gte_call::rsin},
    {gte_call_no::gte_command_dummy, gte_call::gte_command_dummy},
    {gte_call_no::InitGeom, gte_call::InitGeom},
    {gte_call_no::SetGeomScreen, gte_call::SetGeomScreen},
    {gte_call_no::SetGeomOffset, gte_call::SetGeomOffset},
    {gte_call_no::SetFarColor, gte_call::SetFarColor},
    {gte_call_no::SetFogNear, gte_call::SetFogNear},
    {gte_call_no::SetMulMatrix, gte_call::SetMulMatrix},
    {gte_call_no::InitRotMatrixZ, gte_call::InitRotMatrixZ},
    {gte_call_no::RotMatrixX, gte_call::RotMatrixX},
    {gte_call_no::RotMatrixY, gte_call::RotMatrixY},
    {gte_call_no::RotMatrixZ, gte_call::RotMatrixZ},
    {gte_call_no::RotMatrix, gte_call::RotMatrix},
    {gte_call_no::RotMatrixYXZ, gte_call::RotMatrixYXZ},
    {gte_call_no::SetRotMatrix, gte_call::SetRotMatrix},
    {gte_call_no::TransMatrix, gte_call::TransMatrix},
    {gte_call_no::SetTransMatrix, gte_call::SetTransMatrix},
    {gte_call_no::gte_SetTransVector, gte_call::gte_SetTransVector},
    {gte_call_no::gte_ldv0, gte_call::gte_ldv0},
    {gte_call_no::gte_ldv1, gte_call::gte_ldv1},
    {gte_call_no::gte_ldv2, gte_call::gte_ldv2},
    {gte_call_no::gte_ldv3c, gte_call::gte_ldv3c},
    {gte_call_no::gte_ldtrx, gte_call::gte_ldtrx},
    {gte_call_no::gte_ldtry, gte_call::gte_ldtry},
    {gte_call_no::gte_ldtrz, gte_call::gte_ldtrz},
    {gte_call_no::gte_ldtr, gte_call::gte_ldtr},
    {gte_call_no::gte_rtps, gte_call::gte_rtps},
    {gte_call_no::gte_rtpt, gte_call::gte_rtpt},
    {gte_call_no::_gte_stsxy, gte_call::_gte_stsxy},
    {gte_call_no::_gte_stsxy3_gt4, gte_call::_gte_stsxy3_gt4},
    {gte_call_no::_gte_stsxy3, gte_call::_gte_stsxy3},
    {gte_call_no::_gte_stszotz, gte_call::_gte_stszotz},
    {gte_call_no::_gte_stotz, gte_call::_gte_stotz},
    {gte_call_no::_gte_stopz, gte_call::_gte_stopz},
    {gte_call_no::gte_dpcs, gte_call::gte_dpcs},
    {gte_call_no::gte_strgb, gte_call::gte_strgb},
    {gte_call_no::gte_ldrgb, gte_call::gte_ldrgb},
    {gte_call_no::gte_nclip, gte_call::gte_nclip},
    {gte_call_no::gte_avsz3, gte_call::gte_avsz3},
    {gte_call_no::gte_avsz4, gte_call::gte_avsz4},
    {gte_call_no::gte_far_sz, gte_call::gte_far_sz},
    {gte_call_no::gte_ldv01c, gte_call::gte_ldv01c},
    {gte_call_no::_gte_stsxy01c, gte_call::_gte_stsxy01c},
    {gte_call_no::SetColorMatrix, gte_call::SetColorMatrix},
    {gte_call_no::SetLightMatrix, gte_call::SetLightMatrix},
    {gte_call_no::SetBackColor, gte_call::SetBackColor},
    {gte_call_no::NormalColorCol, gte_call::NormalColorCol},
};

// With a row too few, call 163 would pass the range test and index past the end of the table.
static_assert(sizeof gte_call_handlers / sizeof gte_call_handlers[0] == gte_last_call - gte_first_call + 1);
// The lambda runs during compilation and compares numbers only; that a number stands beside its
// own handler rests on how the row is written.
static_assert(
    [] {
      // The difference is the last index, 64, hence the inclusive bound. Row 5, for example, must
      // hold 104.
      for (u32 i = 0; i <= gte_last_call - gte_first_call; ++i)
        if (gte_call_handlers[i].number != gte_first_call + i) return false;
      return true;
    }(),
    "gte_call_handlers: one row per number, in order");
