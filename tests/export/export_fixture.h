#pragma once

#include "platform/dataview/model/dataview.h"
#include "support/succeeded.h"

#include <QDateTime>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace fv::test {

// The views beside the export tests: e_lista (a heading block, headings, a date shown or
// "Em gestão" in its place, a code table, a number, a computed field) and e_grupos (two group
// levels under one heading "Unidade         Tipo").
inline std::unique_ptr<ViewRegistry> exportFixtureViews() {
    auto registry = std::make_unique<ViewRegistry>();
    EXPECT_TRUE(succeeded(
        registry->loadDirectory(QStringLiteral(FERROVANE_SOURCE_DIR "/tests/export/fixtures"))));
    EXPECT_TRUE(succeeded(registry->validateLinks()));
    return registry;
}

inline Value text(const char *s) {
    return Value::string(QString::fromUtf8(s));
}
inline Value date(int y, int m, int d, int hour = 0, int minute = 0) {
    return Value::dateTime(QDate(y, m, d), QTime(hour, minute));
}

// Appends a row with these values, column by column.
inline void appendRow(DataView &view, const std::vector<Value> &values) {
    const long row = view.insertRow(0);
    for (std::size_t c = 0; c < values.size(); ++c)
        view.setItem(row, static_cast<int>(c), values[c]);
}

// e_lista with three rows: a date-time shown as its date, a name with a comma and quotes, a
// row of NULLs and a code the code table lacks.
inline void fillList(DataView &view) {
    view.setDataObject(QStringLiteral("e_lista"));
    view.setToday(QDate(2024, 6, 14));
    appendRow(view, {text("00001234"), text("ANA MARIA"), text("T"), date(2020, 2, 1), Value(),
                     Value::integer(12)});
    appendRow(view, {text("00000077"), text("SILVA, \"ZECA\""), text("S"),
                     date(2019, 12, 31, 10, 30), date(2021, 3, 15), Value::integer(-5)});
    appendRow(view, {Value(), text("LINHA\nDUPLA"), text("X"), Value(), Value(), Value()});
}

// e_grupos with two units, the first with two profiles.
inline void fillGroups(DataView &view) {
    view.setDataObject(QStringLiteral("e_grupos"));
    appendRow(view, {text("01"), text("T"), text("Ana"), date(2020, 1, 1)});
    appendRow(view, {text("01"), text("T"), text("Bruno"), date(2020, 2, 1)});
    appendRow(view, {text("01"), text("S"), text("Carla"), date(2020, 3, 1)});
    appendRow(view, {text("02"), text("T"), text("Davi"), date(2020, 4, 1)});
}

}  // namespace fv::test
