/*
 * Drives the desktop host through its dialogs, status bar and PDF output and checks what the
 * caller gets back. The fixture loads the shipped views, points the print settings at a temporary
 * folder and registers two response windows, one returning a record and one returning nothing. A
 * test that expects a modal window puts its answer in a ModalAnswers before making the call,
 * because the call does not come back until the window closes. Tests needing a frame or other
 * settings build a second DesktopHost over the fixture's views and transaction. The page range
 * cases at the end use no host and build their documents in memory.
 */
#include "platform/host/desktop/desktop_host.h"
#include "desktop/qt_application.h"
#include "platform/dataview/model/dataview.h"
#include "platform/db/transaction.h"
#include "platform/host/access_errors.h"
#include "platform/host/desktop/prompt_dialog.h"
#include "support/pdf_text.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPrintDialog>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace fv {
namespace {

// A response window that closes at once, returning the record it was given with long_arg[1]
// increased, or nothing.
class EchoDialog : public ResponseDialog {
  public:
    EchoDialog(const s_parms &parm, bool returns, QWidget *parent)
        : ResponseDialog(parent), m_parm(parm), m_returns(returns) {}
    // An empty optional stands for a window that gave nothing back, which the caller then sees as
    // an invalid PowerObjectParm.
    std::optional<s_parms> returned() const override {
        if (!m_returns)
            return std::nullopt;
        s_parms out = m_parm;
        // The change proves a round trip: 41 goes in and 42 comes out, so a host that left the
        // caller's own record in the message would be caught.
        out.long_arg[1] = m_parm.long_arg[1] + 1;
        return out;
    }

  protected:
    void showEvent(QShowEvent *event) override {
        ResponseDialog::showEvent(event);
        // Queued so that accept runs from the event loop once the show event is over. A direct
        // call would close the dialog while it is still being shown, before a modal loop started
        // after it could notice.
        QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
    }

  private:
    // Held by value, so the window does not depend on the caller's record staying alive.
    s_parms m_parm;
    bool m_returns;
};

// Pairs a window name with the factory that builds it. The flag is captured by value because the
// factory runs later, when this function's parameter is gone.
ResponseDialogEntry echo(const QString &name, bool returns) {
    return {{name, {}}, [returns](const s_parms &parm, const DialogEnvironment &, QWidget *parent) {
                return std::make_unique<EchoDialog>(parm, returns, parent);
            }};
}

class DesktopHostTest : public ::testing::Test {
  protected:
    // The views are loaded before setDataObject looks one up by name, and the PDF folder is filled
    // in before the host is built from the settings. The ASSERT stops a test here if loading
    // fails, so its body does not run against an empty registry.
    void SetUp() override {
        ASSERT_TRUE(succeeded(loadShippedViews(views)));
        settings.pdfFolder = pdf.path();
        ResponseDialogRegistry dialogs;
        dialogs.add(echo(QStringLiteral("w_sel_esp_eco"), true));
        dialogs.add(echo(QStringLiteral("w_sel_esp_nada"), false));
        host = std::make_unique<DesktopHost>(views, sqlca, settings, std::move(dialogs));
        view.setDataObject(QStringLiteral("d_con_inativos"));
    }

