/*
 * Collects views into one print job and sends them, on close, either to a new PDF in a folder or
 * to a printer. add copies each view and prepares its pages; close then paints all documents
 * through Pages, which lays out a page when it is asked for and gathers the outline meanwhile. For
 * a PDF the order is paint, finish with outline and information, then publish under a free name. A
 * job closes once: after close or cancel, add throws and close returns an error.
 */
#include "platform/dataview/render/print_job.h"

#include "platform/dataview/layout/report_layout.h"
#include "platform/dataview/render/page_output.h"
#include "platform/dataview/render/pdf_finishing.h"
#include "platform/dataview/render/print_log.h"
#include "platform/dataview/render/printer_output.h"
#include "platform/files/temporary_file.h"
#include "platform/runtime_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>
#include <variant>

namespace fv {

namespace {
// Zero margins, as the painting code takes the origin to be the paper's corner.
QPageLayout a4Portrait() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

QPrinterInfo findPrinter(const QString &name) {
    return name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
}

QString printerLabel(const QString &name) {
    return name.isEmpty() ? QStringLiteral("padrão") : QStringLiteral("\"%1\"").arg(name);
}

// The job's title as a file name: letters, digits, blanks, '-' and '_' kept, anything else
// (path separators included) replaced by '_'.
QString fileBase(const QString &title) {
    // "Notas 2/3" becomes "Notas 2_3"; a blank title falls back to a fixed name, so the result is
    // never empty.
    QString base = title.trimmed();
    for (QChar &c : base) {
        if (!c.isLetterOrNumber() && c != u' ' && c != u'-' && c != u'_')
            c = u'_';
    }
    return base.isEmpty() ? QStringLiteral("impressao") : base;
}

// Moves the finished temporary file to "<base>-<n>.pdf" with the first n that names nothing (not
// even a dangling link); never replaces a file. Returns the name given, or the errno.
std::variant<QString, int> publish(TemporaryFile &file, const QDir &folder, const QString &base) {
    if (const int error = file.finish(); error != 0)
        return error;
    // placeAsNew itself reports a taken name with EEXIST, so there is no separate test that
    // another process could invalidate. With "x-1.pdf" present the second round gives "x-2.pdf";
    // any other error ends the loop.
    for (int n = 1;; ++n) {
        const QString target = folder.filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(n));
        const int error = file.placeAsNew(target);
        if (error == 0)
            return target;
        if (error != EEXIST)
            return error;
    }
}
}  // namespace

// The page layout used for a job's views by default: the printer's own paper and orientation with
// the margins removed, or A4 portrait for a PDF folder or a printer that is not found.
QPageLayout defaultPageLayout(const PrintTarget &target) {
    if (target.kind == PrintTarget::Kind::PdfFolder)
        return a4Portrait();
    const QPrinterInfo info = findPrinter(target.name);
    if (info.isNull())
        return a4Portrait();
    QPrinter printer(info, QPrinter::HighResolution);
    QPageLayout layout = printer.pageLayout();
    // The minimum goes first: QPageLayout refuses margins below the minimum, and a printer's
    // minimum is usually above zero.
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF());
    return layout;
}

// A view added to a job: its copy, and its pages.
struct PrintJob::Document {
    // pages is built on *view, so view is declared first and destroyed last. Being on the heap, it
    // also keeps its address when the Document is moved within the vector.
    std::unique_ptr<DataView> view;
    std::unique_ptr<ReportPages> pages;
    QString bookmark;
};

// The job's views as a page source: each page laid out as it is painted, and the outline
// (bookmarks and group starts, pages counted from the job's first) gathered on the way.
class PrintJob::Pages final : public PageSource {
  public:
    explicit Pages(std::vector<Document> &documents) : m_documents(documents) {}

