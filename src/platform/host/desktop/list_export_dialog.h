#pragma once

#include <QString>

class QWidget;

namespace fv {

class DataView;

// Arquivo > Exportar...: asks in a file dialog where to write a list, as an Excel workbook or as
// CSV (the format by the file's extension, else by the filter chosen), then writes it. Returns
// the status line that says where it went; empty when the user cancelled, or when the export
// failed, which a message box has then told. The dialog opens in folder, when it exists (else
// in the user's documents, else in the home folder); a list written sets folder to where it went.
// demoMark: the list comes from the demo database, and the file says so (exportList).
QString exportListToChosenFile(QWidget *parent, const DataView &list, const QString &title,
                               QString &folder, bool demoMark);

}  // namespace fv
