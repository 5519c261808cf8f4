// Printing through a real CUPS queue: the cups-pdf queues of tools/test-cups.sh, named by the
// FERROVANE_TEST_CUPS_* variables. Without them the tests are skipped, unless
// FERROVANE_TEST_REQUIRE_SERVER=1 (CI) makes a missing queue a failure.
#include "desktop/frame_fixture.h"
#include "platform/dataview/layout/report_layout.h"
#include "platform/dataview/render/document_info.h"
#include "platform/host/desktop/desktop_host.h"
#include "support/cups_queues.h"
#include "support/pdf_text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <optional>

namespace fv {
namespace {

using test::CupsQueues;
using test::cupsQueues;
using test::jobsTitled;
using test::pdfPages;

// The cups-pdf queues, a demo database and the shipped views; each test prints with a desktop
// host of its own.
class CupsPrintTest : public test::FrameTest {
  protected:
    // A skip or fatal failure here returns at once and GoogleTest then leaves out the test body,
    // so the tests can rely on queues being filled and sqlca being connected.
    void SetUp() override {
        const std::optional<CupsQueues> found = cupsQueues();
        if (!found) {
            if (qEnvironmentVariable("FERROVANE_TEST_REQUIRE_SERVER") == QLatin1String("1"))
                FAIL() << "no CUPS queues: source tools/test-cups.sh and run ferrovane_cups_start";
            GTEST_SKIP() << "no CUPS queues (FERROVANE_TEST_CUPS_QUEUE and the others unset)";
        }
        queues = *found;
        // printerInfo() gives a null object for a name Qt does not know, which stops the test here
        // rather than in the middle of a print.
        ASSERT_FALSE(QPrinterInfo::printerInfo(queues.printing).isNull())
            << "Qt does not see the queue " << queues.printing.toStdString();
        FrameTest::SetUp();
        ConnectionSettings connection;
        connection.file = demoDb();
        const Result<void> connected = sqlca.connect(connection, QString());
        ASSERT_TRUE(connected) << connected.error().toString().toStdString();
    }

    std::unique_ptr<DesktopHost> hostPrintingTo(const QString &queue) {
        HostSettings settings;
        settings.printerName = queue;
        return std::make_unique<DesktopHost>(views, sqlca, settings, ResponseDialogRegistry{});
    }

    // A view of the demo database, retrieved.
    std::unique_ptr<DataView> retrieved(const QString &name, const QList<Value> &values) {
        // The transaction has to be set before retrieve(), which reads through it. The row check
        // is an EXPECT because ASSERT macros need a function returning void, so a view without
        // rows is still returned.
        auto view = std::make_unique<DataView>(views);
        view->setDataObject(name);
        view->setTransObject(&sqlca);
        EXPECT_GT(view->retrieve(values), 0) << name.toStdString();
        return view;
    }

    QStringList printedFiles() const { return queues.printedFiles(); }
    QStringList printedFiles(const QString &title) const { return queues.printedFiles(title); }
    // The caller must take before ahead of printing: it is the list of files against which a new
    // one is told apart.
    QString waitForPdf(const QStringList &before, const QString &title) const {
        return queues.waitForPdf(before, title);
    }

