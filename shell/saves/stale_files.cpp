#include "shell/saves/stale_files.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "klvr/log.h"
#include "klvr/safe_write.h"
#include "shell/achievements/achievements.h"
#include "shell/config.h"
#include "shell/saves/memory_card.h"
#include "shell/saves/snapshot.h"

void remove_stale_temp_files() {
  const std::string files[] = {card_file_path(), snapshot_file_path(), config_path(),
                               achievements_file_path()};
  for (const std::string& f : files) {
    const std::string tmp = safe_write_temp_path(f);
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::symlink_status(tmp, ec);
    if (ec || !std::filesystem::exists(st)) continue;
    // Whatever stands at such a name was left by a write or stands in the
    // way of the next one: a named pipe would block its open, and a folder
    // would make every write of that file fail.
    const bool folder = std::filesystem::is_directory(st);
    if (std::filesystem::remove(tmp, ec)) {
      log_info("removed the temporary %s \"%s\" an unfinished write left", folder ? "folder" : "file",
               tmp.c_str());
      continue;
    }
    const std::string why = ec ? ec.message() : "it could not be removed";
    log_warning("the %s \"%s\" cannot be removed (%s): \"%s\" cannot be written while it is there",
                folder ? "folder" : "file", tmp.c_str(),
                folder && ec == std::errc::directory_not_empty ? "it is not empty" : why.c_str(), f.c_str());
  }
}

std::string free_damaged_name(const std::string& path) {
  const auto free = [](const std::string& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() == std::filesystem::file_type::not_found;
  };
  const std::string base = path + ".damaged";
  if (free(base)) return base;
  for (u32 n = 2; n < 1000; ++n) {
    const std::string p = base + "." + std::to_string(n);
    if (free(p)) return p;
  }
  return {};
}
