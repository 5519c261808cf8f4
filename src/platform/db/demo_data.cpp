/*
 * Fills a database with invented servants, their appointments, positions, IRPF years and process
 * movements. writeDemoData creates the tables, writes the rows in one transaction and adds the
 * indexes last; generateDemoDatabase runs it on a new SQLite file. Servants and movements draw
 * from separate random sources with constant seeds. Within a source, adding, removing or moving a
 * draw shifts the ones after it and so changes the later rows.
 */
#include "platform/db/demo_data.h"

#include "platform/db/demo_builders.h"
#include "platform/db/demo_vocabulary.h"
#include "platform/db/schema.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace fv {

using namespace demo_rows;
namespace vocab = demo_vocabulary;

namespace demo_builders {

namespace {

// Decomposition splits an accented letter into its base letter and a combining mark, and the mark
// is dropped for being outside ASCII: "JOÃO" becomes "joao". A character that has no ASCII base
// disappears altogether.
QString ascii(const QString &s) {
    QString out;
    for (const QChar c : s.normalized(QString::NormalizationForm_D)) {
        if (c.unicode() < 128)
            out.append(c.toLower());
    }
    return out;
}

// Words joined by blanks, dropping middle words until the text fits.
QString fitName(QStringList words, int width) {
    // Removing index 1 keeps the first and last words. For a width of 12, "ANA MARIA DA SILVA" (18
    // characters) loses MARIA and becomes "ANA DA SILVA", exactly 12.
    while (words.join(QLatin1Char(' ')).size() > width && words.size() > 2)
        words.removeAt(1);
    // Two words that are still too long are cut at the width, even inside a word.
    return words.join(QLatin1Char(' ')).left(width);
}

QDate randomDate(Random &rng, int fromYear, int toYear) {
    const QDate from(fromYear, 1, 1);
    // The 1 added makes the last day reachable: within 2023 alone, daysTo gives 364 and the
    // offsets run from 0 to 364.
    return from.addDays(rng.below(static_cast<int>(from.daysTo(QDate(toYear, 12, 31))) + 1));
}

}  // namespace

Servant makeServant(Random &rng, const QString &matr) {
    Servant s;
    s.matr = matr;
    const bool female = rng.percent(50);
    QStringList family;
    family.append(QString::fromUtf8(rng.pick(vocab::surnames())));
    if (rng.percent(25))
        family.prepend(QString::fromLatin1(rng.percent(50) ? "DA" : "DOS"));
    family.append(QString::fromUtf8(rng.pick(vocab::surnames())));
    const auto &first = female ? vocab::femaleNames() : vocab::maleNames();
    QStringList words{QString::fromUtf8(rng.pick(first))};
    if (rng.percent(40))
        words.append(QString::fromUtf8(rng.pick(first)));
    // With the family names last, fitName drops a second given name first, then the particle, then
    // the first surname.
    words += family;
    s.name = fitName(words, 40);
    s.father = fitName(
        {QString::fromUtf8(rng.pick(vocab::maleNames())), family.first(), family.last()}, 40);
    s.mother = fitName({QString::fromUtf8(rng.pick(vocab::femaleNames())),
                        QString::fromUtf8(rng.pick(vocab::surnames())), family.first()},
                       40);
    s.activeFlag = QStringLiteral("S");

    const vocab::Position &pos = rng.pick(vocab::positions());
    s.position = pos.code;
    s.area = QString::fromUtf8(pos.area);
    s.speciality = QString::fromUtf8(pos.speciality);
    s.unit = QLatin1String(rng.pick(vocab::units()).code);
    s.appointed = randomDate(rng, 1985, 2018);
    s.gazette = s.appointed.addDays(rng.between(3, 20));

    s.birth = randomDate(rng, 1955, 1998);
    s.cpf = rng.digits(11);
    s.identity = rng.digits(2) + QLatin1Char('.') + rng.digits(3) + QLatin1Char('.') +
                 rng.digits(3) + QLatin1Char('-') + rng.digits(1);
    static const char *const issuers[] = {"DETRAN", "IFP", "SSP", "DIC"};
    s.identityIssuer = QLatin1String(issuers[rng.below(4)]);
    s.identityIssued = s.birth.addYears(rng.between(16, 30)).addDays(rng.below(300));
    // The second draw is from the whole list and may give 33 again, so 85 percent is the least
    // share that 33 gets.
    s.identityState = rng.percent(85) ? 33 : rng.pick(vocab::states()).code;
    s.voterTitle = rng.digits(12);
    s.voterZone = rng.digits(3);
    s.voterSection = rng.digits(4);
    s.birthState = rng.percent(75) ? 33 : rng.pick(vocab::states()).code;

    s.street = QString::fromUtf8(rng.pick(vocab::streets())) + QStringLiteral(", ") +
               QString::number(rng.between(1, 2500));
    if (rng.percent(30))
        s.street += QStringLiteral(" APTO ") + QString::number(rng.between(101, 1204));
    s.district = QString::fromUtf8(rng.pick(vocab::districts()));
    // State, postal code and area code all follow from the municipality drawn, so the parts of an
    // address agree. Municipalities outside state 33 share one postal range and one area code.
    const vocab::Municipality &m = rng.pick(vocab::municipalities());
    s.municipality = m.code;
    s.addressState = m.state;
    s.postalCode =
        m.state == 33 ? rng.between(20000000, 28999999) : rng.between(30000000, 39999999);
    s.areaCode = m.state == 33 ? QStringLiteral("21") : QStringLiteral("31");
    if (rng.percent(80))
        s.phone = QString::number(rng.between(2, 3)) + rng.digits(7);
    if (rng.percent(70)) {
        const QString local = ascii(words.first()) + QLatin1Char('.') + ascii(family.last());
        // With 17 characters kept and a domain part of 8, an address has at most 25. Servants with
        // the same first and last names get the same address.
        s.email = local.left(17) + QStringLiteral("@uecv.br");
    }
    return s;
}

Appointment makeAppointment(Random &rng, const QString &matr, int type, const QString &unit,
                            const QString &profile, QDate appointed, QDate discharged) {
    Appointment a;
    a.type = type;
    a.matr = matr;
    a.unit = unit;
    a.profile = profile;
    a.appointed = appointed;
    a.discharged = discharged;
    if (rng.percent(40))
        a.subUnit = QString::fromUtf8(rng.pick(vocab::subUnits()));
    static const char *const acts[] = {"PORTARIA", "ATO", "RESOLUÇÃO"};
    // The number is padded to four digits and the year is the appointment's: 42 in 2010 with the
    // second act gives "ATO 0042/2010".
    a.act = QString::fromUtf8(acts[rng.below(3)]) + QLatin1Char(' ') +
            QStringLiteral("%1").arg(rng.between(1, 4999), 4, 10, QLatin1Char('0')) +
            QLatin1Char('/') + QString::number(appointed.year());
    if (rng.percent(92))
        a.published = appointed.addDays(rng.between(1, 15));
    if (discharged.isValid())
        a.dischargePublished = discharged.addDays(rng.between(1, 10));
    if (rng.percent(70)) {
        const int year = qMin(appointed.year() + rng.between(0, 2), 2024);
        const qint32 n = rng.between(1, 99999);
        const QString number = QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
        const bool qavi = rng.percent(25);
        a.process = qavi ? number + QStringLiteral("/QAVI/") + QString::number(year)
                         : number + QLatin1Char('/') + QString::number(year);
        // The key repeats in parts what the text says: "00123/QAVI/2015" goes with QAVI, 2015 and
        // 123. Two appointments may draw the same process; ProcessMovements then writes its
        // movements once.
        a.processKey = ProcessKey{qavi ? QStringLiteral("QAVI") : QStringLiteral(""), year, n};
        if (rng.percent(70)) {
            // Approval is drawn only for accounts already rendered and cannot precede them. Both
            // dates stop at kLastDate: an appointment of 1 May 2024 has both on 28 June 2024, if
            // approved at all.
            a.accounted = qMin(appointed.addDays(rng.between(200, 900)), kLastDate);
            if (rng.percent(40))
                a.approved = qMin(a.accounted.addDays(rng.between(60, 400)), kLastDate);
        }
    }
    // One in twenty of these numbers is drawn with nine digits instead of ten, so code that reads
    // the field meets both lengths.
    if (rng.percent(50))
        a.auditProcess = rng.percent(95) ? rng.digits(10) : rng.digits(9);
    if (rng.percent(50))
        a.communicated =
            QDateTime(qMin(appointed.addDays(rng.between(5, 60)), kLastDate),
                      QTime(rng.between(8, 18), rng.below(60), rng.below(60)), Qt::UTC);
    return a;
}

// The act numbers are not padded here, unlike in makeAppointment: 42 in 2010 gives "PORTARIA
// 42/2010". An invalid discharge date leaves the discharge act unset, as for a position still
// held.
CommissionedPosition makePosition(Random &rng, const QString &matr, QDate appointed,
                                  QDate discharged) {
    CommissionedPosition p;
    p.matr = matr;
    p.position = rng.pick(vocab::commissionedPositions()).code;
    p.appointed = appointed;
    p.discharged = discharged;
    p.gazette = appointed.addDays(rng.between(2, 12));
    p.appointAct = QStringLiteral("PORTARIA %1/%2").arg(rng.between(1, 4999)).arg(appointed.year());
    if (discharged.isValid())
        p.dischargeAct =
            QStringLiteral("PORTARIA %1/%2").arg(rng.between(1, 4999)).arg(discharged.year());
    return p;
}

// The separate random source keeps the number of draws made for movements from altering the
// servants generated after them.
ProcessMovements::ProcessMovements(Writer &writer)
    : m_writer(writer), m_rng(0x4D4F5649414E4553ULL) {
    for (const char *text : vocab::dispatches())
        m_dispatches.append(QString::fromUtf8(text));
}

bool ProcessMovements::firstTime(const ProcessKey &process) {
    // The organisation part (up to four capital letters) in 5 bits a letter, the year and the
    // number: one integer per process.
    quint64 key = 0;
    // Letters count from 1, so that a leading A differs from no letter. QAVI gives ((17 * 32 + 1)
    // * 32 + 22) * 32 + 9 = 558793, which fits in 20 bits.
    for (const QChar c : process.organisation)
        key = key * 32 + static_cast<quint64>(c.unicode() - u'A' + 1);
    // The number takes the low 32 bits, the year the next 12 (up to 4095) and the organisation the
    // top 20. A fifth letter would be shifted out, and a negative number would overwrite the bits
    // above it; different processes could then share a key.
    key = (key << 12 | static_cast<quint64>(process.year)) << 32 |
          static_cast<quint64>(process.number);
    return m_seen.insert(key).second;
}

// Writes the given movements and marks the process as seen, so that drawn() adds none to it later.
// A process seen before is skipped and counts as success; false means that a write failed.
bool ProcessMovements::fixed(const ProcessKey &process, const QList<Movement> &movements) {
    if (!firstTime(process))
        return true;
    for (const Movement &m : movements) {
        if (!m_writer.movement(process, m))
            return false;
    }
    return true;
}

bool ProcessMovements::drawn(const Appointment &appointment) {
    // The process is marked as seen even if the checks below then give it no movements, so a later
    // appointment with the same process adds none either.
    if (!appointment.processKey || !firstTime(*appointment.processKey))
        return true;
    // A process moves from the day the accounts are rendered; some have not moved yet.
    const QDate lastDay = demo::kToday.addDays(-1);
    QDate day = appointment.accounted;
    if (!day.isValid() || day > lastDay || !m_rng.percent(90))
        return true;
    const ProcessKey &process = *appointment.processKey;
    const int count = m_rng.between(2, 4);
    // The count is an upper limit, since the loop also ends once the day passes lastDay: accounts
    // rendered on lastDay itself get a single movement. The first movement is in the appointment's
    // unit, later ones in a unit drawn from the route.
    for (int sequence = 1; sequence <= count && day <= lastDay; ++sequence) {
        Movement m;
        m.sequence = sequence;
        m.at = QDateTime(day, QTime(m_rng.between(8, 17), m_rng.below(60)), Qt::UTC);
        m.unit = sequence == 1 ? appointment.unit
                               : QString::fromLatin1(m_rng.pick(vocab::processRoute()));
        m.dispatch = QLatin1String("DESPACHO ") +
                     QString::number(m_rng.between(1, 2999)).rightJustified(4, QLatin1Char('0')) +
                     QLatin1Char('/') + QString::number(day.year()) + QLatin1String(" - ") +
                     m_rng.pick(m_dispatches);
        if (!m_writer.movement(process, m))
            return false;
        // The step is at least three days, so dates rise along with the sequence numbers.
        day = day.addDays(m_rng.between(3, 400));
    }
    return true;
}

}  // namespace demo_builders

