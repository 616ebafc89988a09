// Asset paths and file calls.
#include "emu/hle/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "emu/hle/asset_paths.h"
#include "emu/hle/syscall_args.h"
#include "klvr/base_dir.h"
#include "klvr/game_file.h"
#include "klvr/language.h"
#include "klvr/log.h"

namespace {

// Turns game paths into host paths and serves the game's size queries and reads from them. A path
// goes through convert, the leaves_assets check and the language folder step of map_asset_path,
// then open_read and read_at open, clamp and read it, and the handle closes before the call
// returns. Size queries go through resolve_sized, which tries names the plain read does not, so
// asset_file_size hands back the name it found for read_found_file. Nothing is cached here: the
// language is asked again at each mapping that needs it.
struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

file_ptr open_read(const std::string& path) {
  charge_file_lookup();
  return file_ptr(open_game_file(path));
}

// Size of an open regular file, or -1.
i64 open_file_size(std::FILE* f) {
  struct stat st;
  // Opening a directory for reading can succeed on POSIX systems, so the file type is checked as
  // well as the fstat result.
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<i64>(st.st_size);
}

// Size of a regular file that fits an i32, or -1.
i64 path_size(const std::string& path) {
  charge_file_lookup();
  const i64 size = game_file_size(path);
  // The size ends up in an i32, where 0x80000000 would turn negative, so larger files count as not
  // found.
  return size <= 0x7FFFFFFF ? size : -1;
}

// Reads up to count bytes from offset; the count read.
u32 read_at(std::FILE* f, u8* buf, u32 offset, u32 count) {
  const i64 size = open_file_size(f);
  // Keeps the subtraction below from wrapping: with size 100, offset 90 and count 50, n becomes
  // 10.
  if (size < 0 || offset >= size) return 0;
  const u64 n = std::min<u64>(count, static_cast<u64>(size) - offset);
  if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
  const u32 got = static_cast<u32>(std::fread(buf, 1, static_cast<size_t>(n), f));
  charge_bytes(got);
  return got;
}

// Cut at the last ";", A-Z lowered.
std::string convert(std::string_view path) {
  if (auto semi = path.rfind(';'); semi != std::string_view::npos) path = path.substr(0, semi);
  std::string s(path);
  // Only ASCII letters change, whatever the locale, so bytes of multi-byte characters outside A-Z
  // keep their values.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool leaves_assets(const std::string& s) {
  if (!s.empty() && s[0] == '/') return true;
  if (s.find('\\') != std::string::npos) return true;
  size_t b = 0;
  while (b <= s.size()) {
    size_t e = s.find('/', b);
    if (e == std::string::npos) e = s.size();
    // Only a whole component counts: "a/../b" is refused, while "a..b" passes.
    if (e - b == 2 && s[b] == '.' && s[b + 1] == '.') return true;
    b = e + 1;
  }
  return false;
}

}  // namespace

std::string map_asset_path(std::string_view game_path) {
  // Conversion comes before the check because cutting the suffix can expose a parent component:
  // "a/..;1" becomes "a/..".
  std::string s = convert(game_path);
  if (leaves_assets(s)) {
    log_warning_once("game path %s refused: it would leave the assets folder", log_quoted(s).c_str());
    return {};
  }
  const size_t last = s.rfind('/');
  if (last != std::string::npos && last > 0) {
    const size_t before = s.rfind('/', last - 1);
    if (before != std::string::npos) {
      const std::string_view dir(s.data() + before + 1, last - before - 1);
      // For "data/xa/b.ogg" the slashes are at 4 and 7, dir is "xa", and the insert at 7 gives
      // "data/xa/en/b.ogg" for any language but Japanese. The insert may move the text dir points
      // into, so dir must not be used after it.
      if (dir == "xa" || dir == "hdbin") s.insert(last, language_folder(asset_language() == language_japanese));
    }
  }
  return asset_path(s);
}

namespace {

// resolve_asset_file, with the size of the file found in size (-1: none).
// Each name is looked up once, and only a name that maps.
std::string resolve_sized(std::string_view game_path, i64& size) {
  size = -1;
  std::string s = convert(game_path);
  if (s.size() >= 4) {
    if (auto at3 = s.rfind(".at3"); at3 != std::string::npos) s.replace(at3, std::string::npos, ".ogg");
  }
  std::string mapped = map_asset_path(s);
  if (mapped.empty()) return {};
  if ((size = path_size(mapped)) >= 0) return mapped;
  const size_t slash = s.rfind('/');
  if (slash == std::string::npos) return {};
  // The retry follows the edition, not the effective language: a Japanese edition set to English
  // tries "data/xa/en/" first, then "data/xa/jp/". The file's folder is then "jp", so
  // map_asset_path adds no second one.
  s.insert(slash, language_folder(is_jp_edition));
  mapped = map_asset_path(s);
  if (mapped.empty()) return {};
  return (size = path_size(mapped)) >= 0 ? mapped : std::string();
}

}  // namespace

