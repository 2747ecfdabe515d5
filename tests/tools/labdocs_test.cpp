// The manuals and network pictures that trallis-labdocs makes: code boxes
// that never break a line, commands in running text kept whole, lists that
// end where the next paragraph begins, numbered steps that stay apart, prompt
// lines told from answers, network pictures that read clearly, and the labs'
// pictures with the ports and addresses that their texts use.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "manual_figures.h"
#include "manual_source.h"
#include "network_picture.h"
#include "pdf_writer.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "routing/subnet_arithmetic.h"
#include "shell/lab_index.h"
#include "shell/manual_destinations.h"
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

// A shipped manual as the build makes it, the lab manual with its labs'
// networks.
std::optional<ManualLayout> shipped_manual(const std::string& name, const fs::path& out,
                                           std::size_t* lab_sections = nullptr) {
    std::string error;
    const auto source = read_manual_source(kData / "labs" / name, error);
    EXPECT_TRUE(source) << error;
    if (!source) return std::nullopt;
    ManualExtras extras;
    if (name == "lab_manual.txt") {
        auto networks = lab_networks(*source, kData / "labs" / "loadlabs.txt", kData / "schema.sql",
                                     kData / "device_models.sql", error);
        EXPECT_TRUE(networks) << error;
        if (!networks) return std::nullopt;
        extras = std::move(*networks);
    }
    if (lab_sections) {
        *lab_sections = 0;
        const auto loadlabs = read_lines(kData / "labs" / "loadlabs.txt");
        for (const Block& b : source->blocks)
            if (b.kind == Block::Kind::section && !lab_config_path(loadlabs, b.text).empty())
                ++*lab_sections;
    }
    auto layout = write_manual_pdf(*source, out, error, extras);
    EXPECT_TRUE(layout) << name << ": " << error;
    return layout;
}

bool is_heading(Block::Kind k) {
    return k == Block::Kind::chapter || k == Block::Kind::section || k == Block::Kind::heading;
}

