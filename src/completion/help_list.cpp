/*
 * Builds help lists as text. The constructor writes the heading, and each add appends a CR LF, the
 * entry, and a count. text() closes an empty list with "Commands Not Available". fixed_help_list
 * writes the same heading with one fixed line and no count.
 */
#include "completion/help_list.h"

namespace trallis {

namespace {
// When the word already reaches the column, no blanks are added.
void pad_to(std::string& out, std::size_t used, std::size_t column) {
    if (used < column) out.append(column - used, ' ');
}
}  // namespace

HelpList::HelpList() {
    text_.append(kCrLf);
    text_.append(kPossibleCompletions);
}

void HelpList::add_row(std::string_view command, std::string_view desc) {
    if (command != "end_cmd") {
        add_word(command, desc);
        return;
    }
    text_.append(kCrLf);
    text_.append("carriage return");
    // The pad counts the seven characters of "end_cmd", not the 15 of "carriage return", so 33
    // blanks follow and the description starts after 48 characters.
    pad_to(text_, command.size(), kHelpColumn);
    text_.append(desc);
    ++entries_;
}

void HelpList::add_word(std::string_view command, std::string_view desc, std::size_t column) {
    text_.append(kCrLf);
    text_.append(command);
    pad_to(text_, command.size(), column);
    text_.append(desc);
    ++entries_;
}

void HelpList::add_carriage_return() {
    text_.append(kCrLf);
    text_.append("carriage return");
    // Here 15 is the length of "carriage return", so "Press Enter" starts after 40 characters.
    pad_to(text_, 15, kHelpColumn);
    text_.append("Press Enter");
    ++entries_;
}

std::string HelpList::text() const {
    // The closing line goes only into a copy, so text_ itself never holds it.
    if (entries_ > 0) return text_;
    std::string closed = text_;
    closed.append(kCrLf);
    closed.append(kCommandsNotAvailable);
    return closed;
}

std::string fixed_help_list(std::string_view line) {
    std::string text(kCrLf);
    text.append(kPossibleCompletions);
    text.append(kCrLf);
    text.append(line);
    return text;
}

}  // namespace trallis
