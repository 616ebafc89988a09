#pragma once
// The hook sites and windows of the text overlays over the game picture:
// the functions of the main program and of the stage modules whose texts
// the caption, the item popup, the dialogue and the credits take over, as
// the pair of the two editions' addresses. Part of the fixed guest
// addresses of game_addresses.h, kept apart for their length.
#include "emu/cpu/guest_memory.h"
#include "klvr/types.h"

// One hook site: the game module that must be loaded for the hook to apply
// (0 the main program) and the hooked function's address in each edition;
// 0 means no such site in that edition.
struct overlay_hook_site {
  i32 overlay;
  edition_addr at;
};

// One row of the dialogue's window table: the stage module, its suppress
// word and its state block.
struct dialogue_window_row {
  i32 overlay;
  edition_addr suppress;
  edition_addr block;
};

namespace game {

// The caption's hook sites, by stage module.
inline constexpr overlay_hook_site caption_hook_sites[43] = {
    {3, {.jp = 0x091DB8D0, .other = 0x09252DA8}},  {4, {.jp = 0x091D4130, .other = 0x09248228}},
    {5, {.jp = 0x091E1FD8, .other = 0x0925B940}},  {6, {.jp = 0x091D1408, .other = 0x09243B50}},
    {7, {.jp = 0x091D0180, .other = 0x09242128}},  {8, {.jp = 0, .other = 0x0923FE50}},
    {9, {.jp = 0x091D3930, .other = 0x09247360}},  {10, {.jp = 0x091D6590, .other = 0x0924BA00}},
    {11, {.jp = 0x091D2878, .other = 0x092459E8}}, {12, {.jp = 0x091D0CA8, .other = 0x09243150}},
    {13, {.jp = 0x091DFE40, .other = 0x092581B8}}, {14, {.jp = 0x091D97D8, .other = 0x0924F8D8}},
    {15, {.jp = 0x091D95A0, .other = 0x0924E658}}, {16, {.jp = 0x091D6988, .other = 0x0924B268}},
    {17, {.jp = 0x091D21D0, .other = 0x092452F8}}, {18, {.jp = 0x091D0098, .other = 0x09242200}},
    {21, {.jp = 0x091D01A8, .other = 0x09242208}}, {22, {.jp = 0, .other = 0x0923FDD0}},
    {23, {.jp = 0x091D0B20, .other = 0x092431A0}}, {24, {.jp = 0x091D2790, .other = 0x092458A0}},
    {25, {.jp = 0x091CE880, .other = 0x0923FDD0}}, {26, {.jp = 0x091D63A8, .other = 0x0924AD30}},
    {27, {.jp = 0x091CF518, .other = 0x09241078}}, {28, {.jp = 0x091D6A60, .other = 0x0924B9C0}},
    {29, {.jp = 0, .other = 0x09248178}},          {31, {.jp = 0x091D4E10, .other = 0x092493A0}},
    {32, {.jp = 0x091D0C58, .other = 0x09243240}}, {33, {.jp = 0x091CF880, .other = 0x09241578}},
    {35, {.jp = 0, .other = 0x092415D0}},          {36, {.jp = 0, .other = 0x09244AB0}},
    {37, {.jp = 0, .other = 0x09240A48}},          {38, {.jp = 0, .other = 0x09240A48}},
    {39, {.jp = 0, .other = 0x09240A50}},          {41, {.jp = 0, .other = 0x09240A48}},
    {42, {.jp = 0, .other = 0x0923FDC8}},          {43, {.jp = 0, .other = 0x09240A48}},
    {46, {.jp = 0x091CF100, .other = 0x09240A48}}, {47, {.jp = 0x091CF100, .other = 0x09240A48}},
    {48, {.jp = 0x091CF100, .other = 0x09240A48}}, {49, {.jp = 0, .other = 0x09240A48}},
    {50, {.jp = 0, .other = 0x0923FDC8}},          {51, {.jp = 0x091CF100, .other = 0x09240A48}},
    {52, {.jp = 0, .other = 0x09240A48}},
};

// The item popup's hook sites, by stage module.
inline constexpr overlay_hook_site item_popup_hook_sites[50] = {
    {3, {.jp = 0x091DAC88, .other = 0x09251AA0}},  {4, {.jp = 0x091D34E8, .other = 0x09246F20}},
    {5, {.jp = 0x091E1390, .other = 0x0925A638}},  {6, {.jp = 0x091D07C0, .other = 0x09242848}},
    {7, {.jp = 0x091CF538, .other = 0x09240E20}},  {8, {.jp = 0, .other = 0x0923EB48}},
    {9, {.jp = 0x091D2CE8, .other = 0x09246058}},  {10, {.jp = 0x091D5958, .other = 0x0924A700}},
    {11, {.jp = 0x091D1C30, .other = 0x092446E0}}, {12, {.jp = 0x091D0060, .other = 0x09241E48}},
    {13, {.jp = 0x091DF1F8, .other = 0x09256EB0}}, {14, {.jp = 0x091D8B90, .other = 0x0924E5D0}},
    {15, {.jp = 0x091D8958, .other = 0x0924D350}}, {16, {.jp = 0x091D5D40, .other = 0x09249F60}},
    {17, {.jp = 0x091D1588, .other = 0x09243FF0}}, {18, {.jp = 0x091CF450, .other = 0x09240EF8}},
    {19, {.jp = 0x091CDC38, .other = 0x0923EAC8}}, {20, {.jp = 0, .other = 0x09243C38}},
    {21, {.jp = 0x091CF560, .other = 0x09240F00}}, {22, {.jp = 0, .other = 0x0923EAC8}},
    {23, {.jp = 0x091CFED8, .other = 0x09241E98}}, {24, {.jp = 0x091D1B48, .other = 0x09244598}},
    {25, {.jp = 0x091CDC38, .other = 0x0923EAC8}}, {26, {.jp = 0x091D5760, .other = 0x09249A28}},
    {27, {.jp = 0x091CE8D0, .other = 0x0923FD70}}, {28, {.jp = 0x091D5E18, .other = 0x0924A6B8}},
    {29, {.jp = 0, .other = 0x09246E70}},          {30, {.jp = 0x091D3428, .other = 0x09246CA8}},
    {31, {.jp = 0x091D41C8, .other = 0x09248098}}, {32, {.jp = 0x091D0010, .other = 0x09241F38}},
    {33, {.jp = 0, .other = 0x09240270}},          {34, {.jp = 0x091CDC38, .other = 0x0923EAC8}},
    {35, {.jp = 0, .other = 0x092402D0}},          {36, {.jp = 0, .other = 0x092437B0}},
    {37, {.jp = 0, .other = 0x0923F748}},          {38, {.jp = 0, .other = 0x0923F748}},
    {39, {.jp = 0, .other = 0x0923F748}},          {40, {.jp = 0, .other = 0x0923F748}},
    {41, {.jp = 0, .other = 0x0923F748}},          {42, {.jp = 0, .other = 0x0923EAC8}},
    {43, {.jp = 0, .other = 0x0923F748}},          {44, {.jp = 0, .other = 0x09249798}},
    {45, {.jp = 0, .other = 0x0923F748}},          {46, {.jp = 0x091CE4C8, .other = 0x0923F748}},
    {47, {.jp = 0x091CE4C8, .other = 0x0923F748}}, {48, {.jp = 0x091CE4C8, .other = 0x0923F748}},
    {49, {.jp = 0, .other = 0x0923F748}},          {50, {.jp = 0, .other = 0x0923EAC8}},
    {51, {.jp = 0x091CE4C8, .other = 0x0923F748}}, {52, {.jp = 0, .other = 0x0923F748}},
};

// The dialogue's hook sites and its window table, by stage module (the
// window rows in module order: dialogue_row_of searches them).
inline constexpr overlay_hook_site dialogue_hook_sites[17] = {
    {1, {.jp = 0x091D3928, .other = 0x09245A10}},  {2, {.jp = 0x091CADE0, .other = 0x092396A0}},
    {5, {.jp = 0x091E7FB8, .other = 0x092644D8}},  {7, {.jp = 0x091DCA60, .other = 0x092545E0}},
    {8, {.jp = 0x091D2860, .other = 0x09245D80}},  {9, {.jp = 0x091E1CA8, .other = 0x0925B470}},
    {13, {.jp = 0x091D27C0, .other = 0x09243838}}, {14, {.jp = 0x091E38B0, .other = 0x0925E548}},
    {16, {.jp = 0x091CE5B0, .other = 0x0923E810}}, {18, {.jp = 0x091D7630, .other = 0x0924CC10}},
    {22, {.jp = 0x091D3048, .other = 0x09246800}}, {35, {.jp = 0x091D3FC8, .other = 0x09247B18}},
    {38, {.jp = 0x091D59A0, .other = 0x0924A3C0}}, {41, {.jp = 0x091D82E0, .other = 0x0924DCD8}},
    {42, {.jp = 0x091D2460, .other = 0x092457E8}}, {46, {.jp = 0x091D7688, .other = 0x0924CB78}},
    {50, {.jp = 0x091D8180, .other = 0x0924DC10}},
};

inline constexpr dialogue_window_row dialogue_window_table[17] = {
    {1, {.jp = 0x091E7FA0, .other = 0x09286C50}, {.jp = 0x091E7F60, .other = 0x09286C10}},
    {2, {.jp = 0x092019E8, .other = 0x0927BAA0}, {.jp = 0x092019A0, .other = 0x0927BA58}},
    {5, {.jp = 0x09218A78, .other = 0x09296930}, {.jp = 0x09218A38, .other = 0x092968F0}},
    {7, {.jp = 0x0921CEA8, .other = 0x09297880}, {.jp = 0x0921CE68, .other = 0x09297840}},
    {8, {.jp = 0x091E99C0, .other = 0x09261778}, {.jp = 0x091E9980, .other = 0x09261738}},
    {9, {.jp = 0x0921B7D0, .other = 0x092A5D20}, {.jp = 0x0921B790, .other = 0x092A5CE0}},
    {13, {.jp = 0x0921D540, .other = 0x09299860}, {.jp = 0x0921D500, .other = 0x09299820}},
    {14, {.jp = 0x09224888, .other = 0x092A0CC8}, {.jp = 0x09224848, .other = 0x092A0C88}},
    {16, {.jp = 0x09210618, .other = 0x0928BE38}, {.jp = 0x092105D8, .other = 0x0928BDF8}},
    {18, {.jp = 0x091FF3E0, .other = 0x09277298}, {.jp = 0x091FF3A0, .other = 0x09277258}},
    {22, {.jp = 0x091F25D0, .other = 0x09269D08}, {.jp = 0x091F2590, .other = 0x09269CC8}},
    {35, {.jp = 0x091E0C60, .other = 0x09255718}, {.jp = 0x091E0C20, .other = 0x092556D8}},
    {38, {.jp = 0x091F88F0, .other = 0x0926F828}, {.jp = 0x091F88B0, .other = 0x0926F7E8}},
    {41, {.jp = 0x091F3EE0, .other = 0x0926F018}, {.jp = 0x091F3EA0, .other = 0x0926EFD8}},
    {42, {.jp = 0x091FC788, .other = 0x0927C140}, {.jp = 0x091FC748, .other = 0x0927C100}},
    {46, {.jp = 0x091EFEB0, .other = 0x092662E8}, {.jp = 0x091EFE70, .other = 0x092662A8}},
    {50, {.jp = 0x091F4078, .other = 0x0926C6B0}, {.jp = 0x091F4038, .other = 0x0926C670}},
};

// The credits' hook sites.
inline constexpr overlay_hook_site credits_hook_sites[2] = {
    {2, {.jp = 0x091D0BC8, .other = 0x09242FF8}},  // the opening text
    {1, {.jp = 0x091D4C28, .other = 0x09247958}},  // the credits roll
};

}  // namespace game
