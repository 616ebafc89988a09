#include "ui/sprite.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "klvr/base_dir.h"
#include "klvr/game_file.h"
#include "klvr/log.h"

namespace {

bool is_trim(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\n' || c == '\r'; }

std::string trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && is_trim(s[b])) ++b;
  while (e > b && is_trim(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// A number converted as atoi does: an optional sign and the leading digits;
// text that does not start with a number gives 0. A value beyond the
// 32-bit range is held at its end.
i32 to_int(const std::string& piece) {
  const char* s = piece.c_str();
  char* end = nullptr;
  const long long v = std::strtoll(s, &end, 10);
  if (end == s) return 0;
  if (v < INT32_MIN) return INT32_MIN;
  if (v > INT32_MAX) return INT32_MAX;
  return static_cast<i32>(v);
}

// An id's record, or null for an id whose picture failed to resolve: the
// failure is kept (the id gives the empty sprite) until the id is unloaded,
// so a missing file is not opened again on every request.
struct sprite_registry_state {
  std::unordered_map<sprite_id, std::unique_ptr<ui_texture>> records;
  std::unique_ptr<sprite_atlas> atlases[sprite_atlas_count];
  // Atlas pictures that could not be loaded: the other sprites of the
  // same picture are shown empty without asking (and logging) again.
  bool picture_failed[sprite_atlas_count] = {};
  u8 atlases_pending = 1;
};

sprite_registry_state sprite_registry;

ui_texture make_empty() {
  ui_texture t{};
  ui_texture_set_id(t, 0xFFFFFFFFu);
  return t;
}

texture_params defaults() {
  return {0, 0, texture_rgba, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
}

}  // namespace

namespace {

// An index names a few hundred rectangles; a file beyond this is damaged,
// and only its lines that end inside the bound are read.
constexpr u64 k_max_index_bytes = u64{16} << 20;

// What one line of an index does: stored, skipped (with its warning), or
// the end of the index.
enum class index_line { stored, skipped, end };

index_line parse_index_line(sprite_atlas* atlas, const std::string& raw, i32 line_no) {
  // A line shorter than two characters (before trimming) ends the index.
  if (raw.size() < 2) return index_line::end;
  const std::string line = trim(raw);
  if (line.empty()) return index_line::skipped;
  const std::size_t eq = line.find(" = ");
  std::string key = eq == std::string::npos ? std::string() : line.substr(0, eq);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  key = trim(key);
  std::vector<std::string> pieces;
  if (eq != std::string::npos) {
    const std::string value = line.substr(eq + 3);
    std::size_t p = 0;
    while (p < value.size() && pieces.size() < 4) {
      while (p < value.size() && value[p] == ' ') ++p;
      if (p >= value.size()) break;
      std::size_t q = p;
      if (pieces.size() < 3)
        while (q < value.size() && value[q] != ' ') ++q;
      else
        q = value.size();  // the fourth piece is the rest of the line
      pieces.push_back(trim(value.substr(p, q - p)));
      p = q;
    }
  }
  if (key.empty() || pieces.size() != 4) {
    log_warning("sprite atlas \"%s\": line %d is not \"name = x y w h\", skipped", atlas->name.c_str(),
                line_no);
    return index_line::skipped;
  }
  atlas->regions[key] = {static_cast<f32>(to_int(pieces[0])), static_cast<f32>(to_int(pieces[1])),
                         static_cast<f32>(to_int(pieces[2])), static_cast<f32>(to_int(pieces[3]))};
  return index_line::stored;
}

}  // namespace

i32 sprite_atlas_parse_text(sprite_atlas* atlas, const std::string& text) {
  i32 stored = 0;
  std::size_t pos = 0;
  i32 line_no = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    const index_line got = parse_index_line(atlas, text.substr(pos, nl - pos), ++line_no);
    if (got == index_line::end) break;
    if (got == index_line::stored) ++stored;
    pos = nl + 1;
  }
  return stored;
}

// The index is read a line at a time: only the line being read is held.
void sprite_atlas_parse(sprite_atlas* atlas) {
  const std::string path = asset_path("ui/" + atlas->name + ".txt");
  std::FILE* f = open_game_file(path);
  if (!f) {
    log_warning("sprite atlas index \"%s\" cannot be read", path.c_str());
    return;
  }
  std::string line;
  i32 line_no = 0;
  u64 total = 0;
  bool ended = false, cut = false;
  char buf[4096];
  while (!ended) {
    std::size_t n = std::fread(buf, 1, sizeof buf, f);
    if (n == 0) break;
    if (total + n > k_max_index_bytes) {
      n = static_cast<std::size_t>(k_max_index_bytes - total);
      cut = true;
    }
    total += n;
    for (std::size_t at = 0; at < n && !ended;) {
      const char* nl = static_cast<const char*>(std::memchr(buf + at, '\n', n - at));
      const std::size_t upto = nl ? static_cast<std::size_t>(nl - buf) : n;
      line.append(buf + at, upto - at);
      at = upto;
      if (!nl) break;
      ++at;
      ended = parse_index_line(atlas, line, ++line_no) == index_line::end;
      line.clear();
    }
    if (cut) break;
  }
  std::fclose(f);
  if (ended) return;
  if (cut) {
    // The line that runs over the bound is not read.
    log_warning(
        "sprite atlas index \"%s\" is larger than %llu bytes: only the lines within its first %llu are read",
        path.c_str(), static_cast<unsigned long long>(k_max_index_bytes),
        static_cast<unsigned long long>(k_max_index_bytes));
    return;
  }
  // The last line may end without a line feed.
  if (!line.empty()) parse_index_line(atlas, line, ++line_no);
}

sprite_atlas* sprite_atlas_create(const char* name) {
  auto* a = new sprite_atlas;
  a->regions.max_load_factor(1.0f);
  a->name = name ? name : "";
  sprite_atlas_parse(a);
  return a;
}

const sprite_region* sprite_atlas_find(const sprite_atlas* atlas, const std::string& key) {
  if (!atlas) return nullptr;
  auto it = atlas->regions.find(key);
  return it == atlas->regions.end() ? nullptr : &it->second;
}

ui_texture* ui_empty_sprite() {
  static ui_texture empty = make_empty();
  empty = make_empty();  // a caller may have written to it
  return &empty;
}

ui_texture* ui_get_sprite(sprite_id id, const texture_params*) {
  sprite_registry_state& r = sprite_registry;
  if (r.atlases_pending) {
    r.atlases_pending = 0;
    for (const sprite_atlas_row& row : atlas_dir_table())
      r.atlases[row.index].reset(sprite_atlas_create(row.name));
  }
  if (id == sprite_empty_id) return ui_empty_sprite();
  if (auto found = r.records.find(id); found != r.records.end())
    return found->second ? found->second.get() : ui_empty_sprite();

  // The record made from the cached texture of `path`, showing `region`
  // (the whole picture when null); a failure is kept as a null record.
  const auto resolve = [&](const std::string& path, texture_params p,
                           const sprite_region* region) -> ui_texture* {
    const ui_texture* tex = texture_cache_get(path.c_str(), p);
    if (ui_texture_id(*tex) == 0) {  // logged by the cache
      r.records[id] = nullptr;
      return ui_empty_sprite();
    }
    auto rec = std::make_unique<ui_texture>(*tex);
    rec->region = region ? ui_texture_region{region->x, region->y, region->w, region->h}
                         : ui_texture_region{0, 0, tex->tex_w, tex->tex_h};
    ui_texture* out = rec.get();
    r.records[id] = std::move(rec);
    return out;
  };
  if (const sprite_image_row* row = sprite_image_find(id)) {
    texture_params p = defaults();
    if (row->has_params) {
      p.min_filter = row->min_filter;
      p.mag_filter = row->mag_filter;
      p.wrap_s = row->wrap_s;
      p.wrap_t = row->wrap_t;
    }
    return resolve(asset_path(std::string("ui/") + row->file), p, nullptr);
  }
  if (const sprite_name_row* row = sprite_name_find(id)) {
    const sprite_region* region = sprite_atlas_find(r.atlases[row->atlas].get(), row->name);
    if (!region) {
      log_warning_once("sprite %d: \"%s\" is not in its atlas index, shown empty", id, row->name.c_str());
      r.records[id] = nullptr;
      return ui_empty_sprite();
    }
    if (r.picture_failed[row->atlas]) {
      r.records[id] = nullptr;
      return ui_empty_sprite();
    }
    ui_texture* out = resolve(asset_path("ui/" + std::string(atlas_dir_table()[row->atlas].name) + ".png"),
                              defaults(), region);
    r.picture_failed[row->atlas] = !r.records[id];
    return out;
  }
  log_warning_once("sprite id %d is outside 0-439, no picture", id);
  return nullptr;
}

void ui_unload_sprite(sprite_id id) { sprite_registry.records.erase(id); }

void ui_sprites_reset() {
  sprite_registry_state& r = sprite_registry;
  r.records.clear();
  for (auto& a : r.atlases) a.reset();
  for (bool& f : r.picture_failed) f = false;
  r.atlases_pending = 1;
}

const sprite_atlas* ui_sprite_atlas(i32 index) {
  if (index < 0 || index >= sprite_atlas_count) return nullptr;
  return sprite_registry.atlases[index].get();
}
