/*
 * Reads a file in 64 KiB chunks into a local string and moves it to the caller's only after the
 * whole read succeeds, so a failure leaves that string untouched.
 */
#include "engine/content/FileText.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {

std::optional<std::string> readFileText(const std::filesystem::path& path, std::string& text, std::uintmax_t maxBytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec) return "cannot be read: " + ec.message();
    if (std::filesystem::is_directory(status)) return std::string("is a folder, not a file");
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string("cannot be read") + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    std::string out;
    char chunk[1 << 16];
    // The last chunk is usually short: read then reports failure, but gcount still holds bytes to
    // keep.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        out.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Tested per chunk, so at most one chunk beyond the limit is held.
        if (out.size() > maxBytes) return "larger than " + std::to_string(maxBytes >> 20) + " MiB";
    }
    if (in.bad()) return std::string("cannot be read");
    text = std::move(out);
    return std::nullopt;
}

}  // namespace engine