// Both manuals read like a book: code at one size no smaller than 8 pt, and
// the port labels of the networks no smaller either; no
// page that holds only headings or a single stray line; an outline of the
// headings, sections under chapters; every heading's destination placed;
// every lab with its network at its top.
TEST_F(LabDocs, TheShippedManualsAreLaidOutLikeABook) {
    for (const char* name : {"lab_manual.txt", "networking_manual.txt"}) {
        SCOPED_TRACE(name);
        std::size_t labs = 0;
        const auto layout = shipped_manual(name, dir_.path() / "out.pdf", &labs);
        ASSERT_TRUE(layout);
        std::string error;
        const auto source = read_manual_source(kData / "labs" / name, error);
        std::vector<OutlineEntry> headings;
        for (const Block& b : source->blocks)
            if (b.kind == Block::Kind::chapter || b.kind == Block::Kind::section)
                headings.push_back({b.text, b.kind == Block::Kind::chapter ? 0 : 1, b.destination});
        ASSERT_EQ(layout->outline.size(), headings.size());
        for (std::size_t i = 0; i < headings.size(); ++i) {
            EXPECT_EQ(layout->outline[i].title, headings[i].title);
            EXPECT_EQ(layout->outline[i].level, headings[i].level) << headings[i].title;
            const auto place = find_destination(layout->destinations, headings[i].destination);
            ASSERT_TRUE(place) << headings[i].destination;
            EXPECT_GT(place->page, 0);
            EXPECT_LT(place->page, static_cast<int>(layout->pages.size()));
        }
        std::set<double> code_sizes;
        std::size_t networks = 0;
        for (std::size_t page = 1; page < layout->pages.size(); ++page) {
            const auto& items = layout->pages[page];
            ASSERT_FALSE(items.empty()) << "page " << page + 1 << " is empty";
            EXPECT_FALSE(std::all_of(items.begin(), items.end(),
                                     [](const PlacedItem& i) { return is_heading(i.kind); }))
                << "page " << page + 1 << " holds only headings";
            EXPECT_GE(items.size(), 2u) << "page " << page + 1 << " holds a single line";
            EXPECT_FALSE(is_heading(items.back().kind))
                << "a heading at the foot of page " << page + 1;
            for (const PlacedItem& i : items) {
                if (i.kind == Block::Kind::console) code_sizes.insert(i.code_size);
                // A command or message in running text stands whole on one line.
                EXPECT_EQ(std::count(i.text.begin(), i.text.end(), '`') % 2, 0)
                    << "a command split across lines on page " << page + 1 << ": " << i.text;
                networks += i.figure_is_network ? 1 : 0;
                if (i.figure_is_network) {
                    EXPECT_GE(i.port_label_size, 8.0) << "a network on page " << page + 1;
                }
            }
        }
        // The outline's root counts the entries a reader shows at first,
        // the chapters, as a positive number.
        const std::string pdf = read_text(dir_.path() / "out.pdf");
        const std::size_t root = pdf.find("/Type /Outlines");
        ASSERT_NE(root, std::string::npos);
        const std::size_t count = pdf.find("/Count ", root);
        ASSERT_LT(count, pdf.find("endobj", root));
        const auto chapters = std::count_if(headings.begin(), headings.end(),
                                            [](const OutlineEntry& e) { return e.level == 0; });
        EXPECT_EQ(std::atoi(pdf.c_str() + count + 7), chapters);
        EXPECT_LE(code_sizes.size(), 1u);
        if (!code_sizes.empty()) {
            EXPECT_GE(*code_sizes.begin(), 8.0);
        }
        EXPECT_EQ(networks, labs);
        if (std::string_view(name) == "lab_manual.txt") {
            // The lab manual has a section for every lab that the lab
            // loading index lists.
            std::set<std::string> listed;
            for (const std::string& line : read_lines(kData / "labs" / "loadlabs.txt"))
                if (const std::size_t eq = line.find('=');
                    eq != std::string::npos && trim(line.substr(0, eq)) == "labname")
                    listed.insert(trim(line.substr(eq + 1)));
            EXPECT_EQ(labs, listed.size());
        } else {
            // The networking manual flows on: a chapter takes at most one page
            // more than its items fill at the fullest page's count.
            std::size_t fullest = 0;
            for (const auto& page : layout->pages) fullest = std::max(fullest, page.size());
            std::vector<std::size_t> starts;
            for (const OutlineEntry& h : headings)
                if (h.level == 0)
                    starts.push_back(static_cast<std::size_t>(
                        find_destination(layout->destinations, h.destination)->page));
            starts.push_back(layout->pages.size());
            for (std::size_t c = 0; c + 1 < starts.size(); ++c) {
                std::size_t items = 0;
                for (std::size_t page = starts[c]; page < starts[c + 1]; ++page)
                    items += layout->pages[page].size();
                EXPECT_LE(starts[c + 1] - starts[c], (items + fullest - 1) / fullest + 1)
                    << "chapter " << c + 1;
            }
        }
    }
}

