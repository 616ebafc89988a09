// The GUI renderer against the recording GL fake: device set-up, the GL
// state of a frame, scissor scaling to a high-density drawable, the empty
// and the zero-size frame, logging of shader failures and of overflow; and
// the clipboard callbacks through SDL.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/skip.h"
#include "support/stdout_capture.h"
#include "ui/fake_gl.h"
#include "ui/renderer.h"

namespace {

// Drives the GUI renderer against recorded GL calls and reads those calls back. A rendering test
// records a window into the renderer's Nuklear context, clears the call log, renders with a window
// size and a drawable size, then looks up calls by name and compares their arguments. The
// clipboard tests need no GL: they go through SDL's clipboard and a Nuklear text edit of their
// own. Both fixtures own Nuklear state that is initialised in SetUp and freed in TearDown.
class renderer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Messages already printed once stay silent, so a test that expects one must start with that
    // memory cleared.
    ui_renderer_reset_logged();
    nk_context* ctx = ui_renderer_context();
    const nk_allocator alloc = {{nullptr}, nk_malloc, nk_mfree};
    nk_init(ctx, &alloc, nullptr);
    ui_renderer_create();
    // Drops the calls made by the set-up, so a test sees only its own.
    fake_gl::log().clear();
  }
  void TearDown() override {
    ui_renderer_destroy();
    nk_free(ui_renderer_context());
  }
  // One GUI window of w x h with a filled rectangle under a scissor.
  static void window_with_rect(f32 w, f32 h, struct nk_rect scissor, struct nk_rect r) {
    nk_context* ctx = ui_renderer_context();
    if (nk_begin_titled(ctx, "w", "w", nk_rect(0, 0, w, h), NK_WINDOW_NO_SCROLLBAR)) {
      nk_command_buffer* out = nk_window_get_canvas(ctx);
      nk_push_scissor(out, scissor);
      nk_fill_rect(out, r, 0, nk_rgba(255, 0, 0, 255));
    }
    // Nuklear requires the end call even when the begin call returned false, so it stands outside
    // the if.
    nk_end(ctx);
  }
  static std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const fake_gl::call& c : fake_gl::log()) out.push_back(c.name);
    return out;
  }
  fake_gl::scope gl;
};

TEST_F(renderer, create_builds_program_buffers_and_white_null_texture) {
  fake_gl::log().clear();
  // SetUp has already built the device and cleared the log, so the test takes it down and builds
  // it again to see the calls.
  ui_renderer_destroy();
  nk_free(ui_renderer_context());
  const nk_allocator alloc = {{nullptr}, nk_malloc, nk_mfree};
  nk_init(ui_renderer_context(), &alloc, nullptr);
  ui_renderer_create();
  const auto tex = fake_gl::calls("glTexImage2D");
  ASSERT_EQ(tex.size(), 1u);
  EXPECT_EQ(tex[0].args,
            (std::vector<std::int64_t>{GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE}));
  // One opaque white texel: multiplying a colour by it changes nothing, so shapes without an image
  // can be drawn like textured ones.
  EXPECT_EQ(tex[0].pixels, (std::vector<unsigned char>{255, 255, 255, 255}));
  const auto params = fake_gl::calls("glTexParameteri");
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params[0].args[2], GL_LINEAR);
  EXPECT_EQ(params[1].args[2], GL_LINEAR);
  EXPECT_EQ(fake_gl::calls("glCompileShader").size(), 2u);
  EXPECT_EQ(fake_gl::calls("glAttachShader").size(), 2u);
  EXPECT_EQ(fake_gl::calls("glGenBuffers").size(), 2u);
  const auto unbinds = fake_gl::calls("glBindBuffer");
  ASSERT_EQ(unbinds.size(), 2u);
  EXPECT_EQ(unbinds[0].args, (std::vector<std::int64_t>{GL_ARRAY_BUFFER, 0}));
  EXPECT_EQ(unbinds[1].args, (std::vector<std::int64_t>{GL_ELEMENT_ARRAY_BUFFER, 0}));
}

