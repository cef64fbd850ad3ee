// File helpers every layer writes through: whole-file reads, and replacement that is atomic
// (a crash mid-write leaves the old file or the new one, never a torn one).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace Platform::Files {

// The whole file as bytes; FileNotFoundException when nothing is at path, IOException when
// what is there cannot be read (a folder, a refused open, a failed read).
std::string ReadAll(const std::string& path);
// The same, but nullopt when nothing is at path: a stored file that is missing is "nothing
// stored", one that exists and cannot be read is an error, never an empty text.
std::optional<std::string> ReadIfPresent(const std::string& path);
// True for a regular file (a folder at path is not one).
bool Exists(const std::string& path);

// Writes data to a temporary file beside path (".NAME.tmp<pid>-<hex>"), flushes it to disk,
// gives it mode and renames it over path. Creates missing parent folders. IOException on
// failure; the old file is then untouched and no temporary file is left behind. After a
// successful write the temporaries that killed writers left for path are removed: those of a
// process that no longer runs, and those of this process's own id that no writer of this
// process holds (left by an earlier process that had the same id). A live writer's stays: a
// writer holds its temporary's name from before the file is created. Safe from any thread,
// also for one path.
void WriteAtomic(const std::string& path, std::string_view data, mode_t mode = 0644);

// Keeps a stored file that does not read out of the way of the next write: renames it to
// "<path>.unreadable", or "<path>.unreadable.2", ".3"... when an earlier one holds that name, so
// no kept text is ever replaced. Answers the new path; IOException when it cannot be moved
// (the file then stays where it is).
std::string MoveAside(const std::string& path);
// The same for a text that was read from path and is about to be left out of it: a copy of
// text is kept under the next free one of those names (written to a temporary first, so a
// crash leaves no torn copy), and the file at path stays as it is. A text that one of those
// names holds already, byte for byte, is kept once: that name is answered and nothing is
// written, whether or not a name is free. Answers the path that keeps text; IOException when
// it cannot be kept (every name taken by other texts among them).
std::string KeepAside(const std::string& path, std::string_view text, mode_t mode = 0600);

// Makes the folder and its missing parents, and gives the folder itself mode 0700, for folders
// that hold what only this app may read. IOException when it cannot.
void EnsurePrivateFolder(const std::string& path);

// True when path, made absolute and normalised (".", ".." and repeated separators folded),
// lies inside root or is root itself, compared by whole components: "/data/app2" is not
// inside "/data/app".
bool IsWithin(const std::string& path, const std::string& root);

}  // namespace Platform::Files
