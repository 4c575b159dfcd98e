/*
 * Checks how saved data reaches the disk, at two levels: SaveFolder, which holds one open file of
 * sections and keys and stores its changes on close, and the free functions below it that read,
 * replace and remove single files. The tests work on real files in scratch folders and mostly
 * compare the bytes left on disk, so they fix the file format as well as the results. A recurring
 * rule is that a failed or refused save leaves the old content whole and no temporary behind. Some
 * tests change permissions, limits or signals of the process, or fork, so the order of their steps
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    // The suite name, test name and process id make the folder unique, so tests run in parallel
    // processes don't delete each other's files. Anything left there by a run that crashed is
    // cleared first.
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
        // A test may have left the folder read-only, and then its entries could not be deleted.
        // The error_code form is needed because many tests never create saves_, and the throwing
        // form would fail there.
        fs::permissions(saves_, fs::perms::owner_all, ignored);
        fs::remove_all(root_, ignored);
    }

    // Lists folders as well as files, relative to the given folder and in no fixed order, so a
    // caller expecting more than one name has to sort. A missing folder gives an empty list, where
    // the iterator would throw.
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
    EXPECT_TRUE(writer.close());

    // Sections and keys stand in the order they were first written, with an empty line between
    // sections. Numbers are bare and in short form (0.8, not 0.8000), while text is put in quotes.
    EXPECT_EQ(writer.rawContent("settings.ini"),
              std::optional<std::string>(
                  "[video]\nscale=3\n\n[audio]\nvolume=0.8\n\n[player]\nship=\"Zm9v\"\n"));
    // Beside the file, the folder's lock file that copies of the game saving here take turns on.
    auto files = filesUnder(saves_);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"orbivane.lock", "settings.ini"}));

    // A second object has to get the values from the disk, so nothing the writer still holds in
    // memory can make these reads pass.
    SaveFolder reader(saves_.string());
    EXPECT_TRUE(reader.exists("settings.ini"));
    reader.open("settings.ini");
    EXPECT_EQ(reader.read("video", "scale", 1), 3.0);
    EXPECT_EQ(reader.read("audio", "volume", 1), 0.8);
    EXPECT_EQ(reader.readText("player", "ship", ""), "Zm9v");
    EXPECT_EQ(reader.read("video", "missing", 7), 7.0);
}

// A rewrite touches the changed key and leaves the other lines as typed, down to the spaces around
// keep. What does change is the byte order mark, which goes, the CRLF line ends, which become LF,
// and the last line, which gains its newline.
TEST_F(SaveFolderTest, RewriteKeepsHandEditedKeys) {
    fs::create_directories(saves_);
    ASSERT_TRUE(writeFileAtomically((saves_ / "s.ini").string(),
                                    "\xEF\xBB\xBF[a]\r\n keep = \"me\" \r\nn=1\r\n[b]\r\nz=2"));
    SaveFolder folder(saves_.string());
    folder.open("s.ini");
    // Reading drops the spaces and the quotes that the file itself keeps.
    EXPECT_EQ(folder.readText("a", "keep", ""), "me");
    folder.write("a", "n", 5);
    EXPECT_TRUE(folder.close());
    EXPECT_EQ(folder.rawContent("s.ini"),
              std::optional<std::string>("[a]\n keep = \"me\" \nn=5\n[b]\nz=2\n"));
}

// Values written back as they were read leave the file alone (an atomic write would put a
// new file in its place); a changed value replaces it.
TEST_F(SaveFolderTest, WritingBackTheSameValuesLeavesTheFileAlone) {
    SaveFolder folder(saves_.string());
    folder.open("o.cfg");
    folder.write("options", "screenSize", 4);
    ASSERT_TRUE(folder.close());
    // Identifies the file behind the name. A replacement exists beside the old file before it
    // takes the name, so the two can't share an inode number, and a changed number proves that a
    // new file was put there. 0 stands for a failed stat, which is why the first result is
    // checked.
    const auto inode = [&] {
        struct stat st {};
        return ::stat((saves_ / "o.cfg").c_str(), &st) == 0 ? st.st_ino : ::ino_t(0);
    };
    const ::ino_t first = inode();
    ASSERT_NE(first, ::ino_t(0));
    folder.open("o.cfg");
    folder.write("options", "screenSize", 4);
    EXPECT_TRUE(folder.close());
    EXPECT_EQ(inode(), first);
    folder.open("o.cfg");
    folder.write("options", "screenSize", 5);
    EXPECT_TRUE(folder.close());
    EXPECT_NE(inode(), first);
    EXPECT_EQ(folder.rawContent("o.cfg"), std::optional<std::string>("[options]\nscreenSize=5\n"));
}

// The folder is made by the first real save, not by the constructor, open or a read, so starting
// the game and changing nothing leaves no trace on disk.
TEST_F(SaveFolderTest, CloseWithoutWriteCreatesNothing) {
    SaveFolder folder(saves_.string());
    folder.open("never.ini");
    EXPECT_EQ(folder.read("a", "b", 4), 4.0);
    EXPECT_TRUE(folder.close());
    EXPECT_TRUE(folder.close());  // nothing open: harmless
    EXPECT_FALSE(folder.exists("never.ini"));
    EXPECT_FALSE(fs::exists(saves_));
}

TEST_F(SaveFolderTest, WritesWithoutOpenFileAreDropped) {
    SaveFolder folder(saves_.string());
    folder.write("a", "b", 1);
    folder.writeText("a", "c", "x");
    EXPECT_TRUE(folder.close());
    // If the writes made before any open had been kept, they would land in x.ini here, and the
    // folder would exist at the end.
    folder.open("x.ini");
    EXPECT_TRUE(folder.close());
    folder.write("a", "b", 1);  // after close
    EXPECT_TRUE(folder.close());
    EXPECT_FALSE(fs::exists(saves_));
}

TEST_F(SaveFolderTest, OpeningAnotherFileSavesTheFirst) {
    SaveFolder folder(saves_.string());
    folder.open("one.ini");
    folder.write("s", "k", 1);
    // Opening a second file stores the first one's changes, as close would, and then starts from
    // the second file's own content. The same section and key in both files shows that no value
    // leaks across.
    folder.open("two.ini");
    EXPECT_EQ(folder.read("s", "k", 0), 0.0);  // two.ini starts empty
    folder.write("s", "k", 2);
    EXPECT_TRUE(folder.close());
    EXPECT_EQ(folder.rawContent("one.ini"), std::optional<std::string>("[s]\nk=1\n"));
    EXPECT_EQ(folder.rawContent("two.ini"), std::optional<std::string>("[s]\nk=2\n"));
}

TEST_F(SaveFolderTest, RemoveDeletesFileAndDropsItsUnsavedChanges) {
    SaveFolder folder(saves_.string());
    folder.open("a.ini");
    folder.write("s", "old", 1);
    EXPECT_TRUE(folder.close());
    ASSERT_TRUE(folder.exists("a.ini"));

    // The file is open with an unsaved key when it is removed. The name stays open with empty
    // content, so a later write starts a new file: neither "old" from the disk nor "pending" from
    // memory may come back.
    folder.open("a.ini");
    folder.write("s", "pending", 2);
    EXPECT_TRUE(folder.remove("a.ini"));
    EXPECT_FALSE(folder.exists("a.ini"));
    folder.write("s", "fresh", 3);
    EXPECT_TRUE(folder.close());
    EXPECT_EQ(folder.rawContent("a.ini"), std::optional<std::string>("[s]\nfresh=3\n"));

    EXPECT_TRUE(folder.remove("a.ini"));
    // The result says whether the file is gone afterwards, not whether this call deleted it.
    EXPECT_TRUE(folder.remove("a.ini"));  // already gone: fine
    EXPECT_FALSE(folder.exists("a.ini"));
    EXPECT_EQ(folder.rawContent("a.ini"), std::nullopt);
}

// A refused name behaves as if no file were open: reads give the default, writes are dropped, and
// close still succeeds because there is nothing to store.
TEST_F(SaveFolderTest, RefusesNamesOutsideTheFolder) {
    // A file just outside the save folder that "../outside" would reach.
    ASSERT_TRUE(writeFileAtomically((root_ / "outside").string(), "[s]\nk=1\n"));
    // The subfolder exists so that "sub/x" has to be refused for its name, and can't fail merely
    // because its folder is missing.
    fs::create_directories(saves_ / "sub");
    // The last name needs its length given, since a plain literal would end at the zero byte and
    // become the valid name "a".
    const std::string kBadNames[] = {"",  ".",        "..",        "../outside", "a/b",
                                     "sub/x", "/tmp/x", "a\\b",   std::string("a\0b", 3)};
    SaveFolder folder(saves_.string());
    for (const std::string& name : kBadNames) {
        SCOPED_TRACE(name);
        folder.open(name);
        // The file outside holds k=1, so getting the default 9 shows that "../outside" was not
        // read.
        EXPECT_EQ(folder.read("s", "k", 9), 9.0);
        folder.write("s", "k", 5);
        EXPECT_TRUE(folder.close());
        EXPECT_FALSE(folder.exists(name));
        EXPECT_EQ(folder.rawContent(name), std::nullopt);
        EXPECT_FALSE(folder.remove(name));
    }
    EXPECT_EQ(readWholeFile((root_ / "outside").string()), std::optional<std::string>("[s]\nk=1\n"));
    // Not even the lock file appears, so a refused name causes no write in the folder at all.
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
    // The base SetUp must run first, since it clears the scratch folder and sets saves_. The
    // test's starting point is a complete old file, so that each failed write has something to
    // lose.
    void SetUp() override {
        SaveFolderTest::SetUp();
        fs::create_directories(saves_);
        target_ = (saves_ / "data.ini").string();
        ASSERT_TRUE(writeFileAtomically(target_, "old content\n"));
    }

    // The promise after a failed write has two halves: the old bytes are still there, and the
    // half-made file beside them is gone. The temporary's name holds the process id, so this looks
    // for the one this process would make.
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
    // Empty content is a valid file of no bytes, not a removal: reading it gives an empty string,
    // where a missing file gives nullopt.
    ASSERT_TRUE(writeFileAtomically(target_, ""));
    EXPECT_EQ(readWholeFile(target_), std::optional<std::string>(""));
    // No lock file is listed here, unlike after SaveFolder::close, because the writer is called
    // directly and takes no lock.
    EXPECT_EQ(filesUnder(saves_), std::vector<std::string>{"data.ini"});
}

TEST_F(SaveFolderAtomicWrite, StaleTemporaryFromACrashIsReplaced) {
    ASSERT_TRUE(writeFileAtomically(target_ + ".tmp.src", "half-writ"));
    // The rename puts the leftover at the exact path the next write uses for its own temporary, so
    // that write has to cope with a name already taken.
    fs::rename(target_ + ".tmp.src", temporaryPathFor(target_));
    ASSERT_TRUE(writeFileAtomically(target_, "new\n"));
    EXPECT_EQ(readWholeFile(target_), std::optional<std::string>("new\n"));
    EXPECT_EQ(filesUnder(saves_), std::vector<std::string>{"data.ini"});
}

TEST_F(SaveFolderAtomicWrite, KeepsOldContentWhenTemporaryCannotBeCreated) {
    // A folder at the temporary's path makes creating the temporary fail before any byte is
    // written.
    fs::create_directories(temporaryPathFor(target_));
    EXPECT_FALSE(writeFileAtomically(target_, "new content\n"));
    EXPECT_EQ(readWholeFile(target_), std::optional<std::string>("old content\n"));
    EXPECT_TRUE(fs::is_directory(temporaryPathFor(target_)));  // not ours to delete

    // The same failure seen through SaveFolder: close has to pass it on as false instead of losing
    // the change silently.
    SaveFolder folder(saves_.string());
    folder.open("data.ini");
    folder.write("s", "k", 1);
    EXPECT_FALSE(folder.close());
    EXPECT_EQ(readWholeFile(target_), std::optional<std::string>("old content\n"));
}

TEST_F(SaveFolderAtomicWrite, KeepsOldContentWhenFolderIsMissing) {
    // The writer does not create missing parent folders; that is the work of makeDirectories.
    EXPECT_FALSE(writeFileAtomically((root_ / "missing" / "data.ini").string(), "x"));
    EXPECT_FALSE(fs::exists(root_ / "missing"));
    EXPECT_FALSE(writeFileAtomically("", "x"));
}

TEST_F(SaveFolderAtomicWrite, KeepsOldContentWhenTargetIsAFolder) {
    const std::string folderTarget = (saves_ / "taken").string();
    // The inner folder makes the target non-empty, so its survival shows that nothing under the
    // target was removed to make room.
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
    // A soft limit can't be set above the hard one, so with a hard limit under 100 bytes the test
    // can't arrange its case.
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < kLimitBytes)
        GTEST_SKIP() << "file size limit already below the test's";
    // By default, going past the limit raises SIGXFSZ, which ends the process. It must be ignored
    // before the limit drops, so that write() returns an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Just the soft limit is lowered, because a process without privileges could not raise the
    // hard one again afterwards.
    small.rlim_cur = kLimitBytes;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The 1000 bytes cross the limit of 100, so the failure comes after part of the temporary has
    // been written. The result is kept and checked after the limit is restored, since the test's
    // own output may go to a file that the limit would also cut short.
    const bool written = writeFileAtomically(target_, std::string(1000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    expectOldContentAndNoTemporary();
}

TEST_F(SaveFolderAtomicWrite, KeepsOldContentWhenFolderIsReadOnly) {
    // Without write permission on the folder no file can be created or renamed in it, though
    // data.ini itself stays writable. Read and search permission stay, so the old content can
    // still be checked.
    fs::permissions(saves_, fs::perms::owner_read | fs::perms::owner_exec);
    // Root passes permission checks regardless of these bits, so the writes would succeed; asking
    // the system is surer than comparing user ids.
    if (::access(saves_.c_str(), W_OK) == 0)
        GTEST_SKIP() << "running with permission to write anywhere (root)";
    EXPECT_FALSE(writeFileAtomically(target_, "new content\n"));
    SaveFolder folder(saves_.string());
    folder.open("data.ini");
    folder.write("s", "k", 1);
    EXPECT_FALSE(folder.close());
    expectOldContentAndNoTemporary();
}

// Success means the folder exists afterwards, whether made now or before, and a trailing slash
// makes no difference.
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
    // The folder name is fixed, so files of an earlier run have to be cleared before the test.
    std::filesystem::remove_all(dir);
    SaveFolder f(dir);
    f.open("save.sav");
    f.writeText("old", "stale", "1");
    f.write("save_dnt", "deaths", 3);
    EXPECT_TRUE(f.close());
    // openFresh starts from empty content where open would load the file, so the section "old" is
    // not carried over. The file on disk is untouched until close replaces it, and a crash before
    // that loses nothing.
    f.openFresh("save.sav");
    f.write("save_dnt", "deaths", 4);
    EXPECT_NE(f.rawContent("save.sav")->find("stale"), std::string::npos) << "the old file stays until close";
    EXPECT_TRUE(f.close());
    EXPECT_EQ(*f.rawContent("save.sav"), "[save_dnt]\ndeaths=4\n");
    // openFresh refuses a path out of the folder just as open does, and the write after it is
    // dropped.
    f.openFresh("../escape.sav");
    f.write("a", "b", 1);
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(std::filesystem::exists(std::string(ORBIVANE_TEST_SCRATCH) + "/escape.sav"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orb

namespace orb {
namespace {

namespace fs = std::filesystem;

// Here the save folder itself exists from the start, so a test can put pipes, links or unreadable
// files in it before SaveFolder sees them.
class SaveFolderOddFiles : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(testing::TempDir()) / ("orbivane_odd_" + std::string(info->name()) + "_" +
                                               std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// A file that is there but cannot be read must never be replaced by the few keys a run
// writes: the player's volumes, records and achievements would be gone.
TEST_F(SaveFolderOddFiles, UnreadableFileIsNeverOverwritten) {
    // Each make function puts something at the same path that exists but can't be read as a file.
    // The named pipe also tests for hanging, since a plain blocking open for reading would wait
    // for a writer that never comes.
    const struct {
        const char* name;
        void (*make)(const std::string& path);
    } kCases[] = {
        {"folder in its place", [](const std::string& p) { fs::create_directories(p + "/inside"); }},
        {"named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"no permission", [](const std::string& p) {
             ASSERT_TRUE(writeFileAtomically(p, "[options]\nmusVolume=0.1\n"));
             fs::permissions(p, fs::perms::none);
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string file = path("config.cfg");
        fs::remove_all(file);
        c.make(file);
        if (std::string(c.name) == "no permission" && ::access(file.c_str(), R_OK) == 0) continue;  // root
        // The type is noted before the game's code runs, to show afterwards that a pipe is still a
        // pipe and a folder still a folder.
        const auto before = fs::status(file).type();

        SaveFolder folder(dir_.string());
        folder.open("config.cfg");
        // The default comes back although the file in the "no permission" case holds 0.1, so the
        // run goes on with defaults while close refuses to store them.
        EXPECT_EQ(folder.read("options", "musVolume", 0.8), 0.8);
        folder.write("options", "shipSprite", 73);
        EXPECT_FALSE(folder.close());
        folder.open("config.cfg");  // refused for the rest of the run, not only once
        folder.write("options", "shipSprite", 74);
        EXPECT_FALSE(folder.close());
        EXPECT_EQ(fs::status(file).type(), before);
        EXPECT_FALSE(fs::exists(temporaryPathFor(file)));
        // Permission is given back so that the content can be compared and the next case can clear
        // the path.
        fs::permissions(file, fs::perms::owner_all);
        if (before == fs::file_type::regular) {
            EXPECT_EQ(readWholeFile(file), std::optional<std::string>("[options]\nmusVolume=0.1\n"));
        }
    }
    // Only a missing file counts as empty.
    SaveFolder folder(dir_.string());
    folder.open("fresh.cfg");
    folder.write("options", "shipSprite", 73);
    EXPECT_TRUE(folder.close());
    EXPECT_EQ(readWholeFile(path("fresh.cfg")), std::optional<std::string>("[options]\nshipSprite=73\n"));
}

// Missing and Failed must stay apart because they lead to opposite actions: a missing file may be
// created, while one that can't be read must be left alone.
TEST_F(SaveFolderOddFiles, ReadsTellMissingFromUnreadableWithoutBlocking) {
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    fs::create_directories(path("folder"));
    ASSERT_TRUE(writeFileAtomically(path("plain"), "x"));
    EXPECT_EQ(readFile(path("missing")).status, ReadStatus::Missing);
    EXPECT_EQ(readFile(path("pipe")).status, ReadStatus::Failed);  // returns at once
    EXPECT_EQ(readFile(path("folder")).status, ReadStatus::Failed);
    EXPECT_EQ(readFile("/dev/zero").status, ReadStatus::Failed);  // endless, not a regular file
    const FileRead plain = readFile(path("plain"));
    EXPECT_EQ(plain.status, ReadStatus::Ok);
    EXPECT_EQ(plain.content, "x");
}

TEST_F(SaveFolderOddFiles, RewriteKeepsCommentsAndWritesThroughALink) {
    fs::create_directories(dir_ / "elsewhere");
    const std::string target = path("elsewhere/config.cfg");
    ASSERT_TRUE(writeFileAtomically(target, "; my volumes\n[options]\nmusVolume = 0.3\nmine=1\n"));
    // The link is relative, so it is resolved from the folder that holds it. Replacing the name
    // config.cfg itself would turn the link into a plain file and leave the real one out of date.
    fs::create_symlink("elsewhere/config.cfg", dir_ / "config.cfg");

    SaveFolder folder(dir_.string());
    folder.open("config.cfg");
    EXPECT_EQ(folder.read("options", "musVolume", 0.8), 0.3);
    folder.write("options", "shipSprite", 73);
    EXPECT_TRUE(folder.close());
    EXPECT_TRUE(fs::is_symlink(dir_ / "config.cfg"));
    // The new key goes at the end of its section, and the comment, the spacing and the unknown key
    // "mine" stay as they were.
    EXPECT_EQ(readWholeFile(target),
              std::optional<std::string>("; my volumes\n[options]\nmusVolume = 0.3\nmine=1\nshipSprite=73\n"));
    EXPECT_FALSE(fs::exists(temporaryPathFor(path("config.cfg"))));
}

// Without ignoring SIGXFSZ a write past the file-size limit kills the game mid-save.
TEST_F(SaveFolderOddFiles, FileSizeLimitFailsTheWriteInsteadOfKillingTheGame) {
    const std::string file = path("runs.runs");
    ASSERT_TRUE(writeFileAtomically(file, "old\n"));
    // The limit and the signal setting apply to a whole process, and a failure here would kill it,
    // so the write runs in a child and the test survives to report it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ignoreFileSizeSignal();
        rlimit small{};
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 100;
        // The child's exit code carries the result: 0 when the write failed as it should, 1 when
        // it claimed success, 3 when the limit could not be set. _exit skips the exit handlers and
        // buffered output inherited from the test program.
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(3);
        ::_exit(writeFileAtomically(file, std::string(1000, 'n')) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write must report failure";
    EXPECT_EQ(readWholeFile(file), std::optional<std::string>("old\n"));
    // The temporary would bear the child's process id, so its name is built by hand;
    // temporaryPathFor here would use the parent's id.
    EXPECT_FALSE(fs::exists(file + ".tmp." + std::to_string(child)));
}

TEST_F(SaveFolderOddFiles, LaunchClearsTemporariesOfProcessesThatAreGone) {
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    // Waiting reaps the child. Until then its id still belongs to a zombie and would count as a
    // running process.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string stale = path("config.cfg.tmp." + std::to_string(gone));
    const std::string ours = temporaryPathFor(path("config.cfg"));
    const std::string running = path("runs.runs.tmp.1");  // init is always running
    const std::string notATemporary = path("notes.tmp.txt");
    // Named like a temporary of a gone process, but of a file the game never writes: with the
    // saved data in the player's home, this is the player's own.
    const std::string someoneElses = path("thesis.tex.tmp." + std::to_string(gone));
    // A folder with a stale temporary's name has to stay, since the writer makes files and never
    // folders.
    const std::string staleFolder = path("runs.runs.tmp." + std::to_string(gone));
    for (const std::string& p : {stale, ours, running, notATemporary, someoneElses})
        ASSERT_TRUE(writeFileAtomically(p, "x"));
    fs::create_directories(staleFolder);

    const std::string names[] = {"config.cfg", "runs.runs"};
    // To be cleared, an entry must be a file, carry the name of a listed file, and end in the id
    // of a process that no longer runs. Of the six entries "stale" alone meets all three; each
    // other one misses at least one of them.
    SaveFolder(dir_.string()).removeStaleTemporaries(names);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(ours));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(notATemporary));
    EXPECT_TRUE(fs::exists(someoneElses));
    EXPECT_TRUE(fs::is_directory(staleFolder));
    SaveFolder(path("no-such-folder")).removeStaleTemporaries(names);  // harmless
}

}  // namespace
}  // namespace orb

namespace orb {
namespace {

namespace fs = std::filesystem;

// Saved data never replaces anything but a regular file of the folder: not a pipe or a socket
// standing in a file's place, and not a file elsewhere that a link in the folder points at.
// Each refusal is said once, in one line.
class SaveFolderPlaces : public testing::Test {
protected:
    // Used as the initial value of root_, which works because the current test is already known
    // when its fixture object is constructed.
    static fs::path rootOfTest() {
        return fs::path(ORBIVANE_TEST_SCRATCH) /
               ("places_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void SetUp() override {
        fs::remove_all(root_);
        fs::create_directories(root_ / "saves" / "inside");
        fs::create_directories(root_ / "elsewhere");
        // The reporter collects each line the folder says, so that tests can count the refusals
        // reported as well as read their text.
        folder_.setReporter([this](std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string saves(const std::string& name) const { return (root_ / "saves" / name).string(); }

    // Must stay declared before folder_, because members are initialised in order of declaration
    // and folder_ is built from this path.
    fs::path root_ = rootOfTest();
    SaveFolder folder_{(root_ / "saves").string()};
    std::vector<std::string> lines_;
};

TEST_F(SaveFolderPlaces, PipesAndLinksOutOfTheFolderAreNeverWritten) {
    const std::string outside = (root_ / "elsewhere" / "runs.runs").string();
    ASSERT_TRUE(writeFileAtomically(outside, "[level1]\nrunTime=600\n"));
    fs::create_symlink(outside, saves("runs.runs"));
    // This link dangles: a write that followed it would create a new file outside the folder, so
    // the refusal can't depend on the target being there.
    fs::create_symlink("../elsewhere/missing.cfg", saves("config.cfg"));
    ASSERT_EQ(::mkfifo(saves("best_level1.replay").c_str(), 0600), 0);
    // A link that stays inside the folder but ends at a pipe, so checking where it points is not
    // enough: what stands there matters too.
    fs::create_symlink("best_level1.replay", saves("best_level2.replay"));

    folder_.open("runs.runs");
    EXPECT_EQ(folder_.read("level1", "runTime", 0), 600) << "a link out is still read";
    folder_.write("level1", "runTime", 300);
    EXPECT_FALSE(folder_.close());
    folder_.open("config.cfg");
    folder_.write("options", "shipSprite", 73);
    EXPECT_FALSE(folder_.close());
    EXPECT_FALSE(folder_.writeWhole("best_level1.replay", "replay"));
    EXPECT_FALSE(folder_.writeWhole("best_level2.replay", "replay"));
    // Repeats the refusal before it and must add no line: five refused saves of four files give
    // the four lines counted below.
    EXPECT_FALSE(folder_.writeWhole("best_level2.replay", "again"));

    EXPECT_EQ(readWholeFile(outside), std::optional<std::string>("[level1]\nrunTime=600\n"));
    EXPECT_FALSE(fs::exists(root_ / "elsewhere" / "missing.cfg"));
    EXPECT_TRUE(fs::is_fifo(saves("best_level1.replay")));
    EXPECT_TRUE(fs::is_symlink(saves("best_level2.replay")));
    ASSERT_EQ(lines_.size(), 4u) << "once for each file";
    EXPECT_NE(lines_[0].find("runs.runs links outside the saved-data folder"), std::string::npos) << lines_[0];
    EXPECT_NE(lines_[2].find("best_level1.replay is not a regular file"), std::string::npos) << lines_[2];

    // A link to a file inside the folder is written through, and the link stays.
    fs::create_symlink("inside/ghost.replay", saves("best_level3.replay"));
    // ghost.replay does not exist yet, so the write creates it at the far end of the link.
    EXPECT_TRUE(folder_.writeWhole("best_level3.replay", "replay"));
    EXPECT_EQ(readWholeFile(saves("inside/ghost.replay")), std::optional<std::string>("replay"));
    EXPECT_TRUE(fs::is_symlink(saves("best_level3.replay")));
}

TEST_F(SaveFolderPlaces, AtomicWritesLeaveSpecialFilesAsTheyAre) {
    const std::string pipe = saves("pipe"), link = saves("link");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(pipe, link);
    // Both names lead to the same pipe, so the checks have to follow the link and judge what is at
    // its end.
    for (const std::string& p : {pipe, link}) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(specialFileAt(p));
        EXPECT_FALSE(canWriteFileAt(p));
        EXPECT_FALSE(writeFileAtomically(p, "x"));
        EXPECT_TRUE(fs::is_fifo(pipe));
        EXPECT_FALSE(fs::exists(temporaryPathFor(pipe)));
    }
    EXPECT_TRUE(fs::is_symlink(link));
    // A path with nothing there is not special, otherwise no new file could ever be written.
    EXPECT_FALSE(specialFileAt(saves("missing")));
    EXPECT_TRUE(writeFileAtomically(saves("plain"), "x"));
    EXPECT_FALSE(specialFileAt(saves("plain")));
}

// A settings or records file far larger than the game ever writes is neither read nor
// rewritten in full: the game plays with defaults and leaves it alone, saying so once.
TEST_F(SaveFolderPlaces, FilesOverTheBoundReadAsEmptyAndStayAsTheyAre) {
    std::string big = "[options]\nmusVolume=0.3\n";
    // Newlines are harmless padding, so the size is the one reason to refuse this file. It is one
    // byte over the bound, and the file made next is exactly at it.
    big.resize(SaveFolder::kMaxFileBytes + 1, '\n');
    ASSERT_TRUE(writeFileAtomically(saves("config.cfg"), big));
    std::string fits = "[options]\nmusVolume=0.3\n";
    fits.resize(SaveFolder::kMaxFileBytes, '\n');
    ASSERT_TRUE(writeFileAtomically(saves("runs.runs"), fits));

    folder_.open("config.cfg");
    EXPECT_EQ(folder_.read("options", "musVolume", 0.8), 0.8);
    folder_.write("options", "shipSprite", 73);
    EXPECT_FALSE(folder_.close());
    // Opening again must neither load the file nor repeat the message, which is why one line is
    // expected after two refused saves.
    folder_.open("config.cfg");
    folder_.write("options", "shipSprite", 74);
    EXPECT_FALSE(folder_.close());
    EXPECT_EQ(fs::file_size(saves("config.cfg")), big.size());
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("config.cfg is larger than 4 MB"), std::string::npos) << lines_[0];

    folder_.open("runs.runs");
    EXPECT_EQ(folder_.read("options", "musVolume", 0.8), 0.3) << "a file of the bound itself is read";
    EXPECT_TRUE(folder_.close());
    EXPECT_EQ(lines_.size(), 1u);
}

}  // namespace
}  // namespace orb
