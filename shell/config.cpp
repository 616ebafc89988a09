#include "shell/config.h"

#include <cstdio>
#include <cstring>

#include "audio/audio_output.h"
#include "klvr/le.h"
#include "klvr/log.h"
#include "klvr/safe_read.h"
#include "klvr/string_format.h"
#include "shell/language_setting.h"
#include "shell/paths.h"

namespace {

klvr_cfg g_cfg;
// A file that was there but could not be read, or that a write found it
// may not replace (a link, a read-only file): no write may replace it.
user_file_hold g_hold("configuration file");

u32 f32_bits(f32 v) {
  u32 b;
  std::memcpy(&b, &v, 4);
  return b;
}

f32 bits_f32(u32 b) {
  f32 v;
  std::memcpy(&v, &b, 4);
  return v;
}

}  // namespace

std::string config_path() { return string_format("%sklvr.cfg", get_save_dir()); }

void encode_config(const klvr_cfg& c, u8 out[klvr_cfg_size]) {
  klvr::store_le32(out + 0, c.magic);
  klvr::store_le32(out + 4, c.version);
  klvr::store_le32(out + 8, c.flags);
  klvr::store_le32(out + 12, static_cast<u32>(c.language));
  klvr::store_le32(out + 16, f32_bits(c.music_volume));
  klvr::store_le32(out + 20, f32_bits(c.se_volume));
}

bool decode_config(const u8* data, size_t size, klvr_cfg& out) {
  if (!data || size < klvr_cfg_size) return false;
  klvr_cfg c;
  c.magic = klvr::load_le32(data + 0);
  c.version = klvr::load_le32(data + 4);
  if (c.magic != klvr_cfg_magic || c.version != klvr_cfg_version) return false;
  c.flags = klvr::load_le32(data + 8);
  c.language = static_cast<i32>(klvr::load_le32(data + 12));
  c.music_volume = bits_f32(klvr::load_le32(data + 16));
  c.se_volume = bits_f32(klvr::load_le32(data + 20));
  out = c;
  return true;
}

bool read_config() {
  const std::string path = config_path();
  // Settings and accepted terms that cannot be read are not known, but
  // they are not lost either: the file is left as it is.
  const user_file file = g_hold.read(path, klvr_cfg_size, "using the defaults");
  const bool present = file.state == user_file_state::read;
  bool valid = present && decode_config(file.bytes.data(), file.bytes.size(), g_cfg);
  if (present && !valid) log_warning("damaged configuration file \"%s\", using the defaults.", path.c_str());
  if (valid) {
    // Every per-language table has language_count rows: a setting it
    // cannot index follows the system instead.
    if (!language_setting_ok(g_cfg.language)) g_cfg.language = -1;
  } else {
    g_cfg = klvr_cfg{};
  }
  store_language_setting(g_cfg.language);
  set_music_volume(g_cfg.music_volume);
  set_se_volume(g_cfg.se_volume);
  return valid;
}

bool save_config() {
  g_cfg.magic = klvr_cfg_magic;
  g_cfg.version = klvr_cfg_version;
  g_cfg.language = get_language_setting();
  g_cfg.music_volume = get_music_volume();
  g_cfg.se_volume = get_se_volume();
  const std::string path = config_path();
  u8 buf[klvr_cfg_size];
  encode_config(g_cfg, buf);
  // A failed or held write leaves the settings in memory as they are.
  return g_hold.write(path, buf, sizeof buf);
}

bool config_flag_clear(u32 n) { return (g_cfg.flags & (1u << (n % 32))) == 0; }
void config_set_flag(u32 n) { g_cfg.flags |= 1u << (n % 32); }

const klvr_cfg& get_config() { return g_cfg; }
