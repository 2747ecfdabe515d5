/*
 * Runs test steps in a forked child that drops to kOtherUser when started as root, and hands files
 * and folders to that user, so tests can see how the program treats another user's files. Without
 * root the child runs the steps as the current user and ownership stays unchanged.
 */
#include "support/other_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace trallis::test {

int start_as_other_user(const std::function<int()>& steps) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        // Groups go before the user, since after setuid the child could no longer change them; any
        // failure exits 255.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 ||
                                 ::setuid(kOtherUser) != 0))
            ::_exit(255);
        ::_exit(steps() & 255);
    }
    return child;
}

int run_as_other_user(const std::function<int()>& steps) {
    const pid_t child = start_as_other_user(steps);
    if (child < 0) return -1;
    int status = 0;
    // Gives -1 when waiting fails or the child did not exit normally, as on a signal.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void give_to_other_user(const std::filesystem::path& path) {
    // lchown changes a link itself, not its target.
    if (::geteuid() == 0) (void)::lchown(path.c_str(), kOtherUser, kOtherUser);
}

std::filesystem::path shared_folder_in(const std::filesystem::path& top, bool sticky) {
    namespace fs = std::filesystem;
    // top gets 0755 so another user can pass through it.
    fs::permissions(top, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    const fs::path shared = top / "shared";
    fs::create_directory(shared);
    // 0777, plus the sticky bit when asked, which stops users from removing each other's entries.
    fs::permissions(shared, sticky ? fs::perms::all | fs::perms::sticky_bit : fs::perms::all);
    return shared;
}

}  // namespace trallis::test