    // Sorted by name, so a comparison with a fixed list does not depend on the order the file
    // system gives.
    QStringList pdfs() const {
        return QDir(pdf.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }

    // Declared first because view is constructed from it, and so destroyed last, after the host
    // and the view that were given it.
    ViewRegistry views;
    Transaction sqlca;
    // Removed with its contents when the fixture goes. Googletest builds a new fixture for each
    // test, so PDF numbering starts from an empty folder.
    QTemporaryDir pdf;
    HostSettings settings;
    std::unique_ptr<DesktopHost> host;
    DataView view{views};
};

TEST_F(DesktopHostTest, OpenWithParmLeavesWhatTheWindowReturned) {
    MessageObject message;
    s_parms parm;
    parm.long_arg[1] = 41;
    // The window was registered in lower case, so this also checks that the lookup ignores case.
    host->OpenWithParm(QStringLiteral("W_SEL_ESP_ECO"), parm, message);
    ASSERT_TRUE(message.PowerObjectParm.isValid());
    EXPECT_EQ(static_cast<qint32>(message.PowerObjectParm.get().long_arg[1]), 42);

    // The same message is used again on purpose: it still holds the record from the first call,
    // and a window that returns nothing has to clear it.
    host->OpenWithParm(QStringLiteral("w_sel_esp_nada"), parm, message);
    EXPECT_FALSE(message.PowerObjectParm.isValid());
    // A name that was not registered throws instead of leaving an empty message.
    EXPECT_THROW(host->OpenWithParm(QStringLiteral("w_sel_esp_outra"), parm, message),
                 NullObjectError);
}

TEST_F(DesktopHostTest, AStatusLineShowsInTheFramesStatusBar) {
    QMainWindow frame;
    DesktopHost framed(views, sqlca, settings, ResponseDialogRegistry{}, &frame);
    framed.showStatus(QStringLiteral("Matrícula 00001234: situação do IRPF não reconhecida"));
    EXPECT_EQ(frame.statusBar()->currentMessage(),
              QStringLiteral("Matrícula 00001234: situação do IRPF não reconhecida"));
    host->showStatus(QStringLiteral("sem janela"));  // no frame: nothing to show it in
}

// A print or a preview from a bitmap folder without the list's logo goes on, and the status bar
// names the file looked up; with the file there, it says nothing.
TEST_F(DesktopHostTest, AMissingBitmapIsNamedInTheStatusBar) {
    QMainWindow frame;
    QTemporaryDir bitmaps;
    // A copy of the fixture's settings, so these prints still land in the folder that pdfs()
    // lists.
    HostSettings noLogo = settings;
    noLogo.bitmapFolder = bitmaps.path();
    DesktopHost framed(views, sqlca, noLogo, ResponseDialogRegistry{}, &frame);
    const QString logo = QDir(bitmaps.path()).filePath(QStringLiteral("Velmlogo.bmp"));
    const QString told = QStringLiteral("Imagem não encontrada: ") + logo;

    // The missing file does not fail the print: the result is still 1 and the path is told in the
    // status bar.
    EXPECT_EQ(framed.Print(view, false), 1);
    EXPECT_EQ(frame.statusBar()->currentMessage(), told);
    // Cleared so that the next check sees a message set by the preview and not the one left by the
    // print.
    frame.statusBar()->clearMessage();
    EXPECT_EQ(framed.printing().preview(view).size(), 1u);
    EXPECT_EQ(frame.statusBar()->currentMessage(), told);

    // A tiny valid bitmap is enough, since the test looks at whether the file is found and not at
    // how it is drawn.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(logo, "BMP"));
    frame.statusBar()->clearMessage();
    EXPECT_EQ(framed.Print(view, false), 1);
    framed.printing().preview(view);
    EXPECT_TRUE(frame.statusBar()->currentMessage().isEmpty());
    // Two prints and two previews were made, and just the prints leave a file.
    EXPECT_EQ(pdfs().size(), 2);
}

TEST_F(DesktopHostTest, AProgressDisplayOpensAtItsFirstStepAndClosesWhenDoneOrCancelled) {
    QMainWindow frame;
    DesktopHost framed(views, sqlca, settings, ResponseDialogRegistry{}, &frame);
    // Searches the frame anew on each call. Hidden children would be found too, so an empty list
    // means that the dialog is gone and not merely out of sight.
    const auto shown = [&] { return frame.findChildren<QProgressDialog *>(); };
    const QString task = QStringLiteral("Preparando os relatórios para impressão...");

    std::unique_ptr<ProgressDisplay> done = framed.progress(task, 2);
    // Asking for a display opens nothing yet; the dialog comes with step(0).
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(done->step(0));
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown().at(0)->labelText(), task);
    EXPECT_EQ(shown().at(0)->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(done->step(1));
    EXPECT_EQ(shown().at(0)->value(), 1);
    EXPECT_EQ(shown().at(0)->maximum(), 2);
    // Reaching the total, 2 of 2, removes the dialog while the display object is still alive.
    EXPECT_TRUE(done->step(2));
    EXPECT_TRUE(shown().isEmpty());

    std::unique_ptr<ProgressDisplay> cancelled = framed.progress(task, 3);
    EXPECT_TRUE(cancelled->step(0));
    ASSERT_EQ(shown().size(), 1);
    QPushButton *cancel = nullptr;
    // The button is looked up by its caption, which also checks that it is in Portuguese.
    for (QPushButton *button : shown().at(0)->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Cancelar"))
            cancel = button;
    }
    ASSERT_TRUE(cancel);
    cancel->click();
    // The caller learns of the cancel from the next step, whose false result tells it to stop.
    EXPECT_FALSE(cancelled->step(1));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(cancelled->step(2));  // stays cancelled, shows nothing
    EXPECT_TRUE(shown().isEmpty());

    std::unique_ptr<ProgressDisplay> endedEarly = framed.progress(task, 3);
    endedEarly->step(0);
    ASSERT_EQ(shown().size(), 1);
    // Work that stops at step 0 of 3 reaches neither the total nor a cancel, so destroying the
    // display has to take the dialog away.
    endedEarly.reset();
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(DesktopHostTest, MessageBoxReturnsTheButtonPressed) {
    QStringList shown;
    ModalAnswers answers({test::answerBox(2, &shown)});
    // The default is button 1 and the expected result is 2, Cancel in this set, so returning the
    // default would not pass.
    EXPECT_EQ(host->MessageBox(QStringLiteral("Atenção"),
                               QStringLiteral("Confirma a Impressão do relatório ?"),
                               Icon::Question, Buttons::OKCancel, 1),
              2);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Confirma a Impressão do relatório ?")});
}

TEST_F(DesktopHostTest, AQuestionShowsItsDetailUnderTheText) {
    QStringList shown;
    ModalAnswers answers({test::answerBox(1, &shown)});
    EXPECT_EQ(
        host->MessageBoxWithDetail(
            QStringLiteral("Atenção"),
            QStringLiteral("Confirma a Impressão do relatório com a matrícula selecionada ? "),
            Icon::Exclamation, Buttons::OKCancel, 2,
            QStringLiteral("00003001 - RAFAEL AUGUSTO TEIXEIRA")),
        1);
    // The recorded string joins text and detail with " | ". The text itself ends in a space, hence
    // the two spaces before the bar.
    EXPECT_EQ(shown, QStringList{QStringLiteral(
                         "Confirma a Impressão do relatório com a matrícula selecionada ?  | "
                         "00003001 - RAFAEL AUGUSTO TEIXEIRA")});
}

TEST_F(DesktopHostTest, AFailedRetrievalIsToldInPortugueseWithTheDatabasesWordsAsDetail) {
    QStringList shown;
    ModalAnswers answers({test::answerBox(1, &shown)});
    // dbError gives no result to check, so the test relies on the answer having been used up and
    // on the recorded text. The detail is the place of the failure, a colon and the database's
    // words.
    host->dbError(QStringLiteral("w_con_inativos.dw_1"),
                  QStringLiteral("server closed the connection unexpectedly"));
    EXPECT_EQ(answers.pending(), 0);
    EXPECT_EQ(shown, QStringList{QStringLiteral(
                         "A leitura dos dados no banco de dados falhou. | "
                         "w_con_inativos.dw_1: server closed the connection unexpectedly")});
}

TEST_F(DesktopHostTest, PromptGivesTheTextOrNull) {
    // One answer for each of the two f_arg_valor calls, used in this order. The first types
    // "12x34", from which the digit mask drops the x, leaving "1234"; the second cancels.
    ModalAnswers answers({[](QWidget *w) {
                              auto *prompt = qobject_cast<PromptDialog *>(w);
                              QTest::keyClicks(prompt->edit(), QStringLiteral("12x34"));
                              prompt->accept();
                          },
                          [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); }});
    EXPECT_EQ(host->f_arg_valor(QStringLiteral("Matrícula"), QStringLiteral("S"),
                                QStringLiteral("########"), QString()),
              QStringLiteral("1234"));
    // A cancel is told by a null string, so isNull is checked and not isEmpty, which an empty
    // answer would satisfy too.
    EXPECT_TRUE(host->f_arg_valor(QStringLiteral("Matrícula"), QStringLiteral("S"),
                                  QStringLiteral("########"), QString())
                    .isNull());
}

TEST_F(DesktopHostTest, RuntimeErrorsAreToldInAMessageBox) {
    QStringList shown;
    ModalAnswers answers({test::answerBox(1, &shown)});
    host->reportRuntimeError(QStringLiteral("w_con_inativos.ue_recupera_dados"),
                             NullObjectError(QStringLiteral("dw_1")));
    // The box has to name both the event where the error arose and the object it concerns.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("w_con_inativos.ue_recupera_dados")));
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("dw_1")));
}

