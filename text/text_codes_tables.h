#pragma once
// The built-in Shift-JIS tables (generated at build time by sjis-table).
#include "text/text_codes.h"

extern const sjis_range k_sjis_ranges[];
extern const u32 k_sjis_range_count;
extern const u32 k_sjis_codes[];
extern const u32 k_sjis_code_count;
