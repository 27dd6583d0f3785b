#pragma once

#include <optional>
#include <string>

namespace Engine {

// Where the data directory is only a copy of durable storage (the browser's, whose file system lives
// in memory and is mirrored to the page's database), asks for the copy to be written back soon after
// a commit. Calls coalesce: a request while a write-back runs makes one more afterwards. Nothing to
// do where files are durable as they are written.
void RequestPersistentSync();

// Why the data directory is not kept across runs, when it is not (a private browser window without
// the page's database): said once in the log at start.
std::optional<std::string> PersistentStorageWarning();

} // namespace Engine
