// game-run: runs a game's main program frame by frame with the system calls.
//
//   game-run [--frames N] [--jp] [--png FILE] DATA_DIR
//
// Resets the CPU for the edition (--jp: the Japanese one), loads
// DATA_DIR/assets/pspbin/{eu,jp}/qor.bin at the load address of its header
// (bss zeroed) as the main program of its slot, reads
// DATA_DIR/assets/tables/game_tables.txt, installs the system calls and the
// hooks of the game's render routines that run natively, and runs from the
// first word of the module's text with RA = 0, one frame step after another
// (N frames, default 60). The calls are answered by the sound effects, the
// music and movies and the text overlays' corner box (where the build has
// them: the core alone has the sound effects only), and by the stand-ins
// of the card and the play hooks. Each frame step prints
//   frame %u: pc=%08X frame_counter=%u insns=%llu
// With --png, the game picture in render target 0 (the display size of the
// last PutDispEnv, 256 x 240 when it gives none) is written to FILE after
// the run as an 8-bit RGB PNG.
// Exit status 0, 1 after an "ERROR: " line (a file that cannot be loaded,
// or a guest fault), 2 for bad arguments. The run also ends, with status
// 0, when the program jumps to address 0.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>

#include "audio/sfx/se_calls.h"
#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_modules.h"
#include "emu/game/render_replace.h"
#include "emu/gpu/gpu.h"
#include "emu/gpu/gpu_prim.h"
#include "emu/gpu/raster/texel_fetch.h"
#include "emu/gpu/vram.h"
#include "emu/hle/game_tables.h"
#include "emu/hle/library_calls.h"
#include "emu/hle/module_image.h"
#include "emu/hle/overlay.h"
#include "emu/hle/syscalls.h"
#include "klvr/base_dir.h"
#include "klvr/log.h"
#include "standins/memory_card.h"
#include "standins/play_hooks_core.h"
#ifndef KLVR_NO_MUSIC_STREAMS
#include "audio/movie/movie_player.h"
#include "audio/music/bgm_stream.h"
#endif
#ifndef KLVR_NO_TEXT_OVERLAYS
#include "overlays/overlays.h"
#endif

namespace {

int usage() {
  std::fprintf(stderr, "usage: game-run [--frames N] [--jp] [--png FILE] DATA_DIR\n");
  return 2;
}

bool read_file(const std::string& path, std::vector<u8>& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  u8 buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (out.size() + n > guest_ram_size + 64) {
      std::fclose(f);
      return false;
    }
    out.insert(out.end(), buf, buf + n);
  }
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Render target 0's w x h area at the origin, each 5-bit channel widened
// to 8 bits.
bool write_picture_png(const char* path, i32 w, i32 h) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<u32>(w), static_cast<u32>(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<u8> row(static_cast<size_t>(w) * 3);
  const u16* src = render_target(0);
  for (i32 y = 0; y < h; ++y) {
    for (i32 x = 0; x < w; ++x) {
      const u16 c = src[y * render_target_stride + x];
      for (int k = 0; k < 3; ++k) {
        const u8 v = (c >> (5 * k)) & 31;
        row[static_cast<size_t>(x * 3 + k)] = static_cast<u8>(v << 3 | v >> 2);
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  u32 frames = 60;
  bool jp = false;
  const char* dir = nullptr;
  const char* png_path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
      errno = 0;
      char* end = nullptr;
      unsigned long v = std::strtoul(argv[++i], &end, 10);
      if (errno || !end || *end || end == argv[i] || v > 0xFFFFFFFFul) return usage();
      frames = static_cast<u32>(v);
    } else if (!std::strcmp(argv[i], "--png") && i + 1 < argc) {
      png_path = argv[++i];
    } else if (!std::strcmp(argv[i], "--jp")) {
      jp = true;
    } else if (argv[i][0] == '-' || dir) {
      return usage();
    } else {
      dir = argv[i];
    }
  }
  if (!dir) return usage();
  install_sound_effect_service();
#ifndef KLVR_NO_MUSIC_STREAMS
  install_music_service();
  install_movie_service();
#endif
#ifndef KLVR_NO_TEXT_OVERLAYS
  install_overlay_services();
#endif
  install_card_standin();
  install_play_hooks_standin();
  set_base_dir(std::string(dir) + "/");

  is_jp_edition = jp ? 1 : 0;
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  const std::string module = asset_path(std::string("pspbin/") + edition_folder(jp) + "/qor.bin");
  std::vector<u8> file;
  guest_addr entry = 0;
  if (!read_file(module, file) || !(entry = place_module_image(file))) {
    log_error("cannot load the main program \"%s\"", module.c_str());
    return 1;
  }
  load_game_tables(asset_path("tables/game_tables.txt"));
  install_syscalls();
  set_slot_overlay(1, module_qor);
  render_replace_install_hooks();
  // As the boot does: an empty colour-table cache, then the graphics reset.
  clut_cache_empty();
  gpu_reset();

  mips_set_reg(MIPS_RA, 0);
  mips_set_reg(MIPS_PC, entry);
  bool faulted = false;
  for (u32 f = 0; f < frames; ++f) {
    mips_run();
    if ((faulted = mips_faulted())) break;
    std::printf("frame %u: pc=%08X frame_counter=%u insns=%llu\n", f + 1, mips_get_reg(MIPS_PC),
                frame_counter, static_cast<unsigned long long>(mips_cpu.insn_count));
    if (mips_cpu.reached_zero || mips_get_reg(MIPS_PC) == 0) break;
  }
  log_repeat_counts();
  if (faulted) return 1;
  if (png_path) {
    i32 w = disp_width(), h = disp_height();
    if (w <= 0 || h <= 0) w = 256, h = 240;
    w = std::min<i32>(w, render_target_stride);
    h = std::min<i32>(h, render_target_rows(0));
    if (!write_picture_png(png_path, w, h)) {
      log_error("cannot write \"%s\"", png_path);
      return 1;
    }
  }
  return 0;
}
