// trallis-mkdb DATA_DIR OUT_DB: builds the command database from the text
// sources; prints every problem as "file:line: message" and fails on any.
#include <iostream>

#include "database_builder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: trallis-mkdb DATA_DIR OUT_DB\n";
        return 2;
    }
    const auto result = trallis::mkdb::build_database(argv[1], argv[2]);
    for (const auto& m : result.messages) std::cerr << m << "\n";
    return result.ok ? 0 : 1;
}
