// The export of a design as a network the simulator opens: the configuration
// text (.jcf, a skeleton block per device), the table dump (.tbl) and the
// picture (.jpg by name, BMP data), all three or none.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "designer/design_canvas.h"
#include "platform/database.h"
#include "platform/outcome.h"
#include "store/set_files.h"

namespace trallis {
struct Simulation;
}

namespace trallis::designer {

// Draws the network's picture: the canvas at its full size, BMP data.
class PictureRenderer {
public:
    virtual ~PictureRenderer() = default;
    // None when the picture could not be made.
    virtual std::optional<std::string> bmp(const Canvas& picture) = 0;
};

struct ExportInput {
    const Canvas& canvas;
    // The user's description; none when the box holds no text of the user's.
    std::optional<std::string> description;
    // The program folder, where the export is journaled while it is written
    // (so that the next start finishes it wherever it lies); none when empty.
    std::filesystem::path journal_folder = {};
};

// A router's interface block as the default configuration text
// (jconfig_def.jcf) holds it: its first device's first interface, from the
// "Begin" line to its "End". Fails, about the text, with the system's
// reason when it cannot be read, and as malformed when it holds no such
// block.
Outcome<std::vector<std::string>> default_interface_block(
    const std::filesystem::path& default_text);

// The configuration text of the design: one skeleton block per device, in
// placing order; each router port is `interface_block` with the port's name,
// options block and address.
std::vector<std::string> configuration_skeleton(Database& db,
                                                const std::vector<std::string>& interface_block);

// The picture of an export: the canvas with every cable drawn 1 pixel wide.
Canvas export_picture(const Canvas& canvas);

// The prefix length of the three whole-octet masks; any other mask unchanged.
std::string mask_for_tables(const std::string& mask);

// An export whose three files were decided (set_files) and checked, once,
// and found clear: none is one of the program's own files or the design file
// being read, and set_write_refusal lets their names through. Only
// check_export makes one and export_design writes only one, so that an
// export writes the very files its check cleared, and no check is run twice
// on the way from the dialog or the command line to the disk.
class ClearedExport {
public:
    [[nodiscard]] const SetFiles& files() const { return files_; }

private:
    friend std::variant<ClearedExport, std::string> check_export(
        const Simulation& sim, const std::filesystem::path& jcf,
        const std::filesystem::path& design);
    explicit ClearedExport(SetFiles files) : files_(std::move(files)) {}
    SetFiles files_;
};

// The message of an export to `jcf` that wrote nothing, for `why`.
std::string export_failed_message(const std::filesystem::path& jcf, const std::string& why);

// Decides the files of an export to `jcf` (its text, table dump and
// picture; through a link, the set of the file it leads to) and checks
// them: the cleared export, or the message that refuses it before anything
// is asked or written. Refused for one of the program's own files
// (own_file_refusal), a file that would replace `design`, the design file
// being read (none when empty), whether by its own name or by a link to it,
// a name ending in .tbl or .jpg (one file of the export would be another),
// and names that set_write_refusal refuses; a name that cannot be decided or
// a file that cannot be looked at refuses it in the system's words, naming
// the file.
std::variant<ClearedExport, std::string> check_export(const Simulation& sim,
                                                      const std::filesystem::path& jcf,
                                                      const std::filesystem::path& design);

// Rebuilds dev_names, devmodel_info, interface_details_pmt and
// poe_details_pmt from the design and writes the three files of the export
// that check_export cleared, on the disk before it returns, the routers'
// interface blocks after the one in `default_text`. All or nothing: a
// failure whose reason is the message to show (naming the file of the set
// that a failed step was about), and then no file and no table changed.
Outcome<void> export_design(Database& db, const std::filesystem::path& default_text,
                            const ExportInput& in, PictureRenderer* renderer,
                            const ClearedExport& cleared);

}  // namespace trallis::designer