// A heading keeps the lines under it and a line that leads in with ":" keeps
// its code block, on whichever page they land; a long output line wraps
// instead of shrinking its block; a typed command that does not fit fails.
TEST_F(LabDocs, PagesBreakWhereABookWouldBreakThem) {
    std::string error;
    // However much text stands before them, the heading, its lead-in line
    // and the code block land on one page.
    for (int filler_lines = 30; filler_lines < 50; ++filler_lines) {
        std::string filler;
        for (int i = 0; i < filler_lines; ++i)
            filler += "Line " + std::to_string(i) + " of text.\n\n";
        const auto source = read_manual_source(
            write_source("# A | A\n" + filler +
                         "### Near the foot\nThe lead-in:\n> one\n> two\n> three\n"),
            error);
        ASSERT_TRUE(source) << error;
        const auto layout = write_manual_pdf(*source, dir_.path() / "out.pdf", error);
        ASSERT_TRUE(layout) << error;
        const auto& last = layout->pages.back();
        ASSERT_GE(last.size(), 5u) << filler_lines;
        EXPECT_EQ(last[last.size() - 5].kind, Block::Kind::heading) << filler_lines;
        EXPECT_EQ(last[last.size() - 4].kind, Block::Kind::paragraph) << filler_lines;
        EXPECT_EQ(last[last.size() - 3].kind, Block::Kind::console) << filler_lines;
    }

    // A chapter that runs a little over its page brings more than a stray
    // line or two to its last page.
    for (int filler_lines = 30; filler_lines < 50; ++filler_lines) {
        std::string filler;
        for (int i = 0; i < filler_lines; ++i)
            filler += "Line " + std::to_string(i) + " of text.\n\n";
        const auto source = read_manual_source(
            write_source("# A | A\n" + filler + "- the last item\n# B | B\nText.\n"), error);
        ASSERT_TRUE(source) << error;
        const auto layout = write_manual_pdf(*source, dir_.path() / "out.pdf", error);
        ASSERT_TRUE(layout) << error;
        const std::size_t a_last = layout->pages.size() - 2;
        if (a_last > 1) {
            EXPECT_GE(layout->pages[a_last].size(), 6u) << filler_lines;
        }
    }

    const std::string output(150, 'x');
    const auto wide =
        read_manual_source(write_source("# A | A\n> user@R1>show x\n> " + output + "\n"), error);
    const auto wrapped = write_manual_pdf(*wide, dir_.path() / "out.pdf", error);
    ASSERT_TRUE(wrapped) << error;
    std::size_t code_lines = 0;
    for (const PlacedItem& i : wrapped->pages.back())
        if (i.kind == Block::Kind::console) {
            ++code_lines;
            EXPECT_EQ(i.code_size, kCodeFontSize);
        }
    // The typed line, then the output line in more than one.
    EXPECT_GT(code_lines, 2u);

    // A command is typed, in bold; a line with the prompt alone is the
    // console's, like its answers.
    const auto prompts = read_manual_source(
        write_source("# A | A\n> user@R1>configure\n> [edit]\n> user@R1#\n"), error);
    const auto bold = write_manual_pdf(*prompts, dir_.path() / "out.pdf", error);
    ASSERT_TRUE(bold) << error;
    std::vector<bool> typed_lines;
    for (const PlacedItem& i : bold->pages.back())
        if (i.kind == Block::Kind::console) typed_lines.push_back(i.typed);
    EXPECT_EQ(typed_lines, (std::vector<bool>{true, false, false}));

    // The answer to the console's question is typed: in bold after it.
    const auto reply = read_manual_source(
        write_source("# A | A\n> user@R1#delete\n"
                     "> Delete everything under this level? [yes/no] (no) yes\n"
                     "> [edit]\n"),
        error);
    const auto answered = write_manual_pdf(*reply, dir_.path() / "out.pdf", error);
    ASSERT_TRUE(answered) << error;
    std::vector<std::pair<bool, std::size_t>> bold_from;
    for (const PlacedItem& i : answered->pages.back())
        if (i.kind == Block::Kind::console) bold_from.emplace_back(i.typed, i.typed_from);
    EXPECT_EQ(bold_from, (std::vector<std::pair<bool, std::size_t>>{
                             {true, 0}, {true, std::string_view("Delete everything under this level? [yes/no] (no) ").size()}, {false, 0}}));

    const auto typed =
        read_manual_source(write_source("# A | A\n> user@R1>show " + output + "\n"), error);
    EXPECT_FALSE(write_manual_pdf(*typed, dir_.path() / "out.pdf", error));
    EXPECT_NE(error.find("does not fit on one line"), std::string::npos) << error;

    const auto unknown =
        read_manual_source(write_source("# A | A\n%figure no-such-drawing\n"), error);
    EXPECT_FALSE(write_manual_pdf(*unknown, dir_.path() / "out.pdf", error));

    const auto long_command = read_manual_source(
        write_source("# A | A\nType `set " + std::string(100, 'x') + "` there.\n"), error);
    ASSERT_TRUE(long_command) << error;
    EXPECT_FALSE(write_manual_pdf(*long_command, dir_.path() / "out.pdf", error));
    EXPECT_NE(error.find("does not fit on a line"), std::string::npos) << error;
}

// A malformed line is refused with its line number.
TEST_F(LabDocs, AMalformedSourceLineIsRefused) {
    const char* cases[] = {
        "# A | A\nA `show vlans command\nends `here`.\n",
        "# A | A\n- a `bullet\n",
        "# A | A\n%address R1 ge-0/0/1\n",
        "# A | A\n%port SW1\n",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(read_manual_source(write_source(text), error)) << text;
        EXPECT_NE(error.find("source.txt:2:"), std::string::npos) << error;
    }
}

