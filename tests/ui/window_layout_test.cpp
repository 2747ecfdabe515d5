// The rescaling windows on a screen larger than their designed size (see
// window_layout_test.json): on every kind of start their viewer shows beside
// a narrow tree, and a change of size keeps the page being read.
#include <QtTest/QtTest>

#include <QLabel>
#include <QMainWindow>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTreeWidget>

#include "support/test_program.h"
#include "ui/frmLabs.h"
#include "ui/frmMain.h"
#include "ui/frmNetdgm.h"
#include "ui/frmRoutSim.h"
#include "ui/frmnetworkessential.h"
#include "ui/pdf_pane.h"
#include "ui_support.h"

using trallis::test::ScriptedDialogs;
using namespace trallis::ui;

namespace {

// What the checks look at in an opened window.
struct Opened {
    QWidget* window = nullptr;
    QWidget* surface = nullptr;  // where the controls stand
    QWidget* viewer = nullptr;   // the PDF viewer or the picture frame
    QWidget* tree = nullptr;     // none in the diagram
    PdfPane* pdf = nullptr;
    QString destination;  // a page well inside the manual
};

Opened open_window(frmMain& main, const QString& kind) {
    if (kind == "Labs") {
        main.mnujunos_Click();
        frmLabs* w = main.lab_manual();
        return {w, w->centralWidget(), w->viewer(), w->tree(), w->viewer(), "OSPFMain"};
    }
    if (kind == "Networking Essentials") {
        main.mnunetess_Click();
        frmnetworkessential* w = main.networking_essentials();
        return {w, w->centralWidget(), w->viewer(), w->tree(), w->viewer(), "subnetting"};
    }
    main.mnuNetSim_Click();
    main.simulator()->cmdNwDgm_Click();
    frmNetdgm* w = main.simulator()->diagram();
    return {w, w, w->findChild<QScrollArea*>("framenetdgm"), nullptr, nullptr, {}};
}

// The viewer stands inside the surface and takes most of its width; the
// tree beside it less than half.
QString layout_fault(const Opened& o) {
    const QRect area = o.surface->rect();
    const QRect viewer = o.viewer->geometry();
    if (!area.contains(viewer))
        return QString("viewer %1,%2 %3x%4 outside %5x%6")
            .arg(viewer.x()).arg(viewer.y()).arg(viewer.width()).arg(viewer.height())
            .arg(area.width()).arg(area.height());
    if (viewer.width() * 10 < area.width() * 6)
        return QString("viewer %1 wide in %2").arg(viewer.width()).arg(area.width());
    if (o.tree && o.tree->width() * 2 >= area.width())
        return QString("tree %1 wide in %2").arg(o.tree->width()).arg(area.width());
    return {};
}

// The layout's fault, else a page other than `page` in the viewer, else a
// picture of the diagram not at its own size; empty when all is well.
QString state_fault(const Opened& o, int page) {
    if (QString fault = layout_fault(o); !fault.isEmpty()) return fault;
    if (o.pdf && o.pdf->current_page() != page)
        return QString("page %1 instead of %2").arg(o.pdf->current_page()).arg(page);
    if (const auto* diagram = qobject_cast<const frmNetdgm*>(o.window)) {
        const QLabel* picture = diagram->picture();
        if (picture->size() != picture->pixmap().size()) return "picture not at its own size";
    }
    return {};
}

int page_of(const Opened& o, const QString& destination) {
    return o.pdf->destination_page(destination);
}

}  // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        QVERIFY2(screen.width() >= 1600 && screen.height() >= 1200,
                 "needs the screen of window_layout_test.json (run it through ctest)");
    }

    void viewerBesideTheTreeOnEveryStart_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("start");
        for (const char* kind : {"Labs", "Networking Essentials", "Network Diagram"})
            for (const char* start :
                 {"first start", "stored normal placement", "stored maximised", "main maximised"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(kind, start))) << kind << start;
    }

    void viewerBesideTheTreeOnEveryStart() {
        QFETCH(QString, kind);
        QFETCH(QString, start);
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedDialogs dialogs;
        // The manual viewer keeps no placement.
        const QString section = kind == "Labs" ? "frmLabs" : kind == "Network Diagram" ? "frmNetdgm" : "";
        if (start.startsWith("stored") && !section.isEmpty()) {
            // 900 x 700 pixels at 150, 100: larger than designed.
            for (const auto& [key, value] : {std::pair{"Left", "2250"}, {"Top", "1500"},
                                             {"Width", "13500"}, {"Height", "10500"}})
                settings.write(section, key, value);
            settings.write(section, "Max", start == "stored maximised" ? "2" : "0");
        }
        frmMain main(p.sim(), dialogs);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        if (start == "main maximised") {
            main.showMaximized();
            QTRY_COMPARE(main.main_window_state(), QString("2"));
        }

        const Opened o = open_window(main, kind);
        QVERIFY(o.window && o.viewer);
        // The window goes with the main window that it belongs to.
        const auto closing = qScopeGuard([window = QPointer<QWidget>(o.window)] {
            if (window) window->close();
        });
        QVERIFY(QTest::qWaitForWindowExposed(o.window));
        const bool maximised = (start == "stored maximised" && !section.isEmpty()) ||
                               (start == "main maximised" && kind == "Networking Essentials");
        if (maximised) QTRY_VERIFY(o.window->isMaximized());
        QTRY_COMPARE(layout_fault(o), QString());
        if (maximised) {
            // The controls follow the window out of their designed area.
            QVERIFY(o.surface->width() > 1200);
            QVERIFY(o.viewer->geometry().right() > o.surface->width() * 3 / 4);
        }

        // The page being read stays in view across changes of size, and the
        // diagram's picture keeps its own size.
        const int page = o.pdf ? page_of(o, o.destination) : -1;
        if (o.pdf) {
            QVERIFY(page > 1);
            QVERIFY(o.pdf->go_to_destination(o.destination));
            QTRY_COMPARE(o.pdf->current_page(), page);
        }
        if (maximised) {
            o.window->showNormal();
            QTRY_VERIFY(!o.window->isMaximized());
        } else {
            o.window->showMaximized();
            QTRY_VERIFY(o.window->isMaximized());
        }
        QTRY_COMPARE(state_fault(o, page), QString());
        o.window->resize(o.window->width() * 3 / 4, o.window->height() / 2);
        QTRY_COMPARE(state_fault(o, page), QString());
        if (!o.pdf) return;

        // Always On Top and back: the frame goes to the given place, the
        // page stays.
        auto* on_top = o.window->findChild<QAction*>(kind == "Labs" ? "mnuOnTop" : "mnualontop");
        for (const QPoint frame_at : {QPoint(0, kind == "Labs" ? 50 : 100), QPoint(0, 0)}) {
            on_top->trigger();
            QVERIFY(QTest::qWaitForWindowExposed(o.window));
            QTRY_COMPARE(o.window->frameGeometry().topLeft(), frame_at);
            QTRY_COMPARE(state_fault(o, page), QString());
        }
    }
};

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
