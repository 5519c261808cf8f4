#include "platform/dataview/render/pdf_finishing.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>

namespace fv {

namespace {

constexpr double kPointsPerCm1000 = 72.0 / 2540.0;

// Writes all of data to out, opened unbuffered: what the disk takes only in part is written on
// until the system refuses it, so that out's error then says why (no room, too large).
bool writeAll(QFile &out, QByteArrayView data) {
    while (!data.isEmpty()) {
        const qint64 written = out.write(data.data(), data.size());
        if (written <= 0)
            return false;
        data = data.sliced(written);
    }
    return true;
}

// A dictionary's text as words (names, numbers, "R"), the delimiters << >> [ ] taken for
// blanks and a name always a word of its own: enough to read the dictionaries QPdfWriter
// writes, whose values are names, numbers, references and arrays of them.
QList<QByteArray> wordsOf(QByteArray text) {
    for (char &c : text) {
        if (c == '<' || c == '>' || c == '[' || c == ']')
            c = ' ';
    }
    return text.replace("/", " /").simplified().split(' ');
}

// The words after key (a name, "/Root"); none when key is not among words.
QList<QByteArray> after(const QList<QByteArray> &words, const char *key) {
    const qsizetype at = words.indexOf(key);
    return at < 0 ? QList<QByteArray>() : words.sliced(at + 1);
}

// The objects of the references ("N 0 R") that words start with, in order.
std::vector<int> references(const QList<QByteArray> &words) {
    std::vector<int> numbers;
    for (qsizetype i = 0; i + 2 < words.size() && words[i + 1] == "0" && words[i + 2] == "R";
         i += 3)
        numbers.push_back(words[i].toInt());
    return numbers;
}

// The object of the reference after key; 0 when there is none.
int referenceAt(const QList<QByteArray> &words, const char *key) {
    const std::vector<int> found = references(after(words, key));
    return found.empty() ? 0 : found.front();
}

// The parts of a file QPdfWriter wrote that an update refers to: its cross-reference table
// (one classic table), its trailer, the catalog, the information dictionary and the pages.
class WrittenPdf {
  public:
    explicit WrittenPdf(QFile &file) : m_file(file) {}

    // An error when the file is not one QPdfWriter writes.
    Result<void> read() {
        const qint64 size = m_file.size();
        const qint64 tailStart = std::max<qint64>(0, size - 2048);
        const QByteArray tail = chunk(tailStart, size - tailStart);
        const qsizetype trailer = tail.lastIndexOf("trailer");
        const qsizetype startXref = tail.indexOf("startxref", std::max<qsizetype>(trailer, 0));
        const QList<QByteArray> end =
            startXref < 0 ? QList<QByteArray>() : wordsOf(tail.sliced(startXref));
        if (trailer < 0 || end.size() != 3 || end[2] != "%%EOF")
            return fail(QStringLiteral("não há trailer no fim do arquivo"));
        m_startXref = end[1].toLongLong();
        const QList<QByteArray> dictionary = wordsOf(tail.sliced(trailer, startXref - trailer));
        const QList<QByteArray> objects = after(dictionary, "/Size");
        m_size = objects.isEmpty() ? 0 : objects.front().toInt();
        m_root = referenceAt(dictionary, "/Root");
        m_info = referenceAt(dictionary, "/Info");
        if (m_size <= 0 || m_root <= 0 || !readXref())
            return fail(QStringLiteral("não foi possível ler a tabela de referências cruzadas"));
        const std::optional<QByteArray> catalog = object(m_root);
        const int pages = catalog ? referenceAt(wordsOf(*catalog), "/Pages") : 0;
        const std::optional<QByteArray> tree = pages > 0 ? object(pages) : std::nullopt;
        if (!tree)
            return fail(QStringLiteral("não foi possível ler a árvore de páginas"));
        m_pages = references(after(wordsOf(*tree), "/Kids"));
        if (m_pages.empty())
            return fail(QStringLiteral("a árvore de páginas não tem páginas"));
        m_catalog = *catalog;
        return {};
    }

    int size() const { return m_size; }
    int root() const { return m_root; }
    int info() const { return m_info; }  // 0 when the file has none
    qint64 startXref() const { return m_startXref; }
    const std::vector<int> &pages() const { return m_pages; }
    const QByteArray &catalog() const { return m_catalog; }

    // The body of an object, between "N 0 obj" and "endobj".
    std::optional<QByteArray> object(int number) {
        const auto at = m_offsets.find(number);
        if (at == m_offsets.end())
            return std::nullopt;
        QByteArray text;
        for (qint64 from = at->second;; from += kChunk) {
            const QByteArray more = chunk(from, kChunk);
            if (more.isEmpty())
                return std::nullopt;
            text += more;
            if (const qsizetype end = text.indexOf("endobj"); end >= 0) {
                const qsizetype start = text.indexOf("obj");
                return start >= 0 && start < end ? text.mid(start + 3, end - start - 3)
                                                 : std::optional<QByteArray>();
            }
        }
    }

