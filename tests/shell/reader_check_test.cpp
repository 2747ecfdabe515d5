/*
 * Checks reader_check_message, which returns an empty message for an accepted version. The cases
 * read the first two dot-separated parts as a number, so 10.1 passes and 7.99 fails against 8.0.
 * An empty string, a single part or a part that is not a number counts as no reader installed.
 */
#include <gtest/gtest.h>

#include "shell/reader_check.h"

namespace trallis {
namespace {

TEST(ReaderCheck, VersionRule) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"8.0.0.456", ""},
        {"8.0", ""},
        {"10.1.2.3", ""},   // the number 10.1, not the text
        {"9.5", ""},
        {"7.1.4.0", "Acrobat 8.0 or higher version is required"},
        {"7.99", "Acrobat 8.0 or higher version is required"},
        {"", "Acrobat Reader is not installed"},
        {"8", "Acrobat Reader is not installed"},      // fewer than two parts
        {"x.1", "Acrobat Reader is not installed"},
        {"8.a.1", "Acrobat Reader is not installed"},
    };
    for (const auto& [version, message] : cases)
        EXPECT_EQ(reader_check_message(version), message) << version;
    EXPECT_EQ(reader_check_message(kBuiltInViewerVersion), "");
}

}  // namespace
}  // namespace trallis
