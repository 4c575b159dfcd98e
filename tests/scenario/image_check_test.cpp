// Image names the code uses are checked when the game starts: a name no image has stops the
// game at launch, and every image name written in the game's code is one the check covers.
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "game/app/image_check.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

TEST(ImageCheckDeathTest, AnUnknownNameStopsTheGameNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Scenario s({});
    const ImageStore& store = s.game().images;
    EXPECT_TRUE(unknownImageNames(store, imageNamesUsedByCode(s.game())).empty());
    // A kind whose image is mistyped, and a mistyped constant among good ones.
    KindInfo k;
    k.name = "mistypedKind";
    k.sprite = "spr_bullett";
    s.game().kinds.add(k);
    std::vector<std::string> names = imageNamesUsedByCode(s.game());
    names.insert(names.begin() + 3, "spr_sloid");
    EXPECT_EQ(unknownImageNames(store, names), (std::vector<std::string>{"spr_sloid", "spr_bullett"}));
    EXPECT_DEATH(checkImageNames(store, names),
                 "orbivane: internal error: the code names images no image has: 'spr_sloid', 'spr_bullett'");
}

// Every quoted "spr_...", "bg_..." or "tile_..." name (letters, digits, underscores) in a text.
std::vector<std::string> imageLiterals(const std::string& s) {
    auto nameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::vector<std::string> names;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '"') continue;
        std::size_t k = i + 1;
        for (const char* prefix : {"spr_", "bg_", "tile_"})
            if (s.compare(k, std::strlen(prefix), prefix) == 0) {
                k += std::strlen(prefix);
                break;
            }
        if (k == i + 1) continue;
        const std::size_t start = k;
        while (k < s.size() && nameChar(s[k])) ++k;
        if (k == start || k >= s.size() || s[k] != '"') continue;
        names.push_back(s.substr(i + 1, k - i - 1));
        i = k;
    }
    return names;
}

// An image name typed straight into a call, outside the named images and the tables the
// check reads, would escape it.
TEST(ImageCheck, EveryImageNameInTheGamesCodeIsChecked) {
    Scenario s({});
    const std::vector<std::string> used = imageNamesUsedByCode(s.game());
    const std::set<std::string> checked(used.begin(), used.end());
    int seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ORBIVANE_SOURCE_DIR) / "src" / "game")) {
        if (!entry.is_regular_file()) continue;
        std::stringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        const std::string s = text.str();
        for (const std::string& name : imageLiterals(s)) {
            EXPECT_TRUE(checked.count(name)) << name << " in " << entry.path().string();
            ++seen;
        }
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace orb::test
