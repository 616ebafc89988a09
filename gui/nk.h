// nk.h - the immediate-mode GUI library: the whole public interface.
//
// The library is plain C-style C++ over libc and libm. It allocates nothing
// behind its caller's back (every block comes through an nk_allocator or is a
// fixed block the caller owns), draws nothing itself (every drawing request
// becomes a record in a command buffer, and nk_convert turns the frame's
// records into vertices, 16-bit indices and draw commands for a renderer),
// and knows no platform (the host writes input into nk_input, and supplies
// text measuring through nk_user_font).
//
// The structures below are plain data. Callers read and write their fields
// directly; field order and layout are part of the interface (the sizes that
// callers rely on are pinned with static_asserts at the end of this file).
//
// A frame, as the host runs it:
//   nk_input_begin, input events (nk_input_motion, _button, _key, ...),
//   nk_input_end; windows and widgets push drawing records; nk_convert walks
//   the records (nk__begin, nk__next); the renderer draws the draw commands
//   (nk__draw_begin, nk__draw_next); nk_clear.
//
// Every operation does nothing, or gives 0, null or the all-zero value, when
// a pointer it needs is null, or when there is no current window, panel or
// font.
//
// Types share names with their constructor functions (nk_rect, nk_vec2), so
// the types are spelt with `struct` where such a function is in scope.
//
// Where the implementation lives, by concern (gui/, one file each; the
// shared internals are in nk_internal.h):
//   foundations   nk_math (rectangles, points, sine, cosine), nk_utf8,
//                 nk_string (length, number parsing, compare), nk_hash,
//                 nk_color (colours, HSV, handles, images)
//   memory        nk_buffer (allocator, front and back allocation), nk_pool
//                 (page pool), nk_str (UTF-8 text on a buffer)
//   context       nk_context (set-up and the frame's clear), nk_input
//                 (frame phases and queries), nk_style (the default style)
//   drawing       nk_command (the command buffer and its records), nk_stream
//                 (the frame's record chain), nk_convert (records to
//                 vertices), nk_draw_list, nk_path (strokes and fills),
//                 nk_vertex (the layout-driven vertex writer)
//   fonts         nk_font (the atlas, baked through FreeType), nk_font_data
//                 (the built-in font)
//   windows       nk_window (the window list, lookup by name), nk_panel
//                 (begin and end of panels), nk_query (window queries),
//                 nk_layout (rows and the next rectangle), nk_widget,
//                 nk_scrollbar, nk_group, nk_tree, nk_popup (popups,
//                 contextual menus, tooltips), nk_menu, nk_combo
//   widgets       nk_text (labels and wrapped text), nk_button, nk_toggle
//                 (checkboxes, radio options, selectables), nk_slider,
//                 nk_property, nk_chart, nk_color_picker
//   text editing  nk_text_edit (the editing state machine, undo and redo),
//                 nk_text_nav (keys, clicks, geometry), nk_edit (the widget)
#pragma once

#include <stddef.h>
#include <stdint.h>

/* ==========================================================================
 *  Basic types
 * ========================================================================== */

typedef uint8_t nk_byte;
typedef int16_t nk_short;
typedef uint16_t nk_ushort;
typedef int32_t nk_int;
typedef uint32_t nk_uint;
typedef uint32_t nk_flags;
typedef uint32_t nk_hash;
typedef uint32_t nk_rune;  // Unicode code point
typedef uint64_t nk_size;  // byte sizes and byte offsets
typedef nk_ushort nk_draw_index;

enum {
  NK_UTF_SIZE = 4,          // bytes of one UTF-8 sequence at most
  NK_INPUT_MAX = 16,        // bytes of typed text per frame (15 used)
  NK_WINDOW_MAX_NAME = 64,  // bytes of a window's stored name
  NK_VALUE_PAGE_CAPACITY = 59,
  NK_POOL_DEFAULT_CAPACITY = 16,
  NK_MAX_LAYOUT_ROW_TEMPLATE_COLUMNS = 16,
  NK_CHART_MAX_SLOT = 4,
  NK_TEXTEDIT_UNDOSTATECOUNT = 99,
  NK_TEXTEDIT_UNDOCHARCOUNT = 999,
  NK_MAX_NUMBER_BUFFER = 64,
};

#define NK_UTF_INVALID 0xFFFDu
#define NK_PI 3.141592654f
#define NK_2PI 6.2831855f  // the float of 2 pi used by circles

typedef char nk_glyph[NK_UTF_SIZE];  // room for one UTF-8 sequence

struct nk_vec2 {
  float x, y;
};
struct nk_vec2i {
  nk_short x, y;
};
struct nk_rect {
  float x, y, w, h;
};  // top-left corner and size
struct nk_recti {
  nk_short x, y, w, h;
};
struct nk_color {
  nk_byte r, g, b, a;
};  // as a word: r low byte, a high
struct nk_colorf {
  float r, g, b, a;
};  // channels nominally 0..1

// A pointer, or a 32-bit id in the low half with the high half 0. Texture
// comparisons look only at the low 32 bits.
union nk_handle {
  void* ptr;
  int id;
  uint64_t bits;
};

// Texture handle, the texture's size in texels, and the sub-region drawn (in
// texels). It is a sub-image when w or h is not 0; else the whole texture.
struct nk_image {
  union nk_handle handle;
  float w, h;
  float region[4];  // x, y, w, h
};

enum nk_heading { NK_UP = 0, NK_RIGHT = 1, NK_DOWN = 2, NK_LEFT = 3 };

/* ==========================================================================
 *  Memory: allocator and buffers
 * ========================================================================== */

typedef void* (*nk_plugin_alloc)(union nk_handle userdata, void* old, nk_size size);
typedef void (*nk_plugin_free)(union nk_handle userdata, void* block);

struct nk_allocator {
  union nk_handle userdata;
  nk_plugin_alloc alloc;
  nk_plugin_free free;
};

enum nk_allocation_type { NK_BUFFER_FIXED = 0, NK_BUFFER_DYNAMIC = 1 };
enum nk_buffer_allocation_type { NK_BUFFER_FRONT = 0, NK_BUFFER_BACK = 1, NK_BUFFER_MAX = 2 };

struct nk_buffer_marker {
  int active;
  nk_size offset;
};
struct nk_memory {
  void* ptr;
  nk_size size;
};

// A block handed out from its front (growing upward) and its back (growing
// downward). The free space is [allocated, size); the back part is
// [size, memory.size). A dynamic buffer grows through its allocator.
struct nk_buffer {
  struct nk_buffer_marker marker[NK_BUFFER_MAX];  // front, back
  struct nk_allocator pool;
  enum nk_allocation_type type;
  struct nk_memory memory;
  float grow_factor;
  nk_size allocated;  // front bytes in use, alignment padding included
  nk_size needed;     // bytes requested since the last clear (failed ones too)
  nk_size calls;      // successful allocations since the last clear
  nk_size size;       // start of the back part
  nk_size back_align; // least common multiple of the back part's alignments (0: none)
};

struct nk_memory_status {
  void* memory;
  unsigned int type;
  nk_size size, allocated, needed, calls;
};

// UTF-8 text on a buffer, not terminated; len is its number of runes.
struct nk_str {
  struct nk_buffer buffer;
  int len;
};

/* ==========================================================================
 *  Fonts (supplied by the host)
 * ========================================================================== */

struct nk_user_font_glyph {
  struct nk_vec2 uv[2];   // texture coordinates of the top-left, bottom-right
  struct nk_vec2 offset;  // from the pen position to the glyph's top-left
  float width, height;
  float xadvance;
};

typedef float (*nk_text_width_f)(union nk_handle userdata, float height, const char* text, int len);
typedef void (*nk_query_font_glyph_f)(union nk_handle userdata, float font_height,
                                      struct nk_user_font_glyph* glyph, nk_rune codepoint,
                                      nk_rune next_codepoint);

struct nk_user_font {
  union nk_handle userdata;
  float height;
  nk_text_width_f width;        // width of len bytes of text at height
  nk_query_font_glyph_f query;  // glyph geometry, for nk_convert
  union nk_handle texture;      // texture the glyphs live in
};

/* ==========================================================================
 *  Drawing commands
 * ========================================================================== */

enum nk_command_type {
  NK_COMMAND_NOP = 0,
  NK_COMMAND_SCISSOR = 1,
  NK_COMMAND_LINE = 2,
  NK_COMMAND_CURVE = 3,
  NK_COMMAND_RECT = 4,
  NK_COMMAND_RECT_FILLED = 5,
  NK_COMMAND_RECT_MULTI_COLOR = 6,
  NK_COMMAND_CIRCLE = 7,
  NK_COMMAND_CIRCLE_FILLED = 8,
  NK_COMMAND_ARC = 9,
  NK_COMMAND_ARC_FILLED = 10,
  NK_COMMAND_TRIANGLE = 11,
  NK_COMMAND_TRIANGLE_FILLED = 12,
  NK_COMMAND_POLYGON = 13,
  NK_COMMAND_POLYGON_FILLED = 14,
  NK_COMMAND_POLYLINE = 15,
  NK_COMMAND_TEXT = 16,
  NK_COMMAND_IMAGE = 17,
  NK_COMMAND_QUAD = 18,
  NK_COMMAND_CUSTOM = 19,
};

// Header of every record. next is the byte offset, from the start of the
// command memory, of the following record (this record's end rounded up to
// 8). Records begin at multiples of 8 and are addressed by offset only.
struct nk_command {
  nk_uint type;  // enum nk_command_type
  nk_size next;
};

struct nk_command_scissor {
  struct nk_command header;
  nk_short x, y;
  nk_ushort w, h;
};
struct nk_command_line {
  struct nk_command header;
  nk_ushort line_thickness;
  struct nk_vec2i begin, end;
  struct nk_color color;
};
struct nk_command_curve {
  struct nk_command header;
  nk_ushort line_thickness;
  struct nk_vec2i begin, end;
  struct nk_vec2i ctrl[2];
  struct nk_color color;
};
struct nk_command_rect {
  struct nk_command header;
  nk_ushort rounding, line_thickness;
  nk_short x, y;
  nk_ushort w, h;
  struct nk_color color;
};
struct nk_command_rect_filled {
  struct nk_command header;
  nk_ushort rounding;
  nk_short x, y;
  nk_ushort w, h;
  struct nk_color color;
};
struct nk_command_rect_multi_color {
  struct nk_command header;
  nk_short x, y;
  nk_ushort w, h;
  struct nk_color left, top, bottom, right;
};
struct nk_command_circle {
  struct nk_command header;
  nk_short x, y;
  nk_ushort line_thickness;
  nk_ushort w, h;
  struct nk_color color;
};
struct nk_command_circle_filled {
  struct nk_command header;
  nk_short x, y;
  nk_ushort w, h;
  struct nk_color color;
};
struct nk_command_arc {
  struct nk_command header;
  nk_short cx, cy;
  nk_ushort r;
  nk_ushort line_thickness;
  float a[2];  // start and end angle, radians
  struct nk_color color;
};
struct nk_command_arc_filled {
  struct nk_command header;
  nk_short cx, cy;
  nk_ushort r;
  float a[2];
  struct nk_color color;
};
struct nk_command_triangle {
  struct nk_command header;
  nk_ushort line_thickness;
  struct nk_vec2i a, b, c;
  struct nk_color color;
};
struct nk_command_triangle_filled {
  struct nk_command header;
  struct nk_vec2i a, b, c;
  struct nk_color color;
};
// Polygon-type records carry point_count points (the array runs past the
// declared one).
struct nk_command_polygon {
  struct nk_command header;
  struct nk_color color;
  nk_ushort line_thickness;
  nk_ushort point_count;
  struct nk_vec2i points[1];
};
struct nk_command_polygon_filled {
  struct nk_command header;
  struct nk_color color;
  nk_ushort point_count;
  struct nk_vec2i points[1];
};
struct nk_command_polyline {
  struct nk_command header;
  struct nk_color color;
  nk_ushort line_thickness;
  nk_ushort point_count;
  struct nk_vec2i points[1];
};
// The text runs past the declared bytes: length bytes and a NUL.
struct nk_command_text {
  struct nk_command header;
  const struct nk_user_font* font;
  struct nk_color background, foreground;
  nk_short x, y;
  nk_ushort w, h;
  float height;
  int length;
  char string[1];
};
struct nk_command_image {
  struct nk_command header;
  float x, y, w, h;
  struct nk_image img;
  struct nk_color col;  // tint
};
// Four corners, used in order 0..3 around the quad (triangles 0-1-2, 0-2-3).
struct nk_command_quad {
  struct nk_command header;
  struct nk_image img;
  struct nk_vec2 points[4];
  struct nk_colorf colors[4];
};

struct nk_draw_list;
typedef void (*nk_command_custom_callback)(void* canvas, nk_short x, nk_short y, nk_ushort w, nk_ushort h,
                                           union nk_handle callback_data);
struct nk_command_custom {
  struct nk_command header;
  nk_short x, y;
  nk_ushort w, h;
  union nk_handle callback_data;
  nk_command_custom_callback callback;  // called by nk_convert with the draw list
};

enum nk_command_clipping { NK_CLIPPING_OFF = 0, NK_CLIPPING_ON = 1 };

// One window's drawing target: a chain of records in the context's command
// memory (used at its front only).
struct nk_command_buffer {
  struct nk_buffer* base;
  struct nk_rect clip;  // current clip, set by nk_push_scissor
  int use_clipping;     // enum nk_command_clipping
  union nk_handle userdata;
  nk_size begin, end, last;  // offsets: first record, past the last, last record
};

/* ==========================================================================
 *  Vertex conversion
 * ========================================================================== */

enum nk_anti_aliasing { NK_ANTI_ALIASING_OFF = 0, NK_ANTI_ALIASING_ON = 1 };

enum nk_convert_result {
  NK_CONVERT_SUCCESS = 0,
  NK_CONVERT_INVALID_PARAM = 1,
  NK_CONVERT_COMMAND_BUFFER_FULL = 2,
  NK_CONVERT_VERTEX_BUFFER_FULL = 4,
  NK_CONVERT_ELEMENT_BUFFER_FULL = 8,
};

enum nk_draw_vertex_layout_attribute {
  NK_VERTEX_POSITION = 0,
  NK_VERTEX_COLOR = 1,
  NK_VERTEX_TEXCOORD = 2,
  NK_VERTEX_ATTRIBUTE_COUNT = 3,
};

