#pragma once
// Serves one folder over HTTP on a free loopback port while it lives, as any static file
// server would serve the browser build.
#include <httplib.h>

#include <string>
#include <thread>

namespace orb::browser {

class SiteServer {
public:
    explicit SiteServer(const std::string& folder) {
        server_.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
        server_.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
        if (!server_.set_mount_point("/", folder)) return;
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~SiteServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    SiteServer(const SiteServer&) = delete;
    SiteServer& operator=(const SiteServer&) = delete;

    bool ok() const { return port_ > 0; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + path; }

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
};

}  // namespace orb::browser
