// Every question, message and file choice that the engine puts to the user
// goes through this one interface: the windows answer with real boxes, the
// headless tools and the tests from their scripts.
#pragma once

#include <optional>
#include <string>

namespace trallis {

enum class Icon { none, critical, information, question, warning };
enum class Buttons { ok, ok_cancel, yes_no, yes_no_cancel };
enum class Answer { ok, cancel, yes, no };

// A file dialog: its title, filter ("jconfig(*.jcf)", or "netmap(*.dgm)|*.dgm"
// with the pattern after the bar), start folder and whether it saves (asking
// before overwriting) or opens (the file must exist). A save dialog may add
// a default extension ("jcf", no dot) to a name typed without one.
struct FileChoice {
    std::string title;
    std::string filter;
    std::string folder;
    bool save = false;
    std::string default_extension;
    // The save writes files named after the chosen one (a table dump, a
    // picture): the program adds the extension to every name that does not
    // end in it, so that they take their name from the whole name chosen.
    bool names_companions = false;
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // A message box with the OK button; an empty title means the program's.
    virtual void message(const std::string& text, const std::string& title, Icon icon) = 0;
    // A question with the buttons given; closing the box answers cancel.
    virtual Answer ask(const std::string& text, const std::string& title, Icon icon,
                       Buttons buttons) = 0;
    // An input box; none when cancelled.
    virtual std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                             const std::string& proposal) = 0;
    // The chosen path; empty when cancelled.
    virtual std::string choose_file(const FileChoice& choice) = 0;
};

}  // namespace trallis
