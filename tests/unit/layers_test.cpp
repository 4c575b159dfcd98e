// The include graph of src/ points one way: base at the bottom, then the platform, the art
// and the engine (none of which includes another), then the game, whose base part
// (game/core) every subsystem may use, whose subsystems include each other only as the
// order drawn in docs/ARCHITECTURE.md allows (which leaves no circle), and whose top part (game/app) assembles them; the executable's files sit on top. Only the
// platform includes SDL.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <map>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The module of a file under src/: "base", "platform", "art", "engine", "game/<sub>", "exe",
// "boards" (the board server, an executable of its own beside the game's).
std::string moduleOf(const std::string& rel) {
    const auto slash = rel.find('/');
    if (slash == std::string::npos) return "exe";
    const std::string top = rel.substr(0, slash);
    if (top != "game") return top;
    const auto second = rel.find('/', slash + 1);
    return second == std::string::npos ? "game" : rel.substr(0, second);
}

bool isGame(const std::string& m) { return m.rfind("game/", 0) == 0; }

// Whether module `from` may include module `to` (subsystem circles are checked apart).
bool allowed(const std::string& from, const std::string& to) {
    if (from == to || to == "base") return true;
    if (from == "base") return false;
    if (from == "platform" || from == "art" || from == "engine") return false;
    if (from == "exe" || from == "boards") return true;
    if (!isGame(from)) return false;
    if (!isGame(to)) return to == "platform" || to == "art" || to == "engine";
    if (to == "game/app") return false;
    if (from == "game/core") return false;
    return true;
}

using Edges = std::map<std::string, std::set<std::string>>;

// The order of the subsystems as docs/ARCHITECTURE.md draws it, lines such as
// "  |            level   -> pause, modes, ship" (two may share a line, apart by spaces).
bool lowerLetter(char c) { return c >= 'a' && c <= 'z'; }
bool space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Each "name -> name, name, ..." of a line, left to right, as a source and its targets.
std::vector<std::pair<std::string, std::vector<std::string>>> rulesOf(const std::string& line) {
    std::vector<std::pair<std::string, std::vector<std::string>>> rules;
    std::size_t from = 0;
    for (std::size_t arrow; (arrow = line.find("->", from)) != std::string::npos;) {
        std::size_t b = arrow;
        while (b > from && space(line[b - 1])) --b;
        const std::size_t nameEnd = b;
        while (b > from && lowerLetter(line[b - 1])) --b;
        std::size_t e = arrow + 2;
        while (e < line.size() && space(line[e])) ++e;
        auto word = [&](std::size_t at) {
            std::size_t k = at;
            while (k < line.size() && lowerLetter(line[k])) ++k;
            return k;
        };
        std::vector<std::string> targets;
        for (std::size_t k = word(e); k > e; k = word(e)) {
            targets.push_back(line.substr(e, k - e));
            e = k;
            if (line.compare(e, 2, ", ") != 0 || word(e + 2) == e + 2) break;
            e += 2;
        }
        if (b == nameEnd || targets.empty()) {
            from = arrow + 2;
            continue;
        }
        rules.push_back({line.substr(b, nameEnd - b), targets});
        from = e;
    }
    return rules;
}

Edges parseSubsystemOrder(const std::string& text) {
    Edges order;
    std::istringstream lines(text);
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("game/<sub>", 0) == 0) inside = true;
        else if (line.rfind("game/core", 0) == 0) inside = false;
        if (!inside) continue;
        for (const auto& [name, targets] : rulesOf(line))
            for (const std::string& t : targets) order["game/" + name].insert("game/" + t);
    }
    return order;
}

Edges documentedOrder() {
    std::ifstream in(fs::path(ORBIVANE_SOURCE_DIR) / "docs" / "ARCHITECTURE.md");
    std::ostringstream text;
    text << in.rdbuf();
    return parseSubsystemOrder(text.str());
}

// Whether one subsystem may include another: game/core and game/app stand apart, the
// rest as the documented order says.
bool subsystemEdgeAllowed(const Edges& order, const std::string& from, const std::string& to) {
    if (from == to || to == "game/core" || from == "game/app") return true;
    const auto it = order.find(from);
    return it != order.end() && it->second.count(to) > 0;
}

struct Include {
    std::string file, target;
};

// What follows "#include" on a line that is an include directive (spaces allowed before and
// between), else "".
std::string_view includeTarget(std::string_view line) {
    std::size_t i = 0;
    auto skipSpaces = [&] {
        while (i < line.size() && space(line[i])) ++i;
    };
    skipSpaces();
    if (i >= line.size() || line[i] != '#') return {};
    ++i;
    skipSpaces();
    if (line.compare(i, 7, "include") != 0) return {};
    i += 7;
    skipSpaces();
    return line.substr(i);
}

