#include "boards/board_page.hpp"

#include <ctime>

#include "engine/json_writer.hpp"
#include "game/core/rooms.hpp"
#include "game/modes/time_text.hpp"

namespace orb::boards {

std::vector<std::string> knownBoards() {
    std::vector<std::string> boards;
    for (int r = 0; r < kRoomCount; ++r)
        if (isLevelRoom(r) && roomRow(r).kind != RoomKind::test) boards.emplace_back(roomRow(r).name);
    boards.emplace_back("speedrun");
    return boards;
}

bool isKnownBoard(const std::string& board) {
    for (const std::string& b : knownBoards())
        if (b == board) return true;
    return false;
}

std::string htmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string dateText(long long seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return "";
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

std::string boardJson(const std::string& board, const std::vector<BoardEntry>& entries) {
    JsonWriter w;
    w.beginObject();
    w.key("board");
    w.value(board);
    w.key("entries");
    w.beginArray();
    long long rank = 0;
    for (const BoardEntry& e : entries) {
        w.beginObject();
        w.key("rank");
        w.valueInt(++rank);
        w.key("name");
        w.value(e.name);
        w.key("time");
        w.value(e.time);
        w.key("timeText");
        w.value(timeText(e.time, true));
        w.key("deaths");
        w.valueInt(e.deaths);
        w.key("date");
        w.value(dateText(e.created));
        w.key("id");
        w.valueInt(e.id);
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return w.str();
}

std::string boardsPage(const std::vector<std::pair<std::string, std::vector<BoardEntry>>>& boards) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Orbivane boards</title>\n<style>\n"
        "body{font-family:sans-serif;max-width:48em;margin:1em auto;padding:0 1em;background:#10131a;color:#e8e8e8}\n"
        "table{border-collapse:collapse;width:100%;margin-bottom:2em}th,td{padding:.2em .6em;text-align:left}\n"
        "tr:nth-child(even){background:#1c2230}a{color:#9cd0ff}\n</style>\n</head>\n<body>\n"
        "<h1>Orbivane boards</h1>\n<p>Every run here was re-played by the game's own code before it was listed.</p>\n";
    for (const auto& [board, entries] : boards) {
        const std::string id = htmlEscaped(board);
        page += "<h2 id=\"" + id + "\">" + (board == "speedrun" ? std::string("Full speedrun") : id) + "</h2>\n";
        if (entries.empty()) {
            page += "<p>No runs yet.</p>\n";
            continue;
        }
        page += "<table>\n<tr><th>Rank</th><th>Name</th><th>Time</th><th>Deaths</th><th>Date</th><th>Replay</th></tr>\n";
        long long rank = 0;
        for (const BoardEntry& e : entries) {
            const std::string replayId = std::to_string(e.id);
            page += "<tr><td>" + std::to_string(++rank) + "</td><td>" + htmlEscaped(e.name) + "</td><td>" +
                    htmlEscaped(timeText(e.time, true)) + "</td><td>" + std::to_string(e.deaths) + "</td><td>" +
                    htmlEscaped(dateText(e.created)) + "</td><td><a href=\"/runs/" + replayId + "\">replay " +
                    replayId + "</a></td></tr>\n";
        }
        page += "</table>\n";
    }
    page += "</body>\n</html>\n";
    return page;
}

}  // namespace orb::boards