enum nk_draw_vertex_layout_format {
  // Two values each (position, texcoord).
  NK_FORMAT_SCHAR = 0,
  NK_FORMAT_SSHORT = 1,
  NK_FORMAT_SINT = 2,
  NK_FORMAT_UCHAR = 3,
  NK_FORMAT_USHORT = 4,
  NK_FORMAT_UINT = 5,
  NK_FORMAT_FLOAT = 6,
  NK_FORMAT_DOUBLE = 7,
  // Colours; channels clamped to 0..1 first.
  NK_FORMAT_COLOR_BEGIN = 8,
  NK_FORMAT_R8G8B8 = 8,      // 3 bytes
  NK_FORMAT_R16G15B16 = 9,   // 3 unsigned 16-bit
  NK_FORMAT_R32G32B32 = 10,  // 3 unsigned 32-bit
  NK_FORMAT_R8G8B8A8 = 11,
  NK_FORMAT_B8G8R8A8 = 12,
  NK_FORMAT_R16G15B16A16 = 13,
  NK_FORMAT_R32G32B32A32 = 14,
  NK_FORMAT_R32G32B32A32_FLOAT = 15,
  NK_FORMAT_R32G32B32A32_DOUBLE = 16,
  NK_FORMAT_RGB32 = 17,   // 4 bytes r, g, b, a
  NK_FORMAT_RGBA32 = 18,  // 4 bytes r, g, b, a
  NK_FORMAT_COLOR_END = 18,
  NK_FORMAT_COUNT = 19,
};

// One attribute of the caller's vertex; a list ends with an element whose
// attribute is NK_VERTEX_ATTRIBUTE_COUNT or whose format is NK_FORMAT_COUNT.
struct nk_draw_vertex_layout_element {
  enum nk_draw_vertex_layout_attribute attribute;
  enum nk_draw_vertex_layout_format format;
  nk_size offset;  // bytes from the vertex start
};
#define NK_VERTEX_LAYOUT_END \
  { NK_VERTEX_ATTRIBUTE_COUNT, NK_FORMAT_COUNT, 0 }

// Texture and uv of one opaque white texel, used by untextured geometry.
struct nk_draw_null_texture {
  union nk_handle texture;
  struct nk_vec2 uv;
};

struct nk_convert_config {
  float global_alpha;  // multiplies strokes, fills and text (not images, quads)
  enum nk_anti_aliasing line_AA;
  enum nk_anti_aliasing shape_AA;
  unsigned circle_segment_count;
  unsigned arc_segment_count;
  unsigned curve_segment_count;
  struct nk_draw_null_texture null;
  const struct nk_draw_vertex_layout_element* vertex_layout;
  nk_size vertex_size;
  nk_size vertex_alignment;
};

// The renderer's vertex: position, texcoord, RGBA8 colour. Its layout is
// {POSITION FLOAT 0, TEXCOORD FLOAT 8, COLOR R8G8B8A8 16}, size 20, align 4;
// nk_convert writes it through a fast path.
struct nk_sdl_vertex {
  float position[2];
  float uv[2];
  nk_byte col[4];
};

// elem_count indices following those of all earlier commands, drawn with
// texture (its low 32 bits) inside clip_rect.
struct nk_draw_command {
  nk_uint elem_count;
  struct nk_rect clip_rect;
  union nk_handle texture;
};

enum nk_draw_list_stroke { NK_STROKE_OPEN = 0, NK_STROKE_CLOSED = 1 };

// Output state of the conversion. Draw commands sit at the back of the
// draw-command buffer (the first at memory end - cmd_offset, growing
// downward); the current path's points sit at its front.
struct nk_draw_list {
  struct nk_rect clip_rect;
  struct nk_vec2 circle_vtx[12];
  struct nk_convert_config config;
  struct nk_buffer* buffer;
  struct nk_buffer* vertices;
  struct nk_buffer* elements;
  nk_uint element_count;
  nk_uint vertex_count;
  nk_uint cmd_count;
  nk_size cmd_offset;
  nk_uint path_count;
  nk_uint path_offset;
  enum nk_anti_aliasing line_AA;
  enum nk_anti_aliasing shape_AA;
};

/* ==========================================================================
 *  Input
 * ========================================================================== */

enum nk_keys {
  NK_KEY_NONE,
  NK_KEY_SHIFT,
  NK_KEY_CTRL,
  NK_KEY_DEL,
  NK_KEY_ENTER,
  NK_KEY_TAB,
  NK_KEY_BACKSPACE,
  NK_KEY_COPY,
  NK_KEY_CUT,
  NK_KEY_PASTE,
  NK_KEY_UP,
  NK_KEY_DOWN,
  NK_KEY_LEFT,
  NK_KEY_RIGHT,
  NK_KEY_TEXT_INSERT_MODE,
  NK_KEY_TEXT_REPLACE_MODE,
  NK_KEY_TEXT_RESET_MODE,
  NK_KEY_TEXT_LINE_START,
  NK_KEY_TEXT_LINE_END,
  NK_KEY_TEXT_START,
  NK_KEY_TEXT_END,
  NK_KEY_TEXT_UNDO,
  NK_KEY_TEXT_REDO,
  NK_KEY_TEXT_SELECT_ALL,
  NK_KEY_TEXT_WORD_LEFT,
  NK_KEY_TEXT_WORD_RIGHT,
  NK_KEY_SCROLL_START,
  NK_KEY_SCROLL_END,
  NK_KEY_SCROLL_DOWN,
  NK_KEY_SCROLL_UP,
  NK_KEY_MAX,
};

enum nk_buttons {
  NK_BUTTON_LEFT = 0,
  NK_BUTTON_MIDDLE = 1,
  NK_BUTTON_RIGHT = 2,
  NK_BUTTON_DOUBLE = 3,
  NK_BUTTON_MAX = 4,
};

struct nk_mouse_button {
  int down;
  nk_uint clicked;             // transitions this frame
  struct nk_vec2 clicked_pos;  // position of the last transition; moved by drags
  struct nk_vec2 press_pos;    // position of the last transition; never moved
};

struct nk_mouse {
  struct nk_mouse_button buttons[NK_BUTTON_MAX];
  struct nk_vec2 pos;
  struct nk_vec2 prev;   // position at the frame start
  struct nk_vec2 delta;  // pos - prev
  struct nk_vec2 scroll_delta;
  nk_byte grab;          // a widget wants the pointer captured
  nk_byte grabbed;       // the pointer is captured
  nk_byte ungrab;        // release the capture at frame end
  nk_byte drag_hold;     // host: a press held inside a scrolling group
  nk_byte dragging;      // host: that press has become a drag
  nk_byte drag_release;  // host: the drag has ended
};

struct nk_key {
  int down;
  nk_uint clicked;  // transitions this frame
};

struct nk_keyboard {
  struct nk_key keys[NK_KEY_MAX];
  char text[NK_INPUT_MAX];  // UTF-8 typed this frame, not terminated
  int text_len;
};

struct nk_input {
  struct nk_keyboard keyboard;
  struct nk_mouse mouse;
};

/* ==========================================================================
 *  Style
 * ========================================================================== */

enum nk_style_colors {
  NK_COLOR_TEXT,
  NK_COLOR_WINDOW,
  NK_COLOR_HEADER,
  NK_COLOR_BORDER,
  NK_COLOR_BUTTON,
  NK_COLOR_BUTTON_HOVER,
  NK_COLOR_BUTTON_ACTIVE,
  NK_COLOR_TOGGLE,
  NK_COLOR_TOGGLE_HOVER,
  NK_COLOR_TOGGLE_CURSOR,
  NK_COLOR_SELECT,
  NK_COLOR_SELECT_ACTIVE,
  NK_COLOR_SLIDER,
  NK_COLOR_SLIDER_CURSOR,
  NK_COLOR_SLIDER_CURSOR_HOVER,
  NK_COLOR_SLIDER_CURSOR_ACTIVE,
  NK_COLOR_PROPERTY,
  NK_COLOR_EDIT,
  NK_COLOR_EDIT_CURSOR,
  NK_COLOR_COMBO,
  NK_COLOR_CHART,
  NK_COLOR_CHART_COLOR,
  NK_COLOR_CHART_COLOR_HIGHLIGHT,
  NK_COLOR_SCROLLBAR,
  NK_COLOR_SCROLLBAR_CURSOR,
  NK_COLOR_SCROLLBAR_CURSOR_HOVER,
  NK_COLOR_SCROLLBAR_CURSOR_ACTIVE,
  NK_COLOR_TAB_HEADER,
  NK_COLOR_COUNT,
};

enum nk_style_cursor {
  NK_CURSOR_ARROW,
  NK_CURSOR_TEXT,
  NK_CURSOR_MOVE,
  NK_CURSOR_RESIZE_VERTICAL,
  NK_CURSOR_RESIZE_HORIZONTAL,
  NK_CURSOR_RESIZE_TOP_LEFT_DOWN_RIGHT,
  NK_CURSOR_RESIZE_TOP_RIGHT_DOWN_LEFT,
  NK_CURSOR_COUNT,
};

enum nk_symbol_type {
  NK_SYMBOL_NONE,
  NK_SYMBOL_X,
  NK_SYMBOL_UNDERSCORE,
  NK_SYMBOL_CIRCLE_SOLID,
  NK_SYMBOL_CIRCLE_OUTLINE,
  NK_SYMBOL_RECT_SOLID,
  NK_SYMBOL_RECT_OUTLINE,
  NK_SYMBOL_TRIANGLE_UP,
  NK_SYMBOL_TRIANGLE_DOWN,
  NK_SYMBOL_TRIANGLE_LEFT,
  NK_SYMBOL_TRIANGLE_RIGHT,
  NK_SYMBOL_PLUS,
  NK_SYMBOL_MINUS,
  NK_SYMBOL_MAX,
};

enum nk_text_align {
  NK_TEXT_ALIGN_LEFT = 0x01,
  NK_TEXT_ALIGN_CENTERED = 0x02,
  NK_TEXT_ALIGN_RIGHT = 0x04,
  NK_TEXT_ALIGN_TOP = 0x08,
  NK_TEXT_ALIGN_MIDDLE = 0x10,
  NK_TEXT_ALIGN_BOTTOM = 0x20,
};
enum nk_text_alignment {
  NK_TEXT_LEFT = NK_TEXT_ALIGN_MIDDLE | NK_TEXT_ALIGN_LEFT,          // 17
  NK_TEXT_CENTERED = NK_TEXT_ALIGN_MIDDLE | NK_TEXT_ALIGN_CENTERED,  // 18
  NK_TEXT_RIGHT = NK_TEXT_ALIGN_MIDDLE | NK_TEXT_ALIGN_RIGHT,        // 20
};

enum nk_style_item_type { NK_STYLE_ITEM_COLOR = 0, NK_STYLE_ITEM_IMAGE = 1 };

union nk_style_item_data {
  struct nk_image image;
  struct nk_color color;
};

// A colour or an image; a colour item with alpha 0 draws nothing.
struct nk_style_item {
  nk_uint type;  // enum nk_style_item_type
  union nk_style_item_data data;
};

struct nk_cursor {
  struct nk_image img;
  struct nk_vec2 size;
  struct nk_vec2 offset;  // hot spot, subtracted from the pointer position
};

// Optional hooks a widget calls around its drawing (null: none).
typedef void (*nk_style_draw_f)(struct nk_command_buffer*, union nk_handle userdata);

struct nk_style_text {
  struct nk_color color;
  struct nk_vec2 padding;
};

struct nk_style_button {
  struct nk_style_item normal, hover, active;
  struct nk_color border_color;
  struct nk_color text_background, text_normal, text_hover, text_active;
  nk_flags text_alignment;
  float border, rounding;
  struct nk_vec2 padding, image_padding, touch_padding;
  union nk_handle userdata;
  nk_style_draw_f draw_begin, draw_end;
};

struct nk_style_toggle {
  struct nk_style_item normal, hover, active;
  struct nk_color border_color;
  struct nk_style_item cursor_normal, cursor_hover;
  struct nk_color text_normal, text_hover, text_active, text_background;
  nk_flags text_alignment;
  struct nk_vec2 padding, touch_padding;
  float spacing, border;
  union nk_handle userdata;
  nk_style_draw_f draw_begin, draw_end;
};

struct nk_style_selectable {
  struct nk_style_item normal, hover, pressed;
  struct nk_style_item normal_active, hover_active, pressed_active;
  struct nk_color text_normal, text_hover, text_pressed;
  struct nk_color text_normal_active, text_hover_active, text_pressed_active;
  struct nk_color text_background;
  nk_flags text_alignment;
  float rounding;
  struct nk_vec2 padding, touch_padding, image_padding;
  union nk_handle userdata;
  nk_style_draw_f draw_begin, draw_end;
};

struct nk_style_slider {
  struct nk_style_item normal, hover, active;
  struct nk_color border_color;
  struct nk_color bar_normal, bar_hover, bar_active, bar_filled;
  struct nk_style_item cursor_normal, cursor_hover, cursor_active;
  float border, rounding, bar_height;
  struct nk_vec2 padding, spacing, cursor_size;
  int show_buttons;
  struct nk_style_button inc_button, dec_button;
  enum nk_symbol_type inc_symbol, dec_symbol;
  union nk_handle userdata;
  nk_style_draw_f draw_begin, draw_end;
};

struct nk_style_progress {
  struct nk_style_item normal, hover, active;
  struct nk_color border_color;
  struct nk_style_item cursor_normal, cursor_hover, cursor_active;
  struct nk_color cursor_border_color;
  float rounding, border, cursor_border, cursor_rounding;
  struct nk_vec2 padding;
  union nk_handle userdata;
  nk_style_draw_f draw_begin, draw_end;
};

struct nk_style_scrollbar {
  struct nk_style_item normal, hover, active;
  struct nk_color border_color;
  struct nk_style_item cursor_normal, cursor_hover, cursor_active;
  struct nk_color cursor_border_color;
  float border, rounding, border_cursor, rounding_cursor;
  struct nk_vec2 padding;
  int show_buttons;
  struct nk_style_button inc_button, dec_button;
  enum nk_symbol_type inc_symbol, dec_symbol;
  union nk_handle userdata;
  nk_style_draw_f draw_begin, draw_end;
};

struct nk_style_edit {
  struct nk_style_item normal, hover, active;
  struct nk_color border_color;
  struct nk_style_scrollbar scrollbar;
  struct nk_color cursor_normal, cursor_hover, cursor_text_normal, cursor_text_hover;
  struct nk_color text_normal, text_hover, text_active;
  struct nk_color selected_normal, selected_hover, selected_text_normal, selected_text_hover;
  float border, rounding, cursor_size;
  struct nk_vec2 scrollbar_size, padding;
  float row_padding;
};

struct nk_style_property {
  struct nk_style_item normal, hover, active;
  struct nk_color border_color, label_normal, label_hover, label_active;
  enum nk_symbol_type sym_left, sym_right;
  float border, rounding;
  struct nk_vec2 padding;
  struct nk_style_edit edit;
  struct nk_style_button inc_button, dec_button;
  union nk_handle userdata;
  nk_style_draw_f draw_begin, draw_end;
};

