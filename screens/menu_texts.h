#pragma once
// The long texts of the terms and licences screens and the address of the
// company-information page: the product's own wording, read from the game
// tables (`terms_ja` ... `terms_it`, `licence_line`, `company_page`) with
// the structure built in.
#include <string>
#include <vector>

#include "klvr/types.h"

// One wrapped paragraph of a list: its text and its alignment (0 left,
// 1 centred, 2 right).
struct menu_paragraph {
  std::string text;
  i32 style = 0;
};

// The terms of use of a language (0-5; another gives an empty list): the
// rows from 0 up to the first missing one; the first, the date line, is
// right-aligned and ends with four blanks, the others are left-aligned. A
// language without rows of its own has the English ones ("WARNING: " line
// naming the table and the language); without any rows, every list is
// empty ("ERROR: " line), and the terms screen never accepts an empty one.
const std::vector<menu_paragraph>& terms_paragraphs(i32 language);

inline constexpr u32 licence_line_count = 56;
// The 56 lines of the licences list, the same in every language. The
// blank lines, the list heading and the two library names are built in;
// a line the data leaves out shows as a blank (reported once).
const std::vector<menu_paragraph>& licence_lines();

// The address of the company-information web page ("" without one).
const std::string& company_page_address();

// Reads the three from the game tables loaded now; the first use runs it
// when nothing has yet.
void menu_texts_load();
