// The edge-value harness: every public function of the GUI library that
// takes a number (an integer of any width, a size, a float, an enum, a
// struct of numbers by value, a reference to a number), called with each
// such parameter in turn at the ends of its type (0, 1, -1, the largest and
// the smallest value, for floats NaN, the infinities and 1e30, for enums the
// last declared value and the top of the type's range) on a context in a
// normal state. Each row runs in a child process, each call under a time
// limit and a budget of processor time, so a call that hangs, dies or is
// slow at one value fails the run and names itself.
//
// What each call did is told apart by comparing what it left behind (its
// results, the drawing records and their conversion, the window, panel and
// input state, the objects it worked on) with what a call left that was
// given nothing to work on (refused), and with what an in-range value left
// (clamped to that value); anything else used the value as given. A table
// says which of these each call does, and the calls are checked against it.
//
// The texts and bytes of the string, buffer, editor and UTF-8 calls, and
// the matcher's patterns, have classes of their own (below).
#pragma once

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <type_traits>
#include <vector>

#include "bounded_call.h"
#include "gui/nk.h"

namespace edge_harness {

// What one call of a row may take, in processor time, at any value: far
// above what any call takes (a few ms, instrumented), far below a call
// that works through its values quadratically or worse.
constexpr double kCallBudgetMs = 250;

// The parameter types the harness has value classes for. The composites
// (structs of numbers passed by value) are their fields, each in turn; a
// reference to a number is that number.
enum Kind {
  kNone,
  kInt,     // int, signed int, int32_t
  kUint,    // unsigned int, uint32_t and the library's 32-bit typedefs
  kSize,    // uint64_t (nk_size), unsigned long
  kFloat,
  kDouble,
  kChar,
  kI8,      // signed char, int8_t
  kU8,      // unsigned char, uint8_t (nk_byte)
  kI16,     // int16_t (nk_short)
  kU16,     // uint16_t (nk_ushort)
  kI64,     // int64_t, long, long long
  kEnum,    // any enum: the classes hold its declared range and past it
  kRect,    // nk_rect: four floats
  kVec2,    // nk_vec2: two floats
  kColorf,  // nk_colorf: four floats
  kColor,   // nk_color: four bytes
  kVec2i,   // nk_vec2i: two int16
  kRecti,   // nk_recti: four int16
  kUnsupported,
  kKindCount
};

inline const char* kind_name(Kind k) {
  static const char* names[] = {"-",    "int",   "unsigned", "size",  "float",  "double", "char",
                                "int8", "uint8", "int16",    "uint16", "int64", "enum",   "rect",
                                "vec2", "colorf", "color",   "vec2i", "recti",  "unsupported"};
  return names[k];
}
inline int field_count(Kind k) {
  switch (k) {
    case kRect:
    case kColorf:
    case kColor:
    case kRecti: return 4;
    case kVec2:
    case kVec2i: return 2;
    default: return 1;
  }
}
inline const char* field_name(Kind k, int f) {
  static const char* rect[] = {"x", "y", "w", "h"};
  static const char* col[] = {"r", "g", "b", "a"};
  switch (k) {
    case kRect:
    case kRecti:
    case kVec2:
    case kVec2i: return rect[f];
    case kColorf:
    case kColor: return col[f];
    default: return "";
  }
}
// The kind a leaf (one field) of the parameter has.
inline Kind leaf_kind(Kind k) {
  switch (k) {
    case kRect:
    case kVec2:
    case kColorf: return kFloat;
    case kColor: return kU8;
    case kVec2i:
    case kRecti: return kI16;
    default: return k;
  }
}

template <typename T>
constexpr Kind kind_of() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, int>)
    return kInt;
  else if constexpr (std::is_same_v<U, unsigned int>)
    return kUint;
  else if constexpr (std::is_same_v<U, unsigned long> || std::is_same_v<U, unsigned long long>)
    return kSize;
  else if constexpr (std::is_same_v<U, float>)
    return kFloat;
  else if constexpr (std::is_same_v<U, double>)
    return kDouble;
  else if constexpr (std::is_same_v<U, char>)
    return kChar;
  else if constexpr (std::is_same_v<U, signed char>)
    return kI8;
  else if constexpr (std::is_same_v<U, unsigned char>)
    return kU8;
  else if constexpr (std::is_same_v<U, short>)
    return kI16;
  else if constexpr (std::is_same_v<U, unsigned short>)
    return kU16;
  else if constexpr (std::is_same_v<U, long> || std::is_same_v<U, long long>)
    return kI64;
  else if constexpr (std::is_enum_v<U>)
    return kEnum;
  else if constexpr (std::is_same_v<U, struct nk_rect>)
    return kRect;
  else if constexpr (std::is_same_v<U, struct nk_vec2>)
    return kVec2;
  else if constexpr (std::is_same_v<U, struct nk_colorf>)
    return kColorf;
  else if constexpr (std::is_same_v<U, struct nk_color>)
    return kColor;
  else if constexpr (std::is_same_v<U, struct nk_vec2i>)
    return kVec2i;
  else if constexpr (std::is_same_v<U, struct nk_recti>)
    return kRecti;
  else if constexpr (std::is_arithmetic_v<U>)
    return kUnsupported;
  else
    return kNone;
}

