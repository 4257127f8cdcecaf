#pragma once
// What a progress store file holds, read with SQLite alone so that looking moves and mends
// nothing: for checks that run the game and then inspect what it left on disk.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <sqlite3.h>

namespace testing_support {

inline std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::filesystem::path withSuffix(std::filesystem::path p, const std::string& suffix) {
    p += suffix;
    return p;
}

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

struct StoreFile {
    bool opened = false;
    std::string integrity;  // the first line of SQLite's integrity check: "ok" when sound
    std::optional<long long> unlock;
};

inline StoreFile lookInside(const std::filesystem::path& p) {
    StoreFile f;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(p.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, CloseDb> db(raw);
    if (rc != SQLITE_OK) return f;
    f.opened = true;
    sqlite3_exec(
        raw, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            auto& s = *static_cast<std::string*>(out);
            if (s.empty()) s = values[0] ? values[0] : "";
            return 0;
        },
        &f.integrity, nullptr);
    sqlite3_exec(
        raw, "SELECT value FROM progress WHERE key = 'unlock' AND kind = 'int'",
        [](void* out, int, char** values, char**) {
            if (values[0]) *static_cast<std::optional<long long>*>(out) = std::atoll(values[0]);
            return 0;
        },
        &f.unlock, nullptr);
    return f;
}

}  // namespace testing_support