TEST_F(DesktopHostTest, PrintsToThePdfFolder) {
    EXPECT_EQ(host->Print(view, true), 1);
    EXPECT_EQ(host->PrintRecord(view, true), 1);  // a PDF folder takes the record at once
    // Both files take their name from the data object, and the rising number keeps the second
    // print from replacing the first.
    EXPECT_EQ(pdfs(), (QStringList{QStringLiteral("d_con_inativos-1.pdf"),
                                   QStringLiteral("d_con_inativos-2.pdf")}));
}

TEST_F(DesktopHostTest, JobsGatherViewsAndCancelledJobsPrintNothing) {
    const long cancelled = host->PrintOpen(QStringLiteral("descartado"));
    ASSERT_GT(cancelled, 0);
    EXPECT_EQ(host->PrintDataWindow(cancelled, view), 1);
    EXPECT_EQ(host->PrintCancel(cancelled), 1);
    // Cancelling ends the job, so its number is refused from then on.
    EXPECT_EQ(host->PrintClose(cancelled), -1);

    const long job = host->PrintOpen(QStringLiteral("fichas"));
    // A cancelled job's number is not handed out again to the next job, so a stale number cannot
    // reach it.
    EXPECT_NE(job, cancelled);
    EXPECT_EQ(host->PrintDataWindow(job, view), 1);
    EXPECT_EQ(host->PrintDataWindow(job, view), 1);
    EXPECT_EQ(host->PrintClose(job), 1);
    EXPECT_EQ(host->PrintDataWindow(job, view), -1);
    // Two views went into one job and made one file. The list also shows that the cancelled job
    // left nothing behind.
    ASSERT_EQ(pdfs(), QStringList{QStringLiteral("fichas-1.pdf")});

    // Placed last, so the checks above still run on a machine without the tool.
    if (!test::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = test::pdfText(QDir(pdf.path()).filePath(pdfs().first()));
    // The title is counted once for each of the two views added to the job.
    EXPECT_EQ(text.count(QStringLiteral("Consulta Inativos com Responsabilidade")), 2);
}

TEST_F(DesktopHostTest, AFailedPrintIsToldAndGivesMinusOne) {
    HostSettings missing;
    // A folder that is not there, inside the temporary one, makes the print fail in a predictable
    // way.
    missing.pdfFolder = pdf.filePath(QStringLiteral("não-existe"));
    DesktopHost other(views, sqlca, missing, {});
    QStringList shown;
    ModalAnswers answers({test::answerBox(1, &shown)});
    // The box is answered before Print returns, and -1 then tells the caller about the failure.
    EXPECT_EQ(other.Print(view, false), -1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("não-existe"))) << shown.at(0).toStdString();
}

