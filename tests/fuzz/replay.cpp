// Replays a corpus folder through a fuzz target, then a seeded series of
// mutations of each file (bytes flipped, inserted, removed, pieces of two
// files spliced), so the tests run the target without libFuzzer.
//   fuzz_TARGET CORPUS_FOLDER [MUTATIONS_PER_FILE]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void run(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Applies one to four edits chosen by pick: flip one bit of a byte, insert a random byte, erase
// one to eight bytes (erase stops at the end), or splice.
std::string mutated(std::string s, const std::string& other, std::mt19937& rng) {
    // Returns a value in 0..n-1, and 0 when n is 0, so no distribution is built with an empty
    // range.
    auto pick = [&](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    const int edits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < edits; ++e) {
        switch (pick(4)) {
            case 0: if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << pick(8)); break;
            case 1: s.insert(s.begin() + static_cast<long>(pick(s.size() + 1)), static_cast<char>(pick(256))); break;
            case 2: if (!s.empty()) s.erase(pick(s.size()), 1 + pick(8)); break;
            default: {
                const std::size_t at = pick(s.size() + 1);
                const std::size_t from = pick(other.size() + 1);
                // The splice drops the rest of s: with s "abcdef", at 2, other "XYZ" and from 1,
                // the result is "abYZ".
                s = s.substr(0, at) + other.substr(from, pick(64));
            }
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER [MUTATIONS_PER_FILE]\n", argv[0]);
        return 2;
    }
    // A count that atoi cannot read becomes 0, so only the corpus files run.
    const int mutations = argc > 2 ? std::atoi(argv[2]) : 100;
    std::vector<std::string> corpus;
    for (const auto& e : std::filesystem::directory_iterator(argv[1]))
        if (e.is_regular_file()) corpus.push_back(trallis::read_text(e.path()));
    if (corpus.empty()) {
        std::fprintf(stderr, "empty corpus %s\n", argv[1]);
        return 2;
    }
    // A fixed seed repeats the same mutations for a corpus listed in the same order.
    std::mt19937 rng(20261212);
    std::size_t runs = 0;
    for (const auto& seed : corpus) {
        run(seed);
        ++runs;
    }
    for (int m = 0; m < mutations; ++m)
        for (std::size_t i = 0; i < corpus.size(); ++i) {
            // Each file is spliced with the next one, and the last with the first; a single file
            // is spliced with itself.
            run(mutated(corpus[i], corpus[(i + 1) % corpus.size()], rng));
            ++runs;
        }
    // A broken invariant aborts the process, so this line is reached only when every run returned.
    std::printf("%zu runs, no invariant broken\n", runs);
    return 0;
}
