#pragma once
// The bitmap fonts: loaded after the guest boot, freed at the end of the
// run.
void load_fonts();
void free_fonts();
