#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Larger than this, a content or replay file is a mistake (a log, a disk image), not authored data.
constexpr std::uintmax_t kMaxTextFileBytes = 8u << 20;

// Reads the whole file at PATH into TEXT, reading no more than MAXBYTES (so a device or a pipe
// that never ends is refused too). On failure returns why, without the file's name: "is a folder",
// "cannot be read: REASON" or "larger than N MiB".
std::optional<std::string> readFileText(const std::filesystem::path& path, std::string& text,
                                        std::uintmax_t maxBytes = kMaxTextFileBytes);

}  // namespace engine
