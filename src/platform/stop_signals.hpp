#pragma once
// Catching the signals that ask a process to stop (SIGTERM, SIGINT, SIGHUP) for a while, so
// that work in progress can clean up after itself (a scratch folder, say) before the process
// ends as it was asked to.
namespace orb {

class StopSignals {
public:
    // Catches the stop signals from now on; the old handlers come back with the destructor.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    // True once a stop signal has come.
    bool caught() const;
    // Ends the process by the signal that came, with its usual outcome (the parent sees it
    // killed by that signal). Only after caught().
    [[noreturn]] void endAsAsked();
};

}  // namespace orb
