// A game that plays any layout other than the shipped room files keeps nothing: no records,
// achievements, best replays or uploads, and its result screens say so. The shipped layouts,
// wherever they are loaded from, keep everything as before.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "game/speedrun/replay_file.hpp"
#include "scenario.hpp"
#include "text_log.hpp"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNotKeptLine = "MODIFIED LEVELS: NOTHING IS SAVED";

// ORBIVANE_DATA set for the life of one scope.
class DataFolder {
public:
    explicit DataFolder(const std::string& dir) {
        if (const char* old = std::getenv("ORBIVANE_DATA")) old_ = old;
        setenv("ORBIVANE_DATA", dir.c_str(), 1);
    }
    ~DataFolder() {
        if (old_)
            setenv("ORBIVANE_DATA", old_->c_str(), 1);
        else
            unsetenv("ORBIVANE_DATA");
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

private:
    std::optional<std::string> old_;
};

// A copy of the shipped rooms in a scratch data folder, changed by `edit`.
template <typename Edit>
std::string copiedData(const std::string& name, Edit edit) {
    const fs::path dir = scratchDir() / ("modified_levels_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(ORBIVANE_DATA_DIR) / "rooms", dir / "rooms");
    edit(dir / "rooms");
    return dir.string();
}

void append(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::app) << text; }

TEST(ModifiedLevels, OnlyTheShippedLayoutsCountAsTheGamesOwn) {
    const std::string shipped = std::string(ORBIVANE_DATA_DIR) + "/rooms/";
    const fs::path copy = scratchDir() / "modified_levels_level3_copy.room";
    fs::copy_file(shipped + "level3.room", copy, fs::copy_options::overwrite_existing);
    const fs::path changed = scratchDir() / "modified_levels_level3_changed.room";
    fs::copy_file(shipped + "level3.room", changed, fs::copy_options::overwrite_existing);
    append(changed, "\n");  // one byte more
    struct Case { std::vector<std::string> args; bool own; };
    const Case cases[] = {
        {{}, true},
        {{"--room-file", copy.string()}, true},  // the same bytes, from elsewhere
        {{"--room-file", changed.string()}, false},
        {{"--room-file", fixture("level/won_at_once_level4.room")}, false},
    };
    for (const Case& c : cases) {
        Scenario s(c.args);
        ASSERT_TRUE(s.ok());
        EXPECT_EQ(s.game().ownLayouts, c.own) << (c.args.empty() ? "shipped" : c.args[1]);
    }
}

TEST(ModifiedLevels, ADataFolderWithAnyRoomChangedIsModified) {
    struct Case { const char* name; void (*edit)(const fs::path&); bool own; };
    const Case cases[] = {
        {"same", [](const fs::path&) {}, true},
        {"changed", [](const fs::path& rooms) { append(rooms / "level3.room", "# a comment is a change too\n"); }, false},
        {"menu", [](const fs::path& rooms) { append(rooms / "room_startup.room", "\n"); }, false},
    };
    for (const Case& c : cases) {
        DataFolder data(copiedData(c.name, c.edit));
        Scenario s({});
        ASSERT_TRUE(s.ok()) << c.name;
        EXPECT_EQ(s.game().ownLayouts, c.own) << c.name;
    }
}

// A timed attempt at a level4 with no pickups, won on its first frame, in a folder that
// already holds a real record, achievement and best replay of level4.
TEST(ModifiedLevels, AWinInAModifiedLevelKeepsNothingAndSaysSo) {
    const std::string dir = freshSaveDir();
    const std::string progress = "[ach]\nach1=1\n[level4]\nrunTime=3000\nrunDeaths=2\n";
    const std::string best = "a best replay of the shipped level4\n";
    std::ofstream(dir + "/runs.runs") << progress;
    std::ofstream(dir + "/" + personalBestReplayName("level4")) << best;
    Scenario s({"--room-file", fixture("level/won_at_once_level4.room"), "--room", "level4", "--set", "gameMode=solo",
                "--set", "soloMode=solospeedrun"},
               dir);
    ASSERT_TRUE(s.ok());
    TextLog log(s.game().canvas);
    for (int i = 0; i < 120 && s.room() != "room_soloRunResults"; ++i) s.run(1);
    ASSERT_EQ(s.room(), "room_soloRunResults") << "the attempt plays and shows its result";
    s.run(2);
    EXPECT_EQ(SaveFolder(dir).rawContent("runs.runs"), progress) << "no record, no achievement";
    EXPECT_EQ(SaveFolder(dir).rawContent(personalBestReplayName("level4")), best);
    EXPECT_EQ(s.count("achievementToast"), 0);
    for (const ServiceCall& c : *s.game().store().calls())
        EXPECT_TRUE(c.call != "setAchievement" && c.call != "uploadScore") << c.call;
    const auto texts = log.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), kNotKeptLine), texts.end());
}

TEST(ModifiedLevels, TheShippedGamesResultScreenHasNoSuchLine) {
    Scenario s({"--room", "room_practiceRunResults"});
    ASSERT_TRUE(s.ok());
    TextLog log(s.game().canvas);
    s.run(3);
    ASSERT_EQ(s.room(), "room_practiceRunResults");
    const auto texts = log.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "TEST MISSION RESULTS"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), kNotKeptLine), texts.end());
}

}  // namespace
}  // namespace orb::test