TEST_F(DesktopHostTest, RecordPrintToAPrinterAsksThroughThePrintDialog) {
    // With no PDF folder in the settings, the record print goes to a printer and so has to ask.
    DesktopHost printer(views, sqlca, HostSettings{}, {});
    bool printDialog = false;
    ModalAnswers answers({[&](QWidget *w) {
        // The kind of window is noted and checked after the call; rejecting it ends the modal wait
        // and keeps the test from printing.
        printDialog = qobject_cast<QPrintDialog *>(w) != nullptr;
        qobject_cast<QDialog *>(w)->reject();
    }});
    EXPECT_EQ(printer.PrintRecord(view, true), -1);  // the user cancelled there
    EXPECT_TRUE(printDialog);
    EXPECT_EQ(answers.pending(), 0);
}

// A document length, the range asked for and the page numbers that should remain.
struct RangeCase {
    int pages, from, to;
    QList<int> kept;  // page numbers
};

// Googletest finds this by argument lookup and uses it to name a failing case, as in "5 pages, 2
// to 3".
void PrintTo(const RangeCase &c, std::ostream *os) {
    *os << c.pages << " pages, " << c.from << " to " << c.to;
}

class PageRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PageRangeTest, KeepsThePagesAsked) {
    PageModel document;
    for (int p = 1; p <= GetParam().pages; ++p) {
        Page page;
        // The page's number is its text, so a page can still be recognised after the selection has
        // changed its position.
        page.items.push_back(PageItem::textLine(0, QRect(0, 0, 10, 10), 0, QString::number(p)));
        document.pages.push_back(page);
    }
    const PageModel selected = pageRange(document, GetParam().from, GetParam().to);
    QList<int> kept;
    for (const Page &page : selected.pages)
        kept.append(page.items.front().text.toInt());
    EXPECT_EQ(kept, GetParam().kept);
}

// Ranges are fitted to the document: 4 to 9 of 5 pages keeps 4 and 5, and 0 to 1 keeps page 1. An
// end before the start, 3 to 1, keeps the start page, and an empty document stays empty.
INSTANTIATE_TEST_SUITE_P(Ranges, PageRangeTest,
                         ::testing::Values(RangeCase{5, 2, 3, {2, 3}}, RangeCase{5, 4, 9, {4, 5}},
                                           RangeCase{5, 0, 1, {1}}, RangeCase{3, 3, 1, {3}},
                                           RangeCase{0, 1, 1, {}}));

}  // namespace
}  // namespace fv
