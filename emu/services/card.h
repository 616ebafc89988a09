#pragma once
// Memory-card calls 15 to 25, answered by the game shell's card image.
// Pointers are host pointers already checked by the dispatcher: names are
// NUL-terminated inside guest memory, data and destinations hold length
// bytes.
#include "klvr/types.h"

i32 PsSearchCardFile(const char* name);
i32 PsGetCardFreeBlocks();
i32 PsDeleteCardFile(const char* name, i32 flag);
i32 PsWriteCardFile(const u8* data, const char* name, u32 length, i32 flag);
i32 PsReadCardFile(u8* dest, const char* name, u32 length);
i32 PsGetAreaSaveLinkTarget();
i32 PsDeleteAreaSave();
void PsRestoreAreaSave(i32 link);
i32 PsWriteAreaSave(const u8* data, u32 length, i32 link);
i32 PsReadAreaSave(u8* dest, u32 length);
i32 ProcSaveLoad(i32 mode);
