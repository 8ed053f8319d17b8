/*
 * Decodes a fixed list of pictures in order on a worker thread and hands each to the UI thread
 * once. run stores each result under mutex_ and notifies ready_; take finds the entry, waits on
 * ready_ while it is still pending, then marks it taken. loadPicture uses the first preloader
 * alive, else reads the file itself.
 */
#include "picture_preloader.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

PicturePreloader* running = nullptr;  // only the UI thread sets and reads it

QImage inFormat(QImage image, QImage::Format format) {
    if (format == QImage::Format_Invalid || image.isNull() || image.format() == format)
        return image;
    return image.convertToFormat(format);
}

}  // namespace

PicturePreloader::PicturePreloader(std::vector<PreloadPicture> pictures, Decoder decode)
    : decode_(decode ? std::move(decode) : Decoder(readPicture)) {
    entries_.reserve(pictures.size());
    for (PreloadPicture& p : pictures) entries_.push_back(Entry{std::move(p), QImage(), {}});
    // worker_ is declared last, so entries_ and decode_ are complete before run starts on them.
    worker_ = std::jthread([this](std::stop_token stop) { run(stop); });
    // A second preloader built while one runs is never reached through loadPicture.
    if (!running) running = this;
}

PicturePreloader::~PicturePreloader() {
    // Cleared before the join, so loadPicture stops reaching a preloader being torn down.
    if (running == this) running = nullptr;
    worker_.request_stop();
    worker_.join();
}

void PicturePreloader::run(const std::stop_token& stop) {
    // The paths and formats never change once the worker runs: read unlocked.
    for (Entry& e : entries_) {
        // Checked only between pictures: a stop waits for the decode in progress.
        if (stop.stop_requested()) return;
        QImage image = inFormat(decode_(e.picture.path), e.picture.format);
        {
            std::lock_guard lock(mutex_);
            e.image = std::move(image);
            e.state = State::Ready;
        }
        ready_.notify_all();
    }
}

std::optional<QImage> PicturePreloader::take(const QString& path) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.picture.path == path; });
    if (it == entries_.end()) return std::nullopt;
    std::unique_lock lock(mutex_);
    // A second request for a path gets nothing, so loadPicture reads the file again.
    if (it->state == State::Taken) return std::nullopt;
    if (it->state == State::Pending) {
        ++waits_;
        ready_.wait(lock, [&] { return it->state != State::Pending; });
    }
    it->state = State::Taken;
    return std::exchange(it->image, QImage());
}

int PicturePreloader::waits() const {
    std::lock_guard lock(mutex_);
    return waits_;
}

QImage loadPicture(const QString& path, QImage::Format format) {
    if (running) {
        // A null image from a failed decode is still returned here, not read again.
        if (std::optional<QImage> taken = running->take(path))
            return inFormat(std::move(*taken), format);
    }
    return inFormat(readPicture(path), format);
}

QImage readPicture(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty()) return QImage();
    QImageReader reader(path, suffix.toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace platform