struct nk_style_chart {
  struct nk_style_item background;
  struct nk_color border_color, selected_color, color;
  float border, rounding;
  struct nk_vec2 padding;
};

struct nk_style_tab {
  struct nk_style_item background;
  struct nk_color border_color, text;
  struct nk_style_button tab_maximize_button, tab_minimize_button;
  struct nk_style_button node_maximize_button, node_minimize_button;
  enum nk_symbol_type sym_minimize, sym_maximize;
  float border, rounding, indent;
  struct nk_vec2 padding, spacing;
};

struct nk_style_combo {
  struct nk_style_item normal, hover, active;
  struct nk_color border_color, label_normal, label_hover, label_active;
  struct nk_color symbol_normal, symbol_hover, symbol_active;
  struct nk_style_button button;
  enum nk_symbol_type sym_normal, sym_hover, sym_active;
  float border, rounding;
  struct nk_vec2 content_padding, button_padding, spacing;
};

enum nk_style_header_align { NK_HEADER_LEFT = 0, NK_HEADER_RIGHT = 1 };

struct nk_style_window_header {
  struct nk_style_item normal, hover, active;
  struct nk_style_button close_button, minimize_button;
  enum nk_symbol_type close_symbol, minimize_symbol, maximize_symbol;
  struct nk_color label_normal, label_hover, label_active;
  enum nk_style_header_align align;
  struct nk_vec2 padding, label_padding, spacing;
};

struct nk_style_window {
  struct nk_style_window_header header;
  struct nk_style_item fixed_background;
  struct nk_color background;
  struct nk_color border_color, popup_border_color, combo_border_color, contextual_border_color;
  struct nk_color menu_border_color, group_border_color, tooltip_border_color;
  struct nk_style_item scaler;
  float border, combo_border, contextual_border, menu_border, group_border, tooltip_border;
  float popup_border, min_row_height_padding, rounding;
  struct nk_vec2 spacing, scrollbar_size, min_size;
  struct nk_vec2 padding, group_padding, popup_padding, combo_padding;
  struct nk_vec2 contextual_padding, menu_padding, tooltip_padding;
};

struct nk_style {
  const struct nk_user_font* font;  // null when none
  const struct nk_cursor* cursors[NK_CURSOR_COUNT];
  const struct nk_cursor* cursor_active;  // drawn this frame
  const struct nk_cursor* cursor_last;
  int cursor_visible;
  struct nk_style_text text;
  struct nk_style_button button, contextual_button, menu_button;
  struct nk_style_toggle option, checkbox;
  struct nk_style_selectable selectable;
  struct nk_style_slider slider;
  struct nk_style_progress progress;
  struct nk_style_property property;
  struct nk_style_edit edit;
  struct nk_style_chart chart;
  struct nk_style_scrollbar scrollh, scrollv;
  struct nk_style_tab tab;
  struct nk_style_combo combo;
  struct nk_style_window window;
};

/* Style push/pop stacks: each entry is the address of a saved field and its
 * old value. */
enum nk_button_behavior_kind { NK_BUTTON_DEFAULT = 0, NK_BUTTON_REPEATER = 1 };

enum {
  NK_STYLE_ITEM_STACK_SIZE = 16,
  NK_FLOAT_STACK_SIZE = 32,
  NK_VECTOR_STACK_SIZE = 16,
  NK_FLAGS_STACK_SIZE = 32,
  NK_COLOR_STACK_SIZE = 32,
  NK_FONT_STACK_SIZE = 8,
  NK_BUTTON_BEHAVIOR_STACK_SIZE = 8,
};

#define NK_CONFIG_STACK(name, type, capacity)                   \
  struct nk_config_stack_##name##_element {                     \
    type* address;                                              \
    type old_value;                                             \
  };                                                            \
  struct nk_config_stack_##name {                               \
    int head;                                                   \
    struct nk_config_stack_##name##_element elements[capacity]; \
  }
typedef const struct nk_user_font* nk_user_font_ptr;
NK_CONFIG_STACK(style_item, struct nk_style_item, NK_STYLE_ITEM_STACK_SIZE);
NK_CONFIG_STACK(float, float, NK_FLOAT_STACK_SIZE);
NK_CONFIG_STACK(vec2, struct nk_vec2, NK_VECTOR_STACK_SIZE);
NK_CONFIG_STACK(flags, nk_flags, NK_FLAGS_STACK_SIZE);
NK_CONFIG_STACK(color, struct nk_color, NK_COLOR_STACK_SIZE);
NK_CONFIG_STACK(user_font, nk_user_font_ptr, NK_FONT_STACK_SIZE);
NK_CONFIG_STACK(button_behavior, enum nk_button_behavior_kind, NK_BUTTON_BEHAVIOR_STACK_SIZE);
#undef NK_CONFIG_STACK

struct nk_configuration_stacks {
  struct nk_config_stack_style_item style_items;
  struct nk_config_stack_float floats;
  struct nk_config_stack_vec2 vectors;
  struct nk_config_stack_flags flags;
  struct nk_config_stack_color colors;
  struct nk_config_stack_user_font fonts;
  struct nk_config_stack_button_behavior button_behaviors;
};

/* ==========================================================================
 *  Windows, panels, layout and widget state (records of the context)
 * ========================================================================== */

enum nk_window_flags {
  NK_WINDOW_BORDER = 1 << 0,
  NK_WINDOW_MOVABLE = 1 << 1,
  NK_WINDOW_SCALABLE = 1 << 2,
  NK_WINDOW_CLOSABLE = 1 << 3,
  NK_WINDOW_MINIMIZABLE = 1 << 4,
  NK_WINDOW_NO_SCROLLBAR = 1 << 5,
  NK_WINDOW_TITLE = 1 << 6,
  NK_WINDOW_SCROLL_AUTO_HIDE = 1 << 7,
  NK_WINDOW_BACKGROUND = 1 << 8,
  NK_WINDOW_SCALE_LEFT = 1 << 9,
  NK_WINDOW_NO_INPUT = 1 << 10,
  // Kept by the library.
  NK_WINDOW_DYNAMIC = 1 << 11,
  NK_WINDOW_ROM = 1 << 12,
  NK_WINDOW_HIDDEN = 1 << 13,
  NK_WINDOW_CLOSED = 1 << 14,
  NK_WINDOW_MINIMIZED = 1 << 15,
  NK_WINDOW_REMOVE_ROM = 1 << 16,
};

enum nk_panel_type {
  NK_PANEL_NONE = 0,
  NK_PANEL_WINDOW = 1,
  NK_PANEL_GROUP = 2,
  NK_PANEL_POPUP = 4,
  NK_PANEL_CONTEXTUAL = 16,
  NK_PANEL_COMBO = 32,
  NK_PANEL_MENU = 64,
  NK_PANEL_TOOLTIP = 128,
};
enum nk_panel_set {
  NK_PANEL_SET_NONBLOCK = NK_PANEL_CONTEXTUAL | NK_PANEL_COMBO | NK_PANEL_MENU | NK_PANEL_TOOLTIP,
  NK_PANEL_SET_POPUP = NK_PANEL_SET_NONBLOCK | NK_PANEL_POPUP,
  NK_PANEL_SET_SUB = NK_PANEL_SET_POPUP | NK_PANEL_GROUP,
};

enum nk_panel_row_layout_type {
  NK_LAYOUT_DYNAMIC_FIXED = 0,
  NK_LAYOUT_DYNAMIC_ROW,
  NK_LAYOUT_DYNAMIC_FREE,
  NK_LAYOUT_DYNAMIC,
  NK_LAYOUT_STATIC_FIXED,
  NK_LAYOUT_STATIC_ROW,
  NK_LAYOUT_STATIC_FREE,
  NK_LAYOUT_STATIC,
  NK_LAYOUT_TEMPLATE,
  NK_LAYOUT_COUNT,
};
enum nk_layout_format { NK_DYNAMIC = 0, NK_STATIC = 1 };

enum nk_widget_layout_states { NK_WIDGET_INVALID = 0, NK_WIDGET_VALID = 1, NK_WIDGET_ROM = 2 };

enum nk_widget_states {
  NK_WIDGET_STATE_MODIFIED = 1 << 1,
  NK_WIDGET_STATE_INACTIVE = 1 << 2,
  NK_WIDGET_STATE_ENTERED = 1 << 3,
  NK_WIDGET_STATE_HOVER = 1 << 4,
  NK_WIDGET_STATE_ACTIVED = 1 << 5,
  NK_WIDGET_STATE_LEFT = 1 << 6,
  NK_WIDGET_STATE_HOVERED = NK_WIDGET_STATE_HOVER | NK_WIDGET_STATE_MODIFIED,   // 18
  NK_WIDGET_STATE_ACTIVE = NK_WIDGET_STATE_ACTIVED | NK_WIDGET_STATE_MODIFIED,  // 34
};

enum nk_chart_type { NK_CHART_LINES = 0, NK_CHART_COLUMN = 1, NK_CHART_MAX };

struct nk_scroll {
  nk_uint x, y;
};

struct nk_row_layout {
  int type;  // enum nk_panel_row_layout_type
  int index;
  float height;
  float min_height;
  int columns;
  const float* ratio;
  float item_width;
  float item_height;
  float item_offset;
  float filled;
  struct nk_rect item;
  int tree_depth;
  float templates[NK_MAX_LAYOUT_ROW_TEMPLATE_COLUMNS];
};

struct nk_menu_state {
  float x, y, w, h;
  struct nk_scroll offset;
};

struct nk_chart_slot {
  enum nk_chart_type type;
  struct nk_color color;
  struct nk_color highlight;
  float min, max, range;
  int count;
  struct nk_vec2 last;
  int index;
};

struct nk_chart {
  int slot;
  float x, y, w, h;
  struct nk_chart_slot slots[NK_CHART_MAX_SLOT];
};

struct nk_panel {
  enum nk_panel_type type;
  nk_flags flags;
  struct nk_rect bounds;
  nk_uint* offset_x;
  nk_uint* offset_y;
  float at_x, at_y, max_x;
  float footer_height;
  float header_height;
  float border;
  nk_uint has_scrolling;
  struct nk_rect clip;
  struct nk_menu_state menu;
  struct nk_row_layout row;
  struct nk_chart chart;
  struct nk_panel* parent;
};

struct nk_popup_buffer {
  nk_size begin, parent, last, end;
  int active;
};

struct nk_window;
struct nk_popup_state {
  struct nk_window* win;
  enum nk_panel_type type;
  struct nk_popup_buffer buf;
  nk_hash name;
  int active;
  unsigned combo_count;
  unsigned con_count, con_old;
  unsigned active_con;
  struct nk_rect header;
};

struct nk_edit_state {
  nk_hash name;
  unsigned int seq;
  unsigned int old;
  int active, prev;
  int cursor;
  int sel_start;
  int sel_end;
  struct nk_scroll scrollbar;
  unsigned char mode;
  unsigned char single_line;
};

struct nk_property_state {
  int active, prev;
  char buffer[NK_MAX_NUMBER_BUFFER];
  int length;
  int cursor;
  int select_start;
  int select_end;
  nk_hash name;
  unsigned int seq;
  unsigned int old;
  int state;
};

struct nk_table;
struct nk_window {
  unsigned int seq;  // context seq of the last frame the window was begun
  nk_hash name;
  char name_string[NK_WINDOW_MAX_NAME];
  nk_flags flags;
  struct nk_rect bounds;
  struct nk_scroll scrollbar;
  struct nk_command_buffer buffer;
  struct nk_panel* layout;
  float scrollbar_hiding_timer;
  struct nk_property_state property;
  struct nk_popup_state popup;
  struct nk_edit_state edit;
  unsigned int scrolled;
  struct nk_table* tables;
  struct nk_window* next;
  struct nk_window* prev;
  struct nk_window* parent;
};

// A page of 59 keyed 32-bit values of a window.
struct nk_table {
  unsigned int seq;
  unsigned int size;
  nk_hash keys[NK_VALUE_PAGE_CAPACITY];
  nk_uint values[NK_VALUE_PAGE_CAPACITY];
  struct nk_table *next, *prev;
};

union nk_page_data {
  struct nk_table tbl;
  struct nk_panel pan;
  struct nk_window win;
  unsigned char bytes[496];
};

struct nk_page_element {
  union nk_page_data data;
  struct nk_page_element* next;
  struct nk_page_element* prev;
};

struct nk_page {
  unsigned int size;
  struct nk_page* next;
  struct nk_page_element win[1];
};

struct nk_pool {
  struct nk_allocator alloc;
  enum nk_allocation_type type;
  unsigned int page_count;
  struct nk_page* pages;
  struct nk_page_element* freelist;
  unsigned capacity;
  nk_size size;
  nk_size cap;
};

/* ==========================================================================
 *  Text editor state
 * ========================================================================== */

struct nk_text_edit;
typedef int (*nk_plugin_filter)(const struct nk_text_edit*, nk_rune unicode);
typedef void (*nk_plugin_paste)(union nk_handle, struct nk_text_edit*);
typedef void (*nk_plugin_copy)(union nk_handle, const char*, int len);

struct nk_clipboard {
  union nk_handle userdata;
  nk_plugin_paste paste;
  nk_plugin_copy copy;
};

enum nk_text_edit_type { NK_TEXT_EDIT_SINGLE_LINE = 0, NK_TEXT_EDIT_MULTI_LINE = 1 };
enum nk_text_edit_mode {
  NK_TEXT_EDIT_MODE_VIEW = 0,
  NK_TEXT_EDIT_MODE_INSERT = 1,
  NK_TEXT_EDIT_MODE_REPLACE = 2,
};

struct nk_text_undo_record {
  int where;
  short insert_length;
  short delete_length;
  short char_storage;
};

struct nk_text_undo_state {
  struct nk_text_undo_record undo_rec[NK_TEXTEDIT_UNDOSTATECOUNT];
  nk_rune undo_char[NK_TEXTEDIT_UNDOCHARCOUNT];
  short undo_point;
  short redo_point;
  short undo_char_point;
  short redo_char_point;
};

struct nk_text_edit {
  struct nk_clipboard clip;
  struct nk_str string;
  nk_plugin_filter filter;
  struct nk_vec2 scrollbar;
  int cursor;
  int select_start;
  int select_end;
  unsigned char mode;
  unsigned char cursor_at_end_of_line;
  unsigned char initialized;
  unsigned char has_preferred_x;
  unsigned char single_line;
  unsigned char active;
  unsigned char padding1;
  float preferred_x;
  struct nk_text_undo_state undo;
};

