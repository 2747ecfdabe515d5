// The one rule of every lookup, held by each checked helper: ENOENT and
// ENOTDIR mean that nothing stands there; any other answer is a failure in
// the system's words, naming the path, never an answer.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "platform/file_identity.h"
#include "platform/text_file.h"
#include "support/lookup_faults.h"
#include "support/test_program.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

// A folder with a file, a folder, a link to the file and a link to itself.
class Standing {
public:
    Standing() {
        EXPECT_TRUE(write_text(file(), "x"));
        fs::create_directory(folder());
        fs::create_symlink("file", link());
        fs::create_symlink("loop", loop());
        fd_ = ::open(file().c_str(), O_RDONLY | O_CLOEXEC);
    }
    ~Standing() {
        if (fd_ >= 0) ::close(fd_);
        set_lookup_fault({});
    }
    fs::path file() const { return dir_.path() / "file"; }
    fs::path folder() const { return dir_.path() / "folder"; }
    fs::path link() const { return dir_.path() / "link"; }
    fs::path loop() const { return dir_.path() / "loop"; }
    int fd() const { return fd_; }

private:
    test::TempDir dir_;
    int fd_ = -1;
};

// What a helper answered about a path: whether something stands there, or
// the failure.
using Asked = std::function<Outcome<bool>(const Standing&, const fs::path&)>;

template <typename T>
Outcome<bool> something(const Outcome<std::optional<T>>& answer) {
    if (!answer) return answer.failure();
    return answer->has_value();
}

struct Helper {
    const char* name;
    // The path of the fixture it is asked about, where something stands.
    fs::path (Standing::*at)() const;
    Asked ask;
};

const Helper kHelpers[] = {
    {"look_up", &Standing::file,
     [](const Standing&, const fs::path& p) { return something(look_up(p)); }},
    {"look_up, no link followed", &Standing::link,
     [](const Standing&, const fs::path& p) { return something(look_up(p, Links::not_followed)); }},
    {"link_text", &Standing::link,
     [](const Standing&, const fs::path& p) { return something(link_text(p)); }},
    {"resolved_path", &Standing::file,
     [](const Standing&, const fs::path& p) { return something(resolved_path(p)); }},
    {"folder_entries", &Standing::folder,
     [](const Standing&, const fs::path& p) { return something(folder_entries(p)); }},
    {"regular_file_at", &Standing::file,
     [](const Standing&, const fs::path& p) { return regular_file_at(p); }},
    {"one_file", &Standing::file,
     [](const Standing& s, const fs::path& p) { return one_file(p, s.file()); }},
    {"open_file_at", &Standing::file,
     [](const Standing& s, const fs::path& p) { return open_file_at(p, s.fd()); }},
};

// `answer` is the failure of the system's `error` about `path`, in its words.
void expect_failure(const Outcome<bool>& answer, int error, const fs::path& path,
                    const std::string& where) {
    ASSERT_FALSE(answer) << where;
    const std::string words = std::generic_category().message(error);
    EXPECT_EQ(answer.failure().kind, FailureKind::system) << where;
    EXPECT_EQ(answer.failure().error.value(), error) << where;
    EXPECT_EQ(answer.failure().text(), words + " [" + path.string() + "]") << where;
}

// Each answer of the system to the lookup, as the seam gives it where
// something does stand.
TEST(FileIdentity, EachHelperJudgesEveryAnswerByTheOneRule) {
    const struct {
        int error;  // 0: the lookup goes ahead
        bool failed;
    } answers[] = {{0, false},     {ENOENT, false}, {ENOTDIR, false},    {EIO, true},
                   {EACCES, true}, {ELOOP, true},   {ENAMETOOLONG, true}};
    for (const Helper& h : kHelpers)
        for (const auto& a : answers) {
            const std::string where =
                std::string(h.name) + ", " +
                (a.error ? std::generic_category().message(a.error) : "no fault");
            Standing s;
            const fs::path path = (s.*h.at)();
            set_lookup_fault({a.error ? 1 : 0, a.error, path});
            const Outcome<bool> answer = h.ask(s, path);
            if (a.failed) {
                expect_failure(answer, a.error, path, where);
                continue;
            }
            ASSERT_TRUE(answer) << where << ": " << answer.failure().text();
            // Nothing for ENOENT and ENOTDIR; the thing itself otherwise.
            EXPECT_EQ(*answer, a.error == 0) << where;
        }
}

// The same answers from the system itself: a name below a file (ENOTDIR)
// is nothing there, and a link that leads to itself (ELOOP) a failure for
// each helper that follows it.
TEST(FileIdentity, AFileOnTheWayIsNothingAndALinkLoopAFailure) {
    for (const Helper& h : kHelpers) {
        Standing s;
        const Outcome<bool> below = h.ask(s, s.file() / "x");
        ASSERT_TRUE(below) << h.name << ": " << below.failure().text();
        EXPECT_FALSE(*below) << h.name;
    }
    for (const Helper& h : kHelpers) {
        const std::string name = h.name;
        if (name == "look_up, no link followed" || name == "link_text" || name == "open_file_at")
            continue;  // the loop is a link these look at, not through
        Standing s;
        expect_failure(h.ask(s, s.loop()), ELOOP, s.loop(), name);
    }
}

}  // namespace
}  // namespace trallis