    CupsQueues queues;
    Transaction sqlca;
};

// One report to print: name becomes the test's suffix, values are the retrieval arguments of view,
// and heading is expected both at the start of the job title and in the PDF's text.
struct QueuedReport {
    const char *name;
    const char *view;
    QList<Value> values;
    const char *heading;
};

// GoogleTest finds this by its name and signature and uses it to show the parameter in messages.
void PrintTo(const QueuedReport &r, std::ostream *os) {
    *os << r.view;
}

class QueuedReportTest : public CupsPrintTest,
                         public ::testing::WithParamInterface<QueuedReport> {};

TEST_P(QueuedReportTest, PrintsThroughTheQueueAsItIsLaidOut) {
    if (!test::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QueuedReport &report = GetParam();
    const std::unique_ptr<DataView> view =
        retrieved(QString::fromLatin1(report.view), report.values);
    const std::unique_ptr<DesktopHost> host = hostPrintingTo(queues.printing);
    // Laid out with the host's own layout context, so the count is the one the printed PDF has to
    // match below.
    const int pages =
        static_cast<int>(layoutReport(*view, host->printing().layoutContext()).pages.size());
    QString queue;
    int job = 0;
    // Set before Print(), which reports the queue and job number through it. If nothing is
    // reported, job stays 0 and the ASSERT_GT below ends the test.
    host->printing().setSentToQueue([&](const QString &q, int j) {
        queue = q;
        job = j;
    });
    const QStringList before = printedFiles();
    ASSERT_EQ(host->Print(*view, true), 1);
    EXPECT_EQ(queue, queues.printing);
    ASSERT_GT(job, 0);
    // The job is named with the report's title.
    const QString title = test::jobTitle(queues.printing, job);
    EXPECT_TRUE(title.startsWith(QString::fromUtf8(report.heading))) << title.toStdString();
    EXPECT_EQ(title, documentInfoOf(*view, view->dataObject()).title);
    // The job number ties the file to this print: job 42 is awaited as a new file for
    // "-job_42.pdf", so another job's output is not taken for it.
    const QString file = waitForPdf(before, QStringLiteral("-job_%1.pdf").arg(job));
    ASSERT_FALSE(file.isEmpty()) << "cups-pdf wrote nothing for " << report.view;
    EXPECT_TRUE(test::pdfText(file).contains(QString::fromUtf8(report.heading)));
    EXPECT_EQ(pdfPages(file), pages);
}

INSTANTIATE_TEST_SUITE_P(Reports, QueuedReportTest,
                         ::testing::Values(QueuedReport{"InactiveList",
                                                        "d_con_inativos",
                                                        {},
                                                        "Consulta Inativos com Responsabilidade"},
                                           QueuedReport{"RegistrationForm",
                                                        "d_con_individual",
                                                        {Value::string("00001234")},
                                                        "Cadastro do Responsável"}),
                         [](const ::testing::TestParamInfo<QueuedReport> &p) {
                             // The suffix makes a readable test name, such as
                             // Reports/QueuedReportTest.PrintsThroughTheQueueAsItIsLaidOut/InactiveList.
                             // GoogleTest wants it unique within the suite and without spaces.
                             return std::string(p.param.name);
                         });

struct RefusingQueue {
    const char *name;
    // A pointer to member, because the parameters are built when the tests are registered, before
    // SetUp has found the queues' names. The test applies it to its own queues.
    QString CupsQueues::*queue;
    const char *says;    // why, in the message
    const char *reason;  // the reason its administrator gave (tools/test-cups.sh)
};

void PrintTo(const RefusingQueue &q, std::ostream *os) {
    *os << q.name;
}

class RefusingQueueTest : public CupsPrintTest,
                          public ::testing::WithParamInterface<RefusingQueue> {};

TEST_P(RefusingQueueTest, TellsWhyAndSendsNothing) {
    const RefusingQueue &refusing = GetParam();
    const QString queue = queues.*refusing.queue;
    const std::unique_ptr<DataView> view = retrieved(QStringLiteral("d_con_inativos"), {});
    const std::unique_ptr<DesktopHost> host = hostPrintingTo(queue);
    const QString title = documentInfoOf(*view, view->dataObject()).title;
    // Jobs of the same title may already be in the queue, so the test compares the counts before
    // and after instead of expecting none.
    const int held = jobsTitled(queue, title);
    QStringList told;
    ModalAnswers answers({test::answerBox(1, &told)});
    EXPECT_EQ(host->Print(*view, true), -1);
    EXPECT_EQ(answers.pending(), 0);
    // value(0) gives an empty string if no box was shown, so the checks below fail with a message
    // instead of reading past the end of the list.
    const QString shown = told.value(0);
    for (const QString &part :
         {QStringLiteral("\"%1\"").arg(queue), QString::fromUtf8(refusing.says),
          QString::fromUtf8(refusing.reason), QStringLiteral("nada foi impresso")})
        EXPECT_TRUE(shown.contains(part)) << shown.toStdString() << " lacks " << part.toStdString();
    EXPECT_EQ(jobsTitled(queue, title), held);
}

INSTANTIATE_TEST_SUITE_P(
    Queues, RefusingQueueTest,
    ::testing::Values(RefusingQueue{"Stopped", &CupsQueues::stopped, "está parada",
                                    "parada para o teste"},
                      RefusingQueue{"Rejecting", &CupsQueues::rejecting,
                                    "não está aceitando trabalhos", "recusando para o teste"}),
    [](const ::testing::TestParamInfo<RefusingQueue> &p) { return std::string(p.param.name); });

// The job is built from thirty copies of one form and cancelled while PrintClose() is sending it;
// PrintClose() must then return -1 and leave the queue's jobs and the printed files as they were.
TEST_F(CupsPrintTest, CancelarOnALongJobSendsNothingToTheQueue) {
    const std::unique_ptr<DataView> form =
        retrieved(QStringLiteral("d_con_individual"), {Value::string("00001234")});
    const std::unique_ptr<DesktopHost> host = hostPrintingTo(queues.printing);
    const QString title = QStringLiteral("fichas_canceladas");
    const long job = host->PrintOpen(title);
    constexpr int kForms = 30;
    for (int i = 0; i < kForms; ++i)
        ASSERT_EQ(host->PrintDataWindow(job, *form), 1);
    const int jobs = jobsTitled(queues.printing, title);
    const QStringList before = printedFiles(title);

    // Cancelar once the progress dialog shows two pages sent.
    int cancelledAt = -1;
    // The timer can fire only while events are processed, which happens inside PrintClose(). If
    // the progress dialog never gets to 2, cancelledAt stays -1 and the ASSERT_GE below fails.
    QTimer cancel;
    cancel.setInterval(1);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<QProgressDialog *>(w);
            // The test on cancelledAt lets only one tick cancel. The value is read first because
            // cancel() resets the dialog.
            if (progress && progress->isVisible() && progress->value() >= 2 && cancelledAt < 0) {
                cancelledAt = progress->value();
                progress->cancel();
            }
        }
    });
    cancel.start();
    EXPECT_EQ(host->PrintClose(job), -1);
    cancel.stop();
    ASSERT_GE(cancelledAt, 2);
    // A value below 30 shows that the cancel came before the count reached the number of forms.
    EXPECT_LT(cancelledAt, kForms);
    EXPECT_EQ(jobsTitled(queues.printing, title), jobs);
    EXPECT_EQ(printedFiles(title), before);
}

