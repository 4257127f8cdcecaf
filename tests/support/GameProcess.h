#pragma once
// Runs the game binary for checks of its command line, and clears up what the runs leave in the
// temporary directory.
#include <array>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

struct GameRun {
    int code;
    std::string out;
};

// A path in the temporary directory, unique to this test process.
inline std::filesystem::path tempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
}

// Runs the game with ARGS under the environment options in ENV (as for env(1)), and collects
// what it prints, stdout and stderr.
inline GameRun runGame(const std::string& args, const std::string& env = "") {
    const std::string cmd = "env " + env + " " + SHOOTER_GAME_BINARY + " " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), pipe.get())) out += buf.data();
    const int status = pclose(pipe.release());
    return {WEXITSTATUS(status), out};
}

// Removes its paths when it goes, a store's log and index beside it, however the check ended.
class TempFiles {
public:
    TempFiles(std::initializer_list<std::filesystem::path> paths) : paths_(paths) { clear(); }
    ~TempFiles() { clear(); }
    TempFiles(const TempFiles&) = delete;
    TempFiles& operator=(const TempFiles&) = delete;

private:
    void clear() const {
        std::error_code ec;
        for (const auto& p : paths_) {
            std::filesystem::remove_all(p, ec);
            for (const char* suffix : {"-wal", "-shm", "-journal"}) std::filesystem::remove(p.string() + suffix, ec);
        }
    }
    std::vector<std::filesystem::path> paths_;
};

}  // namespace testing_support
