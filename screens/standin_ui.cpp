// Stand-in for the UI framework until its renderer, widget tree and screen
// manager land: only the game screen exists (screen 0 opens it), and its
// pictures are drawn as plain textured quads.
#include <SDL.h>

#include "emu/gpu_prim.h"
#include "screens/game_screen.h"
#include "shell/app_main.h"
#include "shell/shell_services.h"
#include "shell/ui_services.h"
#include "shell/viewport.h"
#include "ui/gl.h"

namespace {

i32 g_run_state = 0;
i32 g_quit = 0;
// -1 until ui_start; ui_in_menus reports true for as long as that lasts.
i32 g_screen = -1;
GLuint g_program = 0;
GLint g_pos = -1, g_uv = -1, g_tex = -1;
// A single grey texel, drawn in place of a picture that has no texture.
GLuint g_white = 0;

const char* const k_vs =
    "attribute vec2 pos; attribute vec2 uv; varying vec2 v_uv;\n"
    "void main() { v_uv = uv; gl_Position = vec4(pos, 0.0, 1.0); }\n";
// Alpha is fixed at 1, so a picture's own transparency is ignored.
const char* const k_fs =
    "precision mediump float; varying vec2 v_uv; uniform sampler2D tex;\n"
    "void main() { gl_FragColor = vec4(texture2D(tex, v_uv).rgb, 1.0); }\n";

GLuint compile(GLenum kind, const char* text) {
  const gl_functions& gl = ui_gl();
  GLuint s = gl.glCreateShader(kind);
  gl.glShaderSource(s, 1, &text, nullptr);
  gl.glCompileShader(s);
  return s;
}

void draw_images() {
  const gl_functions& gl = ui_gl();
  if (!g_program) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(get_main_window(), &w, &h);
  // A window without area would lead to a division by zero below.
  if (w <= 0 || h <= 0) return;
  gl.glViewport(0, 0, w, h);
  gl.glUseProgram(g_program);
  gl.glActiveTexture(GL_TEXTURE0);
  gl.glUniform1i(g_tex, 0);
  for (const game_screen_image& im : game_screen_images()) {
    const GLuint id = ui_texture_id(im.tex);
    gl.glBindTexture(GL_TEXTURE_2D, id ? id : g_white);
    // A texture size of zero is replaced by 1 to keep the divisions valid.
    const f32 tw = im.tex.tex_w > 0 ? im.tex.tex_w : 1.0f, th = im.tex.tex_h > 0 ? im.tex.tex_h : 1.0f;
    const f32 u0 = id ? im.tex.region.x / tw : 0.0f, v0 = id ? im.tex.region.y / th : 0.0f;
    const f32 u1 = id ? (im.tex.region.x + im.tex.region.w) / tw : 1.0f;
    const f32 v1 = id ? (im.tex.region.y + im.tex.region.h) / th : 1.0f;
    // Pixels become clip coordinates from -1 to 1: in a window 800 wide, x = 200 and width 400
    // give -0.5 and 0.5. The y axis is turned over, so pixel row 0 lands at 1, the top.
    const f32 x0 = im.x / w * 2 - 1, x1 = (im.x + im.w) / w * 2 - 1;
    const f32 y0 = 1 - im.y / h * 2, y1 = 1 - (im.y + im.h) / h * 2;
    // Top left, top right, bottom left, bottom right: the order in which a strip of four vertices
    // fills the rectangle.
    const f32 pos[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
    const f32 uv[8] = {u0, v0, u1, v0, u0, v1, u1, v1};
    // With no buffer bound, the attribute pointers below are read as addresses in memory. The
    // arrays are read at the draw call, so they must still exist then.
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glEnableVertexAttribArray(static_cast<GLuint>(g_pos));
    gl.glEnableVertexAttribArray(static_cast<GLuint>(g_uv));
    gl.glVertexAttribPointer(static_cast<GLuint>(g_pos), 2, GL_FLOAT, GL_FALSE, 0, pos);
    gl.glVertexAttribPointer(static_cast<GLuint>(g_uv), 2, GL_FLOAT, GL_FALSE, 0, uv);
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
}

}  // namespace

// Needs a current GL context. draw_images draws nothing until the program made here exists.
void ui_init(SDL_Window*) {
  const gl_functions& gl = ui_gl();
  g_program = gl.glCreateProgram();
  gl.glAttachShader(g_program, compile(GL_VERTEX_SHADER, k_vs));
  gl.glAttachShader(g_program, compile(GL_FRAGMENT_SHADER, k_fs));
  gl.glLinkProgram(g_program);
  g_pos = gl.glGetAttribLocation(g_program, "pos");
  g_uv = gl.glGetAttribLocation(g_program, "uv");
  g_tex = gl.glGetUniformLocation(g_program, "tex");
  const u8 grey[4] = {0x40, 0x40, 0x40, 0xFF};
  gl.glGenTextures(1, &g_white);
  gl.glBindTexture(GL_TEXTURE_2D, g_white);
  // The default minifying filter expects mipmaps; with a single level the texture would be
  // incomplete.
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, grey);
}

void ui_start(SDL_Window*) {
  i32 window[4], screen[4];
  f32 dpi = 0.0f;
  get_window_metrics(window, screen, dpi);
  // The viewport is fitted to the window before the game screen is opened.
  fit_game_viewport(window, screen, static_cast<i32>(dpi), static_cast<i16>(disp_width()), disp_height());
  game_screen_handler(0);
  // Until the menus exist, screen 0 is the game screen.
  game_screen_handler(1);
  g_screen = game_screen_id;
}

void ui_frame() {
  // Input is pumped here only outside the game screen. A result of 1 also sets the quit flag,
  // which later results don't clear.
  if (ui_in_menus()) {
    const i32 r = pump_game_input();
    g_run_state = r;
    if (r == 1) g_quit = 1;
  }
  if (g_screen == game_screen_id) game_screen_frame();
  draw_images();
}

bool ui_in_menus() { return g_screen != game_screen_id; }
i32 ui_run_state() { return g_run_state; }
void ui_set_run_state(i32 state) { g_run_state = state; }
bool ui_quit_flag() { return g_quit != 0; }
// Only the lowest bit counts: 1 and 3 set the flag, 0 and 2 clear it.
void ui_set_quit_flag(i32 flag) { g_quit = flag & 1; }
