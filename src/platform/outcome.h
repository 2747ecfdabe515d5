// What a function that can fail for a reason outside the program (a file,
// the disk, the database) returns: its value, or the Failure that stopped
// it, with the kind of failure and its reason in words. Callers decide by
// the kind (Load Lab tells a lab it cannot find from its other refusals that
// way) and show or log the reason; they never compare message texts.
#pragma once

#include <cassert>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

namespace trallis {

enum class FailureKind {
    missing,    // the file (or what it names) is not there
    refused,    // refused by the program's own rule (a link, another user's file, too long)
    system,     // the system refused a read or a write; Failure::error holds its answer
    malformed,  // there and readable, but not what it must hold
    database,   // the command database could not be read or written
};

struct Failure {
    FailureKind kind = FailureKind::system;
    // In words, for the log or a message ("No space left on device",
    // "names no file").
    std::string reason;
    // The system's answer, for the kinds it gives; empty otherwise.
    std::error_code error;
    // The file or folder it is about, where one step of several failed
    // (a file of a set, its list, the journal folder); empty otherwise.
    std::filesystem::path file;

    // The failure of a step the system answered `error` (an I/O error when
    // it gave none): missing for ENOENT, otherwise a system failure; its
    // reason is the system's words.
    static Failure of_system(std::error_code error);
    // A failure of the program's own rule or of a content, in words.
    static Failure of(FailureKind kind, std::string reason) {
        return {kind, std::move(reason), {}, {}};
    }
    // The system's answer `error_number` to a step about `about`.
    static Failure of_errno(int error_number, const std::filesystem::path& about) {
        return of_system(std::error_code(error_number, std::generic_category())).about(about);
    }

    // The same failure, about `about` unless it names its file already (the
    // step nearest the disk knows best which file it was). The one place
    // that sets `file`.
    Failure about(const std::filesystem::path& about) && {
        if (file.empty()) file = about;
        return std::move(*this);
    }
    Failure about(const std::filesystem::path& about) const& { return Failure(*this).about(about); }
    // The reason, followed by the file it is about in brackets when it names
    // one ("No space left on device [/data/jconfig_tmp.jcf]"), for a message
    // or the log. The one place that reads `file` for words.
    [[nodiscard]] std::string text() const {
        return file.empty() ? reason : reason + " [" + file.string() + "]";
    }
};

// A Failure thrown: only inside a running command or action, where a read
// or write the command cannot do without stops it as a whole; the one error
// boundary turns it into the message of its kind, with its reason and file.
class FailureError : public std::exception {
public:
    explicit FailureError(Failure failure)
        : failure_(std::move(failure)), what_(failure_.text()) {}
    [[nodiscard]] const Failure& failure() const { return failure_; }
    [[nodiscard]] const char* what() const noexcept override { return what_.c_str(); }

private:
    Failure failure_;
    std::string what_;
};

inline Failure Failure::of_system(std::error_code error) {
    if (!error) error = std::make_error_code(std::errc::io_error);
    const FailureKind kind =
        error == std::errc::no_such_file_or_directory ? FailureKind::missing : FailureKind::system;
    return {kind, error.message(), error, {}};
}

// A value of T, or the failure that stopped it.
template <typename T>
class [[nodiscard]] Outcome {
public:
    Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Outcome(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    [[nodiscard]] bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    [[nodiscard]] T& value() {
        assert(ok());
        return std::get<0>(state_);
    }
    [[nodiscard]] const T& value() const {
        assert(ok());
        return std::get<0>(state_);
    }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Only when !ok().
    [[nodiscard]] const Failure& failure() const {
        assert(!ok());
        return std::get<1>(state_);
    }

private:
    std::variant<T, Failure> state_;
};

// An action that either went through or failed.
template <>
class [[nodiscard]] Outcome<void> {
public:
    Outcome() = default;
    Outcome(Failure failure) : failure_(std::move(failure)) {}

    [[nodiscard]] bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }

    // Only when !ok().
    [[nodiscard]] const Failure& failure() const {
        assert(!ok());
        return *failure_;
    }

private:
    std::optional<Failure> failure_;
};

}  // namespace trallis
