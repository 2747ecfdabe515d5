// The driver that runs a fuzz target without libFuzzer, for CI with the
// normal compiler: it replays every file of the corpus folders, then a seeded
// series of mutations of them (byte changes, insertions, deletions, splices
// and words of the dictionary), so that a run is the same on every machine.
//
//   fuzz_NAME [-runs=N] [-seed=S] [-dict=FILE] [-max_len=B] CORPUS_DIR...
//
// The options look as libFuzzer's do, so one command line serves both. When a
// target crashes (an abort, a bad access, a bad instruction, a division by
// zero, a sanitizer's finding), the input it was running is written to
// crash-replay-<run> in the working folder first.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "fuzz_target.h"

// Present only in a sanitizer build.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

// In a sanitizer build the undefined-behaviour checks end the process with
// an abort, which the handler below catches: their runtime does not always
// call the death callback that the address checks call. (Options given in
// UBSAN_OPTIONS still hold over these.)
extern "C" const char* __ubsan_default_options() { return "abort_on_error=1"; }

namespace fs = std::filesystem;

namespace {

using Bytes = std::string;

// The input being run and the name it is kept under when the target
// crashes, made before the run: the handler of a crash may not allocate.
const Bytes* g_current = nullptr;
long g_run = 0;
char g_crash_name[64] = "";

// The signals of a crash: an abort (a broken invariant, a failed assert) and
// the faults of a bad access, a bad instruction or a division by zero; and
// what handled each before (the default action, or a sanitizer's report).
constexpr int kCrashSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_previous[std::size(kCrashSignals)];

void write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Writes the input being run to its file, once. Only calls that are safe in
// a signal handler.
void keep_current_input() {
    if (g_current != nullptr) {
        const int fd = ::open(g_crash_name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            write_all(fd, g_current->data(), g_current->size());
            ::close(fd);
            const char written[] = "input written to ";
            write_all(STDERR_FILENO, written, sizeof written - 1);
            write_all(STDERR_FILENO, g_crash_name, std::strlen(g_crash_name));
            write_all(STDERR_FILENO, "\n", 1);
        }
        g_current = nullptr;
    }
}

// Keeps the input that crashed, then hands the signal to what handled it
// before.
void keep_input_of_signal(int sig, siginfo_t* info, void*) {
    keep_current_input();
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == sig) ::sigaction(sig, &g_previous[i], nullptr);
    // A fault happens again when the handler returns, now to the handler
    // before; a signal that was sent (abort, raise, kill) is sent again.
    if (info == nullptr || info->si_code <= 0) ::raise(sig);
}

// Catches every crash signal, on a stack of its own so that a stack that
// overflowed can still be handled.
void catch_crashes() {
    static std::vector<char> stack(std::max<std::size_t>(SIGSTKSZ, std::size_t{1} << 16));
    stack_t alternate{};
    alternate.ss_sp = stack.data();
    alternate.ss_size = stack.size();
    ::sigaltstack(&alternate, nullptr);
    struct sigaction action {};
    action.sa_sigaction = keep_input_of_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        ::sigaction(kCrashSignals[i], &action, &g_previous[i]);
    // In a sanitizer build a finding ends the process without a signal.
    if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(keep_current_input);
}

