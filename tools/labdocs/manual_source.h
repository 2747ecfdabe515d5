// The text source of a manual, read into blocks for the PDF writer.
//
//   %title TEXT            the title page's title (once, first)
//   %subtitle TEXT         a line under it
//   # DEST | HEADING       a chapter: starts a page, named destination DEST
//   ## DEST | HEADING      a section inside it, likewise
//   ### HEADING            a heading without destination
//   > TEXT                 a line of console text, monospaced at one size
//                          everywhere: a prompt line "user@HOST>WORDS" or
//                          "user@HOST#WORDS" (as the console prints it; a
//                          real router's has a blank after the mark) is what
//                          the learner types at that prompt (a bare prompt is
//                          the prompt expected there) and must fit on one
//                          line; a line that answers a question of the
//                          console, "QUESTION? [yes/no] (no) yes", shows the
//                          question and the answer typed after it; any other
//                          line is
//                          expected output of the line typed before it, and a
//                          long one wraps with a continuation mark
//   | CELL | CELL |        a row of a table (the first row is its header)
//   %figure NAME           one of the writer's drawings (pdf_writer.h)
//   %address DEV PORT A/N  in a lab's section: its network's picture shows
//                          the address A/N at DEV's PORT (the subnet midway on
//                          a cable between addressed ends, a PC's address by
//                          its name), as the lab sets it
//   %port DEV PORT         in a lab's section: its picture draws DEV's PORT,
//                          which has no cable, since the lab names it
//   - TEXT                 a bullet item (following indented lines continue it)
//   N. TEXT                a numbered step: always a paragraph of its own
//   blank line             ends a paragraph or item
//   any other line         paragraph text, joined to the lines around it
//
// In paragraphs and bullet items a command or a message of the console is
// written between backquotes, `show vlans`: it is set in the code font and
// never broken across lines. A line's backquotes come in pairs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trallis::labdocs {

struct Block {
    enum class Kind {
        chapter,
        section,
        heading,
        paragraph,
        bullet,
        console,
        table,
        figure,
        network_note
    };
    Kind kind = Kind::paragraph;
    std::string destination;  // chapters and sections
    std::string text;         // console blocks and tables: lines joined by "\n";
                              // figures: the drawing's name; network notes:
                              // "address DEV PORT A/N" or "port DEV PORT"
};

struct ManualSource {
    std::string title;
    std::string subtitle;
    std::vector<Block> blocks;
};

// Reads a source; none with `error` set (file:line) when a line is malformed.
std::optional<ManualSource> read_manual_source(const std::filesystem::path& file,
                                               std::string& error);

// A console line that shows a prompt: "user@R2#" and what is typed after it.
struct PromptLine {
    std::string prompt;   // "user@R2#" or "user@R2>"
    std::string host;     // "R2"
    std::string command;  // the words after the prompt's mark; "" for a bare prompt
};

// The prompt line that a console line is, or none when it is output.
std::optional<PromptLine> prompt_line(std::string_view line);

// A console line that answers a question of the console: the question as the
// console prints it, "Delete everything under this level? [yes/no] (no) ",
// then the word typed after it.
struct ReplyLine {
    std::string question;  // up to and with the blank after the default answer
    std::string answer;    // "yes"
};

// The reply line that a console line is: one whose question ends in its
// choices and its default answer, "? [yes/no] (no) ", with one word after
// them; none for any other line.
std::optional<ReplyLine> reply_line(std::string_view line);

// Running text with the backquotes of its code spans taken out, and where
// each span lies in what is left (from, to), in order.
struct RunningText {
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> code;
};
RunningText running_text(std::string_view marked);

// The cells of a table row "| a | b |", trimmed.
std::vector<std::string> table_cells(std::string_view row);

}  // namespace trallis::labdocs
