#include "shell/saves/stale_files.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "klvr/string_format.h"
#include "shell/achievements/achievements.h"
#include "shell/config.h"
#include "shell/paths.h"
#include "shell/saves/memory_card.h"

void remove_stale_temp_files() {
  const std::string files[] = {card_file_path(), string_format("%sauto.sav", get_save_dir()), config_path(),
                               achievements_file_path()};
  for (const std::string& f : files) {
    const std::string tmp = f + ".tmp";
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::symlink_status(tmp, ec);
    if (ec || !(std::filesystem::is_regular_file(st) || std::filesystem::is_symlink(st))) continue;
    if (std::filesystem::remove(tmp, ec))
      std::printf("INFO: removed the temporary file \"%s\" an unfinished write left\n", tmp.c_str());
  }
}
