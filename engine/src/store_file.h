#pragma once

#include <filesystem>
#include <string>

// What stands at a settings store's path, judged before SQLite is let near it, and moving a
// file that is not a readable store out of the way. Private to the store.
namespace engine::store_file {

// The path in double quotes, for messages.
std::string quoted(const std::filesystem::path& path);

// Whether anything, even a link to nowhere, stands at `path`.
bool pathExists(const std::filesystem::path& path);

// Makes the folder's entries (a rename, a new file) durable; a folder that cannot be opened is
// left as it is.
void syncDirectory(const std::filesystem::path& directory);

// Only a regular file, or nothing, may stand at the store's path: SQLite would block for ever
// opening a named pipe, and would create a store at the far end of a link to nowhere. Throws,
// saying what stands there.
void requireRegularFile(const std::filesystem::path& file);

// What SQLite would do with a file too short to be a database is treat it as empty: it would
// overwrite it with a fresh store, and delete a WAL lying beside it. So the first bytes are
// judged here, before SQLite sees the file. Returns what is wrong, or "" to let SQLite read it.
// Throws when the file cannot be read at all. Opens without blocking, even if a named pipe has
// taken the file's place since it was looked at.
std::string headerProblem(const std::filesystem::path& file);

// Renames the file (and the SQLite files that belong with it) to "<file>.unreadable-<N>" with
// the first N for which no such file exists, and returns the new name. Never deletes and never
// overwrites; throws when it cannot move the file.
std::filesystem::path moveAside(const std::filesystem::path& file);

}  // namespace engine::store_file
