#pragma once
// The database a test's board server runs on: a fresh SQLite file, or a throwaway
// PostgreSQL cluster made with initdb in the test's scratch folder (reached only through a
// unix socket there, so it takes no TCP port and no other test can meet it). Where initdb
// refuses to run (as root) the cluster is made and run as an unprivileged user.
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace boards_test {

namespace fs = std::filesystem;

enum class Backend { sqlite, postgresql };

inline const char* backendName(Backend b) { return b == Backend::sqlite ? "sqlite" : "postgresql"; }

// The folder of PostgreSQL's server programs (initdb, pg_ctl): on PATH, else Debian's
// /usr/lib/postgresql/VERSION/bin (the newest); "" when there are none.
inline std::string postgresBin() {
    if (const char* path = std::getenv("PATH")) {
        std::string p = path;
        for (std::size_t start = 0; start <= p.size();) {
            const std::size_t end = std::min(p.find(':', start), p.size());
            const fs::path dir = p.substr(start, end - start);
            if (!dir.empty() && ::access((dir / "initdb").c_str(), X_OK) == 0 && ::access((dir / "pg_ctl").c_str(), X_OK) == 0)
                return fs::canonical(dir / "pg_ctl").parent_path().string();
            start = end + 1;
        }
    }
    std::string best;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const fs::path bin = e.path() / "bin";
        if (::access((bin / "initdb").c_str(), X_OK) == 0 && (best.empty() || bin.string() > best)) best = bin.string();
    }
    return best;
}

inline std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class BoardDatabase {
public:
    // `dir` is the test's scratch folder; skipReason() says why there is no database.
    BoardDatabase(Backend backend, const std::string& dir) : backend_(backend) {
        if (backend == Backend::sqlite) {
            target_ = dir + "/boards.sqlite";
            return;
        }
        bin_ = postgresBin();
        if (bin_.empty()) {
            skip_ = "PostgreSQL's initdb and pg_ctl are not installed (apt-get install postgresql)";
            return;
        }
        if (::geteuid() == 0) {
            // initdb refuses root: the cluster belongs to Debian's postgres user, or nobody.
            const passwd* pw = ::getpwnam("postgres");
            if (!pw) pw = ::getpwnam("nobody");
            if (!pw || ::access("/usr/sbin/runuser", X_OK) != 0) {
                skip_ = "running as root, and there is no unprivileged user or no runuser (util-linux) to run initdb as";
                return;
            }
            asUser_ = "/usr/sbin/runuser -u " + std::string(pw->pw_name) + " -- ";
            uid_ = pw->pw_uid;
        }
        // A short folder of its own beside the test's (removed with the cluster): the socket's
        // path must stay within the system's bound of 107 bytes, /tmp where the scratch
        // folder's is too long.
        std::string root = fs::path(dir).parent_path().string();
        if (root.size() + sizeof("/pgXXXXXX/.s.PGSQL.5432") > kSocketPathMax) root = "/tmp";
        if (!makeClusterFolder(root) && !makeClusterFolder("/tmp")) {
            skip_ = "cannot make a folder for the cluster that " + asUser_ + "can write to";
            return;
        }
        const std::string init = asUser_ + shellQuoted(bin_ + "/initdb") + " -D " + shellQuoted(cluster_ + "/data") +
                                 " -A trust -U boards -E UTF8 --no-sync >" + shellQuoted(cluster_ + "/initdb.log") + " 2>&1";
        if (std::system(init.c_str()) != 0) {
            failure_ = "initdb failed: see " + cluster_ + "/initdb.log";
            return;
        }
        const std::string start = asUser_ + shellQuoted(bin_ + "/pg_ctl") + " -D " + shellQuoted(cluster_ + "/data") + " -l " +
                                  shellQuoted(cluster_ + "/server.log") +
                                  " -w -t 30 -o \"-c listen_addresses='' -c unix_socket_directories=" + cluster_ +
                                  " -c fsync=off -p 5432\" start >/dev/null 2>&1";
        if (std::system(start.c_str()) != 0) {
            failure_ = "the cluster did not start: see " + cluster_ + "/server.log";
            return;
        }
        running_ = true;
        watch();
        target_ = "postgresql:///postgres?host=" + cluster_ + "&port=5432&user=boards";
    }
    ~BoardDatabase() {
        stop();
        if (watchdog_ > 0) {
            // Stopped here: the watchdog has nothing to do.
            const char done = 1;
            if (::write(watchPipe_, &done, 1) != 1) {}
            ::close(watchPipe_);
            int status = 0;
            ::waitpid(watchdog_, &status, 0);
        }
        std::error_code ec;
        if (!cluster_.empty() && !running_) fs::remove_all(cluster_, ec);
    }
    BoardDatabase(const BoardDatabase&) = delete;
    BoardDatabase& operator=(const BoardDatabase&) = delete;

    // Shuts the cluster down (its files then hold everything it was given).
    void stop() {
        if (!running_) return;
        const std::string cmd = asUser_ + shellQuoted(bin_ + "/pg_ctl") + " -D " + shellQuoted(cluster_ + "/data") +
                                " -m fast -w stop >/dev/null 2>&1";
        running_ = std::system(cmd.c_str()) != 0;
    }

    // A test process that dies (a crash, a timeout's kill) takes its cluster with it: a
    // watchdog process waits on a pipe whose other end only the test holds; when the pipe
    // closes with no word from the test, it stops the cluster.
    void watch() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        const std::string stopNow = asUser_ + shellQuoted(bin_ + "/pg_ctl") + " -D " +
                                    shellQuoted(cluster_ + "/data") + " -m immediate -w stop >/dev/null 2>&1";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[1]);
            // Holds none of the test's output open, so nothing waits on the watchdog.
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0), ::dup2(null, 1), ::dup2(null, 2);
            char word = 0;
            if (::read(fds[0], &word, 1) == 1) ::_exit(0);
            ::execl("/bin/sh", "sh", "-c", stopNow.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[0]);
        if (pid > 0) watchdog_ = pid, watchPipe_ = fds[1];
        else ::close(fds[1]);
    }

    // A fresh folder under `root` for the cluster, owned by the user that runs it (who must
    // reach it: a build tree under a private home folder is out of reach).
    bool makeClusterFolder(const std::string& root) {
        std::string templ = root + "/pgXXXXXX";
        if (!::mkdtemp(templ.data())) return false;
        const bool usable = uid_ == 0 || (::chown(templ.c_str(), uid_, static_cast<gid_t>(-1)) == 0 &&
                                          std::system((asUser_ + "test -w " + shellQuoted(templ)).c_str()) == 0);
        if (usable) return cluster_ = templ, true;
        std::error_code ec;
        fs::remove_all(templ, ec);
        return false;
    }

    Backend backend() const { return backend_; }
    const std::string& target() const { return target_; }  // the server's --db
    const std::string& skipReason() const { return skip_; }
    const std::string& failure() const { return failure_; }
    // Every file the database keeps its data in.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        if (backend_ == Backend::sqlite) return {target_, target_ + "-wal"};
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(cluster_ + "/data", ec))
            if (e.is_regular_file()) out.push_back(e.path().string());
        return out;
    }

private:
    static constexpr std::size_t kSocketPathMax = 107;
    Backend backend_;
    std::string target_, skip_, failure_, bin_, asUser_, cluster_;
    uid_t uid_ = 0;
    bool running_ = false;
    pid_t watchdog_ = -1;
    int watchPipe_ = -1;
};

}  // namespace boards_test