std::map<std::string, std::vector<Include>> scanIncludes(std::vector<std::string>& sdlOutsidePlatform) {
    const fs::path src = fs::path(ORBIVANE_SOURCE_DIR) / "src";
    std::map<std::string, std::vector<Include>> byModule;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const std::string_view target = includeTarget(line);
            if (target.size() > 2 && target.front() == '"' && target.find('"', 1) != std::string_view::npos &&
                target.find('"', 1) > 1)
                byModule[moduleOf(rel)].push_back({rel, std::string(target.substr(1, target.find('"', 1) - 1))});
            if (target.starts_with("<SDL") && moduleOf(rel) != "platform") sdlOutsidePlatform.push_back(rel);
        }
    }
    return byModule;
}

// A circle among the game's subsystems, as "a -> b -> a", or "".
std::string findCircle(const std::map<std::string, std::set<std::string>>& edges) {
    std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
    std::vector<std::string> path;
    std::string found;
    auto visit = [&](auto&& self, const std::string& n) -> void {
        state[n] = 1;
        path.push_back(n);
        auto it = edges.find(n);
        if (it != edges.end()) {
            for (const std::string& next : it->second) {
                if (!found.empty()) break;
                if (state[next] == 1) {
                    for (auto p = std::find(path.begin(), path.end(), next); p != path.end(); ++p) found += *p + " -> ";
                    found += next;
                } else if (state[next] == 0) {
                    self(self, next);
                }
            }
        }
        path.pop_back();
        state[n] = 2;
    };
    for (const auto& [n, _] : edges)
        if (found.empty() && state[n] == 0) visit(visit, n);
    return found;
}

TEST(Layers, IncludesPointDownAndGameSubsystemsFormNoCircle) {
    std::vector<std::string> sdlOutside;
    const auto byModule = scanIncludes(sdlOutside);
    ASSERT_TRUE(byModule.count("engine")) << "no sources found under " << ORBIVANE_SOURCE_DIR;
    const Edges order = documentedOrder();
    ASSERT_TRUE(order.count("game/level")) << "no subsystem order found in docs/ARCHITECTURE.md";
    std::map<std::string, std::set<std::string>> subsystemEdges;
    for (const auto& [from, includes] : byModule) {
        for (const Include& inc : includes) {
            const std::string to = moduleOf(inc.target);
            EXPECT_TRUE(allowed(from, to)) << inc.file << " includes " << inc.target << ": " << from
                                           << " may not include " << to;
            if (isGame(from) && isGame(to)) {
                EXPECT_TRUE(subsystemEdgeAllowed(order, from, to))
                    << inc.file << " includes " << inc.target << ": the documented order does not let " << from
                    << " use " << to;
            }
            if (isGame(from) && isGame(to) && from != to && from != "game/app") subsystemEdges[from].insert(to);
        }
    }
    EXPECT_EQ(findCircle(subsystemEdges), "") << "game subsystems include each other in a circle";
    EXPECT_TRUE(sdlOutside.empty()) << "SDL included outside src/platform: " << sdlOutside.front();
}

TEST(Layers, TheCheckSeesUpwardEdgesAndCircles) {
    EXPECT_FALSE(allowed("engine", "art"));
    EXPECT_FALSE(allowed("platform", "engine"));
    EXPECT_FALSE(allowed("game/core", "game/level"));
    EXPECT_FALSE(allowed("game/level", "game/app"));
    EXPECT_TRUE(allowed("game/level", "game/pause"));
    EXPECT_EQ(findCircle({{"game/level", {"game/pause"}}, {"game/pause", {"game/level"}}}),
              "game/level -> game/pause -> game/level");
    EXPECT_EQ(findCircle({{"game/level", {"game/pause"}}, {"game/pause", {"game/menus"}}}), "");

    const Edges order = parseSubsystemOrder(
        "game/<sub>   the subsystems\n"
        "  |            level   -> pause, modes\n"
        "  |            modes   -> menus   achievements -> menus, input\n"
        "game/core    the base: kinds -> everything\n");
    EXPECT_EQ(order, (Edges{{"game/level", {"game/pause", "game/modes"}},
                            {"game/modes", {"game/menus"}},
                            {"game/achievements", {"game/menus", "game/input"}}}));
    EXPECT_TRUE(subsystemEdgeAllowed(order, "game/level", "game/modes"));
    EXPECT_TRUE(subsystemEdgeAllowed(order, "game/menus", "game/core"));
    EXPECT_TRUE(subsystemEdgeAllowed(order, "game/app", "game/level"));
    EXPECT_FALSE(subsystemEdgeAllowed(order, "game/modes", "game/pause")) << "no circle, but not in the order";
    EXPECT_FALSE(subsystemEdgeAllowed(order, "game/menus", "game/input")) << "a subsystem the order leaves out";
}

}  // namespace
