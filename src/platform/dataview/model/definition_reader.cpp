/*
 * Turns the JSON text of one view into a ViewDefinition, or into an Error that gives the path of
 * the first fault found. Each JSON object is wrapped in a Fields, whose reads check the value's
 * type and record the key, and whose finish() then refuses the keys left over; so optional keys
 * must be read, or at least taken, before finish() runs. The readers nest as the JSON does, from
 * the root through bands and groups to objects, passing the path down. A fault anywhere throws
 * DefinitionError, which leaves the whole descent at once and becomes the returned Error at the
 * public function. Names are compared for duplicates only after the complete definition has been
 * read.
 */
#include "platform/dataview/model/definition_reader.h"

#include "platform/dataview/model/definition_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSet>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace fv {
namespace {

// Gives the Portuguese phrase that completes messages of the form "deve ser ..., não %1", article
// included, which is why the words are not bare type names.
QString jsonTypeName(const QJsonValue &v) {
    switch (v.type()) {
        case QJsonValue::Null:
            return QStringLiteral("nulo");
        case QJsonValue::Bool:
            return QStringLiteral("um booleano");
        case QJsonValue::Double:
            return QStringLiteral("um número");
        case QJsonValue::String:
            return QStringLiteral("um texto");
        case QJsonValue::Array:
            return QStringLiteral("um array");
        case QJsonValue::Object:
            return QStringLiteral("um objeto");
        case QJsonValue::Undefined:
            // Breaks out to the return after the switch, so that a value outside the listed types
            // also gets a phrase. With no default label, a compiler can still warn about an
            // enumerator left out.
            break;
    }
    return QStringLiteral("nada");
}

// Being noreturn, it lets callers end a function or a lambda with a call to it, without a dummy
// return value, as choice() and the type lookup in readObject do.
[[noreturn]] void fail(const QString &field, const QString &reason) {
    throw DefinitionError{field, reason};
}

// The fields of one JSON object at a path. Each field is read at most once; finish() refuses
// the fields nobody read, which catches misspelt names.
class Fields {
  public:
    // The path is moved into m_path first, so the failure below must name m_path: the parameter is
    // already moved from. The root has an empty path, and its message then consists of the reason
    // alone.
    Fields(const QJsonValue &value, QString path) : m_path(std::move(path)) {
        if (!value.isObject())
            fail(m_path, QStringLiteral("deve ser um objeto, não %1").arg(jsonTypeName(value)));
        m_object = value.toObject();
    }

    const QString &path() const { return m_path; }
    // At the root this is the bare key, such as "sql"; deeper it is joined with a dot, such as
    // "detail.height".
    QString pathOf(const QString &key) const { return fieldPath(m_path, key); }
    // Does not mark the key as read: a caller that finds it here must still take it, or finish()
    // refuses it.
    bool has(const QString &key) const { return m_object.contains(key); }

    // Every read goes through here, which is what makes m_used complete. The key is recorded even
    // when it is absent, and the result is then Undefined. An explicit null is a present value, so
    // the typed readers refuse it instead of using their fallback.
    QJsonValue take(const QString &key) {
        m_used.insert(key);
        return m_object.value(key);
    }

    // Refuses only an absent key; the type is left for the caller to check, and a null passes.
    QJsonValue required(const QString &key) {
        const QJsonValue v = take(key);
        if (v.isUndefined())
            fail(pathOf(key), QStringLiteral("ausente"));
        return v;
    }

    // The fallback stands for an absent key only. A present but empty text is returned as it is.
    QString string(const QString &key, const QString &fallback = QString()) {
        const QJsonValue v = take(key);
        return v.isUndefined() ? fallback : asString(v, pathOf(key));
    }

    // A text of spaces only counts as empty, but an accepted text is returned untrimmed: " a "
    // keeps its spaces.
    QString requiredString(const QString &key) {
        const QString s = asString(required(key), pathOf(key));
        if (s.trimmed().isEmpty())
            fail(pathOf(key), QStringLiteral("não pode ser vazio"));
        return s;
    }

    int integer(const QString &key, int fallback) {
        const QJsonValue v = take(key);
        return v.isUndefined() ? fallback : asInteger(v, pathOf(key));
    }

