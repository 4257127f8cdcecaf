#include "engine/app/StopSignal.h"

#include <atomic>
#include <csignal>

#include <signal.h>

namespace engine {

namespace {
// Any thread may take the signal; a lock-free atomic is what a handler may touch.
std::atomic<int> received_{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onStopSignal(int signal) {
    if (received_.exchange(signal) == 0) return;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);  // delivered, with its default action, once this handler returns
}
}  // namespace

void StopSignal::install() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kStopSignals) sigaddset(&action.sa_mask, s);
    // The store's writer is mid-write when a signal comes: its calls go on rather than fail.
    action.sa_flags = SA_RESTART;
    for (int s : kStopSignals) sigaction(s, &action, nullptr);
}

int StopSignal::received() { return received_.load(); }

const char* StopSignal::name(int signal) {
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

}  // namespace engine
