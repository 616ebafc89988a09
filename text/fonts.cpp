// Binary BMFont loader and the loaded-font list.
#include "text/fonts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "klvr/base_dir.h"
#include "klvr/game_file.h"
#include "klvr/le.h"
#include "klvr/log.h"
#include "klvr/string_format.h"
#include "text/label_services.h"
#include "text/text_layout.h"
#include "ui/texture.h"
#include "ui/texture_bucket.h"

// Reads version 3 binary BMFont files and keeps the loaded fonts in one list. load_fonts walks
// this table, parses each file, loads its pages into a texture bucket named after the font and
// passes the result to font_adopt; a font that cannot be opened or parsed is skipped with a
// warning. Glyphs and kerning pairs are kept sorted, because the lookups are binary searches. A
// font's fallback points into its own glyph list, so it has to be set again whenever that list
// changes or moves.
const font_list_entry font_list[6] = {
    {"EnGothic", 3},
    {"HeiSei", 3},
    {"Kakou-TitleNormal", 3},
    {"Kakou-TitleSelected", 3},
    {"EnGothic-TitleNormal", 3},
    {"EnGothic-TitleSelected", 3},
};

namespace {

constexpr size_t k_max_font_file = 16u << 20;

// font_find returns pointers into this vector, so adding a font can invalidate them.
std::vector<font> g_fonts;

enum block_type : u8 {
  block_info = 1,
  block_common = 2,
  block_pages = 3,
  block_chars = 4,
  block_kerning = 5
};

// Returns false so that a check can log and fail in one statement.
bool refuse(const char* what, const char* why) {
  log_warning("Font %s: %s", what, why);
  return false;
}

// A page name from the file names a file beside the font: no absolute
// path, no backslash and no ".." component.
bool page_name_ok(const std::string& n) {
  if (n.empty() || n[0] == '/' || n.find('\\') != std::string::npos) return false;
  size_t start = 0;
  // Whole components are compared, so "a/../b" is refused while "a..b" passes. The <= lets the
  // loop look at the empty piece after a trailing slash and then end.
  while (start <= n.size()) {
    size_t end = n.find('/', start);
    if (end == std::string::npos) end = n.size();
    if (n.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

// Needs sorted glyphs. Without 0x2666 it takes the first glyph at or above '?', which need not be
// '?' itself: a font that starts at 'A' falls back to 'A'. It is null when there is no such glyph.
void set_fallback(font& f) {
  f.fallback = font_find_glyph(f, 0x2666);
  if (f.fallback) return;
  auto it = std::lower_bound(f.glyphs.begin(), f.glyphs.end(), u32{'?'},
                             [](const glyph& g, u32 c) { return g.code < c; });
  f.fallback = it != f.glyphs.end() ? &*it : nullptr;
}

bool read_file(const std::string& path, std::vector<u8>& out) {
  FILE* fp = open_game_file(path);
  if (!fp) return false;
  out.clear();
  u8 buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) {
    out.insert(out.end(), buf, buf + n);
    // Stops soon after the limit is passed instead of reading the rest. The buffer is then longer
    // than the limit, which makes font_parse refuse it.
    if (out.size() > k_max_font_file) break;
  }
  std::fclose(fp);
  return true;
}

}  // namespace

const glyph* font_find_glyph(const font& f, u32 code) {
  // lower_bound gives the first code not below the one wanted, so equality still has to be
  // checked.
  auto it = std::lower_bound(f.glyphs.begin(), f.glyphs.end(), code,
                             [](const glyph& g, u32 c) { return g.code < c; });
  return it != f.glyphs.end() && it->code == code ? &*it : nullptr;
}

i16 font_kerning(const font& f, u32 first, u32 second) {
  // The first character fills the high 32 bits and the second the low 32, so the pair is ordered
  // and (A, V) differs from (V, A). A pair that is not listed has a kerning of 0.
  const u64 key = u64{first} << 32 | second;
  auto it = std::lower_bound(f.kerning.begin(), f.kerning.end(), key,
                             [](const kerning_pair& k, u64 v) { return k.key < v; });
  return it != f.kerning.end() && it->key == key ? it->amount : 0;
}

// On failure out may already be partly filled, so the caller has to discard it, as load_fonts
// does.
bool font_parse(const u8* data, size_t size, font& out, const char* what) {
  if (size > k_max_font_file) return refuse(what, "file too large");
  if (size < 4 || data[0] != 'B' || data[1] != 'M' || data[2] != 'F' || data[3] != 3)
    return refuse(what, "not a version 3 binary font");
  std::vector<u8> pages;  // the file's page byte of each glyph
  size_t at = 4;
  while (at < size) {
    // A block header is one type byte and a 32-bit length.
    if (size - at < 5) return refuse(what, "block header cut short");
    const u8 type = data[at];
    const u32 len = klvr::load_le32(data + at + 1);
    at += 5;
    // Compares with the bytes that remain instead of adding len to at, so a huge length cannot
    // overflow the sum.
    if (len > size - at) return refuse(what, "block larger than the file");
    const u8* b = data + at;
    switch (type) {
      case block_info:
        if (len < 14) return refuse(what, "info block too short");
        break;
      case block_common:
        if (len < 15) return refuse(what, "common block too short");
        out.line_height = klvr::load_le16(b);
        out.base = klvr::load_le16(b + 2);
        // Fixes how many names the pages block may fill; a pages block that comes before this one
        // stores nothing.
        out.page_names.resize(klvr::load_le16(b + 8));
        break;
      case block_pages: {
        size_t p = 0;
        for (std::string& name : out.page_names) {
          if (p >= len) break;
          const u8* nul = static_cast<const u8*>(std::memchr(b + p, 0, len - p));
          // A last name without its terminator takes the rest of the block. Names left over when
          // the block ends keep their old value, which is empty in a new font.
          const size_t n = nul ? static_cast<size_t>(nul - (b + p)) : len - p;
          name.assign(reinterpret_cast<const char*>(b + p), n);
          p += n + 1;
        }
        break;
      }
      case block_chars: {
        if (len % 20) return refuse(what, "chars block is not a whole number of records");
        out.glyphs.clear();
        // pages runs parallel to glyphs, so both are cleared and filled together.
        pages.clear();
        for (u32 r = 0; r < len / 20; ++r) {
          const u8* c = b + r * 20;
          glyph g{};
          g.code = klvr::load_le32(c);
          const u16 px = klvr::load_le16(c + 4), py = klvr::load_le16(c + 6);
          g.width = klvr::load_le16(c + 8);
          g.height = klvr::load_le16(c + 10);
          g.xoffset = static_cast<i16>(klvr::load_le16(c + 12));
          g.yoffset = static_cast<i16>(klvr::load_le16(c + 14));
          g.xadvance = static_cast<i16>(klvr::load_le16(c + 16));
          g.left = px;
          g.top = py;
          g.right = u32{px} + g.width;
          g.bottom = u32{py} + g.height;
          out.glyphs.push_back(g);
          // The page byte is set aside because the page count is certain only after all blocks
          // have been read.
          pages.push_back(c[18]);
        }
        break;
      }
      case block_kerning: {
        if (len % 10) return refuse(what, "kerning block is not a whole number of records");
        out.kerning.clear();
        for (u32 r = 0; r < len / 10; ++r) {
          const u8* k = b + r * 10;
          kerning_pair pair;
          pair.key = u64{klvr::load_le32(k)} << 32 | klvr::load_le32(k + 4);
          pair.amount = static_cast<i16>(klvr::load_le16(k + 8));
          out.kerning.push_back(pair);
        }
        break;
      }
      default: return refuse(what, "unknown block type");
    }
    at += len;
  }
  // Page numbers count from 1; one that names no page would index past the
  // page list, so its glyph is dropped.
  size_t kept = 0, dropped = 0;
  for (size_t i = 0; i < out.glyphs.size(); ++i) {
    if (pages[i] == 0 || pages[i] > out.page_names.size()) {
      ++dropped;
      continue;
    }
    out.glyphs[i].page = static_cast<u8>(pages[i] - 1);
    // Compacts in place; kept never runs ahead of i, so no unread glyph is overwritten. With two
    // pages, byte 2 becomes index 1 and byte 3 is dropped.
    out.glyphs[kept++] = out.glyphs[i];
  }
  out.glyphs.resize(kept);
  if (dropped) log_warning("Font %s: %zu glyphs on pages that do not exist dropped", what, dropped);
  auto by_code = [](const glyph& a, const glyph& b) { return a.code < b.code; };
  if (!std::is_sorted(out.glyphs.begin(), out.glyphs.end(), by_code)) {
    log_warning("Font %s: glyphs out of order, sorted", what);
    // A stable sort keeps glyphs of equal code in file order, so the lookup finds the one listed
    // first.
    std::stable_sort(out.glyphs.begin(), out.glyphs.end(), by_code);
  }
  std::sort(out.kerning.begin(), out.kerning.end(),
            [](const kerning_pair& a, const kerning_pair& b) { return a.key < b.key; });
  // Comes last, because dropping and sorting glyphs would leave an earlier pointer on the wrong
  // one.
  set_fallback(out);
  return true;
}

void load_fonts() {
  // Done before the loop, so the services are in place even if no font loads.
  text_install_label_services();
  for (const font_list_entry& e : font_list) {
    const std::string path = asset_path(string_format("ui/game/fonts/%s.fnt", e.name));
    std::vector<u8> bytes;
    if (!read_file(path, bytes)) {
      // Every label of this font draws nothing: say so once.
      log_warning("Font %s: \"%s\" cannot be opened", e.name, path.c_str());
      continue;
    }
    font f;
    if (!font_parse(bytes.data(), bytes.size(), f, e.name)) continue;
    f.name = e.name;
    f.px_per_unit = e.px_per_unit;
    bucket_create(f.name, {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR});
    // Nothing between this push and the pop below leaves the iteration; the continue in the page
    // loop only skips a page.
    bucket_push(f.name);
    for (const std::string& page : f.page_names) {
      if (!page_name_ok(page)) {
        log_warning("Font %s: page name \"%s\" refused", e.name, page.c_str());
        // The 0 keeps page_textures in step with page_names, since a glyph's page number indexes
        // the list.
        f.page_textures.push_back(0);
        continue;
      }
      const std::string page_path =
          asset_path("ui/game/fonts/" + page);
      f.page_textures.push_back(static_cast<u32>(bucket_load(f.name, page_path)));
    }
    bucket_pop();
    font_adopt(std::move(f));
  }
}

void font_adopt(font f) {
  text_clear_current_font();  // the list may move
  g_fonts.push_back(std::move(f));
  // The fallback points into each glyph list; set it afresh where it lives.
  for (font& each : g_fonts) set_fallback(each);
}

// Drops the texture ids without deleting any texture; that is the bucket's job in free_fonts.
void font_free(font& f) {
  f.kerning = {};
  f.glyphs = {};
  f.fallback = nullptr;
  f.page_textures = {};
  f.page_names = {};
  f.name = {};
}

void free_fonts() {
  text_clear_current_font();
  for (font& f : g_fonts) {
    // The bucket is found by the font's name, so it goes before font_free clears that name.
    bucket_free(f.name);
    font_free(f);
  }
  g_fonts.clear();
}

const std::vector<font>& loaded_fonts() { return g_fonts; }

// The pointer holds only until the list changes in font_adopt or free_fonts. It is null for a font
// that did not load.
font* font_find(const std::string& name) {
  for (font& f : g_fonts)
    if (f.name == name) return &f;
  return nullptr;
}
