#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/text_document.h"
#include "platform/text_file.h"
#include "support/lookup_faults.h"
#include "support/test_program.h"

namespace trallis {
namespace {

// A document whose file cannot be looked up after its write, replaced by
// another writer meanwhile: the file is not known to be unchanged, so the
// next look at its lines reads it again, however often the lookup fails.
TEST(TextDocument, AFileThatCannotBeLookedUpIsReadAgain) {
    test::TempDir dir;
    const auto file = dir.path() / "jconfig_tmp.jcf", twin = dir.path() / "jconfig_tmp1.jcf";
    ASSERT_TRUE(write_text(file, "a\r\n"));
    TextDocument doc;
    ASSERT_EQ(doc.lines(file), std::vector<std::string>{"a"});
    doc.replace_line(0, "b");
    set_lookup_fault({1, EIO, file});
    ASSERT_TRUE(doc.write(file, twin));
    EXPECT_EQ(read_text(file), "b\r\n");
    ASSERT_TRUE(write_text(file, "c\r\n"));
    set_lookup_fault({1, EIO, file});
    EXPECT_EQ(doc.lines(file), std::vector<std::string>{"c"});
    set_lookup_fault({});
}

}  // namespace
}  // namespace trallis
