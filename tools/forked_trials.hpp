#pragma once
// Trials in children forked from the running game, `jobs` at a time. Each child plays on
// from the state as it stands and answers one number through a pipe, so the parent's game
// is never touched and the answers do not depend on how many trials run side by side.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace orb::tools {

// Answers of trial(0) … trial(count − 1); a child that fails to answer gives `failed`.
// `who` names the tool in the message when a pipe or a child cannot be made.
template <class T, class Trial>
std::vector<T> forkedAnswers(std::size_t count, int jobs, Trial&& trial, T failed, const char* who) {
    std::vector<T> answers(count, failed);
    const std::size_t step = jobs > 0 ? std::size_t(jobs) : 1;
    std::fflush(nullptr);  // nothing buffered is written twice by the children
    for (std::size_t first = 0; first < count; first += step) {
        const std::size_t last = std::min(count, first + step);
        std::vector<std::pair<pid_t, int>> running;
        for (std::size_t i = first; i < last; ++i) {
            int fds[2];
            if (pipe(fds) != 0) {
                std::fprintf(stderr, "%s: cannot make a pipe\n", who);
                std::exit(2);
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                const T answer = trial(i);
                _exit(write(fds[1], &answer, sizeof answer) == sizeof answer ? 0 : 1);
            }
            close(fds[1]);
            if (pid < 0) {
                std::fprintf(stderr, "%s: cannot start a trial\n", who);
                std::exit(2);
            }
            running.emplace_back(pid, fds[0]);
        }
        for (std::size_t i = first; i < last; ++i) {
            auto [pid, fd] = running[i - first];
            T answer{};
            if (read(fd, &answer, sizeof answer) == sizeof answer) answers[i] = answer;
            close(fd);
            waitpid(pid, nullptr, 0);
        }
    }
    return answers;
}

}  // namespace orb::tools