std::string resolve_asset_file(std::string_view game_path) {
  i64 size;
  return resolve_sized(game_path, size);
}

u32 read_asset_file(const char* path, u8* buf, u32 offset, u32 count) {
  return read_found_file(map_asset_path(path), buf, offset, count);
}

u32 read_found_file(const std::string& file, u8* buf, u32 offset, u32 count) {
  file_ptr f = open_read(file);
  if (!f) return 0;
  return read_at(f.get(), buf, offset, count);
}

u32 load_file_to_guest(const char* path, guest_addr dest, u32 offset, u32 max, u32* file_size) {
  // Set before the first exit, so every early return leaves a defined size.
  if (file_size) *file_size = 0;
  const std::string_view game(path);
  file_ptr f = open_read(map_asset_path(game));
  if (!f) {
    const size_t pack = game.rfind("pack/");
    if (pack != std::string_view::npos) {
      const std::string_view rest = game.substr(pack + 5);
      // At most one edition folder can match: "data/pack/eu/a.bin" is retried as
      // "data/pack/a.bin".
      for (bool jp : {false, true}) {
        const std::string ed = std::string(edition_folder(jp)) + "/";
        if (!rest.starts_with(ed)) continue;
        std::string shorter(game);
        shorter.erase(pack + 5, ed.size());
        f = open_read(map_asset_path(shorter));
        break;
      }
    }
  }
  if (!f) {
    log_line_once("Missing file: %s", log_quoted(path).c_str());
    return 0;
  }
  const i64 size = open_file_size(f.get());
  if (size < 0) {
    log_warning_once("%s is not a readable file", log_quoted(path).c_str());
    return 0;
  }
  // Reports the whole file even when offset, max or guest room shortens the read; sizes beyond 32
  // bits are capped.
  if (file_size) *file_size = static_cast<u32>(std::min<i64>(size, 0xFFFFFFFF));
  if (offset >= size) return 0;
  u32 n = static_cast<u32>(std::min<u64>(max, static_cast<u64>(size) - offset));
  const u32 room = guest_room(dest);
  if (n > room) {
    log_warning_once("%s: %u bytes do not fit at guest address %08X; %u read", log_quoted(path).c_str(), n, dest,
                     room);
    n = room;
  }
  if (n == 0) return 0;
  return read_at(f.get(), guest_ptr(dest), offset, n);
}

i32 GetFileSizeNoRetry(const char* path) {
  std::string file;
  return asset_file_size(path, file);
}

i32 asset_file_size(const char* path, std::string& file) {
  i64 size;
  file = resolve_sized(path, size);
  return static_cast<i32>(size);
}

u32 DVD_OpenSeekRead(guest_addr path, guest_addr dest, u32 offset, u32 count) {
  // The path is later used as a plain C string, so its terminator must be found within guest
  // memory first.
  const i32 path_len = charged_strlen(path);
  if (path_len < 0) {
    log_warning_once("DVD_OpenSeekRead: path at guest address %08X is no string", path);
    return 0;
  }
  const u32 room = guest_room(dest);
  if (room == 0) {
    log_warning_once("DVD_OpenSeekRead: destination %08X is not in guest memory", dest);
    return 0;
  }
  // No further than the end of the destination's region.
  count = std::min(count, room);
  return read_asset_file(reinterpret_cast<const char*>(guest_ptr(path)), guest_ptr(dest), offset, count);
}

namespace file_call {
// The -1 for a missing file reaches the guest as 0xFFFFFFFF.
u32 GetFileSizeNoRetry(const syscall_args& a) { return static_cast<u32>(::GetFileSizeNoRetry(a.str(0))); }
u32 DVD_OpenSeekRead(const syscall_args& a) { return ::DVD_OpenSeekRead(a.v[0], a.v[1], a.v[2], a.v[3]); }
}  // namespace file_call

void copy_base_name(char* dest, const char* path, size_t size) {
  if (!dest || size == 0) return;
  const char* slash = std::strrchr(path, '/');
  const char* b = slash ? slash + 1 : path;
  // Searching from the base name keeps a dot in a folder from cutting it: "v1.2/name" gives
  // "name", and "a.b.c" gives "a.b".
  const char* dot = std::strrchr(b, '.');
  size_t n = dot ? static_cast<size_t>(dot - b) : std::strlen(b);
  // Leaves one byte for the terminator: size 4 turns "abcdef" into "abc".
  n = std::min(n, size - 1);
  std::memcpy(dest, b, n);
  dest[n] = 0;
}
