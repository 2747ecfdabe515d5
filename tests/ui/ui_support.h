// Shared pieces of the window tests: scripted answers to modal questions and
// a private settings store per test.
#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <vector>

#include "ui/dialogs.h"

namespace trallis::test {

// Answers questions from a script and records every box shown.
class ScriptedDialogs final : public ui::Dialogs {
public:
    struct Shown {
        QString kind;  // "message", "question", "open" or "save"
        QString text;
        QString title;
    };

    void message(QWidget*, const QString& text, const QString& title) override {
        shown.push_back({"message", text, title});
    }
    bool ask_yes_no(QWidget*, const QString& text, const QString& title) override {
        shown.push_back({"question", text, title});
        if (answers.empty()) return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }

    QString choose_file(QWidget*, const QString& title, const QString&, const QString&,
                        bool save) override {
        shown.push_back({save ? "save" : "open", QString(), title});
        if (files.empty()) return {};
        const QString f = files.front();
        files.pop_front();
        return f;
    }

    std::deque<bool> answers;  // true = Yes
    std::deque<QString> files;  // paths chosen in file dialogs; empty = cancel
    std::vector<Shown> shown;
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