    // The height of a page's media box, in points.
    std::optional<double> pageTop(int page) {
        const std::optional<QByteArray> body = object(m_pages.at(static_cast<std::size_t>(page)));
        const QList<QByteArray> box =
            body ? after(wordsOf(*body), "/MediaBox") : QList<QByteArray>();
        bool number = false;
        const double top = box.size() >= 4 ? box[3].toDouble(&number) : 0;
        return number ? std::optional<double>(top) : std::nullopt;
    }

  private:
    static constexpr qint64 kChunk = 4096;

    static Error fail(const QString &what) { return {{}, what}; }

    QByteArray chunk(qint64 from, qint64 length) {
        if (!m_file.seek(from))
            return QByteArray();
        return m_file.read(length);
    }

    bool readXref() {
        QByteArray table;
        for (qint64 from = m_startXref; !table.contains("trailer"); from += kChunk) {
            const QByteArray more = chunk(from, kChunk);
            if (more.isEmpty())
                return false;
            table += more;
        }
        table.truncate(table.indexOf("trailer"));
        const QList<QByteArray> lines = table.split('\n');
        if (lines.isEmpty() || lines.front().trimmed() != "xref")
            return false;
        int next = -1;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].simplified().split(' ');
            if (fields.size() == 2) {  // a subsection: first object, count
                next = fields[0].toInt();
            } else if (fields.size() == 3 && next >= 0) {
                if (fields[2] == "n")
                    m_offsets[next] = fields[0].toLongLong();
                ++next;
            }
        }
        return !m_offsets.empty();
    }

    QFile &m_file;
    std::map<int, qint64> m_offsets;
    std::vector<int> m_pages;  // page objects in order
    QByteArray m_catalog;
    qint64 m_startXref = 0;
    int m_size = 0, m_root = 0, m_info = 0;
};

// A PDF text string: UTF-16BE with its byte order mark, in hexadecimal.
QByteArray text(const QString &value) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    QByteArray out = "<FEFF";
    out.reserve(out.size() + 4 * value.size() + 1);
    for (const QChar c : value) {
        for (int shift = 12; shift >= 0; shift -= 4)
            out += kDigits[(c.unicode() >> shift) & 0xF];
    }
    return out + '>';
}

QByteArray ref(int number) {
    return QByteArray::number(number) + " 0 R";
}

// The body of an information dictionary without the keys given: QPdfWriter's own entries
// (creator, producer, creation date) kept as written.
QByteArray withoutKeys(const QByteArray &body, const QStringList &keys) {
    QString inner = QString::fromLatin1(body).section(QStringLiteral("<<"), 1);
    inner.truncate(inner.lastIndexOf(QStringLiteral(">>")));
    inner.remove(
        QRegularExpression(QStringLiteral("(%1)\\s*(<[0-9A-Fa-f\\s]*>|\\((\\\\.|[^\\\\)])*\\))")
                               .arg(keys.join(u'|'))));
    return inner.toLatin1();
}

// The objects an update adds or replaces, by number, in the order they are written.
class Update {
  public:
    explicit Update(int firstNew) : m_next(firstNew) {}
    int reserve() { return m_next++; }
    bool empty() const { return m_objects.empty(); }
    void set(int number, QByteArray body) { m_objects.emplace_back(number, std::move(body)); }

    // Appends the objects, their cross-reference section and a trailer that follows prev.
    bool appendTo(QFile &out, int root, int info, qint64 prev) {
        QByteArray xref = "xref\n";
        qint64 offset = out.size();
        if (!out.seek(offset))
            return false;
        QByteArray written = "\n";
        offset += 1;
        for (const auto &[number, body] : m_objects) {
            const QByteArray object = QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
            xref += QByteArray::number(number) + " 1\n" +
                    QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
            written += object;
            offset += object.size();
        }
        written += xref + "trailer\n<<\n/Size " + QByteArray::number(m_next) + "\n/Root " +
                   ref(root) + (info > 0 ? "\n/Info " + ref(info) : QByteArray()) + "\n/Prev " +
                   QByteArray::number(prev) + "\n>>\nstartxref\n" + QByteArray::number(offset) +
                   "\n%%EOF\n";
        return writeAll(out, written);
    }

  private:
    int m_next;
    std::vector<std::pair<int, QByteArray>> m_objects;
};