TEST_F(renderer, empty_frame_sets_and_resets_state_without_drawing) {
  ui_renderer_render_sized(1, 320, 200, 320, 200);
  EXPECT_TRUE(fake_gl::calls("glDrawElements").empty());
  const auto enables = fake_gl::calls("glEnable");
  ASSERT_EQ(enables.size(), 2u);
  EXPECT_EQ(enables[0].args[0], GL_BLEND);
  EXPECT_EQ(enables[1].args[0], GL_SCISSOR_TEST);
  const auto data = fake_gl::calls("glBufferData");
  ASSERT_EQ(data.size(), 2u);
  // Both stores are allocated in full even with nothing to draw. At 20 bytes a vertex the first
  // holds 26214 whole vertices; at 2 bytes an index the second holds 65536.
  EXPECT_EQ(data[0].args[1], 524288);
  EXPECT_EQ(data[1].args[1], 131072);
  EXPECT_EQ(data[0].args[3], GL_STREAM_DRAW);
  const auto viewport = fake_gl::calls("glViewport");
  ASSERT_EQ(viewport.size(), 1u);
  EXPECT_EQ(viewport[0].args, (std::vector<std::int64_t>{0, 0, 320, 200}));
  const std::vector<std::string> n = names();
  ASSERT_GE(n.size(), 2u);
  // The frame ends with two glDisable calls, the scissor test last, so later drawing is not
  // clipped by the GUI's rectangle.
  EXPECT_EQ(n[n.size() - 2], "glDisable");
  EXPECT_EQ(n.back(), "glDisable");
  EXPECT_EQ(fake_gl::log().back().args[0], GL_SCISSOR_TEST);
  EXPECT_EQ(fake_gl::calls("glUseProgram").back().args[0], 0);
}

TEST_F(renderer, scissor_scales_to_the_drawable_and_flips_y) {
  struct row {
    const char* name;
    i32 w, h, dw, dh;
    std::vector<std::int64_t> scissor;
  };
  // Nuklear counts y from the top and GL from the bottom. The scissor at y 20 with height 40 in a
  // window 100 high has its lower edge 100 - (20 + 40) = 40 above the bottom; a drawable twice as
  // large doubles all four numbers to 20, 80, 60, 80.
  const row rows[] = {
      {"same size", 200, 100, 200, 100, {10, 40, 30, 40}},
      {"drawable twice the window", 200, 100, 400, 200, {20, 80, 60, 80}},
  };
  for (const row& r : rows) {
    window_with_rect(200, 100, nk_rect(10, 20, 30, 40), nk_rect(12, 22, 5, 5));
    fake_gl::log().clear();
    ui_renderer_render_sized(0, r.w, r.h, r.dw, r.dh);
    const auto draws = fake_gl::calls("glDrawElements");
    const auto scissors = fake_gl::calls("glScissor");
    ASSERT_FALSE(draws.empty()) << r.name;
    // One scissor per draw call; the last belongs to the rectangle the test pushed after the
    // window's own background.
    ASSERT_EQ(scissors.size(), draws.size()) << r.name;
    EXPECT_EQ(scissors.back().args, r.scissor) << r.name;
    EXPECT_EQ(draws[0].args[0], GL_TRIANGLES);
    EXPECT_EQ(draws[0].args[2], GL_UNSIGNED_SHORT);
    EXPECT_EQ(draws[0].args[3], 0) << "the first command starts at index 0";
    const auto proj = fake_gl::calls("glUniformMatrix4fv");
    ASSERT_EQ(proj.size(), 1u);
    EXPECT_EQ(proj[0].args[2], GL_FALSE);
    // Only the bytes the conversion used are uploaded.
    const auto sub = fake_gl::calls("glBufferSubData");
    ASSERT_EQ(sub.size(), 2u);
    EXPECT_GT(sub[0].args[2], 0);
    EXPECT_EQ(sub[0].args[2] % 20, 0);
    EXPECT_LT(sub[0].args[2], 524288);
  }
}

// Every command draws from where the one before it ended in the index
// buffer (byte offsets of 16-bit indices).
TEST_F(renderer, each_command_starts_after_the_indices_of_the_one_before) {
  window_with_rect(200, 100, nk_rect(10, 20, 30, 40), nk_rect(12, 22, 5, 5));
  fake_gl::log().clear();
  ui_renderer_render_sized(0, 200, 100, 200, 100);
  const auto draws = fake_gl::calls("glDrawElements");
  ASSERT_GE(draws.size(), 2u) << "the window's background and the scissored rectangle";
  std::int64_t offset = 0;
  for (const fake_gl::call& d : draws) {
    EXPECT_EQ(d.args[3], offset);
    // Argument 1 is the index count and an index takes 2 bytes: a draw of 6 indices puts the next
    // one at offset 12.
    offset += d.args[1] * 2;
  }
  // The draws together use up exactly the index bytes uploaded, with none skipped or left over.
  EXPECT_EQ(offset, fake_gl::calls("glBufferSubData")[1].args[2]);
}

