// A file descriptor with one owner, closed when the owner goes: the open
// file that carries a lock (writer_lock.h, folder_lock.h) lives exactly as
// long as the object that holds it.
#pragma once

#include <utility>

namespace trallis {

class OwnedFd {
public:
    OwnedFd() = default;
    // Takes `fd` over (a negative one: none).
    explicit OwnedFd(int fd) : fd_(fd) {}
    OwnedFd(OwnedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    ~OwnedFd() { close(); }

    [[nodiscard]] bool open() const { return fd_ >= 0; }
    [[nodiscard]] int get() const { return fd_; }

private:
    void close();
    int fd_ = -1;
};

}  // namespace trallis
