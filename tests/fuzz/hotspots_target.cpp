// The hot-spot reader fed any bytes as the lines of a lab's table dump.
//
// The hot spots are numbered 0, 1, 2, ... in order, and asking for the device
// of any of them, or of a number past them, is answered.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/text_file.h"
#include "shell/hotspots.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trallis;
    using namespace trallis::fuzz;
    const auto file = program().folder() / "fuzz_input.tbl";
    write_input(file, as_text(data, size));
    const auto lines = read_lines(file);
    const auto spots = read_hotspots(lines);
    for (std::size_t i = 0; i < spots.size(); ++i) {
        require(spots[i].number == static_cast<int>(i), "hot spots are numbered in order");
        (void)hotspot_device(lines, spots[i].number);
    }
    (void)hotspot_device(lines, static_cast<int>(spots.size()));
    (void)hotspot_device(lines, -1);
    return 0;
}
