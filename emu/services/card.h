#pragma once
// The memory-card calls 15 to 25, answered by the game shell's card image.
// The shell fills a card_service and installs it at start-up; the
// system-call layer calls through it (card_call::, emu/hle/service_calls.h).
// While none is installed the calls do nothing and leave v0 as it is.
//
// Pointers are host pointers already checked by the dispatcher: names are
// NUL-terminated inside guest memory, data and destinations hold length
// bytes. Every field must be set.
#include "klvr/types.h"

struct card_service {
  i32 (*PsSearchCardFile)(const char* name);                                       // 15
  i32 (*PsGetCardFreeBlocks)();                                                    // 16
  i32 (*PsDeleteCardFile)(const char* name, i32 flag);                             // 17
  i32 (*PsWriteCardFile)(const u8* data, const char* name, u32 length, i32 flag);  // 18
  i32 (*PsReadCardFile)(u8* dest, const char* name, u32 length);                   // 19
  i32 (*PsGetAreaSaveLinkTarget)();                                                // 20
  i32 (*PsDeleteAreaSave)();                                                       // 21
  void (*PsRestoreAreaSave)(i32 link);                                             // 22
  i32 (*PsWriteAreaSave)(const u8* data, u32 length, i32 link);                    // 23
  i32 (*PsReadAreaSave)(u8* dest, u32 length);                                     // 24
  i32 (*ProcSaveLoad)(i32 mode);                                                   // 25
};

// Installing a table: it must outlive its use; nullptr removes it. The
// pointer lives in this header, constant-initialized, so that installing
// needs no link to the emulation core. The units that answer install
// their tables when the application starts (install_app_services), and
// the tools and tests that run the guest install what they need.
namespace service_tables {
inline const card_service* card = nullptr;
}  // namespace service_tables
inline void set_card_service(const card_service* service) { service_tables::card = service; }
// The installed table, or nullptr.
inline const card_service* installed_card_service() { return service_tables::card; }
