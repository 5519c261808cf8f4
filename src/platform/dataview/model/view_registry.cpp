/*
 * Reads view definitions from JSON, compiles them and keeps them under their lower-cased names.
 * Loading looks at one definition at a time; validateLinks() then checks the references between
 * views, and belongs after all loading because a view may refer to one loaded later. Each step
 * stops at the first error and puts its text in *error.
 */
#include "platform/dataview/model/compiled_view.h"
#include "platform/dataview/model/definition_error.h"
#include "platform/dataview/model/definition_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace fv {

// Views added before a failing file stay registered, so false does not mean an unchanged registry.
// Files are taken in name order.
bool ViewRegistry::loadDirectory(const QString &dir, QString *error) {
    const QDir folder(dir);
    if (!folder.exists()) {
        *error = QStringLiteral("%1: no such folder of view definitions").arg(dir);
        return false;
    }
    const QStringList files =
        folder.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Readable, QDir::Name);
    if (files.isEmpty()) {
        *error = QStringLiteral("%1: holds no view definitions (*.json)").arg(dir);
        return false;
    }
    for (const QString &fileName : files) {
        const QString path = folder.filePath(fileName);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString());
            return false;
        }
        std::optional<ViewDefinition> definition = readViewDefinition(file.readAll(), path, error);
        if (!definition)
            return false;
        // Only the last suffix is cut: "sales.v2.json" must define a view named "sales.v2", in any
        // mix of case.
        const QString baseName = QFileInfo(fileName).completeBaseName();
        if (definition->name.compare(baseName, Qt::CaseInsensitive) != 0) {
            *error =
                DefinitionError{
                    QStringLiteral("name"),
                    QStringLiteral("\"%1\" does not match the file name").arg(definition->name)}
                    .message(path);
            return false;
        }
        if (!add(std::move(*definition), error))
            return false;
    }
    return true;
}

// Here the file is only passed along with the JSON; unlike in loadDirectory(), the view's name
// need not match it.
bool ViewRegistry::loadJson(const QByteArray &json, const QString &file, QString *error) {
    std::optional<ViewDefinition> definition = readViewDefinition(json, file, error);
    return definition && add(std::move(*definition), error);
}

bool ViewRegistry::add(ViewDefinition definition, QString *error) {
    // The key is taken before the definition is moved into compile(). Lower case makes "Sales" and
    // "SALES" the same view, so the second is refused.
    const QString key = definition.name.toLower();
    if (const auto existing = m_views.constFind(key); existing != m_views.cend()) {
        *error = DefinitionError{QStringLiteral("name"),
                                 QStringLiteral("view \"%1\" is already defined in %2")
                                     .arg(definition.name, (*existing)->definition.file)}
                     .message(definition.file);
        return false;
    }
    // The view enters the map only once compiled, so a failure here leaves its name free.
    std::shared_ptr<const CompiledView> view = CompiledView::compile(std::move(definition), error);
    if (!view)
        return false;
    m_views.insert(key, std::move(view));
    return true;
}

namespace {

// Like checkReport(), throws DefinitionError with the path of the offending field; validateLinks()
// catches it and adds the file.
void checkDropDown(const ViewRegistry &registry, const DropDown &dd, const QString &path) {
    const CompiledView *lookup = registry.find(dd.view);
    if (!lookup) {
        throw DefinitionError{path + QStringLiteral(".view"),
                              QStringLiteral("no view named \"%1\"").arg(dd.view)};
    }
    // Pairs each column name with its field, so that the error points at the right one; the data
    // column is checked first.
    const std::pair<const QString *, const char *> columns[] = {{&dd.dataColumn, ".data"},
                                                                {&dd.displayColumn, ".display"}};
    for (const auto &[column, field] : columns) {
        if (lookup->columnIndex(*column) < 0) {
            throw DefinitionError{
                path + QLatin1String(field),
                QStringLiteral("view \"%1\" has no column \"%2\"").arg(dd.view, *column)};
        }
    }
}

// Compares only the number of arguments: two declared and one given is an error at ".arguments".
// Their types are not looked at.
void checkReport(const ViewRegistry &registry, const CompiledObject &object, const QString &path) {
    const CompiledView *nested = registry.find(object.def->report);
    if (!nested) {
        throw DefinitionError{path + QStringLiteral(".view"),
                              QStringLiteral("no view named \"%1\"").arg(object.def->report)};
    }
    const qsizetype declared = nested->definition.arguments.size();
    if (object.reportArguments.size() != declared) {
        throw DefinitionError{path + QStringLiteral(".arguments"),
                              QStringLiteral("view \"%1\" declares %2 argument(s), %3 given")
                                  .arg(object.def->report)
                                  .arg(declared)
                                  .arg(object.reportArguments.size())};
    }
}

// Goes through the objects of each band. The two tests are independent, so an object with a
// drop-down that is also a report gets both.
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

bool ViewRegistry::validateLinks(QString *error) const {
    // Goes by names(), so views are checked alphabetically and the first error reported does not
    // depend on the order of loading.
    for (const QString &name : names()) {
        const CompiledView &view = *m_views.value(name.toLower());
        try {
            checkLinks(*this, view);
        } catch (const DefinitionError &e) {
            *error = e.message(view.definition.file);
            return false;
        }
    }
    return true;
}

// An unknown name yields an empty shared pointer and so nullptr. Callers get a plain pointer that
// does not keep the view alive by itself.
const CompiledView *ViewRegistry::find(const QString &name) const {
    return m_views.value(name.toLower()).get();
}

// Returns the names as compiled, not the lower-cased keys, sorted without regard to case.
QStringList ViewRegistry::names() const {
    QStringList out;
    for (const auto &view : m_views)
        out << view->name();
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return out;
}

}  // namespace fv
