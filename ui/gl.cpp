/*
 * Holds the GL table in use as its own copy, so a table given to `ui_set_gl` may be destroyed once
 * the call returns.
 */
#include "ui/gl.h"

namespace {

const gl_functions native_table = {
#define KLVR_GL_NATIVE(name) &::name,
    KLVR_GL_FUNCTIONS(KLVR_GL_NATIVE)
#undef KLVR_GL_NATIVE
};

gl_functions current_table = native_table;

}  // namespace

const gl_functions& ui_gl() { return current_table; }

void ui_set_gl(const gl_functions* table) { current_table = table ? *table : native_table; }

const gl_functions& ui_gl_native() { return native_table; }