// The outline: its root and one item per entry, each linked to its parent, its siblings and
// its children, every item open; a destination goes to its page with the page's top edge at
// the entry's place. Returns the root's number, 0 when an entry's page cannot be read.
int addOutline(Update &update, WrittenPdf &pdf, const std::vector<OutlineEntry> &outline) {
    struct Node {
        int number = 0;
        QByteArray entries;  // the item's own keys
        std::vector<std::size_t> children;
    };
    std::vector<Node> nodes{{update.reserve(), "/Type /Outlines", {}}};
    std::map<int, double> tops;        // page -> top of its media box
    std::vector<std::size_t> open{0};  // open[d]: the last item at depth d, 0 the root
    for (const OutlineEntry &entry : outline) {
        if (entry.page < 0 || entry.page >= static_cast<int>(pdf.pages().size()))
            return 0;
        if (!tops.count(entry.page)) {
            const std::optional<double> top = pdf.pageTop(entry.page);
            if (!top)
                return 0;
            tops[entry.page] = *top;
        }
        // An entry deeper than the one before it goes under that one.
        open.resize(std::min<std::size_t>(static_cast<std::size_t>(entry.level), open.size() - 1) +
                    1);
        const std::size_t parent = open.back();
        Node node{update.reserve(),
                  "/Title " + text(entry.title) + "\n/Parent " + ref(nodes[parent].number) +
                      "\n/Dest [" + ref(pdf.pages()[static_cast<std::size_t>(entry.page)]) +
                      " /XYZ null " +
                      QByteArray::number(tops[entry.page] - entry.y * kPointsPerCm1000, 'f', 2) +
                      " null]",
                  {}};
        nodes.push_back(std::move(node));
        nodes[parent].children.push_back(nodes.size() - 1);
        open.push_back(nodes.size() - 1);
    }
    // Children come after their parent, so counting backwards finds every count it needs.
    std::vector<long long> shown(nodes.size(), 0);
    for (std::size_t n = nodes.size(); n-- > 0;) {
        const std::vector<std::size_t> &children = nodes[n].children;
        for (std::size_t i = 0; i < children.size(); ++i) {
            shown[n] += 1 + shown[children[i]];
            Node &child = nodes[children[i]];
            if (i > 0)
                child.entries += "\n/Prev " + ref(nodes[children[i - 1]].number);
            if (i + 1 < children.size())
                child.entries += "\n/Next " + ref(nodes[children[i + 1]].number);
        }
        if (!children.empty()) {
            nodes[n].entries += "\n/First " + ref(nodes[children.front()].number) + "\n/Last " +
                                ref(nodes[children.back()].number) + "\n/Count " +
                                QByteArray::number(shown[n]);
        }
    }
    for (const Node &node : nodes)
        update.set(node.number, "<<\n" + node.entries + "\n>>");
    return nodes.front().number;
}

}  // namespace

Result<void> finishPdf(const QString &fileName, const std::vector<OutlineEntry> &outline,
                       const DocumentInfo &info) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return Error{{}, file.errorString()};
    WrittenPdf pdf(file);
    if (Result<void> read = pdf.read(); !read)
        return read;

    Update update(pdf.size());
    if (!outline.empty()) {
        const int root = addOutline(update, pdf, outline);
        if (root == 0)
            return Error{{}, QStringLiteral("não foi possível ler uma página do índice")};
        QByteArray catalog = pdf.catalog().trimmed();
        catalog.chop(2);  // its closing ">>"
        update.set(pdf.root(),
                   catalog + "\n/Outlines " + ref(root) + "\n/PageMode /UseOutlines\n>>");
    }
    QStringList keys;
    QByteArray entries;
    for (const auto &[key, value] :
         {std::pair{"/Title", &info.title}, std::pair{"/Author", &info.author},
          std::pair{"/Subject", &info.subject}}) {
        if (!value->isEmpty()) {
            keys.append(QString::fromLatin1(key));
            entries += QByteArray(key) + ' ' + text(*value) + '\n';
        }
    }
    int infoObject = pdf.info();
    if (!entries.isEmpty()) {
        const std::optional<QByteArray> old =
            infoObject > 0 ? pdf.object(infoObject) : std::nullopt;
        if (infoObject == 0)
            infoObject = update.reserve();
        update.set(infoObject,
                   "<<\n" + (old ? withoutKeys(*old, keys) : QByteArray()) + entries + ">>");
    }
    if (!update.empty() && !update.appendTo(file, pdf.root(), infoObject, pdf.startXref()))
        return Error{{}, file.errorString()};
    file.close();
    if (file.error() != QFileDevice::NoError)
        return Error{{}, file.errorString()};
    return {};
}

}  // namespace fv
