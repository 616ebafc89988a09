// Overlay loader: slot state, module loads from files and from guest
// memory, and the slot queries.
#include "emu/hle/overlay.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "emu/cpu/hooks.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/hle/asset_paths.h"
#include "emu/hle/files.h"
#include "emu/hle/game_tables.h"
#include "emu/hle/packs.h"
#include "emu/hle/syscall_args.h"
#include "klvr/base_dir.h"
#include "klvr/game_file.h"
#include "klvr/language.h"
#include "klvr/log.h"

const overlay_entry overlay_table[overlay_count] = {
    {0, "qor", patch_main_program, {}},
    {1, "sel", patch_sel, {.jp = 0x091C9400u, .other = 0x09237868u}},
    {2, "st0", patch_st0, {.jp = 0x091D42C0u, .other = 0x09246B10u}},
    {3, "are", nullptr, {}},
    {4, "cat", nullptr, {}},
    {5, "cen", nullptr, {}},
    {6, "chi", nullptr, {}},
    {7, "dai", nullptr, {}},
    {8, "dre", nullptr, {}},
    {9, "lib", patch_lib, {}},
    {10, "no0", nullptr, {}},
    {11, "no1", nullptr, {}},
    {12, "no2", nullptr, {}},
    {13, "no3", patch_no3, {}},
    {14, "no4", nullptr, {}},
    {15, "np3", nullptr, {}},
    {16, "nz0", nullptr, {}},
    {17, "nz1", nullptr, {}},
    {18, "top", nullptr, {}},
    {19, "wrp", nullptr, {}},
    {20, "rare", nullptr, {}},
    {21, "rcat", nullptr, {}},
    {22, "rcen", nullptr, {}},
    {23, "rchi", nullptr, {}},
    {24, "rdai", nullptr, {}},
    {25, "rlib", nullptr, {}},
    {26, "rno0", nullptr, {}},
    {27, "rno1", nullptr, {}},
    {28, "rno2", nullptr, {}},
    {29, "rno3", nullptr, {}},
    {30, "rno4", nullptr, {}},
    {31, "rnz0", nullptr, {}},
    {32, "rnz1", nullptr, {}},
    {33, "rtop", nullptr, {}},
    {34, "rwrp", nullptr, {}},
    {35, "mar", nullptr, {}},
    {36, "bo0", nullptr, {}},
    {37, "bo1", nullptr, {}},
    {38, "bo2", nullptr, {}},
    {39, "bo3", nullptr, {}},
    {40, "bo4", nullptr, {}},
    {41, "bo5", nullptr, {}},
    {42, "bo6", nullptr, {}},
    {43, "bo7", nullptr, {}},
    {44, "rbo0", nullptr, {}},
    {45, "rbo1", nullptr, {}},
    {46, "rbo2", nullptr, {}},
    {47, "rbo3", nullptr, {}},
    {48, "rbo4", nullptr, {}},
    {49, "rbo5", nullptr, {}},
    {50, "rbo6", nullptr, {}},
    {51, "rbo7", nullptr, {}},
    {52, "rbo8", nullptr, {}},
    {53, "vyk", nullptr, {}},
    {54, "arc_f", nullptr, {}},
    {55, "elsin", nullptr, {}},
    {56, "tt_000", patch_tt, {.jp = 0x0925EF68u, .other = 0x092EC220u}},
    {57, "tt_001", patch_tt, {}},
    {58, "tt_002", patch_tt, {}},
    {59, "tt_003", patch_tt, {}},
    {60, "tt_004", patch_tt, {}},
    {61, "tt_005", patch_tt, {}},
    {62, "tt_006", patch_tt, {}},
    {63, "w0_000", nullptr, {.jp = 0x092655D0u, .other = 0x092F3498u}},
    {64, "w0_001", nullptr, {}},
    {65, "w0_002", nullptr, {}},
    {66, "w0_003", nullptr, {}},
    {67, "w0_004", nullptr, {}},
    {68, "w0_005", nullptr, {}},
    {69, "w0_006", nullptr, {}},
    {70, "w0_007", nullptr, {}},
    {71, "w0_008", nullptr, {}},
    {72, "w0_009", nullptr, {}},
    {73, "w0_010", nullptr, {}},
    {74, "w0_011", nullptr, {}},
    {75, "w0_012", nullptr, {}},
    {76, "w0_013", nullptr, {}},
    {77, "w0_014", nullptr, {}},
    {78, "w0_015", nullptr, {}},
    {79, "w0_016", nullptr, {}},
    {80, "w0_017", nullptr, {}},
    {81, "w0_018", nullptr, {}},
    {82, "w0_019", nullptr, {}},
    {83, "w0_020", nullptr, {}},
    {84, "w0_021", nullptr, {}},
    {85, "w0_022", nullptr, {}},
    {86, "w0_023", nullptr, {}},
    {87, "w0_024", nullptr, {}},
    {88, "w0_025", nullptr, {}},
    {89, "w0_026", nullptr, {}},
    {90, "w0_027", nullptr, {}},
    {91, "w0_028", nullptr, {}},
    {92, "w0_029", nullptr, {}},
    {93, "w0_030", nullptr, {}},
    {94, "w0_031", nullptr, {}},
    {95, "w0_032", nullptr, {}},
    {96, "w0_033", nullptr, {}},
    {97, "w0_034", nullptr, {}},
    {98, "w0_035", nullptr, {}},
    {99, "w0_036", nullptr, {}},
    {100, "w0_037", nullptr, {}},
    {101, "w0_038", nullptr, {}},
    {102, "w0_039", nullptr, {}},
    {103, "w0_040", nullptr, {}},
    {104, "w0_041", nullptr, {}},
    {105, "w0_042", nullptr, {}},
    {106, "w0_043", nullptr, {}},
    {107, "w0_044", nullptr, {}},
    {108, "w0_045", nullptr, {}},
    {109, "w0_046", nullptr, {}},
    {110, "w0_047", nullptr, {}},
    {111, "w0_048", nullptr, {}},
    {112, "w0_049", nullptr, {}},
    {113, "w0_050", nullptr, {}},
    {114, "w0_051", nullptr, {}},
    {115, "w0_052", nullptr, {}},
    {116, "w0_053", nullptr, {}},
    {117, "w0_054", nullptr, {}},
    {118, "w0_055", nullptr, {}},
    {119, "w0_056", nullptr, {}},
    {120, "w0_057", nullptr, {}},
    {121, "w0_058", nullptr, {}},
    {122, "w1_000", nullptr, {.jp = 0x09268550u, .other = 0x092F7298u}},
    {123, "w1_001", nullptr, {}},
    {124, "w1_002", nullptr, {}},
    {125, "w1_003", nullptr, {}},
    {126, "w1_004", nullptr, {}},
    {127, "w1_005", nullptr, {}},
    {128, "w1_006", nullptr, {}},
    {129, "w1_007", nullptr, {}},
    {130, "w1_008", nullptr, {}},
    {131, "w1_009", nullptr, {}},
    {132, "w1_010", nullptr, {}},
    {133, "w1_011", nullptr, {}},
    {134, "w1_012", nullptr, {}},
    {135, "w1_013", nullptr, {}},
    {136, "w1_014", nullptr, {}},
    {137, "w1_015", nullptr, {}},
    {138, "w1_016", nullptr, {}},
    {139, "w1_017", nullptr, {}},
    {140, "w1_018", nullptr, {}},
    {141, "w1_019", nullptr, {}},
    {142, "w1_020", nullptr, {}},
    {143, "w1_021", nullptr, {}},
    {144, "w1_022", nullptr, {}},
    {145, "w1_023", nullptr, {}},
    {146, "w1_024", nullptr, {}},
    {147, "w1_025", nullptr, {}},
    {148, "w1_026", nullptr, {}},
    {149, "w1_027", nullptr, {}},
    {150, "w1_028", nullptr, {}},
    {151, "w1_029", nullptr, {}},
    {152, "w1_030", nullptr, {}},
    {153, "w1_031", nullptr, {}},
    {154, "w1_032", nullptr, {}},
    {155, "w1_033", nullptr, {}},
    {156, "w1_034", nullptr, {}},
    {157, "w1_035", nullptr, {}},
    {158, "w1_036", nullptr, {}},
    {159, "w1_037", nullptr, {}},
    {160, "w1_038", nullptr, {}},
    {161, "w1_039", nullptr, {}},
    {162, "w1_040", nullptr, {}},
    {163, "w1_041", nullptr, {}},
    {164, "w1_042", nullptr, {}},
    {165, "w1_043", nullptr, {}},
    {166, "w1_044", nullptr, {}},
    {167, "w1_045", nullptr, {}},
    {168, "w1_046", nullptr, {}},
    {169, "w1_047", nullptr, {}},
    {170, "w1_048", nullptr, {}},
    {171, "w1_049", nullptr, {}},
    {172, "w1_050", nullptr, {}},
    {173, "w1_051", nullptr, {}},
    {174, "w1_052", nullptr, {}},
    {175, "w1_053", nullptr, {}},
    {176, "w1_054", nullptr, {}},
    {177, "w1_055", nullptr, {}},
    {178, "w1_056", nullptr, {}},
    {179, "w1_057", nullptr, {}},
    {180, "w1_058", nullptr, {}},
};