TEST_F(CupsPrintTest, ThePrintDialogOffersTheQueuesAndTheChosenOneIsKept) {
    HostSettings host = store.host();
    // With neither a PDF folder nor a printer in the settings, the destination has to come from
    // the dialog.
    host.pdfFolder.clear();
    host.printerName.clear();
    store.setHost(host);
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    const std::unique_ptr<DataView> view =
        retrieved(QStringLiteral("d_con_responsavel_responsab"), {});

    QStringList offered;
    ModalAnswers answers({[&](QWidget *w) {
        auto *dialog = qobject_cast<QPrintDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        for (QComboBox *combo : dialog->findChildren<QComboBox *>()) {
            // The dialog has no fixed place for its list of queues, so the combo box is known by
            // its contents: findText() gives -1 where the queue is not an item.
            if (combo->findText(queues.printing) < 0)
                continue;
            for (int i = 0; i < combo->count(); ++i)
                offered.append(combo->itemText(i));
            combo->setCurrentIndex(combo->findText(queues.printing));
        }
        dialog->accept();
    }});
    const QStringList before = printedFiles();
    EXPECT_EQ(frame->session().host().PrintRecord(*view, true), 1);
    EXPECT_EQ(answers.pending(), 0);
    // The stopped and rejecting queues are expected in the list too; being unable to print does
    // not hide them.
    for (const QString &queue : {queues.printing, queues.stopped, queues.rejecting})
        EXPECT_TRUE(offered.contains(queue)) << queue.toStdString();
    // The status bar says where it went: the queue and the job, which printed.
    const QString told = frame->statusBar()->currentMessage();
    // The queue's name is escaped so that a dot or other special character in it matches
    // literally. From "(trabalho 42)" the capture is "42", which then names the PDF to wait for.
    const QRegularExpressionMatch sent =
        QRegularExpression(QStringLiteral("^Impressão enviada à fila \"%1\" \\(trabalho (\\d+)\\)$")
                               .arg(QRegularExpression::escape(queues.printing)))
            .match(told);
    ASSERT_TRUE(sent.hasMatch()) << told.toStdString();
    EXPECT_FALSE(waitForPdf(before, QStringLiteral("-job_%1.pdf").arg(sent.captured(1))).isEmpty());

    // Kept as print/printer: in the settings file, and for the next print.
    SettingsStore reread(store.fileName());
    EXPECT_EQ(reread.host().printerName, queues.printing);
    EXPECT_EQ(printTargetOf(frame->session().context().settings()).name, queues.printing);
}

