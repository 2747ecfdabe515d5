// Shared pieces of the window tests: scripted answers to modal questions and
// a private settings store per test.
#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialogs.h"

namespace trallis::test {

// Answers questions from a script and records every box shown.
class ScriptedDialogs final : public Prompts {
public:
    struct Shown {
        QString kind;  // "message", "question", "input", "open" or "save"
        QString text;
        QString title;  // as the box shows it: the program's when none is given
    };

    void message(const std::string& text, const std::string& title, Icon) override {
        record("message", text, title);
    }
    Answer ask(const std::string& text, const std::string& title, Icon, Buttons buttons) override {
        record("question", text, title);
        bool yes = false;
        if (!answers.empty()) {
            yes = answers.front();
            answers.pop_front();
        }
        if (buttons == Buttons::ok || buttons == Buttons::ok_cancel)
            return yes ? Answer::ok : Answer::cancel;
        return yes ? Answer::yes : Answer::no;
    }
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& proposal) override {
        record("input", prompt, title);
        return proposal;
    }
    std::string choose_file(const FileChoice& choice) override {
        shown.push_back(
            {choice.save ? "save" : "open", QString(), QString::fromStdString(choice.title)});
        if (files.empty()) return {};
        const QString f = files.front();
        files.pop_front();
        return f.toStdString();
    }

    std::deque<bool> answers;  // true = Yes (OK); none left: No (Cancel)
    std::deque<QString> files;  // paths chosen in file dialogs; empty = cancel
    std::vector<Shown> shown;

private:
    void record(const char* kind, const std::string& text, const std::string& title) {
        shown.push_back({kind, QString::fromStdString(text),
                         title.empty() ? ui::application_title() : QString::fromStdString(title)});
    }
};

// Points the per-user settings at a fresh folder for as long as it lives.
class PrivateSettings {
public:
    PrivateSettings() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    }
    // The keys of one section, with their values, as "Key=Value" sorted.
    QStringList section(const QString& name) const {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, "trallis", "trallis");
        s.beginGroup(name);
        QStringList out;
        for (const QString& k : s.childKeys()) out << k + "=" + s.value(k).toString();
        out.sort();
        return out;
    }
    void write(const QString& section, const QString& key, const QString& value) const {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, "trallis", "trallis");
        s.setValue(section + "/" + key, value);
        s.sync();
    }

private:
    QTemporaryDir dir_;
};

}  // namespace trallis::test
