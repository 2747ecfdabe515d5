#include "store/set_files.h"

#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/file_identity.h"
#include "platform/file_set.h"
#include "platform/text_file.h"
#include "simulation/save_path.h"
#include "store/set_stamp.h"
#include "store/table_dump.h"

namespace trallis {

namespace fs = std::filesystem;

namespace {

// Whether `p` itself is a link; fails when the system cannot tell.
Outcome<bool> is_link(const fs::path& p) {
    const Outcome<std::optional<struct stat>> standing = look_up(p, Links::not_followed);
    if (!standing) return standing.failure();
    return *standing && S_ISLNK((*standing)->st_mode);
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
    const std::string leads = target ? ", which leads to " + target->string() : std::string();
    return Failure::of(FailureKind::refused,
                       "its " + std::string(what) + " " + companion.string() + " is a link" +
                           leads + "; a save writes no file of its set through a link");
}

// The set stamp of a file of a set, read off its first line (none for a
// file without one); fails, naming the file, with the system's words when
// the file cannot be read, of the kind missing when it is not there.
Outcome<std::optional<std::string>> stamp_of(const fs::path& file) {
    const Outcome<std::string> bytes = read_network_file(file);
    if (!bytes) return bytes.failure();
    std::vector<std::string> lines = lines_of(*bytes);
    return take_set_stamp(lines);
}

// Whether the dump `tables` is of the save whose text carries `stamp`: no
// when it is not there; fails when it cannot be read.
Outcome<bool> of_the_save(const fs::path& tables, const std::optional<std::string>& stamp) {
    const Outcome<std::optional<std::string>> dump = stamp_of(tables);
    if (!dump) {
        if (dump.failure().kind == FailureKind::missing) return false;
        return dump.failure();
    }
    return same_set(stamp, *dump);
}

// How the end of `p` names a folder ("/", "/." or "/.."), or empty when
// its last part may name a file.
std::string folder_ending(const fs::path& p) {
    const std::string name = p.filename().string();
    if (p.empty() || (!name.empty() && name != "." && name != "..")) return {};
    return "/" + name;
}

// The file that `given` leads to, whatever it names.
Outcome<fs::path> followed(const fs::path& given) {
    const Outcome<fs::path> target = link_target(given);
    if (!target) return Failure(target.failure()).about(given);
    return *target;
}

}  // namespace

Outcome<fs::path> saved_file(const fs::path& given) {
    const auto names_folder = [](const std::string& what) {
        return Failure::of(FailureKind::refused, what + " names a folder; a save writes a file");
    };
    // Refused as typed, before a lookup: the system would look at the folder.
    const std::string ending = folder_ending(given);
    if (!ending.empty())
        return names_folder(given.string() == ending.substr(1)
                                ? given.string()
                                : given.string() + " ends in " + ending + ", which");
    const Outcome<fs::path> target = followed(given);
    if (!target) return target;
    const std::string leads = folder_ending(*target);
    if (!leads.empty())
        return names_folder(given.string() + " is a link to " + target->string() +
                            ", which ends in " + leads + " and so");
    return target;
}

Outcome<SetFiles> set_files(const fs::path& given) {
    const Outcome<fs::path> target = saved_file(given);
    if (!target) return target.failure();
    return named_after(given, *target);
}

std::optional<Failure> set_write_refusal(const SetFiles& files, SetPicture picture) {
    // The name given is a link when it leads elsewhere.
    if (files.text != files.given) {
        // Its companions are named after the file it leads to: only a name
        // that ends in .jcf, as every save's own name does, gives them names
        // of its own ("lab3" would write the lab3.tbl of lab3.jcf's save).
        if (!ends_in_extension(files.text.filename().string(), "jcf"))
            return Failure::of(FailureKind::refused,
                               files.given.string() + " is a link to " + files.text.string() +
                                   ", whose name does not end in .jcf; a save goes through a "
                                   "link only to a .jcf file, whose companions are its own");
        const Outcome<bool> same = one_file(folder_of(files.given), folder_of(files.text));
        if (!same) return same.failure();
        if (!*same)
            return Failure::of(FailureKind::refused,
                               files.given.string() + " is a link into another folder than " +
                                   folder_of(files.given).string() +
                                   ", where the save was asked for");
    }
    const Outcome<bool> tables = is_link(files.tables);
    if (!tables) return tables.failure();
    if (*tables) return companion_link(files.tables, "table dump");
    if (picture == SetPicture::written) {
        const Outcome<bool> image = is_link(files.picture);
        if (!image) return image.failure();
        if (*image) return companion_link(files.picture, "picture");
    }
    return std::nullopt;
}

Outcome<SetFiles> set_files_to_read(const fs::path& given) {
    const Outcome<fs::path> target = followed(given);
    if (!target) return target.failure();
    const SetFiles files = named_after(given, *target);
    if (files.text == files.given) return files;
    // The text's own companions first; those named after the link only when
    // they, and not those, are of the text's save. What cannot be read is
    // told here, never taken for a dump of another save.
    const Outcome<std::optional<std::string>> text = stamp_of(files.text);
    if (!text) return text.failure();
    const Outcome<bool> beside = of_the_save(files.tables, *text);
    if (!beside) return beside.failure();
    if (*beside) return files;
    SetFiles by_link = named_after(given, given);
    by_link.text = files.text;
    const Outcome<bool> named = of_the_save(by_link.tables, *text);
    if (!named) return named.failure();
    return *named ? by_link : files;
}

}  // namespace trallis
