/*
 * Takes a file's identity from one stat call, which follows symbolic links to their target.
 */
#include "engine/store/FileIdentity.h"

#include <sys/stat.h>

namespace engine {

std::optional<FileIdentity> FileIdentity::of(const std::filesystem::path& p) {
    struct stat s {};
    // Any failure gives none, a denied folder as much as a missing file.
    if (::stat(p.c_str(), &s) != 0) return std::nullopt;
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(s.st_dev);
    id.inode = static_cast<std::uint64_t>(s.st_ino);
    id.size = static_cast<std::int64_t>(s.st_size);
    id.modified = static_cast<std::int64_t>(s.st_mtim.tv_sec) * 1'000'000'000 + s.st_mtim.tv_nsec;
    return id;
}

}  // namespace engine
