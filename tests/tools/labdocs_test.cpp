// The manuals and network pictures that trallis-labdocs makes: code boxes
// that never break a line, lists that end where the next paragraph begins,
// numbered steps that stay apart, prompt lines told from answers, and network
// pictures whose labels never overlap and whose shapes draw no
// stray lines.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "manual_source.h"
#include "network_picture.h"
#include "pdf_writer.h"
#include "support/test_program.h"

namespace trallis::labdocs {
namespace {

namespace fs = std::filesystem;

const fs::path kData = TRALLIS_DATA_DIR;

class LabDocs : public ::testing::Test {
protected:
    fs::path write_source(const std::string& text) {
        const fs::path file = dir_.path() / "source.txt";
        std::ofstream(file) << text;
        return file;
    }
    test::TempDir dir_;
};

TEST_F(LabDocs, TheShippedManualsFitEveryCodeLineInItsBox) {
    for (const char* name : {"lab_manual.txt", "networking_manual.txt"}) {
        std::string error;
        const auto source = read_manual_source(kData / "labs" / name, error);
        ASSERT_TRUE(source) << error;
        EXPECT_TRUE(write_manual_pdf(*source, dir_.path() / "out.pdf", error)) << name << ": " << error;
    }
}

TEST_F(LabDocs, ACodeLineTooWideForAnyFontSizeFailsTheManual) {
    std::string error;
    const auto source = read_manual_source(write_source("# A | A\n> " + std::string(200, 'x') + "\n"), error);
    ASSERT_TRUE(source) << error;
    EXPECT_FALSE(write_manual_pdf(*source, dir_.path() / "out.pdf", error));
    EXPECT_NE(error.find("does not fit"), std::string::npos) << error;
}

TEST_F(LabDocs, AListEndsWhereAParagraphAtTheMarginBegins) {
    std::string error;
    const auto source = read_manual_source(
        write_source("# A | A\n- one\n  still one\n- two\nAfter the list.\n"), error);
    ASSERT_TRUE(source) << error;
    using K = Block::Kind;
    ASSERT_EQ(source->blocks.size(), 4u);
    EXPECT_EQ(source->blocks[1].kind, K::bullet);
    EXPECT_EQ(source->blocks[1].text, "one still one");
    EXPECT_EQ(source->blocks[2].text, "two");
    EXPECT_EQ(source->blocks[3].kind, K::paragraph);
    EXPECT_EQ(source->blocks[3].text, "After the list.");
}

TEST_F(LabDocs, EveryNumberedStepIsAParagraphOfItsOwn) {
    struct Case {
        std::string source;
        std::vector<std::string> paragraphs;
    };
    const std::vector<Case> cases = {
        {"5. Move to R2.\n6. Ping R2.\n", {"5. Move to R2.", "6. Ping R2."}},
        {"Some text\n10. A step.\n", {"Some text", "10. A step."}},
        {"1. A step\nthat goes on.\n", {"1. A step that goes on."}},
        {"In 2. place\n1.5 is no step.\n", {"In 2. place 1.5 is no step."}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto source = read_manual_source(write_source(c.source), error);
        ASSERT_TRUE(source) << error;
        std::vector<std::string> paragraphs;
        for (const Block& b : source->blocks)
            if (b.kind == Block::Kind::paragraph) paragraphs.push_back(b.text);
        EXPECT_EQ(paragraphs, c.paragraphs) << c.source;
    }
}

TEST(ManualSource, APromptLineIsWhatIsTypedAtThatPrompt) {
    struct Case {
        const char* line;
        bool is_prompt;
        const char* prompt;
        const char* host;
        const char* command;
    };
    const Case cases[] = {
        {"user@R2# set system host-name Edge2", true, "user@R2#", "R2", "set system host-name Edge2"},
        {"user@SW1> show vlans", true, "user@SW1>", "SW1", "show vlans"},
        {"user@R1> ?", true, "user@R1>", "R1", "?"},
        {"user@R1#", true, "user@R1#", "R1", ""},
        {"user@R1>show version", false, "", "", ""},  // the console's own echo
        {"user@>", false, "", "", ""},
        {"user@R 1> ping", false, "", "", ""},
        {"commit complete", false, "", "", ""},
        {"  user@R1> show", false, "", "", ""},
    };
    for (const Case& c : cases) {
        const auto p = prompt_line(c.line);
        ASSERT_EQ(p.has_value(), c.is_prompt) << c.line;
        if (!p) continue;
        EXPECT_EQ(p->prompt, c.prompt) << c.line;
        EXPECT_EQ(p->host, c.host) << c.line;
        EXPECT_EQ(p->command, c.command) << c.line;
    }
}

bool overlap(const PictureBox& a, const PictureBox& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(double x, double y, const PictureBox& b, double grow) {
    return x >= b.x - grow && x <= b.x + b.w + grow && y >= b.y - grow && y <= b.y + b.h + grow;
}

// The outline colours of the router, switch and PC symbols, as drawn (with
// a little room for the rounding of colour values).
bool outline_colour(std::uint32_t pixel) {
    struct Rgb {
        double r, g, b;
    };
    static const Rgb colours[] = {{0.05, 0.16, 0.35}, {0.06, 0.28, 0.15}, {0.25, 0.25, 0.3}};
    auto near = [](std::uint32_t byte, double v) { return std::abs(int(byte) - int(v * 255)) <= 2; };
    for (const Rgb& c : colours)
        if (near(pixel >> 16 & 0xff, c.r) && near(pixel >> 8 & 0xff, c.g) && near(pixel & 0xff, c.b))
            return true;
    return false;
}

TEST_F(LabDocs, EveryNetworkPictureHasClearLabelsAndNoStrayLines) {
    std::vector<fs::path> dumps{kData / "harnwick-fig.tbl"};
    for (const auto& e : fs::directory_iterator(kData / "labs"))
        if (e.path().extension() == ".tbl") dumps.push_back(e.path());
    for (const fs::path& dump : dumps) {
        SCOPED_TRACE(dump.filename().string());
        std::string error;
        const fs::path png = dir_.path() / "picture.png";
        const auto picture = write_network_picture(dump, kData / "schema.sql",
                                                   kData / "device_models.sql", png, error);
        ASSERT_TRUE(picture) << error;
        const auto& labels = picture->labels;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(overlap(labels[i], labels[j])) << "labels " << i << " and " << j;
            for (const PictureBox& d : picture->devices)
                EXPECT_FALSE(overlap(labels[i], d)) << "label " << i << " over a device";
        }
        cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        int stray = 0;
        for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
                if (!outline_colour(row[x])) continue;
                bool in_device = false;
                for (const PictureBox& d : picture->devices) in_device |= inside(x, y, d, 2);
                stray += in_device ? 0 : 1;
            }
        }
        cairo_surface_destroy(image);
        EXPECT_EQ(stray, 0) << "pixels of a device outline outside every device";
    }
}

}  // namespace
}  // namespace trallis::labdocs
