// Compares the cost of a line typed into the simulator window's console box
// after a session of 1,000 lines with one after a session of 10,000 lines:
// the cost of a line must not grow with the session. Two windows are typed
// into, key event by key event, on whatever platform Qt runs (offscreen
// unless told otherwise): one is given 1,000 lines, the other 10,000; then
// the same rounds of the mixed session are typed into both, a line into one
// and the same line into the other by turns, so that whatever else the
// machine does weighs on both alike. It prints the median time of a line in
// each, their ratio, and the range of the ratio over the rounds. Then it
// loads the network of six 24-port switches with 100 VLANs each through the
// Load Config button and prints the median time of a switch's "show
// configuration" line, the largest output there is. Last it pastes into
// fresh windows with Ctrl+V, the clipboard holding one line without a break
// of 100 KB and of 1 MB, and 100 KB of short command lines, and prints the
// median time of each paste, the one-line paste of 100 KB beside its bound.
//
//   window_bench [LINES] [ROUNDS]   (the longer session, default 10000; the
//                                    rounds compared, default 20)
#include <QApplication>
#include <QClipboard>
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

// Types line `i` of the mixed session (or recalls the last one) and Enter.
void type_line(QWidget* box, int i) {
    if (bench::recalled_line(i)) {
        press(box, Qt::Key_Up);
    } else {
        for (const bench::MixedKey& key : bench::mixed_keys(bench::mixed_line(i))) press(box, key);
    }
    press_enter(box);
}

// Milliseconds taken by `type`.
template <typename Type>
double timed_ms(Type type) {
    const auto t0 = std::chrono::steady_clock::now();
    type();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A window whose session has `lines` lines so far.
struct Session {
    explicit Session(int session_lines) : lines(session_lines) {
        press_enter(window.box());
        for (int i = 0; i < lines; ++i) type_line(window.box(), i);
    }
    // Types the next line and returns its milliseconds.
    double next_line_ms() {
        const double ms = timed_ms([&] { type_line(window.box(), lines); });
        ++lines;
        return ms;
    }
    Window window;
    int lines;
};

// Medians of the lines of two sessions, and how their ratio varies from
// round to round.
struct Figures {
    double short_ms = 0;
    double long_ms = 0;
    // The ratio of the rounds a quarter of the way up and down their order.
    double lower_quartile_ratio = 0;
    double upper_quartile_ratio = 0;
};

using Rounds = std::vector<std::vector<double>>;

Figures figures(const Rounds& short_rounds, const Rounds& long_rounds) {
    std::vector<double> all_short, all_long, ratios;
    for (std::size_t r = 0; r < short_rounds.size(); ++r) {
        ratios.push_back(median(long_rounds[r]) / median(short_rounds[r]));
        all_short.insert(all_short.end(), short_rounds[r].begin(), short_rounds[r].end());
        all_long.insert(all_long.end(), long_rounds[r].begin(), long_rounds[r].end());
    }
    std::sort(ratios.begin(), ratios.end());
    return {median(all_short), median(all_long), ratios[ratios.size() / 4],
            ratios[ratios.size() * 3 / 4]};
}

// Types `rounds` rounds of the mixed session into both sessions by turns.
// Each session gets whole rounds from where it stands, so both time the
// same lines.
Figures compare(Session& short_session, Session& long_session, int rounds) {
    const int round_lines = static_cast<int>(bench::kMixedRound.size());
    Rounds short_ms(static_cast<std::size_t>(rounds)), long_ms(static_cast<std::size_t>(rounds));
    for (std::size_t r = 0; r < short_ms.size(); ++r) {
        for (int i = 0; i < round_lines; ++i) {
            // Each takes the first turn every other line.
            if (i % 2) {
                long_ms[r].push_back(long_session.next_line_ms());
                short_ms[r].push_back(short_session.next_line_ms());
            } else {
                short_ms[r].push_back(short_session.next_line_ms());
                long_ms[r].push_back(long_session.next_line_ms());
            }
        }
    }
    return figures(short_ms, long_ms);
}

// Sessions of a whole number of rounds end in the mode they began in, so
// the lines typed next are typed alike in both.
int whole_rounds(int lines) {
    const int round_lines = static_cast<int>(bench::kMixedRound.size());
    return (lines + round_lines - 1) / round_lines * round_lines;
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
    for (int i = 0; i < 15; ++i) {
        for (char c : std::string_view("show configuration"))
            press(w.box(), {bench::MixedKey::Kind::character, c});
        ms.push_back(timed_ms([&] { press_enter(w.box()); }));
    }
    return median(ms);
}

// Median milliseconds of a Ctrl+V of `text` into the console of a fresh
// window, over `times` windows; the paste is taken whole, painted.
double paste_ms(const QString& text, int times) {
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        Window w;
        press_enter(w.box());
        QApplication::clipboard()->setText(text);
        ms.push_back(timed_ms([&] {
            press(w.box(), Qt::Key_V, {}, Qt::ControlModifier);
            w.box()->repaint();
        }));
    }
    return median(ms);
}

QString one_line(int bytes) { return QString(bytes, u'x'); }

QString short_lines(int bytes) {
    QString out;
    while (out.size() < bytes) out += QStringLiteral("show interfaces terse\n");
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    if (lines < 1000 || rounds < 1) {
        std::fprintf(stderr, "window_bench: at least 1000 lines and one round\n");
        return 2;
    }
    QTemporaryDir settings_dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_dir.path());

    Session short_session(whole_rounds(1000));
    Session long_session(whole_rounds(lines));
    const Figures f = compare(short_session, long_session, rounds);
    const double configuration = switch_configuration_ms();
    const double line_100k = paste_ms(one_line(100 * 1024), 5);
    const double line_1m = paste_ms(one_line(1024 * 1024), 3);
    const double lines_100k = paste_ms(short_lines(100 * 1024), 3);
    std::printf("window_1000_lines_ms %.3f\n", f.short_ms);
    std::printf("window_long_session_ms %.3f\n", f.long_ms);
    std::printf("window_switch_configuration_ms %.3f\n", configuration);
    std::printf(
        "window per line: %.3f ms after %d lines, %.3f ms after %d lines (%.2f x; middle "
        "half of %d rounds of %zu lines typed by turns %.2f to %.2f x)\n",
        f.short_ms, whole_rounds(1000), f.long_ms, whole_rounds(lines), f.long_ms / f.short_ms,
        rounds, bench::kMixedRound.size(), f.lower_quartile_ratio, f.upper_quartile_ratio);
    std::printf("window, switch show configuration of six switches: %.3f ms (bound 50)\n",
                configuration);
    std::printf("window_paste_100k_line_ms %.3f\n", line_100k);
    std::printf("window_paste_1m_line_ms %.3f\n", line_1m);
    std::printf("window_paste_100k_short_lines_ms %.3f\n", lines_100k);
    std::printf(
        "window, paste of one 100 KB line: %.3f ms (bound 500); of one 1 MB line: %.3f ms; "
        "of 100 KB of short lines: %.3f ms\n",
        line_100k, line_1m, lines_100k);
    return 0;
}
