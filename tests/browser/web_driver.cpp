/*
 * Runs chromedriver as a child process and turns each browser operation into one HTTP exchange
 * with it. The WebDriver constructor makes the scratch folders, then takes a port, starts the
 * child, waits until /status answers and opens the session; of these later steps the first to fail
 * sets error_ and returns with sessionId_ still empty. Navigation, scripts and timeouts put
 * sessionId_ in their path and share call(), so they need a constructor that succeeded. The
 * destructor goes back the other way, from session to client to process.
 */
#include "web_driver.hpp"

#include <httplib.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

extern char** environ;

namespace orb::browser {

namespace {

namespace fs = std::filesystem;

constexpr auto kDriverStartLimit = std::chrono::seconds(20);
constexpr int kRequestSeconds = 300;  // a whole replay runs inside one request

bool runnable(const std::string& path) {
    // Directories usually carry the execute bit too, so access() alone would accept one; stat()
    // follows links, so a link to a program counts.
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A loopback port that was free a moment ago.
int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose, and getsockname() then tells which port it chose.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = -1;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// The browser's own folders, all inside the scratch folder: HOME, the XDG folders.
std::vector<std::string> childEnvironment(const std::string& scratch) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view v = *e;
        // The inherited values go first, so that no name stands twice in the list. The prefix test
        // drops every XDG_ variable, including those that get no new value below.
        if (v.starts_with("HOME=") || v.starts_with("XDG_")) continue;
        env.emplace_back(v);
    }
    env.push_back("HOME=" + scratch + "/home");
    env.push_back("XDG_CONFIG_HOME=" + scratch + "/home/.config");
    env.push_back("XDG_CACHE_HOME=" + scratch + "/home/.cache");
    env.push_back("XDG_DATA_HOME=" + scratch + "/home/.local/share");
    return env;
}

// Starts a program with its output going to `output` (its banner would clutter the test log).
int spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& output) {
    // These arrays only borrow the strings of `args` and `env`, and each must end in a null
    // pointer.
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // This must follow the open above: the other way round, stderr would copy the stdout inherited
    // from the test.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // args[0] must be a path, since posix_spawn does not search PATH. It returns an error number,
    // 0 for success.
    const int failed = ::posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

std::string chromiumArgs(const std::string& profile) {
    std::vector<std::string> args = {"--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                                     "--disable-background-networking", "--disable-component-update",
                                     "--disable-sync", "--user-data-dir=" + profile};
    // Chromium's sandbox refuses to start as root; only there is it turned off.
    if (::geteuid() == 0) args.push_back("--no-sandbox");
    // Builds a JSON array; quoting each argument keeps it valid whatever characters the profile
    // path holds.
    std::string out = "[";
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? "," : "") + jsonQuote(args[i]);
    return out + "]";
}

}  // namespace

std::string findProgram(const std::string& name, const char* overrideVariable) {
    // A non-empty override decides alone: if it is not runnable the result is empty, and PATH is
    // not tried.
    if (const char* o = std::getenv(overrideVariable); o && *o) return runnable(o) ? o : "";
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && runnable(dir + "/" + name)) return dir + "/" + name;
    return "";
}