// Running text breaks between words only: wherever a line ends, an
// address, a prefix or an interface name stays whole on one line, and so
// does a command in the code font, blanks and all.
TEST_F(LabDocs, ALineOfTextBreaksOnlyBetweenWords) {
    const std::vector<std::string> words = {
        "/26", "10.0.12.1/24", "ge-0/0/1", "`ping 10.0.12.2 count 5`", "`set system host-name R1`"};
    for (const std::string& word : words) {
        for (int lead = 60; lead < 110; ++lead) {
            std::string error;
            const auto source = read_manual_source(
                write_source("# A | A\n" + std::string(lead, 'x').insert(lead / 2, " ") + " " +
                             word + " and more words after it.\n"),
                error);
            ASSERT_TRUE(source) << error;
            const auto layout = write_manual_pdf(*source, dir_.path() / "out.pdf", error);
            ASSERT_TRUE(layout) << error;
            std::string shown;
            for (const PlacedItem& i : layout->pages.back())
                if (i.kind == Block::Kind::paragraph) shown += "|" + i.text;
            EXPECT_NE(shown.find(word), std::string::npos) << shown;
        }
    }
}

// Every drawing fits the text's width, and each shipped one is placed.
TEST_F(LabDocs, EveryFigureFitsTheTextAndIsPlaced) {
    std::string text = read_text(kData / "labs" / "networking_manual.txt");
    for (const std::string& name : manual_figure_names()) {
        const auto figure = manual_figure(name, 481);
        ASSERT_TRUE(figure) << name;
        EXPECT_LE(figure->width, 481) << name;
        EXPECT_GT(figure->height, 0) << name;
        EXPECT_NE(text.find("%figure " + name), std::string::npos) << name;
    }
    EXPECT_FALSE(manual_figure("no-such-drawing", 481));
}

// The destination table round trip, and what a viewer finds in it.
TEST(DestinationTable, WrittenPlacesAreFoundAgain) {
    const std::vector<DestinationPlace> places = {{"RF1", 2, 57}, {"Masks", 11, 404.4}};
    const auto lines = destination_table_lines(places);
    EXPECT_EQ(lines, (std::vector<std::string>{"RF1 3 57", "Masks 12 404"}));
    auto read = read_destination_table(lines);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].page, 11);
    EXPECT_EQ(read[1].top, 404);
    EXPECT_TRUE(find_destination(read, "RF1"));
    EXPECT_FALSE(find_destination(read, "rf1"));
    EXPECT_FALSE(find_destination(read, ""));
    EXPECT_TRUE(read_destination_table({"A 0 5", "B 1", "C 1 2 3", "D x 4", "E 1 -3"}).empty());
    EXPECT_EQ(destination_table_file("/p/labs/m.pdf"), fs::path("/p/labs/m.destinations"));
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
        {"user@R2#set system host-name Edge2", true, "user@R2#", "R2",
         "set system host-name Edge2"},
        {"user@SW1>show vlans", true, "user@SW1>", "SW1", "show vlans"},
        {"user@R1>?", true, "user@R1>", "R1", "?"},
        {"user@R1#", true, "user@R1#", "R1", ""},
        {"user@R1> show version", true, "user@R1>", "R1", "show version"},  // a real router's
        {"user@>", false, "", "", ""},
        {"user@R 1>ping", false, "", "", ""},
        {"commit complete", false, "", "", ""},
        {"  user@R1>show", false, "", "", ""},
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

// A line that answers the console's question holds the question and the
// answer typed after it; a question still waiting, or one in running words,
// is output.
TEST(ManualSource, AReplyLineIsTheAnswerTypedAfterTheQuestion) {
    struct Case {
        const char* line;
        bool is_reply;
        const char* question;
        const char* answer;
    };
    const Case cases[] = {
        {"Delete everything under this level? [yes/no] (no) yes", true,
         "Delete everything under this level? [yes/no] (no) ", "yes"},
        {"Delete everything under this level? [yes/no] (no) no", true,
         "Delete everything under this level? [yes/no] (no) ", "no"},
        {"Delete everything under this level? [yes/no] (no)", false, "", ""},
        {"Delete everything under this level? [yes/no] (no) ", false, "", ""},
        {"Exit with uncommitted changes? [yes,no] (yes) no thanks", false, "", ""},
        {"commit complete", false, "", ""},
    };
    for (const Case& c : cases) {
        const auto r = reply_line(c.line);
        ASSERT_EQ(r.has_value(), c.is_reply) << c.line;
        if (!r) continue;
        EXPECT_EQ(r->question, c.question) << c.line;
        EXPECT_EQ(r->answer, c.answer) << c.line;
    }
}

