/*
 * Checks how view definitions are read from JSON, compiled and linked in a ViewRegistry, mostly by
 * breaking a valid definition in one place. The helper mutated changes or removes a single value
 * of t_list.json, and the parameterized tests then expect an error that names the file, the field
 * and the reason. Errors within one definition show up in loadJson; those between views show up
 * only in validateLinks, once the views involved are loaded. The remaining tests cover a
 * successful read, the compiled indexes and the loading of a folder.
 */
#include "fixture_db.h"

#include "platform/dataview/model/compiled_view.h"
#include "platform/dataview/model/definition_reader.h"
#include "support/succeeded.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fv;

namespace {

QByteArray readFixture(const QString &name) {
    QFile file(test::fixturePath(QStringLiteral("views/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Replaces (or, with an undefined value, removes) the value at a path such as
// "detail.objects[3].visible".
QJsonValue replaced(const QJsonValue &node, const QStringList &segments, qsizetype i,
                    const QJsonValue &value) {
    // The recursion goes down one segment per call. At the end of the path the new value takes the
    // place of the old node, and each level above puts the changed child into its own copy and
    // returns that.
    if (i == segments.size())
        return value;
    const QString &segment = segments.at(i);
    if (segment.startsWith(QLatin1Char('['))) {
        QJsonArray array = node.toArray();
        // Strips the brackets, so "[3]" gives 3. The element has to exist already, as operator[]
        // needs a valid index.
        const int index = segment.mid(1, segment.size() - 2).toInt();
        array[index] = replaced(array.at(index), segments, i + 1, value);
        return array;
    }
    QJsonObject object = node.toObject();
    // A key that does not exist gives an undefined value and is then inserted, which is how a case
    // can add a field such as "colour". An undefined result removes the key instead.
    const QJsonValue inner = replaced(object.value(segment), segments, i + 1, value);
    if (inner.isUndefined())
        object.remove(segment);
    else
        object.insert(segment, inner);
    return object;
}

QByteArray mutated(const QByteArray &json, const QString &path, const QString &valueJson) {
    // A segment is either a key or an index with its brackets: "detail.objects[3].visible" splits
    // into "detail", "objects", "[3]" and "visible". The brackets stay on, because replaced tells
    // an array from an object by them.
    static const QRegularExpression segmentRe(QStringLiteral(R"([^.\[\]]+|\[\d+\])"));
    QStringList segments;
    for (const auto &m : segmentRe.globalMatch(path))
        segments << m.captured(0);
    // A JSON document must be an array or an object at the top, so a bare value such as 1.5 is
    // wrapped in an array and taken out again. The text has to be valid JSON: a string needs its
    // own quotes.
    const QJsonValue value =
        valueJson.isEmpty()
            ? QJsonValue(QJsonValue::Undefined)
            : QJsonDocument::fromJson(("[" + valueJson + "]").toUtf8()).array().at(0);
    const QJsonValue root = replaced(QJsonDocument::fromJson(json).object(), segments, 0, value);
    return QJsonDocument(root.toObject()).toJson();
}

struct ErrorCase {
    const char *path;    // what the case changes
    const char *value;   // JSON text of the new value; empty removes the field
    const char *field;   // field the message must name
    const char *reason;  // part of what is wrong
};

// Lets GoogleTest print a failing case as its path and value instead of as raw bytes.
std::ostream &operator<<(std::ostream &os, const ErrorCase &c) {
    return os << c.path << " = " << c.value;
}

void expectNames(const QString &error, const char *field, const char *reason) {
    // The file name is fixed, so the tests that use this must load their JSON as "t_list.json".
    // The field has to match in full at the start of the message, while the reason may stand
    // anywhere after it.
    const QString prefix = QStringLiteral("t_list.json: %1: ").arg(QLatin1String(field));
    EXPECT_TRUE(error.startsWith(prefix)) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(reason))) << error.toStdString();
}

class DefinitionErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(DefinitionErrorTest, NamesFileFieldAndReason) {
    const ErrorCase &c = GetParam();
    // All but one value comes from a definition that loads, so the error can only be due to the
    // change of this case.
    const QByteArray json = mutated(readFixture(QStringLiteral("t_list.json")),
                                    QString::fromUtf8(c.path), QString::fromUtf8(c.value));
    ViewRegistry registry;
    const Result<void> loaded = registry.loadJson(json, QStringLiteral("t_list.json"));
    // Must stop the test here, since a result that succeeded has no error to read below.
    ASSERT_FALSE(loaded);
    expectNames(loaded.error().toString(), c.field, c.reason);
    // A definition that was refused must not stay behind in the registry half compiled.
    EXPECT_EQ(registry.find(QStringLiteral("t_list")), nullptr);
}

// None of these cases needs another view, as the fault lies within the definition itself. The
// values are JSON inside raw strings, so a text has quotes of its own: "alta" and 1.5 are both
// refused as a height, one for its type and the other for its fraction. The delimiter j is there
// because some expressions contain a parenthesis followed by a quote, which would end a plain raw
// string.
INSTANTIATE_TEST_SUITE_P(
    Fields, DefinitionErrorTest,
    testing::Values(
        ErrorCase{"sort[0].column", R"j("nada")j", "sort[0].column",
                  R"j(coluna desconhecida "nada")j"},
        ErrorCase{"groups[0].by[0]", R"j("nada")j", "groups[0].by[0]", "coluna desconhecida"},
        ErrorCase{"detail.objects[3].visible", R"j("if(isNull(nada),0,1)")j",
                  "detail.objects[3].visible", "nada"},
        ErrorCase{"update.key[1]", R"j("nada")j", "update.key[1]", "coluna desconhecida"},
        ErrorCase{"sql", R"j("SELECT dbo.ITEM.MATR FROM dbo.ITEM WHERE dbo.ITEM.COD = :an_nada")j",
                  "sql", "an_nada"},
        ErrorCase{"header.height", R"j("alta")j", "header.height", "deve ser um número inteiro"},
        ErrorCase{"header.height", "1.5", "header.height", "deve ser um número inteiro"},
        ErrorCase{"detail.objects[0].colour", R"j("red")j", "detail.objects[0].colour",
                  "campo desconhecido"},
        ErrorCase{"detail.objects[1].name", R"j("MATR")j", "detail.objects[1].name",
                  "nome de objeto repetido \"MATR\" (também em detail.objects[0].name)"},
        ErrorCase{"footer.objects[1].expression", R"j("'Página ' + ")j",
                  "footer.objects[1].expression", "posição"},
        ErrorCase{"detail.objects[5].formatExpression", R"j("if(isNull(dat), 'x'")j",
                  "detail.objects[5].formatExpression", "objeto c_nome_fmt: "},
        ErrorCase{"format", "2", "format", "só o formato 1"},
        ErrorCase{"format", "", "format", "ausente"}, ErrorCase{"sql", "", "sql", "ausente"},
        ErrorCase{"columns[3].type", R"j("varchar(3)")j", "columns[3].type",
                  "não é um tipo de coluna"},
        ErrorCase{"columns[1].name", R"j("MATR")j", "columns[1].name", "nome de coluna repetido"},
        ErrorCase{"columns", "[]", "columns", "ao menos uma coluna de resultado"},
        ErrorCase{"arguments[0].type", R"j("integer")j", "arguments[0].type", "não é um de"},
        ErrorCase{"detail.objects[1].column", R"j("nada")j", "detail.objects[1].column",
                  "coluna desconhecida"},
        ErrorCase{"header.objects[0].column", R"j("nome")j", "header.objects[0].column",
                  "campo desconhecido para um objeto text"},
        ErrorCase{"header.objects[3].arguments[0]", R"j("nome")j", "header.objects[3].arguments[0]",
                  "sem linha"},
        ErrorCase{"detail.objects[2].codeTable[0]", R"j(["TITULAR"])j",
                  "detail.objects[2].codeTable[0]", "par de textos"},
        ErrorCase{"detail.objects[0].align", R"j("middle")j", "detail.objects[0].align",
                  R"j("middle" não é um de "left", "center", "right")j"},
        ErrorCase{"detail.objects[0].wrap", "1", "detail.objects[0].wrap", "true ou false"},
        ErrorCase{"detail.objects[0].type", R"j("label")j", "detail.objects[0].type",
                  "não é um tipo de objeto"},
        ErrorCase{"groups[0].header.objects[0].dropDown.data", "",
                  "groups[0].header.objects[0].dropDown.data", "ausente"},
        ErrorCase{"page.orientation", R"j("sideways")j", "page.orientation", "não é um de"},
        ErrorCase{"page.margins.left", "-1", "page.margins.left", "não pode ser negativo"},
        ErrorCase{"detail", "[]", "detail", "deve ser um objeto, não um array"},
        ErrorCase{"name", R"j("")j", "name", "não pode ser vazio"}));

TEST(DefinitionReaderTest, BrokenJsonGivesTheOffset) {
    // The text breaks off after a comma, so the parser fails at the end. Only the start of the
    // message is compared, which leaves the exact offset open.
    const auto def = readViewDefinition("{ \"format\": 1, ", QStringLiteral("x.json"));
    ASSERT_FALSE(def);
    const QString error = def.error().toString();
    EXPECT_TRUE(error.startsWith(QStringLiteral("x.json: JSON inválido na posição ")))
        << error.toStdString();
}

TEST(DefinitionReaderTest, ReadsEveryField) {
    const auto def =
        readViewDefinition(readFixture(QStringLiteral("t_list.json")), QStringLiteral("f"));
    // Stops the test if the read failed, because the lines below dereference the result.
    ASSERT_TRUE(def) << def.error().toString().toStdString();
    EXPECT_EQ(def->page.orientation, PageSetup::Orientation::Landscape);
    EXPECT_EQ(def->page.marginTop, 1500);
    EXPECT_EQ(def->arguments.size(), 2);
    EXPECT_EQ(def->arguments.at(0).type, ArgumentType::Number);
    // The type of a char column carries its length, here 40, so both parts are compared.
    EXPECT_EQ(def->columns.at(1).type, (ColumnType{ColumnType::Kind::Char, 40}));
    EXPECT_EQ(def->updateTable, QStringLiteral("dbo.ITEM"));
    EXPECT_TRUE(def->sort.at(1).descending);
    ASSERT_EQ(def->groups.size(), 1);
    // The drop-down sits in the header of the group, which shows that objects are read in group
    // bands as well as in the fixed ones.
    const ViewObject &dropDown = def->groups.at(0).header.objects.at(0);
    ASSERT_TRUE(dropDown.dropDown);
    EXPECT_EQ(dropDown.dropDown->displayColumn, QStringLiteral("nome_org"));
    const ViewObject &title = def->header.objects.at(0);
    EXPECT_TRUE(title.font.bold);
    EXPECT_EQ(title.font.size, 11);
    EXPECT_EQ(def->header.objects.at(4).x2, 26000);
    EXPECT_EQ(def->header.objects.at(4).pen, 20);
    EXPECT_EQ(def->detail.objects.at(0).align, Align::Right);
    EXPECT_EQ(def->detail.objects.at(2).codeTable.at(1).display, QStringLiteral("SUBSTITUTO"));
    // The report takes its value from an argument of this view, kept here by name; linking checks
    // the count against what the report's own view declares.
    EXPECT_EQ(def->header.objects.at(3).reportArguments, QStringList{QStringLiteral("as_org")});
    EXPECT_EQ(def->summary.height, 0);
}

TEST(CompiledViewTest, ResolvesNamesToIndexes) {
    ViewRegistry registry;
    test::loadFixtureViews(registry);
    // The lookup ignores case, although the definition has the name in lower case.
    const CompiledView *view = registry.find(QStringLiteral("T_LIST"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->sort.size(), 2);
    // Names in the definition become indexes that count from 0, so the sort key and the group
    // below share the column 2.
    EXPECT_EQ(view->sort.at(0).column, 2);
    EXPECT_TRUE(view->sort.at(1).descending);
    EXPECT_EQ(view->groups.at(0).by, QList<int>{2});
    EXPECT_EQ(view->columnIndex(QStringLiteral("DAT")), 4);
    // An unknown column gives -1, so a caller must test for it before using the index.
    EXPECT_EQ(view->columnIndex(QStringLiteral("nada")), -1);
    const CompiledObject *fmt = view->object(QStringLiteral("C_NOME_FMT"));
    ASSERT_NE(fmt, nullptr);
    // Two objects show column 1, nome and c_nome_fmt. Asked for the object of that column, the
    // view answers with nome, as checked below.
    EXPECT_EQ(fmt->column, 1);
    EXPECT_TRUE(fmt->formatExpression);
    EXPECT_EQ(view->columnObject(1)->def->name, QStringLiteral("nome"));
    ASSERT_EQ(view->dropDownObjects().size(), 1);
    EXPECT_EQ(view->dropDownObjects().at(0)->def->name, QStringLiteral("cod_org"));
    ASSERT_EQ(view->reportObjects().size(), 1);
    EXPECT_EQ(view->reportObjects().at(0)->reportArguments.size(), 1);
    EXPECT_EQ(view->statement.occurrences(), (QList<int>{0, 0}));
    QStringList bands;
    // Fixes the order of the visit: the header and the trailer of a group both come before the
    // detail band. The paths have the same form as the field names in error messages.
    view->forEachBand([&bands](const QString &path, const CompiledBand &) { bands << path; });
    EXPECT_EQ(bands, (QStringList{"header", "groups[0].header", "groups[0].trailer", "detail",
                                  "footer", "summary"}));
}

// Has the same shape as ErrorCase, but stands for a definition that loads and fails only when its
// links to other views are checked.
struct LinkCase {
    const char *path;
    const char *value;
    const char *field;
    const char *reason;
};

// Prints the changed path and value when a case fails, as for ErrorCase.
std::ostream &operator<<(std::ostream &os, const LinkCase &c) {
    return os << c.path << " = " << c.value;
}

class LinkErrorTest : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkErrorTest, NamesFileFieldAndReason) {
    const LinkCase &c = GetParam();
    ViewRegistry registry;
    // These views are loaded unchanged first, so that the other links of t_list resolve and only
    // the altered one is left to fail.
    for (const char *name : {"t_dddw_org", "t_dddw_cargo", "t_nested"}) {
        const QString file = QString::fromLatin1(name) + QStringLiteral(".json");
        ASSERT_TRUE(succeeded(registry.loadJson(readFixture(file), file)));
    }
    const QByteArray json = mutated(readFixture(QStringLiteral("t_list.json")),
                                    QString::fromUtf8(c.path), QString::fromUtf8(c.value));
    // Loading has to succeed even with the bad link, since loadJson does not look at other views.
    // A failure here would mean that the case belongs with the ones above.
    ASSERT_TRUE(succeeded(registry.loadJson(json, QStringLiteral("t_list.json"))));
    const Result<void> linked = registry.validateLinks();
    ASSERT_FALSE(linked);
    expectNames(linked.error().toString(), c.field, c.reason);
}

// The cases cover a drop-down and a nested report that name an unknown view, a drop-down whose
// data or display column is not in the other view, and a report given the wrong number of
// arguments: t_nested declares one and the empty list passes none.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkErrorTest,
    testing::Values(LinkCase{"groups[0].header.objects[0].dropDown.view", R"j("t_nada")j",
                             "groups[0].header.objects[0].dropDown.view",
                             R"j(não há view chamada "t_nada")j"},
                    LinkCase{"groups[0].header.objects[0].dropDown.data", R"j("nada")j",
                             "groups[0].header.objects[0].dropDown.data",
                             R"j(a view "t_dddw_org" não tem a coluna "nada")j"},
                    LinkCase{"groups[0].header.objects[0].dropDown.display", R"j("nada")j",
                             "groups[0].header.objects[0].dropDown.display", "não tem a coluna"},
                    LinkCase{"header.objects[3].view", R"j("t_nada")j", "header.objects[3].view",
                             "não há view chamada"},
                    LinkCase{"header.objects[3].arguments", "[]", "header.objects[3].arguments",
                             R"j(a view "t_nested" declara 1 argumento(s), 0 informado(s))j"}));

TEST(ViewRegistryTest, LoadsAFolderAndFindsViewsInAnyCase) {
    ViewRegistry registry;
    test::loadFixtureViews(registry);
    // The names come back in alphabetical order. A view added to the fixture folder has to be
    // added to this list too.
    EXPECT_EQ(registry.names(),
              (QStringList{"t_broken", "t_dddw_cargo", "t_dddw_cod", "t_dddw_nome", "t_dddw_org",
                           "t_form", "t_groups", "t_halfway", "t_keyed", "t_list", "t_nested",
                           "t_unreadable"}));
    EXPECT_NE(registry.find(QStringLiteral("T_Form")), nullptr);
    // An unknown name gives a null pointer and no error, so callers have to check the result.
    EXPECT_EQ(registry.find(QStringLiteral("t_nada")), nullptr);
}

TEST(ViewRegistryTest, RefusesAFolderProblem) {
    QTemporaryDir dir;
    ViewRegistry registry;
    // The temporary folder exists, but nothing was created under this name in it.
    Result<void> loaded = registry.loadDirectory(dir.filePath(QStringLiteral("none")));
    ASSERT_FALSE(loaded);
    EXPECT_TRUE(loaded.error().what.contains(QStringLiteral("não existe")))
        << loaded.error().toString().toStdString();
    // A folder without definitions is refused too, so a wrong path does not pass for an empty set
    // of views.
    loaded = registry.loadDirectory(dir.path());
    ASSERT_FALSE(loaded);
    EXPECT_TRUE(loaded.error().what.contains(QStringLiteral("não contém definições de views")))
        << loaded.error().toString().toStdString();

    // The content is a valid definition named t_nested, saved under another name. Loading a folder
    // demands that the two agree, while loadJson accepts a differing source name, as the next test
    // shows.
    QFile file(dir.filePath(QStringLiteral("t_outro.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(readFixture(QStringLiteral("t_nested.json")));
    // Closing writes out the buffered data, so that loadDirectory reads the complete file.
    file.close();
    loaded = registry.loadDirectory(dir.path());
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().toString(),
              dir.filePath(QStringLiteral("t_outro.json")) +
                  QStringLiteral(": name: \"t_nested\" não corresponde ao nome do arquivo"));
}

TEST(ViewRegistryTest, RefusesAViewDefinedTwice) {
    ViewRegistry registry;
    const QByteArray json = readFixture(QStringLiteral("t_nested.json"));
    ASSERT_TRUE(succeeded(registry.loadJson(json, QStringLiteral("a.json"))));
    // The same content under another source name is still a duplicate, because views are told
    // apart by their name. The message gives both places: b.json, where the error is, and a.json,
    // which defined the view first.
    const Result<void> again = registry.loadJson(json, QStringLiteral("b.json"));
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().toString(),
              QStringLiteral("b.json: name: a view \"t_nested\" já está definida em a.json"));
}

}  // namespace
