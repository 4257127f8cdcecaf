/*
 * Writes log lines to a file, flushing each at once.
 */
#include "engine/core/Log.h"

namespace engine {

bool Log::open(const std::string& path) {
    auto f = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    // On failure an earlier log stays in use.
    if (!*f) return false;
    out_ = std::move(f);
    return true;
}

void Log::line(std::string_view text) {
    if (!out_) return;
    *out_ << text << '\n';
    out_->flush();
}

}  // namespace engine
