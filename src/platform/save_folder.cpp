#include "platform/save_folder.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/atomic_file.hpp"

namespace orb {

namespace {

// The length is given because the set holds a NUL, at which a plain literal conversion would stop,
// leaving it out.
constexpr std::string_view kCharsForbiddenInName{"/\\\0", 3};
constexpr std::string_view kCurrentFolder = ".";
constexpr std::string_view kParentFolder = "..";

}  // namespace

SaveFolder::SaveFolder(std::string dir) : dir_(std::move(dir)) {}

SaveFolder SaveFolder::inMemory() {
    SaveFolder f("");
    f.memory_.emplace();
    return f;
}

bool SaveFolder::isPlainFileName(std::string_view name) {
    return !name.empty() && name != kCurrentFolder && name != kParentFolder &&
           name.find_first_of(kCharsForbiddenInName) == std::string_view::npos;
}

void SaveFolder::open(const std::string& name) {
    static_cast<void>(close());  // callers that care close before opening the next file
    if (!isPlainFileName(name)) return;
    if (memory_) {
        auto it = memory_->find(name);
        doc_ = it == memory_->end() ? IniDocument{} : IniDocument::parse(it->second);
        openName_ = name;
        return;
    }
    static_cast<void>(lock_.acquire(dir_));  // see lockedForWriting
    FileRead file = readFile(pathOf(name), kMaxFileBytes);
    if (file.status == ReadStatus::TooLarge)
        say(name, std::string("is larger than ") + kMaxFileText + ": playing with defaults, leaving the file as it is");
    if (file.status == ReadStatus::Failed)
        say(name, "cannot be read: playing with defaults, leaving the file as it is");
    if (file.status == ReadStatus::Failed || file.status == ReadStatus::TooLarge) unreadable_.insert(name);
    doc_ = file.status == ReadStatus::Ok ? IniDocument::parse(file.content) : IniDocument{};
    openName_ = name;
    readAtOpen_ = std::move(file);
}

void SaveFolder::openFresh(const std::string& name) {
    static_cast<void>(close());  // see open
    if (!isPlainFileName(name)) return;
    // Written anew whatever another copy wrote meanwhile: the lock only keeps two writes apart.
    if (!memory_) static_cast<void>(lock_.acquire(dir_));
    readAtOpen_ = {};
    doc_ = IniDocument{};
    openName_ = name;
    changed_ = true;
}

double SaveFolder::read(std::string_view section, std::string_view key, double def) const {
    return openName_ ? doc_.readReal(section, key, def) : def;
}

std::string SaveFolder::readText(std::string_view section, std::string_view key,
                                 const std::string& def) const {
    return openName_ ? doc_.readText(section, key, def) : def;
}

void SaveFolder::write(std::string_view section, std::string_view key, double value) {
    if (!openName_) return;
    doc_.setReal(section, key, value);
    changed_ = true;
}

void SaveFolder::writeText(std::string_view section, std::string_view key,
                           std::string_view value) {
    if (!openName_) return;
    doc_.setText(section, key, value);
    changed_ = true;
}

bool SaveFolder::close() {
    bool saved = true;
    if (openName_ && changed_ && memory_) {
        (*memory_)[*openName_] = doc_.serialize();
    } else if (openName_ && changed_) {
        const std::string text = doc_.serialize();
        // Written back as it was read, under the lock held since: the file holds it already,
        // so there is nothing to write or sync (the options are stored so at every start).
        const bool asRead = lock_.held() && readAtOpen_.status == ReadStatus::Ok && readAtOpen_.content == text;
        if (!asRead)
            saved = !unreadable_.contains(*openName_) && (dir_.empty() || makeDirectories(dir_)) &&
                    lockedForWriting() && storeOnDisk(*openName_, text);
    }
    forgetOpenFile();
    return saved;
}

void SaveFolder::setReporter(std::function<void(std::string_view)> report) { report_ = std::move(report); }

bool SaveFolder::writeWhole(const std::string& name, std::string_view content) {
    if (!isPlainFileName(name)) return false;
    if (memory_) return (*memory_)[name] = std::string(content), true;
    return !unreadable_.contains(name) && storeOnDisk(name, content);
}

bool SaveFolder::storeOnDisk(const std::string& name, std::string_view content) {
    if (!dir_.empty() && !makeDirectories(dir_)) return false;
    const std::string path = pathOf(name);
    // A link is followed only to a file inside the folder: the saved data never replaces a
    // file elsewhere that a link planted in the folder points at.
    if (leadsOutside(path)) {
        say(name, "links outside the saved-data folder: not written");
        return false;
    }
    if (specialFileAt(path)) {
        say(name, "is not a regular file: not written");
        return false;
    }
    return writeFileAtomically(path, content);
}

bool SaveFolder::leadsOutside(const std::string& path) const {
    const std::string target = linkTarget(path);
    if (target == path) return false;
    namespace fs = std::filesystem;
    std::error_code ec, ec2;
    const fs::path folder = fs::canonical(dir_.empty() ? "." : dir_, ec);
    fs::path parent = fs::path(target).parent_path();
    const fs::path targetFolder = fs::canonical(parent.empty() ? "." : parent, ec2);
    if (ec || ec2) return true;
    const auto [f, t] = std::mismatch(folder.begin(), folder.end(), targetFolder.begin(), targetFolder.end());
    return f != folder.end();  // the target's folder is not the folder or one inside it
}

void SaveFolder::say(const std::string& name, std::string_view why) {
    if (!report_ || spokenOf_.contains(name)) return;
    spokenOf_.insert(name);
    report_(pathOf(name) + " " + std::string(why));
}

bool SaveFolder::exists(const std::string& name) const {
    if (memory_) return memory_->contains(name);
    return isPlainFileName(name) && fileExists(pathOf(name));
}

bool SaveFolder::remove(const std::string& name) {
    if (!isPlainFileName(name)) return false;
    if (openName_ == name) {
        // The name stays open, so a later write sets changed_ again and close recreates the file.
        doc_.clear();
        changed_ = false;
    }
    if (memory_) return memory_->erase(name), true;
    return removeFile(pathOf(name));
}

void SaveFolder::removeStaleTemporaries(std::span<const std::string> names) const {
    if (!memory_) orb::removeStaleTemporaries(dir_.empty() ? "." : dir_, names);
}

std::optional<std::string> SaveFolder::rawContent(const std::string& name) const {
    if (!isPlainFileName(name)) return std::nullopt;
    if (memory_) {
        auto it = memory_->find(name);
        return it == memory_->end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    return readWholeFile(pathOf(name));
}

std::string SaveFolder::pathOf(const std::string& name) const {
    if (dir_.empty()) return name;
    // Both "saves" and "saves/" turn "a.ini" into "saves/a.ini".
    if (dir_.back() == '/') return dir_ + name;
    return dir_ + '/' + name;
}

// A file opened in a folder that did not exist yet was read without the lock: it is written
// only if, under the lock, it is still as it was read, so a save another copy of the game made
// in between is never overwritten. A file opened anew (openFresh) replaces whatever is there.
bool SaveFolder::lockedForWriting() {
    if (lock_.held()) return true;
    if (!lock_.acquire(dir_)) return false;
    if (readAtOpen_.status == ReadStatus::Failed) return true;  // openFresh: nothing was read
    const FileRead now = readFile(pathOf(*openName_), kMaxFileBytes);
    return now.status == readAtOpen_.status && now.content == readAtOpen_.content;
}

void SaveFolder::forgetOpenFile() {
    openName_.reset();
    doc_.clear();
    changed_ = false;
    readAtOpen_ = {};
    lock_.release();
}

}  // namespace orb