    bool boolean(const QString &key, bool fallback) {
        const QJsonValue v = take(key);
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            fail(pathOf(key),
                 QStringLiteral("deve ser true ou false, não %1").arg(jsonTypeName(v)));
        return v.toBool();
    }

    // An absent array reads as an empty one, so callers loop over it without asking has() first.
    // Where at least one element is needed, the caller checks isEmpty() itself.
    QJsonArray array(const QString &key) {
        const QJsonValue v = take(key);
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            fail(pathOf(key), QStringLiteral("deve ser um array, não %1").arg(jsonTypeName(v)));
        return v.toArray();
    }

    // Maps a text to the value paired with it. The comparison is case-sensitive, so "Left" is
    // refused where "left" is accepted. E need not be an enum: the sort order and the page
    // background use it with bool.
    template <typename E>
    E choice(const QString &key, std::initializer_list<std::pair<const char *, E>> options,
             E fallback) {
        const QJsonValue v = take(key);
        if (v.isUndefined())
            return fallback;
        const QString s = asString(v, pathOf(key));
        // Collects the accepted spellings, quoted, while searching. Only when nothing matches has
        // the loop passed all of them, and the message then lists the full set: "middle" for align
        // gives "middle" não é um de "left", "center", "right".
        QStringList spelled;
        for (const auto &[name, value] : options) {
            if (s == QLatin1String(name))
                return value;
            spelled << QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"');
        }
        fail(pathOf(key), QStringLiteral("\"%1\" não é um de %2").arg(s, spelled.join(u", ")));
    }

    // Must come after the last read of the object, since a key not yet taken looks the same as a
    // misspelt one. It throws at the first such key. The optional text says what kind of object
    // refused it, for keys that are valid in another kind.
    void finish(const QString &what = QString()) const {
        for (auto it = m_object.begin(); it != m_object.end(); ++it) {
            if (!m_used.contains(it.key())) {
                fail(pathOf(it.key()),
                     what.isEmpty() ? QStringLiteral("campo desconhecido")
                                    : QStringLiteral("campo desconhecido para %1").arg(what));
            }
        }
    }

    static QString asString(const QJsonValue &v, const QString &path) {
        if (!v.isString())
            fail(path, QStringLiteral("deve ser um texto, não %1").arg(jsonTypeName(v)));
        return v.toString();
    }

    // JSON has one number type, so whole numbers are recognised by value: 12 and 12.0 are
    // accepted, 12.5 and 3000000000 are refused.
    static int asInteger(const QJsonValue &v, const QString &path) {
        const double d = v.toDouble();
        if (!v.isDouble() || std::floor(d) != d || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max()) {
            fail(path, QStringLiteral("deve ser um número inteiro, não %1").arg(jsonTypeName(v)));
        }
        return static_cast<int>(d);
    }

  private:
    QJsonObject m_object;
    QString m_path;
    // Keys asked for so far, present or not; finish() compares the object's keys with it.
    QSet<QString> m_used;
};

// The order is kept and empty texts are accepted. The first element that is not a text fails with
// its own index, such as "groups[0].by[1]".
QStringList stringList(const QJsonArray &array, const QString &path) {
    QStringList out;
    for (qsizetype i = 0; i < array.size(); ++i)
        out << Fields::asString(array.at(i), indexPath(path, i));
    return out;
}

// Starts from the defaults of FontSpec, so a partial font changes only what it names: {"size": 10}
// keeps the default face. Without the key the whole default font is returned.
FontSpec readFont(Fields &parent) {
    FontSpec font;
    if (!parent.has(QStringLiteral("font")))
        return font;
    Fields f(parent.take(QStringLiteral("font")), parent.pathOf(QStringLiteral("font")));
    font.face = f.string(QStringLiteral("face"), font.face);
    font.size = f.integer(QStringLiteral("size"), font.size);
    // Checked after the fallback is applied; the default of 8 passes, so only a size written in
    // the file can fail here.
    if (font.size <= 0)
        fail(f.pathOf(QStringLiteral("size")),
             QStringLiteral("deve ser um tamanho positivo em pontos"));
    font.bold = f.boolean(QStringLiteral("bold"), false);
    font.underline = f.boolean(QStringLiteral("underline"), false);
    font.italic = f.boolean(QStringLiteral("italic"), false);
    f.finish();
    return font;
}

// Each entry is a two-element array with the shown text first: ["Sim", "S"] shows "Sim" for a
// stored "S". An absent table gives an empty list.
QList<CodeTableEntry> readCodeTable(Fields &o) {
    const QString path = o.pathOf(QStringLiteral("codeTable"));
    const QJsonArray entries = o.array(QStringLiteral("codeTable"));
    QList<CodeTableEntry> table;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // toArray() gives an empty array for any other type, so this line cannot fail; the test
        // below then refuses such an entry with its index.
        const QJsonArray pair = entries.at(i).toArray();
        if (!entries.at(i).isArray() || pair.size() != 2 || !pair.at(0).isString() ||
            !pair.at(1).isString()) {
            fail(indexPath(path, i), QStringLiteral("deve ser um par de textos [display, data]"));
        }
        table.append({pair.at(0).toString(), pair.at(1).toString()});
    }
    return table;
}