TEST_F(renderer, zero_size_window_skips_the_frame_and_drops_its_commands) {
  // Either side at 0 is enough. The scissor scale is drawable over window, which has no value for
  // a side of 0.
  for (const auto& size : {std::pair<i32, i32>{0, 100}, std::pair<i32, i32>{100, 0}}) {
    window_with_rect(100, 100, nk_rect(0, 0, 100, 100), nk_rect(1, 1, 5, 5));
    fake_gl::log().clear();
    ui_renderer_render_sized(1, size.first, size.second, size.first, size.second);
    EXPECT_TRUE(fake_gl::log().empty());
  }
  // The dropped commands are not drawn by the next frame.
  ui_renderer_render_sized(1, 100, 100, 100, 100);
  EXPECT_TRUE(fake_gl::calls("glDrawElements").empty());
}

TEST_F(renderer, overflow_truncates_the_frame_and_is_logged_once) {
  const auto many_rects = [] {
    nk_context* ctx = ui_renderer_context();
    if (nk_begin_titled(ctx, "big", "big", nk_rect(0, 0, 1000, 1000), NK_WINDOW_NO_SCROLLBAR)) {
      nk_command_buffer* out = nk_window_get_canvas(ctx);
      // The rounding of 2 is needed to fill the buffer: 6000 plain rectangles of 4 vertices would
      // take 6000 * 4 * 20 = 480000 bytes, below 524288. The positions stay inside the window,
      // with x up to 899 and y up to 6.
      for (int i = 0; i < 6000; ++i)
        nk_fill_rect(out, nk_rect(static_cast<f32>(i % 900), static_cast<f32>(i / 900), 5, 5), 2,
                     nk_rgba(0, 255, 0, 255));
    }
    nk_end(ctx);
  };
  test_output::stdout_capture printed;
  many_rects();
  ui_renderer_render_sized(1, 1000, 1000, 1000, 1000);
  EXPECT_NE(
      ui_renderer_last_convert_result() & (NK_CONVERT_VERTEX_BUFFER_FULL | NK_CONVERT_ELEMENT_BUFFER_FULL),
      0u);
  many_rects();
  ui_renderer_render_sized(1, 1000, 1000, 1000, 1000);
  // Moves text still in the C stdio buffer out to the capture before it is read.
  std::fflush(stdout);
  const std::string out = printed.take();
  // Equal first and last positions mean at most one warning; with no warning both are npos, which
  // the next check rules out.
  EXPECT_EQ(out.find("WARNING: "), out.rfind("WARNING: "));
  EXPECT_NE(out.find("WARNING: "), std::string::npos);
  for (const auto& c : fake_gl::calls("glBufferSubData"))
    EXPECT_LE(c.args[2], c.args[0] == GL_ARRAY_BUFFER ? 524288 : 131072);
}

// Shader compile and link failures: one line each per run, however often
// the device is built.
void failing_shader_iv(GLuint, GLenum, GLint* out) { *out = GL_FALSE; }
// Writes GL_FALSE for whatever is asked, so a log length, if queried, also reads as 0.
void failing_program_iv(GLuint, GLenum, GLint* out) { *out = GL_FALSE; }

