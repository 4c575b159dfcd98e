#include "boards/run_check.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <vector>

#include "game/app/command_line.hpp"
#include "game/app/verify.hpp"
#include "game/speedrun/replay_file.hpp"
#include "platform/stop_signals.hpp"
#include "platform/temp_folder.hpp"

extern char** environ;

namespace orb::boards {

namespace {

void limit(int resource, long long value) {
    const rlimit r{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
    setrlimit(resource, &r);
}

bool writeAll(int fd, const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads the child's answer until it closes its end or the deadline passes.
bool readUntil(int fd, std::string& out, std::chrono::steady_clock::time_point deadline) {
    char buf[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        if (out.size() < 65536) out.append(buf, static_cast<std::size_t>(n));
    }
}

CheckResult failed(const std::string& why) {
    CheckResult r;
    r.error = why;
    return r;
}

}  // namespace

CheckResult checkInChild(const std::string& self, const std::string& replayText, const CheckLimits& limits) {
    // The child keeps its scratch files in a folder of this process's making, so that what a
    // child killed at its limit leaves behind goes with the folder.
    TemporaryFolder scratch;
    if (scratch.path().empty()) return failed("cannot make a scratch folder for the re-play");
    std::vector<std::string> env = {"TMPDIR=" + scratch.path()};
    // The database's settings (libpq's PG* variables, a password among them) stay with the server.
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("TMPDIR=", 0) != 0 && std::string_view(*e).rfind("PG", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return failed("cannot start the re-play");
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]), ::close(in[1]);
        return failed("cannot start the re-play");
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child: only calls that are safe between fork and exec in a threaded process.
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::close_range(3, ~0U, 0);
        // The server blocks its stop signals and ignores broken pipes; the re-play starts clean.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        limit(RLIMIT_CPU, limits.cpuSeconds);
#if !defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer reserves far more address space than it uses; that build goes
        // without the memory limit.
        limit(RLIMIT_AS, limits.memoryBytes);
#endif
        limit(RLIMIT_CORE, 0);
        // A re-play outlives no server: killed with it, it goes too.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const char* argv[] = {self.c_str(), "--check-run", nullptr};
        ::execve(self.c_str(), const_cast<char* const*>(argv), envp.data());
        ::_exit(127);
    }
    ::close(in[0]), ::close(out[1]);
    if (pid < 0) {
        ::close(in[1]), ::close(out[0]);
        return failed("cannot start the re-play");
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.wallMilliseconds);
    writeAll(in[1], replayText);  // a child that stops reading early answers all the same
    ::close(in[1]);
    std::string answer;
    const bool inTime = readUntil(out[0], answer, deadline);
    ::close(out[0]);
    if (!inTime) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!inTime) return failed("the re-play took longer than " + std::to_string(limits.wallMilliseconds / 1000) + " s");
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        if (sig == SIGXCPU || sig == SIGKILL) return failed("the re-play used more than its CPU time");
        return failed("the re-play stopped (signal " + std::to_string(sig) + ")");
    }
    std::istringstream lines(answer);
    CheckResult r;
    std::string first;
    std::getline(lines, first);
    std::istringstream head(first);
    if (!(head >> r.status >> r.time >> r.deaths) || r.status < 0 || r.status > 2)
        return failed("the re-play gave no answer");
    std::getline(lines, r.status == 2 ? r.error : r.line);
    return r;
}

int runCheckChild() {
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::string error;
    auto r = text.size() > kMaxReplayBytes ? std::nullopt : parseReplayFile(text, "upload", error);
    if (!r) {
        if (error.empty()) error = "the replay is too large";
        std::printf("2 0 0\n%s\n", oneLine(error).c_str());
        return 0;
    }
    StopSignals stop;
    const VerifyReport report = verifyReplay(*r, stop);
    if (report.stopped) return 1;
    std::printf("%d %.17g %.17g\n%s\n", report.status, report.time, report.deaths,
                report.status == 2 ? report.error.c_str() : report.line.c_str());
    return 0;
}

}  // namespace orb::boards
