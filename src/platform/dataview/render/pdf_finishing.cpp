#include "platform/dataview/render/pdf_finishing.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>

namespace fv {

namespace {

constexpr double kPointsPerCm1000 = 72.0 / 2540.0;

QPDFObjectHandle text(const QString &value) {
    return QPDFObjectHandle::newUnicodeString(value.toStdString());
}

// Goes to the page with its top edge at top (points from the page's bottom), the horizontal
// position and the zoom kept as the reader has them.
QPDFObjectHandle destination(QPDFPageObjectHelper &page, int y) {
    const double top = page.getMediaBox().getArrayAsRectangle().ury - y * kPointsPerCm1000;
    QPDFObjectHandle dest = QPDFObjectHandle::newArray();
    dest.appendItem(page.getObjectHandle());
    dest.appendItem(QPDFObjectHandle::newName("/XYZ"));
    dest.appendItem(QPDFObjectHandle::newNull());
    dest.appendItem(QPDFObjectHandle::newReal(top, 2));
    dest.appendItem(QPDFObjectHandle::newNull());
    return dest;
}

// The outline dictionaries: the root (/Outlines) and one item per entry, each linked to its
// parent, its siblings and its children, every item open.
void addOutline(QPDF &pdf, const std::vector<OutlineEntry> &outline) {
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    struct Node {
        QPDFObjectHandle item;
        std::vector<std::size_t> children;
    };
    std::vector<Node> nodes;
    nodes.push_back({pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>")), {}});
    std::vector<std::size_t> open{0};  // open[d]: the last item at depth d, 0 the root
    for (const OutlineEntry &entry : outline) {
        // An entry deeper than the one before it goes under that one.
        open.resize(std::min<std::size_t>(static_cast<std::size_t>(entry.level), open.size() - 1) +
                    1);
        const std::size_t parent = open.back();
        QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", text(entry.title));
        item.replaceKey("/Parent", nodes[parent].item);
        item.replaceKey("/Dest",
                        destination(pages.at(static_cast<std::size_t>(entry.page)), entry.y));
        nodes.push_back({item, {}});
        nodes[parent].children.push_back(nodes.size() - 1);
        open.push_back(nodes.size() - 1);
    }
    // Children come after their parent, so counting backwards finds every count it needs.
    std::vector<long long> shown(nodes.size(), 0);
    for (std::size_t n = nodes.size(); n-- > 0;) {
        const std::vector<std::size_t> &children = nodes[n].children;
        if (children.empty())
            continue;
        for (std::size_t i = 0; i < children.size(); ++i) {
            shown[n] += 1 + shown[children[i]];
            QPDFObjectHandle child = nodes[children[i]].item;
            if (i > 0)
                child.replaceKey("/Prev", nodes[children[i - 1]].item);
            if (i + 1 < children.size())
                child.replaceKey("/Next", nodes[children[i + 1]].item);
        }
        nodes[n].item.replaceKey("/First", nodes[children.front()].item);
        nodes[n].item.replaceKey("/Last", nodes[children.back()].item);
        nodes[n].item.replaceKey("/Count", QPDFObjectHandle::newInteger(shown[n]));
    }
    QPDFObjectHandle root = pdf.getRoot();
    root.replaceKey("/Outlines", nodes.front().item);
    root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
}

void setInformation(QPDF &pdf, const DocumentInfo &info) {
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle dictionary = trailer.getKey("/Info");
    if (!dictionary.isDictionary()) {
        dictionary = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", dictionary);
    }
    for (const auto &[key, value] :
         {std::pair{"/Title", &info.title}, std::pair{"/Author", &info.author},
          std::pair{"/Subject", &info.subject}}) {
        if (!value->isEmpty())
            dictionary.replaceKey(key, text(*value));
    }
}

}  // namespace

QString finishPdf(const QString &input, const QString &output,
                  const std::vector<OutlineEntry> &outline, const DocumentInfo &info) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(input).constData());
        if (!outline.empty())
            addOutline(pdf, outline);
        setInformation(pdf, info);
        QPDFWriter writer(pdf, QFile::encodeName(output).constData());
        writer.write();
        return QString();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
}

}  // namespace fv
