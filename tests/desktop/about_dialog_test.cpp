/*
 * Triggers the frame's about action and checks the texts its dialog shows, with and without a
 * database connection. One helper opens the dialog, reads its fields while it is up and closes it,
 * and both tests compare what the helper copied. The fixture puts a known application version in
 * place before each test.
 */
#include "platform/host/desktop/about_dialog.h"
#include "desktop/frame_fixture.h"

#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace fv {
namespace {

using test::FrameTest;

// What the frame's Ajuda > Sobre o Ferrovane showed.
struct Shown {
    QString version, connection, licence;
};

Shown showAbout(MainFrame &frame) {
    Shown shown;
    ModalAnswers answers({[&](QWidget *w) {
        auto *about = qobject_cast<AboutDialog *>(w);
        ASSERT_NE(about, nullptr);
        // Copied while the dialog is open, so the tests can compare plain strings once it has been
        // closed.
        shown = {about->versionField()->text(), about->connectionField()->text(),
                 about->licenceText()->toPlainText()};
        about->reject();
    }});
    frame.aboutAction()->trigger();
    // Nothing pending means the dialog opened and the callback ran; without it, shown would hold
    // only empty strings.
    EXPECT_EQ(answers.pending(), 0);
    return shown;
}

class AboutTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The application version is process-wide, so TearDown clears it for the tests that
        // follow.
        QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    }
    void TearDown() override { QCoreApplication::setApplicationVersion(QString()); }
};

TEST_F(AboutTest, TellsTheVersionTheConnectionInUseAndTheLicence) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    QStringList menus;
    for (QAction *menu : frame->menuBar()->actions())
        menus.append(menu->text());
    EXPECT_EQ(menus.last(), QStringLiteral("Aju&da"));
    EXPECT_EQ(frame->aboutAction()->text(), QStringLiteral("&Sobre o Ferrovane..."));

    const Shown shown = showAbout(*frame);
    EXPECT_EQ(shown.version, QStringLiteral("9.8.7"));
    EXPECT_EQ(shown.connection,
              QStringLiteral("Banco de demonstração (%1)").arg(store.connection()->describe()));
    EXPECT_TRUE(shown.connection.contains(demoDb())) << shown.connection.toStdString();
    EXPECT_TRUE(shown.licence.startsWith(QStringLiteral("MIT License")));
    EXPECT_TRUE(shown.licence.contains(QStringLiteral("THE SOFTWARE IS PROVIDED \"AS IS\"")));
}

TEST_F(AboutTest, SaysWhenNoConnectionIsInUse) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    EXPECT_EQ(showAbout(*frame).connection, QStringLiteral("nenhuma"));
}

}  // namespace
}  // namespace fv
