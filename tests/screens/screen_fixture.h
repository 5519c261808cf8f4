#pragma once

#include "platform/dataview/layout/page_model.h"
#include "platform/dataview/model/compiled_view.h"
#include "platform/host/u_dwi.h"
#include "support/qt_application.h"
#include "support/sqlite_fixture.h"
#include "support/test_host.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace fv {

// Rows of the fixture database, as SQL. A null text is NULL.

// A servant in VW_SERVD: position 501 and a home address in municipality 3301 of state 33 (the
// rows of kLookups) unless said otherwise.
struct Servant {
    const char *matr;
    const char *name;
    const char *position = "501";
    const char *municipality = "3301";
    const char *active = nullptr;         // FLG_ATIVD_SERVIDOR
    const char *inactiveSince = nullptr;  // DAT_INICIO_INATIV_SERVIDOR
    QString sql() const;
};

// An appointment in RESPONSABILIDADE.
struct Appointment {
    const char *matr;
    const char *appointed;
    const char *discharged = nullptr;
    int type = 1;
    const char *unit = "030100000000";
    const char *profile = "T";
    const char *published = "2010-01-01 00:00:00";
    const char *process = nullptr;  // NUM_PROC_PREST_CONTA
    const char *tceProcess = nullptr;
    QString sql() const;
};

// A commissioned position held (VW_HISOCUCC) and its description (VW_CARGCCFG).
struct CommissionedPosition {
    const char *matr;
    int code;
    const char *description;
    const char *appointed;
    const char *discharged = nullptr;
    QStringList sql() const;
};

// A year of a servant's IRPF history.
QString irpfYear(const char *matr, int year, const char *flag);

// Responsibility types 1 "ALMOXARIFADO" and 2 "TESOURARIA", units 030100000000 (DRH) and
// 030200000000 (DAF), position 501, the municipality 3301 of state 33.
extern const QStringList kLookups;

// A screen over the shipped views and a fixture database, opened by the test host as the frame
// opens it; answers are scripted through test->script() before the step that asks.
class ScreenFixture : public ::testing::Test {
  protected:
    void load(const QStringList &rows, HostSettings settings = {},
              QList<ResponseWindow> windows = {});

    template <typename Screen>
    Screen &open(const QString &className) {
        w_sheet_man_universal *opened = test->open(className);
        EXPECT_TRUE(opened) << className.toStdString();
        return *static_cast<Screen *>(opened);
    }

    // The result of the last firing of an event on the sheet; -99 when it never fired.
    long result(const QString &event) const;
    // The texts of the list laid out as printed, all pages in order.
    static QStringList printedTexts(const u_dwi &list, std::size_t *pages = nullptr);
    // The displayed values of a column, row by row.
    static QStringList displayed(const u_dwi &list, const QString &column);
    // The highlighted rows.
    static QList<long> selected(const u_dwi &list);

    ViewRegistry views;
    std::unique_ptr<SqliteFixture> db;
    std::unique_ptr<TestHost> test;
};

}  // namespace fv
