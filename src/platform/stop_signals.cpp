#include "platform/stop_signals.hpp"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iterator>

namespace orb {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The one thing a signal handler may safely do is set a flag of this type; it cannot live
// anywhere but here.
volatile std::sig_atomic_t gCaughtSignal = 0;

struct sigaction gPrevious[std::size(kStopSignals)];

extern "C" void noteStopSignal(int signal) { gCaughtSignal = signal; }

}  // namespace

StopSignals::StopSignals() {
    gCaughtSignal = 0;
    struct sigaction on {};
    on.sa_handler = noteStopSignal;
    sigemptyset(&on.sa_mask);
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) ::sigaction(kStopSignals[i], &on, &gPrevious[i]);
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) ::sigaction(kStopSignals[i], &gPrevious[i], nullptr);
}

bool StopSignals::caught() const { return gCaughtSignal != 0; }

void StopSignals::endAsAsked() {
    const int signal = gCaughtSignal;
    struct sigaction usual {};
    usual.sa_handler = SIG_DFL;
    sigemptyset(&usual.sa_mask);
    ::sigaction(signal, &usual, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal);  // only if the signal was blocked or ignored
}

}  // namespace orb
