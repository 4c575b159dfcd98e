#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "platform/atomic_file.hpp"
#include "platform/save_folder.hpp"

namespace orb {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards; saves go to root/saves, which does not exist yet.
class SaveFolderTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(testing::TempDir()) /
                ("orbivane_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                 std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        saves_ = root_ / "saves";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(saves_, fs::perms::owner_all, ignored);
        fs::remove_all(root_, ignored);
    }

    std::vector<std::string> filesUnder(const fs::path& folder) const {
        std::vector<std::string> names;
        if (!fs::exists(folder)) return names;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            names.push_back(fs::relative(entry.path(), folder).string());
        return names;
    }

    fs::path root_;
    fs::path saves_;
};

TEST_F(SaveFolderTest, WritesAndReadsBack) {
    SaveFolder writer(saves_.string());
    writer.open("settings.ini");
    writer.write("video", "scale", 3);
    writer.write("audio", "volume", 0.8);
    writer.writeText("player", "ship", "Zm9v");
    writer.close();

    EXPECT_EQ(writer.rawContent("settings.ini"),
              std::optional<std::string>(
                  "[video]\nscale=3\n\n[audio]\nvolume=0.8\n\n[player]\nship=\"Zm9v\"\n"));
    EXPECT_EQ(filesUnder(saves_), std::vector<std::string>{"settings.ini"});

    SaveFolder reader(saves_.string());
    EXPECT_TRUE(reader.exists("settings.ini"));
    reader.open("settings.ini");
    EXPECT_EQ(reader.read("video", "scale", 1), 3.0);
    EXPECT_EQ(reader.read("audio", "volume", 1), 0.8);
    EXPECT_EQ(reader.readText("player", "ship", ""), "Zm9v");
    EXPECT_EQ(reader.read("video", "missing", 7), 7.0);
}

TEST_F(SaveFolderTest, RewriteKeepsHandEditedKeys) {
    fs::create_directories(saves_);
    ASSERT_TRUE(writeFileAtomically((saves_ / "s.ini").string(),
                                    "\xEF\xBB\xBF[a]\r\n keep = \"me\" \r\nn=1\r\n[b]\r\nz=2"));
    SaveFolder folder(saves_.string());
    folder.open("s.ini");
    EXPECT_EQ(folder.readText("a", "keep", ""), "me");
    folder.write("a", "n", 5);
    folder.close();
    EXPECT_EQ(folder.rawContent("s.ini"),
              std::optional<std::string>("[a]\nkeep=\"me\"\nn=5\n\n[b]\nz=2\n"));
}

TEST_F(SaveFolderTest, CloseWithoutWriteCreatesNothing) {
    SaveFolder folder(saves_.string());
    folder.open("never.ini");
    EXPECT_EQ(folder.read("a", "b", 4), 4.0);
    folder.close();
    folder.close();  // nothing open: harmless
    EXPECT_FALSE(folder.exists("never.ini"));
    EXPECT_FALSE(fs::exists(saves_));
}

TEST_F(SaveFolderTest, WritesWithoutOpenFileAreDropped) {
    SaveFolder folder(saves_.string());
    folder.write("a", "b", 1);
    folder.writeText("a", "c", "x");
    folder.close();
    folder.open("x.ini");
    folder.close();
    folder.write("a", "b", 1);  // after close
    folder.close();
    EXPECT_FALSE(fs::exists(saves_));
}

TEST_F(SaveFolderTest, OpeningAnotherFileSavesTheFirst) {
    SaveFolder folder(saves_.string());
    folder.open("one.ini");
    folder.write("s", "k", 1);
    folder.open("two.ini");
    EXPECT_EQ(folder.read("s", "k", 0), 0.0);  // two.ini starts empty
    folder.write("s", "k", 2);
    folder.close();
    EXPECT_EQ(folder.rawContent("one.ini"), std::optional<std::string>("[s]\nk=1\n"));
    EXPECT_EQ(folder.rawContent("two.ini"), std::optional<std::string>("[s]\nk=2\n"));
}

