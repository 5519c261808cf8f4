#pragma once

#include "platform/db/types.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace fv {

// A data view definition as loaded from its JSON file (see docs/view-format.md). Plain values:
// the loader fills and validates them; expressions are kept as text here and compiled by the
// engine, which resolves every name once.

enum class Units { Cm1000, PBU };  // thousandths of a centimetre, or PowerBuilder layout units

struct PageSetup {
    enum class Paper { A4, PrinterDefault };
    enum class Orientation { Portrait, Landscape, PrinterDefault };
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    int marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;  // in the view's units
    bool windowBackground = false;  // system window colour instead of white (screen only)
};

struct FontSpec {
    QString face = QStringLiteral("Arial");
    int size = 8;  // points
    bool bold = false;
    bool underline = false;
    bool italic = false;
    friend bool operator==(const FontSpec &, const FontSpec &) = default;
};

enum class Align { Left, Center, Right };
enum class Border { None, Underline, Box };

struct CodeTableEntry {
    QString display;
    QString data;
};

struct DropDown {
    QString view;           // a dddw_* definition
    QString dataColumn;     // column of the lookup holding the stored value
    QString displayColumn;  // column of the lookup shown in its place
};

struct ViewObject {
    enum class Type { Text, Column, Compute, Line, Rectangle, Bitmap, Report };
    Type type = Type::Text;
    QString name;  // unique within the view when given; texts may be unnamed

    // Geometry in the view's units, relative to the band. Lines use x/y as the start and
    // x2/y2 as the end.
    int x = 0, y = 0, width = 0, height = 0;
    int x2 = 0, y2 = 0;
    int pen = 1;  // line and frame width, in the view's units (0 = hairline)

    FontSpec font;
    Align align = Align::Left;
    Border border = Border::None;
    bool wrap = false;  // long texts wrap inside the width

    QString text;                 // Text: the constant text (settable at run time by name)
    QString column;               // Column: the result column shown
    QString expression;           // Compute: the expression
    QString file;                 // Bitmap: file name, looked up in the bitmap folder
    QString report;               // Report: the nested view
    QStringList reportArguments;  // Report: one expression per argument of the nested view

    QString editMask;  // e.g. "dd/mm/yyyy", "###.###-#/##"
    QString format;    // display format, e.g. "[general]", "[shortdate] [time]", "dd/mm/yyyy"
    QString formatExpression;  // per-row display format (the process number rule)
    QList<CodeTableEntry> codeTable;
    std::optional<DropDown> dropDown;

    QString visible;  // per-row visibility expression; empty means always visible
    // Column, Compute: what the object's column of an exported or accessible list is headed
    // with, where the header's text above it does not name what it holds; empty: that text.
    QString heading;
};

struct Band {
    int height = 0;  // in the view's units; 0 prints nothing
    QList<ViewObject> objects;
};

struct GroupLevel {
    QStringList by;  // columns whose change opens a new group
    Band header;
    Band trailer;
};

struct SortKey {
    QString column;
    bool descending = false;
};

struct ResultColumn {
    QString name;    // e.g. responsabilidade_dat_nomea
    QString dbName;  // e.g. RESPONSABILIDADE.DAT_NOMEA
    ColumnType type;
};

struct ViewDefinition {
    int formatVersion = 1;
    QString name;
    QString file;  // where it was loaded from, for messages
    Units units = Units::Cm1000;
    PageSetup page;

    QList<ArgumentDecl> arguments;
    QString sql;
    QList<ResultColumn> columns;

    QString updateTable;  // declared only; never written through
    QStringList keyColumns;

    QList<SortKey> sort;
    QList<GroupLevel> groups;

    Band header, detail, footer, summary;

    int columnIndex(const QString &name) const;           // -1 when absent (case-insensitive)
    int argumentIndex(const QString &name) const;         // -1 when absent (case-insensitive)
    const ViewObject *object(const QString &name) const;  // any band, by object name
};

}  // namespace fv
