#pragma once
// A private folder for one run's scratch files, removed with everything in it at the end.
#include <string>

namespace orb {

class TemporaryFolder {
public:
    TemporaryFolder();  // under $TMPDIR (or /tmp), readable by this user only
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    // Empty when no folder could be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace orb
