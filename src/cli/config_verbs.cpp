/*
 * Maps each configuration-mode verb, as configmode_topcheck completed it, to its handler through a
 * fixed table. `exit` and `quit` share one handler, and a verb that is not in the table gives
 * null.
 */
#include "cli/config_verbs.h"

#include <array>
#include <utility>

#include "cli/config_navigation.h"
#include "cli/leave_config.h"
#include "cli/rename_annotate.h"
#include "store/commit_rollback.h"
#include "store/delete_comment.h"
#include "store/load_save.h"
#include "store/statement_hierarchy.h"

namespace trallis {

namespace {

// Each configuration-mode verb and its handler.
constexpr auto kVerbHandlers = std::to_array<std::pair<std::string_view, VerbHandler>>({
    {"edit", edit_check},
    {"set", set_check},
    {"top", top_check},
    {"run", run_check},
    {"up", up_check},
    {"commit", commit_check},
    {"rollback", roolback_check},
    {"delete", delete_check},
    {"save", save_check},
    {"load", load_check},
    {"rename", rename_check},
    {"annotate", annotate_check},
    {"show", show_check},
    {"exit", exit_quit_check},
    {"quit", exit_quit_check},
});

}  // namespace

// A linear scan of the fifteen entries; the first name equal to `verb` wins.
VerbHandler config_verb_handler(std::string_view verb) {
    for (const auto& [name, handler] : kVerbHandlers)
        if (name == verb) return handler;
    return nullptr;
}

}  // namespace trallis
