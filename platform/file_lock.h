#pragma once
// An exclusive lock on a file, held by one process at a time, for a
// read-merge-replace of a file that two running games share: the second
// waits until the first has replaced the file, then reads what it wrote.
// Stands in for the lock the old runtime's Open took on a file ("Lock Read
// Write") for as long as it was open.

#include <string>

namespace platform {

class FileLock {
public:
    // Waits until this process holds the lock of `path`, a file of its own
    // made for it when missing (a link there is not followed, a pipe or a
    // folder there is not taken). Where it cannot be made or taken (a
    // read-only or missing folder) nothing is held and the caller goes on
    // without it. The lock is released by the destructor, or by the system
    // when the process ends.
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace platform