namespace {

using namespace demo_builders;

// Writes the code tables from the same vocabulary that the generated servants and appointments
// draw from, so a code they draw has its row here. Stops at the first write that fails.
bool writeLookups(Writer &w) {
    for (const auto &t : vocab::responsibilityTypes()) {
        if (!w.responsibilityType(t.code, QString::fromUtf8(t.text)))
            return false;
    }
    for (const auto &u : vocab::units()) {
        if (!w.unit(QLatin1String(u.code), QString::fromUtf8(u.acronym), QString::fromUtf8(u.name)))
            return false;
    }
    for (const auto &p : vocab::positions()) {
        if (!w.position(p.code, QString::fromUtf8(p.name)))
            return false;
    }
    for (const auto &s : vocab::states()) {
        if (!w.state(s.code, QLatin1String(s.acronym), QString::fromUtf8(s.name)))
            return false;
    }
    for (const auto &m : vocab::municipalities()) {
        if (!w.municipality(m.code, m.state, QString::fromUtf8(m.name)))
            return false;
    }
    for (const auto &c : vocab::commissionedPositions()) {
        if (!w.commissionedPositionType(c.code, QString::fromUtf8(c.text)))
            return false;
    }
    return true;
}

// One generated servant with one to seven appointments in sequence and the movements of their
// processes, commissioned positions and IRPF history.
bool writeServant(Writer &w, Random &rng, const QString &matr, ProcessMovements &movements) {
    Servant s = makeServant(rng, matr);
    // Values 0 to 89 keep the "S" set by makeServant, 90 to 97 become "N" with a date, and 98 and
    // 99 get a null flag.
    const int kind = rng.below(100);
    if (kind >= 90 && kind < 98) {
        s.activeFlag = QStringLiteral("N");
        s.inactiveSince = randomDate(rng, 2012, 2023);
    } else if (kind >= 98) {
        s.activeFlag = QString();
    }
    if (!w.servant(s))
        return false;

    const int count = rng.between(1, 7);
    QDate appointed = randomDate(rng, 2000, 2016);
    // The first date is in 2016 at the latest, so at least one appointment is written; the loop
    // ends early once a date passes kLastDate.
    for (int i = 0; i < count && appointed <= kLastDate; ++i) {
        QDate discharged;
        // The last planned appointment is less likely to be discharged than the earlier ones. A
        // discharge that would fall after kLastDate is dropped, which leaves the appointment in
        // force.
        if (rng.percent(i + 1 < count ? 60 : 35)) {
            discharged = appointed.addDays(rng.between(90, 2400));
            if (discharged > kLastDate)
                discharged = QDate();
        }
        const Appointment a = makeAppointment(
            rng, matr, rng.pick(vocab::responsibilityTypes()).code,
            QLatin1String(rng.pick(vocab::units()).code),
            rng.percent(70) ? QStringLiteral("T") : QStringLiteral("S"), appointed, discharged);
        if (!w.appointment(a) || !movements.drawn(a))
            return false;
        // The next date counts from this appointment, not from its discharge, so appointments of
        // one servant can overlap.
        appointed = appointed.addDays(rng.between(60, 1200));
    }

    if (rng.percent(30)) {
        const QDate from = randomDate(rng, 2000, 2015);
        // Even a start at the end of 2015 plus 2000 days ends in June 2021, so this position is a
        // finished one.
        if (!w.commissionedPosition(
                makePosition(rng, matr, from, from.addDays(rng.between(200, 2000)))))
            return false;
    }
    // Two percent get two open positions, a quarter of the rest get one, and the others none.
    const int current = rng.percent(2) ? 2 : (rng.percent(25) ? 1 : 0);
    for (int i = 0; i < current; ++i) {
        if (!w.commissionedPosition(makePosition(rng, matr, randomDate(rng, 2010, 2023), QDate())))
            return false;
    }

    for (int year = 2015; year <= 2023; ++year) {
        if (!rng.percent(75))
            continue;
        const int f = rng.below(100);
        const IrpfYear y{matr, year, QLatin1String(f < 85 ? "S" : (f < 95 ? "N" : "I"))};
        // About three in a hundred of these rows are written twice, so the table has to accept a
        // repeated servant and year, and queries joining it can see both.
        if (!w.irpf(y) || (rng.percent(3) && !w.irpf(y)))
            return false;
    }
    return true;
}

// On failure the message starts with the first 60 characters of the statement; error may be null.
bool exec(QSqlDatabase &db, const QString &sql, QString *error) {
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(sql.left(60), q.lastError().text());
    return false;
}

}  // namespace

