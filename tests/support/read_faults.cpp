#include "support/read_faults.h"

#include <cerrno>

#include "platform/read_seam.h"

namespace trallis {

namespace {

struct ReadFault {
    int nth = 0;
    int error = 0;
    int counted = 0;
};
ReadFault& read_fault() {
    static ReadFault fault;
    return fault;
}

}  // namespace

void set_read_fault(int nth, int error) { read_fault() = ReadFault{nth, error, 0}; }

int reads_counted() { return read_fault().counted; }

namespace read_seam {

int read_answer(const std::filesystem::path&) {
    ReadFault& f = read_fault();
    if (++f.counted != f.nth) return 0;
    return f.error ? f.error : EIO;
}

}  // namespace read_seam

}  // namespace trallis
