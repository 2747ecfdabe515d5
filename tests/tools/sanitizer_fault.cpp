// A program with one fault of each kind that the sanitizer build must tell,
// chosen by its argument ("overflow": a read past a heap block; "leak": a
// block never freed; "signed": a signed overflow). Each then ends as a tool
// that refuses its input does, with status 1, so that only the sanitizers
// tell the fault.
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

volatile int sink;

}  // namespace

int main(int argc, char** argv) {
    const char* fault = argc > 1 ? argv[1] : "";
    if (std::strcmp(fault, "overflow") == 0) {
        // Of a size the compiler cannot see, so that the address sanitizer,
        // not a check of object sizes, meets the read.
        volatile std::size_t count = 4;
        int* block = static_cast<int*>(std::calloc(count, sizeof(int)));
        sink = block[count];  // one past the end
        std::free(block);
    } else if (std::strcmp(fault, "leak") == 0) {
        int* block = new int[4]();
        sink = block[0];
        block = nullptr;
    } else if (std::strcmp(fault, "signed") == 0) {
        volatile int big = INT_MAX;
        sink = big + argc;
    }
    std::fputs("refused\n", stderr);
    return 1;
}
