#pragma once
// The loaded sound-effect banks as one opaque blob, as the suspend snapshot
// keeps them: save writes every loaded bank into the blob (empty when none
// is loaded), restore reloads the banks from such a blob. The sound-bank
// unit answers these; the snapshot does not look inside.
#include <vector>

#include "klvr/types.h"

void sound_banks_save(std::vector<u8>& blob);
void sound_banks_restore(const std::vector<u8>& blob);
