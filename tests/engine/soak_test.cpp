// A short soak: the autopilot plays on from level 1 for two game minutes in a child process that
// exits cleanly with no sanitizer report (in the sanitizer build the child carries them too).
// Resident memory is printed, not judged: tools/soak.sh makes the long runs that judge it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

long residentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;  // gone, or a zombie
}

TEST(SoakTest, TwoGameMinutesOfLevelsEndCleanly) {
    constexpr int gameSeconds = 120;
    std::string pattern = (fs::temp_directory_path() / "soak_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const std::string store = (dir / "progress.db").string(), errFile = (dir / "err.txt").string();
    std::vector<std::string> args = {SHOOTER_GAME_BINARY, "--headless", "--autopilot", "--scene", "1", "--seconds",
                                     std::to_string(gameSeconds), "--store", store, "--seed", "5"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_WRONLY);
        if (err >= 0) dup2(err, STDERR_FILENO);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ASSERT_GT(pid, 0) << std::strerror(errno);
    std::vector<long> samples;
    int status = 0;
    for (;;) {
        if (const long kb = residentKb(pid); kb > 0) samples.push_back(kb);
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        timespec t{0, 50 * 1000000L};
        nanosleep(&t, nullptr);
    }
    std::ifstream in(errFile);
    const std::string err(std::istreambuf_iterator<char>(in), {});
    std::error_code ec;
    fs::remove_all(dir, ec);

    // The earliest samples catch the process still loading; a quarter in, the game is playing.
    const long start = samples.empty() ? -1 : samples[samples.size() / 4];
    const long end = samples.empty() ? -1 : samples.back();
    const long peak = samples.empty() ? -1 : *std::max_element(samples.begin(), samples.end());
    std::printf("soak: %d game seconds from level 1, exit %s %d, VmRSS a quarter in %ld kB, at the end %ld kB, peak %ld kB "
                "(%zu samples)\n",
                gameSeconds, WIFEXITED(status) ? "code" : "signal", WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status),
                start, end, peak, samples.size());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
    EXPECT_EQ(err.find("runtime error:"), std::string::npos) << err;
}

}  // namespace
