#pragma once
// A scratch folder for a test: a fresh folder under the temporary
// directory ($TMPDIR, else /tmp), removed with everything in it when the
// object goes out of scope. One that cannot be made throws, which fails
// the test that wanted it (GoogleTest reports the exception).
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "klvr/types.h"

namespace test_files {

class scratch_dir {
 public:
  // The folder is named klvr-PREFIX-XXXXXX.
  explicit scratch_dir(const std::string& prefix = "test") {
    const char* tmp = std::getenv("TMPDIR");
    const std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/klvr-" + prefix + "-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a scratch folder " + tmpl);
    dir_ = buf.data();
  }
  ~scratch_dir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;

  // The folder, without a trailing "/".
  const std::string& dir() const { return dir_; }
  // The path of `name` (which may hold folders) in the folder.
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // Writes `bytes` to `name`, making the folders on the way; its path.
  // A write that fails throws (and so fails the test).
  std::string file(const std::string& name, const std::vector<u8>& bytes) const {
    const std::string p = path(name);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(p).parent_path(), ec);
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + p);
    return p;
  }

 private:
  std::string dir_;
};

}  // namespace test_files