// The numeric parameters of a function, from its declaration.
template <typename R, typename... P>
std::vector<Kind> signature_of(R (*)(P...)) {
  std::vector<Kind> all = {kind_of<P>()...}, out;
  for (Kind k : all)
    if (k != kNone) out.push_back(k);
  return out;
}
template <typename R, typename... P>
std::vector<Kind> signature_of(R (*)(P..., ...)) {
  std::vector<Kind> all = {kind_of<P>()...}, out;
  for (Kind k : all)
    if (k != kNone) out.push_back(k);
  return out;
}

// Value classes, in the table's column order. An enum has 0, 1, "last", its
// largest declared value, and "past", the largest value of its type's range
// (the smallest run of bits holding every declared value) when that lies
// past the last; the values outside that range (-1 and the int range's ends
// for these enums, all of them without negative values) cannot be formed in
// the enum's type without undefined behaviour, so a caller never has them.
enum Cls { kZero, kOne, kMinusOne, kMax, kMin, kNaN, kInf, kNegInf, k1e30, kLast, kPast, kClsCount };
inline const char* cls_name(int c) {
  static const char* names[] = {"0", "1", "-1", "max", "min", "NaN", "inf", "-inf", "1e30", "last", "past"};
  return names[c];
}

// One scalar value of any kind.
struct Leaf {
  long long i = 0;
  unsigned long long u = 0;
  double d = 0;
};
inline Leaf leaf_int(long long v) {
  Leaf l;
  l.i = v;
  return l;
}
inline Leaf leaf_uint(unsigned long long v) {
  Leaf l;
  l.u = v;
  return l;
}
inline Leaf leaf_real(double v) {
  Leaf l;
  l.d = v;
  return l;
}
inline bool leaf_signed(Kind leaf) {
  return leaf == kInt || leaf == kChar || leaf == kI8 || leaf == kI16 || leaf == kI64 || leaf == kEnum;
}
inline bool leaf_unsigned(Kind leaf) {
  return leaf == kUint || leaf == kSize || leaf == kU8 || leaf == kU16;
}

// The classes a leaf kind has. Unsigned kinds have no separate -1 and
// minimum: -1 is the largest value, the minimum 0.
inline long long enum_range_top(long long last) {
  long long top = 1;
  while (top < last) top = top * 2 + 1;
  return top;
}
inline bool has_class(Kind leaf, int c) {
  if (leaf == kEnum) return c == kZero || c == kOne || c == kLast || c == kPast;
  if (leaf_signed(leaf)) return c <= kMin;
  if (leaf_unsigned(leaf)) return c == kZero || c == kOne || c == kMax;
  if (leaf == kFloat || leaf == kDouble) return c <= k1e30;
  return false;
}
inline std::string leaf_text(Kind leaf, const Leaf& l) {
  char b[64];
  if (leaf_signed(leaf))
    snprintf(b, sizeof b, "%lld", l.i);
  else if (leaf_unsigned(leaf))
    snprintf(b, sizeof b, "%llu", l.u);
  else
    snprintf(b, sizeof b, "%g", l.d);
  return b;
}

