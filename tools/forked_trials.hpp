#pragma once
// Trials in children forked from the running game, up to `jobs` at a time. Each child plays on
// from the state as it stands and answers through a pipe, so the parent's game
// is never touched and the answers do not depend on how many trials run side by side.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace orb::tools {

// Answers of trial(0) … trial(count − 1); a child that fails to answer gives `failed`.
// `who` names the tool in the message when a pipe or a child cannot be made. A new trial
// starts as soon as one ends, so a few long trials do not hold up the short ones.
template <class T, class Trial>
std::vector<T> forkedAnswers(std::size_t count, int jobs, Trial&& trial, T failed, const char* who) {
    static_assert(sizeof(T) <= PIPE_BUF, "an answer goes through the pipe in one piece");
    std::vector<T> answers(count, failed);
    const std::size_t most = jobs > 0 ? std::size_t(jobs) : 1;
    std::fflush(nullptr);  // nothing buffered is written twice by the children
    struct Running {
        pid_t pid;
        int fd;
        std::size_t index;
    };
    std::vector<Running> running;
    std::size_t next = 0;
    while (next < count || !running.empty()) {
        while (next < count && running.size() < most) {
            int fds[2];
            if (pipe(fds) != 0) {
                std::fprintf(stderr, "%s: cannot make a pipe\n", who);
                std::exit(2);
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                const T answer = trial(next);
                _exit(write(fds[1], &answer, sizeof answer) == sizeof answer ? 0 : 1);
            }
            close(fds[1]);
            if (pid < 0) {
                std::fprintf(stderr, "%s: cannot start a trial\n", who);
                std::exit(2);
            }
            running.push_back({pid, fds[0], next++});
        }
        std::vector<pollfd> waiting;
        for (const Running& r : running) waiting.push_back({r.fd, POLLIN, 0});
        if (poll(waiting.data(), nfds_t(waiting.size()), -1) < 0) continue;  // a signal: look again
        for (std::size_t i = waiting.size(); i-- > 0;) {
            if (waiting[i].revents == 0) continue;
            const Running r = running[i];
            T answer{};
            if (read(r.fd, &answer, sizeof answer) == sizeof answer) answers[r.index] = answer;
            close(r.fd);
            waitpid(r.pid, nullptr, 0);
            running.erase(running.begin() + std::ptrdiff_t(i));
        }
    }
    return answers;
}

}  // namespace orb::tools
