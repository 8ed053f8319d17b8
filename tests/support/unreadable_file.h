#pragma once
// A file this user may not read, for as long as the object lives: its mode
// becomes 000, and where that does not stop this user (root reads any file)
// the platform's opens refuse it as the system would. Its mode is put back
// at the end.

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/files.h"

namespace testsupport {

class UnreadableFile {
public:
    explicit UnreadableFile(std::string path) : path_(std::move(path)) {
        struct stat st {};
        if (::stat(path_.c_str(), &st) == 0) mode_ = st.st_mode & 07777;
        ::chmod(path_.c_str(), 0);
        if (::geteuid() == 0) {
            const std::string refused = path_;
            platform::setOpenRefusedHookForTesting(
                [refused](const std::string& p) { return p == refused; });
        }
    }
    ~UnreadableFile() { readableAgain(); }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    void readableAgain() {
        platform::setOpenRefusedHookForTesting({});
        ::chmod(path_.c_str(), mode_);
    }

private:
    std::string path_;
    mode_t mode_ = 0644;
};

}  // namespace testsupport
