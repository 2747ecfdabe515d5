// Types a session of 1,000 lines and one of 10,000 lines into the simulator
// window's console box, each in a fresh window, key event by key event, on
// whatever platform Qt runs (offscreen unless told otherwise), and prints the
// median time per line of each: the cost of a line must not grow with the
// session. Then loads the network of six 24-port switches with 100 VLANs each
// through the Load Config button and prints the median time of a switch's
// "show configuration" line, the largest output there is.
//
//   window_bench [LINES]      (the longer session; default 10000)
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mixed_session.h"
#include "shell/resizer.h"
#include "support/test_program.h"
#include "ui/console_widget.h"
#include "ui/dialogs.h"
#include "ui/form_resizer.h"
#include "ui/frmRoutSim.h"

namespace {

using namespace trallis;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// No box is raised by these lines; a file dialog chooses `chosen`.
class NoDialogs final : public Prompts {
public:
    explicit NoDialogs(QString chosen = {}) : chosen_(chosen.toStdString()) {}
    void message(const std::string&, const std::string&, Icon) override {}
    Answer ask(const std::string&, const std::string&, Icon, Buttons) override {
        return Answer::no;
    }
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string&) override {
        return std::nullopt;
    }
    std::string choose_file(const FileChoice&) override { return chosen_; }

private:
    std::string chosen_;
};

// A simulator window of its own program folder, shown, Enter pressed once.
class Window {
public:
    explicit Window(QString chosen_file = {})
        : dialogs_(std::move(chosen_file)),
          resizer_(ui::twips(75000)),
          window_(program_.sim(), dialogs_, resizer_) {
        window_.show();
        QApplication::processEvents();
        box()->setFocus();
    }
    QWidget* box() const { return window_.console(); }
    ui::frmRoutSim& window() { return window_; }

private:
    test::TestProgram program_;
    NoDialogs dialogs_;
    shell::Resizer resizer_;
    ui::frmRoutSim window_;
};

void press(QWidget* box, int key, const QString& text = {},
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(box, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(box, &up);
    QApplication::processEvents();
}

void press_enter(QWidget* box) { press(box, Qt::Key_Return, QStringLiteral("\r")); }

void press(QWidget* box, const bench::MixedKey& key) {
    switch (key.kind) {
        case bench::MixedKey::Kind::tab: return press(box, Qt::Key_Tab, QStringLiteral("\t"));
        case bench::MixedKey::Kind::ctrl_c:
            return press(box, Qt::Key_C, QString(QChar(3)), Qt::ControlModifier);
        case bench::MixedKey::Kind::enter: return press_enter(box);
        case bench::MixedKey::Kind::character: break;
    }
    const char c = key.character;
    press(box, c == ' ' ? Qt::Key_Space : c == '?' ? Qt::Key_Question : Qt::Key_unknown,
          QString(QChar(c)));
}

// Types one line (or recalls the last one) and Enter.
void type_line(QWidget* box, int i) {
    if (bench::recalled_line(i)) {
        press(box, Qt::Key_Up);
    } else {
        for (const bench::MixedKey& key : bench::mixed_keys(bench::mixed_line(i))) press(box, key);
    }
    press_enter(box);
}

// Median milliseconds per line of a session of `lines` lines in a fresh window.
double session_ms_per_line(int lines) {
    Window w;
    press_enter(w.box());
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        type_line(w.box(), i);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                         .count());
    }
    return median(ms);
}

// Median milliseconds of the Enter key of a switch's "show configuration" on
// the six-switch network, loaded through the Load Config button.
double switch_configuration_ms() {
    const std::filesystem::path network =
        std::filesystem::path(TRALLIS_SOURCE_DIR) / "tests/transcripts/exports/six_switches.jcf";
    Window w(QString::fromStdString(network.string()));
    press_enter(w.box());
    auto* load = w.window().findChild<QPushButton*>(QStringLiteral("cmdLoadConfig"));
    if (!load) return 0;
    load->click();
    QApplication::processEvents();
    std::vector<double> ms;
    for (int i = 0; i < 9; ++i) {
        for (char c : std::string_view("show configuration"))
            press(w.box(), {bench::MixedKey::Kind::character, c});
        const auto t0 = std::chrono::steady_clock::now();
        press_enter(w.box());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                         .count());
    }
    return median(ms);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (lines < 1000) {
        std::fprintf(stderr, "window_bench: at least 1000 lines\n");
        return 2;
    }
    QTemporaryDir settings_dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_dir.path());

    const double small = session_ms_per_line(1000);
    const double large = session_ms_per_line(lines);
    const double configuration = switch_configuration_ms();
    std::printf("window_1000_lines_ms %.3f\n", small);
    std::printf("window_long_session_ms %.3f\n", large);
    std::printf("window_switch_configuration_ms %.3f\n", configuration);
    std::printf("window per line: %.3f ms over 1000 lines, %.3f ms over %d lines (%.2f x)\n", small,
                large, lines, large / small);
    std::printf("window, switch show configuration of six switches: %.3f ms (bound 50)\n",
                configuration);
    return 0;
}
