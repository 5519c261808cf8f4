/*
 * Prints views to PDF through a PrintJob and reads the files back to check the bookmarks, the
 * document information and the soundness of the result. The tests add views to a job and let print
 * close it, since the file is read only after that. Two further tests call finishPdf and
 * documentInfoOf directly, without printing.
 */
#include "platform/dataview/render/document_info.h"
#include "platform/dataview/render/pdf_finishing.h"
#include "platform/dataview/render/print_job.h"

#include "render/print_fixture.h"
#include "support/pdf_outline.h"
#include "support/pdf_text.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace fv {
namespace {

using test::PdfBookmark;
using test::pdfInfoField;
using test::pdfOutline;
using test::pdfText;

// The page of a PDF (from 1) whose text holds text; 0 when none does.
int pageShowing(const QString &file, int pages, const QString &text) {
    // Pages are tried in order, so the first one holding the text is returned. Callers have to
    // treat 0 as not found before using it as a page.
    for (int p = 1; p <= pages; ++p) {
        if (pdfText(file, p).contains(text))
            return p;
    }
    return 0;
}

// Takes the views, the target and the folder from PrintFixture and adds the closing step that the
// tests share.
class PdfOutlineTest : public test::PrintFixture {
  protected:
    QString print(PrintJob &job) {
        // A failed close is recorded but does not stop the test, because a function that returns a
        // value cannot use ASSERT.
        EXPECT_TRUE(succeeded(job.close()));
        return job.outputFile();
    }
};

TEST_F(PdfOutlineTest, AGroupedListHasOneBookmarkPerGroupAtItsFirstPage) {
    if (!test::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    PrintJob job(pdfTarget(), QStringLiteral("lista"), LayoutContext());
    job.add(*m_list);
    const QString file = print(job);
    const int groupB = pageShowing(file, 3, QStringLiteral("B: Servidor 21"));
    // Rules out 0, for text not found, and 1, where a bookmark that wrongly pointed to the first
    // page would pass unnoticed.
    ASSERT_GT(groupB, 1);
    // A bookmark is its level from 0, its page from 1 and its title. X occurs under both A and B
    // and gets a bookmark in each.
    EXPECT_EQ(pdfOutline(file), (std::vector<PdfBookmark>{
                                    {0, 1, QStringLiteral("A A: Servidor 01")},
                                    {1, 1, QStringLiteral("X")},
                                    {0, groupB, QStringLiteral("B B: Servidor 21")},
                                    {1, groupB, QStringLiteral("X")},
                                }));
}

TEST_F(PdfOutlineTest, ViewsAddedWithABookmarkAreNamedAtTheirFirstPageTheirGroupsUnderIt) {
    PrintJob job(pdfTarget(), QStringLiteral("fichas"), LayoutContext());
    job.add(*m_form, QStringLiteral("00000001 - ANA SOUZA"));
    job.add(*m_form, QStringLiteral("00000002 - BRUNO LIMA"));
    job.add(*m_list, QStringLiteral("Lista"));
    const QString file = print(job);
    const std::vector<PdfBookmark> outline = pdfOutline(file);
    // Guards the four lookups below, which would read past the end of a shorter outline.
    ASSERT_GE(outline.size(), 4u);
    EXPECT_EQ(outline[0], (PdfBookmark{0, 1, QStringLiteral("00000001 - ANA SOUZA")}));
    // The first form fills pages 1 and 2, so the second starts on 3 and the list on 5.
    EXPECT_EQ(outline[1], (PdfBookmark{0, 3, QStringLiteral("00000002 - BRUNO LIMA")}));
    EXPECT_EQ(outline[2], (PdfBookmark{0, 5, QStringLiteral("Lista")}));
    // Under a named view the groups move down one level: A is at 1 here, while it is at 0 when the
    // list is added without a bookmark.
    EXPECT_EQ(outline[3], (PdfBookmark{1, 5, QStringLiteral("A A: Servidor 01")}));
    EXPECT_EQ(outline.back().level, 2);  // B's sub-group X
}

TEST_F(PdfOutlineTest, AReportWithoutGroupsHasNoOutline) {
    PrintJob job(pdfTarget(), QStringLiteral("ficha"), LayoutContext());
    job.add(*m_form);
    EXPECT_TRUE(pdfOutline(print(job)).empty());
}

TEST_F(PdfOutlineTest, TheDocumentInformationNamesTheReport) {
    PrintJob job(pdfTarget(), QStringLiteral("lista"), LayoutContext());
    job.add(*m_list);
    const QString file = print(job);
    // The title comes from the report and not from the job's name, lista; the subject is the name
    // of the data object.
    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Title")), QStringLiteral("Relatório"));
    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Subject")), QStringLiteral("t_grouped"));
    EXPECT_TRUE(pdfInfoField(file, QStringLiteral("Creator")).startsWith(u"Ferrovane"));
}

// The outline and the information are an update appended to the painted file: qpdf finds
// the whole file sound, the pages as painted and the outline's links to them.
TEST_F(PdfOutlineTest, TheFinishedFileChecksSound) {
    if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    PrintJob job(pdfTarget(), QStringLiteral("lista"), LayoutContext());
    job.add(*m_list, QStringLiteral("Lista"));
    job.add(*m_form);
    const QString file = print(job);
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
    // The exit code means something only once the process has ended, so running out of the 30
    // seconds stops the test here.
    ASSERT_TRUE(check.waitForFinished(30000));
    const QString report = QString::fromUtf8(check.readAllStandardOutput());
    // qpdf exits with a code other than 0 for warnings as well as errors, so 0 excludes both.
    EXPECT_EQ(check.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("No syntax or stream encoding errors")))
        << report.toStdString();
    // The form adds nothing, having neither a bookmark nor groups.
    EXPECT_EQ(pdfOutline(file).size(), 1u + 2u + 2u);  // the bookmark, groups A and B, each X
}

TEST_F(PdfOutlineTest, AFileQPdfWriterDidNotWriteIsAnErrorAndLeftAsItWas) {
    const QString broken = m_folder.filePath(QStringLiteral("quebrado.part"));
    // Starts like a PDF but has no cross-reference table or trailer to which an update could be
    // attached.
    const QByteArray content = "%PDF-1.4 nada mais";
    QFile out(broken);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(content);
    // Closing writes the buffered bytes to disk before finishPdf opens the file by name.
    out.close();
    const Result<void> finished = finishPdf(broken, {{0, 0, 0, QStringLiteral("A")}}, {});
    ASSERT_FALSE(finished);
    EXPECT_FALSE(finished.error().what.isEmpty());
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), content);
}