/* ==========================================================================
 *  The context
 * ========================================================================== */

struct nk_context {
  struct nk_input input;
  struct nk_style style;
  struct nk_buffer memory;  // command memory: every drawing record of the frame
  struct nk_clipboard clip;
  nk_flags last_widget_state;
  enum nk_button_behavior_kind button_behavior;
  struct nk_configuration_stacks stacks;
  float delta_time_seconds;
  struct nk_draw_list draw_list;
  struct nk_text_edit text_edit;
  struct nk_command_buffer overlay;  // drawn after all windows (cursor image)
  int build;                         // command chain built this frame
  int use_pool;
  struct nk_pool pool;
  struct nk_window* begin;  // window list, back to front
  struct nk_window* end;
  struct nk_window* active;
  struct nk_window* current;
  struct nk_page_element* freelist;
  unsigned int count;
  unsigned int seq;  // frame number, 1 after set-up
};

/* ==========================================================================
 *  Functions: basic types, colours, images
 * ========================================================================== */

struct nk_rect nk_get_null_rect(void);  // (-8192, -8192, 16384, 16384): no clipping
struct nk_rect nk_rect(float x, float y, float w, float h);
struct nk_rect nk_recti(int x, int y, int w, int h);
struct nk_rect nk_recta(struct nk_vec2 pos, struct nk_vec2 size);
struct nk_rect nk_rectv(const float* xywh);
struct nk_rect nk_rectiv(const int* xywh);
struct nk_vec2 nk_rect_pos(struct nk_rect r);
struct nk_vec2 nk_rect_size(struct nk_rect r);
struct nk_vec2 nk_vec2(float x, float y);
struct nk_vec2 nk_vec2_from_ints(int x, int y);
struct nk_vec2 nk_vec2v(const float* xy);
struct nk_vec2 nk_vec2iv(const int* xy);
void nk_triangle_from_direction(struct nk_vec2* result, struct nk_rect r, float pad_x, float pad_y,
                                enum nk_heading direction);

// Approximations used by the geometry (no range reduction for sin and cos).
float nk_sin(float x);
float nk_cos(float x);
float nk_inv_sqrt(float n);

// Integer channels clamp to 0..255; float channels clamp to 0..1 (NaN: 0)
// and become (int)(c * 255). Byte to float is byte * 0.003921569.
struct nk_color nk_rgb(int r, int g, int b);
struct nk_color nk_rgb_iv(const int* rgb);
struct nk_color nk_rgb_bv(const nk_byte* rgb);
struct nk_color nk_rgb_f(float r, float g, float b);
struct nk_color nk_rgb_fv(const float* rgb);
struct nk_color nk_rgb_cf(struct nk_colorf c);
struct nk_color nk_rgb_hex(const char* rgb);
struct nk_color nk_rgba(int r, int g, int b, int a);
struct nk_color nk_rgba_u32(nk_uint in);
struct nk_color nk_rgba_iv(const int* rgba);
struct nk_color nk_rgba_bv(const nk_byte* rgba);
struct nk_color nk_rgba_f(float r, float g, float b, float a);
struct nk_color nk_rgba_fv(const float* rgba);
struct nk_color nk_rgba_cf(struct nk_colorf c);
struct nk_color nk_rgba_hex(const char* rgba);
// Hexadecimal text: an optional '#', two digits per channel. A text that
// ends early reads the missing digits as 0.

struct nk_colorf nk_hsva_colorf(float h, float s, float v, float a);
struct nk_colorf nk_hsva_colorfv(const float* c);
void nk_colorf_hsva_f(float* out_h, float* out_s, float* out_v, float* out_a, struct nk_colorf in);
void nk_colorf_hsva_fv(float* hsva, struct nk_colorf in);

struct nk_color nk_hsv(int h, int s, int v);
struct nk_color nk_hsv_iv(const int* hsv);
struct nk_color nk_hsv_bv(const nk_byte* hsv);
struct nk_color nk_hsv_f(float h, float s, float v);
struct nk_color nk_hsv_fv(const float* hsv);
struct nk_color nk_hsva(int h, int s, int v, int a);
struct nk_color nk_hsva_iv(const int* hsva);
struct nk_color nk_hsva_bv(const nk_byte* hsva);
struct nk_color nk_hsva_f(float h, float s, float v, float a);
struct nk_color nk_hsva_fv(const float* hsva);

void nk_color_f(float* r, float* g, float* b, float* a, struct nk_color);
void nk_color_fv(float* rgba_out, struct nk_color);
struct nk_colorf nk_color_cf(struct nk_color);
void nk_color_d(double* r, double* g, double* b, double* a, struct nk_color);
void nk_color_dv(double* rgba_out, struct nk_color);
nk_uint nk_color_u32(struct nk_color);
void nk_color_hex_rgba(char* output, struct nk_color);  // 9 bytes with the NUL
void nk_color_hex_rgb(char* output, struct nk_color);   // 7 bytes with the NUL

void nk_color_hsv_i(int* out_h, int* out_s, int* out_v, struct nk_color);
void nk_color_hsv_b(nk_byte* out_h, nk_byte* out_s, nk_byte* out_v, struct nk_color);
void nk_color_hsv_iv(int* hsv_out, struct nk_color);
void nk_color_hsv_bv(nk_byte* hsv_out, struct nk_color);
void nk_color_hsv_f(float* out_h, float* out_s, float* out_v, struct nk_color);
void nk_color_hsv_fv(float* hsv_out, struct nk_color);
void nk_color_hsva_i(int* h, int* s, int* v, int* a, struct nk_color);
void nk_color_hsva_b(nk_byte* h, nk_byte* s, nk_byte* v, nk_byte* a, struct nk_color);
void nk_color_hsva_iv(int* hsva_out, struct nk_color);
void nk_color_hsva_bv(nk_byte* hsva_out, struct nk_color);
void nk_color_hsva_f(float* out_h, float* out_s, float* out_v, float* out_a, struct nk_color);
void nk_color_hsva_fv(float* hsva_out, struct nk_color);

union nk_handle nk_handle_ptr(void* ptr);
union nk_handle nk_handle_id(int id);
struct nk_image nk_image_handle(union nk_handle);
struct nk_image nk_image_ptr(void* ptr);
struct nk_image nk_image_id(int id);
struct nk_image nk_subimage_handle(union nk_handle, float w, float h, struct nk_rect sub_region);
struct nk_image nk_subimage_ptr(void* ptr, float w, float h, struct nk_rect sub_region);
struct nk_image nk_subimage_id(int id, float w, float h, struct nk_rect sub_region);
int nk_image_is_subimage(const struct nk_image* img);

/* UTF-8 (RFC 3629) and hashing */
int nk_utf_decode(const char* text, nk_rune* out, int len);  // bytes used; 0: none or cut off
int nk_utf_encode(nk_rune u, char* out, int capacity);       // bytes written; 0: no room
int nk_utf_len(const char* text, int len);
const char* nk_utf_at(const char* text, int len, int index, nk_rune* out, int* glyph_len);
nk_hash nk_murmur_hash(const void* key, int len, nk_hash seed);  // MurmurHash3 x86_32; 0 for len 0

/* ==========================================================================
 *  Functions: memory, buffers, strings
 * ========================================================================== */

void* nk_malloc(union nk_handle unused, void* old, nk_size size);
void nk_mfree(union nk_handle unused, void* ptr);
void nk_memcopy(void* dst, const void* src, nk_size n);  // overlap-safe

void nk_buffer_init_default(struct nk_buffer* b);  // dynamic, 4096 bytes, malloc/free
void nk_buffer_init(struct nk_buffer* b, const struct nk_allocator* a, nk_size initial_size);
void nk_buffer_init_fixed(struct nk_buffer* b, void* memory, nk_size size);
void nk_buffer_info(struct nk_memory_status* s, const struct nk_buffer* b);
void* nk_buffer_alloc(struct nk_buffer* b, enum nk_buffer_allocation_type type, nk_size size, nk_size align);
void nk_buffer_push(struct nk_buffer* b, enum nk_buffer_allocation_type type, const void* memory,
                    nk_size size, nk_size align);
void nk_buffer_mark(struct nk_buffer* b, enum nk_buffer_allocation_type type);
void nk_buffer_reset(struct nk_buffer* b, enum nk_buffer_allocation_type type);
void nk_buffer_clear(struct nk_buffer* b);
void nk_buffer_free(struct nk_buffer* b);
void* nk_buffer_memory(struct nk_buffer* b);
const void* nk_buffer_memory_const(const struct nk_buffer* b);
nk_size nk_buffer_total(const struct nk_buffer* b);

int nk_strlen(const char* str);
int nk_stricmp(const char* s1, const char* s2);
int nk_stricmpn(const char* s1, const char* s2, int n);
int nk_strtoi(const char* str, const char** endptr);
float nk_strtof(const char* str, const char** endptr);
double nk_strtod(const char* str, const char** endptr);
int nk_strfilter(const char* text, const char* regexp);  // literals . * ^ $
int nk_strmatch_fuzzy_string(char const* str, char const* pattern, int* out_score);
int nk_strmatch_fuzzy_text(const char* txt, int txt_len, const char* pattern, int* out_score);

// nk_str: _char forms count bytes, _utf8 and _runes forms count runes.
void nk_str_init_default(struct nk_str* s);
void nk_str_init(struct nk_str* s, const struct nk_allocator* a, nk_size size);
void nk_str_init_fixed(struct nk_str* s, void* memory, nk_size size);
void nk_str_clear(struct nk_str* s);
void nk_str_free(struct nk_str* s);
int nk_str_append_text_char(struct nk_str* s, const char* text, int len);
int nk_str_append_str_char(struct nk_str* s, const char* str);
int nk_str_append_text_utf8(struct nk_str* s, const char* text, int runes);
int nk_str_append_str_utf8(struct nk_str* s, const char* str);
int nk_str_append_text_runes(struct nk_str* s, const nk_rune* runes, int len);
int nk_str_append_str_runes(struct nk_str* s, const nk_rune* runes);
int nk_str_insert_at_char(struct nk_str* s, int pos, const char* str, int len);
int nk_str_insert_at_rune(struct nk_str* s, int pos, const char* str, int len);
int nk_str_insert_text_char(struct nk_str* s, int pos, const char* text, int len);
int nk_str_insert_str_char(struct nk_str* s, int pos, const char* str);
int nk_str_insert_text_utf8(struct nk_str* s, int pos, const char* text, int runes);
int nk_str_insert_str_utf8(struct nk_str* s, int pos, const char* str);
int nk_str_insert_text_runes(struct nk_str* s, int pos, const nk_rune* runes, int len);
int nk_str_insert_str_runes(struct nk_str* s, int pos, const nk_rune* runes);
void nk_str_remove_chars(struct nk_str* s, int len);
void nk_str_remove_runes(struct nk_str* str, int len);
void nk_str_delete_chars(struct nk_str* s, int pos, int len);
void nk_str_delete_runes(struct nk_str* s, int pos, int len);
char* nk_str_at_char(struct nk_str* s, int pos);
char* nk_str_at_rune(struct nk_str* s, int pos, nk_rune* unicode, int* len);
nk_rune nk_str_rune_at(const struct nk_str* s, int pos);
const char* nk_str_at_char_const(const struct nk_str* s, int pos);
const char* nk_str_at_const(const struct nk_str* s, int pos, nk_rune* unicode, int* len);
char* nk_str_get(struct nk_str* s);
const char* nk_str_get_const(const struct nk_str* s);
int nk_str_len(const struct nk_str* s);
int nk_str_len_char(const struct nk_str* s);

/* ==========================================================================
 *  Functions: drawing commands
 *
 *  Each push appends one record to the buffer, unless it is culled: shapes
 *  with alpha 0, zero size or thickness <= 0 push nothing, and with clipping
 *  on, shapes outside buffer->clip push nothing (touching edges overlap).
 * ========================================================================== */

void nk_push_scissor(struct nk_command_buffer* b, struct nk_rect r);
void nk_stroke_line(struct nk_command_buffer* b, float x0, float y0, float x1, float y1, float line_thickness,
                    struct nk_color);
void nk_stroke_curve(struct nk_command_buffer* b, float ax, float ay, float ctrl0x, float ctrl0y,
                     float ctrl1x, float ctrl1y, float bx, float by, float line_thickness, struct nk_color);
void nk_stroke_rect(struct nk_command_buffer* b, struct nk_rect r, float rounding, float line_thickness,
                    struct nk_color);
void nk_stroke_circle(struct nk_command_buffer* b, struct nk_rect r, float line_thickness, struct nk_color);
void nk_stroke_arc(struct nk_command_buffer* b, float cx, float cy, float radius, float a_min, float a_max,
                   float line_thickness, struct nk_color);
void nk_stroke_triangle(struct nk_command_buffer* b, float x0, float y0, float x1, float y1, float x2,
                        float y2, float line_thickness, struct nk_color);
void nk_stroke_polyline(struct nk_command_buffer* b, const float* points, int point_count,
                        float line_thickness, struct nk_color col);
void nk_stroke_polygon(struct nk_command_buffer* b, const float* points, int point_count,
                       float line_thickness, struct nk_color);
void nk_fill_rect(struct nk_command_buffer* b, struct nk_rect r, float rounding, struct nk_color);
void nk_fill_rect_multi_color(struct nk_command_buffer* b, struct nk_rect r, struct nk_color left,
                              struct nk_color top, struct nk_color right, struct nk_color bottom);
void nk_fill_circle(struct nk_command_buffer* b, struct nk_rect r, struct nk_color);
void nk_fill_arc(struct nk_command_buffer* b, float cx, float cy, float radius, float a_min, float a_max,
                 struct nk_color);
void nk_fill_triangle(struct nk_command_buffer* b, float x0, float y0, float x1, float y1, float x2, float y2,
                      struct nk_color);
void nk_fill_polygon(struct nk_command_buffer* b, const float* points, int point_count, struct nk_color);
void nk_draw_image(struct nk_command_buffer* b, struct nk_rect r, const struct nk_image* img,
                   struct nk_color col);
void nk_draw_quad(struct nk_command_buffer* b, const struct nk_vec2* points, const struct nk_color* colors,
                  const struct nk_image* img);
void nk_draw_text(struct nk_command_buffer* b, struct nk_rect r, const char* string, int length,
                  const struct nk_user_font* font, struct nk_color bg, struct nk_color fg);
void nk_push_custom(struct nk_command_buffer* b, struct nk_rect r, nk_command_custom_callback cb,
                    union nk_handle usr);
// Bytes of text that fit into space (cut after the last separator passed).
int nk_text_clamp(const struct nk_user_font* font, const char* text, int text_len, float space, int* glyphs,
                  float* text_width, const nk_rune* sep_list, int sep_count);

