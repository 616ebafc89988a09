#pragma once
// The text services that labels of the UI layer draw through: the UI sits
// below this layer and reaches it only through the table installed here.

// Installs this layer's measuring and drawing as the UI labels' text
// services (load_fonts does it).
void text_install_label_services();
