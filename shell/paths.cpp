/*
 * Keeps the save folder that init_paths derives from the platform's storage path; until that has
 * run, make_save_dir returns false and get_save_dir gives an empty string.
 */
#include "shell/paths.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "emu/cpu/guest_memory.h"
#include "klvr/base_dir.h"
#include "klvr/log.h"
#include "klvr/string_format.h"
#include "platform/platform.h"

namespace {
std::string g_save_dir;
}  // namespace

bool init_paths() {
  std::string storage = platform_storage_path();
  set_base_dir(storage + "/");
  g_save_dir = base_dir() + "snapshots/";
  return !storage.empty();
}

bool make_save_dir() {
  if (g_save_dir.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(g_save_dir, ec);
  // create_directories returns false for a folder that already exists, so ec and is_directory
  // decide instead.
  if (!ec && std::filesystem::is_directory(g_save_dir, ec)) return true;
  if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
  log_error("the save folder \"%s\" could not be made (%s); nothing will be saved", g_save_dir.c_str(),
            ec.message().c_str());
  return false;
}

const std::string& get_save_dir() { return g_save_dir; }

const char* get_pack_prefix() {
  // Static strings keep the returned pointer valid, while the edition is chosen again on each
  // call.
  static const std::string jp = std::string("pack/") + edition_folder(true) + "/";
  static const std::string other = std::string("pack/") + edition_folder(false) + "/";
  return (is_jp_edition ? jp : other).c_str();
}
const char* get_sound_prefix() { return "sound/"; }

int do_stat(const char* path) {
  struct stat st;
  if (!path || ::stat(path, &st) != 0) return -1;
  // The low 32 bits remain: 4294967306 bytes give 10.
  return static_cast<int>(static_cast<u32>(static_cast<u64>(st.st_size)));
}