// A parameter of a row: its name, kind and in-range value (its fields for a
// composite), the classes left out because the contract forbids them (with
// the reason), and values an edge value may be clamped to beside 0 and 1.
struct Param {
  std::string name;
  Kind kind = kNone;
  std::vector<Leaf> def;
  std::map<int, std::string> excluded;
  bool deref = false;  // the value behind a pointer: not part of the signature
  std::vector<Leaf> bounds;
  long long enum_last = 0;  // an enum's largest declared value

  Param no(int c, const std::string& why) const {
    Param p = *this;
    p.excluded[c] = why;
    return p;
  }
  Param behind_pointer() const {
    Param p = *this;
    p.deref = true;
    return p;
  }
  Param bound(double v) const {
    Param p = *this;
    Leaf l;
    l.i = (long long)v;
    l.u = (unsigned long long)(v < 0 ? 0 : v);
    l.d = v;
    p.bounds.push_back(l);
    return p;
  }
};

// The value of a class for a leaf of a parameter.
inline Leaf class_value(const Param& p, Kind leaf, int c) {
  const double inf = INFINITY;
  switch (leaf) {
    case kInt: {
      const long long v[] = {0, 1, -1, INT_MAX, INT_MIN};
      return leaf_int(v[c]);
    }
    case kEnum: {
      if (c == kLast) return leaf_int(p.enum_last);
      if (c == kPast) return leaf_int(enum_range_top(p.enum_last));
      const long long v[] = {0, 1, -1, INT_MAX, INT_MIN};
      return leaf_int(v[c]);
    }
    case kChar: {
      const long long v[] = {0, 1, -1, CHAR_MAX, CHAR_MIN};
      return leaf_int(v[c]);
    }
    case kI8: {
      const long long v[] = {0, 1, -1, INT8_MAX, INT8_MIN};
      return leaf_int(v[c]);
    }
    case kI16: {
      const long long v[] = {0, 1, -1, INT16_MAX, INT16_MIN};
      return leaf_int(v[c]);
    }
    case kI64: {
      const long long v[] = {0, 1, -1, LLONG_MAX, LLONG_MIN};
      return leaf_int(v[c]);
    }
    case kU8: return leaf_uint(c == kZero ? 0 : c == kOne ? 1 : UINT8_MAX);
    case kU16: return leaf_uint(c == kZero ? 0 : c == kOne ? 1 : UINT16_MAX);
    case kUint: return leaf_uint(c == kZero ? 0 : c == kOne ? 1 : UINT_MAX);
    case kSize: return leaf_uint(c == kZero ? 0 : c == kOne ? 1 : (unsigned long long)(nk_size)-1);
    case kFloat: {
      const double v[] = {0, 1, -1, FLT_MAX, -FLT_MAX, NAN, inf, -inf, 1e30};
      return leaf_real(v[c]);
    }
    case kDouble: {
      const double v[] = {0, 1, -1, DBL_MAX, -DBL_MAX, NAN, inf, -inf, 1e30};
      return leaf_real(v[c]);
    }
    default: return Leaf();
  }
}

inline Param I(const char* name, long long v) { return Param{name, kInt, {leaf_int(v)}, {}, false, {}}; }
inline Param U(const char* name, unsigned long long v) {
  return Param{name, kUint, {leaf_uint(v)}, {}, false, {}};
}
inline Param Z(const char* name, unsigned long long v) {
  return Param{name, kSize, {leaf_uint(v)}, {}, false, {}};
}
inline Param F(const char* name, double v) { return Param{name, kFloat, {leaf_real(v)}, {}, false, {}}; }
inline Param D(const char* name, double v) { return Param{name, kDouble, {leaf_real(v)}, {}, false, {}}; }
inline Param C(const char* name, char v) { return Param{name, kChar, {leaf_int(v)}, {}, false, {}}; }
inline Param R(const char* name, float x, float y, float w, float h) {
  return Param{name, kRect, {leaf_real(x), leaf_real(y), leaf_real(w), leaf_real(h)}, {}, false, {}};
}
inline Param V(const char* name, float x, float y) {
  return Param{name, kVec2, {leaf_real(x), leaf_real(y)}, {}, false, {}};
}
inline Param CF(const char* name, float r, float g, float b, float a) {
  return Param{name, kColorf, {leaf_real(r), leaf_real(g), leaf_real(b), leaf_real(a)}, {}, false, {}};
}
// An enum parameter: its in-range value and its largest declared value.
inline Param E(const char* name, long long v, long long last) {
  Param p{name, kEnum, {leaf_int(v)}, {}, false, {}};
  p.enum_last = last;
  return p;
}
inline Param COL(const char* name, struct nk_color c) {
  return Param{name, kColor, {leaf_uint(c.r), leaf_uint(c.g), leaf_uint(c.b), leaf_uint(c.a)}, {}, false, {}};
}
inline Param V2I(const char* name, short x, short y) {
  return Param{name, kVec2i, {leaf_int(x), leaf_int(y)}, {}, false, {}};
}

