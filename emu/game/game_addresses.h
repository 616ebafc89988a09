#pragma once
// Every fixed guest address of this game that native code uses, as the pair
// of its two editions: the Japanese edition's program and the other one's,
// always written {.jp = ..., .other = ...}. `game_addr` picks the one of
// the edition in use. Grouped by the part of the system that uses them.
//
// The long per-module tables of the text overlays (the caption's, the item
// popup's, the dialogue's and the credits' hook sites and the dialogue
// windows) are in emu/game/text_overlay_addresses.h. Addresses that belong
// to one row of a table of other things stay in that row, in the same pair
// type: the system calls' entries (emu/hle/syscall_table.cpp), the modules'
// entry functions (emu/hle/overlay.cpp), the shop windows' hooks
// (overlays/shop/shop_windows.cpp) and the code patches' instructions
// (boot_patches.cpp, overlay_patches.cpp).
#include "emu/cpu/guest_memory.h"

inline guest_addr game_addr(edition_addr a) { return by_edition(a); }
// The same choice for a per-edition size or value.
inline u32 game_value(edition_addr a) { return by_edition(a); }

namespace game {

// --- CPU and guest memory -------------------------------------------------

// --- System calls, files, packs and overlays ------------------------------

// The vertical-blank word: the frame count at the last GsClearVcount.
inline constexpr edition_addr vblank_word{.jp = 0x08C5F764u, .other = 0x08C63B24u};
// Where the pointer-table conversions point the tables' words.
inline constexpr edition_addr address_table_base{.jp = 0x08CA9880u, .other = 0x08CADC40u};
// The two words holding the enemy tables' addresses (0 until set up).
inline constexpr edition_addr enemy_table_pointer_0{.jp = 0x08C67878u, .other = 0x08C6BC38u};
inline constexpr edition_addr enemy_table_pointer_1{.jp = 0x08C67874u, .other = 0x08C6BC34u};
// The game's font image: the glyphs of Shift-JIS codes 8140 to 84BE,
// 8540 to 8796 and 889F to 9872.
inline constexpr edition_addr font_glyphs_8140{.jp = 0x089406D4u, .other = 0x089467C4u};
inline constexpr edition_addr font_glyphs_8540{.jp = 0x08959FB4u, .other = 0x089600A4u};
inline constexpr edition_addr font_glyphs_889f{.jp = 0x0894443Cu, .other = 0x0894A52Cu};

// The six pack slot records, one after the other.
inline constexpr edition_addr pack_slots{.jp = 0x08E2A238u, .other = 0x08E2E5F8u};
// The word holding the guest address of the pack prefix text.
inline constexpr edition_addr pack_prefix_pointer{.jp = 0x08B3DC9Cu, .other = 0x08B4205Cu};
// A word cleared with the slot records at boot.
inline constexpr edition_addr pack_boot_word{.jp = 0x090CC500u, .other = 0x090DC8C0u};
// The packs' buffers (plp and otp share one).
inline constexpr edition_addr stp_buffer{.jp = 0x08E2A500u, .other = 0x08E2E8C0u};
inline constexpr edition_addr w0p_buffer{.jp = 0x08F7A500u, .other = 0x08F8A8C0u};
inline constexpr edition_addr w1p_buffer{.jp = 0x08F85500u, .other = 0x08F958C0u};
inline constexpr edition_addr tp_buffer{.jp = 0x08F90500u, .other = 0x08FA08C0u};
inline constexpr edition_addr plp_otp_buffer{.jp = 0x08FBC500u, .other = 0x08FCC8C0u};
// What Backread_GetBGMPtr gives back.
inline constexpr edition_addr bgm_backread_buffer{.jp = 0x0907C500u, .other = 0x0908C8C0u};

// The bases of overlay slots 1 to 6. Unlike the other addresses they
// follow the effective language's edition (slot_base_addr).
inline constexpr edition_addr overlay_slot_bases[6] = {
    {.jp = 0x090CC600u, .other = 0x090DC980u}, {.jp = 0x091C9380u, .other = 0x09237680u},
    {.jp = 0x09225F80u, .other = 0x092A6200u}, {.jp = 0x0925BC00u, .other = 0x092E7600u},
    {.jp = 0x09265080u, .other = 0x092F2E00u}, {.jp = 0x09268000u, .other = 0x092F6C00u},
};

// --- Graphics --------------------------------------------------------------

// The console's video memory inside guest memory (1024 x 512 16-bit pixels
// and their mirror rows), where the CPU reset clears it.
inline constexpr edition_addr vram = guest_vram;
// Word the game sets to 10 when one 4-bit texture upload must lose its
// colour-15 texels.
inline constexpr edition_addr tpage_patch_word{.jp = 0x0918E130u, .other = 0x091FC440u};
// First of the three palette mirror tables (0x2000 bytes each).
inline constexpr edition_addr palette_mirror{.jp = 0x09187AE8u, .other = 0x091F5DF8u};
// Word that asks DrawOTag to copy the off-screen target into vram.
inline constexpr edition_addr offscreen_copy_flag{.jp = 0x08C5E6E4u, .other = 0x08C62AA4u};

// --- Geometry --------------------------------------------------------------

// The geometry library's register block (256 bytes), read and written by
// every geometry call, and the cosine and sine tables of 4096 i32 entries
// that InitGeom writes after it (one unused word between the two tables).
inline constexpr edition_addr gte_state{.jp = 0x08C5F768u, .other = 0x08C63B28u};
inline constexpr edition_addr gte_cos_table{.jp = 0x08C5F868u, .other = 0x08C63C28u};
inline constexpr edition_addr gte_sin_table{.jp = 0x08C6386Cu, .other = 0x08C67C2Cu};

// --- Render routines, corner message and code patches ---------------------

// Entries of the game's three render routines that run natively.
inline constexpr edition_addr clear_sprite_entries_fn{.jp = 0x090D0900u, .other = 0x090E0C68u};
inline constexpr edition_addr render_sprite_entries_fn{.jp = 0x090D0C90u, .other = 0x090E0FF8u};
inline constexpr edition_addr render_tile_layer_fn{.jp = 0x090EF330u, .other = 0x09103318u};

// Their data.
inline constexpr edition_addr sprite_entries{.jp = 0x091617E8u, .other = 0x091CFAF8u};  // 1280 entries
inline constexpr edition_addr packet_buffer_ptr{.jp = 0x0918E1D0u,
                                                .other = 0x091FC4E0u};  // u32: the current buffer
inline constexpr edition_addr render_counters{.jp = 0x0918E1A8u,
                                              .other = 0x091FC4B8u};                // 9 x u32 pool counts
inline constexpr edition_addr clut_words{.jp = 0x0918DAE8u, .other = 0x091FBDF8u};  // u16 per colour index
inline constexpr edition_addr restricted_mode{.jp = 0x0918E118u, .other = 0x091FC428u};  // i32
inline constexpr edition_addr screen_x{.jp = 0x09172FF0u, .other = 0x091E1300u};  // i32, used as 16 bits
inline constexpr edition_addr screen_y{.jp = 0x09172FE8u, .other = 0x091E12F8u};  // i32, used as 16 bits
inline constexpr edition_addr fill_request{.jp = 0x0917F218u,
                                           .other = 0x091ED528u};  // 4 x i32: r, g, b, frames
inline constexpr edition_addr tile_layers{.jp = 0x09173018u, .other = 0x091E1328u};  // 16 records
inline constexpr edition_addr tile_layer_17{.jp = 0x09173318u,
                                            .other = 0x091E1628u};  // the record drawn first

// Scratchpad words the render routines leave behind (the same in both
// editions).
inline constexpr edition_addr sprite_ot_word{.jp = 0x10000u,
                                             .other = 0x10000u};  // ordering table, then 8 pool cursors
inline constexpr edition_addr sprite_record{.jp = 0x10024u, .other = 0x10024u};  // each record is built here
inline constexpr edition_addr sprite_window{.jp = 0x1012Cu, .other = 0x1012Cu};  // texture window rectangle
inline constexpr edition_addr tile_sprite{.jp = 0x10000u, .other = 0x10000u};    // the 16 x 16 sprite record
inline constexpr edition_addr tile_ot_word{.jp = 0x10038u, .other = 0x10038u};   // ordering table
inline constexpr edition_addr tile_next_sprt16{.jp = 0x1003Cu,
                                               .other = 0x1003Cu};  // next free 16 x 16 sprite
inline constexpr edition_addr tile_next_draw_mode{.jp = 0x10040u, .other = 0x10040u};  // next free draw mode
inline constexpr edition_addr tile_window{.jp = 0x10044u, .other = 0x10044u};  // texture window rectangle

// Data the module code patches change (the instruction lists stay with the
// patches themselves).
// A table of the lib module whose bytes 14 to 61 turn left by a halfword.
inline constexpr edition_addr lib_shift_table{.jp = 0x0921A1C0u, .other = 0x092A4D08u};
// 8 bytes the no3 module's patch zeroes when it follows module 2 in slot 2.
inline constexpr edition_addr no3_cleared_words{.jp = 0x0917EF90u, .other = 0x091ED2A0u};

// The game's corner window number: the sprite entry of the corner box.
inline constexpr edition_addr corner_window_number{.jp = 0x09160304u, .other = 0x091CE614u};
// The word that closes the corner window.
inline constexpr edition_addr corner_close_word{.jp = 0x09160300u, .other = 0x091CE610u};
// The word holding the guest address of the 16-byte item entries (the
// first word of each: the name's address in dialogue code).
inline constexpr edition_addr item_entries_pointer{.jp = 0x09161504u, .other = 0x091CF814u};

// --- Audio -----------------------------------------------------------------

// The 16 bank keys of the sound-effect slots (8 bytes each, 0: empty).
inline constexpr edition_addr se_bank_slot_table{.jp = 0x08DAAE88u, .other = 0x08DAF248u};

// --- Game shell: boot, player and touch-layout words -----------------------

// Boot: the small native state block, the work area cleared at boot, the
// settings block, the three font images filled at boot, the field map,
// the title entry and the boot stop, and the progress word.
inline constexpr edition_addr boot_block{.jp = 0x08B3DC90u, .other = 0x08B42050u};
inline constexpr edition_addr work_area{.jp = 0x089A9470u, .other = 0x089AD830u};
inline constexpr edition_addr work_area_size{.jp = 0x723190u, .other = 0x72F150u};
inline constexpr edition_addr cleared_pair{.jp = 0x08C5ED14u, .other = 0x08C630D4u};
inline constexpr edition_addr settings_block{.jp = 0x091263A0u, .other = 0x091609A8u};
inline constexpr edition_addr font_fill0{.jp = 0x089406D4u, .other = 0x089467C4u};
inline constexpr edition_addr font_fill1{.jp = 0x0894443Cu, .other = 0x0894A52Cu};
inline constexpr edition_addr font_fill2{.jp = 0x08959FB4u, .other = 0x089600A4u};
inline constexpr u32 font_fill0_size = 15720, font_fill1_size = 88952, font_fill2_size = 7412;
inline constexpr edition_addr field_map{.jp = 0x08D89880u, .other = 0x08D8DC40u};
inline constexpr u32 field_map_max = 0x8000;
inline constexpr edition_addr title_entry{.jp = 0x090E3B08u, .other = 0x090F5B58u};
inline constexpr edition_addr boot_stop{.jp = 0x090E3E24u, .other = 0x090F5E84u};
inline constexpr edition_addr progress{.jp = 0x09160CB4u, .other = 0x091CEFC4u};

// Player queries: game state and mode, the character played, the chosen
// form, the player record, the spell block, the two touch-layout words and
// the two stage words.
inline constexpr edition_addr game_state{.jp = 0x0918E140u, .other = 0x091FC450u};
inline constexpr edition_addr game_mode{.jp = 0x091602A8u, .other = 0x091CE5B8u};
inline constexpr edition_addr character{.jp = 0x09160D10u, .other = 0x091CF020u};
inline constexpr edition_addr form{.jp = 0x0916107Cu, .other = 0x091CF38Cu};
inline constexpr edition_addr player_record{.jp = 0x091610F0u, .other = 0x091CF400u};
// A half-word that is not 0 while the player is busy (the equip chooser
// refuses some pieces then).
inline constexpr edition_addr player_busy{.jp = 0x091610D0u, .other = 0x091CF3E0u};
// A half-word of the game's: while it is not 0 the HUD's backdash and
// shoulder buttons show their second icons.
inline constexpr edition_addr backdash_word{.jp = 0x09173384u, .other = 0x091E1694u};

// The player record's fields: byte offsets from player_record. Bytes up to
// record_hp, 32-bit words from there on.
inline constexpr u32 record_relics = 0;              // 30 relic bytes (bit 0 owned, bit 1 on)
inline constexpr u32 record_known_spells = 30;       // 8 spell codes
inline constexpr u32 record_item_counts = 38;        // 169 item counts
inline constexpr u32 record_equipment_counts = 207;  // 90 equipment counts
inline constexpr u32 record_hp = 572;
inline constexpr u32 record_max_hp = 576;
inline constexpr u32 record_hearts = 580;
inline constexpr u32 record_max_hearts = 584;
inline constexpr u32 record_mp = 588;
inline constexpr u32 record_max_mp = 592;
inline constexpr u32 record_base_status = 596;   // four base attributes
inline constexpr u32 record_status_bonus = 612;  // their four equipment bonuses
inline constexpr u32 record_level = 644;
inline constexpr u32 record_experience = 648;
inline constexpr u32 record_gold = 652;
inline constexpr u32 record_kills = 656;  // the count of enemies defeated
inline constexpr u32 record_sub_weapon = 664;
inline constexpr u32 record_hand0 = 668;  // the items in hand 0 and hand 1
inline constexpr u32 record_hand1 = 672;
inline constexpr u32 record_armour = 676;  // five armour slots
inline constexpr u32 record_attack_right = 696;
inline constexpr u32 record_attack_left = 700;
inline constexpr u32 record_defence = 704;
inline constexpr u32 record_try_on_end = 708;  // the end of what an equipment try-on saves
inline constexpr u32 record_hours = 716;       // play time
inline constexpr u32 record_minutes = 720;
inline constexpr u32 record_seconds = 724;
inline constexpr u32 record_familiars = 736;  // level and experience, 12 bytes per familiar
inline constexpr u32 record_familiar_size = 12;
inline constexpr edition_addr player_block{.jp = 0x0916104Cu, .other = 0x091CF35Cu};
inline constexpr edition_addr layout_a{.jp = 0x0918E110u, .other = 0x091FC420u};
inline constexpr edition_addr layout_b{.jp = 0x0918E130u, .other = 0x091FC440u};
inline constexpr edition_addr stage_no3{.jp = 0x0917EF90u, .other = 0x091ED2A0u};
inline constexpr edition_addr stage_bo6{.jp = 0x091FC9D0u, .other = 0x0927C388u};

// --- Game shell: the game-state model of the native menus ------------------

// Tables that the Japanese edition keeps at a fixed address and the other
// edition behind a pointer word: `.jp` is the table itself, `.other` the
// word that holds the table's address.
inline constexpr edition_addr item_table{.jp = 0x09152BC8u, .other = 0x09237650u};       // 169 x 52 bytes
inline constexpr edition_addr equipment_table{.jp = 0x091565A0u, .other = 0x09237648u};  // 90 x 32 bytes
inline constexpr edition_addr relic_table{.jp = 0x0915C838u, .other = 0x09237628u};      // 30 x 16 bytes
inline constexpr edition_addr spell_table{.jp = 0x0915BF38u, .other = 0x09237630u};      // 8 x 28 bytes
// Time-attack boss names: 27 name pointers from +212 of the table.
inline constexpr edition_addr boss_table{.jp = 0x0915BBD8u, .other = 0x09237638u};
// Fixed words.
inline constexpr edition_addr experience_table{.jp = 0x09150C70u, .other = 0x09190FD0u};  // i32 by level
inline constexpr edition_addr window_colours{.jp = 0x09160C5Cu, .other = 0x091CEF6Cu};    // 6 x i32
inline constexpr edition_addr game_option{.jp = 0x09160CACu, .other = 0x091CEFBCu};
inline constexpr edition_addr active_familiar{.jp = 0x09160D18u, .other = 0x091CF028u};
inline constexpr edition_addr hand_copies{.jp = 0x0915FAE8u, .other = 0x091CDD68u};  // 2 x i32
inline constexpr edition_addr boss_times{.jp = 0x09160BDCu, .other = 0x091CEEECu};   // 27 x i32
// The memory card image (131391 bytes, the content of the card file).
inline constexpr edition_addr card_image{.jp = 0x08B1DA2Cu, .other = 0x08B21DECu};
// The game's routines that the model runs.
inline constexpr edition_addr status_routine{.jp = 0x090DAD98u, .other = 0x090EBE20u};
inline constexpr edition_addr update_routines[3] = {{.jp = 0x090DFEE8u, .other = 0x090F18B0u},
                                                    {.jp = 0x090DFFA0u, .other = 0x090F1968u},
                                                    {.jp = 0x090E0040u, .other = 0x090F1A08u}};
inline constexpr edition_addr dismiss_familiar_routine{.jp = 0x090E0198u, .other = 0x090F1B60u};
inline constexpr edition_addr summon_familiar_routines[2] = {{.jp = 0x090E66E8u, .other = 0x090F88F0u},
                                                             {.jp = 0x090E66B0u, .other = 0x090F88B8u}};
inline constexpr edition_addr window_routines[3] = {{.jp = 0x090DBCD0u, .other = 0x090ECD78u},
                                                    {.jp = 0x090DC2C0u, .other = 0x090ED2E8u},
                                                    {.jp = 0x090D2CC8u, .other = 0x090E3030u}};

// Input and spell shortcuts: the player-state and player-flag half-words,
// the active familiar, the spell table (28-byte entries, MP cost at +12;
// in the other edition reached through a pointer word), the three
// sub-weapon tables (20-byte entries: cost at +2, alternative at +16), the
// two command pad words and the hearts and MP words of the player record.
inline constexpr edition_addr player_state{.jp = 0x0917339Cu, .other = 0x091E16ACu};
inline constexpr edition_addr player_flags{.jp = 0x0916107Eu, .other = 0x091CF38Eu};
inline constexpr guest_addr spell_table_jp = 0x0915BF38u;
inline constexpr guest_addr spell_table_pointer_other = 0x09237630u;
inline constexpr edition_addr sub_weapons_main{.jp = 0x09150B68u, .other = 0x09190EC8u};
inline constexpr edition_addr sub_weapons_second{.jp = 0x09243518u, .other = 0x092D3520u};
inline constexpr edition_addr sub_weapons_third{.jp = 0x09239828u, .other = 0x092C51E0u};
inline constexpr edition_addr command_pad{.jp = 0x0916103Cu, .other = 0x091CF34Cu};
inline constexpr edition_addr command_pad_glide{.jp = 0x09161038u, .other = 0x091CF348u};

// The spell hooks: the hooked routine and the command word it is given.
struct spell_hook_addr {
  edition_addr hook;
  edition_addr command;
};
inline constexpr spell_hook_addr spell_hook_ember_burst{.hook = {.jp = 0x090FB8B0u, .other = 0x09112AC8u},
                                                        .command = {.jp = 0x091C6A6Cu, .other = 0x09234D7Cu}};
inline constexpr spell_hook_addr spell_hook_blade_twins{.hook = {.jp = 0x090FC1C8u, .other = 0x091136F8u},
                                                        .command = {.jp = 0x091C6A84u, .other = 0x09234D94u}};
inline constexpr spell_hook_addr spell_hook_life_siphon{.hook = {.jp = 0x090FBE58u, .other = 0x09113268u},
                                                        .command = {.jp = 0x091C6A78u, .other = 0x09234D88u}};
inline constexpr spell_hook_addr spell_hook_quad_wisp{.hook = {.jp = 0x090FBB30u, .other = 0x09112E48u},
                                                      .command = {.jp = 0x091C6A70u, .other = 0x09234D80u}};
inline constexpr spell_hook_addr spell_hook_call_wisp{.hook = {.jp = 0x090FB640u, .other = 0x091127A0u},
                                                      .command = {.jp = 0x091C6A98u, .other = 0x09234DA8u}};
inline constexpr spell_hook_addr spell_hook_shade_drain{.hook = {.jp = 0x090FB370u, .other = 0x091123D8u},
                                                        .command = {.jp = 0x091C6A9Cu, .other = 0x09234DACu}};
inline constexpr spell_hook_addr spell_hook_beast_rush{.hook = {.jp = 0x09117CB8u, .other = 0x091398F0u},
                                                       .command = {.jp = 0x091C6A64u, .other = 0x09234D74u}};
inline constexpr spell_hook_addr spell_hook_glide_strike{
    .hook = {.jp = 0x090F8DC0u, .other = 0x0910F370u}, .command = {.jp = 0x091C69E0u, .other = 0x09234CF0u}};
inline constexpr spell_hook_addr spell_hook_ring_dash{.hook = {.jp = 0x0922BE40u, .other = 0x092ADEA0u},
                                                      .command = {.jp = 0x09247A70u, .other = 0x092D7A70u}};

// --- Save prompt overlay ----------------------------------------------------

// The save prompt: the words read when it closes and its hooks.
namespace save_prompt {
// The card's result (10: no room), the cursor (0 yes, 1 no) and the phase
// read when the prompt closes.
inline constexpr edition_addr result_word{.jp = 0x0915F550u, .other = 0x091CD7D0u};
inline constexpr edition_addr cursor_word{.jp = 0x0915F4F8u, .other = 0x091CD778u};
inline constexpr edition_addr phase_word{.jp = 0x0915F9C8u, .other = 0x091CDC48u};
// The four hooked functions of the main program.
inline constexpr edition_addr blank_text{.jp = 0x090DF4B8u, .other = 0x090F0DD8u};
inline constexpr edition_addr hide_window{.jp = 0x090CC8F8u, .other = 0x090DCC60u};
inline constexpr edition_addr close{.jp = 0x090CE760u, .other = 0x090DDEE8u};
inline constexpr edition_addr open{.jp = 0x090CC9C0u, .other = 0x090DCD28u};
}  // namespace save_prompt

// --- Shop overlay ------------------------------------------------------------

// The shop's pad block, the value the confirm box answers with, its three
// i32 tables by entry (quantity held, purchase limit, stock), the equipment
// table pointer word, the enemy list's enemy ids (u16) and seen bits, the
// word holding the enemy records' address (40-byte records), the library
// rows (8 bytes each) and the routine that gives an item's name.
inline constexpr edition_addr shop_pad_block{.jp = 0x0918E198u, .other = 0x091FC4A8u};
inline constexpr edition_addr shop_confirm_value{.jp = 0x08B3DC90u, .other = 0x08B42050u};
inline constexpr edition_addr shop_quantity_table{.jp = 0x0921BAE8u, .other = 0x092A60D0u};
inline constexpr edition_addr shop_limit_table{.jp = 0x0921B9E8u, .other = 0x092A5FD0u};
inline constexpr edition_addr shop_stock_table{.jp = 0x0921B7E8u, .other = 0x092A5D40u};
inline constexpr edition_addr equipment_table_pointer{.jp = 0x091614E8u, .other = 0x091CF7F8u};
inline constexpr edition_addr enemy_ids{.jp = 0x09217330u, .other = 0x09298988u};
inline constexpr edition_addr enemy_seen_bits{.jp = 0x091C65B0u, .other = 0x092348C0u};
inline constexpr edition_addr enemy_records_pointer{.jp = 0x091614BCu, .other = 0x091CF7CCu};
inline constexpr edition_addr library_rows{.jp = 0x09219FB0u, .other = 0x092A4AF8u};
inline constexpr edition_addr item_name_routine{.jp = 0x091EAEA0u, .other = 0x092696F8u};
// The shop's four hooks: the book window, the enemy-record read and the
// achievements' off and on.
inline constexpr edition_addr shop_book_window_hook{.jp = 0x091E50C0u, .other = 0x09260748u};
inline constexpr edition_addr shop_read_monster_hook{.jp = 0x0911C878u, .other = 0x0913F780u};
inline constexpr edition_addr shop_achievements_off_hook{.jp = 0x090EC3F8u, .other = 0x090FF480u};
inline constexpr edition_addr shop_achievements_on_hook{.jp = 0x090EC5A0u, .other = 0x090FF738u};
// The enemy descriptions: the Japanese edition's table of text addresses,
// and the other edition's two words holding the addresses of the tables of
// the description's first and second halves.
inline constexpr guest_addr enemy_descriptions_jp = 0x09218D90u;
inline constexpr guest_addr enemy_descriptions_other_first = 0x092A5F48u;
inline constexpr guest_addr enemy_descriptions_other_second = 0x092A5F40u;

// --- Game shell: snapshots -------------------------------------------------

// The base of the game's sound-state words and the two routines that put
// the sound state back.
inline constexpr edition_addr sound_state{.jp = 0x091C9290u, .other = 0x092375A0u};
inline constexpr edition_addr sound_restore_routine{.jp = 0x09121330u, .other = 0x09144280u};
inline constexpr edition_addr sound_resume_routine{.jp = 0x091205F8u, .other = 0x09143548u};

// --- Game shell: play commands, game-event hooks and achievements ---------

// The title and menu words the play commands steer, the new-game words and
// the player object the game-event hooks read.
inline constexpr edition_addr game_sub_state{.jp = 0x0918E138u, .other = 0x091FC448u};
inline constexpr edition_addr menu_step{.jp = 0x0918E130u, .other = 0x091FC440u};
inline constexpr edition_addr menu_request{.jp = 0x0918E128u, .other = 0x091FC438u};
inline constexpr edition_addr player_name{.jp = 0x0916131Cu, .other = 0x091CF62Cu};  // 12 bytes
inline constexpr edition_addr name_flag{.jp = 0x0918E108u, .other = 0x091FC418u};
inline constexpr edition_addr load_slot{.jp = 0x091E74F0u, .other = 0x09285C00u};
inline constexpr edition_addr time_attack_clock{.jp = 0x091613C8u, .other = 0x091CF6D8u};  // i32
inline constexpr edition_addr player_object{.jp = 0x09173370u, .other = 0x091E1680u};
inline constexpr edition_addr entity_table{.jp = 0x091617E8u, .other = 0x091CFAF8u};      // 56-byte records
inline constexpr edition_addr post_filter_flag{.jp = 0x09173514u, .other = 0x091E1824u};  // u16
inline constexpr edition_addr new_game_word_a{.jp = 0x0918E188u, .other = 0x091FC498u};
inline constexpr edition_addr new_game_word_b{.jp = 0x0918E178u, .other = 0x091FC488u};
// The routines a new game calls, in their order.
inline constexpr edition_addr new_game_routines[6] = {
    {.jp = 0x091CEB68u, .other = 0x0923F498u}, {.jp = 0x090E38C0u, .other = 0x090F5318u},
    {.jp = 0x091CEF38u, .other = 0x0923F9E8u}, {.jp = 0x091CFD28u, .other = 0x09240A28u},
    {.jp = 0x090CF930u, .other = 0x090DFC98u}, {.jp = 0x091CEB40u, .other = 0x0923F460u},
};
// The routine the pause request calls before the second new-game routine.
inline constexpr edition_addr pause_routine{.jp = 0x090D24E0u, .other = 0x090E2848u};

// The fourteen game-event hooks.
inline constexpr edition_addr hook_return_zero_at{.jp = 0x090D7EE0u, .other = 0x090E8E58u};
inline constexpr edition_addr hook_set_minus1_at{.jp = 0x0922D934u, .other = 0x092B00FCu};
inline constexpr edition_addr hook_palette_shift_at{.jp = 0x091D1B58u, .other = 0x09243418u};
inline constexpr edition_addr hook_post_filter_man_at{.jp = 0x091D1D20u, .other = 0x09243690u};
inline constexpr edition_addr hook_skip_routine_at{.jp = 0x090E0270u, .other = 0x090F1C38u};
inline constexpr edition_addr hook_pause_state_at{.jp = 0x090E31E0u, .other = 0x090F4B90u};
inline constexpr edition_addr hook_game_frame_at{.jp = 0x090E83F8u, .other = 0x090FA660u};
inline constexpr edition_addr hook_skip_routine2_at{.jp = 0x090E61C8u, .other = 0x090F8348u};
inline constexpr edition_addr hook_touch_layout_at{.jp = 0x091D04B0u, .other = 0x09240690u};
inline constexpr edition_addr hook_post_game_at{.jp = 0x090D80A0u, .other = 0x090E9018u};
inline constexpr edition_addr hook_saved_shortcuts_at{.jp = 0x0911B448u, .other = 0x0913E220u};

// Achievements: the two flag bytes, the room counter, the four hooks and
// the words of the per-achievement checks.
inline constexpr edition_addr flag_byte_f{.jp = 0x09160CB8u, .other = 0x091CEFC8u};
inline constexpr edition_addr flag_byte_b{.jp = 0x091C64E3u, .other = 0x092347F3u};
inline constexpr edition_addr room_counter{.jp = 0x091603A8u, .other = 0x091CE6B8u};  // i32
inline constexpr edition_addr achievement_hook_0{.jp = 0x091CEFC8u, .other = 0x0923F938u};
inline constexpr edition_addr achievement_hook_23{.jp = 0x091D0D88u, .other = 0x092412B8u};
inline constexpr edition_addr achievement_hook_24{.jp = 0x091E63C8u, .other = 0x09261EC0u};
inline constexpr edition_addr achievement_hook_4{.jp = 0x091D2990u, .other = 0x09245E98u};
// The words the achievement checks compare with the value that unlocks
// each, by achievement number.
inline constexpr edition_addr achievement_word_1{.jp = 0x09212888u, .other = 0x092907A0u};
inline constexpr edition_addr achievement_word_2{.jp = 0x091F2170u, .other = 0x0926BB08u};
inline constexpr edition_addr achievement_word_3{.jp = 0x091F4340u, .other = 0x092686D8u};
inline constexpr edition_addr achievement_word_6{.jp = 0x09210590u, .other = 0x0928B810u};
inline constexpr edition_addr achievement_word_7{.jp = 0x091F3E78u, .other = 0x0926EA10u};
inline constexpr edition_addr achievement_word_8{.jp = 0x091E3430u, .other = 0x09256DC8u};
inline constexpr edition_addr achievement_word_9{.jp = 0x091E99C8u, .other = 0x09261798u};
inline constexpr edition_addr achievement_word_10{.jp = 0x092078C8u, .other = 0x09281460u};
inline constexpr edition_addr achievement_word_11{.jp = 0x091ECF58u, .other = 0x09263158u};
inline constexpr edition_addr achievement_word_12{.jp = 0x091EFE30u, .other = 0x09265CC8u};
inline constexpr edition_addr achievement_word_13{.jp = 0x091E4008u, .other = 0x092579A0u};
inline constexpr edition_addr achievement_word_14{.jp = 0x091FC9D0u, .other = 0x0927C388u};
inline constexpr edition_addr achievement_word_15{.jp = 0x091E1A70u, .other = 0x09254D08u};
inline constexpr edition_addr achievement_word_16{.jp = 0x091E68F0u, .other = 0x09259B08u};
inline constexpr edition_addr achievement_word_17{.jp = 0x0921B750u, .other = 0x092A5700u};
inline constexpr edition_addr achievement_word_18{.jp = 0x091F2D38u, .other = 0x0926CCD0u};
inline constexpr edition_addr achievement_word_19{.jp = 0x091E2170u, .other = 0x09255808u};
inline constexpr edition_addr achievement_word_20{.jp = 0x09204408u, .other = 0x0927C1A0u};
inline constexpr edition_addr achievement_word_21{.jp = 0x091E7388u, .other = 0x0925BAA0u};
inline constexpr edition_addr achievement_word_27{.jp = 0x091F25E0u, .other = 0x09269D18u};
inline constexpr edition_addr achievement_word_28{.jp = 0x091F3FC8u, .other = 0x0926C060u};

}  // namespace game