// Call it only when the key is present: an absent one reaches Fields as Undefined and is refused
// as not being an object. All three names are mandatory once a drop-down is given.
DropDown readDropDown(Fields &o) {
    Fields d(o.take(QStringLiteral("dropDown")), o.pathOf(QStringLiteral("dropDown")));
    DropDown dd;
    dd.view = d.requiredString(QStringLiteral("view"));
    dd.dataColumn = d.requiredString(QStringLiteral("data"));
    dd.displayColumn = d.requiredString(QStringLiteral("display"));
    d.finish();
    return dd;
}

// Reads the fields that belong to the object's type alone. A field of another type is not taken
// here, so the finish() in readObject refuses it: "pen" on a text object is an unknown field, not
// an ignored one. A field added to ViewObject has to be read under each type that may carry it.
void readOwnFields(Fields &o, ViewObject &obj) {
    using T = ViewObject::Type;
    switch (obj.type) {
        case T::Text:
            obj.text = o.string(QStringLiteral("text"));
            break;
        case T::Column:
            obj.column = o.requiredString(QStringLiteral("column"));
            obj.editMask = o.string(QStringLiteral("editMask"));
            obj.format = o.string(QStringLiteral("format"));
            obj.formatExpression = o.string(QStringLiteral("formatExpression"));
            obj.heading = o.string(QStringLiteral("heading"));
            obj.codeTable = readCodeTable(o);
            if (o.has(QStringLiteral("dropDown")))
                obj.dropDown = readDropDown(o);
            break;
        case T::Compute:
            obj.expression = o.requiredString(QStringLiteral("expression"));
            obj.format = o.string(QStringLiteral("format"));
            obj.heading = o.string(QStringLiteral("heading"));
            break;
        case T::Line:
            obj.x2 = o.integer(QStringLiteral("x2"), 0);
            obj.y2 = o.integer(QStringLiteral("y2"), 0);
            obj.pen = o.integer(QStringLiteral("pen"), obj.pen);
            break;
        case T::Rectangle:
            obj.pen = o.integer(QStringLiteral("pen"), obj.pen);
            break;
        case T::Bitmap:
            obj.file = o.requiredString(QStringLiteral("file"));
            break;
        case T::Report:
            obj.report = o.requiredString(QStringLiteral("view"));
            obj.reportArguments = stringList(o.array(QStringLiteral("arguments")),
                                             o.pathOf(QStringLiteral("arguments")));
            break;
    }
    // One test serves lines and rectangles. The other types do not read a pen and keep the default
    // of 1, which passes.
    if (obj.pen < 0)
        fail(o.pathOf(QStringLiteral("pen")), QStringLiteral("não pode ser negativo"));
}