// The arguments of one call: every parameter's leaves, read by parameter
// index in the types the function takes.
struct Args {
  std::vector<std::vector<Leaf>> p;
  int varied = -1;  // the parameter at an edge value, -1 for none
  int i(int k) const { return (int)p[k][0].i; }
  unsigned u(int k) const { return (unsigned)p[k][0].u; }
  nk_size z(int k) const { return (nk_size)p[k][0].u; }
  float f(int k) const { return (float)p[k][0].d; }
  double d(int k) const { return p[k][0].d; }
  char c(int k) const { return (char)p[k][0].i; }
  template <typename T>
  T e(int k) const {
    return (T)p[k][0].i;
  }
  // An enum the call runs through: each value in turn while the parameter
  // holds its in-range value, the edge value when it is varied.
  template <typename T>
  T pick(int k, int each) const {
    return (T)(varied == k ? p[k][0].i : each);
  }
  struct nk_rect rect(int k) const {
    struct nk_rect r = {(float)p[k][0].d, (float)p[k][1].d, (float)p[k][2].d, (float)p[k][3].d};
    return r;
  }
  struct nk_vec2 vec(int k) const {
    struct nk_vec2 v = {(float)p[k][0].d, (float)p[k][1].d};
    return v;
  }
  struct nk_colorf colf(int k) const {
    struct nk_colorf c = {(float)p[k][0].d, (float)p[k][1].d, (float)p[k][2].d, (float)p[k][3].d};
    return c;
  }
  struct nk_color col(int k) const {
    struct nk_color c = {(nk_byte)p[k][0].u, (nk_byte)p[k][1].u, (nk_byte)p[k][2].u, (nk_byte)p[k][3].u};
    return c;
  }
  struct nk_vec2i v2i(int k) const {
    struct nk_vec2i v = {(nk_short)p[k][0].i, (nk_short)p[k][1].i};
    return v;
  }
};

// What a row's call needs around it.
enum Fixture {
  kPure,     // nothing: the function works on its arguments alone
  kObject,   // an object of the harness (draw list, buffer, string, editor, atlas), no context
  kContext,  // a context between frames (after the input phase)
  kInput,    // inside the input phase; a window of widgets reads the input after it
  kFrame,    // a window begun, with a row of two columns laid out
};

// The state one call runs in. The subject accessors give the call what it
// works on, and null in the refusal probe; the objects exist either way, so
// that what they hold is compared in both.
struct Harness {
  bool probe = false;
  nk_context* live = nullptr;  // the fixture's context (none for kPure)
  std::string out;             // what the call gave back, in text

  nk_context* ctx() { return probe ? nullptr : live; }
  nk_command_buffer* canvas();  // the current window's command buffer
  nk_input* in() { return probe || !live ? nullptr : &live->input; }
  nk_window* win();  // the current window
  nk_draw_list* list();
  nk_buffer* buf();
  nk_str* str();
  nk_text_edit* edit();
  nk_font_atlas* atlas();
  nk_font* baked();                   // a font baked once per process, for queries
  static const nk_user_font* font();  // never null: not a subject

  // The objects themselves, for setting a call up.
  nk_draw_list* list_live();
  nk_text_edit* edit_live();

  void put(long long v);
  void put(double v);
  void put_ptr(const void* p) { out += p ? "p " : "0 "; }
  void put_vec(struct nk_vec2 v);
  void put_rect(struct nk_rect r);
  void put_bytes(const void* p, size_t n);
  void put_color(struct nk_color c) { put_bytes(&c, sizeof c); }

  // Made on first use; fingerprinted and freed by the runner.
  struct Objects;
  Objects* objects = nullptr;
  ~Harness();
  std::string fingerprint_objects();
};
typedef void (*Call)(Harness&, const Args&);

