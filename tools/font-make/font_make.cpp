// font-make LATIN_FONT JAPANESE_FONT FONTS_DIR DAMAGED_DIR [TEXTS...]
//
// Bakes the six fixture fonts into FONTS_DIR, each NAME.fnt (binary BMFont,
// version 3) with its pages NAME_0.png, NAME_1.png, ... (white glyphs, the
// coverage in alpha, tinted per font): "EnGothic" and the two
// "EnGothic-Title*" fonts from LATIN_FONT, "HeiSei" and the two
// "Kakou-Title*" fonts from JAPANESE_FONT; a character the first face
// lacks is taken from the other one. Glyphs are written in ascending
// code-point order with page numbers counted from 1; U+2666 and '?' are
// included, and so is the kerning pair (A, V) (FreeType's pairs of the
// ASCII letters, or -3 pixels when the font has none).
//
// Each font carries a fixed set (ASCII, Latin-1 letters, kana, U+2666) and
// every character of the TEXTS files that the texts of its languages use:
// - a game-tables row file (".txt"): a text row "TABLE KEY TEXT" goes to
//   both (a cell of one language can stand in another); "uv_code CODE JP OTHER" gives JP's character to the Japanese fonts and
//   OTHER's to the Latin ones, "tessaly_code BYTE CP" CP to the Latin ones;
// - any other file (program sources that hold texts): every character
//   outside ASCII, those from U+3000 up (CJK, kana, full-width forms) to
//   the Japanese fonts and the others to both.
//
// DAMAGED_DIR receives variants of a small Latin font for the loader's
// failure tests (see the table at the end of main).
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "klvr/log.h"

namespace {

struct baked_glyph {
  uint32_t code;
  uint16_t x, y, w, h;
  int16_t xoffset, yoffset, xadvance;
  uint8_t page;  // from 1
};

struct baked_font {
  std::string name;
  uint16_t line_height = 0, base = 0, page_size = 0;
  std::vector<std::vector<uint8_t>> pages;  // RGBA, page_size^2
  std::vector<baked_glyph> glyphs;
  struct pair {
    uint32_t first, second;
    int16_t amount;
  };
  std::vector<pair> kerning;
};

void put16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(static_cast<uint8_t>(v));
  o.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& o, uint32_t v) {
  put16(o, v & 0xFFFF);
  put16(o, v >> 16);
}
void block(std::vector<uint8_t>& o, uint8_t type, const std::vector<uint8_t>& body) {
  o.push_back(type);
  put32(o, static_cast<uint32_t>(body.size()));
  o.insert(o.end(), body.begin(), body.end());
}

std::vector<uint8_t> info_block(const baked_font& f) {
  std::vector<uint8_t> b;
  put16(b, f.line_height);
  b.insert(b.end(), {0x80, 0, 100, 0, 1, 0, 0, 0, 0, 1, 1, 0});
  b.insert(b.end(), f.name.begin(), f.name.end());
  b.push_back(0);
  return b;
}
std::vector<uint8_t> common_block(const baked_font& f, size_t pages) {
  std::vector<uint8_t> b;
  put16(b, f.line_height);
  put16(b, f.base);
  put16(b, f.page_size);
  put16(b, f.page_size);
  put16(b, static_cast<uint32_t>(pages));
  b.insert(b.end(), {0, 0, 4, 4, 4});
  return b;
}
std::vector<uint8_t> pages_block(const baked_font& f) {
  std::vector<uint8_t> b;
  for (size_t i = 0; i < f.pages.size(); ++i) {
    const std::string n = f.name + "_" + std::to_string(i) + ".png";
    b.insert(b.end(), n.begin(), n.end());
    b.push_back(0);
  }
  return b;
}
std::vector<uint8_t> chars_block(const std::vector<baked_glyph>& gs) {
  std::vector<uint8_t> b;
  for (const baked_glyph& g : gs) {
    put32(b, g.code);
    put16(b, g.x);
    put16(b, g.y);
    put16(b, g.w);
    put16(b, g.h);
    put16(b, static_cast<uint16_t>(g.xoffset));
    put16(b, static_cast<uint16_t>(g.yoffset));
    put16(b, static_cast<uint16_t>(g.xadvance));
    b.push_back(g.page);
    b.push_back(15);
  }
  return b;
}
std::vector<uint8_t> kerning_block(const baked_font& f) {
  std::vector<uint8_t> b;
  for (const auto& p : f.kerning) {
    put32(b, p.first);
    put32(b, p.second);
    put16(b, static_cast<uint16_t>(p.amount));
  }
  return b;
}
std::vector<uint8_t> header() { return {'B', 'M', 'F', 3}; }

