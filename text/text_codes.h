#pragma once
// Text-code conversion: UTF-8 decoding and encoding, Shift-JIS to Unicode,
// the game's single-byte menu codes ("uv codes") and dialogue codes, kana
// sound marks, and the glyph substitution that maps characters the fonts
// lack onto ones they have.
//
// Byte strings from the game are passed as a pointer and a size: the end
// of the bytes ends the text exactly as its terminator does, so nothing is
// ever read past either. Unknown codes never stop a conversion: they print
// a "WARNING: " line and U+2666 (or 0 where noted) stands for them.
// Main thread only.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "klvr/types.h"

// ---- UTF-8 ----

// Decodes one UTF-8 sequence from a NUL-terminated text and returns its
// length: lead 0xF0-0xFF four bytes, 0xE0-0xEF three, 0xC0-0xDF two,
// 0x00-0x7F one. A stray continuation byte (0x80-0xBF) gives code 0 and
// length 0, and so does a sequence cut short by the terminator.
int utf8_decode(const char* bytes, u32* out);
// Empties `out` and appends the code points of a NUL-terminated text up to
// the NUL or the first sequence that decodes to 0.
void utf8_to_codepoints(const char* text, std::vector<u32>& out);
// The UTF-8 form of one code point (substituted first when asked), in one
// shared buffer that stays valid until the next call: 0 and U+D800-U+DFFF
// give "", anything above U+10FFFF gives "?".
const char* unicode_to_utf8(u32 cp, bool substitute);
// Empties `out` and appends unicode_to_utf8 of every code point.
void codepoints_to_utf8(const std::vector<u32>& cps, std::string& out, bool substitute);

// ---- Glyph substitution ----

// The replacement of `cp` when it is a source of the substitution table,
// else `cp` itself. A replacement of glyph_missing means the fonts have no
// glyph for it.
constexpr u32 glyph_missing = 0xFFFFFFFFu;
u32 glyph_substitution(u32 cp);

// ---- Shift-JIS ----

struct sjis_range {
  u16 first, last;  // first and last code of the range
  u32 start;        // index of `first`'s code point in the code table
};

// The code point of a double-byte Shift-JIS code (lead byte << 8 | trail
// byte), substituted when asked; 0 with "WARNING: Unknown SHIFT-JIS code
// 0x%04X" for a code the table lacks.
u32 sjis_to_unicode(u32 code, bool substitute);

// ---- Menu codes and kana marks ----

constexpr u32 kana_voiced_mark = 0x309B;
constexpr u32 kana_semi_voiced_mark = 0x309C;
constexpr u32 unknown_char = 0x2666;        // stands for an unknown code
constexpr u32 missing_glyph_char = 0x2662;  // a menu character the fonts lack

// The code point of menu code `code` in the running edition's row: 0 with
// "WARNING: Invalid uv code" above 255, U+2666 with "WARNING: Unknown uv
// code" for a code without a character (never substituted), else the
// entry, substituted when asked.
u32 uv_to_unicode(u32 code, bool substitute);
// The kana `base` with the voiced (U+309B) or semi-voiced (U+309C) mark;
// 0 when the base has no such form (or mark is neither).
u32 combine_kana_mark(u32 base, u32 mark);
// Converts a menu-code string, ended by the pair 0xFF 0x00 (or the end of
// the bytes), to UTF-8: marks combine with the character before them.
void uv_string_to_utf8(const u8* bytes, size_t size, std::string& out);

// ---- Dialogue codes ----

// Decodes one dialogue character and returns the bytes consumed (0 only
// when `size` is 0). The Japanese edition's dialogue is Shift-JIS; the
// other edition's first byte has a class: 0 unknown (U+2666 and a
// warning), 1 a single-byte character of the code map, 2 the first byte of
// a Shift-JIS pair, n >= 3 a control sequence of n bytes (code point 0).
// A missing second byte reads as 0.
size_t tessaly_code_to_unicode(const u8* bytes, size_t size, u32* out, bool substitute);
// Empties `out` and decodes characters (substituted) while the current
// byte is not 0, stopping at the first that yields 0.
void game_text_to_codepoints(const u8* bytes, size_t size, std::vector<u32>& out);
// The same decoding, then each code point encoded as unicode_to_utf8 with
// `substitute`.
void game_text_to_utf8(const u8* bytes, size_t size, std::string& out, bool substitute);

// ---- Strings in guest memory ----

// The two conversions over a string at a guest address, read at most to
// the end of the memory region it lies in. A bad address empties `out` and
// gives false.
bool guest_uv_string_to_utf8(u32 guest_address, std::string& out);
bool guest_game_text_to_utf8(u32 guest_address, std::string& out, bool substitute);

// ---- The tables that come with the game data ----

struct tessaly_code {
  u8 code;
  std::string text;  // UTF-8; its first character is the code's character
};
struct glyph_substitute {
  u32 source;
  u32 replacement;  // glyph_missing: the fonts have no glyph for it
};
struct text_code_tables {
  // Menu codes: row 0 the Japanese edition, row 1 the other; -1 none.
  std::array<std::array<i32, 256>, 2> uv_code;
  // First-byte classes of the other edition's dialogue codes.
  std::array<u8, 256> dialogue_class;
  std::vector<tessaly_code> tessaly_code_map;
  std::vector<glyph_substitute> substitution;
};

// Installs the game-data tables (the two lists are sorted here). Until
// then every menu code is unknown, every dialogue class 0, and the code
// map and substitution are empty.
void text_codes_set_tables(const text_code_tables& tables);
// Tables with every menu code unknown, every class 0 and empty lists.
text_code_tables text_codes_empty_tables();
// Installs the tables read from the game-tables file (tables "uv_code",
// "dialogue_class", "tessaly_code" and "glyph_substitution"); what the file
// lacks stays unknown.
void text_codes_load_game_tables();