struct Row {
  const char* name;
  std::vector<Kind> signature;  // from the declaration
  Fixture fixture;
  std::vector<Param> params;
  Call call;
};

#define EDGE_FN(f) #f, ::edge_harness::signature_of(&f)

// The allocator of a host: malloc and free, refusing what no host could give.
nk_allocator host_allocator();

// One call of a row with these arguments (in this process): what it left
// behind, as text to compare.
std::string run_call(const Row& row, const Args& args, bool probe);

// Every call of a row, each under the time limit: "B <call>" before each,
// then per parameter field and value class "L <param> <field> <class> <label>"
// with the label R (refused), C<v> (clamped to v), P (the value used as
// given) or X (left out); "F <what>" when the call broke a callback's
// contract; "S <call> <ms>" when a call took more than the budget.
void run_row(const Row& row, gui_test::ChildOut& out);

// Texts and bytes. A text parameter is called with each class in turn; the
// last, a text lying inside the very string, buffer or editor the call
// works on, must leave what a copy of the same bytes leaves.
// Patterns (of the pattern matcher) have two classes more: one that a
// matcher which backtracks takes exponential time over, and one 600 KB long
// that a matcher which recurses per pattern atom overflows its stack with.
enum TextCls {
  kTxtEmpty,
  kTxtOneByte,
  kTxtInvalid,
  kTxtLarge,
  kTxtSelf,
  kTxtCopyOfSelf,
  kPatBacktrack,
  kPatDeep,
  kTxtCount
};
inline const char* text_cls_name(int c) {
  static const char* names[] = {"empty",
                                "one byte",
                                "invalid UTF-8",
                                "1 MB",
                                "inside the object",
                                "a copy of the object's bytes",
                                "(a*)^14 b against 40 a",
                                "(a*)^300000 against an empty text"};
  return names[c];
}
struct Text {
  int cls = kTxtEmpty;
  const char* p = "";
  int len = 0;  // bytes, without a terminator (every class has one after it)
};
// The text of a class; for the object's own bytes see Harness::own.
Text text_of_class(int cls);

// The objects the text rows work on, each full to its last byte, so that a
// text inserted from its own bytes makes it grow.
struct TextHarness : Harness {
  nk_str tight_str;
  nk_buffer tight_buf;
  nk_text_edit tight_edit;
  bool has_str = false, has_buf = false, has_edit = false;
  std::string copy;  // the copy of the object's bytes, for kTxtCopyOfSelf
  nk_str* s();
  nk_buffer* b();
  nk_text_edit* e();
  // The text itself, or the object's own bytes (or a copy of them).
  Text own(const Text& t, const void* bytes, int len);
  Text own(const Text& t, nk_str* str) { return own(t, str->buffer.memory.ptr, (int)str->buffer.allocated); }
  Text own(const Text& t, nk_buffer* buf) { return own(t, buf->memory.ptr, (int)buf->allocated); }
  std::string fingerprint();
  ~TextHarness();
};
typedef void (*TextCall)(TextHarness&, const Text&);

struct TextRow {
  const char* name;
  const char* param;
  bool has_self;  // the call works on an object its text can lie inside
  bool pattern;   // the text is a pattern
  TextCall call;
  const char* no_large = nullptr;  // why the 1 MB class is left out, if it is
};

// One text row, each class in a child of its own under the time limit: "B
// <class>" before each, "S <class> <ms>" over the budget, "D <class>" when
// the object's own bytes left something else than their copy, "E <class>"
// when a class ended.
void run_text_row(const TextRow& row, gui_test::ChildOut& out, int cls);

// Each function declaration of a header: its name and its parameters' text.
std::vector<std::pair<std::string, std::vector<std::string>>> declarations_of_header(const std::string& text);

// The public functions of a header with a text or bytes parameter (const
// char*, const void*), by name.
std::vector<std::string> text_functions_of_header(const std::string& text);

// The numeric parameters of every public function of a header, read from its
// declarations: function name -> kinds in order. Types that are numbers but
// have no value classes here come out as kUnsupported.
std::map<std::string, std::vector<Kind>> numeric_functions_of_header(const std::string& text);

}  // namespace edge_harness