TEST_F(SaveFolderTest, RemoveDeletesFileAndDropsItsUnsavedChanges) {
    SaveFolder folder(saves_.string());
    folder.open("a.ini");
    folder.write("s", "old", 1);
    folder.close();
    ASSERT_TRUE(folder.exists("a.ini"));

    folder.open("a.ini");
    folder.write("s", "pending", 2);
    folder.remove("a.ini");
    EXPECT_FALSE(folder.exists("a.ini"));
    folder.write("s", "fresh", 3);
    folder.close();
    EXPECT_EQ(folder.rawContent("a.ini"), std::optional<std::string>("[s]\nfresh=3\n"));

    folder.remove("a.ini");
    folder.remove("a.ini");  // already gone: fine
    EXPECT_FALSE(folder.exists("a.ini"));
    EXPECT_EQ(folder.rawContent("a.ini"), std::nullopt);
}

TEST_F(SaveFolderTest, RefusesNamesOutsideTheFolder) {
    // A file just outside the save folder that "../outside" would reach.
    ASSERT_TRUE(writeFileAtomically((root_ / "outside").string(), "[s]\nk=1\n"));
    fs::create_directories(saves_ / "sub");
    const std::string kBadNames[] = {"",  ".",        "..",        "../outside", "a/b",
                                     "sub/x", "/tmp/x", "a\\b",   std::string("a\0b", 3)};
    SaveFolder folder(saves_.string());
    for (const std::string& name : kBadNames) {
        SCOPED_TRACE(name);
        folder.open(name);
        EXPECT_EQ(folder.read("s", "k", 9), 9.0);
        folder.write("s", "k", 5);
        folder.close();
        EXPECT_FALSE(folder.exists(name));
        EXPECT_EQ(folder.rawContent(name), std::nullopt);
        folder.remove(name);
    }
    EXPECT_EQ(readWholeFile((root_ / "outside").string()), std::optional<std::string>("[s]\nk=1\n"));
    EXPECT_EQ(filesUnder(saves_), std::vector<std::string>{"sub"});
}

TEST_F(SaveFolderTest, DirectoryIsNotAFile) {
    fs::create_directories(saves_ / "folder.ini");
    SaveFolder folder(saves_.string());
    EXPECT_FALSE(folder.exists("folder.ini"));
    EXPECT_EQ(folder.rawContent("folder.ini"), std::nullopt);
}

// The crash-safe writer underneath SaveFolder::close.
class SaveFolderAtomicWrite : public SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        fs::create_directories(saves_);
        target_ = (saves_ / "data.ini").string();
        ASSERT_TRUE(writeFileAtomically(target_, "old content\n"));
    }

    void expectOldContentAndNoTemporary() const {
        EXPECT_EQ(readWholeFile(target_), std::optional<std::string>("old content\n"));
        EXPECT_FALSE(fileExists(temporaryPathFor(target_)));
    }

    std::string target_;
};

TEST_F(SaveFolderAtomicWrite, ReplacesContentAndLeavesNoTemporary) {
    const std::string big(200000, 'x');  // several write calls' worth
    ASSERT_TRUE(writeFileAtomically(target_, big));
    EXPECT_EQ(readWholeFile(target_), big);
    ASSERT_TRUE(writeFileAtomically(target_, ""));
    EXPECT_EQ(readWholeFile(target_), std::optional<std::string>(""));
    EXPECT_EQ(filesUnder(saves_), std::vector<std::string>{"data.ini"});
}

TEST_F(SaveFolderAtomicWrite, StaleTemporaryFromACrashIsReplaced) {
    ASSERT_TRUE(writeFileAtomically(target_ + ".tmp.src", "half-writ"));
    fs::rename(target_ + ".tmp.src", temporaryPathFor(target_));
    ASSERT_TRUE(writeFileAtomically(target_, "new\n"));
    EXPECT_EQ(readWholeFile(target_), std::optional<std::string>("new\n"));
    EXPECT_EQ(filesUnder(saves_), std::vector<std::string>{"data.ini"});
}