// Expects an open connection. The tables are created before the transaction starts, so a rollback
// removes the rows but not the tables, and a failure while indexing leaves the committed rows in
// place.
bool writeDemoData(QSqlDatabase &db, int scale, QString *error) {
    if (scale < 1 || scale > kDemoMaxScale) {
        if (error)
            *error = QStringLiteral("scale must be between 1 and %1").arg(kDemoMaxScale);
        return false;
    }
    // A driver other than QSQLITE is treated as PostgreSQL.
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    const SqlDialect dialect = sqlite ? SqlDialect::SQLite : SqlDialect::PostgreSQL;
    for (const QString &sql : schemaStatements(dialect, SchemaScript::Tables)) {
        if (!exec(db, sql, error))
            return false;
    }
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    bool ok = false;
    {
        // The block ends the writer's life before the commit or rollback, so its error text has to
        // be copied out inside it.
        Writer w(db, sqlite ? QString() : QStringLiteral("dbo."));
        Random rng(0x4645525256414E45ULL);
        ProcessMovements movements(w);
        // Edge cases go before the generated servants, so that a process given fixed movements is
        // already marked when a random appointment draws the same one.
        ok = writeLookups(w) && writeEdgeCases(w, movements);
        const int servants = 2000 * scale;
        // Each servant has a band of three numbers, 10000000 to 10000002 for the first and
        // 10000003 to 10000005 for the second, so the numbers rise with gaps and do not repeat.
        for (int i = 0; ok && i < servants; ++i)
            ok = writeServant(w, rng, QString::number(10000000 + 3 * i + rng.below(3)), movements);
        if (!ok && error)
            *error = w.error();
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    // Built after the rows, so that the inserts do not have to keep the indexes up to date.
    for (const QString &sql : schemaStatements(dialect, SchemaScript::Indexes)) {
        if (!exec(db, sql, error))
            return false;
    }
    return true;
}

bool generateDemoDatabase(const QString &path, int scale, bool overwrite, QString *error) {
    auto fail = [&](const QString &what) {
        if (error)
            *error = what;
        return false;
    };
    if (QFileInfo::exists(path)) {
        if (!overwrite)
            return fail(QStringLiteral("%1 already exists (use --force to replace it)").arg(path));
        if (!QFile::remove(path))
            return fail(QStringLiteral("cannot remove %1").arg(path));
    }
    // A unique name keeps addDatabase from replacing a connection that the program already has.
    const QString name = QStringLiteral("fv-demo-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            problem = db.lastError().text();
        } else {
            // Both settings trade durability for speed. Without a journal SQLite cannot roll back,
            // so a failed run leaves a file of no use, which is removed below.
            ok = exec(db, QStringLiteral("PRAGMA journal_mode = OFF"), &problem) &&
                 exec(db, QStringLiteral("PRAGMA synchronous = OFF"), &problem) &&
                 writeDemoData(db, scale, &problem);
            db.close();
        }
    }
    // Qt expects no QSqlDatabase copy to be left when a connection is removed, hence the block
    // around db.
    QSqlDatabase::removeDatabase(name);
    if (!ok) {
        // With overwrite, the earlier file is already gone by now, so a failed run leaves no
        // database at this path.
        QFile::remove(path);
        return fail(QStringLiteral("cannot create the demo database %1: %2").arg(path, problem));
    }
    return true;
}

}  // namespace fv