// The frame's records in drawing order (windows back to front, popups,
// overlay); builds the chain on first use in a frame.
const struct nk_command* nk__begin(struct nk_context* ctx);
const struct nk_command* nk__next(struct nk_context* ctx, const struct nk_command* cmd);

/* ==========================================================================
 *  Functions: vertex conversion
 * ========================================================================== */

// Converts every record of the frame into vertices, indices and draw
// commands. When the vertex or element block runs full, a record that does
// not fit whole is left out and the walk goes on, so later records that fit
// are still converted (the flags report what was left out).
nk_flags nk_convert(struct nk_context* ctx, struct nk_buffer* cmds, struct nk_buffer* vertices,
                    struct nk_buffer* elements, const struct nk_convert_config* config);

const struct nk_draw_command* nk__draw_begin(const struct nk_context* ctx, const struct nk_buffer* buffer);
const struct nk_draw_command* nk__draw_end(const struct nk_context* ctx, const struct nk_buffer* buffer);
const struct nk_draw_command* nk__draw_next(const struct nk_draw_command* cmd, const struct nk_buffer* buffer,
                                            const struct nk_context* ctx);
const struct nk_draw_command* nk__draw_list_begin(const struct nk_draw_list* list,
                                                  const struct nk_buffer* buffer);
const struct nk_draw_command* nk__draw_list_end(const struct nk_draw_list* list,
                                                const struct nk_buffer* buffer);
const struct nk_draw_command* nk__draw_list_next(const struct nk_draw_command* cmd,
                                                 const struct nk_buffer* buffer,
                                                 const struct nk_draw_list* list);

/* Draw list, for custom command callbacks and tests. */
void nk_draw_list_init(struct nk_draw_list* list);
void nk_draw_list_setup(struct nk_draw_list* list, const struct nk_convert_config* config,
                        struct nk_buffer* cmds, struct nk_buffer* vertices, struct nk_buffer* elements,
                        enum nk_anti_aliasing line_aa, enum nk_anti_aliasing shape_aa);
void nk_draw_list_clear(struct nk_draw_list* list);

void nk_draw_list_push_command(struct nk_draw_list* list, struct nk_rect clip, union nk_handle texture);
void nk_draw_list_add_clip(struct nk_draw_list* list, struct nk_rect rect);
void nk_draw_list_push_image(struct nk_draw_list* list, union nk_handle texture);
struct nk_draw_command* nk_draw_list_command_last(struct nk_draw_list* list);
void* nk_draw_list_alloc_vertices(struct nk_draw_list* list, nk_size count);
nk_draw_index* nk_draw_list_alloc_elements(struct nk_draw_list* list, nk_size count);
void* nk_draw_vertex(void* dst, const struct nk_convert_config* config, struct nk_vec2 pos, struct nk_vec2 uv,
                     struct nk_colorf color);
void nk_draw_vertex_element(void* dst, const float* values, int value_count,
                            enum nk_draw_vertex_layout_format format);

void nk_draw_list_push_rect_uv(struct nk_draw_list* list, struct nk_vec2 a, struct nk_vec2 c,
                               struct nk_vec2 uva, struct nk_vec2 uvc, struct nk_color color);
void nk_draw_list_push_quad_uv(struct nk_draw_list* list, const struct nk_vec2* points,
                               const struct nk_colorf* colors, float u_min, float v_min, float u_max,
                               float v_max);
void nk_draw_list_add_image(struct nk_draw_list* list, struct nk_image texture, struct nk_rect rect,
                            struct nk_color color);
void nk_draw_list_add_quad(struct nk_draw_list* list, const struct nk_image* img,
                           const struct nk_vec2* points, const struct nk_colorf* colors);
void nk_draw_list_add_text(struct nk_draw_list* list, const struct nk_user_font* font, struct nk_rect rect,
                           const char* text, int len, float font_height, struct nk_color fg);

/* Paths, strokes and fills (untextured geometry, null texture).
 *
 * One arc or curve adds at most NK_MAX_PATH_POINTS points, as many as 16-bit
 * indices can address: a larger segment count is cut to that many points
 * over the same arc or curve, and a fast arc stops after that many steps
 * (its 12-entry table repeats long before). */
enum { NK_MAX_PATH_POINTS = 65536 };
void nk_draw_list_path_clear(struct nk_draw_list* list);
void nk_draw_list_path_line_to(struct nk_draw_list* list, struct nk_vec2 pos);
void nk_draw_list_path_arc_to_fast(struct nk_draw_list* list, struct nk_vec2 center, float radius, int a_min,
                                   int a_max);
void nk_draw_list_path_arc_to(struct nk_draw_list* list, struct nk_vec2 center, float radius, float a_min,
                              float a_max, unsigned int segments);
void nk_draw_list_path_rect_to(struct nk_draw_list* list, struct nk_vec2 a, struct nk_vec2 b, float rounding);
void nk_draw_list_path_curve_to(struct nk_draw_list* list, struct nk_vec2 p2, struct nk_vec2 p3,
                                struct nk_vec2 p4, unsigned int num_segments);
void nk_draw_list_path_fill(struct nk_draw_list* list, struct nk_color);
void nk_draw_list_path_stroke(struct nk_draw_list* list, struct nk_color, enum nk_draw_list_stroke closed,
                              float thickness);
void nk_draw_list_stroke_poly_line(struct nk_draw_list* list, const struct nk_vec2* points,
                                   unsigned int count, struct nk_color, enum nk_draw_list_stroke closed,
                                   float thickness, enum nk_anti_aliasing aa);
void nk_draw_list_fill_poly_convex(struct nk_draw_list* list, const struct nk_vec2* points,
                                   unsigned int count, struct nk_color, enum nk_anti_aliasing aa);
void nk_draw_list_stroke_line(struct nk_draw_list* list, struct nk_vec2 a, struct nk_vec2 b, struct nk_color,
                              float thickness);
void nk_draw_list_stroke_rect(struct nk_draw_list* list, struct nk_rect rect, struct nk_color, float rounding,
                              float thickness);
void nk_draw_list_stroke_triangle(struct nk_draw_list* list, struct nk_vec2 a, struct nk_vec2 b,
                                  struct nk_vec2 c, struct nk_color, float thickness);
void nk_draw_list_stroke_circle(struct nk_draw_list* list, struct nk_vec2 center, float radius,
                                struct nk_color, unsigned int segs, float thickness);
void nk_draw_list_stroke_curve(struct nk_draw_list* list, struct nk_vec2 p0, struct nk_vec2 cp0,
                               struct nk_vec2 cp1, struct nk_vec2 p1, struct nk_color, unsigned int segments,
                               float thickness);
void nk_draw_list_fill_rect(struct nk_draw_list* list, struct nk_rect rect, struct nk_color, float rounding);
void nk_draw_list_fill_rect_multi_color(struct nk_draw_list* list, struct nk_rect rect, struct nk_color left,
                                        struct nk_color top, struct nk_color right, struct nk_color bottom);
void nk_draw_list_fill_triangle(struct nk_draw_list* list, struct nk_vec2 a, struct nk_vec2 b,
                                struct nk_vec2 c, struct nk_color);
void nk_draw_list_fill_circle(struct nk_draw_list* list, struct nk_vec2 center, float radius,
                              struct nk_color col, unsigned int segs);

/* ==========================================================================
 *  Functions: input
 *
 *  Frame phases: nk_input_begin, events, nk_input_end. Key and button
 *  indexes outside their enums are ignored (queries give 0).
 * ========================================================================== */

void nk_input_begin(struct nk_context*);
void nk_input_motion(struct nk_context*, int x, int y);
void nk_input_key(struct nk_context*, enum nk_keys, int down);
void nk_input_button(struct nk_context*, enum nk_buttons, int x, int y, int down);
void nk_input_scroll(struct nk_context*, struct nk_vec2 val);
void nk_input_char(struct nk_context*, char);
void nk_input_glyph(struct nk_context*, const nk_glyph);
void nk_input_unicode(struct nk_context*, nk_rune);
void nk_input_end(struct nk_context*);

int nk_input_has_mouse_click(const struct nk_input*, enum nk_buttons);
int nk_input_has_mouse_click_in_rect(const struct nk_input*, enum nk_buttons, struct nk_rect);
int nk_input_has_mouse_click_down_in_rect(const struct nk_input*, enum nk_buttons, struct nk_rect, int down);
int nk_input_is_mouse_click_in_rect(const struct nk_input*, enum nk_buttons, struct nk_rect);
int nk_input_is_mouse_click_down_in_rect(const struct nk_input* i, enum nk_buttons id, struct nk_rect b,
                                         int down);
int nk_input_any_mouse_click_in_rect(const struct nk_input*, struct nk_rect);
int nk_input_is_mouse_prev_hovering_rect(const struct nk_input*, struct nk_rect);
int nk_input_is_mouse_hovering_rect(const struct nk_input*, struct nk_rect);
int nk_input_mouse_clicked(const struct nk_input*, enum nk_buttons, struct nk_rect);
int nk_input_is_mouse_down(const struct nk_input*, enum nk_buttons);
int nk_input_is_mouse_pressed(const struct nk_input*, enum nk_buttons);
int nk_input_is_mouse_released(const struct nk_input*, enum nk_buttons);
int nk_input_is_key_pressed(const struct nk_input*, enum nk_keys);
int nk_input_is_key_released(const struct nk_input*, enum nk_keys);
int nk_input_is_key_down(const struct nk_input*, enum nk_keys);

/* ==========================================================================
 *  Functions: style
 * ========================================================================== */

void nk_style_default(struct nk_context*);
void nk_style_from_table(struct nk_context*, const struct nk_color* table);  // 28 colours or null
const char* nk_style_get_color_by_name(enum nk_style_colors);                // null outside 0..27
void nk_style_load_cursor(struct nk_context*, enum nk_style_cursor, const struct nk_cursor*);
void nk_style_load_all_cursors(struct nk_context*, struct nk_cursor*);
void nk_style_set_font(struct nk_context*, const struct nk_user_font*);
int nk_style_set_cursor(struct nk_context*, enum nk_style_cursor);
void nk_style_show_cursor(struct nk_context*);
void nk_style_hide_cursor(struct nk_context*);
void nk_layout_reset_min_row_height(struct nk_context*);

struct nk_style_item nk_style_item_image(struct nk_image img);
struct nk_style_item nk_style_item_color(struct nk_color);
struct nk_style_item nk_style_item_hide(void);

// Push: 1 when saved and set, 0 for a full stack. Pop: 1 when restored.
int nk_style_push_font(struct nk_context*, const struct nk_user_font*);
int nk_style_push_float(struct nk_context*, float*, float);
int nk_style_push_vec2(struct nk_context*, struct nk_vec2*, struct nk_vec2);
int nk_style_push_style_item(struct nk_context*, struct nk_style_item*, struct nk_style_item);
int nk_style_push_flags(struct nk_context*, nk_flags*, nk_flags);
int nk_style_push_color(struct nk_context*, struct nk_color*, struct nk_color);
int nk_style_pop_font(struct nk_context*);
int nk_style_pop_float(struct nk_context*);
int nk_style_pop_vec2(struct nk_context*);
int nk_style_pop_style_item(struct nk_context*);
int nk_style_pop_flags(struct nk_context*);
int nk_style_pop_color(struct nk_context*);

/* ==========================================================================
 *  Functions: context and frame
 *
 *  nk_init once (the host passes nk_malloc/nk_mfree and no font), then per
 *  frame: input, windows (nk_begin_titled ... nk_end), nk_convert, drawing,
 *  nk_clear. Windows and value tables not used in a frame are freed by that
 *  frame's nk_clear; pages and the command memory are kept for reuse.
 * ========================================================================== */

int nk_init_default(struct nk_context*, const struct nk_user_font*);
// A fixed command memory (this block, or a fixed cmds buffer) starts at the
// block's first 8-byte boundary: records are 8-aligned from its start.
int nk_init_fixed(struct nk_context*, void* memory, nk_size size, const struct nk_user_font*);
int nk_init(struct nk_context*, const struct nk_allocator*, const struct nk_user_font*);
int nk_init_custom(struct nk_context*, struct nk_buffer* cmds, struct nk_buffer* pool,
                   const struct nk_user_font*);
void nk_free(struct nk_context*);
void nk_clear(struct nk_context*);

/* Page elements, value tables and the window list. */
struct nk_page_element* nk_create_page_element(struct nk_context*);
void nk_free_page_element(struct nk_context*, struct nk_page_element*);
// The slot of a value added to the window's newest table (null on failure).
nk_uint* nk_add_value(struct nk_context*, struct nk_window*, nk_hash key, nk_uint value);
// The first slot with that key, newest table first; marks its table used.
nk_uint* nk_find_value(struct nk_window*, nk_hash key);

enum nk_window_insert_location { NK_INSERT_BACK = 0, NK_INSERT_FRONT = 1 };
void nk_insert_window(struct nk_context*, struct nk_window*, enum nk_window_insert_location);
void nk_remove_window(struct nk_context*, struct nk_window*);
void nk_free_window(struct nk_context*, struct nk_window*);
struct nk_window* nk_find_window(struct nk_context*, nk_hash hash, const char* name);

/* ==========================================================================
 *  Functions: windows and panels
 * ========================================================================== */

// Finds or creates the window of that name, makes it current and begins its
// panel. Nonzero when the body is open. Every call is followed by nk_end.
int nk_begin_titled(struct nk_context*, const char* name, const char* title, struct nk_rect bounds,
                    nk_flags flags);
int nk_begin(struct nk_context*, const char* title, struct nk_rect bounds, nk_flags flags);
void nk_end(struct nk_context*);
int nk_panel_begin(struct nk_context*, const char* title, enum nk_panel_type);

struct nk_vec2 nk_panel_get_padding(const struct nk_style*, enum nk_panel_type);
float nk_panel_get_border(const struct nk_style*, nk_flags flags, enum nk_panel_type);
struct nk_color nk_panel_get_border_color(const struct nk_style*, enum nk_panel_type);
int nk_panel_is_sub(enum nk_panel_type);
int nk_panel_is_nonblock(enum nk_panel_type);

/* Current-window getters (zeros without a current window). */
struct nk_rect nk_window_get_bounds(const struct nk_context*);
struct nk_vec2 nk_window_get_position(const struct nk_context*);
struct nk_vec2 nk_window_get_size(const struct nk_context*);
float nk_window_get_width(const struct nk_context*);
float nk_window_get_height(const struct nk_context*);
struct nk_panel* nk_window_get_panel(struct nk_context*);
struct nk_rect nk_window_get_content_region(struct nk_context*);
struct nk_vec2 nk_window_get_content_region_min(struct nk_context*);
struct nk_vec2 nk_window_get_content_region_max(struct nk_context*);
struct nk_vec2 nk_window_get_content_region_size(struct nk_context*);
struct nk_command_buffer* nk_window_get_canvas(struct nk_context*);
int nk_window_has_focus(const struct nk_context*);
int nk_window_is_hovered(struct nk_context*);
int nk_window_is_any_hovered(struct nk_context*);
int nk_item_is_any_active(struct nk_context*);

