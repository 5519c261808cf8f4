#pragma once

#include "platform/result.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace fv {

// The demo database: units, responsibility types, servants and their appointments, written
// from a fixed seed, so the same scale always gives the same content (and, on SQLite, the
// same file bytes). Scale 1 holds about 2,000 servants and 8,000 appointments; every unit of
// scale adds as many again. The rows named in demo:: below are written at every scale.

// Creates the tables and writes the content through a write-capable connection: QSQLITE on
// the file itself (its tables become schema dbo once attached), or QPSQL, where schema dbo
// must not exist yet. One transaction.
Result<void> writeDemoData(QSqlDatabase &db, int scale);

// Creates the SQLite demo file, with the same content as writeDemoData, through SQLite's own
// interface on threads of its own. An existing file is refused unless overwrite is set. The file
// and its rows file are built beside path as TemporaryFiles (".<name>-XXXXXX.part": removed on
// failure, on SIGINT or SIGTERM, and when stale by the next run) and the file is renamed to path
// once whole, so path never holds a partial file and a file being replaced stays until then. Turns
// off SQLite's count of the memory it uses for the process if SQLite has not started yet (see
// demo_sqlite.cpp).
Result<void> generateDemoDatabase(const QString &path, int scale, bool overwrite);

inline constexpr int kDemoMaxScale = 1000;

// Registration numbers and criteria of the rows that show the edge cases (docs/demo-data.md).
namespace demo {
// Appointments A (2010, type 1, unit 020100000000), B (2012, type 2) and C (2015, type 1, in
// force) of one servant; IRPF 2015 "S", 2016 "N", 2017 "S" twice; one commissioned position
// in force and one ended.
inline constexpr char kHolderWithHistory[] = "00001234";
// Inactive ("N") with two appointments in force.
inline constexpr char kInactiveTwoInForce[] = "00002001";
// Inactive whose only appointment is discharged.
inline constexpr char kInactiveDischarged[] = "00002002";
// Inactive with a NULL date of inactivity, one appointment in force.
inline constexpr char kInactiveNullDate[] = "00002003";
// Active servant whose flag is NULL, one appointment in force.
inline constexpr char kActiveNullFlag[] = "00002004";
// Inactive, in force with the profile "E" (neither "T" nor "S").
inline constexpr char kOtherProfile[] = "00002005";
inline constexpr char kOtherProfileValue[] = "E";
// Inactive, in force in a unit that the unit lookup does not know.
inline constexpr char kUnknownUnitHolder[] = "00002006";
inline constexpr char kUnknownUnit[] = "070400000000";
// A unit of the lookup that no one holds, nor any unit below it.
inline constexpr char kUnitWithoutHolders[] = "110000000000";
// Inactive, in force in a responsibility type missing from TIPO_RESPONSABILIDADE.
inline constexpr char kUnknownTypeHolder[] = "00002007";
inline constexpr int kUnknownType = 99;
// An appointment in force whose servant has no VW_SERVD row.
inline constexpr char kNoServantRow[] = "00009999";

// At-date set: type 1, unit 030100000000, profile "T", reference date 2020-01-01.
inline constexpr int kAtDateType = 1;
inline constexpr char kAtDateUnit[] = "030100000000";
inline const QDate kReferenceDate{2020, 1, 1};
inline constexpr char kAppointedOnDate[] = "00003001";       // appointed on the date, in force
inline constexpr char kDischargedOnDate[] = "00003002";      // discharged on the date
inline constexpr char kDischargedDayBefore[] = "00003003";   // discharged the day before
inline constexpr char kInForceNoPublication[] = "00003004";  // in force, no publication date
inline constexpr char kTwoAtDate[] = "00003005";          // two appointments both held on the date
inline constexpr char kAppointedDayAfter[] = "00003006";  // appointed the day after
inline constexpr char kSubstituteAtDate[] = "00003007";   // profile "S", in force

// Type set: type 6, profile "T", period 2018-01-01 to 2020-01-01.
inline constexpr int kPeriodType = 6;
inline const QDate kPeriodStart{2018, 1, 1};
inline const QDate kPeriodEnd{2020, 1, 1};
inline constexpr char kOnBothBounds[] =
    "00004001";  // appointed on the start, discharged on the end
inline constexpr char kInForceSinceStart[] = "00004002";  // appointed on the start, in force
inline constexpr char kBeforeStart[] = "00004003";        // appointed before the start
inline constexpr char kTwoInPeriod[] = "00004004";        // two closed appointments in one unit

// History set: type 7, unit 030200000000, profile "T" (process numbers, equal discharges).
inline constexpr int kHistoryType = 7;
inline constexpr char kHistoryUnit[] = "030200000000";
inline constexpr char kCurrentHolderQavi2015[] = "00005101";  // 00123/QAVI/2015, TCE 1234567890
inline constexpr char kFormer2016[] = "00005102";             // 00456/ABCD/2016, TCE 123456789
inline constexpr char kFormer2010NullDates[] = "00005103";    // 00789/ABCD/2010, NULL TCE data
inline constexpr char kFormerNoSlash[] = "00005104";          // QAVI12342016
inline constexpr char kFormerNullProcess[] = "00005105";      // NULL process number
inline constexpr char kFormer2013[] = "00005106";             // 02345/2013
inline constexpr char kFormerQavi2012[] = "00005107";         // 03456/QAVI/2012

// Movements of the accountability processes. The demo's today is fixed, whatever the date it is
// generated on: the date the tests and the documented runs take as today. Only one movement is
// made on it; every other lies before it.
inline const QDate kToday{2024, 6, 14};
// 00123/QAVI/2015: five movements, the last one today to AUDIN.
inline const QDateTime kMovedToday{kToday, QTime(9, 30), Qt::UTC};
inline constexpr char kMovedTodayUnit[] = "010200000000";
// 00456/ABCD/2016: five movements, two on one day, one to unit 070400000000 (kUnknownUnit);
// 00789/ABCD/2010: three; 02345/2013 (no organisation part): two; 03456/QAVI/2012: none.

// Commissioned positions and addresses (individual reports).
inline constexpr char kNoPosition[] = "00005001";  // no VW_HISOCUCC row, no IRPF history
// One position in force, one ended; appointed on 2018-11-04, a midnight that local time skipped
// in Brazil (daylight saving), so zone-bound conversions would lose or move it.
inline constexpr char kOnePosition[] = "00005002";
inline const QDate kDaylightSavingGap{2018, 11, 4};
inline constexpr char kTwoPositions[] = "00005003";    // two positions in force
inline constexpr char kNoMunicipality[] = "00005004";  // municipality without a row
inline constexpr char kNoAppointment[] = "00005005";   // a servant without appointments; IRPF "I"

// Grouped units: unit 060201000000 and its "80" units 800602010100 and 800602010200; unit
// 060200000000 and its "80" unit 800602000100.
inline constexpr char kTwoInForceOneUnit[] = "00006001";  // two in force in 060201000000
inline constexpr char kDischargedInRange[] = "00006002";  // discharged, in 060202000000
inline constexpr char kInLabUnit[] = "00006003";          // in force in 800602010100
inline constexpr char kInLabOfLevel2[] = "00006004";      // in force in 800602000100

// Holders of one responsibility: type 10, unit 050100000000, a titular and a substitute.
inline constexpr char kTitularOfUnit[] = "00007001";
inline constexpr char kSubstituteOfUnit[] = "00007002";
}  // namespace demo

}  // namespace fv
