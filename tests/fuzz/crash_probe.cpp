// Not a reader: a target that crashes as its input says, for the test that
// the replay driver keeps the input of every kind of crash.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

#include "fuzz_target.h"

namespace {

// Reads a page of a file that was cut short after it was mapped.
void bus_error() {
    std::FILE* file = std::tmpfile();
    const long page = ::sysconf(_SC_PAGESIZE);
    if (file == nullptr || ::ftruncate(::fileno(file), page) != 0) return;
    void* mapped = ::mmap(nullptr, static_cast<std::size_t>(page), PROT_READ, MAP_SHARED, ::fileno(file), 0);
    if (mapped == MAP_FAILED || ::ftruncate(::fileno(file), 0) != 0) return;
    std::printf("%d\n", *static_cast<volatile const char*>(mapped));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view kind(reinterpret_cast<const char*>(data), size);
    if (kind == "abort") std::abort();
    if (kind == "segv") {
        // An address in the first page, which is never mapped (not null
        // itself, so that the compiler keeps the write).
        volatile std::uintptr_t nowhere = 8;
        *reinterpret_cast<volatile int*>(nowhere) = 1;
    }
    if (kind == "bus") bus_error();
    if (kind == "fpe") {
        volatile int dividend = 7;
        volatile int zero = 0;
        std::printf("%d\n", dividend / zero);
    }
    if (kind == "ill") __builtin_trap();
    return 0;
}