// A field of a PDF's document information as pdfinfo reads it.
QString pdfInfo(const QString &file, const QString &field) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {file});
    process.waitForFinished(30000);
    // MultilineOption lets ^ and $ match at each line of the output, so "Title:   Abc" gives "Abc"
    // for the field Title. A field that is absent, or a pdfinfo that does not start, gives an
    // empty string.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(field),
                           QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The print dialog's own PDF: the file carries the report's title, the organisation and the
// program, and the status bar says where it went, as for a PDF folder.
TEST_F(CupsPrintTest, APdfPrintedThroughTheDialogIsTitledAndToldInTheStatusBar) {
    HostSettings host = store.host();
    host.pdfFolder.clear();
    // A queue is already set here, yet the dialog must still open: the pending count below would
    // otherwise stay at 1.
    host.printerName = queues.printing;
    store.setHost(host);
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    const std::unique_ptr<DataView> view = retrieved(QStringLiteral("d_con_inativos"), {});
    const QString file = dir.filePath(QStringLiteral("pelo-dialogo.pdf"));
    ModalAnswers answers({[&](QWidget *w) {
        auto *dialog = qobject_cast<QPrintDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        // These are object names inside Qt's own dialog, not of this program. If either is not
        // found, the ASSERT_TRUE below leaves the callback before the null pointer is used.
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        ASSERT_TRUE(printers && fileName);
        printers->setCurrentIndex(printers->count() - 1);  // to a file (PDF), after the queues
        fileName->setText(file);
        dialog->accept();
    }});
    EXPECT_EQ(frame->session().host().PrintRecord(*view, true), 1);
    EXPECT_EQ(answers.pending(), 0);
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(pdfInfo(file, QStringLiteral("Title")),
              QStringLiteral("Consulta Inativos com Responsabilidade"));
    EXPECT_EQ(pdfInfo(file, QStringLiteral("Author")),
              QStringLiteral("Davevadev Odezaro - Universidade do Estado do Corvessa"));
    EXPECT_TRUE(pdfInfo(file, QStringLiteral("Creator")).startsWith(QStringLiteral("Ferrovane")));
    const auto *notice = frame->statusBar()->findChild<QLabel *>(QStringLiteral("pdf"));
    ASSERT_NE(notice, nullptr);
    // isVisibleTo() asks whether the label would show if the frame did, so the check holds even if
    // the frame is not on screen.
    EXPECT_TRUE(notice->isVisibleTo(frame.get()));
    // The label's text is markup, so the path is looked for in its escaped form: a & in a folder
    // name stands there as &amp;.
    EXPECT_TRUE(notice->text().contains(QDir::toNativeSeparators(file).toHtmlEscaped()))
        << notice->text().toStdString();
}

}  // namespace
}  // namespace fv
