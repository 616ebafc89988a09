#pragma once
// Asset paths and the file calls of the game. The game names its files as
// on its disc (upper case, a ";1" version suffix, one set of folders for
// both editions); the application keeps them under base + "assets/" in
// lower case with per-edition folders. Every operation opens, reads and
// closes its file within the call.
#include <string>
#include <string_view>

#include "emu/cpu/guest_memory.h"

struct syscall_args;

// The application path of a game path: the ";" suffix cut, A-Z lowered,
// "/jp" or "/en" (by the effective language) after a "/xa" or "/hdbin"
// folder that holds the file, then asset_path (klvr/base_dir.h) of that.
// Returns "" (with a "WARNING: " line) for a path that would leave the
// assets folder: absolute, with a ".." component or with a backslash.
std::string map_asset_path(std::string_view game_path);

// The file that stands for a game path in the size query of call 11:
// ".at3" becomes ".ogg", and a missing file is looked for once more in the
// edition's language folder ("/jp" or "/en") of its directory.
// Returns "" when neither exists.
std::string resolve_asset_file(std::string_view game_path);

// Reads up to count bytes from offset of the file at the game path's
// mapped path (map_asset_path, no other name tried) into buf; the count
// read (0 when there is no such file or the offset is at or past its end).
u32 read_asset_file(const char* path, u8* buf, u32 offset, u32 count);
// The same from a file that resolve_asset_file (or asset_file_size) found:
// an application path, not mapped again.
u32 read_found_file(const std::string& file, u8* buf, u32 offset, u32 count);

// Reads the file from offset to its end, at most max bytes and no further
// than the end of guest memory, to guest address dest. A missing file is
// looked for once more without the "eu/" or "jp/" after the last "pack/";
// still missing, it prints "Missing file: ..." and returns 0 with guest
// memory untouched. Returns the count read; file_size, when given, gets
// the file's size (0 when missing).
u32 load_file_to_guest(const char* path, guest_addr dest, u32 offset, u32 max, u32* file_size = nullptr);

// System call 11: size in bytes of the file that stands for a game path,
// or -1 when none is found.
i32 GetFileSizeNoRetry(const char* path);
// The same, with the file that was sized ("" when none), for a caller
// that goes on to read that file (read_found_file) rather than the path's
// mapped name.
i32 asset_file_size(const char* path, std::string& file);
// System call 12: reads count bytes from offset of the file for the game
// path at guest address path into guest memory at dest; the count read.
u32 DVD_OpenSeekRead(guest_addr path, guest_addr dest, u32 offset, u32 count);

// The handlers of calls 11 (a0 the path, checked) and 12.
namespace file_call {
u32 GetFileSizeNoRetry(const syscall_args& a);
u32 DVD_OpenSeekRead(const syscall_args& a);
}  // namespace file_call

// The part of path after its last "/" and before the last "." of that
// part, at most size - 1 characters, terminated.
void copy_base_name(char* dest, const char* path, size_t size);
