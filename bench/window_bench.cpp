// Types a long session into the simulator window's console box, key event by
// key event, on whatever platform Qt runs (offscreen unless told otherwise),
// and prints the median time per line over the first 1,000 lines and over
// the last 1,000. The cost of a line must not grow with the session.
//
//   window_bench [LINES]      (default 10000)
#include <QApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// No box is ever raised by these lines; any that is answers nothing.
class NoDialogs final : public ui::Dialogs {
public:
    void message(QWidget*, const QString&, const QString&) override {}
    bool ask_yes_no(QWidget*, const QString&, const QString&) override { return false; }
    QString choose_file(QWidget*, const QString&, const QString&, const QString&, bool) override {
        return {};
    }
};

void press(QWidget* box, int key, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &up);
    QApplication::processEvents();
}

// Types one line (or recalls the last one) and Enter.
void type_line(QWidget* box, int i) {
    if (bench::recalled_line(i)) {
        press(box, Qt::Key_Up);
    } else {
        for (char c : bench::mixed_line(i)) {
            const int key = c == ' ' ? Qt::Key_Space : Qt::Key_unknown;
            press(box, key, QString(QChar(c)));
        }
    }
    press(box, Qt::Key_Return, QStringLiteral("\r"));
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (lines < 2000) {
        std::fprintf(stderr, "window_bench: at least 2000 lines\n");
        return 2;
    }
    QTemporaryDir settings_dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_dir.path());

    test::TestProgram program;
    NoDialogs dialogs;
    shell::Resizer resizer(ui::twips(75000));
    ui::frmRoutSim window(program.sim(), dialogs, resizer);
    window.show();
    QApplication::processEvents();
    QWidget* box = window.console();
    box->setFocus();
    press(box, Qt::Key_Return, QStringLiteral("\r"));

    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        type_line(box, i);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                         .count());
    }
    const double first = median(std::vector<double>(ms.begin(), ms.begin() + 1000));
    const double last = median(std::vector<double>(ms.end() - 1000, ms.end()));
    std::printf("window_first_1000_ms %.3f\n", first);
    std::printf("window_last_1000_ms %.3f\n", last);
    std::printf("window per line: %.3f ms in lines 1-1000, %.3f ms in lines %d-%d (%.2f x)\n",
                first, last, lines - 999, lines, last / first);
    return 0;
}
