// The readers of what a set of files leaves for recovery fed any bytes: as
// a list (of this version, with tokens, and of earlier ones) and as a
// journal entry.
//
// A list read is one recovery may act on: one to sixteen files, each a plain
// name of the folder, none twice; written out again it reads the same. An
// entry read names an absolute path of a list; a cut one names none.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/set_records.h"
#include "platform/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trallis;
    using namespace trallis::fuzz;
    const std::string_view bytes = as_text(data, size);
    for (const bool with_tokens : {true, false}) {
        const auto files = parse_set_list(bytes, with_tokens);
        if (!files) {
            require(!files.failure().reason.empty(), "a list refused says why");
            continue;
        }
        require(!files->empty() && files->size() <= kMostFilesInASet, "a list names 1 to 16 files");
        for (std::size_t i = 0; i < files->size(); ++i) {
            const ListedFile& f = (*files)[i];
            require(!f.name.empty() && f.name != "." && f.name != ".." &&
                        f.name.find('/') == std::string::npos,
                    "a listed file is a plain name of the folder");
            require(!f.digest.empty(), "a listed file has its digest");
            require(with_tokens != f.new_token.empty(), "a list of this version has tokens");
            for (std::size_t j = 0; j < i; ++j)
                require((*files)[j].name != f.name, "no file is listed twice");
        }
        if (with_tokens) {
            const auto again = parse_set_list(set_list_text(*files), true);
            require(again && again->size() == files->size(), "a list written out reads again");
            for (std::size_t i = 0; again && i < again->size(); ++i)
                require((*again)[i].name == (*files)[i].name &&
                            (*again)[i].digest == (*files)[i].digest &&
                            (*again)[i].added == (*files)[i].added &&
                            (*again)[i].new_token == (*files)[i].new_token &&
                            (*again)[i].old_token == (*files)[i].old_token,
                        "a list written out reads the same");
        }
    }
    const auto entry = parse_journal_entry(bytes);
    if (!entry) {
        require(!entry.failure().reason.empty(), "an entry refused says why");
        return 0;
    }
    if (entry->cut) {
        require(entry->list.empty(), "a cut entry leads nowhere");
        return 0;
    }
    require(entry->list.is_absolute(), "an entry names an absolute path");
    const auto name = parse_scratch_name(entry->list.filename().string());
    require(name && name->role == ScratchRole::set_list, "an entry names a list");
    const auto again = parse_journal_entry(journal_entry_text(entry->list, entry->folder));
    require(again && !again->cut && again->list == entry->list && again->folder == entry->folder,
            "an entry written out reads the same");
    return 0;
}
