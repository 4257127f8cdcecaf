#pragma once
// Runs the game binary (or any child) for the checks that need a whole process: its command
// line, kills and signals, two copies at once. The one place that forks.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace testing_support {

// How a child process ended, and what it printed.
struct Finished {
    bool exited = false;  // false: ended by a signal
    int code = -1;
    int signal = 0;
    std::string out, err;
};

inline void noteStatus(Finished& f, int status) {
    f.exited = WIFEXITED(status);
    f.code = f.exited ? WEXITSTATUS(status) : -1;
    f.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// Runs `child` in a forked process with its output on pipes: a pipe, unlike a file, takes no
// part in a file-size limit, so the messages of a run on a "full disk" still arrive. `child`
// ends the process itself (exec or _exit) and may only make async-signal-safe calls.
inline Finished runInChild(const std::function<void()>& child) {
    std::fflush(nullptr);
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    const int forkError = errno;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        close(err[0]);
        close(err[1]);
        child();
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    Finished f;
    // No child (the browser build has no fork): nothing would ever write to or close the pipes.
    if (pid < 0) {
        close(out[0]);
        close(err[0]);
        f.err = std::string("cannot start a process: ") + std::strerror(forkError);
        return f;
    }
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&f.out, &f.err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    noteStatus(f, status);
    return f;
}

// Runs a program to its end; `inChild` runs between fork and exec (async-signal-safe calls only).
inline Finished runProgram(const std::vector<std::string>& args, const std::function<void()>& inChild = {}) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return runInChild([&] {
        if (inChild) inChild();
        execv(argv[0], argv.data());
    });
}

// Runs the game with ARGS to its end.
inline Finished runGame(std::vector<std::string> args, const std::function<void()>& inChild = {}) {
    args.insert(args.begin(), SHOOTER_GAME_BINARY);
    return runProgram(args, inChild);
}

struct GameRun {
    int code;
    std::string out;  // stdout and stderr together
};

// Runs the game with the words of ARGS under the environment options in ENV (as for env(1)).
inline GameRun runGame(const std::string& args, const std::string& env = "") {
    const std::string cmd = "exec env " + env + " " + SHOOTER_GAME_BINARY + " " + args + " 2>&1";
    const Finished f = runInChild([&] { execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr)); });
    return {f.exited ? f.code : 128 + f.signal, f.out};
}

// The game running beside the test until finish(), with its output in files (or discarded) and
// `env` ("NAME=VALUE") added to the environment. A run still going at the end is killed.
class BackgroundGame {
public:
    BackgroundGame(std::vector<std::string> args, const std::vector<std::string>& env = {},
                   std::filesystem::path out = {}, std::filesystem::path err = {})
        : out_(std::move(out)), err_(std::move(err)) {
        static const std::string binary = SHOOTER_GAME_BINARY;
        std::vector<std::string> envText(env);
        for (char** e = environ; *e; ++e) envText.emplace_back(*e);
        std::vector<char*> argv, envp;
        argv.push_back(const_cast<char*>(binary.c_str()));
        for (std::string& a : args) argv.push_back(a.data());
        for (std::string& e : envText) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(sink(out_), STDOUT_FILENO);
            dup2(sink(err_), STDERR_FILENO);
            alarm(600);  // a run that never ends fails the test instead of holding it
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
    }
    ~BackgroundGame() {
        if (pid_ > 0 && !finished_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    BackgroundGame(const BackgroundGame&) = delete;
    BackgroundGame& operator=(const BackgroundGame&) = delete;

    pid_t pid() const { return pid_; }
    // A run that has ended (and been waited for) is sent nothing: its pid may be another's now.
    void send(int signal) const {
        if (!finished_ && pid_ > 0) kill(pid_, signal);
    }
    // Whether it still runs; once it has ended, finish() only reads what it left.
    bool running() {
        if (finished_ || pid_ <= 0) return false;
        if (waitpid(pid_, &status_, WNOHANG) != pid_) return true;
        finished_ = true;
        return false;
    }
    // Stops it where it stands (SIGSTOP); false when it had already ended.
    bool stop() {
        if (finished_ || pid_ <= 0) return false;
        kill(pid_, SIGSTOP);
        int status = 0;
        waitpid(pid_, &status, WUNTRACED);
        if (WIFSTOPPED(status)) return true;
        status_ = status;
        finished_ = true;
        return false;
    }
    void resume() const { send(SIGCONT); }
    // Waits for its end.
    Finished finish() {
        if (!finished_ && pid_ > 0) waitpid(pid_, &status_, 0);
        finished_ = true;
        Finished f;
        if (pid_ <= 0) {
            f.err = "the game could not be started";
            return f;
        }
        noteStatus(f, status_);
        f.out = read(out_);
        f.err = read(err_);
        return f;
    }

private:
    static int sink(const std::filesystem::path& p) {
        return p.empty() ? ::open("/dev/null", O_WRONLY) : ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    static std::string read(const std::filesystem::path& p) {
        if (p.empty()) return {};
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path out_, err_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool finished_ = false;
};

// A path in the temporary directory, unique to this test process.
inline std::filesystem::path tempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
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
