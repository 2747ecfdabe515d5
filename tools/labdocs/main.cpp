// trallis-labdocs: makes the shipped manuals and network pictures at build
// time from their text sources.
//
//   trallis-labdocs manual SOURCE.txt OUT.pdf [LOADLABS.txt SCHEMA.sql MODELS.sql]
//   trallis-labdocs probe OUT.pdf
//   trallis-labdocs picture DUMP.tbl SCHEMA.sql MODELS.sql OUT.jpg
//
// A manual comes with its destination table beside it (OUT.destinations).
// Given the lab loading index, every section titled as a lab of that index
// shows the lab's network at its top, drawn from the lab's table dump, which
// lies beside the index.
#include <exception>
#include <iostream>
#include <string>

#include "manual_source.h"
#include "network_picture.h"
#include "pdf_writer.h"
#include "platform/text_file.h"
#include "shell/manual_destinations.h"

using namespace trallis;
using namespace trallis::labdocs;

namespace {

namespace fs = std::filesystem;

int usage() {
    std::cerr
        << "usage: trallis-labdocs manual SOURCE.txt OUT.pdf [LOADLABS.txt SCHEMA.sql MODELS.sql]\n"
           "       trallis-labdocs probe OUT.pdf\n"
           "       trallis-labdocs picture DUMP.tbl SCHEMA.sql MODELS.sql OUT.jpg\n";
    return 2;
}

bool write_manual(int argc, char** argv, std::string& error) {
    const auto source = read_manual_source(argv[2], error);
    if (!source) return false;
    ManualExtras extras;
    if (argc == 7) {
        auto networks = lab_networks(*source, argv[4], argv[5], argv[6], error);
        if (!networks) return false;
        extras = std::move(*networks);
    }
    const fs::path out = argv[3];
    const auto layout = write_manual_pdf(*source, out, error, extras);
    if (!layout) return false;
    const fs::path table = destination_table_file(out);
    if (const Outcome<void> written =
            write_lines(table, destination_table_lines(layout->destinations));
        !written) {
        error = table.string() + ": cannot be written: " + written.failure().reason;
        return false;
    }
    return true;
}

int run(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    std::string error;
    bool ok = false;
    if (mode == "manual" && (argc == 4 || argc == 7)) {
        ok = write_manual(argc, argv, error);
    } else if (mode == "probe" && argc == 3) {
        ok = write_probe_pdf(argv[2], error);
    } else if (mode == "picture" && argc == 6) {
        ok = write_network_picture(argv[2], argv[3], argv[4], argv[5], error).has_value();
    } else {
        return usage();
    }
    if (!ok) std::cerr << "trallis-labdocs: " << error << "\n";
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "trallis-labdocs: " << e.what() << "\n";
        return 1;
    }
}
