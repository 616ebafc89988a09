#pragma once
// A radio button group: a set of checkboxes that behave as one choice.
// Exactly one of them is checked once the first is added, and a click on
// another moves the check to it; each checkbox carries the value it stands
// for. The settings screen's language choice is the one group.
#include <vector>

#include "klvr/types.h"
#include "ui/widgets/label_buttons.h"

// A framed checkbox with the value it stands for. Made empty (not checked,
// value unset), then set up with ui_checkbox_widget::init; the creator sets
// the value.
template <typename V>
struct ui_checkbox_widget_value : ui_checkbox_widget {
  V value{};

  ~ui_checkbox_widget_value() override = default;
  static ui_checkbox_widget_value* create() { return ui_new<ui_checkbox_widget_value>(); }
};

template <typename V>
struct radio_buttons {
  // Not counted: the widget tree owns the checkboxes.
  std::vector<ui_checkbox_widget_value<V>*> checkboxes;
  ui_checkbox_widget_value<V>* checked = nullptr;

  // The first checkbox added starts checked. The group takes over the
  // checkbox's click: a click selects it.
  void add_checkbox(ui_checkbox_widget_value<V>* c) {
    if (!c) return;
    if (checkboxes.empty()) {
      checked = c;
      c->check();
    }
    checkboxes.push_back(c);
    c->on_click = [this, c] { select(c); };
  }

  // Moves the check to `c` (a click does the same); selecting the checked
  // one leaves it checked.
  void select(ui_checkbox_widget_value<V>* c) {
    if (!c) return;
    if (checked && checked != c && checked->checked) checked->uncheck();
    checked = c;
    c->check();
  }

  // Forgets the checkboxes (their screen has closed).
  void clear() {
    checkboxes.clear();
    checked = nullptr;
  }
};