TEST_F(renderer, shader_failures_are_logged_once) {
  gl_functions t = fake_gl::table();
  t.glGetShaderiv = failing_shader_iv;
  t.glGetProgramiv = failing_program_iv;
  ui_set_gl(&t);
  test_output::stdout_capture printed;
  // Two builds of two shaders each give four failed compiles and two failed links, yet one line of
  // each kind is expected.
  for (int i = 0; i < 2; ++i) {
    ui_renderer_destroy();
    ui_renderer_create();
  }
  std::fflush(stdout);
  const std::string out = printed.take();
  const auto count = [&](const char* what) {
    int n = 0;
    for (std::size_t p = out.find(what); p != std::string::npos; p = out.find(what, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("did not compile"), 1) << out;
  EXPECT_EQ(count("did not link"), 1) << out;
  EXPECT_EQ(count("ERROR: "), 2) << out;
}

class clipboard : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  void SetUp() override {
    NEED_OR_SKIP(ok, "no SDL video: " << SDL_GetError());
    nk_textedit_init_default(&edit);
    // A view-mode edit ignores a paste, so the tests start in insert mode.
    edit.mode = NK_TEXT_EDIT_MODE_INSERT;
  }
  void TearDown() override {
    // gtest runs TearDown even after a skipped SetUp, and edit is uninitialised in that case.
    if (ok) nk_textedit_free(&edit);
  }
  std::string text() {
    // The string's buffer has no terminating zero, so its length in bytes goes along.
    return std::string(nk_str_get_const(&edit.string),
                       static_cast<std::size_t>(nk_str_len_char(&edit.string)));
  }
  static inline bool ok = false;
  nk_text_edit edit;
};

TEST_F(clipboard, copy_takes_length_bytes_and_ignores_length_0) {
  ui_clipboard_copy(nk_handle_ptr(nullptr), "abcdef", 3);
  char* got = SDL_GetClipboardText();
  EXPECT_STREQ(got, "abc");
  SDL_free(got);
  ui_clipboard_copy(nk_handle_ptr(nullptr), "zzz", 0);
  got = SDL_GetClipboardText();
  EXPECT_STREQ(got, "abc");
  SDL_free(got);
}

// Paste edits as the GUI library's own edit does: at the cursor, over a
// selection, with undo records.
TEST_F(clipboard, paste_inserts_at_the_cursor_replaces_a_selection_and_undoes) {
  nk_str_append_str_char(&edit.string, "hello");
  edit.cursor = 5;
  SDL_SetClipboardText(" w\xC3\xB6rld");
  ui_clipboard_paste(nk_handle_ptr(nullptr), &edit);
  EXPECT_EQ(text(), "hello w\xC3\xB6rld");
  // The cursor counts characters, not bytes: the pasted text is 7 bytes but 6 characters, so 5 + 6
  // = 11.
  EXPECT_EQ(edit.cursor, 11);

  edit.select_start = 0;
  edit.select_end = 5;
  SDL_SetClipboardText("HI");
  ui_clipboard_paste(nk_handle_ptr(nullptr), &edit);
  EXPECT_EQ(text(), "HI w\xC3\xB6rld");
  EXPECT_EQ(edit.cursor, 2);

  SDL_SetClipboardText("");
  // This paste must leave no undo record, or the first undo below would take it back instead of
  // HI.
  ui_clipboard_paste(nk_handle_ptr(nullptr), &edit);
  EXPECT_EQ(text(), "HI w\xC3\xB6rld");

  nk_textedit_undo(&edit);  // the second paste's text
  EXPECT_EQ(text(), " w\xC3\xB6rld");
  nk_textedit_undo(&edit);  // the selection it replaced
  EXPECT_EQ(text(), "hello w\xC3\xB6rld");
  nk_textedit_undo(&edit);  // the first paste
  EXPECT_EQ(text(), "hello");
}

// An empty clipboard changes nothing: the selection stays, and nothing is
// recorded.
TEST_F(clipboard, paste_of_an_empty_clipboard_changes_nothing) {
  nk_str_append_str_char(&edit.string, "hello");
  // Selects ell; deleting the selection before looking at the clipboard would leave ho.
  edit.select_start = 1;
  edit.select_end = 4;
  edit.cursor = 4;
  SDL_SetClipboardText("");
  ui_clipboard_paste(nk_handle_ptr(nullptr), &edit);
  EXPECT_EQ(text(), "hello");
  EXPECT_EQ(edit.select_start, 1);
  EXPECT_EQ(edit.select_end, 4);
  EXPECT_EQ(edit.cursor, 4);
  EXPECT_EQ(edit.undo.undo_point, 0);
}

TEST_F(clipboard, paste_leaves_a_view_mode_edit_alone) {
  nk_str_append_str_char(&edit.string, "hello");
  edit.mode = NK_TEXT_EDIT_MODE_VIEW;
  edit.cursor = 5;
  SDL_SetClipboardText("XY");
  ui_clipboard_paste(nk_handle_ptr(nullptr), &edit);
  EXPECT_EQ(text(), "hello");
  EXPECT_EQ(edit.cursor, 5);
}

}  // namespace
