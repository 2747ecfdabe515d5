#include "platform/checked_output.h"

#include <cerrno>
#include <streambuf>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace trallis {

// Holds bytes back and writes them with write(2), the rest of a short write
// again, until all are written or the system refuses: its first refusal is
// kept, and nothing more is written after it.
class CheckedOutput::Buffer final : public std::streambuf {
public:
    explicit Buffer(int fd) : fd_(fd), held_(kHeld) { setp(held_.data(), held_.data() + kHeld); }

    [[nodiscard]] std::error_code error() const { return error_; }
    bool write_out() {
        const char* at = pbase();
        std::size_t left = static_cast<std::size_t>(pptr() - pbase());
        setp(held_.data(), held_.data() + kHeld);
        while (left > 0 && !error_) {
            const ssize_t n = ::write(fd_, at, left);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error_ = std::error_code(errno, std::generic_category());
            } else if (n == 0) {
                // A write that takes nothing would never end.
                error_ = std::make_error_code(std::errc::io_error);
            } else {
                at += n;
                left -= static_cast<std::size_t>(n);
            }
        }
        return !error_;
    }

protected:
    int_type overflow(int_type c) override {
        if (!write_out()) return traits_type::eof();
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }
    int sync() override { return write_out() ? 0 : -1; }

private:
    static constexpr std::size_t kHeld = 64 * 1024;
    int fd_;
    std::vector<char> held_;
    std::error_code error_;
};

CheckedOutput::CheckedOutput(std::ostream& stream, int fd)
    : stream_(stream), own_(stream.rdbuf()), buffer_(std::make_unique<Buffer>(fd)) {
    stream_.rdbuf(buffer_.get());
}

CheckedOutput::~CheckedOutput() { (void)finish(); }

Outcome<void> CheckedOutput::finish() {
    if (stream_.rdbuf() == buffer_.get()) {
        stream_.flush();
        (void)buffer_->write_out();
        stream_.rdbuf(own_);
        stream_.clear();
    }
    if (const std::error_code error = buffer_->error()) return Failure::of_system(error);
    return {};
}

}  // namespace trallis
