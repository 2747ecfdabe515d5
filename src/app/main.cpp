// The program's entry: find the program folder, register the data source,
// open the one database connection, then show the main window.
#include <QApplication>
#include <QMessageBox>


#include "cli/startup.h"
#include "platform/clock.h"
#include "platform/program_folder.h"
#include "platform/random_source.h"
#include "simulation/simulation.h"
#include "ui/dialogs.h"
#include "ui/frmMain.h"
#include "ui/session_log.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("trallis");

    const std::filesystem::path installed = QCoreApplication::applicationDirPath().toStdString();
    trallis::StartupResult started =
        trallis::start_up(installed, trallis::user_config_home(), trallis::user_data_home());
    if (!started.db) {
        QMessageBox::critical(nullptr, "trallis", QString::fromStdString(started.error));
        return 1;
    }
    if (!started.warning.empty())
        QMessageBox::warning(nullptr, "trallis", QString::fromStdString(started.warning));

    trallis::SystemClock clock;
    trallis::RandomSource random;
    trallis::Simulation sim(*started.db, started.program_folder, clock, random);
    sim.journal_folder = started.journal_folder;
    // A refused load or save leaves its reason in the program's log.
    trallis::ui::SessionLog log;
    sim.log = &log;
    for (const std::string& left : started.recovery_log) log.refused("Recovery", left);
    if (!started.warning_reason.empty()) log.refused("Start-up", started.warning_reason);
    trallis::ui::MessageBoxPrompts prompts;
    trallis::ui::frmMain main_window(sim, prompts);
    main_window.show();
    return QApplication::exec();
}
