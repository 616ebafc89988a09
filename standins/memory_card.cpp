// Stand-in of the memory card for the programs that run the emulation core
// without the game shell (tools, the core's own tests and benchmarks): an
// empty card that cannot be written, and the area-save link.
#include "standins/memory_card.h"

#include <cstring>

#include "emu/services/card.h"

namespace {

i32 g_link = -1;

i32 search_file(const char*) { return -1; }
i32 free_blocks() { return 15; }
i32 delete_file(const char*, i32) { return -1; }
i32 write_file(const u8*, const char*, u32, i32) { return -1; }
i32 read_file(u8*, const char*, u32) { return -1; }
i32 area_save_link() { return g_link; }
i32 delete_area_save() {
  i32 old = g_link;
  g_link = -2;
  return old;
}
void restore_area_save(i32 link) { g_link = link; }
i32 write_area_save(const u8*, u32 length, i32 link) {
  g_link = link;
  return static_cast<i32>(length);
}
i32 read_area_save(u8* dest, u32 length) {
  std::memset(dest, 0, length);
  return static_cast<i32>(length);
}
i32 proc_save_load(i32) { return 0; }

const card_service k_card = {
    .PsSearchCardFile = search_file,
    .PsGetCardFreeBlocks = free_blocks,
    .PsDeleteCardFile = delete_file,
    .PsWriteCardFile = write_file,
    .PsReadCardFile = read_file,
    .PsGetAreaSaveLinkTarget = area_save_link,
    .PsDeleteAreaSave = delete_area_save,
    .PsRestoreAreaSave = restore_area_save,
    .PsWriteAreaSave = write_area_save,
    .PsReadAreaSave = read_area_save,
    .ProcSaveLoad = proc_save_load,
};
}  // namespace

void install_card_standin() { set_card_service(&k_card); }
