/*
 * Checks the built-in PDF viewer by loading the probe PDF from the program folder.
 * pdf_reader_check passes the version found to reader_check_message, which gives a refusal. An
 * empty refusal passes the check; otherwise the user is told and asked before false is returned.
 */
#include "ui/reader_probe.h"

#include <QDesktopServices>
#include <QPdfDocument>
#include <QUrl>

#include "shell/reader_check.h"
#include "ui/window_position.h"

namespace trallis::ui {

std::string probe_reader_version(const std::filesystem::path& program_folder) {
    QPdfDocument probe;
    const auto file = program_folder / std::string(kReaderProbeFile);
    // A file that loads but has no pages counts as unreadable, like a load error: both give an
    // empty version.
    if (probe.load(QString::fromStdString(file.string())) != QPdfDocument::Error::None ||
        probe.pageCount() < 1)
        return {};
    return std::string(kBuiltInViewerVersion);
}

bool pdf_reader_check(Prompts& prompts, const std::filesystem::path& program_folder) {
    const std::string refusal = reader_check_message(probe_reader_version(program_folder));
    if (refusal.empty()) return true;
    prompts.message(refusal, "", Icon::none);
    if (prompts.ask(std::string(kReaderInstallQuestion), "", Icon::none, Buttons::yes_no) ==
        Answer::yes) {
        // No download here: at most the page the settings name is opened.
        const QString page = program_settings()->value("shell/ReaderPage").toString();
        if (!page.isEmpty()) QDesktopServices::openUrl(QUrl(page));
    }
    return false;
}

}  // namespace trallis::ui