// Reads in three steps: the type, the fields common to all types, then those of the type. finish()
// comes last because only then have both sets been taken.
ViewObject readObject(const QJsonValue &value, const QString &path) {
    using T = ViewObject::Type;
    Fields o(value, path);
    const QString typeName =
        Fields::asString(o.required(QStringLiteral("type")), o.pathOf(QStringLiteral("type")));
    ViewObject obj;
    // The type is settled first because it decides which further fields are allowed. The search is
    // written out here rather than done with choice(), since the type has no fallback and its
    // failure has its own message.
    obj.type = [&] {
        static const std::pair<const char *, T> types[] = {
            {"text", T::Text},    {"column", T::Column},       {"compute", T::Compute},
            {"line", T::Line},    {"rectangle", T::Rectangle}, {"bitmap", T::Bitmap},
            {"report", T::Report}};
        for (const auto &[name, t] : types) {
            if (typeName == QLatin1String(name))
                return t;
        }
        fail(o.pathOf(QStringLiteral("type")),
             QStringLiteral("\"%1\" não é um tipo de objeto (text, column, compute, line, "
                            "rectangle, bitmap, report)")
                 .arg(typeName));
    }();
    obj.name = o.string(QStringLiteral("name"));
    obj.x = o.integer(QStringLiteral("x"), 0);
    obj.y = o.integer(QStringLiteral("y"), 0);
    obj.width = o.integer(QStringLiteral("width"), 0);
    obj.height = o.integer(QStringLiteral("height"), 0);
    // Only the size is limited; x and y may be negative. The failure names the object as a whole
    // because either dimension can be the cause.
    if (obj.width < 0 || obj.height < 0)
        fail(path, QStringLiteral("largura e altura não podem ser negativas"));
    obj.font = readFont(o);
    obj.align = o.choice(
        QStringLiteral("align"),
        {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}}, Align::Left);
    obj.border =
        o.choice(QStringLiteral("border"),
                 {{"none", Border::None}, {"underline", Border::Underline}, {"box", Border::Box}},
                 Border::None);
    obj.wrap = o.boolean(QStringLiteral("wrap"), false);
    obj.visible = o.string(QStringLiteral("visible"));
    readOwnFields(o, obj);
    o.finish(QStringLiteral("um objeto %1").arg(typeName));
    return obj;
}

// A missing band and an empty one give the same result: height 0 and no objects. A height of 0 is
// accepted even when objects are listed. It serves the four bands of the view and the header and
// trailer of each group, with parent supplying the path.
Band readBand(Fields &parent, const QString &key) {
    Band band;
    if (!parent.has(key))
        return band;
    Fields b(parent.take(key), parent.pathOf(key));
    band.height = b.integer(QStringLiteral("height"), 0);
    if (band.height < 0)
        fail(b.pathOf(QStringLiteral("height")), QStringLiteral("não pode ser negativo"));
    const QString objectsPath = b.pathOf(QStringLiteral("objects"));
    const QJsonArray objects = b.array(QStringLiteral("objects"));
    for (qsizetype i = 0; i < objects.size(); ++i)
        band.objects.append(readObject(objects.at(i), indexPath(objectsPath, i)));
    b.finish();
    return band;
}

PageSetup readPage(Fields &root) {
    PageSetup page;
    if (!root.has(QStringLiteral("page")))
        return page;
    Fields p(root.take(QStringLiteral("page")), QStringLiteral("page"));
    using P = PageSetup::Paper;
    using O = PageSetup::Orientation;
    page.paper =
        p.choice(QStringLiteral("paper"), {{"A4", P::A4}, {"default", P::PrinterDefault}}, P::A4);
    page.orientation = p.choice(
        QStringLiteral("orientation"),
        {{"portrait", O::Portrait}, {"landscape", O::Landscape}, {"default", O::PrinterDefault}},
        O::Portrait);
    if (p.has(QStringLiteral("margins"))) {
        Fields m(p.take(QStringLiteral("margins")), p.pathOf(QStringLiteral("margins")));
        // Pairs each key with the address of the field it fills, so the four sides share one read
        // and one check. The pointers refer to the local page and are used only while it is alive.
        // A side left out is 0.
        const std::pair<const char *, int *> sides[] = {{"left", &page.marginLeft},
                                                        {"right", &page.marginRight},
                                                        {"top", &page.marginTop},
                                                        {"bottom", &page.marginBottom}};
        for (const auto &[side, target] : sides) {
            *target = m.integer(QLatin1String(side), 0);
            if (*target < 0)
                fail(m.pathOf(QLatin1String(side)), QStringLiteral("não pode ser negativo"));
        }
        m.finish();
    }
    page.windowBackground =
        p.choice(QStringLiteral("background"), {{"white", false}, {"window", true}}, false);
    p.finish();
    return page;
}

