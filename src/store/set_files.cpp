#include "store/set_files.h"

#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/file_identity.h"
#include "platform/file_set.h"
#include "platform/text_file.h"
#include "store/set_stamp.h"
#include "store/table_dump.h"

namespace trallis {

namespace fs = std::filesystem;

namespace {

bool is_link(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The companions named after `text`, beside it.
SetFiles named_after(const fs::path& given, const fs::path& text) {
    fs::path picture = text;
    picture.replace_extension(".jpg");
    return {given, text, tbl_path_for(text), picture};
}

// A companion that is a link, refused in words that name it.
Failure companion_link(const fs::path& companion, const char* what) {
    const Outcome<fs::path> target = link_target(companion);
    const std::string leads =
        target && !target->empty() ? ", which leads to " + target->string() : std::string();
    return Failure::of(FailureKind::refused,
                       "its " + std::string(what) + " " + companion.string() + " is a link" +
                           leads + "; a save writes no file of its set through a link");
}

// The set stamp of a file of a set, read off its first line: none for a
// file without one; unread when the file cannot be read.
struct ReadStamp {
    bool read = false;
    std::optional<std::string> stamp;
};
ReadStamp stamp_of(const fs::path& file) {
    const Outcome<std::string> bytes = read_text_checked(file, kLargestNetworkFile);
    if (!bytes) return {};
    std::vector<std::string> lines = lines_of(*bytes);
    return {true, take_set_stamp(lines)};
}

}  // namespace

SetFiles set_files(const fs::path& given) {
    const Outcome<fs::path> target = link_target(given);
    return named_after(given, target && !target->empty() ? *target : given);
}

std::optional<Failure> set_write_refusal(const SetFiles& files, SetPicture picture) {
    if (files.text != files.given && is_link(files.given) &&
        !same_file(folder_of(files.given), folder_of(files.text))) {
        return Failure::of(FailureKind::refused,
                           files.given.string() + " is a link into another folder than " +
                               folder_of(files.given).string() + ", where the save was asked for");
    }
    if (is_link(files.tables)) return companion_link(files.tables, "table dump");
    if (picture == SetPicture::written && is_link(files.picture))
        return companion_link(files.picture, "picture");
    return std::nullopt;
}

SetFiles set_files_to_read(const fs::path& given) {
    const SetFiles files = set_files(given);
    if (files.text == files.given) return files;
    // The text's own companions first; those named after the link only when
    // they, and not those, are of the text's save.
    const ReadStamp text = stamp_of(files.text);
    if (!text.read) return files;
    const ReadStamp beside = stamp_of(files.tables);
    if (beside.read && same_set(text.stamp, beside.stamp)) return files;
    SetFiles by_link = named_after(given, given);
    by_link.text = files.text;
    const ReadStamp named = stamp_of(by_link.tables);
    return named.read && same_set(text.stamp, named.stamp) ? by_link : files;
}

}  // namespace trallis