/* Named windows (found by the name's hash, then by the stored name with
 * ASCII letters compared in either case). Flag queries give the bit value
 * itself. */
enum nk_collapse_states { NK_MINIMIZED = 0, NK_MAXIMIZED = 1 };
enum nk_show_states { NK_HIDDEN = 0, NK_SHOWN = 1 };
struct nk_window* nk_window_find(struct nk_context*, const char* name);
int nk_window_is_collapsed(struct nk_context*, const char* name);  // 0 when not found
int nk_window_is_closed(struct nk_context*, const char* name);     // 1 when not found
int nk_window_is_hidden(struct nk_context*, const char* name);     // 1 when not found
int nk_window_is_active(struct nk_context*, const char* name);     // 0 when not found
void nk_window_close(struct nk_context*, const char* name);        // not the current window
void nk_window_set_bounds(struct nk_context*, const char* name, struct nk_rect bounds);
void nk_window_set_position(struct nk_context*, const char* name, struct nk_vec2 pos);
void nk_window_set_size(struct nk_context*, const char* name, struct nk_vec2 size);
void nk_window_set_focus(struct nk_context*, const char* name);  // null active when absent
void nk_window_collapse(struct nk_context*, const char* name, enum nk_collapse_states);
void nk_window_collapse_if(struct nk_context*, const char* name, enum nk_collapse_states, int cond);
void nk_window_show(struct nk_context*, const char* name, enum nk_show_states);
void nk_window_show_if(struct nk_context*, const char* name, enum nk_show_states, int cond);

/* ==========================================================================
 *  Functions: layout
 *
 *  Rows live in the current panel. A row start moves at_y past the previous
 *  row; nk_widget hands out the next rectangle (fractions kept) and begins a
 *  new row of the same kind when the row is full.
 * ========================================================================== */

void nk_layout_set_min_row_height(struct nk_context*, float height);
float nk_layout_ratio_from_pixel(struct nk_context*, float pixel_width);
void nk_layout_row_dynamic(struct nk_context*, float height, int cols);
void nk_layout_row_static(struct nk_context*, float height, int item_width, int cols);
void nk_layout_row_begin(struct nk_context*, enum nk_layout_format, float row_height, int cols);
void nk_layout_row_push(struct nk_context*, float value);
void nk_layout_row_end(struct nk_context*);
void nk_layout_row(struct nk_context*, enum nk_layout_format, float height, int cols, const float* ratio);
void nk_layout_row_template_begin(struct nk_context*, float row_height);
void nk_layout_row_template_push_dynamic(struct nk_context*);
void nk_layout_row_template_push_variable(struct nk_context*, float min_width);
void nk_layout_row_template_push_static(struct nk_context*, float width);
void nk_layout_row_template_end(struct nk_context*);
void nk_layout_space_begin(struct nk_context*, enum nk_layout_format, float height, int widget_count);
void nk_layout_space_push(struct nk_context*, struct nk_rect bounds);
void nk_layout_space_end(struct nk_context*);
struct nk_rect nk_layout_space_bounds(struct nk_context*);
struct nk_rect nk_layout_widget_bounds(struct nk_context*);
struct nk_vec2 nk_layout_space_to_screen(struct nk_context*, struct nk_vec2);
struct nk_vec2 nk_layout_space_to_local(struct nk_context*, struct nk_vec2);
struct nk_rect nk_layout_space_rect_to_screen(struct nk_context*, struct nk_rect);
struct nk_rect nk_layout_space_rect_to_local(struct nk_context*, struct nk_rect);
void nk_spacing(struct nk_context*, int cols);

// Row machinery, shared with the widgets.
void nk_panel_layout(const struct nk_context*, struct nk_window*, float height, int cols);
void nk_panel_alloc_row(const struct nk_context*, struct nk_window*);
void nk_panel_alloc_space(struct nk_rect* bounds, const struct nk_context*);
void nk_layout_widget_space(struct nk_rect* bounds, const struct nk_context*, struct nk_window*, int modify);
void nk_layout_peek(struct nk_rect* bounds, struct nk_context*);

enum nk_widget_layout_states nk_widget(struct nk_rect* bounds, const struct nk_context*);
enum nk_widget_layout_states nk_widget_fitting(struct nk_rect* bounds, struct nk_context*,
                                               struct nk_vec2 item_padding);

/* Next-widget queries (nothing is allocated). */
struct nk_rect nk_widget_bounds(struct nk_context*);
struct nk_vec2 nk_widget_position(struct nk_context*);
struct nk_vec2 nk_widget_size(struct nk_context*);
float nk_widget_width(struct nk_context*);
float nk_widget_height(struct nk_context*);
int nk_widget_is_hovered(struct nk_context*);
int nk_widget_is_mouse_clicked(struct nk_context*, enum nk_buttons);
int nk_widget_has_mouse_click_down(struct nk_context*, enum nk_buttons, int down);

/* ==========================================================================
 *  Functions: groups and list views
 *
 *  A group named N keeps its offsets in the window's value tables under
 *  nk_murmur_hash(N, len, 2) (x) and that key + 1 (y). A begin that returned
 *  1 is matched by one end.
 * ========================================================================== */

int nk_group_scrolled_offset_begin(struct nk_context*, nk_uint* x_offset, nk_uint* y_offset,
                                   const char* title, nk_flags flags);
int nk_group_scrolled_begin(struct nk_context*, struct nk_scroll* offset, const char* title, nk_flags flags);
void nk_group_scrolled_end(struct nk_context*);
int nk_group_begin_titled(struct nk_context*, const char* name, const char* title, nk_flags flags);
int nk_group_begin(struct nk_context*, const char* title, nk_flags flags);
void nk_group_end(struct nk_context*);

struct nk_list_view {
  int begin, end, count;  // first visible row, one past the last, visible rows
  int total_height;
  struct nk_context* ctx;
  nk_uint* scroll_pointer;
  nk_uint scroll_value;
};
int nk_list_view_begin(struct nk_context*, struct nk_list_view* out, const char* id, nk_flags flags,
                       int row_height, int row_count);
void nk_list_view_end(struct nk_list_view*);

/* ==========================================================================
 *  Functions: scrollbars
 *
 *  body is the area whose press drags the content (all zero: none). The
 *  result is the new offset; the caller stores it.
 * ========================================================================== */

enum nk_orientation { NK_VERTICAL = 0, NK_HORIZONTAL = 1 };

float nk_do_scrollbarv(nk_flags* state, struct nk_command_buffer* out, struct nk_rect body,
                       struct nk_rect scroll, int has_scrolling, float offset, float target, float step,
                       float button_pixel_inc, const struct nk_style_scrollbar* style,
                       const struct nk_style* whole_style, struct nk_input* in,
                       const struct nk_user_font* font);
float nk_do_scrollbarh(nk_flags* state, struct nk_command_buffer* out, struct nk_rect body,
                       struct nk_rect scroll, int has_scrolling, float offset, float target, float step,
                       float button_pixel_inc, const struct nk_style_scrollbar* style, struct nk_input* in,
                       const struct nk_user_font* font);
float nk_scrollbar_behavior(nk_flags* state, struct nk_input* in, int has_scrolling,
                            const struct nk_rect* body, const struct nk_rect* scroll,
                            const struct nk_rect* cursor, const struct nk_rect* empty0,
                            const struct nk_rect* empty1, float scroll_offset, float target,
                            float scroll_step, enum nk_orientation o);
void nk_draw_scrollbar(struct nk_command_buffer* out, nk_flags state, const struct nk_style_scrollbar* style,
                       const struct nk_rect* bounds, const struct nk_rect* scroll);

/* ==========================================================================
 *  Functions: buttons, text and images
 *
 *  Everything that shows text needs the style font and does nothing without
 *  it (the host runs without one; images and colours still draw).
 * ========================================================================== */

int nk_button_behavior(nk_flags* state, struct nk_rect r, const struct nk_input* in,
                       enum nk_button_behavior_kind behavior);
void nk_draw_symbol(struct nk_command_buffer* out, enum nk_symbol_type type, struct nk_rect content,
                    struct nk_color background, struct nk_color foreground, float border_width,
                    const struct nk_user_font* font);

struct nk_text_style {
  struct nk_vec2 padding;
  struct nk_color background;
  struct nk_color text;
};
void nk_widget_text(struct nk_command_buffer* out, struct nk_rect b, const char* string, int len,
                    const struct nk_text_style* t, nk_flags alignment, const struct nk_user_font* font);

const struct nk_style_item* nk_draw_button(struct nk_command_buffer* out, const struct nk_rect* bounds,
                                           nk_flags state, const struct nk_style_button* style);
int nk_do_button_text(nk_flags* state, struct nk_command_buffer* out, struct nk_rect bounds,
                      const char* string, int len, nk_flags align, enum nk_button_behavior_kind behavior,
                      const struct nk_style_button* style, const struct nk_input* in,
                      const struct nk_user_font* font);
int nk_do_button_symbol(nk_flags* state, struct nk_command_buffer* out, struct nk_rect bounds,
                        enum nk_symbol_type symbol, enum nk_button_behavior_kind behavior,
                        const struct nk_style_button* style, const struct nk_input* in,
                        const struct nk_user_font* font);
int nk_do_button_image(nk_flags* state, struct nk_command_buffer* out, struct nk_rect bounds,
                       struct nk_image img, enum nk_button_behavior_kind behavior,
                       const struct nk_style_button* style, const struct nk_input* in);
int nk_do_button_text_symbol(nk_flags* state, struct nk_command_buffer* out, struct nk_rect bounds,
                             enum nk_symbol_type symbol, const char* str, int len, nk_flags align,
                             enum nk_button_behavior_kind behavior, const struct nk_style_button* style,
                             const struct nk_user_font* font, const struct nk_input* in);
int nk_do_button_text_image(nk_flags* state, struct nk_command_buffer* out, struct nk_rect bounds,
                            struct nk_image img, const char* str, int len, nk_flags align,
                            enum nk_button_behavior_kind behavior, const struct nk_style_button* style,
                            const struct nk_user_font* font, const struct nk_input* in);

void nk_button_set_behavior(struct nk_context*, enum nk_button_behavior_kind);
int nk_button_push_behavior(struct nk_context*, enum nk_button_behavior_kind);
int nk_button_pop_behavior(struct nk_context*);

int nk_button_text(struct nk_context*, const char* title, int len);
int nk_button_label(struct nk_context*, const char* title);
int nk_button_text_styled(struct nk_context*, const struct nk_style_button*, const char* title, int len);
int nk_button_label_styled(struct nk_context*, const struct nk_style_button*, const char* title);
int nk_button_color(struct nk_context*, struct nk_color);
int nk_button_symbol(struct nk_context*, enum nk_symbol_type);
int nk_button_symbol_styled(struct nk_context*, const struct nk_style_button*, enum nk_symbol_type);
int nk_button_image(struct nk_context*, struct nk_image img);
int nk_button_image_styled(struct nk_context*, const struct nk_style_button*, struct nk_image img);
int nk_button_symbol_text(struct nk_context*, enum nk_symbol_type, const char*, int, nk_flags alignment);
int nk_button_symbol_label(struct nk_context*, enum nk_symbol_type, const char*, nk_flags alignment);
int nk_button_symbol_text_styled(struct nk_context*, const struct nk_style_button*, enum nk_symbol_type,
                                 const char*, int, nk_flags alignment);
int nk_button_symbol_label_styled(struct nk_context*, const struct nk_style_button*, enum nk_symbol_type,
                                  const char*, nk_flags alignment);
int nk_button_image_text(struct nk_context*, struct nk_image img, const char*, int, nk_flags alignment);
int nk_button_image_label(struct nk_context*, struct nk_image img, const char*, nk_flags alignment);
int nk_button_image_text_styled(struct nk_context*, const struct nk_style_button*, struct nk_image img,
                                const char*, int, nk_flags alignment);
int nk_button_image_label_styled(struct nk_context*, const struct nk_style_button*, struct nk_image img,
                                 const char*, nk_flags alignment);

void nk_text_colored(struct nk_context*, const char*, int, nk_flags, struct nk_color);
void nk_text(struct nk_context*, const char*, int, nk_flags);
void nk_label_colored(struct nk_context*, const char*, nk_flags align, struct nk_color);
void nk_label(struct nk_context*, const char*, nk_flags align);
void nk_labelf_colored(struct nk_context*, nk_flags align, struct nk_color, const char*, ...)
    __attribute__((format(printf, 4, 5)));
void nk_labelf(struct nk_context*, nk_flags align, const char*, ...) __attribute__((format(printf, 3, 4)));
void nk_text_wrap_colored(struct nk_context*, const char*, int, struct nk_color);
void nk_text_wrap(struct nk_context*, const char*, int);
void nk_label_colored_wrap(struct nk_context*, const char*, struct nk_color);
void nk_label_wrap(struct nk_context*, const char*);
void nk_labelf_colored_wrap(struct nk_context*, struct nk_color, const char*, ...)
    __attribute__((format(printf, 3, 4)));
void nk_labelf_wrap(struct nk_context*, const char*, ...) __attribute__((format(printf, 2, 3)));
void nk_value_bool(struct nk_context*, const char* prefix, int);
void nk_value_int(struct nk_context*, const char* prefix, int);
void nk_value_uint(struct nk_context*, const char* prefix, unsigned int);
void nk_value_float(struct nk_context*, const char* prefix, float);
void nk_value_color_byte(struct nk_context*, const char* prefix, struct nk_color);
void nk_value_color_float(struct nk_context*, const char* prefix, struct nk_color);
void nk_value_color_hex(struct nk_context*, const char* prefix, struct nk_color);

// Draws the image over the next widget rectangle; tint null is white.
void nk_image_widget(struct nk_context*, struct nk_image, const struct nk_color* tint);

/* ==========================================================================
 *  Functions: sliders and progress
 *
 *  A left press anywhere on the track (or the cursor) drags in whole steps.
 *  The result is 1 when the stored value changed.
 * ========================================================================== */

