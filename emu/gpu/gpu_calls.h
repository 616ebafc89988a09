#pragma once
// The graphics library's calls (system calls 28 to 68) and the game's
// palette calls (95 to 97), one handler each under the library's name.
//
// A handler takes its arguments from the guest registers through the
// shared argument helpers (emu/hle/syscall_args.h: a0-a3, t0-t2; F12 for
// _Sin and _Cos), writes its result to v0 (F0) itself where the call has
// one, and returns 0: none of them yields. A guest pointer that does not lie
// inside guest memory makes the call do nothing but log a "WARNING: " line;
// rectangles are clipped to video memory, so nothing outside it is read or
// written.
#include "emu/cpu/guest_memory.h"

namespace gpu_call {

u32 StartGameOverTextureCache();    // 28: texture page 0x104 names vram
u32 EndGameOverTextureCache();      // 29: ... the draw half again
u32 EnableTransColor();             // 30: nothing to do
u32 MakeScreenShotOnFrameBuffer();  // 31: (x, y) for the next DrawOTag
u32 DrawSync();                     // 32: v0 = 0
u32 VSync();                        // 33: v0 = 0
u32 ResetGraph();                   // 34: v0 = 0
u32 Init256ClutTable();             // 35: empties the colour-table cache
u32 LoadImage();                    // 36: (RECT*, pixels)
u32 StoreImage();                   // 37: (RECT*, buffer)
u32 ClearImage();                   // 38: (RECT*, r, g, b)
u32 MoveImage();                    // 39: (RECT*, x, y)
u32 MoveImageXYWH();                // 40: (x, y, w, h, to x, to y)
u32 LoadClut();                     // 41: (colours, x, y), 256 colours; v0 = clut word
u32 LoadClut16colors();             // 42: (colours, x, y), 16 colours; v0 = clut word
u32 ForceEntryClut256();            // 43: (x, y)
u32 LoadTPage();                    // 44: (pixels, depth, rate, x, y, w, h); v0 = page word
u32 AddPrim();                      // 45: (node, record)
u32 VSyncCallback();                // 46: nothing to do
u32 ClearOTag();                    // 47: (table, count); v0 = table
u32 SetSemiTrans();                 // 48: (record, flag)
u32 SetShadeTex();                  // 49: (record, flag)
u32 SetDrawMode();                  // 50: (record, dfe, dtd, tpage, window RECT* or 0)
u32 SetDrawEnv();                   // 51: (record, DRAWENV* or 0)
u32 PutDrawEnv();                   // 52: (DRAWENV*); v0 = it
u32 PutDispEnv();                   // 53: (DISPENV*); v0 = it
u32 SetDefDrawEnv();                // 54: (DRAWENV*, x, y, w, h); v0 = it
u32 SetDefDispEnv();                // 55: (DISPENV*, x, y, w, h); v0 = it
u32 DrawOTag();                     // 56: (first node)
u32 SetDispMask();                  // 57: nothing to do
u32 SetLineG2();                    // 58: (record)
u32 SetPolyG4();                    // 59: (record)
u32 SetPolyGT3();                   // 60: (record)
u32 SetPolyGT4();                   // 61: (record)
u32 SetSprt();                      // 62: (record)
u32 SetSprt16();                    // 63: (record)
u32 SetTile();                      // 64: (record)
u32 FntPrint();                     // 65: nothing to do
u32 FrameImageMostBitOn();          // 66: (x, y, w, h)
u32 _Sin();                         // 67: F0 = sin F12
u32 _Cos();                         // 68: F0 = cos F12
u32 LoadGamePalette256();           // 95: (id, colours, zero colour 0 first)
u32 LoadGamePalette();              // 96: (id, colours)
u32 LoadGamePaletteDirect();        // 97: (id, colours), no cache entry

}  // namespace gpu_call

// Every handler under its system-call number, in number order.
using gpu_call_fn = u32 (*)();
struct gpu_call_handler {
  u32 number;
  gpu_call_fn handler;
};
inline constexpr gpu_call_handler gpu_call_handlers[] = {
    {28, gpu_call::StartGameOverTextureCache},
    {29, gpu_call::EndGameOverTextureCache},
    {30, gpu_call::EnableTransColor},
    {31, gpu_call::MakeScreenShotOnFrameBuffer},
    {32, gpu_call::DrawSync},
    {33, gpu_call::VSync},
    {34, gpu_call::ResetGraph},
    {35, gpu_call::Init256ClutTable},
    {36, gpu_call::LoadImage},
    {37, gpu_call::StoreImage},
    {38, gpu_call::ClearImage},
    {39, gpu_call::MoveImage},
    {40, gpu_call::MoveImageXYWH},
    {41, gpu_call::LoadClut},
    {42, gpu_call::LoadClut16colors},
    {43, gpu_call::ForceEntryClut256},
    {44, gpu_call::LoadTPage},
    {45, gpu_call::AddPrim},
    {46, gpu_call::VSyncCallback},
    {47, gpu_call::ClearOTag},
    {48, gpu_call::SetSemiTrans},
    {49, gpu_call::SetShadeTex},
    {50, gpu_call::SetDrawMode},
    {51, gpu_call::SetDrawEnv},
    {52, gpu_call::PutDrawEnv},
    {53, gpu_call::PutDispEnv},
    {54, gpu_call::SetDefDrawEnv},
    {55, gpu_call::SetDefDispEnv},
    {56, gpu_call::DrawOTag},
    {57, gpu_call::SetDispMask},
    {58, gpu_call::SetLineG2},
    {59, gpu_call::SetPolyG4},
    {60, gpu_call::SetPolyGT3},
    {61, gpu_call::SetPolyGT4},
    {62, gpu_call::SetSprt},
    {63, gpu_call::SetSprt16},
    {64, gpu_call::SetTile},
    {65, gpu_call::FntPrint},
    {66, gpu_call::FrameImageMostBitOn},
    {67, gpu_call::_Sin},
    {68, gpu_call::_Cos},
    {95, gpu_call::LoadGamePalette256},
    {96, gpu_call::LoadGamePalette},
    {97, gpu_call::LoadGamePaletteDirect},
};
inline constexpr u32 gpu_call_handler_count = sizeof gpu_call_handlers / sizeof gpu_call_handlers[0];