// Each element of the array field of root, read as an object with its own fields; an element
// with a field its reader did not take is an error.
template <class T, class Read>
QList<T> readEach(Fields &root, const QString &field, Read read) {
    // The path is built from the field name alone, so root has to be the top-level object: the
    // third column is "columns[2]".
    QList<T> items;
    const QJsonArray array = root.array(field);
    for (qsizetype i = 0; i < array.size(); ++i) {
        Fields f(array.at(i), indexPath(field, i));
        T item = read(f);
        // Called here for every element, so the read functions passed in must not call it
        // themselves; they only have to take each field they accept.
        f.finish();
        items.append(std::move(item));
    }
    return items;
}

ArgumentDecl readArgument(Fields &a) {
    ArgumentDecl decl;
    decl.name = a.requiredString(QStringLiteral("name"));
    // Called only for its failure on an absent type. choice() alone would turn a missing type into
    // its fallback, String, and the omission would go unnoticed.
    a.required(QStringLiteral("type"));
    decl.type = a.choice(QStringLiteral("type"),
                         {{"number", ArgumentType::Number},
                          {"string", ArgumentType::String},
                          {"datetime", ArgumentType::DateTime}},
                         ArgumentType::String);
    return decl;
}

ResultColumn readColumn(Fields &c) {
    ResultColumn col;
    col.name = c.requiredString(QStringLiteral("name"));
    col.dbName = c.string(QStringLiteral("dbname"));
    // Read as free text and not with choice(), because a type such as char(n) carries a length and
    // has no fixed list of spellings.
    const QString type = c.requiredString(QStringLiteral("type"));
    const auto parsed = ColumnType::parse(type);
    if (!parsed) {
        fail(c.pathOf(QStringLiteral("type")),
             QStringLiteral("\"%1\" não é um tipo de coluna (char(n), long, datetime)").arg(type));
    }
    col.type = *parsed;
    return col;
}

QList<ResultColumn> readColumns(Fields &root) {
    const QList<ResultColumn> columns =
        readEach<ResultColumn>(root, QStringLiteral("columns"), readColumn);
    // Covers both an absent "columns" and an empty array, which read alike.
    if (columns.isEmpty())
        fail(QStringLiteral("columns"),
             QStringLiteral("uma view precisa de ao menos uma coluna de resultado"));
    return columns;
}

SortKey readSortKey(Fields &s) {
    SortKey key;
    key.column = s.requiredString(QStringLiteral("column"));
    key.descending = s.choice(QStringLiteral("order"), {{"asc", false}, {"desc", true}}, false);
    return key;
}

// The order of the columns in "by" is kept, as is the order of the groups in the file. Both bands
// are optional, but a level without columns is refused.
GroupLevel readGroup(Fields &g) {
    GroupLevel level;
    level.by = stringList(g.array(QStringLiteral("by")), g.pathOf(QStringLiteral("by")));
    if (level.by.isEmpty())
        fail(g.pathOf(QStringLiteral("by")),
             QStringLiteral("um grupo precisa de ao menos uma coluna"));
    level.header = readBand(g, QStringLiteral("header"));
    level.trailer = readBand(g, QStringLiteral("trailer"));
    return level;
}

// Without the key the table name and the key columns stay empty. Once "update" is given its table
// is mandatory, while the key list may be absent or empty.
void readUpdate(Fields &root, ViewDefinition &def) {
    if (!root.has(QStringLiteral("update")))
        return;
    Fields u(root.take(QStringLiteral("update")), QStringLiteral("update"));
    def.updateTable = u.requiredString(QStringLiteral("table"));
    def.keyColumns = stringList(u.array(QStringLiteral("key")), u.pathOf(QStringLiteral("key")));
    u.finish();
}

// Refuses a name given twice in a list (case-insensitive, as names are looked up).
void requireUnique(const QList<std::pair<QString, QString>> &namesWithPaths, const QString &what) {
    // Maps each lower-case name to the path where it first occurred, so the message can give both
    // places. The failure is placed at the later one, and the name is shown as spelt there.
    QHash<QString, QString> seen;
    for (const auto &[name, path] : namesWithPaths) {
        const QString key = name.toLower();
        if (seen.contains(key)) {
            fail(path, QStringLiteral("nome de %1 repetido \"%2\" (também em %3)")
                           .arg(what, name, seen.value(key)));
        }
        seen.insert(key, path);
    }
}

