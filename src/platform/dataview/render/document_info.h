#pragma once

#include "platform/dataview/model/dataview.h"

#include <QString>

namespace fv {

// What a printed report says about itself in a PDF's document information.
struct DocumentInfo {
    QString title;    // the report's title line
    QString author;   // the organisation that issues it
    QString subject;  // the data view it prints
};

// The document information of a report, from the heading texts the reports share: the title
// is the line of the object t_titulo as the first page prints it, that is its text and the
// texts beside it on the same line ("Consulta da Responsabilidade" and the responsibility and
// profile of the first row, say); the author is the office and the university, t_setor and
// t_universidade, those the report shows. A report without t_titulo is titled with
// fallbackTitle.
DocumentInfo documentInfoOf(const DataView &view, const QString &fallbackTitle);

// The program that made a PDF, with its version: "Ferrovane 1.2".
QString pdfCreator();

}  // namespace fv