std::vector<uint8_t> whole_file(const baked_font& f) {
  std::vector<uint8_t> o = header();
  block(o, 1, info_block(f));
  block(o, 2, common_block(f, f.pages.size()));
  block(o, 3, pages_block(f));
  block(o, 4, chars_block(f.glyphs));
  if (!f.kerning.empty()) block(o, 5, kerning_block(f));
  return o;
}

bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
  return std::fclose(fp) == 0 && ok;
}

bool write_png(const std::string& path, const std::vector<uint8_t>& rgba, int size) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(size);
  img.height = static_cast<png_uint_32>(size);
  img.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&img, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

bool write_font(const std::string& dir, const baked_font& f) {
  for (size_t i = 0; i < f.pages.size(); ++i)
    if (!write_png(dir + "/" + f.name + "_" + std::to_string(i) + ".png", f.pages[i], f.page_size))
      return false;
  return write_bytes(dir + "/" + f.name + ".fnt", whole_file(f));
}

// Renders the code points the face has into pages of page_size pixels,
// filling rows left to right, tinted with (r, g, b).
bool bake(FT_Face face, FT_Face spare, const std::string& name, int px, int page_size,
          std::vector<uint32_t> codes, uint8_t r, uint8_t g, uint8_t b, baked_font& out) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px))) return false;
  if (spare && FT_Set_Pixel_Sizes(spare, 0, static_cast<FT_UInt>(px))) return false;
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  out = {};
  out.name = name;
  out.page_size = static_cast<uint16_t>(page_size);
  out.line_height = static_cast<uint16_t>(face->size->metrics.height >> 6);
  out.base = static_cast<uint16_t>(face->size->metrics.ascender >> 6);
  int pen_x = 1, pen_y = 1, row_h = 0;
  for (uint32_t c : codes) {
    FT_Face from = face;
    FT_UInt index = FT_Get_Char_Index(face, c);
    if (!index && spare && c != ' ') {
      from = spare;
      index = FT_Get_Char_Index(spare, c);
    }
    if (!index && c != ' ') continue;
    if (FT_Load_Glyph(from, index, FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot s = from->glyph;
    const int w = static_cast<int>(s->bitmap.width), h = static_cast<int>(s->bitmap.rows);
    if (pen_x + w + 1 > page_size) {
      pen_x = 1;
      pen_y += row_h + 1;
      row_h = 0;
    }
    if (out.pages.empty() || pen_y + h + 1 > page_size) {
      out.pages.emplace_back(static_cast<size_t>(page_size) * page_size * 4, 0);
      for (size_t i = 0; i < out.pages.back().size(); i += 4) {
        out.pages.back()[i] = r;
        out.pages.back()[i + 1] = g;
        out.pages.back()[i + 2] = b;
      }
      pen_x = pen_y = 1;
      row_h = 0;
    }
    std::vector<uint8_t>& page = out.pages.back();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        page[(static_cast<size_t>(pen_y + y) * page_size + pen_x + x) * 4 + 3] =
            s->bitmap.buffer[y * s->bitmap.pitch + x];
    baked_glyph bg{};
    bg.code = c;
    bg.x = static_cast<uint16_t>(pen_x);
    bg.y = static_cast<uint16_t>(pen_y);
    bg.w = static_cast<uint16_t>(w);
    bg.h = static_cast<uint16_t>(h);
    bg.xoffset = static_cast<int16_t>(s->bitmap_left);
    bg.yoffset = static_cast<int16_t>(out.base - s->bitmap_top);
    bg.xadvance = static_cast<int16_t>(s->advance.x >> 6);
    bg.page = static_cast<uint8_t>(out.pages.size());
    out.glyphs.push_back(bg);
    pen_x += w + 1;
    row_h = std::max(row_h, h);
  }
  // Kerning among the ASCII letters the face has, and always (A, V).
  if (FT_HAS_KERNING(face)) {
    for (uint32_t a = 'A'; a <= 'z'; ++a)
      for (uint32_t c = 'A'; c <= 'z'; ++c) {
        FT_Vector k;
        if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, c), FT_KERNING_DEFAULT,
                           &k))
          continue;
        if (k.x >> 6) out.kerning.push_back({a, c, static_cast<int16_t>(k.x >> 6)});
      }
  }
  const bool has_av = std::any_of(out.kerning.begin(), out.kerning.end(), [](const baked_font::pair& p) {
    return p.first == 'A' && p.second == 'V';
  });
  if (!has_av &&
      std::any_of(out.glyphs.begin(), out.glyphs.end(), [](const baked_glyph& bg) { return bg.code == 'A'; }))
    out.kerning.push_back({'A', 'V', -3});
  return !out.glyphs.empty();
}