    int documentCount() const override { return static_cast<int>(m_documents.size()); }
    QPageLayout pageLayout(int document) const override {
        return m_documents[document].pages->pageLayout();
    }
    int pageCount(int document) const override { return m_documents[document].pages->pageCount(); }
    const FontTable &fonts(int document) const override {
        return m_documents[document].pages->fonts();
    }
    // Expects each page to be asked for once, in order, starting at 0 in each document; both the
    // page numbers and the outline are built from that sequence. Asking twice for a page would
    // repeat its entries and shift the numbers after it.
    const Page &page(int document, int page) override {
        const Document &d = m_documents[document];
        // With documents of 3 and 2 pages the second starts at 3, so an entry on its page 1 points
        // to page 4 of the job.
        if (page == 0)
            m_documentStart = m_pagesBefore;
        if (page == 0 && !d.bookmark.isEmpty())
            m_outline.push_back({0, m_documentStart, 0, d.bookmark});
        m_page.items.clear();
        m_groups.clear();
        d.pages->layout(page, m_page.items, m_groups);
        // A bookmark takes level 0 and pushes the document's groups one level down, under it;
        // without one the groups keep their own levels.
        const int under = d.bookmark.isEmpty() ? 0 : 1;
        for (const OutlineEntry &entry : m_groups)
            m_outline.push_back(
                {entry.level + under, m_documentStart + page, entry.y, entry.title});
        ++m_pagesBefore;
        return m_page;
    }
    // Complete only once all pages have been painted.
    const std::vector<OutlineEntry> &outline() const { return m_outline; }

  private:
    std::vector<Document> &m_documents;
    Page m_page;
    std::vector<OutlineEntry> m_groups;
    std::vector<OutlineEntry> m_outline;
    int m_pagesBefore = 0;
    int m_documentStart = 0;
};

PrintJob::PrintJob(PrintTarget target, QString title, LayoutContext context)
    : m_target(std::move(target)), m_title(std::move(title)), m_context(std::move(context)) {
    // Reads m_target, since target has been moved from by now.
    m_context.defaultPageLayout = defaultPageLayout(m_target);
}

// Defined here because destroying the documents needs the complete Document type.
PrintJob::~PrintJob() = default;

void PrintJob::add(const DataView &view, const QString &bookmark) {
    if (!m_open)
        throw RuntimeError(
            QStringLiteral("Impressão \"%1\": o trabalho já foi encerrado").arg(m_title));
    // The pages are laid out from the snapshot, not from the caller's view, as layout continues
    // until close.
    Document document{view.snapshot(), nullptr, bookmark};
    document.pages = std::make_unique<ReportPages>(*document.view, m_context);
    // The first view names the whole job; later ones do not change its title, author or subject.
    if (m_documents.empty())
        m_info = documentInfoOf(view, m_title);
    m_documents.push_back(std::move(document));
}

int PrintJob::pageCount() const {
    int count = 0;
    for (const Document &document : m_documents)
        count += document.pages->pageCount();
    return count;
}

Result<void> PrintJob::close(const PrintProgress &progress) {
    if (!m_open)
        return Error{{},
                     QStringLiteral("Impressão \"%1\": o trabalho já foi encerrado").arg(m_title)};
    // Set before any output, so a job whose output fails cannot be closed again either.
    m_open = false;
    if (m_documents.empty())
        return {};
    const int pages = pageCount();
    Result<void> closed = m_target.kind == PrintTarget::Kind::PdfFolder ? closeToPdf(progress)
                                                                        : closeToPrinter(progress);
    // Cancelling is no error: the result is then a success and only m_cancelled tells the two
    // apart.
    if (!closed)
        qCWarning(lcPrint).noquote() << closed.error().toString().simplified();  // one line
    else if (m_cancelled)
        qCInfo(lcPrint).noquote() << QStringLiteral("impressão \"%1\" cancelada").arg(m_title);
    else
        qCInfo(lcPrint).noquote()
            << QStringLiteral("impressão \"%1\": %2 página(s) para %3")
                   .arg(m_title)
                   .arg(pages)
                   .arg(m_target.kind == PrintTarget::Kind::PdfFolder ? m_outputFile
                        : m_target.name.isEmpty()
                            ? QStringLiteral("a impressora padrão")
                            : QStringLiteral("a impressora %1").arg(m_target.name));
    // Gathered after output, failed or not, and before the documents that hold the lists are
    // dropped.
    for (const Document &document : m_documents)
        m_missingBitmaps.add(document.pages->missingBitmaps());
    m_documents.clear();
    return closed;
}

void PrintJob::cancel() {
    m_open = false;
    m_cancelled = true;
    m_documents.clear();
}