namespace {

const char* const k_slot_names[overlay_slot_count + 1] = {"<none>", "qor",     "main",   "player",
                                                          "magic",  "weapon0", "weapon1"};
static_assert(std::size(game::overlay_slot_bases) == overlay_slot_count);

struct slot_state {
  i32 current = -1;
  i32 previous = -1;
  overlay_slot_info info{};
};
slot_state g_slots[overlay_slot_count + 1];

bool slot_ok(u32 slot) { return slot >= 1 && slot <= overlay_slot_count; }
bool japanese_language() { return asset_language() == language_japanese; }

struct module_header {
  u32 load, text, data, bss, init_begin, init_end;
};

module_header read_header(const u8* h) {
  return {klvr::load_le32(h + 8),  klvr::load_le32(h + 12), klvr::load_le32(h + 16),
          klvr::load_le32(h + 20), klvr::load_le32(h + 24), klvr::load_le32(h + 28)};
}

// The module with its bss lies inside guest RAM. It may run past the next
// slot's base: nothing but the game's own use keeps the slots apart.
bool header_fits(i32 index, const module_header& h) {
  const u64 last = static_cast<u64>(h.load) + overlay_header_size + h.text + h.data + h.bss;
  if (h.load >= guest_ram_start && last <= guest_ram_end) return true;
  log_warning(
      "overlay %d (%s): module at %08X with %u + %u + %u bytes does not fit guest RAM; "
      "not loaded",
      index, overlay_table[index].name, h.load, h.text, h.data, h.bss);
  return false;
}

// "pspbin/NAME.bin" mapped, with the edition folder before the file name.
std::string module_path(i32 index) {
  std::string p = map_asset_path(std::string("pspbin/") + overlay_table[index].name + ".bin");
  if (p.empty()) return p;
  p.insert(p.rfind('/'), std::string("/") + edition_folder(japanese_language()));
  return p;
}

struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Header, text and data of a module file; false (reported) when the file
// is missing, short or does not fit.
bool read_module_file(i32 index, std::vector<u8>& image, module_header& h) {
  const std::string path = module_path(index);
  std::unique_ptr<std::FILE, file_closer> f(open_game_file(path));
  if (!f) {
    std::printf("Missing file: \"%s\"\n", path.c_str());
    return false;
  }
  image.resize(overlay_header_size);
  if (std::fread(image.data(), 1, overlay_header_size, f.get()) != overlay_header_size) {
    log_warning("overlay %d (%s): \"%s\" is shorter than its header; not loaded", index,
                overlay_table[index].name, path.c_str());
    return false;
  }
  h = read_header(image.data());
  if (!header_fits(index, h)) return false;
  const size_t body = static_cast<size_t>(h.text) + h.data;
  image.resize(overlay_header_size + body);
  if (std::fread(image.data() + overlay_header_size, 1, body, f.get()) != body) {
    log_warning(
        "overlay %d (%s): \"%s\" is shorter than its %u + %u bytes of text and data; "
        "not loaded",
        index, overlay_table[index].name, path.c_str(), h.text, h.data);
    return false;
  }
  return true;
}

// length bytes at source for the slot: a whole header at least, inside
// guest memory, and with room in RAM from the slot's base.
bool module_source_ok(i32 index, u32 slot, guest_addr source, u32 length) {
  const char* name = overlay_table[index].name;
  if (length < overlay_header_size || !guest_range_ok(source, length)) {
    log_warning(
        "overlay %d (%s): %u bytes at guest address %08X are no module image; "
        "not loaded",
        index, name, length, source);
    return false;
  }
  const guest_addr base = slot_base_addr(slot);
  if (base + static_cast<u64>(length) > guest_ram_end) {
    log_warning("overlay %d (%s): %u bytes from slot %u at %08X leave guest RAM; not loaded", index, name,
                length, slot, base);
    return false;
  }
  return true;
}

// The module image at source (checked by module_source_ok), holding the
// whole module its header describes.
bool read_module_image(i32 index, guest_addr source, u32 length, std::vector<u8>& image, module_header& h) {
  image.assign(guest_ptr(source), guest_ptr(source) + length);
  h = read_header(image.data());
  if (!header_fits(index, h)) return false;
  if (overlay_header_size + static_cast<u64>(h.text) + h.data > length) {
    log_warning(
        "overlay %d (%s): image of %u bytes is shorter than its header says; "
        "not loaded",
        index, overlay_table[index].name, length);
    return false;
  }
  return true;
}

}  // namespace

