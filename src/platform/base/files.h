// File helpers every layer writes through: whole-file reads, and replacement that is atomic
// (a crash mid-write leaves the old file or the new one, never a torn one).
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace Platform::Files {

// The whole file as bytes; FileNotFoundException when it does not exist, IOException when it
// cannot be read.
std::string ReadAll(const std::string& path);
bool Exists(const std::string& path);

// Writes data to a temporary file beside path, flushes it to disk, gives it mode and renames it
// over path. Creates missing parent folders. IOException on failure; the old file is then
// untouched and no temporary file is left behind.
void WriteAtomic(const std::string& path, std::string_view data, mode_t mode = 0644);

// Makes the folder and its missing parents, and gives the folder itself mode 0700, for folders
// that hold what only this app may read. IOException when it cannot.
void EnsurePrivateFolder(const std::string& path);

// True when path, made absolute and normalised (".", ".." and repeated separators folded),
// lies inside root or is root itself, compared by whole components: "/data/app2" is not
// inside "/data/app".
bool IsWithin(const std::string& path, const std::string& root);

}  // namespace Platform::Files
