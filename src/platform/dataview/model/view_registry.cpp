/*
 * Reads view definitions from JSON, compiles them and keeps them under their lower-case names, so
 * that lookups ignore case. Loading goes through add, which refuses a second view of the same
 * name. References between views are not checked while loading, since a view may name one that is
 * loaded later; validateLinks does that and belongs after the last load. The link checks throw a
 * DefinitionError with the path of the field, and validateLinks turns it into a returned error
 * that names the file.
 */
#include "platform/dataview/model/compiled_view.h"
#include "platform/dataview/model/definition_error.h"
#include "platform/dataview/model/definition_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace fv {

// Takes the files directly in the folder, in name order, and stops at the first error. Views added
// before that stay in the registry, so a failed load can leave it partly filled.
Result<void> ViewRegistry::loadDirectory(const QString &dir) {
    const QDir folder(dir);
    if (!folder.exists())
        return Error{dir, QStringLiteral("a pasta de definições de views não existe")};
    const QStringList files =
        folder.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Readable, QDir::Name);
    if (files.isEmpty())
        return Error{dir, QStringLiteral("não contém definições de views (*.json)")};
    for (const QString &fileName : files) {
        const QString path = folder.filePath(fileName);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return Error{path, QStringLiteral("não foi possível ler: %1").arg(file.errorString())};
        Result<ViewDefinition> definition = readViewDefinition(file.readAll(), path);
        if (!definition)
            return definition.error();
        // Drops only the last suffix: "a.b.json" must define the view "a.b", in any mix of case.
        const QString baseName = QFileInfo(fileName).completeBaseName();
        if (definition->name.compare(baseName, Qt::CaseInsensitive) != 0)
            return DefinitionError{
                QStringLiteral("name"),
                QStringLiteral("\"%1\" não corresponde ao nome do arquivo").arg(definition->name)}
                .in(path);
        if (Result<void> added = add(std::move(*definition)); !added)
            return added;
    }
    return {};
}

// The file is used only to tell errors apart and is not opened; unlike in loadDirectory, the
// view's name need not match it.
Result<void> ViewRegistry::loadJson(const QByteArray &json, const QString &file) {
    Result<ViewDefinition> definition = readViewDefinition(json, file);
    if (!definition)
        return definition.error();
    return add(std::move(*definition));
}

Result<void> ViewRegistry::add(ViewDefinition definition) {
    // Taken before the definition is moved into compile, after which its name can no longer be
    // relied on. "Clientes" and "CLIENTES" share a key, so the second is refused with the file of
    // the first.
    const QString key = definition.name.toLower();
    if (const auto existing = m_views.constFind(key); existing != m_views.cend())
        return DefinitionError{QStringLiteral("name"),
                               QStringLiteral("a view \"%1\" já está definida em %2")
                                   .arg(definition.name, (*existing)->definition.file)}
            .in(definition.file);
    // The view is inserted only once it has compiled, so a failure leaves the registry as it was.
    Result<std::shared_ptr<const CompiledView>> view = CompiledView::compile(std::move(definition));
    if (!view)
        return view.error();
    m_views.insert(key, std::move(*view));
    return {};
}

namespace {

// The lookup view must exist before its columns can be checked. The data column comes first, so
// when both are missing the error names that one.
void checkDropDown(const ViewRegistry &registry, const DropDown &dd, const QString &path) {
    const CompiledView *lookup = registry.find(dd.view);
    if (!lookup) {
        throw DefinitionError{path + QStringLiteral(".view"),
                              QStringLiteral("não há view chamada \"%1\"").arg(dd.view)};
    }
    const std::pair<const QString *, const char *> columns[] = {{&dd.dataColumn, ".data"},
                                                                {&dd.displayColumn, ".display"}};
    for (const auto &[column, field] : columns) {
        if (lookup->columnIndex(*column) < 0) {
            throw DefinitionError{
                path + QLatin1String(field),
                QStringLiteral("a view \"%1\" não tem a coluna \"%2\"").arg(dd.view, *column)};
        }
    }
}

// Compares only the number of arguments: a nested view declaring two and given one is an error,
// whatever their kinds.
void checkReport(const ViewRegistry &registry, const CompiledObject &object, const QString &path) {
    const CompiledView *nested = registry.find(object.def->report);
    if (!nested) {
        throw DefinitionError{path + QStringLiteral(".view"),
                              QStringLiteral("não há view chamada \"%1\"").arg(object.def->report)};
    }
    const qsizetype declared = nested->definition.arguments.size();
    if (object.reportArguments.size() != declared) {
        throw DefinitionError{
            path + QStringLiteral(".arguments"),
            QStringLiteral("a view \"%1\" declara %2 argumento(s), %3 informado(s)")
                .arg(object.def->report)
                .arg(declared)
                .arg(object.reportArguments.size())};
    }
}

// The path is built from the band's path and the object's index, so that an error leads to the
// exact object. An exception leaves forEachBand at the first bad link.
void checkLinks(const ViewRegistry &registry, const CompiledView &view) {
    view.forEachBand([&registry](const QString &bandPath, const CompiledBand &band) {
        for (qsizetype i = 0; i < band.objects.size(); ++i) {
            const CompiledObject &object = band.objects.at(i);
            const QString path = indexPath(bandPath + QStringLiteral(".objects"), i);
            if (object.def->dropDown)
                checkDropDown(registry, *object.def->dropDown, path + QStringLiteral(".dropDown"));
            if (object.def->type == ViewObject::Type::Report)
                checkReport(registry, object, path);
        }
    });
}

}  // namespace

Result<void> ViewRegistry::validateLinks() const {
    for (const QString &name : names()) {
        // The names come from the registered views themselves, so the lookup finds an entry and
        // the pointer can be dereferenced.
        const CompiledView &view = *m_views.value(name.toLower());
        try {
            checkLinks(*this, view);
        } catch (const DefinitionError &e) {
            // The checks know only the path within the definition; the file is added here, from
            // the view that holds the link, not the one it refers to.
            return e.in(view.definition.file);
        }
    }
    return {};
}

// Returns nullptr for an unknown name. The registry keeps ownership, so the pointer must not be
// deleted or used after the view is gone.
const CompiledView *ViewRegistry::find(const QString &name) const {
    return m_views.value(name.toLower()).get();
}

QStringList ViewRegistry::names() const {
    QStringList out;
    for (const auto &view : m_views)
        out << view->name();
    // Sorting here makes the result independent of how the container orders its entries, and so
    // also which view's error validateLinks reports first.
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return out;
}

}  // namespace fv