Result<void> PrintJob::closeToPdf(const PrintProgress &progress) {
    const QDir folder(m_target.name);
    // The empty name is tested apart because QDir takes it for the current directory, which
    // exists.
    if (m_target.name.isEmpty() || !folder.exists())
        return Error{
            {}, QStringLiteral("Impressão em PDF: a pasta \"%1\" não existe").arg(m_target.name)};
    const QString base = fileBase(m_title);
    // Painted into a temporary file and finished there (outline, document information), which
    // then takes its final name.
    TemporaryFile staged(folder.filePath(base + QStringLiteral(".pdf")));
    // painted borrows the handle of staged: closing it leaves the handle open for staged, which
    // still has to finish and place the file.
    QFile painted;
    if (staged.error() != 0 ||
        !painted.open(staged.handle(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return Error{{},
                     QStringLiteral("Impressão em PDF: não foi possível gravar na pasta \"%1\": %2")
                         .arg(m_target.name, staged.error() != 0 ? systemReason(staged.error())
                                                                 : painted.errorString())};

    // Stays Failed when the painter cannot begin, so that case is reported with the write errors
    // below.
    OutputResult result = OutputResult::Failed;
    Pages pages(m_documents);
    {
        // The block ends the writer's life before painted is closed; the painter, declared after
        // the writer, goes before it.
        QPdfWriter writer(&painted);
        writer.setTitle(m_info.title);
        writer.setCreator(pdfCreator());
        writer.setPageLayout(m_documents.front().pages->pageLayout());
        // One dot per cm1000, the layout's measure: the text is drawn with the very font
        // engines it was measured with, none loaded again at another size.
        writer.setResolution(2540);
        QPainter painter;
        if (painter.begin(&writer)) {
            result = paintDocuments(painter, writer, pages, progress);
            painter.end();
        }
    }
    // Returns before publish, so a cancelled job gets no final name in the folder.
    if (result == OutputResult::Cancelled) {
        m_cancelled = true;
        return {};
    }
    // Closing writes out what is still buffered and may fail itself, so the error is checked after
    // it. finishPdf then opens the file anew by name and needs it whole.
    painted.close();
    // The temporary name means nothing to the user: a failure names the print and its folder.
    if (result == OutputResult::Failed || painted.error() != QFileDevice::NoError)
        return Error{
            {},
            QStringLiteral("Impressão em PDF: falha ao gravar o PDF de \"%1\" na pasta \"%2\": %3")
                .arg(m_title, m_target.name, painted.errorString())};
    if (const Result<void> finished = finishPdf(staged.fileName(), pages.outline(), m_info);
        !finished)
        return Error{
            {},
            QStringLiteral(
                "Impressão em PDF: falha ao completar o PDF de \"%1\" na pasta \"%2\" com o "
                "índice: %3")
                .arg(m_title, m_target.name, finished.error().toString())};
    // Naming comes last, so a file under its final name has been painted and finished completely.
    const std::variant<QString, int> published = publish(staged, folder, base);
    if (const int *error = std::get_if<int>(&published))
        return Error{
            {},
            QStringLiteral("Impressão em PDF: não foi possível dar nome ao arquivo em \"%1\": %2")
                .arg(m_target.name, systemReason(*error))};
    m_outputFile = std::get<QString>(published);
    return {};
}

Result<void> PrintJob::closeToPrinter(const PrintProgress &progress) {
    const QPrinterInfo info = findPrinter(m_target.name);
    if (info.isNull())
        return Error{{},
                     QStringLiteral("Impressão: impressora %1 não encontrada")
                         .arg(printerLabel(m_target.name))};
    QPrinter printer(info, QPrinter::HighResolution);
    // Puts the origin at the paper's corner instead of the printable area's, which is what
    // paintDocuments expects.
    printer.setFullPage(true);
    printer.setDocName(m_info.title);
    // Set before painting starts, since the first page must already have the first document's
    // layout.
    printer.setPageLayout(m_documents.front().pages->pageLayout());
    if (!printer.isValid())
        return Error{{},
                     QStringLiteral("Impressão: impressora %1 indisponível")
                         .arg(printerLabel(m_target.name))};
    Pages pages(m_documents);
    const Result<void> sent = sendToPrinter(printer, pages, progress, &m_printerJob);
    // Copied even when sending failed; close looks at the error first.
    m_cancelled = m_printerJob.cancelled;
    return sent;
}

// Prints a single view as a job of its own. The data object's name serves as job title, and so as
// the PDF's file name and as the title of a report without a title line.
Result<void> printView(const DataView &view, const PrintTarget &target,
                       const LayoutContext &context, const PrintProgress &progress) {
    PrintJob job(target, view.dataObject(), context);
    job.add(view);
    return job.close(progress);
}

}  // namespace fv
