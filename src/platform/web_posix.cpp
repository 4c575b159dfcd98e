// The browser build's versions of two platform pieces it cannot have: PNG files (the page
// shows its screenshots itself and carries no libpng) and the speedrun timer's socket (a page
// opens no connections; desktop timers cannot reach it anyway).
#include "platform/png_file.hpp"
#include "platform/timer_client.hpp"

namespace orb {

bool writePng(const std::string&, int, int, const std::vector<Pixel>&) { return false; }

std::optional<ImageFrame> readPng(const std::string&) { return std::nullopt; }

TimerClient::TimerClient(int port) : port_(port) {}
TimerClient::~TimerClient() = default;
void TimerClient::send(std::string_view) {}
void TimerClient::poll() {}

}  // namespace orb
