// trallis-labdocs: makes the shipped manuals and network pictures at build
// time from their text sources.
//
//   trallis-labdocs manual SOURCE.txt OUT.pdf
//   trallis-labdocs probe OUT.pdf
//   trallis-labdocs picture DUMP.tbl SCHEMA.sql MODELS.sql OUT.jpg
#include <exception>
#include <iostream>
#include <string>

#include "manual_source.h"
#include "network_picture.h"
#include "pdf_writer.h"

using namespace trallis::labdocs;

namespace {

int usage() {
    std::cerr << "usage: trallis-labdocs manual SOURCE.txt OUT.pdf\n"
                 "       trallis-labdocs probe OUT.pdf\n"
                 "       trallis-labdocs picture DUMP.tbl SCHEMA.sql MODELS.sql OUT.jpg\n";
    return 2;
}

int run(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    std::string error;
    bool ok = false;
    if (mode == "manual" && argc == 4) {
        const auto source = read_manual_source(argv[2], error);
        ok = source && write_manual_pdf(*source, argv[3], error);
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
