// Table dump files (.tbl): the table half of a saved configuration or an
// exported network, beside its configuration text.
//
// Format, one item per line, CR LF line ends:
//   <table>                  a section: the rows of one table follow
//   column : value           one line per column, in table order
//   [EOR]                    end of a row
//   <description>            then the description, one or more lines
//   <netpath>                then the path of the network's picture
//   <dev_coordinates>        (shipped labs) hot-spot lines follow; not read here
// Yes/no columns read "True"/"False"; a table without rows is its header alone.
// A description line that reads as "<netpath>" or "<dev_coordinates>" is
// written with one more blank in front and read back without it.
//
// The reader accepts only the sections that our writers produce; any other
// section or a malformed line fails the whole load and leaves the tables as
// they were.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database.h"
#include "platform/outcome.h"

namespace trallis {

struct Simulation;

// The dump file that belongs to a text or picture file: the same path with
// its extension replaced by ".tbl" (lab.part.jcf gives lab.part.tbl; a name
// without extension gets ".tbl" appended).
std::filesystem::path tbl_path_for(const std::filesystem::path& path);

// ---- writing ---------------------------------------------------------------

// Appends the section of one table: its header and, when `with_rows`, every
// row in table order. The table must be one that dumps may carry. The rows
// come from `rows_from` when it is given, a table of the same columns.
void append_table_section(Database& db, std::string_view table, std::vector<std::string>& out,
                          bool with_rows = true, std::string_view rows_from = {});
// Appends "<description>" and the description (one line per line of it).
void append_description(std::string_view description, std::vector<std::string>& out);

// Which configuration a dump holds: a dump always names its sections after
// the committed tables, but `save` fills them with the candidate's rows, so
// that they go with the candidate text beside them.
enum class SavedTables { committed, candidate };

// The dump of a saved configuration: devices, models, the routing and PoE
// tables, BGP, the VLAN, STP and VSTP tables (the committed rows, or the
// candidate's with `which`), the designer's host positions (rows only while
// diagram_by_hosts), the description and the picture path.
std::vector<std::string> saved_table_lines(Simulation& sim,
                                           SavedTables which = SavedTables::committed);
// Once that dump is written: a network drawn by host positions needs no
// hot-spot file, so net_table_path is emptied while diagram_by_hosts.
void note_tables_saved(Simulation& sim);
// Both, into one file (a dump without the text that goes with it). A
// failure when the file could not be written.
Outcome<void> save_tables(Simulation& sim, const std::filesystem::path& file);

// ---- reading ---------------------------------------------------------------

// One table section as read from a file, values still as text.
struct DumpSection {
    std::string table;  // our own spelling of the table name
    std::vector<std::vector<std::string>> rows;
};

// A dump file read and checked against the database, nothing applied yet.
struct TableDump {
    std::vector<DumpSection> sections;
    std::optional<std::string> description;   // lines joined by CR LF
    std::optional<std::string> picture_path;  // from "<netpath>"
    std::optional<std::string> stamp;         // of the set it was saved with
};

// The largest text or table dump that a load reads: more than any network
// of six devices makes.
inline constexpr std::size_t kLargestNetworkFile = 8 * 1024 * 1024;
// The reason a load gives for a larger file.
std::string too_large_for_a_network(const std::filesystem::path& file);
// The bytes of a text of a network (a configuration text) read whole; fails
// naming the file, with the system's words (a folder, a FIFO or a device in
// its place said as what it is), of the kind missing when it is not there,
// and refused when it is larger than kLargestNetworkFile.
Outcome<std::string> read_network_file(const std::filesystem::path& file);

// Reads and checks a dump file (a set stamp before its first section is taken
// off into `stamp`): every line, no NUL byte, the sections that
// every dump holds (dev_names, devmodel_info, interface_details_pmt), each
// section once, device names present and unique, no line after the
// picture's name but the hot spots, and at most kLargestNetworkFile bytes.
// Fails, saying why, when the file is missing, cannot be read, is too long
// (refused) or fails a check (malformed).
Outcome<TableDump> read_table_dump(Database& db, const std::filesystem::path& file);

// The device names of a checked dump, in its order.
std::vector<std::string> dump_device_names(const TableDump& dump);

// Replaces the tables of the dump's sections, empties the dump tables that it
// has no section for, sets the candidate member of the thirteen loaded
// families and of the six switch families (emptied when the dump has no
// section of them) from their committed rows and rebuilds Device from
// devmodel_info. Joins the caller's transaction (or runs in its own); throws
// DatabaseError when the database refuses a value.
void apply_table_dump(Database& db, const TableDump& dump);

// Whether the dump's devices are the network's: the same numbers and names
// in the same order.
[[nodiscard]] bool same_devices(Database& db, const TableDump& dump);

// Replaces the candidate member of every saved family (the switch settings
// included) with the rows of its committed section, emptied when the dump has
// none; nothing else changes. Joins the caller's transaction.
void apply_dump_to_candidates(Database& db, const TableDump& dump);

// After a successful apply: appends the description to net_description, takes
// the picture path (and its dump path as net_table_path) and sets
// diagram_by_hosts when the dump gave the hostnames table rows. Reads
// nothing, so that it cannot fail once the load is made.
void apply_dump_trailer(Simulation& sim, const TableDump& dump);

// Gives each device of dev_names without a devmodel_info row the default
// router model (default_router_model), then rebuilds Device from devmodel_info (kind from the
// model). Throws DatabaseError for a model that is not one of ours.
void fill_device_table_from_models(Database& db);

}  // namespace trallis