// Columns, arguments and objects are three separate sets of names: an object may be called the
// same as the column it shows. Names are unique within each set, ignoring case.
void checkNames(const ViewDefinition &def) {
    QList<std::pair<QString, QString>> names;
    for (qsizetype i = 0; i < def.columns.size(); ++i)
        names.append({def.columns.at(i).name,
                      indexPath(QStringLiteral("columns"), i) + QStringLiteral(".name")});
    requireUnique(names, QStringLiteral("coluna"));

    names.clear();
    for (qsizetype i = 0; i < def.arguments.size(); ++i) {
        names.append({def.arguments.at(i).name,
                      indexPath(QStringLiteral("arguments"), i) + QStringLiteral(".name")});
    }
    requireUnique(names, QStringLiteral("argumento"));

    names.clear();
    // All bands add to the same list, so object names are unique across the view and not just
    // within a band. Unnamed objects are skipped; otherwise two of them would count as a repeated
    // empty name. For "titulo" in header.objects[0] and "Titulo" in detail.objects[1], the error
    // is at detail.objects[1].name and cites header.objects[0].name.
    auto addBand = [&names](const Band &band, const QString &path) {
        for (qsizetype i = 0; i < band.objects.size(); ++i) {
            if (!band.objects.at(i).name.isEmpty()) {
                names.append(
                    {band.objects.at(i).name,
                     indexPath(path + QStringLiteral(".objects"), i) + QStringLiteral(".name")});
            }
        }
    };
    addBand(def.header, QStringLiteral("header"));
    for (qsizetype g = 0; g < def.groups.size(); ++g) {
        const QString path = indexPath(QStringLiteral("groups"), g);
        addBand(def.groups.at(g).header, path + QStringLiteral(".header"));
        addBand(def.groups.at(g).trailer, path + QStringLiteral(".trailer"));
    }
    addBand(def.detail, QStringLiteral("detail"));
    addBand(def.footer, QStringLiteral("footer"));
    addBand(def.summary, QStringLiteral("summary"));
    requireUnique(names, QStringLiteral("objeto"));
}

// Every top-level field has to be taken before root.finish(), and checkNames comes after it
// because it needs the columns, arguments, groups and bands already filled.
ViewDefinition readRoot(const QJsonValue &value) {
    Fields root(value, QString());
    ViewDefinition def;
    // Checked before anything else, so a file in another format is refused for its format and not
    // for some field that this reader does not know.
    const QJsonValue format = root.required(QStringLiteral("format"));
    if (Fields::asInteger(format, QStringLiteral("format")) != 1)
        fail(QStringLiteral("format"), QStringLiteral("só o formato 1 é conhecido"));
    def.name = root.requiredString(QStringLiteral("name"));
    def.units = root.choice(QStringLiteral("units"),
                            {{"cm1000", Units::Cm1000}, {"pbu", Units::PBU}}, Units::Cm1000);
    def.page = readPage(root);
    def.arguments = readEach<ArgumentDecl>(root, QStringLiteral("arguments"), readArgument);
    def.sql = root.requiredString(QStringLiteral("sql"));
    def.columns = readColumns(root);
    readUpdate(root, def);
    def.sort = readEach<SortKey>(root, QStringLiteral("sort"), readSortKey);
    def.groups = readEach<GroupLevel>(root, QStringLiteral("groups"), readGroup);
    def.header = readBand(root, QStringLiteral("header"));
    def.detail = readBand(root, QStringLiteral("detail"));
    def.footer = readBand(root, QStringLiteral("footer"));
    def.summary = readBand(root, QStringLiteral("summary"));
    root.finish();
    checkNames(def);
    return def;
}

}  // namespace

// The boundary between exceptions and results: a DefinitionError thrown below is returned as an
// Error here. The file name is used for messages and stored in the definition; nothing is opened.
Result<ViewDefinition> readViewDefinition(const QByteArray &json, const QString &file) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Error{file, QStringLiteral("JSON inválido na posição %1: %2")
                               .arg(parseError.offset)
                               .arg(parseError.errorString())};
    try {
        // A document whose top level is an array is passed on as an array, so that the Fields of
        // the root refuses it with the usual message, "deve ser um objeto, não um array".
        ViewDefinition def =
            readRoot(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()));
        // Set from the parameter and not from the JSON, where a top-level "file" would be an
        // unknown field.
        def.file = file;
        return def;
    } catch (const DefinitionError &e) {
        return e.in(file);
    }
}

}  // namespace fv
