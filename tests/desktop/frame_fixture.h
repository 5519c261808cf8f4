/*
 * Gives the desktop tests a real frame over a generated database, with files of their own to write
 * to. The database and the logos are made once for a suite and shared by its tests, while the
 * settings, the PDF folder and the view definitions are set up anew for each test. A test calls
 * makeFrame(), connects it, opens screens through the menu and calls flush() after closing
 * something, so that deferred deletions have happened before it looks.
 */
#pragma once

#include "demo/demo_data.h"
#include "desktop/qt_application.h"
#include "platform/host/desktop/main_frame.h"
#include "platform/host/desktop/menu_binder.h"
#include "platform/host/desktop/prompt_dialog.h"
#include "platform/host/desktop/response_dialog.h"
#include "platform/host/desktop/settings_store.h"
#include "screens/screens.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace fv::test {

// Opens a screen from the frame's Consultas menu, as the user would; the active sheet then.
inline w_sheet_man_universal *openFromMenu(MainFrame &frame, const QString &className) {
    frame.frameMenu()->action(QStringLiteral("m_consultas.") + className)->trigger();
    // Answers with whatever sheet is active after the command, so a test that depends on the
    // screen having opened must check the pointer.
    return frame.session().sheets().active();
}

// Answers a prompt with text.
inline ModalAnswers::Step answerPrompt(const QString &text) {
    // Puts the text into the prompt and accepts it. The text is copied into the step, which runs
    // after this function has returned.
    return [text](QWidget *w) {
        auto *prompt = qobject_cast<PromptDialog *>(w);
        ASSERT_NE(prompt, nullptr);
        prompt->edit()->setText(text);
        prompt->accept();
    };
}

// The frame over a generated demo database, with the settings in an INI file of its own, the
// reports' logos in a bitmap folder and the prints going to a PDF folder.
class FrameTest : public ::testing::Test {
  protected:
    // Runs once before the first test of a suite. The folder has to come first, since the paths of
    // the database and the logos are worked out from it.
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(succeeded(generateDemoDatabase(demoDb(), 1, false)));
        ASSERT_TRUE(QDir().mkpath(bitmapFolder()));
        // A small plain picture is enough, as the reports need a file that loads under each of the
        // two names.
        QImage logo(8, 8, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        for (const QString &file :
             {QStringLiteral("Velmlogo.bmp"), QStringLiteral("logo_estado.bmp")})
            ASSERT_TRUE(logo.save(QDir(bitmapFolder()).filePath(file), "BMP"));
    }
    static void TearDownTestSuite() { s_dir.reset(); }
    static QString demoDb() { return s_dir->filePath(QStringLiteral("demo.sqlite")); }
    static QString bitmapFolder() { return s_dir->filePath(QStringLiteral("imagens")); }

    // The settings go into the store here, before any frame is made, so a test can still change
    // them ahead of makeFrame().
    void SetUp() override {
        ASSERT_TRUE(succeeded(loadShippedViews(views)));
        ConnectionSettings connection;
        connection.file = demoDb();
        store.setConnection(connection);
        HostSettings host;
        host.pdfFolder = dir.filePath(QStringLiteral("pdf"));
        QDir().mkpath(host.pdfFolder);
        host.bitmapFolder = bitmapFolder();
        store.setHost(host);
    }

    std::unique_ptr<MainFrame> makeFrame() { return makeFrame(store); }
    std::unique_ptr<MainFrame> makeFrame(SettingsStore &settings) {
        auto frame = std::make_unique<MainFrame>(
            views, settings, shippedResponseDialogs(screenDialogs()),
            DesktopScreens{&createScreen, screenMenuEntries(screenClassNames()), &printsReports});
        // Shown at once, because a child widget reports itself visible only when its window is,
        // and the tests ask for that.
        frame->show();
        return frame;
    }

    // processEvents() alone leaves deleteLater() objects alive when no event loop is running, so
    // the deferred deletions are sent explicitly.
    static void flush() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Reads the folder from the store at each call, so it follows a change of settings, and gives
    // bare file names.
    QStringList pdfs() const {
        return QDir(store.host().pdfFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }

    // Declared before the store, whose file lies in this folder: members are built in this order
    // and destroyed in reverse.
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("ferrovane.ini"))};
    ViewRegistry views;
    static inline std::unique_ptr<QTemporaryDir> s_dir;
};

}  // namespace fv::test
