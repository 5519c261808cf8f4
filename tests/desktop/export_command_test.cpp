/*
 * Drives the frame's export command from its menu action to the file on disk, with the file dialog
 * answered by a step queued beforehand. Each test makes a frame, connects it to the demo database,
 * opens the inactive holders' list, queues its answers in a ModalAnswers and then triggers the
 * action, in that order. The results are read back from outside: the CSV records, the status bar's
 * message, the folder the dialog showed, and the files that must not exist. The temporary folder
 * and the settings come from the fixture, so a last folder used in one test does not reach the
 * next.
 */
#include "desktop/frame_fixture.h"
#include "platform/host/desktop/menu_binder.h"
#include "platform/host/u_dwi.h"
#include "support/exported_list.h"

#include <QFileDialog>
#include <QMenu>
#include <QStandardPaths>
#include <QStatusBar>

namespace fv {
namespace {

using test::FrameTest;

// Arquivo > Exportar... on the active sheet, the file dialog answered by step.
class ExportCommandTest : public FrameTest {
  protected:
    // The step runs later, when the dialog is open, so it keeps its own copy of the path rather
    // than a reference to the argument.
    static ModalAnswers::Step saveAs(const QString &file) {
        return [file](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(file);
            // QFileDialog declares accept() protected while QDialog has it public. The call
            // through the base class compiles and, being virtual, still runs the file dialog's own
            // version.
            static_cast<QDialog *>(dialog)->accept();  // as its Save button does
        };
    }
    // Leaves the file dialog without a choice. The type check comes first, so another kind of
    // dialog in its place fails the test instead of being dismissed.
    static ModalAnswers::Step cancel() {
        return [](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->reject();
        };
    }
    // Takes the menu of the active sheet when there is one and the frame's own otherwise, the one
    // the user would see at that moment. A menu fetched before a sheet opens is therefore not the
    // one to look at afterwards.
    static QMenu *arquivo(const MainFrame &frame) {
        const MenuBinder *menu = frame.sheetMenu() ? frame.sheetMenu() : frame.frameMenu();
        return menu->submenu(QStringLiteral("m_arq"));
    }
};

TEST_F(ExportCommandTest, WritesTheActiveListWhereTheUserChoseAndSaysWhere) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    EXPECT_FALSE(frame->exportAction()->isEnabled());  // no sheet, no list to export
    w_sheet_man_universal *sheet = test::openFromMenu(*frame, QStringLiteral("w_con_inativos"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(arquivo(*frame), nullptr);
    // The comparison is by pointer: the sheet's menu must hold the frame's own action, not a
    // second one with the same text, so that enabling and triggering it act on one object.
    EXPECT_TRUE(arquivo(*frame)->actions().contains(frame->exportAction()));
    EXPECT_TRUE(frame->exportAction()->isEnabled());

    const QString file = dir.filePath(QStringLiteral("inativos.csv"));
    // The answers must be in place before trigger(), which opens the modal dialog and comes back
    // after it has closed.
    ModalAnswers answers({saveAs(file)});
    frame->exportAction()->trigger();
    EXPECT_EQ(answers.pending(), 0);

    const DataView &list = sheet->iu_serv_univ->mainControl()->model();
    // At least two rows, so that the loop below compares more than a single record.
    ASSERT_GT(list.rowCount(), 1);
    const QList<QStringList> records = test::readCsv(file).records;
    // One record for the headings and one for each row: a list of 3 rows gives 4 records.
    ASSERT_EQ(records.size(), list.rowCount() + 1);
    EXPECT_EQ(records.first().mid(0, 2),
              (QStringList{QStringLiteral("Matrícula"), QStringLiteral("Responsável")}));
    // Rows of the list count from 1 and records[0] holds the headings, so the same r points at the
    // same row on both sides. Field 1 is the second column, the name, compared with the text as
    // displayed and not with the raw value.
    for (long r = 1; r <= list.rowCount(); ++r)
        EXPECT_EQ(records[r][1], list.displayText(r, QStringLiteral("vw_servd_nom_resum_servidor")))
            << r;
    // The row count in the message leaves out the heading record, and the path has the platform's
    // separators.
    EXPECT_EQ(frame->statusBar()->currentMessage(),
              QStringLiteral("Lista exportada para %1 (%2 registros)")
                  .arg(QDir::toNativeSeparators(file))
                  .arg(list.rowCount()));
}

// A second export opens the file dialog in the folder the first one went to.
TEST_F(ExportCommandTest, TheFileDialogOpensInTheLastFolderUsed) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    ASSERT_NE(test::openFromMenu(*frame, QStringLiteral("w_con_inativos")), nullptr);
    const QString folder = dir.filePath(QStringLiteral("exportadas"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString opened;
    // The first step saves into the new folder. The second, for the second export, only notes
    // where the dialog opened and cancels.
    ModalAnswers answers(
        {saveAs(QDir(folder).filePath(QStringLiteral("inativos.csv"))), [&opened](QWidget *w) {
             auto *dialog = qobject_cast<QFileDialog *>(w);
             ASSERT_NE(dialog, nullptr);
             opened = dialog->directory().absolutePath();
             dialog->reject();
         }});
    frame->exportAction()->trigger();
    frame->exportAction()->trigger();
    EXPECT_EQ(answers.pending(), 0);
    // Both sides are absolute paths, so the comparison does not depend on how the folder was
    // written.
    EXPECT_EQ(opened, QDir(folder).absolutePath());
}

// A first export opens in the user's documents, or in the home folder of an account that has
// none, never in the directory the program was started from.
TEST_F(ExportCommandTest, TheFirstFileDialogOpensInTheDocumentsOrTheHomeFolder) {
    const QByteArray home = qgetenv("HOME");
    const QString account = dir.filePath(QStringLiteral("conta"));
    // A third folder, neither home nor documents, to be the working directory: a dialog that fell
    // back on it would show a path that matches neither expectation.
    const QString elsewhere = dir.filePath(QStringLiteral("inicio"));
    ASSERT_TRUE(QDir().mkpath(account) && QDir().mkpath(elsewhere));
    const QString started = QDir::currentPath();
    // HOME has to change before the documents folder is asked for below, as Qt works out the
    // standard locations from it.
    qputenv("HOME", QFile::encodeName(account));
    QDir::setCurrent(elsewhere);
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    ASSERT_NE(test::openFromMenu(*frame, QStringLiteral("w_con_inativos")), nullptr);
    QString opened;
    const ModalAnswers::Step look = [&opened](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        opened = dialog->directory().absolutePath();
        dialog->reject();
    };
    // writableLocation() gives the path whether or not the folder exists, so it can be asked for
    // before anything is made there.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The order matters: the first pass runs while the documents folder is still absent and
    // expects the home folder, then the second makes it and expects the documents. Both passes
    // cancel, so no export has left a last folder behind.
    for (const bool hasDocuments : {false, true}) {
        if (hasDocuments) {
            ASSERT_TRUE(QDir().mkpath(documents));
        }
        ModalAnswers answers({look});
        frame->exportAction()->trigger();
        EXPECT_EQ(answers.pending(), 0);
        EXPECT_EQ(opened, QDir(hasDocuments ? documents : account).absolutePath()) << hasDocuments;
    }
    // The working directory and HOME belong to the whole process and not to this test, so they are
    // put back for the tests that follow.
    QDir::setCurrent(started);
    qputenv("HOME", home);
}

TEST_F(ExportCommandTest, CancelledInTheFileDialogWritesNothing) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    ASSERT_NE(test::openFromMenu(*frame, QStringLiteral("w_con_inativos")), nullptr);
    // Opening the sheet may have left a message of its own, so the test compares with what was
    // there and does not expect an empty bar.
    const QString before = frame->statusBar()->currentMessage();
    ModalAnswers answers({cancel()});
    frame->exportAction()->trigger();
    EXPECT_EQ(answers.pending(), 0);
    EXPECT_EQ(frame->statusBar()->currentMessage(), before);
    // Looks for both export formats directly in the test's folder. The settings file and the PDF
    // folder also live there, but neither matches the patterns.
    EXPECT_TRUE(QDir(dir.path())
                    .entryList({QStringLiteral("*.csv"), QStringLiteral("*.xlsx")}, QDir::Files)
                    .isEmpty());
}

TEST_F(ExportCommandTest, AFailedExportSaysWhatFailedAndWritesNothing) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    ASSERT_NE(test::openFromMenu(*frame, QStringLiteral("w_con_inativos")), nullptr);
    const QString before = frame->statusBar()->currentMessage();
    // Only named here and not created, which is what makes the export fail.
    const QString folder = dir.filePath(QStringLiteral("falta"));
    QStringList shown;
    // Two dialogs in sequence: the file dialog is accepted with a path in the absent folder, then
    // the error box is answered with its button 1 and its text kept in shown.
    ModalAnswers answers(
        {saveAs(folder + QStringLiteral("/inativos.xlsx")), test::answerBox(1, &shown)});
    frame->exportAction()->trigger();
    EXPECT_EQ(answers.pending(), 0);
    // The file dialog makes its own path of a name in a folder that does not exist.
    ASSERT_EQ(shown.size(), 1);
    // The start and the end of the message are fixed, while the path between them is left open.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Exportação: a pasta \"/")) &&
                shown[0].endsWith(QStringLiteral("/falta\" não existe")))
        << shown[0].toStdString();
    EXPECT_EQ(frame->statusBar()->currentMessage(), before);
    // The failed export must not have made the folder in order to write there.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

}  // namespace
}  // namespace fv
