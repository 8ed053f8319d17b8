#pragma once
// A named pipe in place of a file, for readers that must refuse it at once.
// A reader that opens files the blocking way waits for a writer for ever;
// after kPatience this one comes, hands over `bytes` and leaves, and counts
// the reader it released, so such a reader fails its test instead of hanging
// it. A reader that refuses the pipe at once is never released (its open
// lasts microseconds, not seconds) and never sees the bytes.

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class PipeInPlaceOfFile {
public:
    explicit PipeInPlaceOfFile(std::string path, std::vector<uint8_t> bytes = {})
        : path_(std::move(path)), bytes_(std::move(bytes)) {
        ok_ = ::mkfifo(path_.c_str(), 0644) == 0;
        if (ok_) thread_ = std::thread([this] { serve(); });
    }
    ~PipeInPlaceOfFile() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    PipeInPlaceOfFile(const PipeInPlaceOfFile&) = delete;
    PipeInPlaceOfFile& operator=(const PipeInPlaceOfFile&) = delete;

    bool made() const { return ok_; }
    // Readers that waited on the pipe until the writer came.
    int readersReleased() const { return released_; }

    static constexpr std::chrono::seconds kPatience{3};

private:
    void serve() {
        // A reader gone before the bytes are written must not end the test.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        const auto start = std::chrono::steady_clock::now();
        while (!stop_) {
            if (std::chrono::steady_clock::now() - start < kPatience) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            // Opens only while a reader has the pipe open.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ++released_;
                writeAll(fd);
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void writeAll(int fd) {
        size_t done = 0;
        while (done < bytes_.size() && !stop_) {
            const ssize_t n = ::write(fd, bytes_.data() + done, bytes_.size() - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
            } else if (n < 0 && errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, 50);
            } else if (n < 0 && errno != EINTR) {
                return;
            }
        }
    }

    std::string path_;
    std::vector<uint8_t> bytes_;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> released_{0};
    std::thread thread_;
};

}  // namespace testsupport