// The shipped type list: its title line and the organisation of its heading.
TEST(DocumentInfo, TitleLineAndOrganisationOfAShippedList) {
    ViewRegistry views;
    ASSERT_TRUE(succeeded(loadShippedViews(views)));
    DataView list(views);
    list.setDataObject(QStringLiteral("d_con_tipo_responsab"));
    const long row = list.insertRow(0);
    list.setItem(row, QStringLiteral("tipo_responsabilidade_dsc_respons"),
                 Value::string("Ordenador de Despesa"));
    list.setItem(row, QStringLiteral("responsabilidade_tipo_perfil"), Value::string("S"));
    const DocumentInfo info = documentInfoOf(list, QStringLiteral("d_con_tipo_responsab"));
    // The row's values end up in the title: the type's description is used as it is, and the
    // profile S shows as Substitutos.
    EXPECT_EQ(info.title,
              QStringLiteral("Consulta da Responsabilidade Ordenador de Despesa Substitutos"));
    EXPECT_EQ(info.author,
              QStringLiteral("Davevadev Odezaro - Universidade do Estado do Corvessa"));
    EXPECT_EQ(info.subject, QStringLiteral("d_con_tipo_responsab"));

    DataView untitled(views);
    untitled.setDataObject(QStringLiteral("d_con_anos_irpf"));
    // This view yields no title line, so the name passed in is used. It differs from the data
    // object's name, which shows which of the two is taken.
    EXPECT_EQ(documentInfoOf(untitled, QStringLiteral("anos")).title, QStringLiteral("anos"));
}

}  // namespace
}  // namespace fv
