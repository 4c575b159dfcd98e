#pragma once
// A headless Chromium driven through chromedriver's WebDriver interface (HTTP and JSON), for
// tests that play the browser build. Everything the browser writes stays in one scratch
// folder: its profile, its HOME and its caches; the processes end with this object.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "json_value.hpp"

namespace httplib {
class Client;
}

namespace orb::browser {

// A program on PATH (or the path `override` names, when it is set and runnable); empty if none.
std::string findProgram(const std::string& name, const char* overrideVariable);

class WebDriver {
public:
    // Starts chromedriver and a headless Chromium session; on failure `error` says why and
    // ok() is false.
    WebDriver(const std::string& chromium, const std::string& chromedriver, const std::string& scratch);
    ~WebDriver();
    WebDriver(const WebDriver&) = delete;
    WebDriver& operator=(const WebDriver&) = delete;

    bool ok() const { return !sessionId_.empty(); }
    const std::string& error() const { return error_; }

    bool navigate(const std::string& url);
    // Runs `script` as a function body in the page with `argsJson` (a JSON array) as its
    // arguments; the function's result, or nullopt with error() set.
    std::optional<Json> run(const std::string& script, const std::string& argsJson = "[]");
    // The same for a script that finishes by calling its last argument with the result.
    std::optional<Json> runAsync(const std::string& script, const std::string& argsJson = "[]");
    bool setScriptTimeout(int milliseconds);

private:
    std::optional<Json> call(const std::string& method, const std::string& path, const std::string& body);

    int driverPid_ = -1;
    std::unique_ptr<httplib::Client> http_;
    std::string sessionId_;
    std::string error_;
};

}  // namespace orb::browser
