/*
 * Draws the GUI: it converts the commands gathered in the Nuklear context into vertices and
 * indices, uploads them and issues one GL draw per non-empty command. `ui_renderer_create` must
 * run first with a GL context current, then rendering once per frame, and `ui_renderer_destroy`
 * while that context still exists. All of it works on one static state, whose Nuklear context is
 * filled through `ui_renderer_context` and emptied by each render call. Creating and destroying
 * handle the GL objects and the command buffer, but leave that context and the window alone.
 */
#include "ui/renderer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "klvr/log.h"
#include "klvr/saturate.h"
#include "ui/gl.h"

namespace {

// A vertex is 8 bytes of position, 8 of texture coordinates and 4 of colour. These offsets serve
// both the Nuklear layout and the GL attribute pointers, so they must match `nk_sdl_vertex`.
constexpr GLsizei vertex_size = sizeof(nk_sdl_vertex);  // 20
constexpr std::size_t offset_position = 0;
constexpr std::size_t offset_uv = 8;
constexpr std::size_t offset_color = 16;

// `ui_renderer_create` looks up the uniform and attribute names as strings, so renaming one here
// means renaming it there too.
const char* const vertex_shader_source =
    "#version 100\n"
    "uniform mat4 ProjMtx;\n"
    "attribute vec2 Position;\n"
    "attribute vec2 TexCoord;\n"
    "attribute vec4 Color;\n"
    "varying vec2 Frag_UV;\n"
    "varying vec4 Frag_Color;\n"
    "void main() {\n"
    "  Frag_UV = TexCoord;\n"
    "  Frag_Color = Color;\n"
    "  gl_Position = ProjMtx * vec4(Position.xy, 0, 1);\n"
    "}\n";

// Every fragment is multiplied by a texture sample, so shapes without an image need a white texel
// to keep their colour.
const char* const fragment_shader_source =
    "#version 100\n"
    "precision mediump float;\n"
    "uniform sampler2D Texture;\n"
    "varying vec2 Frag_UV;\n"
    "varying vec4 Frag_Color;\n"
    "void main() {\n"
    "  gl_FragColor = Frag_Color * texture2D(Texture, Frag_UV);\n"
    "}\n";

const nk_draw_vertex_layout_element vertex_layout[] = {
    {NK_VERTEX_POSITION, NK_FORMAT_FLOAT, offset_position},
    {NK_VERTEX_TEXCOORD, NK_FORMAT_FLOAT, offset_uv},
    {NK_VERTEX_COLOR, NK_FORMAT_R8G8B8A8, offset_color},
    NK_VERTEX_LAYOUT_END,
};

// These objects share one lifetime: made in `ui_renderer_create`, zeroed in `ui_renderer_destroy`.
// `null` is the white texture used for shapes without an image.
struct device {
  nk_buffer cmds;
  nk_draw_null_texture null;
  GLuint vbo, ebo;
  GLuint prog, vert_shdr, frag_shdr;
  GLint attrib_pos, attrib_uv, attrib_col;
  GLint uniform_tex, uniform_proj;
};

struct renderer_state {
  SDL_Window* win;
  device ogl;
  nk_context ctx;
};

renderer_state state;
// Allocated by the first frame that draws, reused by later ones and freed in
// `ui_renderer_destroy`.
void* staging_vertices = nullptr;
void* staging_indices = nullptr;
// The result of the latest conversion; a frame dropped for having no size leaves it unchanged.
nk_flags last_result = 0;

// Each flag limits its message to one until `ui_renderer_reset_logged`. Both shaders share the
// first flag, so if both fail only the vertex shader is reported.
bool shader_failure_logged = false;
bool link_failure_logged = false;
bool overflow_logged = false;

// A location of -1, for a name that was not found, becomes the largest GLuint, which GL rejects as
// an attribute index.
GLuint to_gl_name(GLint location) { return static_cast<GLuint>(location); }

void compile_shader(GLuint shader, const char* source, const char* what) {
  const gl_functions& gl = ui_gl();
  gl.glShaderSource(shader, 1, &source, nullptr);
  gl.glCompileShader(shader);
  // Starts as success, so a table whose query writes nothing, such as a simple fake, is not taken
  // for a failure.
  GLint ok = GL_TRUE;
  gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE || shader_failure_logged) return;
  shader_failure_logged = true;
  // Zeroed, and one byte is held back from GL below, so the text is terminated whatever GL writes.
  char log[512] = {};
  GLsizei len = 0;
  gl.glGetShaderInfoLog(shader, sizeof log - 1, &len, log);
  log_error("GUI %s shader did not compile: %s", what, log);
}

}  // namespace