bool overlap(const PictureBox& a, const PictureBox& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(double x, double y, const PictureBox& b, double grow) {
    return x >= b.x - grow && x <= b.x + b.w + grow && y >= b.y - grow && y <= b.y + b.h + grow;
}

// Whether a cable's line passes through a box: sampled every half pixel,
// which is finer than anything drawn.
bool passes(const PictureLine& l, const PictureBox& b) {
    const double length = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
    for (double t = 0; t <= length; t += 0.5) {
        const double f = length > 0 ? t / length : 0;
        if (inside(l.x1 + f * (l.x2 - l.x1), l.y1 + f * (l.y2 - l.y1), b, 0)) return true;
    }
    return false;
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

std::vector<fs::path> shipped_dumps() {
    std::vector<fs::path> dumps{kData / "harnwick-fig.tbl"};
    for (const auto& e : fs::directory_iterator(kData / "labs"))
        if (e.path().extension() == ".tbl") dumps.push_back(e.path());
    return dumps;
}

// Every picture of the default network and the labs, as the diagram and the
// lab manual show it: JPEG data under its .jpg name; names and port labels
// clear of each other and of every symbol; no cable across a device's name;
// each port label on its own cable, at its own device's end, crossed by no
// other cable.
TEST_F(LabDocs, EveryNetworkPictureIsReadable) {
    for (const fs::path& dump : shipped_dumps()) {
        SCOPED_TRACE(dump.filename().string());
        std::string error;
        const fs::path jpg = dir_.path() / "picture.jpg";
        const auto picture = write_network_picture(dump, kData / "schema.sql",
                                                   kData / "device_models.sql", jpg, error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(read_text(jpg).substr(0, 3), "\xFF\xD8\xFF") << "not JPEG data";
        const auto& labels = picture->labels;
        ASSERT_EQ(labels.size(), 2 * picture->cables.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const PortLabel& l = labels[i];
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(overlap(l.box, labels[j].box)) << l.text << " and " << labels[j].text;
            for (const PictureDevice& d : picture->devices) {
                EXPECT_FALSE(overlap(l.box, d.symbol)) << l.text << " over " << d.name;
                EXPECT_FALSE(overlap(l.box, d.label)) << l.text << " over the name " << d.name;
            }
            const PictureLine& own = picture->cables[l.cable];
            EXPECT_TRUE(passes(own, l.box)) << l.text << " is not on its cable";
            const double cx = l.box.x + l.box.w / 2, cy = l.box.y + l.box.h / 2;
            const double to_first = std::hypot(cx - own.x1, cy - own.y1);
            const double to_second = std::hypot(cx - own.x2, cy - own.y2);
            EXPECT_LE(l.at_second_end ? to_second : to_first,
                      l.at_second_end ? to_first : to_second)
                << l.text << " stands nearer the far end of its cable";
            for (std::size_t c = 0; c < picture->cables.size(); ++c) {
                if (c == l.cable) continue;
                EXPECT_FALSE(passes(picture->cables[c], l.box))
                    << l.text << " crossed by cable " << c;
            }
        }
        for (const PictureDevice& d : picture->devices) {
            for (const PictureLine& c : picture->cables)
                EXPECT_FALSE(passes(c, d.label)) << "a cable crosses the name " << d.name;
            for (const PictureDevice& other : picture->devices)
                EXPECT_TRUE(&other == &d || !overlap(d.label, other.symbol)) << d.name;
        }
        cairo_surface_t* image = network_image(*picture);
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        int stray = 0;
        for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
                if (!outline_colour(row[x])) continue;
                bool in_device = false;
                for (const PictureDevice& d : picture->devices)
                    in_device |= inside(x, y, d.spot, 2);
                stray += in_device ? 0 : 1;
            }
        }
        cairo_surface_destroy(image);
        EXPECT_EQ(stray, 0) << "pixels of a device outline outside every device";
    }
}

// Devices whose names would run into each other have them cut as the
// designer cuts names, and told apart: three routers in a row, nearer than
// their names are long, named Core11 to Core13 (the last has room).
TEST_F(LabDocs, CrowdedNamesAreCutAndToldApart) {
    std::string dump = read_text(kData / "labs" / "router_chain.tbl");
    dump = std::regex_replace(dump, std::regex("\\bR([123])\\b"), "Core1$1");
    dump = std::regex_replace(dump, std::regex("Left : (\\d+)"), "Left : L$1");
    for (const auto& [from, to] : {std::pair{"L900", "900"}, std::pair{"L4020", "1500"},
                                   std::pair{"L7140", "2100"}})
        dump = replace_all(dump, from, to);
    dump = replace_all(dump, ": 960", ": 450");
    const fs::path file = dir_.path() / "crowded.tbl";
    ASSERT_TRUE(write_text(file, dump));
    std::string error;
    const auto picture =
        lay_out_network(file, kData / "schema.sql", kData / "device_models.sql", error);
    ASSERT_TRUE(picture) << error;
    std::set<std::string> printed;
    for (const PictureDevice& d : picture->devices) {
        EXPECT_EQ(d.printed == d.name, d.name == "Core13") << d.printed;
        EXPECT_TRUE(printed.insert(to_lower(d.printed)).second) << d.printed << " twice";
        for (const PictureDevice& other : picture->devices)
            EXPECT_TRUE(&other == &d || !overlap(d.label, other.label)) << d.name << " and " << other.name;
    }
}

// The interfaces of a table dump that hold an address, by device name and
// interface name, with the address.
struct AddressedPort {
    std::string device, port, address;
};

std::vector<AddressedPort> addressed_ports(const fs::path& dump) {
    std::map<std::string, std::string> names;
    std::vector<AddressedPort> ports;
    std::string table;
    std::map<std::string, std::string> row;
    for (const std::string& line : read_lines(dump)) {
        if (line.starts_with("<")) table = line;
        const auto colon = line.find(" : ");
        if (colon != std::string::npos) row[line.substr(0, colon)] = line.substr(colon + 3);
        if (line != "[EOR]") continue;
        if (table == "<dev_names>") names[row["dev_num"]] = row["dev_name"];
        const std::string& ip = row["interface_ip"];
        if (table == "<interface_details_pmt>" && ip != "UA" && ip != "NA")
            ports.push_back({row["dev_num"], row["interface_name"], ip});
        row.clear();
    }
    for (AddressedPort& p : ports) p.device = names[p.device];
    return ports;
}

// The lab manual's labs: each lab's network picture, as the manual draws
// it, with the lab's text (its blocks up to the next section, without the
// notes on its picture) and the table dump of its network.
struct LabPicture {
    std::string title;
    NetworkPicture picture;
    std::string text;
    fs::path dump;
};

std::vector<LabPicture> lab_pictures() {
    std::string error;
    const auto source = read_manual_source(kData / "labs" / "lab_manual.txt", error);
    EXPECT_TRUE(source) << error;
    if (!source) return {};
    const auto networks = lab_networks(*source, kData / "labs" / "loadlabs.txt",
                                       kData / "schema.sql", kData / "device_models.sql", error);
    EXPECT_TRUE(networks) << error;
    if (!networks) return {};
    const auto loadlabs = read_lines(kData / "labs" / "loadlabs.txt");
    std::vector<LabPicture> labs;
    bool in_lab = false;
    for (const Block& b : source->blocks) {
        if (b.kind == Block::Kind::chapter || b.kind == Block::Kind::section) in_lab = false;
        if (b.kind == Block::Kind::section && networks->networks.count(b.text)) {
            std::string dump = lab_config_path(loadlabs, b.text);
            std::replace(dump.begin(), dump.end(), '\\', '/');
            labs.push_back({b.text, networks->networks.at(b.text), "",
                            kData / "labs" / fs::path(dump).filename().replace_extension(".tbl")});
            in_lab = true;
        }
        if (in_lab && b.kind != Block::Kind::network_note) labs.back().text += b.text + "\n";
    }
    EXPECT_EQ(labs.size(), networks->networks.size());
    return labs;
}

// Whether a device's hot spot has its centre at (x, y): a cable's end.
bool centred_at(const PictureBox& spot, double x, double y) {
    return std::abs(spot.x + spot.w / 2 - x) < 0.5 && std::abs(spot.y + spot.h / 2 - y) < 0.5;
}

// The device and the port of each port label of a picture.
std::map<std::pair<std::string, std::string>, std::size_t> drawn_ports(
    const NetworkPicture& picture) {
    std::map<std::pair<std::string, std::string>, std::size_t> drawn;  // the label's cable
    const std::size_t cabled = picture.cables.size() - picture.open_ports;
    for (const PortLabel& l : picture.labels) {
        const PictureLine& cable = picture.cables[l.cable];
        // A port without a cable is labelled at its open end.
        const bool second = l.at_second_end && l.cable < cabled;
        const double x = second ? cable.x2 : cable.x1;
        const double y = second ? cable.y2 : cable.y1;
        for (const PictureDevice& d : picture.devices)
            if (centred_at(d.spot, x, y)) drawn.emplace(std::make_pair(d.name, l.text), l.cable);
    }
    return drawn;
}

// The addresses a lab relies on, by device and port: those of its network
// that its text names, and those that it sets itself.
std::map<std::pair<std::string, std::string>, std::set<std::string>> named_addresses(
    const LabPicture& lab) {
    std::map<std::pair<std::string, std::string>, std::set<std::string>> named;
    for (const AddressedPort& p : addressed_ports(lab.dump)) {
        const std::regex word(
            "(^|[^0-9.])" + std::regex_replace(p.address, std::regex("\\."), "\\.") + "([^0-9]|$)");
        if (std::regex_search(lab.text, word)) named[{p.device, p.port}].insert(p.address);
    }
    const std::regex set_address(
        R"(^user@([^>#]+)#set interfaces (\S+) unit \d+ family inet address ([0-9.]+))");
    for (const std::string_view line : split(lab.text, '\n')) {
        std::match_results<std::string_view::const_iterator> m;
        if (std::regex_search(line.begin(), line.end(), m, set_address))
            named[{m[1].str(), m[2].str()}].insert(m[3].str());
    }
    return named;
}

// Each lab's picture shows every interface that its text relies on: each
// one that the lab's network addresses and the text names by its address,
// and each one that a line typed at a device's prompt names, cabled or not,
// drawn as a port label at its device.
TEST_F(LabDocs, EveryLabsPictureShowsThePortsItsTextAddresses) {
    std::size_t relied_on_anywhere = 0;
    for (const LabPicture& lab : lab_pictures()) {
        SCOPED_TRACE(lab.title);
        const auto drawn = drawn_ports(lab.picture);
        std::set<std::pair<std::string, std::string>> relied_on;
        for (const auto& [port, addresses] : named_addresses(lab)) relied_on.insert(port);
        const std::regex typed(R"(^user@([^>#]+)[>#](.*)$)");
        const std::regex port_name(R"(\bge-\d+/\d+/\d+\b)");
        const std::regex renamed(R"(^set system host-name (\S+)$)");
        std::map<std::string, std::string> device_of;  // a host name the lab gives
        for (const std::string_view line : split(lab.text, '\n')) {
            std::match_results<std::string_view::const_iterator> m;
            if (!std::regex_match(line.begin(), line.end(), m, typed)) continue;
            const std::string host = m[1].str(), command = m[2].str();
            const std::string device = device_of.count(host) ? device_of[host] : host;
            std::smatch name;
            if (std::regex_match(command, name, renamed)) device_of[name[1].str()] = device;
            for (auto it = std::sregex_iterator(command.begin(), command.end(), port_name);
                 it != std::sregex_iterator(); ++it)
                relied_on.emplace(device, it->str());
        }
        relied_on_anywhere += relied_on.size();
        for (const auto& port : relied_on)
            EXPECT_TRUE(drawn.count(port)) << port.first << " " << port.second << " is not drawn";
    }
    EXPECT_GT(relied_on_anywhere, 0u);
}

// Whether `address` lies in the subnet "a.b.c.d/n".
bool in_subnet(const std::string& address, const std::string& subnet) {
    const auto slash = subnet.find('/');
    if (slash == std::string::npos) return false;
    const std::string length = subnet.substr(slash + 1);
    return same_subnet(address, length, subnet.substr(0, slash), length);
}

// Each lab's picture holds an address of every link whose addresses its
// text names: the link's subnet on its cable, or the address of a PC at its
// end; and the addresses stand clear of each other, of the port labels, the
// symbols and the names.
TEST_F(LabDocs, EveryLabsPictureHoldsAnAddressOfEachLinkItsTextNames) {
    std::size_t links = 0;
    for (const LabPicture& lab : lab_pictures()) {
        SCOPED_TRACE(lab.title);
        const NetworkPicture& pic = lab.picture;
        const auto drawn = drawn_ports(pic);
        for (const auto& [port, addresses] : named_addresses(lab)) {
            const auto at = drawn.find(port);
            ASSERT_NE(at, drawn.end()) << port.first << " " << port.second << " is not drawn";
            const std::size_t cable = at->second;
            ++links;
            const bool held =
                std::any_of(pic.addresses.begin(), pic.addresses.end(), [&](const AddressLabel& a) {
                    if (!a.of_device)
                        return a.cable == cable &&
                               std::any_of(addresses.begin(), addresses.end(),
                                           [&](const std::string& address) {
                                               return in_subnet(address, a.text);
                                           });
                    const std::string own = a.text.substr(0, a.text.find('/'));
                    const PictureLine& l = pic.cables[cable];
                    const PictureBox& spot = pic.devices[a.device].spot;
                    return (centred_at(spot, l.x1, l.y1) || centred_at(spot, l.x2, l.y2)) &&
                           addresses.count(own) > 0;
                });
            EXPECT_TRUE(held) << "no address of the link at " << port.first << " " << port.second;
        }
        for (std::size_t i = 0; i < pic.addresses.size(); ++i) {
            const AddressLabel& a = pic.addresses[i];
            for (std::size_t j = i + 1; j < pic.addresses.size(); ++j)
                EXPECT_FALSE(overlap(a.box, pic.addresses[j].box))
                    << a.text << " and " << pic.addresses[j].text;
            for (const PortLabel& l : pic.labels)
                EXPECT_FALSE(overlap(a.box, l.box)) << a.text << " over " << l.text;
            for (const PictureDevice& d : pic.devices) {
                EXPECT_FALSE(overlap(a.box, d.symbol)) << a.text << " over " << d.name;
                EXPECT_FALSE(overlap(a.box, d.label)) << a.text << " over the name " << d.name;
            }
        }
    }
    EXPECT_GT(links, 0u);
}

// A PC's address stands under the PC, below its name, with the port labels
// at the picture's own size and at the larger sizes that the manual gives
// the pictures of PCs (up to 10 points); no two addresses come so near that
// they read as one line, and the addresses of PCs whose names share a row
// share a row too.
TEST_F(LabDocs, EveryPcsAddressStandsUnderItsPcApartFromTheOthers) {
    std::size_t pc_addresses = 0;
    for (const LabPicture& lab : lab_pictures()) {
        for (const double points : {kPortPoints, 9.0, 10.0}) {
            SCOPED_TRACE(lab.title + " at " + std::to_string(points) + " points");
            const NetworkPicture pic = with_port_points(lab.picture, points);
            for (std::size_t i = 0; i < pic.addresses.size(); ++i) {
                const AddressLabel& a = pic.addresses[i];
                for (std::size_t j = i + 1; j < pic.addresses.size(); ++j) {
                    const PictureBox& b = pic.addresses[j].box;
                    const double apart = std::max({b.x - (a.box.x + a.box.w),
                                                   a.box.x - (b.x + b.w), b.y - (a.box.y + a.box.h),
                                                   a.box.y - (b.y + b.h)});
                    EXPECT_GE(apart, 8) << a.text << " and " << pic.addresses[j].text;
                }
                if (!a.of_device) continue;
                ++pc_addresses;
                const PictureDevice& pc = pic.devices[a.device];
                const double centre = a.box.x + a.box.w / 2;
                EXPECT_GE(a.box.y, pc.label.y + pc.label.h) << a.text << " is not below " << pc.name;
                EXPECT_TRUE(centre >= pc.symbol.x && centre <= pc.symbol.x + pc.symbol.w)
                    << a.text << " is not under " << pc.name;
                for (const AddressLabel& other : pic.addresses) {
                    if (other.of_device && pic.devices[other.device].label.y == pc.label.y) {
                        EXPECT_EQ(other.box.y, a.box.y) << a.text << " and " << other.text;
                    }
                }
            }
        }
    }
    EXPECT_GT(pc_addresses, 0u);
}

}  // namespace
}  // namespace trallis::labdocs
