#pragma once
// Stand-in of the memory card for the programs that run the emulation core
// without the game shell: an empty card that cannot be written, and the
// area-save link.

// Installs it as the card_service table (emu/services/card.h).
void install_card_standin();