WebDriver::WebDriver(const std::string& chromium, const std::string& chromedriver, const std::string& scratch) {
    fs::create_directories(scratch + "/home");
    fs::create_directories(scratch + "/profile");
    const int port = freePort();
    if (port <= 0) {
        error_ = "no free loopback port";
        return;
    }
    driverPid_ = spawn({chromedriver, "--port=" + std::to_string(port), "--log-path=" + scratch + "/chromedriver.log"},
                       childEnvironment(scratch), scratch + "/chromedriver.out");
    if (driverPid_ <= 0) {
        error_ = "cannot start " + chromedriver;
        return;
    }
    http_ = std::make_unique<httplib::Client>("127.0.0.1", port);
    http_->set_read_timeout(kRequestSeconds, 0);
    http_->set_write_timeout(kRequestSeconds, 0);
    const auto until = std::chrono::steady_clock::now() + kDriverStartLimit;
    bool up = false;
    while (!up && std::chrono::steady_clock::now() < until) {
        // Until chromedriver listens the request gives an empty result, which is retried just like
        // a status other than 200.
        if (auto r = http_->Get("/status"); r && r->status == 200) up = true;
        else std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!up) {
        error_ = "chromedriver did not answer on port " + std::to_string(port);
        return;
    }
    // The four closing braces end the options, alwaysMatch, capabilities and the outer object.
    const std::string caps = R"({"capabilities":{"alwaysMatch":{"browserName":"chrome","goog:chromeOptions":{"binary":)" +
                             jsonQuote(chromium) + R"(,"args":)" + chromiumArgs(scratch + "/profile") + "}}}}";
    auto session = call("POST", "/session", caps);
    if (!session) return;
    sessionId_ = (*session)["sessionId"].text;
    if (sessionId_.empty()) error_ = "no session id from chromedriver";
}

WebDriver::~WebDriver() {
    // This goes before SIGTERM, while chromedriver can still answer and close its browser.
    if (!sessionId_.empty()) call("DELETE", "/session/" + sessionId_, "");
    http_.reset();
    // The guard matters: kill() with -1 would signal every process this user may signal. waitpid()
    // then blocks until the child has ended, and reaps it.
    if (driverPid_ > 0) {
        ::kill(driverPid_, SIGTERM);
        int status = 0;
        ::waitpid(driverPid_, &status, 0);
    }
}

// A success leaves error_ as it was, so callers must go by the returned optional and not by an
// empty error().
std::optional<Json> WebDriver::call(const std::string& method, const std::string& path, const std::string& body) {
    httplib::Result r = method == "POST"     ? http_->Post(path.c_str(), body, "application/json")
                        : method == "DELETE" ? http_->Delete(path.c_str())
                                             : http_->Get(path.c_str());
    if (!r) {
        error_ = method + " " + path + ": no answer from chromedriver (" + httplib::to_string(r.error()) + ")";
        return std::nullopt;
    }
    Json reply;
    std::string parseError;
    if (!parseJson(r->body, reply, parseError)) {
        error_ = method + " " + path + ": " + parseError;
        return std::nullopt;
    }
    const Json& value = reply["value"];
    // An error reply carries `error` and `message` inside `value`; a missing member reads as a
    // null with empty text, so the message just gets shorter.
    if (r->status != 200) {
        error_ = method + " " + path + ": " + value["error"].text + ": " + value["message"].text.substr(0, 400);
        return std::nullopt;
    }
    // Copied into the result, because `value` refers into the local `reply`.
    return value;
}

bool WebDriver::navigate(const std::string& url) {
    return call("POST", "/session/" + sessionId_ + "/url", R"({"url":)" + jsonQuote(url) + "}").has_value();
}

std::optional<Json> WebDriver::run(const std::string& script, const std::string& argsJson) {
    // `argsJson` goes in unquoted, so it must already be a valid JSON array, while the script is
    // quoted as a string.
    return call("POST", "/session/" + sessionId_ + "/execute/sync",
                R"({"script":)" + jsonQuote(script) + R"(,"args":)" + argsJson + "}");
}

std::optional<Json> WebDriver::runAsync(const std::string& script, const std::string& argsJson) {
    return call("POST", "/session/" + sessionId_ + "/execute/async",
                R"({"script":)" + jsonQuote(script) + R"(,"args":)" + argsJson + "}");
}

// Scripts are also bounded by kRequestSeconds: past 300000 ms without an answer the HTTP read
// gives up first.
bool WebDriver::setScriptTimeout(int milliseconds) {
    return call("POST", "/session/" + sessionId_ + "/timeouts", R"({"script":)" + std::to_string(milliseconds) + "}")
        .has_value();
}

}  // namespace orb::browser
