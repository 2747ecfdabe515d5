// The design-file (.dgm) reader and the designer's Open fed any bytes.
//
// A design the reader accepts is written back as lines that read as the same
// design. An opening the designer refuses leaves every table and the design
// on the canvas as they were; an accepted one leaves a design whose cables
// join two interfaces each and whose names are unique.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "designer/designer.h"
#include "support/scripted_prompts.h"
#include "fuzz_support.h"
#include "platform/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trallis;
    using namespace trallis::designer;
    using namespace trallis::fuzz;
    test::TestProgram& p = program();
    static test::ScriptedPrompts prompts;
    static Designer designer(p.sim(), prompts, prompts);
    prompts.messages.clear();
    prompts.questions.clear();

    const auto file = p.folder() / "fuzz_input.dgm";
    write_input(file, as_text(data, size));
    if (const auto parsed = parse_design_file(p.db(), read_lines(file))) {
        const auto lines = design_file_lines(*parsed);
        const auto again = parse_design_file(p.db(), lines);
        require(again.ok(), "a design written by the program reads again");
        require(design_file_lines(*again) == lines, "a written design reads as the same design");
    }

    const std::uint64_t tables = table_digest(p.db());
    const auto design = design_file_lines(designer.current_design());
    if (!designer.open_design_file(file)) {
        require(table_digest(p.db()) == tables, "a refused design leaves every table as it was");
        require(design_file_lines(designer.current_design()) == design,
                "a refused design leaves the canvas's design as it was");
        return 0;
    }
    require(design_consistency_error(designer.current_design()).empty(),
            "an opened design is consistent");
    return 0;
}
