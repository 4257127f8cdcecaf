#include "engine/store/PageSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <map>
#include <utility>

EM_JS(int, hasPageCopy, (), { return Module.syncProgress ? 1 : 0; })

EM_JS(void, startPageCopy, (int ticket), {
    Module.syncProgress(function(ok) { Module._shooter_progress_copied(ticket, ok ? 1 : 0); });
})

namespace engine {
namespace {

// The copies still running, by ticket: one whose store has gone is no longer here.
std::map<int, StoreSync::Done>& copies() {
    static std::map<int, StoreSync::Done> running;
    return running;
}

int lastTicket = 0;

}  // namespace

PageSync::~PageSync() {
    if (ticket_) copies().erase(ticket_);
}

bool PageSync::available() { return hasPageCopy() != 0; }

void PageSync::start(Done done) {
    ticket_ = ++lastTicket;
    copies()[ticket_] = std::move(done);
    startPageCopy(ticket_);
}

}  // namespace engine

// The page's copy has been written (OK), or has failed.
extern "C" EMSCRIPTEN_KEEPALIVE void shooter_progress_copied(int ticket, int ok) {
    auto& running = engine::copies();
    const auto it = running.find(ticket);
    if (it == running.end()) return;
    engine::StoreSync::Done done = std::move(it->second);
    running.erase(it);
    done(ok != 0);
}
#endif
