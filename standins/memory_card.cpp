// Stand-in of the memory card for the programs that run the emulation core
// without the game shell (tools, the core's own tests and benchmarks): an
// empty card that cannot be written, and the area-save link.
#include "standins/memory_card.h"

#include <cstring>

#include "emu/services/card.h"

namespace {

i32 g_link = -1;

i32 PsSearchCardFile(const char*) { return -1; }
i32 PsGetCardFreeBlocks() { return 15; }
i32 PsDeleteCardFile(const char*, i32) { return -1; }
i32 PsWriteCardFile(const u8*, const char*, u32, i32) { return -1; }
i32 PsReadCardFile(u8*, const char*, u32) { return -1; }
i32 PsGetAreaSaveLinkTarget() { return g_link; }
i32 PsDeleteAreaSave() {
  i32 old = g_link;
  g_link = -2;
  return old;
}
void PsRestoreAreaSave(i32 link) { g_link = link; }
i32 PsWriteAreaSave(const u8*, u32 length, i32 link) {
  g_link = link;
  return static_cast<i32>(length);
}
i32 PsReadAreaSave(u8* dest, u32 length) {
  std::memset(dest, 0, length);
  return static_cast<i32>(length);
}
i32 ProcSaveLoad(i32) { return 0; }

constexpr card_service k_card = {KLVR_CARD_CALLS(KLVR_CALL_ENTRY)};
static_assert(every_field_set(k_card));
}  // namespace

void install_card_standin() { set_card_service(&k_card); }