TEST_F(SaveFolderAtomicWrite, KeepsOldContentWhenTemporaryCannotBeCreated) {
    fs::create_directories(temporaryPathFor(target_));
    EXPECT_FALSE(writeFileAtomically(target_, "new content\n"));
    EXPECT_EQ(readWholeFile(target_), std::optional<std::string>("old content\n"));
    EXPECT_TRUE(fs::is_directory(temporaryPathFor(target_)));  // not ours to delete

    SaveFolder folder(saves_.string());
    folder.open("data.ini");
    folder.write("s", "k", 1);
    folder.close();
    EXPECT_EQ(readWholeFile(target_), std::optional<std::string>("old content\n"));
}

TEST_F(SaveFolderAtomicWrite, KeepsOldContentWhenFolderIsMissing) {
    EXPECT_FALSE(writeFileAtomically((root_ / "missing" / "data.ini").string(), "x"));
    EXPECT_FALSE(fs::exists(root_ / "missing"));
    EXPECT_FALSE(writeFileAtomically("", "x"));
}

TEST_F(SaveFolderAtomicWrite, KeepsOldContentWhenTargetIsAFolder) {
    const std::string folderTarget = (saves_ / "taken").string();
    fs::create_directories(fs::path(folderTarget) / "inside");
    EXPECT_FALSE(writeFileAtomically(folderTarget, "x"));
    EXPECT_TRUE(fs::is_directory(fs::path(folderTarget) / "inside"));
    EXPECT_FALSE(fileExists(temporaryPathFor(folderTarget)));
}

// The file-size limit makes write() fail part way, as a full disk does.
TEST_F(SaveFolderAtomicWrite, KeepsOldContentWhenDiskFillsUp) {
    constexpr rlim_t kLimitBytes = 100;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < kLimitBytes)
        GTEST_SKIP() << "file size limit already below the test's";
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = kLimitBytes;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = writeFileAtomically(target_, std::string(1000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    expectOldContentAndNoTemporary();
}

TEST_F(SaveFolderAtomicWrite, KeepsOldContentWhenFolderIsReadOnly) {
    fs::permissions(saves_, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(saves_.c_str(), W_OK) == 0)
        GTEST_SKIP() << "running with permission to write anywhere (root)";
    EXPECT_FALSE(writeFileAtomically(target_, "new content\n"));
    SaveFolder folder(saves_.string());
    folder.open("data.ini");
    folder.write("s", "k", 1);
    folder.close();
    expectOldContentAndNoTemporary();
}

TEST_F(SaveFolderAtomicWrite, MakeDirectoriesCreatesParents) {
    const fs::path deep = root_ / "a" / "b" / "c";
    EXPECT_TRUE(makeDirectories(deep.string() + "/"));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(makeDirectories(deep.string()));  // already there
    EXPECT_FALSE(makeDirectories(target_ + "/sub"));  // a file is in the way
    EXPECT_FALSE(makeDirectories(""));
}

TEST_F(SaveFolderAtomicWrite, RemoveFileReportsWhetherFileIsGone) {
    EXPECT_TRUE(removeFile(target_));
    EXPECT_FALSE(fileExists(target_));
    EXPECT_TRUE(removeFile(target_));  // already missing
    EXPECT_EQ(readWholeFile(target_), std::nullopt);
}

}  // namespace
}  // namespace orb

namespace orb {
namespace {

TEST(SaveFolderFresh, WritesTheFileAnewAndKeepsTheOldOneUntilClose) {
    const std::string dir = std::string(ORBIVANE_TEST_SCRATCH) + "/orbivane-fresh";
    std::filesystem::remove_all(dir);
    SaveFolder f(dir);
    f.open("save.sav");
    f.writeText("old", "stale", "1");
    f.write("save_dnt", "deaths", 3);
    f.close();
    f.openFresh("save.sav");
    f.write("save_dnt", "deaths", 4);
    EXPECT_NE(f.rawContent("save.sav")->find("stale"), std::string::npos) << "the old file stays until close";
    f.close();
    EXPECT_EQ(*f.rawContent("save.sav"), "[save_dnt]\ndeaths=4\n");
    f.openFresh("../escape.sav");
    f.write("a", "b", 1);
    f.close();
    EXPECT_FALSE(std::filesystem::exists(std::string(ORBIVANE_TEST_SCRATCH) + "/escape.sav"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orb