Bytes read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Dictionary lines as libFuzzer writes them: name="value" or "value", with
// \\, \" and \xNN escapes; '#' starts a comment line.
std::vector<Bytes> read_dictionary(const fs::path& file) {
    std::vector<Bytes> words;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto open = line.find('"');
        const auto close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
        Bytes word;
        for (std::size_t i = open + 1; i < close; ++i) {
            if (line[i] != '\\' || i + 1 >= close) {
                word += line[i];
            } else if (line[i + 1] == 'x' && i + 3 < close) {
                word += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else {
                word += line[++i];
            }
        }
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

class Mutator {
public:
    Mutator(std::uint64_t seed, std::vector<Bytes> corpus, std::vector<Bytes> dictionary,
            std::size_t max_len)
        : gen_(seed), corpus_(std::move(corpus)), dict_(std::move(dictionary)), max_len_(max_len) {}

    Bytes next() {
        Bytes b = corpus_.empty() ? Bytes() : corpus_[below(corpus_.size())];
        const std::size_t changes = 1 + below(8);
        for (std::size_t i = 0; i < changes; ++i) mutate(b);
        if (b.size() > max_len_) b.resize(max_len_);
        return b;
    }

private:
    std::size_t below(std::size_t n) { return n == 0 ? 0 : gen_() % n; }

    void mutate(Bytes& b) {
        switch (below(7)) {
            case 0: if (!b.empty()) b[below(b.size())] = static_cast<char>(gen_()); break;
            case 1: if (!b.empty()) b[below(b.size())] ^= static_cast<char>(1u << below(8)); break;
            case 2: b.insert(below(b.size() + 1), 1, static_cast<char>(gen_())); break;
            case 3:
                if (!b.empty()) {
                    const std::size_t at = below(b.size());
                    b.erase(at, 1 + below(std::min<std::size_t>(b.size() - at, 32)));
                }
                break;
            case 4:
                if (!dict_.empty()) b.insert(below(b.size() + 1), dict_[below(dict_.size())]);
                break;
            case 5: {  // a piece of another corpus input
                if (corpus_.empty()) break;
                const Bytes& other = corpus_[below(corpus_.size())];
                if (other.empty()) break;
                const std::size_t from = below(other.size());
                const std::size_t len = 1 + below(std::min<std::size_t>(other.size() - from, 256));
                b.insert(below(b.size() + 1), other.substr(from, len));
                break;
            }
            default:  // a repeated piece of itself
                if (!b.empty()) {
                    const std::size_t from = below(b.size());
                    const std::size_t len = 1 + below(std::min<std::size_t>(b.size() - from, 64));
                    b.insert(below(b.size() + 1), b.substr(from, len));
                }
                break;
        }
    }

    std::mt19937_64 gen_;
    std::vector<Bytes> corpus_;
    std::vector<Bytes> dict_;
    std::size_t max_len_;
};

bool option(std::string_view arg, std::string_view name, std::string& value) {
    if (arg.substr(0, name.size()) != name) return false;
    value = std::string(arg.substr(name.size()));
    return true;
}

void run_one(const Bytes& input) {
    std::snprintf(g_crash_name, sizeof g_crash_name, "crash-replay-%ld", g_run);
    g_current = &input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    g_current = nullptr;
    ++g_run;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 0;
    std::uint64_t seed = 1;
    std::size_t max_len = std::size_t{1} << 16;
    std::vector<Bytes> dictionary;
    std::vector<Bytes> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string v;
        if (option(arg, "-runs=", v)) {
            runs = std::stol(v);
        } else if (option(arg, "-seed=", v)) {
            seed = std::stoull(v);
        } else if (option(arg, "-max_len=", v)) {
            max_len = std::stoul(v);
        } else if (option(arg, "-dict=", v)) {
            dictionary = read_dictionary(v);
        } else if (arg.starts_with("-")) {
            std::cerr << "ignored option " << arg << "\n";
        } else {
            std::vector<fs::path> files;
            for (const auto& e : fs::directory_iterator(arg))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());  // the same order everywhere
            for (const auto& f : files) corpus.push_back(read_file(f));
        }
    }
    catch_crashes();
    for (const Bytes& input : corpus) run_one(input);
    Mutator mutator(seed, corpus, std::move(dictionary), max_len);
    for (long n = 0; n < runs; ++n) {
        run_one(mutator.next());
        // A line now and then, so that a long run stopped early still tells how far it got.
        if ((n + 1) % 10000 == 0) std::cout << "#" << g_run << " runs" << std::endl;
    }
    std::cout << "Done " << g_run << " runs (" << corpus.size() << " corpus inputs, seed " << seed
              << ")\n";
    return 0;
}