int nk_slider_float(struct nk_context*, float min, float* val, float max, float step);
float nk_slide_float(struct nk_context*, float min, float val, float max, float step);
int nk_slider_int(struct nk_context*, int min, int* val, int max, int step);
int nk_slide_int(struct nk_context*, int min, int val, int max, int step);
int nk_progress(struct nk_context*, nk_size* cur, nk_size max, int modifyable);
nk_size nk_prog(struct nk_context*, nk_size cur, nk_size max, int modifyable);

/* ==========================================================================
 *  Functions: toggles and selectables
 *
 *  The value lives with the caller. The _text forms take a byte length, the
 *  _label forms a zero-terminated text. Nothing is drawn without the font.
 * ========================================================================== */

enum nk_toggle_type { NK_TOGGLE_CHECK = 0, NK_TOGGLE_OPTION = 1 };

void nk_do_toggle(nk_flags* state, struct nk_command_buffer* out, struct nk_rect r, int* active,
                  const char* str, int len, enum nk_toggle_type type, const struct nk_style_toggle* style,
                  const struct nk_input* in, const struct nk_user_font* font);
int nk_check_text(struct nk_context*, const char*, int, int active);
int nk_check_label(struct nk_context*, const char*, int active);
int nk_checkbox_text(struct nk_context*, const char*, int, int* active);
int nk_checkbox_label(struct nk_context*, const char*, int* active);
unsigned nk_check_flags_text(struct nk_context*, const char*, int, unsigned int flags, unsigned int value);
unsigned nk_check_flags_label(struct nk_context*, const char*, unsigned int flags, unsigned int value);
int nk_checkbox_flags_text(struct nk_context*, const char*, int, unsigned int* flags, unsigned int value);
int nk_checkbox_flags_label(struct nk_context*, const char*, unsigned int* flags, unsigned int value);
int nk_option_text(struct nk_context*, const char*, int, int active);
int nk_option_label(struct nk_context*, const char*, int active);
int nk_radio_text(struct nk_context*, const char*, int, int* active);
int nk_radio_label(struct nk_context*, const char*, int* active);

void nk_draw_selectable(struct nk_command_buffer* out, nk_flags state,
                        const struct nk_style_selectable* style, int active, const struct nk_rect* bounds,
                        const struct nk_rect* icon, const struct nk_image* img, const char* string, int len,
                        nk_flags align, const struct nk_user_font* font);
int nk_selectable_text(struct nk_context*, const char*, int, nk_flags align, int* value);
int nk_selectable_label(struct nk_context*, const char*, nk_flags align, int* value);
int nk_selectable_image_text(struct nk_context*, struct nk_image, const char*, int, nk_flags align,
                             int* value);
int nk_selectable_image_label(struct nk_context*, struct nk_image, const char*, nk_flags align, int* value);
int nk_select_text(struct nk_context*, const char*, int, nk_flags align, int value);
int nk_select_label(struct nk_context*, const char*, nk_flags align, int value);
int nk_select_image_text(struct nk_context*, struct nk_image, const char*, int, nk_flags align, int value);
int nk_select_image_label(struct nk_context*, struct nk_image, const char*, nk_flags align, int value);

/* ==========================================================================
 *  Functions: popups, contextual menus, tooltips, menus
 *
 *  A popup is a second window owned by the window being built; its records
 *  are drawn after the parent's, and while it is open the parent's panels
 *  take no input. Blocking popups stay open until closed by code;
 *  non-blocking ones (contextual menus, menus, combo boxes) close on a
 *  press outside them. Every begin that returned 1 is matched by its end.
 * ========================================================================== */

enum nk_popup_type { NK_POPUP_STATIC = 0, NK_POPUP_DYNAMIC = 1 };

int nk_popup_begin(struct nk_context*, enum nk_popup_type, const char* title, nk_flags flags,
                   struct nk_rect bounds);
void nk_popup_close(struct nk_context*);
void nk_popup_end(struct nk_context*);
int nk_nonblock_begin(struct nk_context*, nk_flags flags, struct nk_rect body, struct nk_rect header,
                      enum nk_panel_type panel_type);

int nk_contextual_begin(struct nk_context*, nk_flags flags, struct nk_vec2 size,
                        struct nk_rect trigger_bounds);
int nk_contextual_item_text(struct nk_context*, const char*, int, nk_flags align);
int nk_contextual_item_label(struct nk_context*, const char*, nk_flags align);
int nk_contextual_item_image_text(struct nk_context*, struct nk_image, const char*, int len, nk_flags align);
int nk_contextual_item_image_label(struct nk_context*, struct nk_image, const char*, nk_flags align);
int nk_contextual_item_symbol_text(struct nk_context*, enum nk_symbol_type, const char*, int, nk_flags align);
int nk_contextual_item_symbol_label(struct nk_context*, enum nk_symbol_type, const char*, nk_flags align);
void nk_contextual_close(struct nk_context*);
void nk_contextual_end(struct nk_context*);

int nk_tooltip_begin(struct nk_context*, float width);
void nk_tooltip_end(struct nk_context*);
void nk_tooltip(struct nk_context*, const char*);
void nk_tooltipf(struct nk_context*, const char*, ...) __attribute__((format(printf, 2, 3)));

void nk_menubar_begin(struct nk_context*);
void nk_menubar_end(struct nk_context*);
int nk_menu_begin_text(struct nk_context*, const char* title, int title_len, nk_flags align,
                       struct nk_vec2 size);
int nk_menu_begin_label(struct nk_context*, const char*, nk_flags align, struct nk_vec2 size);
int nk_menu_begin_image(struct nk_context*, const char* id, struct nk_image, struct nk_vec2 size);
int nk_menu_begin_image_text(struct nk_context*, const char*, int, nk_flags align, struct nk_image,
                             struct nk_vec2 size);
int nk_menu_begin_image_label(struct nk_context*, const char*, nk_flags align, struct nk_image,
                              struct nk_vec2 size);
int nk_menu_begin_symbol(struct nk_context*, const char* id, enum nk_symbol_type, struct nk_vec2 size);
int nk_menu_begin_symbol_text(struct nk_context*, const char*, int, nk_flags align, enum nk_symbol_type,
                              struct nk_vec2 size);
int nk_menu_begin_symbol_label(struct nk_context*, const char*, nk_flags align, enum nk_symbol_type,
                               struct nk_vec2 size);
int nk_menu_item_text(struct nk_context*, const char*, int, nk_flags align);
int nk_menu_item_label(struct nk_context*, const char*, nk_flags alignment);
int nk_menu_item_image_label(struct nk_context*, struct nk_image, const char*, nk_flags alignment);
int nk_menu_item_image_text(struct nk_context*, struct nk_image, const char*, int len, nk_flags alignment);
int nk_menu_item_symbol_text(struct nk_context*, enum nk_symbol_type, const char*, int, nk_flags alignment);
int nk_menu_item_symbol_label(struct nk_context*, enum nk_symbol_type, const char*, nk_flags alignment);
void nk_menu_close(struct nk_context*);
void nk_menu_end(struct nk_context*);

/* ==========================================================================
 *  Functions: tree nodes
 *
 *  A push that returned 1 (the node is open) is matched by one pop. The
 *  hashed forms keep the state in the window's value tables; pass the
 *  source line as seed so equal titles at different places stay apart.
 * ========================================================================== */

enum nk_tree_type { NK_TREE_NODE = 0, NK_TREE_TAB = 1 };

int nk_tree_state_push(struct nk_context*, enum nk_tree_type, const char* title,
                       enum nk_collapse_states* state);
int nk_tree_state_image_push(struct nk_context*, enum nk_tree_type, struct nk_image, const char* title,
                             enum nk_collapse_states* state);
void nk_tree_state_pop(struct nk_context*);
int nk_tree_push_hashed(struct nk_context*, enum nk_tree_type, const char* title,
                        enum nk_collapse_states initial_state, const char* hash, int len, int seed);
int nk_tree_image_push_hashed(struct nk_context*, enum nk_tree_type, struct nk_image, const char* title,
                              enum nk_collapse_states initial_state, const char* hash, int len, int seed);
void nk_tree_pop(struct nk_context*);

/* ==========================================================================
 *  Functions: colour picker and chart
 * ========================================================================== */

enum nk_color_format { NK_RGB = 0, NK_RGBA = 1 };
enum nk_chart_event { NK_CHART_HOVERING = 0x01, NK_CHART_CLICKED = 0x02 };

int nk_color_pick(struct nk_context*, struct nk_colorf* color, enum nk_color_format fmt);
struct nk_colorf nk_color_picker(struct nk_context*, struct nk_colorf color, enum nk_color_format fmt);

int nk_chart_begin(struct nk_context*, enum nk_chart_type, int num, float min, float max);
int nk_chart_begin_colored(struct nk_context*, enum nk_chart_type, struct nk_color, struct nk_color active,
                           int num, float min, float max);
void nk_chart_add_slot(struct nk_context*, enum nk_chart_type, int count, float min_value, float max_value);
void nk_chart_add_slot_colored(struct nk_context*, enum nk_chart_type, struct nk_color,
                               struct nk_color active, int count, float min_value, float max_value);
nk_flags nk_chart_push(struct nk_context*, float value);
nk_flags nk_chart_push_slot(struct nk_context*, float value, int slot);
void nk_chart_end(struct nk_context*);
void nk_plot(struct nk_context*, enum nk_chart_type, const float* values, int count, int offset);
void nk_plot_function(struct nk_context*, enum nk_chart_type, void* userdata,
                      float (*value_getter)(void* user, int index), int count, int offset);

/* ==========================================================================
 *  Functions: combo boxes
 *
 *  A combo is told apart by its position among the window's combos in the
 *  frame. The ready-made forms show items[selected] in the header; the
 *  selected index must lie within the items.
 * ========================================================================== */

int nk_combo_begin_text(struct nk_context*, const char* selected, int, struct nk_vec2 size);
int nk_combo_begin_label(struct nk_context*, const char* selected, struct nk_vec2 size);
int nk_combo_begin_color(struct nk_context*, struct nk_color color, struct nk_vec2 size);
int nk_combo_begin_symbol(struct nk_context*, enum nk_symbol_type, struct nk_vec2 size);
int nk_combo_begin_symbol_label(struct nk_context*, const char* selected, enum nk_symbol_type,
                                struct nk_vec2 size);
int nk_combo_begin_symbol_text(struct nk_context*, const char* selected, int, enum nk_symbol_type,
                               struct nk_vec2 size);
int nk_combo_begin_image(struct nk_context*, struct nk_image img, struct nk_vec2 size);
int nk_combo_begin_image_label(struct nk_context*, const char* selected, struct nk_image,
                               struct nk_vec2 size);
int nk_combo_begin_image_text(struct nk_context*, const char* selected, int, struct nk_image,
                              struct nk_vec2 size);
int nk_combo_item_label(struct nk_context*, const char*, nk_flags alignment);
int nk_combo_item_text(struct nk_context*, const char*, int, nk_flags alignment);
int nk_combo_item_image_label(struct nk_context*, struct nk_image, const char*, nk_flags alignment);
int nk_combo_item_image_text(struct nk_context*, struct nk_image, const char*, int, nk_flags alignment);
int nk_combo_item_symbol_label(struct nk_context*, enum nk_symbol_type, const char*, nk_flags alignment);
int nk_combo_item_symbol_text(struct nk_context*, enum nk_symbol_type, const char*, int, nk_flags alignment);
void nk_combo_close(struct nk_context*);
void nk_combo_end(struct nk_context*);

int nk_combo(struct nk_context*, const char** items, int count, int selected, int item_height,
             struct nk_vec2 size);
int nk_combo_separator(struct nk_context*, const char* items_separated_by_separator, int separator,
                       int selected, int count, int item_height, struct nk_vec2 size);
int nk_combo_string(struct nk_context*, const char* items_separated_by_zeros, int selected, int count,
                    int item_height, struct nk_vec2 size);
int nk_combo_callback(struct nk_context*, void (*item_getter)(void*, int, const char**), void* userdata,
                      int selected, int count, int item_height, struct nk_vec2 size);
void nk_combobox(struct nk_context*, const char** items, int count, int* selected, int item_height,
                 struct nk_vec2 size);
void nk_combobox_string(struct nk_context*, const char* items_separated_by_zeros, int* selected, int count,
                        int item_height, struct nk_vec2 size);
void nk_combobox_separator(struct nk_context*, const char* items_separated_by_separator, int separator,
                           int* selected, int count, int item_height, struct nk_vec2 size);
void nk_combobox_callback(struct nk_context*, void (*item_getter)(void*, int, const char**), void*,
                          int* selected, int count, int item_height, struct nk_vec2 size);

/* ==========================================================================
 *  Functions: text editor
 *
 *  Positions count glyphs, not bytes. The history holds 99 records and 999
 *  glyphs; every reset drops it.
 * ========================================================================== */

struct nk_text_edit_row {
  float x0, x1;
  float baseline_y_delta;
  float ymin, ymax;
  int num_chars;
};

// Where a glyph lies: its x within the row, the row's first glyph and glyph
// count, and the previous row's first glyph.
struct nk_text_find {
  float x, y;
  float height;
  int first_char;
  int length;
  int prev_first;
};

void nk_textedit_init_default(struct nk_text_edit*);
void nk_textedit_init(struct nk_text_edit*, const struct nk_allocator*, nk_size size);
void nk_textedit_init_fixed(struct nk_text_edit*, void* memory, nk_size size);
void nk_textedit_free(struct nk_text_edit*);
void nk_textedit_clear_state(struct nk_text_edit*, enum nk_text_edit_type, nk_plugin_filter);
void nk_textedit_text(struct nk_text_edit*, const char*, int total_len);
void nk_textedit_delete(struct nk_text_edit*, int where, int len);
void nk_textedit_delete_selection(struct nk_text_edit*);
void nk_textedit_select_all(struct nk_text_edit*);
int nk_textedit_cut(struct nk_text_edit*);
int nk_textedit_paste(struct nk_text_edit*, char const*, int len);
void nk_textedit_undo(struct nk_text_edit*);
void nk_textedit_redo(struct nk_text_edit*);
nk_rune* nk_textedit_createundo(struct nk_text_undo_state*, int where, int insert_len, int delete_len);

void nk_textedit_key(struct nk_text_edit*, enum nk_keys key, int shift_mod, const struct nk_user_font*,
                     float row_height);
void nk_textedit_click(struct nk_text_edit*, float x, float y, const struct nk_user_font*, float row_height);
void nk_textedit_drag(struct nk_text_edit*, float x, float y, const struct nk_user_font*, float row_height);
int nk_textedit_locate_coord(struct nk_text_edit*, float x, float y, const struct nk_user_font*,
                             float row_height);
void nk_textedit_find_charpos(struct nk_text_find*, struct nk_text_edit*, int n, int single_line,
                              const struct nk_user_font*, float row_height);
