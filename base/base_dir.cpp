/*
 * Holds the base folder in a function-local static, built on first use; paths are plain
 * concatenation, so it needs its trailing slash.
 */
#include "klvr/base_dir.h"

namespace {
std::string& dir() {
  static std::string d;
  return d;
}
}  // namespace

void set_base_dir(std::string d) { dir() = std::move(d); }
const std::string& base_dir() { return dir(); }
std::string asset_path(const std::string& relative) { return base_dir() + "assets/" + relative; }

const char* edition_folder(bool jp) { return jp ? "jp" : "eu"; }
const char* language_folder(bool japanese) { return japanese ? "/jp" : "/en"; }