std::vector<uint32_t> range(uint32_t a, uint32_t b) {
  std::vector<uint32_t> v;
  for (uint32_t c = a; c <= b; ++c) v.push_back(c);
  return v;
}
void append(std::vector<uint32_t>& v, const std::vector<uint32_t>& w) {
  v.insert(v.end(), w.begin(), w.end());
}

// The code points of a UTF-8 text (well-formed input only).
std::vector<uint32_t> codes_of(const char* s) {
  std::vector<uint32_t> v;
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    uint32_t c = *p;
    int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    c &= n == 3 ? 0x07 : n == 2 ? 0x0F : n == 1 ? 0x1F : 0x7F;
    ++p;
    while (n-- > 0 && *p) c = c << 6 | (*p++ & 0x3F);
    v.push_back(c);
  }
  return v;
}

bool ends_with(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Adds the characters of one TEXTS file (see the top) to the two sets.
bool collect(const std::string& path, std::vector<uint32_t>& latin, std::vector<uint32_t>& jp) {
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return false;
  std::string all;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, fp)) > 0;) all.append(buf, n);
  std::fclose(fp);
  if (!ends_with(path, ".txt")) {
    for (uint32_t c : codes_of(all.c_str()))
      if (c >= 0x3000) {
        jp.push_back(c);
      } else if (c >= 0x80) {
        latin.push_back(c);
        jp.push_back(c);
      }
    return true;
  }
  size_t at = 0;
  while (at < all.size()) {
    size_t end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(at, end - at);
    at = end + 1;
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    const size_t t_end = line.find(' ');
    if (t_end == std::string::npos) continue;
    const std::string table = line.substr(0, t_end);
    const size_t k = line.find_first_not_of(' ', t_end);
    if (k == std::string::npos) continue;
    const size_t k_end = line.find(' ', k);
    if (k_end == std::string::npos) continue;
    const std::string rest = line.substr(k_end + 1);
    if (table == "uv_code" || table == "tessaly_code") {
      long a = 0, b = 0;
      const int n = std::sscanf(rest.c_str(), "%ld %ld", &a, &b);
      if (table == "uv_code" && n == 2) {
        if (a > 0) jp.push_back(static_cast<uint32_t>(a));
        if (b > 0) latin.push_back(static_cast<uint32_t>(b));
      } else if (table == "tessaly_code" && n >= 1 && a > 0) {
        latin.push_back(static_cast<uint32_t>(a));
      }
      continue;
    }
    // A language's cell can stand in another language (a cell the data
    // leaves out shows the English one, the company link is the Japanese
    // label in English too), so every text row goes to both.
    for (uint32_t c : codes_of(rest.c_str())) {
      jp.push_back(c);
      latin.push_back(c);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: font-make LATIN_FONT JAPANESE_FONT FONTS_DIR DAMAGED_DIR [TEXTS...]\n");
    return 2;
  }
  FT_Library lib;
  FT_Face latin, japanese;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, argv[1], 0, &latin) ||
      FT_New_Face(lib, argv[2], 0, &japanese)) {
    log_error_to(stderr, "cannot open the fonts");
    return 1;
  }
  const std::string dir = argv[3], damaged = argv[4];

  std::vector<uint32_t> latin_codes = range(0x20, 0x7E);
  append(latin_codes, range(0xC0, 0xFF));
  latin_codes.push_back(0x2666);
  std::vector<uint32_t> jp_codes = range(0x20, 0x7E);
  append(jp_codes, range(0x3041, 0x3093));
  append(jp_codes, range(0x30A1, 0x30F6));
  append(jp_codes, {0x3001, 0x3002, 0x300C, 0x300D, 0x309B, 0x309C, 0x30FC, 0x2666, 0xFF01, 0xFF1F});
  // The kanji of the test paragraphs and a few common ones.
  append(jp_codes, codes_of("日本語文章折返表示画面幅合行分割城主夜明前剣魔法地図見道具装備体力"));
  // The small font of the damaged variants keeps the fixed set only.
  const std::vector<uint32_t> small_codes = latin_codes;
  // The arrows the shop draws between a stat now and after a purchase.
  append(latin_codes, {0x2192, 0x2197, 0x2198});
  append(jp_codes, {0x2192, 0x2197, 0x2198});
  for (int i = 5; i < argc; ++i)
    if (!collect(argv[i], latin_codes, jp_codes)) {
      log_error_to(stderr, "cannot read %s", argv[i]);
      return 1;
    }
  // Control characters are never drawn.
  for (std::vector<uint32_t>* v : {&latin_codes, &jp_codes})
    v->erase(std::remove_if(v->begin(), v->end(), [](uint32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }),
             v->end());

  struct font_job {
    FT_Face face, spare;
    const char* name;
    int px, page;
    uint8_t r, g, b;
    const std::vector<uint32_t>* codes;
  };
  const font_job fonts[] = {
      {latin, japanese, "EnGothic", 24, 512, 255, 255, 255, &latin_codes},
      {japanese, latin, "HeiSei", 24, 1024, 255, 255, 255, &jp_codes},
      {japanese, latin, "Kakou-TitleNormal", 32, 1024, 200, 200, 200, &jp_codes},
      {japanese, latin, "Kakou-TitleSelected", 32, 1024, 255, 230, 120, &jp_codes},
      {latin, japanese, "EnGothic-TitleNormal", 32, 512, 200, 200, 200, &latin_codes},
      {latin, japanese, "EnGothic-TitleSelected", 32, 512, 255, 230, 120, &latin_codes},
  };
  for (const font_job& s : fonts) {
    baked_font f;
    if (!bake(s.face, s.spare, s.name, s.px, s.page, *s.codes, s.r, s.g, s.b, f) || !write_font(dir, f)) {
      log_error_to(stderr, "cannot make font %s", s.name);
      return 1;
    }
  }

  // Damaged and odd variants of a small font (ASCII letters, '?', U+2666,
  // one page), for the loader's failure tests.
  baked_font small;
  if (!bake(latin, nullptr, "Small", 12, 128, small_codes, 255, 255, 255, small) || small.pages.size() != 1 ||
      !write_font(damaged, small)) {
    log_error_to(stderr, "cannot make the small font");
    return 1;
  }
  const std::vector<uint8_t> good = whole_file(small);
  std::vector<baked_glyph> letters;
  for (const baked_glyph& g : small.glyphs)
    if (g.code >= 'A' && g.code <= 'Z') letters.push_back(g);
  std::vector<baked_glyph> digits;
  for (const baked_glyph& g : small.glyphs)
    if (g.code >= '0' && g.code <= '9') digits.push_back(g);
  std::vector<baked_glyph> no_diamond;  // '?' kept
  for (const baked_glyph& g : small.glyphs)
    if (g.code != 0x2666) no_diamond.push_back(g);
  std::vector<baked_glyph> no_question;  // neither U+2666 nor '?'
  for (const baked_glyph& g : no_diamond)
    if (g.code != '?') no_question.push_back(g);
  std::vector<baked_glyph> page0 = small.glyphs, page9 = small.glyphs;
  for (baked_glyph& g : page0)
    if (g.code == 'B') g.page = 0;
  for (baked_glyph& g : page9)
    if (g.code == 'C') g.page = 9;

  // Files with the standard blocks and one chars block of these glyphs.
  const auto with_chars = [&](const std::vector<baked_glyph>& gs) {
    std::vector<uint8_t> o = header();
    block(o, 1, info_block(small));
    block(o, 2, common_block(small, 1));
    block(o, 3, pages_block(small));
    block(o, 4, chars_block(gs));
    return o;
  };
  std::vector<uint8_t> truncated_header = good;
  truncated_header.push_back(4);  // one byte into a block header
  std::vector<uint8_t> truncated_body(good.begin(), good.end() - 3);
  std::vector<uint8_t> unknown_block = good;
  block(unknown_block, 9, {1, 2, 3});
  std::vector<uint8_t> two_chars = good;
  block(two_chars, 4, chars_block(letters));
  std::vector<uint8_t> pages_first = header();
  block(pages_first, 3, pages_block(small));
  block(pages_first, 1, info_block(small));
  block(pages_first, 2, common_block(small, 1));
  block(pages_first, 4, chars_block(small.glyphs));
  std::vector<uint8_t> bad_version = good;
  bad_version[3] = 2;
  std::vector<uint8_t> short_info = header();
  block(short_info, 1, {1, 2, 3});
  std::vector<uint8_t> odd_chars = header();
  block(odd_chars, 2, common_block(small, 1));
  std::vector<uint8_t> body = chars_block(letters);
  body.push_back(0);
  block(odd_chars, 4, body);
  std::vector<uint8_t> huge_block = header();
  huge_block.push_back(4);
  put32(huge_block, 0xFFFFFFF0u);
  huge_block.insert(huge_block.end(), 40, 0);
  std::vector<uint8_t> bad_page_name = header();
  block(bad_page_name, 2, common_block(small, 1));
  const std::string evil = "../../../secret.png";
  std::vector<uint8_t> evil_body(evil.begin(), evil.end());
  evil_body.push_back(0);
  block(bad_page_name, 3, evil_body);
  block(bad_page_name, 4, chars_block(letters));

  const struct {
    const char* file;
    const std::vector<uint8_t>& bytes;
  } variants[] = {
      {"truncated_header.fnt", truncated_header},    // refused
      {"truncated_body.fnt", truncated_body},        // refused
      {"unknown_block.fnt", unknown_block},          // refused
      {"bad_version.fnt", bad_version},              // refused
      {"short_info.fnt", short_info},                // refused
      {"odd_chars.fnt", odd_chars},                  // refused
      {"huge_block.fnt", huge_block},                // refused
      {"two_chars.fnt", two_chars},                  // only the letters remain
      {"pages_first.fnt", pages_first},              // no page names
      {"page_zero.fnt", with_chars(page0)},          // 'B' dropped
      {"page_nine.fnt", with_chars(page9)},          // 'C' dropped
      {"no_kerning.fnt", with_chars(small.glyphs)},  // ends after a complete block
      {"no_diamond.fnt", with_chars(no_diamond)},    // fallback '?'
      {"no_question.fnt", with_chars(no_question)},  // fallback: first above '?'
      {"digits_only.fnt", with_chars(digits)},       // no fallback
      {"bad_page_name.fnt", bad_page_name},          // page name refused
  };
  for (const auto& v : variants)
    if (!write_bytes(damaged + "/" + v.file, v.bytes)) {
      log_error_to(stderr, "cannot write %s", v.file);
      return 1;
    }
  FT_Done_Face(latin);
  FT_Done_Face(japanese);
  FT_Done_FreeType(lib);
  return 0;
}
