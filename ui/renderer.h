#pragma once
// The GUI library's renderer for OpenGL ES 2: one shader program, one
// vertex and one index buffer refilled every frame from fixed staging
// blocks, one indexed draw per GUI draw command with its texture and a
// scissor rectangle; and the GUI library's clipboard callbacks. Main thread
// only, with the GL context current; every GL call goes through `ui_gl()`.
#include <SDL.h>

#include "gui/nk.h"
#include "klvr/types.h"

// Byte sizes of the staging blocks (and of the buffers' storage).
constexpr nk_size ui_renderer_vertex_bytes = 512 * 1024;
constexpr nk_size ui_renderer_index_bytes = 128 * 1024;

// The one GUI context of the program, embedded in the renderer's state.
nk_context* ui_renderer_context();

// The window whose size the renderer reads each frame (set by ui_init).
void ui_renderer_set_window(SDL_Window* window);
SDL_Window* ui_renderer_window();

// Builds the device: command buffer, program and shaders, buffers, the
// 1 x 1 white null texture. A shader that does not compile or a program
// that does not link is logged (once per run); drawing goes on with
// whatever program resulted.
void ui_renderer_create();

// Converts the frame's GUI commands and draws them over the window, then
// clears the GUI context for the next frame. `anti_aliasing` (0 or 1) is
// the line and shape anti-aliasing of the conversion.
void ui_renderer_render(i32 anti_aliasing);

// The same with the window size (w x h) and drawable size (dw x dh) given:
// a window size of 0 skips the drawing (the GUI context is still cleared).
void ui_renderer_render_sized(i32 anti_aliasing, i32 w, i32 h, i32 dw, i32 dh);

// Deletes the GL objects and frees the command buffer and staging blocks.
void ui_renderer_destroy();

// What the last frame's conversion reported (nk_convert_result flags); an
// overflow of the staging blocks is logged once per run.
nk_flags ui_renderer_last_convert_result();

// For tests: forgets the lines said once per run (shader failures,
// overflow), so that the next failure is said again.
void ui_renderer_reset_logged();

// The GUI library's clipboard callbacks (SDL clipboard).
void ui_clipboard_copy(nk_handle user, const char* text, int length);
void ui_clipboard_paste(nk_handle user, nk_text_edit* edit);
