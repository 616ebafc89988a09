#pragma once
// The memory-card calls 15 to 25, answered by the game shell's card image.
// The shell fills a card_service and installs it at start-up; the
// system-call layer calls through it (card_call::, emu/hle/service_calls.h).
// KLVR_CARD_CALLS lists the calls (emu/services/call_list.h).
// While none is installed the calls do nothing and leave v0 as it is.
//
// Pointers are host pointers already checked by the dispatcher: names are
// NUL-terminated inside guest memory, data and destinations hold length
// bytes. Every field must be set.
#include "emu/services/call_list.h"
#include "klvr/types.h"

// What a call that writes the card file costs the host (a temporary file
// written, flushed to the disk and renamed over the card file, then the
// suspend snapshot written: tens of milliseconds here), in instructions;
// one watch interval each. ProcSaveLoad writes them when asked to save.
inline constexpr u32 card_write_cost = u32{1} << 24;
inline constexpr u32 card_save_cost = u32{1} << 24;

// clang-format off
#define KLVR_CARD_CALLS(X)                                                                                            \
  X(15, PsSearchCardFile, i32(const char* name), (a.str(0)), str_a0, store,                                           \
    (.jp = 0x08917CDCu, .other = 0x08919188u), 0, syscall_base_cost)                                                  \
  X(16, PsGetCardFreeBlocks, i32(), (), ints, store, (), 0, syscall_base_cost)                                        \
  X(17, PsDeleteCardFile, i32(const char* name, i32 flag), (a.str(0), a.i(1)), str_a0, store, (), 0, card_write_cost) \
  X(18, PsWriteCardFile, i32(const u8* data, const char* name, u32 length, i32 flag),                                 \
    (a.p[0], a.str(1), a.v[2], a.i(3)), buf_a0_len_a2_str_a1, store, (), 0, card_write_cost)                          \
  X(19, PsReadCardFile, i32(u8* dest, const char* name, u32 length), (a.p[0], a.str(1), a.v[2]),                      \
    buf_a0_len_a2_str_a1, store, (), 0, syscall_base_cost)                                                            \
  X(20, PsGetAreaSaveLinkTarget, i32(), (), ints, store, (), 0, syscall_base_cost)                                    \
  X(21, PsDeleteAreaSave, i32(), (), ints, store, (), 0, syscall_base_cost)                                           \
  X(22, PsRestoreAreaSave, void(i32 link), (a.i(0)), ints, none, (), 0, syscall_base_cost)                            \
  X(23, PsWriteAreaSave, i32(const u8* data, u32 length, i32 link), (a.p[0], a.v[1], a.i(2)),                         \
    buf_a0_len_a1, store, (), 0, syscall_base_cost)                                                                   \
  X(24, PsReadAreaSave, i32(u8* dest, u32 length), (a.p[0], a.v[1]), buf_a0_len_a1, store, (), 0, syscall_base_cost)  \
  X(25, ProcSaveLoad, i32(i32 mode), (a.i(0)), ints, store, (), 0, card_save_cost)
// clang-format on

struct card_service {
  KLVR_CARD_CALLS(KLVR_CALL_FIELD)
};

// Whether no field is null (emu/services/call_list.h).
constexpr bool every_field_set(const card_service& s) { return true KLVR_CARD_CALLS(KLVR_CALL_SET); }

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