guest_addr overlay_entry_address(i32 index) {
  if (index < 0 || index >= overlay_count) return 0;
  const overlay_entry& e = overlay_table[index];
  if (e.entry.jp || e.entry.other) {
    return by_edition(e.entry);  // a row that disagrees was reported as the file was read
  }
  const game_table_row* row = game_table_find("overlay_entry", static_cast<u32>(index));
  if (!row) return 0;
  if (index == 0) {
    log_warning_at(row->file, row->line, "the main program has no entry call; row ignored");
    return 0;
  }
  return row->values[is_jp_edition ? 0 : 1];
}

bool load_overlay(i32 index, guest_addr source, u32 length) {
  if (index < 0 || index >= overlay_count) {
    log_warning("overlay index %d is not 0 to 180; nothing loaded", index);
    return false;
  }
  const overlay_entry& e = overlay_table[index];
  const u32 slot = static_cast<u32>(slot_of_overlay(index));
  std::vector<u8> image;
  module_header h{};
  guest_addr dest;
  if (source) {
    if (!module_source_ok(index, slot, source, length)) return false;
    // A magic module's texture pack goes in first; a source inside the tp
    // buffer is then read as the pack left it.
    if (index >= 56 && index <= 62) load_texture_pack(static_cast<u32>(index - 56));
    if (!read_module_image(index, source, length, image, h)) return false;
    dest = slot_base_addr(slot);
  } else {
    if (!read_module_file(index, image, h)) return false;
    dest = h.load;
    length = 0;
  }
  // The checks above keep dest + image size and the bss inside guest RAM.
  std::memcpy(guest_ptr(dest), image.data(), image.size());
  const u32 text_start = h.load + overlay_header_size;
  const u32 data_start = text_start + h.text;
  const u32 bss_start = data_start + h.data;
  std::memset(guest_ptr(bss_start), 0, h.bss);

  slot_state& s = g_slots[slot];
  s.previous = s.current;
  s.current = index;
  s.info = {text_start, h.text, data_start, h.data, bss_start, h.bss, source, length};

  if (h.init_begin != h.init_end)
    log_warning("overlay %d (%s): static initializer list %08X to %08X is not run", index, e.name,
                h.init_begin, h.init_end);
  if (e.patch) e.patch(index);
  mips_reinstall_hooks(text_start, h.text);
  if (const guest_addr entry = overlay_entry_address(index)) return mips_call(entry);
  return true;
}

