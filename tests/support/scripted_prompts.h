// Answers questions and the designer's dialogs from a script, and records
// every message and question it was shown.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "designer/address_dialog.h"
#include "designer/cable_dialogs.h"
#include "designer/dialog_host.h"
#include "designer/slot_dialog.h"
#include "simulation/prompts.h"

namespace trallis::test {

using namespace trallis::designer;

class ScriptedPrompts : public Prompts, public DialogHost {
public:
    struct Assignment {
        int line;  // -1: no click
        std::string address;
        std::string mask;
    };

    // What the script answers, consumed in order (defaults when empty).
    std::deque<std::optional<std::string>> inputs;  // default: the proposal
    std::deque<Answer> answers;                     // default: yes / ok
    std::deque<std::string> files;                  // default: cancelled
    std::deque<std::vector<std::string>> modules;   // combo texts; default: closed
    std::deque<int> picks;                          // line, -1 cancel; default 0
    std::deque<std::vector<Assignment>> addresses;  // default: Close at once
    std::deque<std::vector<int>> removals;          // lines to remove

    // What was shown.
    struct Box {
        std::string text;
        std::string title;
        Icon icon;
    };
    std::vector<std::string> messages;
    std::vector<Box> message_boxes;  // the messages with their titles and icons
    std::vector<FileChoice> file_dialogs;
    std::vector<std::string> questions;
    std::vector<std::string> proposals;
    std::vector<DeviceProperties> properties;
    std::vector<std::string> slot_notes;
    std::vector<std::vector<std::string>> picker_lists;
    // Run while a question is open, before it is answered: what another
    // program does meanwhile.
    std::function<void()> while_asked;

    void message(const std::string& text, const std::string& title, Icon icon) override {
        messages.push_back(text);
        message_boxes.push_back({text, title, icon});
    }
    Answer ask(const std::string& text, const std::string&, Icon, Buttons b) override {
        questions.push_back(text);
        if (while_asked) std::exchange(while_asked, {})();
        if (!answers.empty()) {
            Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return b == Buttons::ok || b == Buttons::ok_cancel ? Answer::ok : Answer::yes;
    }
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string& proposal) override {
        proposals.push_back(proposal);
        if (inputs.empty()) return proposal;
        auto a = inputs.front();
        inputs.pop_front();
        return a;
    }
    std::string choose_file(const FileChoice& choice) override {
        file_dialogs.push_back(choice);
        if (files.empty()) return {};
        std::string f = files.front();
        files.pop_front();
        return f;
    }
    void choose_modules(SlotDialog& d) override {
        slot_notes.push_back(d.note());
        if (modules.empty()) return;
        const auto texts = modules.front();
        modules.pop_front();
        for (std::size_t i = 0; i < texts.size() && i < d.combos().size(); ++i)
            d.combos()[i].text = texts[i];
        (void)d.accept(*this);  // a refused text closes the dialog without entries
    }
    void pick_interface(InterfacePicker& p) override {
        picker_lists.push_back(p.interfaces());
        int line = 0;
        if (!picks.empty()) {
            line = picks.front();
            picks.pop_front();
        }
        if (line < 0)
            p.cancel();
        else
            p.select(line);
    }
    void assign_addresses(AddressDialog& d) override {
        if (addresses.empty()) return;
        const auto list = addresses.front();
        addresses.pop_front();
        for (const Assignment& a : list) {
            if (a.line >= 0) d.click_line(a.line);
            std::string address = a.address, mask = a.mask;
            (void)d.assign(address, mask);
        }
    }
    void show_properties(const DeviceProperties& p) override { properties.push_back(p); }
    void remove_connections(RemoveConnectionDialog& d) override {
        if (removals.empty()) return;
        const auto list = removals.front();
        removals.pop_front();
        for (int line : list) (void)d.remove(line);
    }
};

}  // namespace trallis::test
