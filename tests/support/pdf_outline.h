#pragma once

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace fv::test {

// One bookmark of a PDF's outline as a reader sees it: its depth (0 at the top), the page it
// goes to (from 1) and its title.
struct PdfBookmark {
    int level = 0;
    int page = 0;
    QString title;
    bool operator==(const PdfBookmark &) const = default;
};

inline void PrintTo(const PdfBookmark &b, std::ostream *os) {
    *os << "{" << b.level << ", p. " << b.page << ", \"" << b.title.toStdString() << "\"}";
}

// The outline of a PDF, read with qpdf, in reading order.
inline std::vector<PdfBookmark> pdfOutline(const QString &file) {
    const QByteArray name = QFile::encodeName(file);  // qpdf keeps it while it reads
    QPDF pdf;
    pdf.processFile(name.constData());
    std::map<QPDFObjGen, int> pageNumbers;
    int number = 0;
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages())
        pageNumbers[page.getObjectHandle().getObjGen()] = ++number;
    std::vector<PdfBookmark> out;
    std::function<void(std::vector<QPDFOutlineObjectHelper>, int)> walk =
        [&](std::vector<QPDFOutlineObjectHelper> items, int level) {
            for (QPDFOutlineObjectHelper &item : items) {
                const auto page = pageNumbers.find(item.getDestPage().getObjGen());
                out.push_back({level, page == pageNumbers.end() ? 0 : page->second,
                               QString::fromStdString(item.getTitle())});
                walk(item.getKids(), level + 1);
            }
        };
    QPDFOutlineDocumentHelper outlines(pdf);
    walk(outlines.getTopLevelOutlines(), 0);
    return out;
}

// One field of the document information as pdfinfo (poppler) reads it: "Title", "Author",
// "Subject", "Creator".
inline QString pdfInfoField(const QString &file, const QString &field) {
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {file});
    EXPECT_TRUE(process.waitForFinished(30000)) << file.toStdString();
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    const auto match = QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(field),
                                          QRegularExpression::MultilineOption)
                           .match(info);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

}  // namespace fv::test
