/*
 * Prints the fixture's views to PDF and judges the result from outside: poppler's command line
 * tools read the files back, and the folder's listing shows what was left on disk. A view is
 * printed either with printView in one call or through a PrintJob, which takes views with add and
 * ends with close or cancel. The output file's name is read after close. Each test has its own
 * folder and freshly filled views, so page counts and file names can be given as literals.
 */
#include "platform/dataview/render/print_job.h"
#include "platform/runtime_error.h"

#include "render/print_fixture.h"
#include "support/pdf_text.h"
#include "support/succeeded.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace fv {
namespace {

using test::pdfText;

// Runs a poppler tool and gives its standard output.
QString poppler(const QString &tool, const QStringList &arguments) {
    // The checks are EXPECT because a function that returns a value cannot use gtest's fatal
    // assertions. After a failure the callers get whatever output there was, often none.
    QProcess process;
    process.start(tool, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << tool.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Takes the number from pdfinfo's "Pages:" line. Without that line it gives -1, which equals no
// real page count, so the comparison in the test fails.
int pdfPages(const QString &file) {
    const QString info = poppler(QStringLiteral("pdfinfo"), {file});
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Page size in points, "w x h", of one page.
QString pdfPageSize(const QString &file, int page) {
    const QString p = QString::number(page);
    const QString info = poppler(QStringLiteral("pdfinfo"),
                                 {QStringLiteral("-f"), p, QStringLiteral("-l"), p, file});
    // The " x " keeps the pattern off pdfinfo's "File size:" line, which gives bytes. Rounding
    // turns 841.89 x 595.28 into "842 x 595".
    const auto match =
        QRegularExpression(QStringLiteral("size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    return match.hasMatch() ? QStringLiteral("%1 x %2")
                                  .arg(qRound(match.captured(1).toDouble()))
                                  .arg(qRound(match.captured(2).toDouble()))
                            : QString();
}

class PrintJobTest : public test::PrintFixture {
  protected:
    QStringList filesInFolder() const {
        // Hidden files are listed too, so a leftover temporary file with a leading dot would also
        // be noticed.
        return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(PrintJobTest, PdfReadsBackInReadingOrder) {
    ASSERT_TRUE(succeeded(printView(*m_list, pdfTarget(), LayoutContext())));
    ASSERT_EQ(filesInFolder(), QStringList{QStringLiteral("t_grouped-1.pdf")});
    const QString file = m_folder.filePath(QStringLiteral("t_grouped-1.pdf"));
    // A file left with QTemporaryFile's owner-only permissions would fail here.
    EXPECT_TRUE(QFileInfo(file).permissions().testFlag(QFileDevice::ReadOther));
    ASSERT_EQ(pdfPages(file), 3);
    EXPECT_EQ(pdfPageSize(file, 1), QStringLiteral("842 x 595"));  // A4 landscape
    const QString page1 = pdfText(file, 1);
    const QStringList expectedOrder = {"Relatório",   "Servidor 01", "A",
                                       "X",           "Servidor 01", "Servidor 02",
                                       "Servidor 13", "NUVIS",       "Página 1 de 3"};
    // Each search starts where the last match ended, so the texts must come in this order.
    // "Servidor 01" is listed twice and needs two separate occurrences, one before the group's "A"
    // and one after its "X".
    qsizetype at = 0;
    for (const QString &text : expectedOrder) {
        const qsizetype found = page1.indexOf(text, at);
        ASSERT_GE(found, 0) << text.toStdString() << " after " << at << " in\n"
                            << page1.toStdString();
        at = found + text.size();
    }
    EXPECT_TRUE(pdfText(file, 3).contains(QStringLiteral("Página 3 de 3")));
}

// A value of ten megabytes prints as what its boxes show of it: the page's text holds its
// beginning, and the file only that much.
TEST_F(PrintJobTest, ATenMegabyteValuePrintsAsWhatItsBoxesShow) {
    // The 11 characters repeated 909,091 times make 10,000,001.
    m_list->setItem(1, QStringLiteral("nome"),
                    Value::string(QStringLiteral("Nome Silva ").repeated(909'091)));
    ASSERT_TRUE(succeeded(printView(*m_list, pdfTarget(), LayoutContext())));
    const QString file = m_folder.filePath(QStringLiteral("t_grouped-1.pdf"));
    const QString page1 = pdfText(file, 1);
    EXPECT_TRUE(page1.contains(QStringLiteral("RESPONSÁVEL: Nome Silva Nome")))
        << page1.toStdString();
    // Both limits lie far below the value's ten million characters, so they fail if the hidden
    // rest reaches the page's text or the file.
    EXPECT_LT(page1.size(), 3000);
    EXPECT_LT(QFileInfo(file).size(), 200'000);
}

TEST_F(PrintJobTest, PdfEmbedsTheFontsItUses) {
    ASSERT_TRUE(succeeded(printView(*m_list, pdfTarget(), LayoutContext())));
    const QString fonts =
        poppler(QStringLiteral("pdffonts"), {m_folder.filePath(QStringLiteral("t_grouped-1.pdf"))});
    // Two heading lines, then one line per font: name, type, encoding, emb, sub, uni, object.
    const QStringList lines = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
    QStringList names;
    for (const QString &line : lines) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(fields.size(), 7) << line.toStdString();
        // Counted from the end, because a font type such as "CID TrueType" holds a blank and
        // shifts the fields before it. The object ID takes two fields, so emb is the fifth from
        // last.
        EXPECT_EQ(fields[fields.size() - 5], QStringLiteral("yes")) << line.toStdString();
        names << fields[0];
    }
    // Sorted so that the order in which pdffonts meets the fonts does not matter. Duplicates stay
    // in, so a font embedded twice fails.
    names.sort();
    // Arial and MS Sans Serif, regular and bold, print in Liberation Sans.
    EXPECT_EQ(names, (QStringList{"LiberationSans", "LiberationSans-Bold"}));
}

TEST_F(PrintJobTest, JobGathersViewsEachFromANewPage) {
    PrintJob job(pdfTarget(), QStringLiteral("Relatórios"), LayoutContext());
    job.add(*m_list);
    job.add(*m_form);
    // The count is known before close: three pages of the list and two of the form.
    EXPECT_EQ(job.pageCount(), 3 + 2);
    QList<int> progress;
    const Result<void> closed = job.close([&](int done, int total) {
        EXPECT_EQ(total, 5);
        progress << done;
        return true;
    });
    ASSERT_TRUE(succeeded(closed));
    // Five pages give six calls, the first with nothing done yet. Returning true lets the job go
    // on.
    EXPECT_EQ(progress, (QList<int>{0, 1, 2, 3, 4, 5}));
    const QString file = job.outputFile();
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("Relatórios-1.pdf"));
    ASSERT_EQ(pdfPages(file), 5);
    EXPECT_TRUE(pdfText(file, 3).contains(QStringLiteral("Servidor 40")));
    EXPECT_EQ(pdfPageSize(file, 4), QStringLiteral("595 x 842"));  // the form: A4 portrait
    const QString page4 = pdfText(file, 4);
    EXPECT_TRUE(page4.contains(QStringLiteral("Ana Souza")));
    EXPECT_TRUE(page4.contains(QStringLiteral("1 de 2")));  // each view counts its own pages
    EXPECT_FALSE(page4.contains(QStringLiteral("Servidor")));
    EXPECT_TRUE(pdfText(file, 5).contains(QStringLiteral("Bruno Lima")));
}

// The pages are laid out as they are painted, at close; what they show is the view as it stood
// when it was added, even once it has changed or is gone.
TEST_F(PrintJobTest, EachViewPrintsAsItStoodWhenAdded) {
    // Expected pages: 1 Ana and 2 Bruno from the first add, 3 Carla and 4 Bruno from the second.
    PrintJob job(pdfTarget(), QStringLiteral("fichas"), LayoutContext());
    job.add(*m_form);
    m_form->setItem(1, QStringLiteral("nome"), Value::string(QStringLiteral("Carla Dias")));
    job.add(*m_form);
    // Destroying the view before pageCount and close shows that neither reads it any more.
    m_form.reset();
    EXPECT_EQ(job.pageCount(), 4);
    ASSERT_TRUE(succeeded(job.close()));
    const QString file = job.outputFile();
    ASSERT_EQ(pdfPages(file), 4);
    EXPECT_TRUE(pdfText(file, 1).contains(QStringLiteral("Ana Souza")));
    EXPECT_TRUE(pdfText(file, 3).contains(QStringLiteral("Carla Dias")));
    EXPECT_TRUE(pdfText(file, 4).contains(QStringLiteral("Bruno Lima")));
}

TEST_F(PrintJobTest, NeverOverwritesAFile) {
    // With number 1 taken beforehand, the two prints must move on to 2 and 3.
    QFile existing(m_folder.filePath(QStringLiteral("t_form-1.pdf")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();
    ASSERT_TRUE(succeeded(printView(*m_form, pdfTarget(), LayoutContext())));
    ASSERT_TRUE(succeeded(printView(*m_form, pdfTarget(), LayoutContext())));
    QStringList files = filesInFolder();
    files.sort();
    EXPECT_EQ(files, (QStringList{"t_form-1.pdf", "t_form-2.pdf", "t_form-3.pdf"}));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep"));
}

// A name that holds anything is taken: a link to nothing (left pointing at nothing) and a FIFO.
TEST_F(PrintJobTest, ANameHeldByALinkToNothingOrAFifoIsTaken) {
    const QString dangling = m_folder.filePath(QStringLiteral("t_form-1.pdf"));
    // QFile::exists follows links and gives false for this one, so a check by that call alone
    // would take the name for free.
    ASSERT_TRUE(QFile::link(m_folder.filePath(QStringLiteral("nada.pdf")), dangling));
    const QString fifo = m_folder.filePath(QStringLiteral("t_form-2.pdf"));
    // A plain open of a FIFO for writing waits for a reader, so a job that opened this name would
    // hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    PrintJob job(pdfTarget(), QStringLiteral("t_form"), LayoutContext());
    job.add(*m_form);
    ASSERT_TRUE(succeeded(job.close()));
    EXPECT_EQ(job.outputFile(), m_folder.filePath(QStringLiteral("t_form-3.pdf")));
    EXPECT_GT(pdfPages(job.outputFile()), 0);
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    // Writing through the link would have created its target.
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(QStringLiteral("nada.pdf"))));
    EXPECT_EQ(QFileInfo(fifo).isFile(), false);
    // QDir::System is needed to list the FIFO and the broken link. Three entries are those two and
    // the new PDF, with no temporary file beside them.
    EXPECT_EQ(QDir(m_folder.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                  .size(),
              3);
}

// The two dots, both slashes and the colon each become an underscore, while the blank stays. The
// number is then added as for other titles.
TEST_F(PrintJobTest, TitleBecomesASafeFileName) {
    PrintJob job(pdfTarget(), QStringLiteral("../Consulta: 1/2"), LayoutContext());
    job.add(*m_form);
    ASSERT_TRUE(succeeded(job.close()));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("___Consulta_ 1_2-1.pdf")});
}

TEST_F(PrintJobTest, CancelledJobWritesNothing) {
    PrintJob job(pdfTarget(), QStringLiteral("cancelado"), LayoutContext());
    job.add(*m_list);
    job.cancel();
    EXPECT_TRUE(job.cancelled());
    EXPECT_FALSE(job.isOpen());
    // A job ends once: after cancel, close gives a failed result and add throws.
    EXPECT_FALSE(job.close());  // already ended
    EXPECT_THROW(job.add(*m_form), RuntimeError);
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(PrintJobTest, ProgressCancelMidJobLeavesNoFile) {
    PrintJob job(pdfTarget(), QStringLiteral("parcial"), LayoutContext());
    job.add(*m_list);
    // The callback lets 0 and 1 pass and stops at 2, inside the three-page list. Stopping this way
    // is no error: close still succeeds, and cancelled() tells the difference.
    EXPECT_TRUE(succeeded(job.close([](int done, int) { return done < 2; })));
    EXPECT_TRUE(job.cancelled());
    EXPECT_TRUE(job.outputFile().isEmpty());
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(PrintJobTest, UnwritableFolderGivesAnErrorAndNoFile) {
    // Not even root may create files in /proc.
    for (const QString &folder : {QStringLiteral("/proc"), m_folder.filePath("nao-existe")}) {
        const Result<void> printed =
            printView(*m_list, PrintTarget::pdfFolder(folder), LayoutContext());
        ASSERT_FALSE(printed);
        // The message has to name the folder, since that is what the user can correct.
        EXPECT_TRUE(printed.error().toString().contains(folder))
            << printed.error().toString().toStdString();
    }
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(PrintJobTest, MissingPrinterGivesAnError) {
    // Needs a machine that has no printer of this name.
    const Result<void> printed = printView(
        *m_list, PrintTarget::printer(QStringLiteral("impressora-inexistente")), LayoutContext());
    ASSERT_FALSE(printed);
    EXPECT_EQ(printed.error().toString(),
              QStringLiteral("Impressão: impressora \"impressora-inexistente\" não encontrada"));
}

TEST_F(PrintJobTest, PdfDefaultPaperIsA4Portrait) {
    // Only the default is portrait; the grouped list sent to the same target comes out landscape,
    // 842 x 595.
    const QPageLayout layout = defaultPageLayout(pdfTarget());
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(layout.orientation(), QPageLayout::Portrait);
}

}  // namespace
}  // namespace fv
