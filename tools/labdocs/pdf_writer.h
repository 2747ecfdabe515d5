// Writes a manual as a PDF (A4) with Cairo and Pango, laid out like a book:
// a title page; each chapter on a new page, everything else flowing on; a
// heading always with the first lines under it, the line that introduces a
// code block (a lead-in ending in ":" or a step telling what it shows) with
// the block, no paragraph leaving a single line behind or ahead, and no
// chapter ending on a page with a few stray lines: more of the chapter goes
// along to fill it. Every chapter and section carries a named destination
// and an outline entry titled with its heading, sections nested under their
// chapter; where each destination went is reported, for the table the
// viewers look names up in.
//
// Drawings that `%figure NAME` places: "address-classes", "subnet-split",
// "rj45-pinout".
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "manual_source.h"
#include "network_picture.h"
#include "shell/manual_destinations.h"

namespace trallis::labdocs {

// The one size of all code text, in points.
inline constexpr double kCodeFontSize = 8.5;

// What the manual draws beyond its source: the network shown at the top of
// a section, by the section's title.
struct ManualExtras {
    std::map<std::string, NetworkPicture> networks;
};

// The networks of the labs that the lab loading index `loadlabs` pairs with
// sections of the manual, each drawn from the table dump beside the index
// that has the base name of the lab's configuration text. None with `error`
// set when the index is missing or a dump cannot be drawn.
std::optional<ManualExtras> lab_networks(const ManualSource& source,
                                         const std::filesystem::path& loadlabs,
                                         const std::filesystem::path& schema,
                                         const std::filesystem::path& models, std::string& error);

struct OutlineEntry {
    std::string title;
    int level = 0;  // 0 a chapter, 1 a section under it
    std::string destination;
};

// One thing laid on a page: a line of text or of code, a heading, a figure.
struct PlacedItem {
    Block::Kind kind = Block::Kind::paragraph;
    bool figure_is_network = false;
    double port_label_size = 0;  // of a network's port labels, in printed points
    double code_size = 0;  // for code lines
    bool typed = false;    // a code line in bold: what the learner types
    std::size_t typed_from = 0;  // where on the line the bold, typed text begins
    std::string text;      // for lines of running text: the line's words
};

// Where everything went.
struct ManualLayout {
    std::vector<std::vector<PlacedItem>> pages;  // the title page first
    std::vector<OutlineEntry> outline;
    std::vector<DestinationPlace> destinations;
};

// The manual; none with `error` set when a typed command does not fit on a
// line, a figure is unknown or the file could not be written.
std::optional<ManualLayout> write_manual_pdf(const ManualSource& source,
                                             const std::filesystem::path& out, std::string& error,
                                             const ManualExtras& extras = {});

// A one-page PDF that the program's viewer opens to check that it works.
bool write_probe_pdf(const std::filesystem::path& out, std::string& error);

}  // namespace trallis::labdocs
