// Overlay loader: slot state, module loads from files and from guest
// memory, and the slot queries.
#include "emu/hle/overlay.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/game/game_modules.h"
#include "emu/hle/asset_paths.h"
#include "emu/hle/files.h"
#include "emu/hle/game_tables.h"
#include "emu/hle/hooks.h"
#include "emu/hle/packs.h"
#include "emu/hle/syscall_args.h"
#include "klvr/base_dir.h"
#include "klvr/game_file.h"
#include "klvr/language.h"
#include "klvr/log.h"

// Rows are reached by position, as overlay_table[index], so a row's place must equal its module
// index; a row inserted in the middle shifts all those after it. The name is also the file name
// that module_path() builds. A null patch is skipped at load, and an entry left as {} sends
// overlay_entry_address() to the game table for the address.
const overlay_entry overlay_table[overlay_count] = {
    {module_qor, "qor", patch_main_program, {}},
    {module_sel, "sel", patch_sel, {.jp = 0x091C9400u, .other = 0x09237868u}},
    {module_st0, "st0", patch_st0, {.jp = 0x091D42C0u, .other = 0x09246B10u}},
    {module_are, "are", nullptr, {}},
    {module_cat, "cat", nullptr, {}},
    {module_cen, "cen", nullptr, {}},
    {module_chi, "chi", nullptr, {}},
    {module_dai, "dai", nullptr, {}},
    {module_dre, "dre", nullptr, {}},
    {module_lib, "lib", patch_lib, {}},
    {module_no0, "no0", nullptr, {}},
    {module_no1, "no1", nullptr, {}},
    {module_no2, "no2", nullptr, {}},
    {module_no3, "no3", patch_no3, {}},
    {module_no4, "no4", nullptr, {}},
    {module_np3, "np3", nullptr, {}},
    {module_nz0, "nz0", nullptr, {}},
    {module_nz1, "nz1", nullptr, {}},
    {module_top, "top", nullptr, {}},
    {module_wrp, "wrp", nullptr, {}},
    {module_rare, "rare", nullptr, {}},
    {module_rcat, "rcat", nullptr, {}},
    {module_rcen, "rcen", nullptr, {}},
    {module_rchi, "rchi", nullptr, {}},
    {module_rdai, "rdai", nullptr, {}},
    {module_rlib, "rlib", nullptr, {}},
    {module_rno0, "rno0", nullptr, {}},
    {module_rno1, "rno1", nullptr, {}},
    {module_rno2, "rno2", nullptr, {}},
    {module_rno3, "rno3", nullptr, {}},
    {module_rno4, "rno4", nullptr, {}},
    {module_rnz0, "rnz0", nullptr, {}},
    {module_rnz1, "rnz1", nullptr, {}},
    {module_rtop, "rtop", nullptr, {}},
    {module_rwrp, "rwrp", nullptr, {}},
    {module_mar, "mar", nullptr, {}},
    {module_bo0, "bo0", nullptr, {}},
    {module_bo1, "bo1", nullptr, {}},
    {module_bo2, "bo2", nullptr, {}},
    {module_bo3, "bo3", nullptr, {}},
    {module_bo4, "bo4", nullptr, {}},
    {module_bo5, "bo5", nullptr, {}},
    {module_bo6, "bo6", nullptr, {}},
    {module_bo7, "bo7", nullptr, {}},
    {module_rbo0, "rbo0", nullptr, {}},
    {module_rbo1, "rbo1", nullptr, {}},
    {module_rbo2, "rbo2", nullptr, {}},
    {module_rbo3, "rbo3", nullptr, {}},
    {module_rbo4, "rbo4", nullptr, {}},
    {module_rbo5, "rbo5", nullptr, {}},
    {module_rbo6, "rbo6", nullptr, {}},
    {module_rbo7, "rbo7", nullptr, {}},
    {module_rbo8, "rbo8", nullptr, {}},
    {module_vyk, "vyk", nullptr, {}},
    {module_arc_f, "arc_f", nullptr, {}},
    {module_elsin, "elsin", nullptr, {}},
    {module_tt_000, "tt_000", patch_tt, {.jp = 0x0925EF68u, .other = 0x092EC220u}},
    {module_tt_000 + 1, "tt_001", patch_tt, {}},
    {module_tt_000 + 2, "tt_002", patch_tt, {}},
    {module_tt_000 + 3, "tt_003", patch_tt, {}},
    {module_tt_000 + 4, "tt_004", patch_tt, {}},
    {module_tt_000 + 5, "tt_005", patch_tt, {}},
    {module_tt_000 + 6, "tt_006", patch_tt, {}},
    {module_w0_000, "w0_000", nullptr, {.jp = 0x092655D0u, .other = 0x092F3498u}},
    {module_w0_000 + 1, "w0_001", nullptr, {}},
    {module_w0_000 + 2, "w0_002", nullptr, {}},
    {module_w0_000 + 3, "w0_003", nullptr, {}},
    {module_w0_000 + 4, "w0_004", nullptr, {}},
    {module_w0_000 + 5, "w0_005", nullptr, {}},
    {module_w0_000 + 6, "w0_006", nullptr, {}},
    {module_w0_000 + 7, "w0_007", nullptr, {}},
    {module_w0_000 + 8, "w0_008", nullptr, {}},
    {module_w0_000 + 9, "w0_009", nullptr, {}},
    {module_w0_000 + 10, "w0_010", nullptr, {}},
    {module_w0_000 + 11, "w0_011", nullptr, {}},
    {module_w0_000 + 12, "w0_012", nullptr, {}},
    {module_w0_000 + 13, "w0_013", nullptr, {}},
    {module_w0_000 + 14, "w0_014", nullptr, {}},
    {module_w0_000 + 15, "w0_015", nullptr, {}},
    {module_w0_000 + 16, "w0_016", nullptr, {}},
    {module_w0_000 + 17, "w0_017", nullptr, {}},
    {module_w0_000 + 18, "w0_018", nullptr, {}},
    {module_w0_000 + 19, "w0_019", nullptr, {}},
    {module_w0_000 + 20, "w0_020", nullptr, {}},
    {module_w0_000 + 21, "w0_021", nullptr, {}},
    {module_w0_000 + 22, "w0_022", nullptr, {}},
    {module_w0_000 + 23, "w0_023", nullptr, {}},
    {module_w0_000 + 24, "w0_024", nullptr, {}},
    {module_w0_000 + 25, "w0_025", nullptr, {}},
    {module_w0_000 + 26, "w0_026", nullptr, {}},
    {module_w0_000 + 27, "w0_027", nullptr, {}},
    {module_w0_000 + 28, "w0_028", nullptr, {}},
    {module_w0_000 + 29, "w0_029", nullptr, {}},
    {module_w0_000 + 30, "w0_030", nullptr, {}},
    {module_w0_000 + 31, "w0_031", nullptr, {}},
    {module_w0_000 + 32, "w0_032", nullptr, {}},
    {module_w0_000 + 33, "w0_033", nullptr, {}},
    {module_w0_000 + 34, "w0_034", nullptr, {}},
    {module_w0_000 + 35, "w0_035", nullptr, {}},
    {module_w0_000 + 36, "w0_036", nullptr, {}},
    {module_w0_000 + 37, "w0_037", nullptr, {}},
    {module_w0_000 + 38, "w0_038", nullptr, {}},
    {module_w0_000 + 39, "w0_039", nullptr, {}},
    {module_w0_000 + 40, "w0_040", nullptr, {}},
    {module_w0_000 + 41, "w0_041", nullptr, {}},
    {module_w0_000 + 42, "w0_042", nullptr, {}},
    {module_w0_000 + 43, "w0_043", nullptr, {}},
    {module_w0_000 + 44, "w0_044", nullptr, {}},
    {module_w0_000 + 45, "w0_045", nullptr, {}},
    {module_w0_000 + 46, "w0_046", nullptr, {}},
    {module_w0_000 + 47, "w0_047", nullptr, {}},
    {module_w0_000 + 48, "w0_048", nullptr, {}},
    {module_w0_000 + 49, "w0_049", nullptr, {}},
    {module_w0_000 + 50, "w0_050", nullptr, {}},
    {module_w0_000 + 51, "w0_051", nullptr, {}},
    {module_w0_000 + 52, "w0_052", nullptr, {}},
    {module_w0_000 + 53, "w0_053", nullptr, {}},
    {module_w0_000 + 54, "w0_054", nullptr, {}},
    {module_w0_000 + 55, "w0_055", nullptr, {}},
    {module_w0_000 + 56, "w0_056", nullptr, {}},
    {module_w0_000 + 57, "w0_057", nullptr, {}},
    {module_w0_000 + 58, "w0_058", nullptr, {}},
    {module_w1_000, "w1_000", nullptr, {.jp = 0x09268550u, .other = 0x092F7298u}},
    {module_w1_000 + 1, "w1_001", nullptr, {}},
    {module_w1_000 + 2, "w1_002", nullptr, {}},
    {module_w1_000 + 3, "w1_003", nullptr, {}},
    {module_w1_000 + 4, "w1_004", nullptr, {}},
    {module_w1_000 + 5, "w1_005", nullptr, {}},
    {module_w1_000 + 6, "w1_006", nullptr, {}},
    {module_w1_000 + 7, "w1_007", nullptr, {}},
    {module_w1_000 + 8, "w1_008", nullptr, {}},
    {module_w1_000 + 9, "w1_009", nullptr, {}},
    {module_w1_000 + 10, "w1_010", nullptr, {}},
    {module_w1_000 + 11, "w1_011", nullptr, {}},
    {module_w1_000 + 12, "w1_012", nullptr, {}},
    {module_w1_000 + 13, "w1_013", nullptr, {}},
    {module_w1_000 + 14, "w1_014", nullptr, {}},
    {module_w1_000 + 15, "w1_015", nullptr, {}},
    {module_w1_000 + 16, "w1_016", nullptr, {}},
    {module_w1_000 + 17, "w1_017", nullptr, {}},
    {module_w1_000 + 18, "w1_018", nullptr, {}},
    {module_w1_000 + 19, "w1_019", nullptr, {}},
    {module_w1_000 + 20, "w1_020", nullptr, {}},
    {module_w1_000 + 21, "w1_021", nullptr, {}},
    {module_w1_000 + 22, "w1_022", nullptr, {}},
    {module_w1_000 + 23, "w1_023", nullptr, {}},
    {module_w1_000 + 24, "w1_024", nullptr, {}},
    {module_w1_000 + 25, "w1_025", nullptr, {}},
    {module_w1_000 + 26, "w1_026", nullptr, {}},
    {module_w1_000 + 27, "w1_027", nullptr, {}},
    {module_w1_000 + 28, "w1_028", nullptr, {}},
    {module_w1_000 + 29, "w1_029", nullptr, {}},
    {module_w1_000 + 30, "w1_030", nullptr, {}},
    {module_w1_000 + 31, "w1_031", nullptr, {}},
    {module_w1_000 + 32, "w1_032", nullptr, {}},
    {module_w1_000 + 33, "w1_033", nullptr, {}},
    {module_w1_000 + 34, "w1_034", nullptr, {}},
    {module_w1_000 + 35, "w1_035", nullptr, {}},
    {module_w1_000 + 36, "w1_036", nullptr, {}},
    {module_w1_000 + 37, "w1_037", nullptr, {}},
    {module_w1_000 + 38, "w1_038", nullptr, {}},
    {module_w1_000 + 39, "w1_039", nullptr, {}},
    {module_w1_000 + 40, "w1_040", nullptr, {}},
    {module_w1_000 + 41, "w1_041", nullptr, {}},
    {module_w1_000 + 42, "w1_042", nullptr, {}},
    {module_w1_000 + 43, "w1_043", nullptr, {}},
    {module_w1_000 + 44, "w1_044", nullptr, {}},
    {module_w1_000 + 45, "w1_045", nullptr, {}},
    {module_w1_000 + 46, "w1_046", nullptr, {}},
    {module_w1_000 + 47, "w1_047", nullptr, {}},
    {module_w1_000 + 48, "w1_048", nullptr, {}},
    {module_w1_000 + 49, "w1_049", nullptr, {}},
    {module_w1_000 + 50, "w1_050", nullptr, {}},
    {module_w1_000 + 51, "w1_051", nullptr, {}},
    {module_w1_000 + 52, "w1_052", nullptr, {}},
    {module_w1_000 + 53, "w1_053", nullptr, {}},
    {module_w1_000 + 54, "w1_054", nullptr, {}},
    {module_w1_000 + 55, "w1_055", nullptr, {}},
    {module_w1_000 + 56, "w1_056", nullptr, {}},
    {module_w1_000 + 57, "w1_057", nullptr, {}},
    {module_w1_000 + 58, "w1_058", nullptr, {}},
};

