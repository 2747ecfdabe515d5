// trallis-mkdb DATA_DIR OUT_DB: builds the command database from the text
// sources; prints every problem as "file:line: message" and fails on any.
// trallis-mkdb --commands-page DATA_DIR OUT_HTML: writes the "Supported
// Commands" help page from the grammar sources.
#include <iostream>
#include <string>

#include "commands_page.h"
#include "database_builder.h"
#include "platform/text_file.h"

namespace {

int run(int argc, char** argv) {
    using namespace trallis::mkdb;
    if (argc == 4 && std::string(argv[1]) == "--commands-page") {
        const GrammarBuilder grammar = read_grammar(argv[2]);
        for (const auto& e : grammar.errors()) std::cerr << e.text() << "\n";
        if (!grammar.errors().empty()) return 1;
        if (const auto written = trallis::write_text(argv[3], commands_page(grammar)); !written) {
            std::cerr << argv[3] << ":0: cannot write: " << written.failure().reason << "\n";
            return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::cerr << "usage: trallis-mkdb DATA_DIR OUT_DB\n"
                     "       trallis-mkdb --commands-page DATA_DIR OUT_HTML\n";
        return 2;
    }
    const auto result = build_database(argv[1], argv[2]);
    for (const auto& m : result.messages) std::cerr << m << "\n";
    return result.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A source that cannot be read stops the build with the system's words.
    try {
        return run(argc, argv);
    } catch (const trallis::FailureError& e) {
        std::cerr << "trallis-mkdb: cannot read: " << e.failure().text() << "\n";
        return 1;
    }
}
