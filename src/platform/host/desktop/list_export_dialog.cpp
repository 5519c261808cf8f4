/*
 * Asks for a file and a format, writes the list there and hands back a sentence for the status
 * line. The filter chosen keeps the default suffix in step while the dialog is open, and the
 * file's final name settles the format. The folder is both read and written, so the caller that
 * keeps it gets the next dialog opened where the last export went.
 */
#include "platform/host/desktop/list_export_dialog.h"

#include "platform/dataview/export/list_export.h"
#include "platform/dataview/model/dataview.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace fv {

namespace {
const QString kWorkbookFilter = QStringLiteral("Pasta de trabalho do Excel (*.xlsx)");
const QString kCsvFilter = QStringLiteral("CSV UTF-8, separado por vírgulas (*.csv)");

// Any filter but the CSV one, an empty one included, means a workbook.
ExportFormat formatOf(const QString &filter) {
    return filter == kCsvFilter ? ExportFormat::Csv : ExportFormat::Xlsx;
}
}  // namespace

QString exportListToChosenFile(QWidget *parent, const DataView &list, const QString &title,
                               QString &folder, bool demoMark) {
    QFileDialog dialog(parent, QStringLiteral("Exportar lista - %1").arg(title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({kWorkbookFilter, kCsvFilter});
    dialog.setDefaultSuffix(toString(ExportFormat::Xlsx));
    // A name typed without an extension takes the suffix of the filter chosen last.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString &filter) { dialog.setDefaultSuffix(toString(formatOf(filter))); });
    // A fresh account may have no documents folder: then the home folder, never the directory
    // the program was started from.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog.setDirectory(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder
                        : QFileInfo(documents).isDir()                 ? documents
                                                                       : QDir::homePath());
    dialog.selectFile(list.dataObject() + QStringLiteral(".xlsx"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();

    const QString file = dialog.selectedFiles().constFirst();
    // The extension wins over the filter: "lista.csv" typed under the Excel filter is written as
    // CSV.
    const ExportFormat format =
        exportFormatOf(file).value_or(formatOf(dialog.selectedNameFilter()));
    if (const Result<void> exported = exportList(list, file, format, demoMark); !exported) {
        QMessageBox::critical(parent, QStringLiteral("Exportar lista"),
                              exported.error().toString());
        return QString();
    }
    // Set only after a successful export, so a cancelled or failed one leaves the caller's folder
    // as it was.
    folder = QFileInfo(file).absolutePath();
    const long rows = list.rowCount();
    return QStringLiteral("Lista exportada para %1 (%2 %3)")
        .arg(QDir::toNativeSeparators(file))
        .arg(rows)
        .arg(rows == 1 ? QStringLiteral("registro") : QStringLiteral("registros"));
}

}  // namespace fv
