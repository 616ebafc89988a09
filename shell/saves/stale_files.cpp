#include "shell/saves/stale_files.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "klvr/log.h"
#include "shell/achievements/achievements.h"
#include "shell/config.h"
#include "shell/saves/memory_card.h"
#include "shell/saves/snapshot.h"

void remove_stale_temp_files() {
  const std::string files[] = {card_file_path(), snapshot_file_path(), config_path(),
                               achievements_file_path()};
  for (const std::string& f : files) {
    const std::string tmp = f + ".tmp";
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::symlink_status(tmp, ec);
    // Anything but a folder at such a name is left by a write or stands in
    // the way of the next one (a named pipe would block its open).
    if (ec || !std::filesystem::exists(st) || std::filesystem::is_directory(st)) continue;
    if (std::filesystem::remove(tmp, ec))
      log_info("removed the temporary file \"%s\" an unfinished write left", tmp.c_str());
  }
}
