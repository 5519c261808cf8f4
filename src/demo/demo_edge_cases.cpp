/*
 * Writes a fixed set of hand-picked rows, each arranged so that a lookup, date filter or report
 * meets one particular edge case. Movements of the named processes go in first, then servants,
 * appointments, commissioned positions and IRPF rows, grouped by the case they serve. Small
 * lambdas do the writing: a builder fills a complete row from a seeded generator, and the lambda
 * then overrides the fields that the case depends on. They share one success flag, so after the
 * first failed write nothing more is written and the caller gets false. The constants of
 * demo_data.h supply the registration numbers, so the dates and units here have to agree with what
 * that header states.
 */
#include "demo/demo_builders.h"
#include "demo/demo_data.h"

#include <functional>
#include <string>

namespace fv::demo_builders {

using namespace demo_rows;

namespace {

QDate d(int y, int m, int day) {
    return QDate(y, m, day);
}

// Profile codes: "T" marks the titular holder and "S" the substitute. One row below deliberately
// uses neither.
const char *const kT = "T";
const char *const kS = "S";

// Movements of the named processes of the history set, written before any appointment so that
// a drawn process of the same number shares them.
bool writeProcessMovements(ProcessMovements &movements) {
    // Times are built in UTC, so no local daylight saving rule can shift or drop one.
    auto at = [](int y, int m, int day, int h, int min) {
        return QDateTime(QDate(y, m, day), QTime(h, min), Qt::UTC);
    };
    const std::string daa = demo::kHistoryUnit;
    const std::string audin = "010200000000";
    const std::string dicont = "020101000000";
    const std::string projur = "010300000000";
    const std::string gr = "010100000000";
    // Each key holds the organisation part, year and number of the written form: "00123/QAVI/2015"
    // becomes {"QAVI", 2015, 123}, and "02345/2013" has an empty first part. The last key is given
    // an empty list, so that process is fixed as having no movements. The && chain stops at the
    // first failure, leaving the later processes unwritten.
    return movements.fixed(
               {"QAVI", 2015, 123},
               {{1, at(2022, 2, 14, 10, 12), daa,
                 "DESPACHO 0102/2022 - AUTUAÇÃO DA PRESTAÇÃO DE CONTAS"},
                {2, at(2022, 2, 21, 15, 40), audin,
                 "DESPACHO 0131/2022 - PARA ANÁLISE DA PRESTAÇÃO DE CONTAS"},
                {3, at(2022, 9, 30, 11, 5), dicont,
                 "DESPACHO 0877/2022 - PARA CONFERÊNCIA DOS LANÇAMENTOS CONTÁBEIS"},
                {4, at(2023, 5, 8, 9, 47), projur, "DESPACHO 0412/2023 - PARA PARECER JURÍDICO"},
                {5, demo::kMovedToday, demo::kMovedTodayUnit,
                 "DESPACHO 0533/2024 - PARA ARQUIVAMENTO"}}) &&
           movements.fixed(
               {"ABCD", 2016, 456},
               {{1, at(2019, 3, 11, 14, 0), daa,
                 "DESPACHO 0211/2019 - AUTUAÇÃO DA PRESTAÇÃO DE CONTAS"},
                {2, at(2019, 3, 11, 16, 25), audin,
                 "DESPACHO 0215/2019 - PARA ANÁLISE DA PRESTAÇÃO DE CONTAS"},
                {3, at(2019, 8, 19, 10, 0), demo::kUnknownUnit,
                 "DESPACHO 0640/2019 - PARA CIÊNCIA E PROVIDÊNCIAS"},
                {4, at(2020, 5, 4, 13, 15), audin, "DESPACHO 0388/2020 - PARA HOMOLOGAÇÃO"},
                {5, at(2020, 6, 1, 8, 50), gr,
                 "DESPACHO 0455/2020 - PARA ENVIO AO TRIBUNAL DE CONTAS"}}) &&
           movements.fixed(
               {"ABCD", 2010, 789},
               {{1, at(2010, 4, 12, 9, 0), daa,
                 "DESPACHO 0190/2010 - AUTUAÇÃO DA PRESTAÇÃO DE CONTAS"},
                {2, at(2011, 2, 7, 10, 30), audin,
                 "DESPACHO 0077/2011 - PARA ANÁLISE DA PRESTAÇÃO DE CONTAS"},
                {3, at(2012, 6, 18, 16, 45), audin, "DESPACHO 0502/2012 - PARA ARQUIVAMENTO"}}) &&
           movements.fixed(
               {"", 2013, 2345},
               {{1, at(2013, 5, 6, 11, 20), daa,
                 "DESPACHO 0299/2013 - AUTUAÇÃO DA PRESTAÇÃO DE CONTAS"},
                {2, at(2014, 1, 20, 15, 10), audin, "DESPACHO 0031/2014 - PARA ARQUIVAMENTO"}}) &&
           movements.fixed({"QAVI", 2012, 3456}, {});
}

}  // namespace

// The fixed rows behind the names of demo_data.h; docs/demo-data.md lists them by case.
bool writeEdgeCases(Writer &w, ProcessMovements &movements) {
    // One generator with a constant seed serves the servant, appointment and position builders in
    // call order. Inserting or reordering rows can therefore change the generated fields of the
    // rows after them, though not the fields set explicitly here.
    Random rng(20200101);
    bool ok = writeProcessMovements(movements);

    // The name and then the adjustment are applied after generation, so they win over generated
    // values. The row is built even after an earlier failure, but then it is not written.
    auto servant = [&](const char *matr, const char *name,
                       const std::function<void(Servant &)> &adjust = {}) {
        Servant s = makeServant(rng, matr);
        s.name = name;
        // The default is an empty std::function, and calling one throws, hence the test.
        if (adjust)
            adjust(s);
        ok = ok && w.servant(s);
    };
    // A null discharged date means the appointment is still in force. The adjustment runs before
    // both writes, so a process number or key changed there is what the row and its movements see.
    auto appoint = [&](const char *matr, int type, const char *unit, const char *profile,
                       QDate appointed, QDate discharged,
                       const std::function<void(Appointment &)> &adjust = {}) {
        Appointment a = makeAppointment(rng, matr, type, unit, profile, appointed, discharged);
        if (adjust)
            adjust(a);
        // Movements are handled only once the appointment itself has been written.
        ok = ok && w.appointment(a) && movements.drawn(a);
    };
    // As with appointments, a null discharged date leaves the position in force.
    auto position = [&](const char *matr, QDate appointed, QDate discharged) {
        ok = ok && w.commissionedPosition(makePosition(rng, matr, appointed, discharged));
    };
    auto irpf = [&](const char *matr, int year, const char *flag) {
        ok = ok && w.irpf({matr, year, flag});
    };
    // Returns an adjustment for servant(). The date is captured by value because the closure runs
    // after this call has returned. A null date is allowed and gives an inactive servant without a
    // date of inactivity.
    auto inactive = [](QDate since) {
        return [since](Servant &s) {
            s.activeFlag = 'N';
            s.inactiveSince = since;
        };
    };

    // A servant's whole history: A and B ended, C in force.
    servant(demo::kHolderWithHistory, "ANTÔNIO CARLOS DE OLIVEIRA");
    // A, B and C follow one another in the same unit without overlapping: A ends on 2012-04-30 and
    // B starts on 2012-05-02, B ends on 2015-06-30 and C starts the next day. Only C is in force,
    // and the type goes 1, 2, 1.
    appoint(demo::kHolderWithHistory, 1, "020100000000", kT, d(2010, 3, 1), d(2012, 4, 30));
    appoint(demo::kHolderWithHistory, 2, "020100000000", kT, d(2012, 5, 2), d(2015, 6, 30));
    appoint(demo::kHolderWithHistory, 1, "020100000000", kT, d(2015, 7, 1), QDate());
    position(demo::kHolderWithHistory, d(2008, 2, 1), d(2014, 12, 31));
    position(demo::kHolderWithHistory, d(2015, 7, 1), QDate());
    irpf(demo::kHolderWithHistory, 2015, "S");
    irpf(demo::kHolderWithHistory, 2016, "N");
    // The year 2017 is written twice on purpose, so a reader must cope with two equal rows for one
    // servant and year.
    irpf(demo::kHolderWithHistory, 2017, "S");
    irpf(demo::kHolderWithHistory, 2017, "S");

    // Inactive holders.
    servant(demo::kInactiveTwoInForce, "MARIA DAS GRAÇAS PEREIRA", inactive(d(2019, 6, 30)));
    // The two open appointments differ in type, unit and profile, so neither can stand in for the
    // other.
    appoint(demo::kInactiveTwoInForce, 4, "020301000000", kT, d(2014, 2, 3), QDate());
    appoint(demo::kInactiveTwoInForce, 5, "020302000000", kS, d(2016, 8, 15), QDate());
    servant(demo::kInactiveDischarged, "JOSÉ ROBERTO ALVES", inactive(d(2018, 3, 31)));
    // Discharged on the very day the servant became inactive, which leaves nothing in force.
    appoint(demo::kInactiveDischarged, 4, "020301000000", kT, d(2010, 1, 4), d(2018, 3, 31));
    servant(demo::kInactiveNullDate, "HELENA MARQUES DA COSTA", inactive(QDate()));
    appoint(demo::kInactiveNullDate, 6, "010000000000", kT, d(2017, 3, 1), QDate());
    servant(demo::kActiveNullFlag, "PAULO SÉRGIO MENDES", [](Servant &s) { s.activeFlag.clear(); });
    appoint(demo::kActiveNullFlag, 3, "060200000000", kT, d(2018, 9, 10), QDate());
    servant(demo::kOtherProfile, "CLÁUDIA REGINA FREITAS", inactive(d(2021, 2, 26)));
    appoint(demo::kOtherProfile, 9, "060201000000", demo::kOtherProfileValue, d(2015, 4, 6),
            QDate());
    servant(demo::kUnknownUnitHolder, "FERNANDO LUIZ BARBOSA", inactive(d(2020, 10, 30)));
    // The same unknown unit also receives the third movement of 00456/ABCD/2016, so a failed unit
    // lookup is met in both places.
    appoint(demo::kUnknownUnitHolder, 2, demo::kUnknownUnit, kT, d(2016, 11, 1), QDate());
    servant(demo::kUnknownTypeHolder, "LÚCIA HELENA NUNES", inactive(d(2020, 10, 30)));
    appoint(demo::kUnknownTypeHolder, demo::kUnknownType, "010100000000", kT, d(2012, 6, 4),
            QDate());
    // There is deliberately no servant() call for this number; adding one would remove the case.
    appoint(demo::kNoServantRow, 1, "010100000000", kT, d(2019, 1, 2), QDate());

    // Held on the reference date 2020-01-01, or not.
    const char *atUnit = demo::kAtDateUnit;
    const int atType = demo::kAtDateType;
    servant(demo::kAppointedOnDate, "RAFAEL AUGUSTO TEIXEIRA");
    // These rows surround 2020-01-01 by single days: appointed on it, discharged on it, discharged
    // on 2019-12-31, appointed on 2020-01-02. Moving a date by one day turns one case into
    // another.
    appoint(demo::kAppointedOnDate, atType, atUnit, kT, demo::kReferenceDate, QDate());
    servant(demo::kDischargedOnDate, "BEATRIZ HELENA SOARES");
    appoint(demo::kDischargedOnDate, atType, atUnit, kT, d(2017, 5, 2), demo::kReferenceDate);
    servant(demo::kDischargedDayBefore, "CARLOS EDUARDO RAMOS");
    appoint(demo::kDischargedDayBefore, atType, atUnit, kT, d(2016, 3, 1), d(2019, 12, 31));
    servant(demo::kInForceNoPublication, "DÉBORA CRISTINA LOPES");
    // The publication date is cleared after generation, so that the row has none whatever the
    // builder put there.
    appoint(demo::kInForceNoPublication, atType, atUnit, kT, d(2018, 2, 1), QDate(),
            [](Appointment &a) { a.published = QDate(); });
    servant(demo::kTwoAtDate, "EDUARDO HENRIQUE DIAS");
    // The first appointment runs to 2020-06-30 and the second starts on 2019-04-01, so both cover
    // the reference date in the same unit and type.
    appoint(demo::kTwoAtDate, atType, atUnit, kT, d(2015, 1, 5), d(2020, 6, 30));
    appoint(demo::kTwoAtDate, atType, atUnit, kT, d(2019, 4, 1), QDate());
    servant(demo::kAppointedDayAfter, "FABIANA MOREIRA CASTRO");
    appoint(demo::kAppointedDayAfter, atType, atUnit, kT, d(2020, 1, 2), QDate());
    servant(demo::kSubstituteAtDate, "GUSTAVO HENRIQUE BRAGA");
    appoint(demo::kSubstituteAtDate, atType, atUnit, kS, d(2019, 1, 1), QDate());

    // Appointments of type 6 around the period 2018-01-01 to 2020-01-01.
    const int pType = demo::kPeriodType;
    servant(demo::kOnBothBounds, "IGOR MONTEIRO AZEVEDO");
    appoint(demo::kOnBothBounds, pType, "020100000000", kT, demo::kPeriodStart, demo::kPeriodEnd);
    servant(demo::kInForceSinceStart, "JULIANA PINTO CAVALCANTI");
    appoint(demo::kInForceSinceStart, pType, "020200000000", kT, demo::kPeriodStart, QDate());
    servant(demo::kBeforeStart, "KÁTIA REGINA MEDEIROS");
    // Appointed seven months before the period starts but discharged inside it, which separates a
    // test on the appointment date from one on the discharge date.
    appoint(demo::kBeforeStart, pType, "020100000000", kT, d(2017, 6, 1), d(2019, 6, 3));
    servant(demo::kTwoInPeriod, "LEONARDO SIQUEIRA BRANDÃO");
    appoint(demo::kTwoInPeriod, pType, "020100000000", kT, d(2018, 3, 1), d(2018, 12, 31));
    appoint(demo::kTwoInPeriod, pType, "020100000000", kT, d(2019, 1, 2), d(2019, 12, 31));

    // History of type 7 in unit 030200000000: accountability and audit-court numbers.
    const int hType = demo::kHistoryType;
    const char *hUnit = demo::kHistoryUnit;
    // Builds an adjustment that sets the accountability fields; a null number becomes an empty
    // string. The closure copies the pointers and not the text, so the arguments must outlive it,
    // as string literals do.
    auto process = [](const char *number, const char *audit, QDate accounted, QDate approved) {
        return [=](Appointment &a) {
            a.process = number ? number : "";
            a.processKey.reset();  // named processes have their movements fixed
            a.auditProcess = audit ? audit : "";
            a.accounted = accounted;
            a.approved = approved;
        };
    };
    servant(demo::kCurrentHolderQavi2015, "MARCELO QUEIROZ FALCÃO");
    appoint(demo::kCurrentHolderQavi2015, hType, hUnit, kT, d(2021, 3, 1), QDate(),
            [&](Appointment &a) {
                // The adjustment is built and applied at once, so that the communication time can
                // be set on the same row. Its dates match the fixed movements: accounted on
                // 2022-02-14 with the first, approved on 2022-09-30 with the third. Change them
                // together.
                process("00123/QAVI/2015", "1234567890", d(2022, 2, 14), d(2022, 9, 30))(a);
                a.communicated = QDateTime(d(2021, 3, 15), QTime(14, 32, 10), Qt::UTC);
            });
    servant(demo::kFormer2016, "NATÁLIA GONÇALVES RIBEIRO");
    appoint(demo::kFormer2016, hType, hUnit, kT, d(2018, 1, 2), d(2021, 2, 26),
            process("00456/ABCD/2016", "123456789", d(2019, 3, 11), d(2020, 5, 4)));
    servant(demo::kFormer2010NullDates, "MÁRIO SANTANA VIEIRA");
    appoint(demo::kFormer2010NullDates, hType, hUnit, kT, d(2015, 1, 5), d(2017, 12, 29),
            process("00789/ABCD/2010", nullptr, QDate(), QDate()));
    servant(demo::kFormerNoSlash, "ALICE FERNANDES MACHADO");
    // Shares its discharge date, 2017-12-29, with the previous holder, so sorting by discharge
    // alone leaves the two tied.
    appoint(demo::kFormerNoSlash, hType, hUnit, kT, d(2016, 1, 4), d(2017, 12, 29),
            process("QAVI12342016", "2345678901", d(2017, 4, 3), QDate()));
    servant(demo::kFormerNullProcess, "OTÁVIO CARDOSO LIMA");
    appoint(demo::kFormerNullProcess, hType, hUnit, kT, d(2013, 1, 7), d(2014, 12, 30),
            process(nullptr, nullptr, QDate(), QDate()));
    servant(demo::kFormer2013, "PATRÍCIA ANDRADE GOMES");
    appoint(demo::kFormer2013, hType, hUnit, kT, d(2011, 2, 1), d(2012, 12, 28),
            process("02345/2013", "3456789012", d(2013, 5, 6), d(2014, 1, 20)));
    servant(demo::kFormerQavi2012, "RICARDO NASCIMENTO ROCHA");
    appoint(demo::kFormerQavi2012, hType, hUnit, kT, d(2009, 3, 2), d(2011, 1, 31),
            process("03456/QAVI/2012", nullptr, d(2012, 3, 5), QDate()));

    // Commissioned positions and the municipality of the address.
    servant(demo::kNoPosition, "SANDRA REGINA ARAÚJO");
    appoint(demo::kNoPosition, 3, "060201000000", kT, d(2019, 8, 1), QDate());
    servant(demo::kOnePosition, "TIAGO MARTINS CORREIA");
    // The skipped midnight is used both here and as the start of the open position below, so both
    // kinds of row exercise it.
    appoint(demo::kOnePosition, 3, "060202000000", kT, demo::kDaylightSavingGap, QDate());
    position(demo::kOnePosition, d(2012, 3, 1), d(2017, 12, 31));
    position(demo::kOnePosition, demo::kDaylightSavingGap, QDate());
    irpf(demo::kOnePosition, 2022, "S");
    servant(demo::kTwoPositions, "ÚRSULA CARVALHO GUIMARÃES");
    appoint(demo::kTwoPositions, 9, "060203000000", kT, d(2017, 10, 2), QDate());
    // Both positions are open, so from 2020-02-03 they overlap.
    position(demo::kTwoPositions, d(2017, 10, 2), QDate());
    position(demo::kTwoPositions, d(2020, 2, 3), QDate());
    irpf(demo::kTwoPositions, 2022, "N");
    servant(demo::kNoMunicipality, "VALTER SOUZA DOS SANTOS", [](Servant &s) {
        // The code still begins with the state's 33, so the state agrees while the municipality
        // finds no row.
        s.municipality = 3399999;
        s.addressState = 33;
    });
    appoint(demo::kNoMunicipality, 2, "020200000000", kT, d(2019, 5, 6), QDate());
    servant(demo::kNoAppointment, "WALDIR PEREIRA NUNES");
    irpf(demo::kNoAppointment, 2021, "I");
    irpf(demo::kNoAppointment, 2022, "I");

    // Grouped units under 060200000000 and 060201000000 and their "80" units.
    servant(demo::kTwoInForceOneUnit, "XAVIER LOPES MONTEIRO");
    // Types 8 and 9 in one unit: one servant, two appointments in force, to be counted with care.
    appoint(demo::kTwoInForceOneUnit, 8, "060201000000", kT, d(2016, 2, 1), QDate());
    appoint(demo::kTwoInForceOneUnit, 9, "060201000000", kT, d(2019, 2, 1), QDate());
    servant(demo::kDischargedInRange, "YARA SILVA RODRIGUES");
    appoint(demo::kDischargedInRange, 3, "060202000000", kT, d(2012, 1, 2), d(2016, 1, 29));
    servant(demo::kInLabUnit, "ZÉLIA COSTA FERREIRA");
    // The digits after "80" repeat the start of the grouped unit: 80 060201 0100 belongs to
    // 060201000000, and 80 060200 0100 below belongs to 060200000000.
    appoint(demo::kInLabUnit, 4, "800602010100", kT, d(2018, 6, 1), QDate());
    servant(demo::kInLabOfLevel2, "ÁLVARO DIAS MACHADO");
    appoint(demo::kInLabOfLevel2, 4, "800602000100", kT, d(2019, 7, 1), QDate());

    // A titular and a substitute of type 10 in unit 050100000000.
    servant(demo::kTitularOfUnit, "BRUNO ALMEIDA SANTOS");
    // Both holders share type, unit and appointment date, so only the profile tells them apart.
    appoint(demo::kTitularOfUnit, 10, "050100000000", kT, d(2020, 3, 2), QDate());
    servant(demo::kSubstituteOfUnit, "AMANDA RIBEIRO LIMA");
    appoint(demo::kSubstituteOfUnit, 10, "050100000000", kS, d(2020, 3, 2), QDate());
    return ok;
}

}  // namespace fv::demo_builders
