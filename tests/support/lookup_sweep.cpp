#include "support/lookup_sweep.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

#include "platform/text_file.h"
#include "platform/text_util.h"
#include "support/lookup_faults.h"

namespace trallis::test {

namespace fs = std::filesystem;

namespace {

// The bytes of each file of the set ("" for one that is not there).
std::vector<std::string> bytes_of(const std::vector<fs::path>& set) {
    std::vector<std::string> bytes;
    for (const fs::path& file : set) {
        const Outcome<std::string> read = read_text_checked(file);
        bytes.push_back(read ? *read : std::string());
    }
    return bytes;
}

std::string first_line(const std::string& bytes) { return bytes.substr(0, bytes.find('\r')); }

}  // namespace

int sweep_failed_lookups(const LookupSweep& sweep, ScriptedPrompts& prompts) {
    const std::vector<std::string> old = bytes_of(sweep.set);
    const auto restore = [&] {
        for (std::size_t i = 0; i < sweep.set.size(); ++i)
            ASSERT_TRUE(write_text(sweep.set[i], old[i])) << sweep.set[i];
    };
    // A run without a fault: the question is asked, and Yes replaces the set.
    set_lookup_fault({0, 0, sweep.folder});
    prompts.questions.clear();
    prompts.files = {sweep.chosen};
    prompts.answers = {Answer::yes};
    EXPECT_TRUE(sweep.save()) << (prompts.messages.empty() ? "" : prompts.messages.back());
    const int lookups = lookups_counted();
    set_lookup_fault({});
    EXPECT_EQ(prompts.questions.size(), 1u);
    EXPECT_NE(bytes_of(sweep.set), old);
    EXPECT_GT(lookups, 0);

    const std::string words = std::generic_category().message(EIO);
    for (int nth = 1; nth <= lookups; ++nth) {
        for (const Answer answer : {Answer::no, Answer::yes}) {
            restore();
            prompts.questions.clear();
            prompts.messages.clear();
            prompts.files = {sweep.chosen};
            prompts.answers = {answer};
            set_lookup_fault({nth, EIO, sweep.folder});
            const bool saved = sweep.save();
            set_lookup_fault({});
            const bool asked = !prompts.questions.empty();
            const bool told = !saved && !prompts.messages.empty() &&
                              prompts.messages.back().find(words) != std::string::npos;
            const std::vector<std::string> now = bytes_of(sweep.set);
            const std::string at = "lookup " + std::to_string(nth) + " of " +
                                   std::to_string(lookups) + ", answered " +
                                   (answer == Answer::yes ? "Yes" : "No") + ": " +
                                   (prompts.messages.empty() ? "" : prompts.messages.back());
            EXPECT_LE(prompts.questions.size(), 1u) << at;
            // Never a save without its question, nor a failure untold.
            EXPECT_TRUE(asked || told) << at;
            // A save that went through asked first; one that did not says why.
            EXPECT_TRUE(saved ? asked : told) << at;
            if (answer == Answer::no || !asked) {
                EXPECT_EQ(now, old) << at;
                continue;
            }
            // Yes: the new set whole, or (a failure told) the old one.
            if (now == old) {
                EXPECT_TRUE(told) << at;
                continue;
            }
            EXPECT_NE(now.front(), old.front()) << at;
            for (std::size_t i = 1; i < sweep.stamped && i < now.size(); ++i) {
                EXPECT_NE(now[i], old[i]) << at << " " << sweep.set[i];
                EXPECT_EQ(first_line(now[i]), first_line(now.front())) << at << " " << sweep.set[i];
            }
        }
    }
    restore();
    return lookups;
}

}  // namespace trallis::test