// Size of the text up to its end or its first line feed.
struct nk_vec2 nk_text_calculate_text_bounds(const struct nk_user_font*, const char* begin, int byte_len,
                                             float row_height, const char** remaining,
                                             struct nk_vec2* out_offset, int* glyphs);

/* ==========================================================================
 *  Functions: edit widget and filters
 *
 *  The focus belongs to the n-th edit widget drawn in a window (by
 *  position); a left press inside gives it, a left press outside takes it.
 * ========================================================================== */

enum nk_edit_flags {
  NK_EDIT_DEFAULT = 0,
  NK_EDIT_READ_ONLY = 1 << 0,
  NK_EDIT_AUTO_SELECT = 1 << 1,
  NK_EDIT_SIG_ENTER = 1 << 2,
  NK_EDIT_ALLOW_TAB = 1 << 3,
  NK_EDIT_NO_CURSOR = 1 << 4,
  NK_EDIT_SELECTABLE = 1 << 5,
  NK_EDIT_CLIPBOARD = 1 << 6,
  NK_EDIT_CTRL_ENTER_NEWLINE = 1 << 7,
  NK_EDIT_NO_HORIZONTAL_SCROLL = 1 << 8,
  NK_EDIT_ALWAYS_INSERT_MODE = 1 << 9,
  NK_EDIT_MULTILINE = 1 << 10,
  NK_EDIT_GOTO_END_ON_ACTIVATE = 1 << 11,
};
enum nk_edit_types {
  NK_EDIT_SIMPLE = NK_EDIT_ALWAYS_INSERT_MODE,
  NK_EDIT_FIELD = NK_EDIT_SIMPLE | NK_EDIT_SELECTABLE | NK_EDIT_CLIPBOARD,
  NK_EDIT_BOX = NK_EDIT_ALWAYS_INSERT_MODE | NK_EDIT_SELECTABLE | NK_EDIT_MULTILINE | NK_EDIT_ALLOW_TAB |
                NK_EDIT_CLIPBOARD,
  NK_EDIT_EDITOR = NK_EDIT_SELECTABLE | NK_EDIT_MULTILINE | NK_EDIT_ALLOW_TAB | NK_EDIT_CLIPBOARD,
};
enum nk_edit_events {
  NK_EDIT_ACTIVE = 1 << 0,
  NK_EDIT_INACTIVE = 1 << 1,
  NK_EDIT_ACTIVATED = 1 << 2,
  NK_EDIT_DEACTIVATED = 1 << 3,
  NK_EDIT_COMMITED = 1 << 4,
};

int nk_filter_default(const struct nk_text_edit*, nk_rune unicode);
int nk_filter_ascii(const struct nk_text_edit*, nk_rune unicode);
int nk_filter_float(const struct nk_text_edit*, nk_rune unicode);
int nk_filter_decimal(const struct nk_text_edit*, nk_rune unicode);
int nk_filter_hex(const struct nk_text_edit*, nk_rune unicode);
int nk_filter_oct(const struct nk_text_edit*, nk_rune unicode);
int nk_filter_binary(const struct nk_text_edit*, nk_rune unicode);

nk_flags nk_do_edit(nk_flags* state, struct nk_command_buffer* out, struct nk_rect bounds, nk_flags flags,
                    nk_plugin_filter filter, struct nk_text_edit* edit, const struct nk_style_edit* style,
                    struct nk_input* in, const struct nk_user_font* font);
void nk_edit_draw_text(struct nk_command_buffer* out, const struct nk_style_edit* style, float pos_x,
                       float pos_y, float x_offset, const char* text, int byte_len, float row_height,
                       const struct nk_user_font* font, struct nk_color background,
                       struct nk_color foreground, int is_selected);
nk_flags nk_edit_string(struct nk_context*, nk_flags, char* buffer, int* len, int max, nk_plugin_filter);
nk_flags nk_edit_string_zero_terminated(struct nk_context*, nk_flags, char* buffer, int max,
                                        nk_plugin_filter);
nk_flags nk_edit_buffer(struct nk_context*, nk_flags, struct nk_text_edit*, nk_plugin_filter);
void nk_edit_focus(struct nk_context*, nk_flags flags);
void nk_edit_unfocus(struct nk_context*);

/* ==========================================================================
 *  Functions: property widget
 *
 *  A name beginning with "#" is shown without it and told apart by its
 *  position in the window; other names with equal text share one state.
 * ========================================================================== */

enum nk_property_status { NK_PROPERTY_DEFAULT = 0, NK_PROPERTY_EDIT = 1, NK_PROPERTY_DRAG = 2 };
enum nk_property_filter { NK_FILTER_INT = 0, NK_FILTER_FLOAT = 1 };
enum nk_property_kind { NK_PROPERTY_INT = 0, NK_PROPERTY_FLOAT = 1, NK_PROPERTY_DOUBLE = 2 };
enum { NK_MAX_FLOAT_PRECISION = 2 };

union nk_property {
  int i;
  float f;
  double d;
};
struct nk_property_variant {
  enum nk_property_kind kind;
  union nk_property value;
  union nk_property min_value;
  union nk_property max_value;
  union nk_property step;
};

void nk_property(struct nk_context*, const char* name, struct nk_property_variant* variant,
                 float inc_per_pixel, const enum nk_property_filter filter);
void nk_property_int(struct nk_context*, const char* name, int min, int* val, int max, int step,
                     float inc_per_pixel);
void nk_property_float(struct nk_context*, const char* name, float min, float* val, float max, float step,
                       float inc_per_pixel);
void nk_property_double(struct nk_context*, const char* name, double min, double* val, double max,
                        double step, float inc_per_pixel);
int nk_propertyi(struct nk_context*, const char* name, int min, int val, int max, int step,
                 float inc_per_pixel);
float nk_propertyf(struct nk_context*, const char* name, float min, float val, float max, float step,
                   float inc_per_pixel);
double nk_propertyd(struct nk_context*, const char* name, double min, double val, double max, double step,
                    float inc_per_pixel);
// Number to text: at most 14 integer digits before the exponent form; out
// needs room for 64 bytes.
char* nk_dtoa(char* s, double n);

/* ==========================================================================
 *  Font atlas
 *
 *  Bakes TrueType fonts (from memory, a file, or the compressed and
 *  text-encoded form) into one alpha texture and answers text widths and
 *  glyph queries through each font's nk_user_font. Use: init, begin, add
 *  fonts, bake (upload the pixels), end (hand over the texture), and at
 *  last clear. A bake with no font added uses the built-in default font.
 * ========================================================================== */

enum nk_font_coord_type { NK_COORD_UV = 0, NK_COORD_PIXEL = 1 };
enum nk_font_atlas_format { NK_FONT_ATLAS_ALPHA8 = 0, NK_FONT_ATLAS_RGBA32 = 1 };

struct nk_baked_font {
  float height;  // pixel height asked for
  float ascent, descent;
  nk_rune glyph_offset;  // first glyph of the font in the atlas's table
  nk_rune glyph_count;
  const nk_rune* ranges;
};

struct nk_font;
struct nk_font_config {
  struct nk_font_config* next;
  void* ttf_blob;
  nk_size ttf_size;
  unsigned char ttf_data_owned_by_atlas;
  unsigned char merge_mode;  // add the glyphs to the previous font
  unsigned char pixel_snap;
  unsigned char oversample_v, oversample_h;
  unsigned char padding[3];
  float size;  // pixel height
  enum nk_font_coord_type coord_type;
  struct nk_vec2 spacing;
  const nk_rune* range;  // inclusive pairs, 0-terminated
  struct nk_baked_font* font;
  nk_rune fallback_glyph;
  struct nk_font_config* n;
  struct nk_font_config* p;
};

struct nk_font_glyph {
  nk_rune codepoint;
  float xadvance;
  float x0, y0, x1, y1, w, h;
  float u0, v0, u1, v1;
};

struct nk_font {
  struct nk_font* next;
  struct nk_user_font handle;
  struct nk_baked_font info;
  float scale;
  struct nk_font_glyph* glyphs;
  const struct nk_font_glyph* fallback;
  nk_rune fallback_codepoint;
  union nk_handle texture;
  struct nk_font_config* config;
};

struct nk_font_atlas {
  void* pixel;
  int tex_width;
  int tex_height;
  struct nk_allocator permanent;
  struct nk_allocator temporary;
  struct nk_recti custom;
  struct nk_cursor cursors[NK_CURSOR_COUNT];
  int glyph_count;
  struct nk_font_glyph* glyphs;
  struct nk_font* default_font;
  struct nk_font* fonts;
  struct nk_font_config* config;
  int font_num;
};

const nk_rune* nk_font_default_glyph_ranges(void);
const nk_rune* nk_font_chinese_glyph_ranges(void);
const nk_rune* nk_font_cyrillic_glyph_ranges(void);
const nk_rune* nk_font_korean_glyph_ranges(void);

struct nk_font_config nk_font_config(float pixel_height);
void nk_font_atlas_init_default(struct nk_font_atlas*);
void nk_font_atlas_init(struct nk_font_atlas*, const struct nk_allocator*);
void nk_font_atlas_init_custom(struct nk_font_atlas*, const struct nk_allocator* persistent,
                               const struct nk_allocator* transient);
void nk_font_atlas_begin(struct nk_font_atlas*);
struct nk_font* nk_font_atlas_add(struct nk_font_atlas*, const struct nk_font_config*);
struct nk_font* nk_font_atlas_add_default(struct nk_font_atlas*, float height, const struct nk_font_config*);
struct nk_font* nk_font_atlas_add_from_memory(struct nk_font_atlas*, void* memory, nk_size size, float height,
                                              const struct nk_font_config* config);
struct nk_font* nk_font_atlas_add_from_file(struct nk_font_atlas*, const char* file_path, float height,
                                            const struct nk_font_config*);
struct nk_font* nk_font_atlas_add_compressed(struct nk_font_atlas*, void* memory, nk_size size, float height,
                                             const struct nk_font_config*);
struct nk_font* nk_font_atlas_add_compressed_base85(struct nk_font_atlas*, const char* data, float height,
                                                    const struct nk_font_config* config);
// The pixels of the baked atlas (owned by it until nk_font_atlas_end).
const void* nk_font_atlas_bake(struct nk_font_atlas*, int* width, int* height, enum nk_font_atlas_format);
void nk_font_atlas_end(struct nk_font_atlas*, union nk_handle tex, struct nk_draw_null_texture*);
void nk_font_atlas_cleanup(struct nk_font_atlas* atlas);
void nk_font_atlas_clear(struct nk_font_atlas*);

const struct nk_font_glyph* nk_font_find_glyph(struct nk_font*, nk_rune unicode);
float nk_font_text_width(union nk_handle handle, float height, const char* text, int len);
void nk_font_query_font_glyph(union nk_handle handle, float height, struct nk_user_font_glyph* glyph,
                              nk_rune codepoint, nk_rune next_codepoint);

// The compressed form: the header bytes 0x57 0xBC 0 0, four zero bytes and
// the output size (32-bit big-endian), then tokens. Bytes written, or 0 for
// a damaged or oversized input.
nk_size nk_decompress_length(const unsigned char* input, nk_size input_size);
nk_size nk_decompress(unsigned char* output, nk_size output_size, const unsigned char* input,
                      nk_size input_size);
// Base85-style text into 4-byte words (little-endian); bytes written.
nk_size nk_decode_85(unsigned char* dst, nk_size dst_size, const char* src);

/* ==========================================================================
 *  Layouts callers rely on
 * ========================================================================== */

static_assert(sizeof(union nk_handle) == 8, "nk_handle is 8 bytes");
static_assert(sizeof(struct nk_color) == 4, "nk_color is 4 bytes r, g, b, a");
static_assert(sizeof(struct nk_image) == 32, "nk_image is 32 bytes");
static_assert(offsetof(struct nk_image, w) == 8 && offsetof(struct nk_image, region) == 16,
              "nk_image: handle, w, h, region");
static_assert(sizeof(struct nk_command) == 16, "command header is 16 bytes");
static_assert(offsetof(struct nk_command, next) == 8, "command header: type, next");
static_assert(sizeof(struct nk_sdl_vertex) == 20, "renderer vertex is 20 bytes");
static_assert(offsetof(struct nk_sdl_vertex, uv) == 8 && offsetof(struct nk_sdl_vertex, col) == 16,
              "renderer vertex: position, uv, colour");
static_assert(sizeof(struct nk_draw_command) == 32, "draw command: count, clip, texture");
static_assert(sizeof(struct nk_command_scissor) == 24, "scissor record");
static_assert(sizeof(struct nk_command_line) == 32, "line record");
static_assert(sizeof(struct nk_command_curve) == 40, "curve record");
static_assert(sizeof(struct nk_command_rect) == 32, "rect record");
static_assert(sizeof(struct nk_command_rect_filled) == 32, "filled rect record");
static_assert(sizeof(struct nk_command_rect_multi_color) == 40, "multi-colour rect record");
static_assert(sizeof(struct nk_command_circle) == 32, "circle record");
static_assert(sizeof(struct nk_command_circle_filled) == 32, "filled circle record");
static_assert(sizeof(struct nk_command_arc) == 40, "arc record");
static_assert(sizeof(struct nk_command_arc_filled) == 40, "filled arc record");
static_assert(sizeof(struct nk_command_triangle) == 40, "triangle record");
static_assert(sizeof(struct nk_command_triangle_filled) == 32, "filled triangle record");
static_assert(offsetof(struct nk_command_polygon, points) == 24, "polygon record");
static_assert(offsetof(struct nk_command_polygon_filled, points) == 22, "filled polygon record");
static_assert(offsetof(struct nk_command_polyline, points) == 24, "polyline record");
static_assert(offsetof(struct nk_command_text, string) == 48, "text record");
static_assert(sizeof(struct nk_command_image) == 72, "image record");
static_assert(sizeof(struct nk_command_quad) == 144, "quad record");
static_assert(sizeof(struct nk_command_custom) == 40, "custom record");
static_assert(sizeof(struct nk_command_buffer) == 64, "command buffer");
static_assert(sizeof(struct nk_table) == 496, "a value table fills one page element");
static_assert(sizeof(struct nk_page_element) == 512, "page element is 512 bytes");
static_assert(sizeof(struct nk_page) == 528, "page head with one element");
static_assert(sizeof(struct nk_font_config) == 88, "a font configuration is 88 bytes");
static_assert(sizeof(struct nk_font_glyph) == 48, "a font glyph is 48 bytes");
static_assert(sizeof(struct nk_style_item) == 40, "style item: type, image or colour");
static_assert(sizeof(struct nk_window) <= 496, "a window fits one page element");
static_assert(sizeof(struct nk_panel) <= 496, "a panel fits one page element");
