#pragma once
// Texture sets ("buckets"): named, numbered sets of textures for drawing
// code that works with its own small indices rather than sprite ids (each
// font's pages, the HUD sheets "game_bucket", the library window's picture
// "librarian_bucket"). One set at a time is active, chosen with a stack of
// pushes and pops; the sprite drawing helpers take their index in it.
//
// Entry 0 of every set is an empty texture: indices handed out start at 1,
// and index 0 stands for no texture. A set owns only the textures it
// uploaded itself (`bucket_add_slot` + `bucket_upload`); entries from
// `bucket_load` share the texture cache's GL texture and stay the cache's.
// A name that names no set, an index past a set's entries and a pop or top
// of an empty stack log a "WARNING: " line and do nothing.
// Main thread only (GL calls).
#include <string>
#include <vector>

#include "klvr/types.h"
#include "ui/texture.h"

struct texture_bucket {
  std::string name;
  i32 id = 0;
  i32 min_filter = 0, mag_filter = 0;
  std::vector<bool> live;            // bit i: entry i holds a texture this set deletes
  std::vector<ui_texture> textures;  // entry 0 always empty
};

struct texture_filters {
  i32 min, mag;
};

// A new set with the next id (the first gets 1), entry 0 empty, in its
// sorted place by name (byte order); a second set of the same name goes
// before the first.
void bucket_create(const std::string& name, texture_filters filters);
// bucket_create with GL_LINEAR minifying and GL_NEAREST magnifying.
void bucket_create_default(const std::string& name);
// Appends the texture cache's picture of the file at `path` (clamped, the
// set's filters, RGBA) and returns its index; 0 when there is no such set.
// A picture that cannot be loaded gives an empty entry (drawn as nothing).
int bucket_load(const std::string& name, const std::string& path);
// Appends an empty entry that the set owns and returns its index; 0 when
// there is no such set.
int bucket_add_slot(const std::string& name);
// Uploads pixels into an entry the set owns: the GL texture is created on
// the first upload and re-specified afterwards; the entry's size becomes
// width x height, its region stays as it was.
void bucket_upload(const std::string& name, int index, const void* pixels, int width, int height, int format);
// Deletes the GL textures the set owns (each once), empties it and removes
// it from the list.
void bucket_free(const std::string& name);

// Makes the set active. An unknown name is logged and pushes "no set", so
// that the caller's pop stays balanced and the active set is none.
void bucket_push(const std::string& name);
void bucket_pop();
// The active set, nullptr when the stack is empty or its top names no set.
texture_bucket* bucket_top();
// Entry `index` of the active set; nullptr for index 0, for an index past
// its entries or without an active set.
const ui_texture* bucket_texture(int index);

// The sets in list order and the stack depth (for tests and diagnostics).
const std::vector<texture_bucket>& bucket_list();
size_t bucket_stack_depth();
// Drops every set and the stack without deleting GL textures (program end).
void bucket_reset();
