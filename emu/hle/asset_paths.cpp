// The language as the shell hands it to the emulation core.
#include "emu/hle/asset_paths.h"

#include "emu/cpu/guest_memory.h"
#include "klvr/language.h"

namespace {
language_source g_language = nullptr;
}  // namespace

void set_asset_language_source(language_source source) { g_language = source; }
i32 asset_language() { return g_language ? g_language() : (is_jp_edition ? language_japanese : language_english); }