namespace {

// Element 0 is the fallback slot_name() uses for an invalid number, which is why the array has one
// element more than there are slots.
const char* const k_slot_names[overlay_slot_count + 1] = {"<none>", "qor",     "main",   "player",
                                                          "magic",  "weapon0", "weapon1"};
// slot_base_addr() indexes the bases with slot - 1, so a table of another length would leave a
// slot without a base or read past the end.
static_assert(std::size(game::overlay_slot_bases) == overlay_slot_count);

// An index of -1 means no overlay. info counts only while current is 0 or more; get_slot_info()
// hides it otherwise.
struct slot_state {
  i32 current = -1;
  i32 previous = -1;
  overlay_slot_info info{};
};
// Slots are numbered from 1, so element 0 stays unused and a slot number indexes the array
// directly.
slot_state g_slots[overlay_slot_count + 1];

bool slot_ok(u32 slot) { return slot >= 1 && slot <= overlay_slot_count; }
bool japanese_language() { return asset_language() == language_japanese; }

// Sizes are in bytes. text, data and bss follow the header in that order from load; init_begin and
// init_end bound the static initializer list, and equal values mean an empty list.
struct module_header {
  u32 load, text, data, bss, init_begin, init_end;
};

// Reads bytes 8 to 31 of h, so the caller must already hold that much of the header. The fields
// are little-endian, and the first 8 bytes are not looked at.
module_header read_header(const u8* h) {
  return {klvr::load_le32(h + 8),  klvr::load_le32(h + 12), klvr::load_le32(h + 16),
          klvr::load_le32(h + 20), klvr::load_le32(h + 24), klvr::load_le32(h + 28)};
}

// The module with its bss lies inside guest RAM. It may run past the next
// slot's base: nothing but the game's own use keeps the slots apart.
bool header_fits(i32 index, const module_header& h) {
  // The sum is made in 64 bits because the sizes come unchecked from the header. A load of
  // 0x09200000 with a text size of 0xFFFFF000 gives at least 0x1091FF000 here and is refused; in
  // 32 bits it would wrap to 0x091FF000 and could pass. last is one past the final byte, hence the
  // <= below.
  const u64 last = static_cast<u64>(h.load) + overlay_header_size + h.text + h.data + h.bss;
  if (h.load >= guest_ram_start && last <= guest_ram_end) return true;
  log_warning_once(
      "overlay %d (%s): module at %08X with %u + %u + %u bytes does not fit guest RAM; "
      "not loaded",
      index, overlay_table[index].name, h.load, h.text, h.data, h.bss);
  return false;
}

// "pspbin/NAME.bin" mapped, with the edition folder before the file name.
std::string module_path(i32 index) {
  // The mapping works on the plain name, and the edition folder is added to its result. With a
  // folder X, a mapped "pspbin/sel.bin" becomes "pspbin/X/sel.bin", since "/X" goes in before the
  // last slash.
  std::string p = map_asset_path(std::string("pspbin/") + overlay_table[index].name + ".bin");
  if (p.empty()) return p;
  p.insert(p.rfind('/'), std::string("/") + edition_folder(japanese_language()));
  return p;
}

// Lets the unique_ptr in read_module_file() close the file on each early return; it is not called
// for a null pointer.
struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Header, text and data of a module file; false (reported) when the file
// is missing, short or does not fit.
bool read_module_file(i32 index, std::vector<u8>& image, module_header& h) {
  const std::string path = module_path(index);
  // Charged before the open, so a missing file costs the lookup as well.
  charge_file_lookup();
  std::unique_ptr<std::FILE, file_closer> f(open_game_file(path));
  if (!f) {
    log_line_once("Missing file: %s", log_quoted(path).c_str());
    return false;
  }
  // The header is read alone first, because the size of the rest is known only from it.
  image.resize(overlay_header_size);
  if (std::fread(image.data(), 1, overlay_header_size, f.get()) != overlay_header_size) {
    log_warning_once("overlay %d (%s): \"%s\" is shorter than its header; not loaded", index,
                     overlay_table[index].name, path.c_str());
    return false;
  }
  h = read_header(image.data());
  // This check must come before the resize below: it bounds text and data by the size of guest
  // RAM, so a damaged header cannot ask for a buffer of gigabytes.
  if (!header_fits(index, h)) return false;
  const size_t body = static_cast<size_t>(h.text) + h.data;
  // Growing the vector keeps the header bytes already read. The bss is not part of the image;
  // load_overlay() clears it in guest memory.
  image.resize(overlay_header_size + body);
  if (std::fread(image.data() + overlay_header_size, 1, body, f.get()) != body) {
    log_warning_once(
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
  // A length below the header size must stop here, since read_module_image() parses the header
  // from a copy of just that many bytes.
  if (length < overlay_header_size || !guest_range_ok(source, length)) {
    log_warning_once(
        "overlay %d (%s): %u bytes at guest address %08X are no module image; "
        "not loaded",
        index, name, length, source);
    return false;
  }
  const guest_addr base = slot_base_addr(slot);
  // The whole length is tested, not the sizes in the header, because load_overlay() copies all
  // length bytes to the slot's base, including bytes past the module's data.
  if (base + static_cast<u64>(length) > guest_ram_end) {
    log_warning_once("overlay %d (%s): %u bytes from slot %u at %08X leave guest RAM; not loaded", index,
                     name, length, slot, base);
    return false;
  }
  return true;
}

// The module image at source (checked by module_source_ok), holding the
// whole module its header describes.
bool read_module_image(i32 index, guest_addr source, u32 length, std::vector<u8>& image, module_header& h) {
  // The image is copied out of guest memory first, so the later write to the slot works even when
  // source overlaps the destination.
  image.assign(guest_ptr(source), guest_ptr(source) + length);
  h = read_header(image.data());
  if (!header_fits(index, h)) return false;
  // Only a shorter image is refused. A longer one is accepted, and its surplus bytes are copied
  // along with the rest.
  if (overlay_header_size + static_cast<u64>(h.text) + h.data > length) {
    log_warning_once(
        "overlay %d (%s): image of %u bytes is shorter than its header says; "
        "not loaded",
        index, overlay_table[index].name, length);
    return false;
  }
  return true;
}

}  // namespace

// Returns 0 when there is nothing to call, which load_overlay() takes as a finished load and not
// as a failure. An address in overlay_table wins over a row of the game table.
guest_addr overlay_entry_address(i32 index) {
  if (index < 0 || index >= overlay_count) return 0;
  const overlay_entry& e = overlay_table[index];
  if (e.entry.jp || e.entry.other) {
    return by_edition(e.entry);  // a row that disagrees was reported as the file was read
  }
  const game_table_row* row = game_table_find("overlay_entry", static_cast<u32>(index));
  if (!row) return 0;
  if (index == module_qor) {
    // Asked at every load of the main program: the guest may repeat it.
    log_warning_once("%s:%u: the main program has no entry call; row ignored", row->file.c_str(), row->line);
    return 0;
  }
  // A row of the game table holds the Japanese edition's address first and the other one second.
  return row->values[is_jp_edition ? 0 : 1];
}

// Loads from the module's file when source is 0, otherwise from length bytes of guest memory. A
// failed check returns false before the module is copied and before the slot state changes. After
// that the order is fixed: copy, clear bss, record the slot, patch, reinstall hooks, call the
// entry. With an entry, the result is that of mips_call().
bool load_overlay(i32 index, guest_addr source, u32 length) {
  if (index < 0 || index >= overlay_count) {
    log_warning_once("overlay index %d is not 0 to 180; nothing loaded", index);
    return false;
  }
  const overlay_entry& e = overlay_table[index];
  // Each valid index must fall in one of the ranges of slot_of_overlay(): its -1 would become a
  // huge unsigned number here and index far outside g_slots.
  const u32 slot = static_cast<u32>(slot_of_overlay(index));
  std::vector<u8> image;
  module_header h{};
  guest_addr dest;
  if (source) {
    if (!module_source_ok(index, slot, source, length)) return false;
    // A magic module's texture pack goes in first; a source inside the tp
    // buffer is then read as the pack left it.
    if (index >= module_tt_000 && index <= module_tt_006) load_texture_pack(static_cast<u32>(index - module_tt_000));
    if (!read_module_image(index, source, length, image, h)) return false;
    // A guest image goes to the base of its slot, while a file goes to the load address in its
    // header. The segment addresses below come from the header in both cases, so a guest image has
    // to be built for its slot's base.
    dest = slot_base_addr(slot);
  } else {
    if (!read_module_file(index, image, h)) return false;
    dest = h.load;
    // A file load is recorded with source and length both 0, whatever length the caller passed.
    length = 0;
  }
  // The checks above keep dest + image size and the bss inside guest RAM.
  std::memcpy(guest_ptr(dest), image.data(), image.size());
  // With a 64-byte header, a load of 0x09200000, text of 0x1000 and data of 0x200 bytes, text
  // starts at 0x09200040, data at 0x09201040 and bss at 0x09201240.
  const u32 text_start = h.load + overlay_header_size;
  const u32 data_start = text_start + h.text;
  const u32 bss_start = data_start + h.data;
  // Must follow the copy: when a guest image is longer than its module, the surplus lands where
  // the bss begins and has to be zeroed again.
  std::memset(guest_ptr(bss_start), 0, h.bss);
  charge_bytes(u64{image.size()} + h.bss);

  slot_state& s = g_slots[slot];
  // Loading no3 over sel leaves previous at sel and current at no3. Loading the same module twice
  // makes both equal, so previous is the last load and not the last different module.
  s.previous = s.current;
  s.current = index;
  // Recorded before the patch and the entry call, so slot queries made while those run already
  // describe the new module.
  s.info = {text_start, h.text, data_start, h.data, bss_start, h.bss, source, length};

  if (h.init_begin != h.init_end)
    log_warning_once("overlay %d (%s): static initializer list %08X to %08X is not run", index, e.name,
                     h.init_begin, h.init_end);
  // The patch needs the module in place, as the copy would overwrite anything written earlier, and
  // it has to be done before the entry call runs module code.
  if (e.patch) e.patch(index);
  // The copy replaced whatever stood in this text range, so hooks there are put back before any of
  // the new code runs.
  mips_reinstall_hooks(text_start, h.text);
  if (const guest_addr entry = overlay_entry_address(index)) return mips_call(entry);
  return true;
}

namespace overlay_call {
// Takes the index, source and length from a0 to a2. The guest gets 0 even when the load fails; a
// failed check shows only in the log. A source of 0 turns this into a load from the file.
u32 LoadOverlayProgramOnMemmory(const syscall_args& a) {
  load_overlay(a.i(0), a.v[1], a.v[2]);
  return 0;
}
u32 LoadOverlayProgram(const syscall_args& a) {
  load_overlay(a.i(0), 0, 0);
  return 0;
}
}  // namespace overlay_call

// Forgets what each slot holds, previous modules included, but leaves the module bytes in guest
// memory alone.
void reset_overlay_slots() {
  for (slot_state& s : g_slots) s = slot_state{};
}

// The slot state is a static array, and load_overlay() frees its buffer and closes its file before
// it returns, so nothing is left to release.
void term_overlay_slots() {}

// -1 stands both for an empty slot and for an invalid slot number; callers that must tell them
// apart have to check the number themselves.
i32 get_slot_overlay(u32 slot) { return slot_ok(slot) ? g_slots[slot].current : -1; }
i32 get_slot_previous(u32 slot) { return slot_ok(slot) ? g_slots[slot].previous : -1; }

// Slot 1 is element 0 of the bases. An invalid slot gives 0, which is no usable address.
guest_addr slot_base_addr(u32 slot) {
  if (!slot_ok(slot)) return 0;
  const edition_addr& base = game::overlay_slot_bases[slot - 1];
  return japanese_language() ? base.jp : base.other;
}

u32 slot_of_address(guest_addr a) {
  // Going down from the highest slot, the first base at or below the address wins, which is right
  // only while the bases rise with the slot number. An address between the bases of slots 2 and 3
  // fails the tests for 6 to 3 and gives 2. There is no upper limit: anything above the last base
  // counts as slot 6, and the tail of a module that runs past the next base counts as that next
  // slot.
  for (u32 s = overlay_slot_count; s >= 1; --s)
    if (a >= slot_base_addr(s)) return s;
  return 0;
}

// The ranges rely on the module constants being consecutive within each group, in the order of
// overlay_table. The numbers match k_slot_names: module_w0_000 + 12 gives 5, which is "weapon0".
i32 slot_of_overlay(i32 index) {
  if (index == module_qor) return 1;
  if (index >= module_sel && index <= module_rbo8) return 2;
  if (index >= module_vyk && index <= module_elsin) return 3;
  if (index >= module_tt_000 && index <= module_tt_006) return 4;
  if (index >= module_w0_000 && index <= module_w0_058) return 5;
  if (index >= module_w1_000 && index <= module_w1_058) return 6;
  return -1;
}

// Changes only the bookkeeping: nothing is loaded, and info keeps its old contents. The index is
// stored unchecked, and -1 marks the slot as empty.
void set_slot_overlay(u32 slot, i32 index) {
  if (!slot_ok(slot)) return;
  g_slots[slot].previous = g_slots[slot].current;
  g_slots[slot].current = index;
}

void get_slot_info(u32 slot, overlay_slot_info& out) {
  // The whole && test is the condition, so an empty or invalid slot gives a cleared struct, even
  // if info still holds the figures of an earlier module.
  out = slot_ok(slot) && g_slots[slot].current >= 0 ? g_slots[slot].info : overlay_slot_info{};
}

void set_slot_info(u32 slot, i32 index, const overlay_slot_info& info) {
  if (!slot_ok(slot)) return;
  // This also moves the old current index to previous, just as a load does, so repeating the call
  // with one index makes both the same.
  set_slot_overlay(slot, index);
  g_slots[slot].info = info;
}

const char* slot_name(u32 slot) { return k_slot_names[slot_ok(slot) ? slot : 0]; }

const char* overlay_name(i32 index) {
  return index >= 0 && index < overlay_count ? overlay_table[index].name : "<none>";
}