namespace overlay_call {
u32 LoadOverlayProgramOnMemmory(const syscall_args& a) {
  load_overlay(a.i(0), a.v[1], a.v[2]);
  return 0;
}
u32 LoadOverlayProgram(const syscall_args& a) {
  load_overlay(a.i(0), 0, 0);
  return 0;
}
}  // namespace overlay_call

void reset_overlay_slots() {
  for (slot_state& s : g_slots) s = slot_state{};
}

void term_overlay_slots() {}

i32 get_slot_overlay(u32 slot) { return slot_ok(slot) ? g_slots[slot].current : -1; }
i32 get_slot_previous(u32 slot) { return slot_ok(slot) ? g_slots[slot].previous : -1; }

guest_addr slot_base_addr(u32 slot) {
  if (!slot_ok(slot)) return 0;
  const edition_addr& base = game::overlay_slot_bases[slot - 1];
  return japanese_language() ? base.jp : base.other;
}

u32 slot_of_address(guest_addr a) {
  for (u32 s = overlay_slot_count; s >= 1; --s)
    if (a >= slot_base_addr(s)) return s;
  return 0;
}

i32 slot_of_overlay(i32 index) {
  if (index == 0) return 1;
  if (index >= 1 && index <= 52) return 2;
  if (index >= 53 && index <= 55) return 3;
  if (index >= 56 && index <= 62) return 4;
  if (index >= 63 && index <= 121) return 5;
  if (index >= 122 && index <= 180) return 6;
  return -1;
}

void set_slot_overlay(u32 slot, i32 index) {
  if (!slot_ok(slot)) return;
  g_slots[slot].previous = g_slots[slot].current;
  g_slots[slot].current = index;
}

void get_slot_info(u32 slot, overlay_slot_info& out) {
  out = slot_ok(slot) && g_slots[slot].current >= 0 ? g_slots[slot].info : overlay_slot_info{};
}

void set_slot_info(u32 slot, i32 index, const overlay_slot_info& info) {
  if (!slot_ok(slot)) return;
  set_slot_overlay(slot, index);
  g_slots[slot].info = info;
}

const char* slot_name(u32 slot) { return k_slot_names[slot_ok(slot) ? slot : 0]; }

const char* overlay_name(i32 index) {
  return index >= 0 && index < overlay_count ? overlay_table[index].name : "<none>";
}