nk_context* ui_renderer_context() { return &state.ctx; }

void ui_renderer_set_window(SDL_Window* window) { state.win = window; }
SDL_Window* ui_renderer_window() { return state.win; }

nk_flags ui_renderer_last_convert_result() { return last_result; }

void ui_renderer_reset_logged() {
  shader_failure_logged = false;
  link_failure_logged = false;
  overflow_logged = false;
}

void ui_renderer_create() {
  const gl_functions& gl = ui_gl();
  device& dev = state.ogl;
  const nk_allocator alloc = {{nullptr}, nk_malloc, nk_mfree};
  nk_buffer_init(&dev.cmds, &alloc, 4096);
  // Set after the init call, which clears the record. The command buffer starts at 4096 bytes and
  // doubles when full.
  dev.cmds.grow_factor = 2.0f;

  dev.prog = gl.glCreateProgram();
  dev.vert_shdr = gl.glCreateShader(GL_VERTEX_SHADER);
  dev.frag_shdr = gl.glCreateShader(GL_FRAGMENT_SHADER);
  compile_shader(dev.vert_shdr, vertex_shader_source, "vertex");
  compile_shader(dev.frag_shdr, fragment_shader_source, "fragment");
  gl.glAttachShader(dev.prog, dev.vert_shdr);
  gl.glAttachShader(dev.prog, dev.frag_shdr);
  gl.glLinkProgram(dev.prog);
  GLint linked = GL_TRUE;
  gl.glGetProgramiv(dev.prog, GL_LINK_STATUS, &linked);
  // A failed link is only logged; the remaining objects are still created, so destroying works the
  // same way.
  if (linked != GL_TRUE && !link_failure_logged) {
    link_failure_logged = true;
    char log[512] = {};
    GLsizei len = 0;
    gl.glGetProgramInfoLog(dev.prog, sizeof log - 1, &len, log);
    log_error("GUI shader program did not link: %s", log);
  }

  // Locations exist only once the program is linked, so these lookups must stay below the link
  // step.
  dev.uniform_tex = gl.glGetUniformLocation(dev.prog, "Texture");
  dev.uniform_proj = gl.glGetUniformLocation(dev.prog, "ProjMtx");
  dev.attrib_pos = gl.glGetAttribLocation(dev.prog, "Position");
  dev.attrib_uv = gl.glGetAttribLocation(dev.prog, "TexCoord");
  dev.attrib_col = gl.glGetAttribLocation(dev.prog, "Color");

  gl.glGenBuffers(1, &dev.vbo);
  gl.glGenBuffers(1, &dev.ebo);

  GLuint tex = 0;
  gl.glGenTextures(1, &tex);
  gl.glBindTexture(GL_TEXTURE_2D, tex);
  // The default minifying filter needs mipmaps, and without them the texture would be incomplete
  // and sample as black. A plain linear filter avoids that.
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const u8 white[4] = {255, 255, 255, 255};
  gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  dev.null.texture.bits = 0;
  dev.null.texture.id = static_cast<int>(tex);
  // The centre of the single texel, so the sample is pure white.
  dev.null.uv = {0.5f, 0.5f};

  // Unbound so that later GL calls elsewhere cannot alter these objects by accident.
  gl.glBindTexture(GL_TEXTURE_2D, 0);
  gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
  gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void ui_renderer_render(i32 anti_aliasing) {
  // Without a window the sizes stay 0, and the sized version then drops the frame.
  int w = 0, h = 0, dw = 0, dh = 0;
  if (state.win) {
    SDL_GetWindowSize(state.win, &w, &h);
    SDL_GL_GetDrawableSize(state.win, &dw, &dh);
  }
  ui_renderer_render_sized(anti_aliasing, w, h, dw, dh);
}

// `w` and `h` are the window size in GUI units, `dw` and `dh` the drawable size in pixels. They
// differ on high-density screens.
void ui_renderer_render_sized(i32 anti_aliasing, i32 w, i32 h, i32 dw, i32 dh) {
  if (w <= 0 || h <= 0) {
    // Nothing to draw into (a minimised window): the frame's commands are
    // dropped so they do not pile up.
    nk_clear(&state.ctx);
    return;
  }
  const gl_functions& gl = ui_gl();
  device& dev = state.ogl;
  // Maps GUI units, with y growing downwards, to GL's -1 to 1 range. Each inner row is a matrix
  // column, so the last one is the translation. At w = 800, x = 400 gives 400 x 2 / 800 - 1 = 0; y
  // = 0 gives 1 and y = h gives -1.
  const GLfloat ortho[4][4] = {
      {2.0f / static_cast<f32>(w), 0.0f, 0.0f, 0.0f},
      {0.0f, -2.0f / static_cast<f32>(h), 0.0f, 0.0f},
      {0.0f, 0.0f, -1.0f, 0.0f},
      {-1.0f, 1.0f, 0.0f, 1.0f},
  };

  gl.glViewport(0, 0, dw, dh);
  // Set on every frame, so the GUI does not depend on the state that other drawing left behind.
  gl.glEnable(GL_BLEND);
  gl.glBlendEquation(GL_FUNC_ADD);
  gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl.glDisable(GL_CULL_FACE);
  gl.glDisable(GL_DEPTH_TEST);
  gl.glEnable(GL_SCISSOR_TEST);
  gl.glActiveTexture(GL_TEXTURE0);

  gl.glUseProgram(dev.prog);
  gl.glUniform1i(dev.uniform_tex, 0);
  gl.glUniformMatrix4fv(dev.uniform_proj, 1, GL_FALSE, &ortho[0][0]);

  // Must precede the attribute pointers: each of them records the vertex buffer bound at that
  // moment, and its last argument is a byte offset into it.
  gl.glBindBuffer(GL_ARRAY_BUFFER, dev.vbo);
  gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dev.ebo);
  gl.glEnableVertexAttribArray(to_gl_name(dev.attrib_pos));
  gl.glEnableVertexAttribArray(to_gl_name(dev.attrib_uv));
  gl.glEnableVertexAttribArray(to_gl_name(dev.attrib_col));
  gl.glVertexAttribPointer(to_gl_name(dev.attrib_pos), 2, GL_FLOAT, GL_FALSE, vertex_size,
                           reinterpret_cast<const void*>(offset_position));
  gl.glVertexAttribPointer(to_gl_name(dev.attrib_uv), 2, GL_FLOAT, GL_FALSE, vertex_size,
                           reinterpret_cast<const void*>(offset_uv));
  // GL_TRUE scales the colour bytes from 0-255 to 0-1 for the shader.
  gl.glVertexAttribPointer(to_gl_name(dev.attrib_col), 4, GL_UNSIGNED_BYTE, GL_TRUE, vertex_size,
                           reinterpret_cast<const void*>(offset_color));

  // Null data reserves fresh storage of the full size, so the driver need not wait for draws still
  // using the last frame's contents. It also gives the partial uploads below their room.
  gl.glBufferData(GL_ARRAY_BUFFER, ui_renderer_vertex_bytes, nullptr, GL_STREAM_DRAW);
  gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, ui_renderer_index_bytes, nullptr, GL_STREAM_DRAW);

  if (!staging_vertices) staging_vertices = std::malloc(ui_renderer_vertex_bytes);
  if (!staging_indices) staging_indices = std::malloc(ui_renderer_index_bytes);

  nk_convert_config config;
  std::memset(&config, 0, sizeof config);
  config.global_alpha = 1.0f;
  config.line_AA = anti_aliasing ? NK_ANTI_ALIASING_ON : NK_ANTI_ALIASING_OFF;
  config.shape_AA = config.line_AA;
  config.circle_segment_count = 22;
  config.arc_segment_count = 22;
  config.curve_segment_count = 22;
  config.null = dev.null;
  config.vertex_layout = vertex_layout;
  config.vertex_size = sizeof(nk_sdl_vertex);
  config.vertex_alignment = 4;

  nk_buffer vbuf, ebuf;
  // Fixed buffers do not grow; when one is full, the conversion reports it in its result flags.
  nk_buffer_init_fixed(&vbuf, staging_vertices, ui_renderer_vertex_bytes);
  nk_buffer_init_fixed(&ebuf, staging_indices, ui_renderer_index_bytes);
  last_result = nk_convert(&state.ctx, &dev.cmds, &vbuf, &ebuf, &config);
  constexpr nk_flags overflow =
      NK_CONVERT_COMMAND_BUFFER_FULL | NK_CONVERT_VERTEX_BUFFER_FULL | NK_CONVERT_ELEMENT_BUFFER_FULL;
  if ((last_result & overflow) && !overflow_logged) {
    overflow_logged = true;
    log_warning_once("GUI geometry does not fit the frame's buffers (%u); the rest is not drawn",
                static_cast<unsigned>(last_result));
  }

  // Only the bytes the conversion filled are uploaded, not the whole staging block.
  gl.glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbuf.allocated), staging_vertices);
  gl.glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ebuf.allocated), staging_indices);

  // Clip rectangles are in GUI units but the scissor box is in pixels: a window 800 wide on a
  // 1600-pixel drawable gives a factor of 2.
  const f32 scale_x = static_cast<f32>(dw) / static_cast<f32>(w);
  const f32 scale_y = static_cast<f32>(dh) / static_cast<f32>(h);
  // Byte offset of the command's first index in the bound index buffer.
  std::size_t offset = 0;
  for (const nk_draw_command* cmd = nk__draw_begin(&state.ctx, &dev.cmds); cmd;
       cmd = nk__draw_next(cmd, &dev.cmds, &state.ctx)) {
    // An empty command has no indices, so skipping it leaves the offset correct for the next one.
    if (!cmd->elem_count) continue;
    const struct nk_rect& clip = cmd->clip_rect;
    gl.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(cmd->texture.id));
    // GL measures the scissor box from the bottom edge, the GUI from the top. With h = 600, a clip
    // at y 100 and 50 high ends at 150, so the box starts at 450, or pixel 900 at a scale of 2.
    const i32 bottom = klvr::saturate_cast<i32>(clip.y + clip.h);
    gl.glScissor(klvr::saturate_cast<GLint>(clip.x * scale_x),
                 klvr::saturate_cast<GLint>(static_cast<f32>(h - bottom) * scale_y),
                 klvr::saturate_cast<GLint>(clip.w * scale_x), klvr::saturate_cast<GLint>(clip.h * scale_y));
    // GL_UNSIGNED_SHORT ties this call to a 16-bit `nk_draw_index`; a wider index type would need
    // another constant here.
    gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd->elem_count), GL_UNSIGNED_SHORT,
                      reinterpret_cast<const void*>(offset));
    // Commands share one index buffer back to back: a command of 6 indices moves the offset by 12
    // bytes.
    offset += cmd->elem_count * sizeof(nk_draw_index);
  }
  // Only after the loop, which still walks the context's draw commands. It makes the context ready
  // for the next frame's widgets.
  nk_clear(&state.ctx);

  // Unbinds the program and buffers and turns off blending and the scissor test. The viewport,
  // culling and depth test stay as this function set them.
  gl.glUseProgram(0);
  gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
  gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  gl.glDisable(GL_BLEND);
  gl.glDisable(GL_SCISSOR_TEST);
}

