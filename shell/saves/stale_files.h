#pragma once
// The files beside the user's files. Temporary files that a write left
// behind: the safe-write helper writes "<file>.tmp" beside each file and
// renames it over the file, so a run killed in the middle of a write
// leaves the temporary file (the snapshot's is over 10 MB) until that file
// is written again. And the names under which a damaged card or snapshot
// is kept aside.
#include <string>

// Removes whatever stands at the save folder's "klvr.sav.tmp",
// "auto.sav.tmp", "klvr.cfg.tmp" and "klvr_achievements.data.tmp": a file,
// a named pipe, a link or an empty folder ("INFO: " line for each); a
// folder that cannot be removed (not empty, no permission) gets a
// "WARNING: " line naming it, as every write of its file fails while it
// stands there. Nothing else in the folder is touched. Run at start-up,
// once the paths are set and before any of these files is written.
void remove_stale_temp_files();

// The first of "<path>.damaged", "<path>.damaged.2", ... "<path>.damaged.999"
// at which nothing stands, not even a link to nothing, so that a damaged
// file kept aside never replaces an earlier one. A name that cannot be
// looked at (no permission) is not free. Empty when none is free.
std::string free_damaged_name(const std::string& path);
