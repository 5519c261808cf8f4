// ferrovane: the desktop application. Loads the shipped views, connects to the database of the
// settings (the demo database on a first start) and shows the frame.
#include "app/desktop/information_options.h"
#include "platform/dataview/model/compiled_view.h"
#include "platform/host/desktop/application_icon.h"
#include "platform/host/desktop/demo_connection.h"
#include "platform/host/desktop/main_frame.h"
#include "platform/host/desktop/popup_accessibility.h"
#include "platform/host/desktop/response_dialog.h"
#include "platform/host/desktop/settings_store.h"
#include "platform/host/host_log.h"
#include "platform/host/log_format.h"
#include "platform/host/workstation_locale.h"
#include "screens/screens.h"
#include "views/shipped_views.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

int main(int argc, char *argv[]) {
    // Set before the information options are answered, so log lines from either path use the same
    // format.
    fv::useLogFormat();
    if (const std::optional<int> answered = fv::answerInformationOptions(argc, argv))
        return *answered;
    QApplication app(argc, argv);
    fv::installPopupAccessibility();  // before a message box asks the tree for the application
    // Qt builds its default settings and data locations from these names, so they are set before
    // the SettingsStore below is created. The web server's main sets the same pair.
    QApplication::setOrganizationName(QStringLiteral("Ferrovane"));
    QApplication::setApplicationName(QStringLiteral("Ferrovane"));
    QApplication::setApplicationVersion(QStringLiteral(FERROVANE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("ferrovane"));
    QApplication::setWindowIcon(fv::applicationIcon());
    fv::useWorkstationLocale();
    // Qt's own dialogs (print, file, buttons) in Portuguese, when Debian's translations are there.
    QTranslator qtWords;
    // load() tries the most specific name first, qtbase_pt_BR and then qtbase_pt, and returns
    // false when neither is found; Qt's dialogs then keep their built-in English. Qt does not take
    // ownership of an installed translator, so qtWords is a local of main that lives past exec().
    if (qtWords.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtWords);

    fv::ViewRegistry views;
    if (const fv::Result<void> loaded = fv::loadShippedViews(views); !loaded) {
        // The log gets the error folded onto one line, while the message box below keeps its line
        // breaks.
        qCCritical(fv::lcHost).noquote() << loaded.error().toString().simplified();
        QMessageBox::critical(nullptr, QStringLiteral("Ferrovane"),
                              QStringLiteral("Definição de dados com defeito; o sistema não "
                                             "pode iniciar.\n\n%1")
                                  .arg(loaded.error().toString()));
        return 1;
    }

    fv::SettingsStore store;
    // Unlike a failed view load, this is only a warning: the frame still opens with whatever the
    // store holds.
    if (const fv::Result<void> demo = fv::useDemoOnFirstStart(store); !demo) {
        qCWarning(fv::lcHost).noquote() << demo.error().toString().simplified();
        QMessageBox::warning(nullptr, QStringLiteral("Ferrovane"), demo.error().toString());
    }

    // The frame is declared after views and store, so it is destroyed before them.
    fv::MainFrame frame(
        views, store, fv::shippedResponseDialogs(fv::screenDialogs()),
        {&fv::createScreen, fv::screenMenuEntries(fv::screenClassNames()), &fv::printsReports});
    frame.show();
    // Runs with the frame already shown; the event loop starts whatever comes of it.
    frame.connectDatabase();
    return app.exec();
}