void ui_renderer_destroy() {
  const gl_functions& gl = ui_gl();
  device& dev = state.ogl;
  // The handle stores the name as an int, while GL wants a pointer to a GLuint.
  const GLuint null_tex = static_cast<GLuint>(dev.null.texture.id);
  gl.glDeleteTextures(1, &null_tex);
  // Detached first, since GL keeps a deleted shader alive for as long as it is attached to a
  // program.
  gl.glDetachShader(dev.prog, dev.vert_shdr);
  gl.glDetachShader(dev.prog, dev.frag_shdr);
  gl.glDeleteShader(dev.vert_shdr);
  gl.glDeleteShader(dev.frag_shdr);
  gl.glDeleteProgram(dev.prog);
  gl.glDeleteBuffers(1, &dev.vbo);
  gl.glDeleteBuffers(1, &dev.ebo);
  nk_buffer_free(&dev.cmds);
  std::free(staging_vertices);
  std::free(staging_indices);
  // Null makes the next frame after a new create allocate them again.
  staging_vertices = nullptr;
  staging_indices = nullptr;
  // Clears the old GL names, so none survives into the next create.
  std::memset(&dev, 0, sizeof dev);
}

void ui_clipboard_copy(nk_handle, const char* text, int length) {
  if (length <= 0 || !text) return;
  // The text comes with a length and need not end in a zero, but SDL expects a terminated string,
  // hence the copy with one extra byte.
  char* block = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
  if (!block) return;
  std::memcpy(block, text, static_cast<std::size_t>(length));
  block[length] = 0;
  SDL_SetClipboardText(block);
  // SDL keeps its own copy of the text, so the block can go at once.
  std::free(block);
}

void ui_clipboard_paste(nk_handle, nk_text_edit* edit) {
  char* text = SDL_GetClipboardText();
  if (!text) return;
  // An empty clipboard (SDL gives "" for one) changes nothing: the
  // selection stays.
  if (edit && text[0]) nk_textedit_paste(edit, text, nk_strlen(text));
  // The string was allocated by SDL, so it goes back through SDL's own free.
  SDL_free(text);
}
