/*
 * Generates the demo database from fixed random seeds, so one scale always gives the same rows.
 * writeRows() makes every row and hands it to an Inserter; writeDemoData() points it at an open Qt
 * connection, and generateDemoDatabase() at a new SQLite file filled by two threads. The order of
 * the random draws is part of the content: adding, removing or moving one changes the rows drawn
 * after it from the same source. That is why many values are drawn into a named variable before
 * the expression that uses them, as C++ leaves the order of function arguments open.
 */
#include "demo/demo_data.h"

#include "demo/demo_background_inserter.h"
#include "demo/demo_builders.h"
#include "demo/demo_sqlite.h"
#include "demo/demo_vocabulary.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "platform/files/temporary_file.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cerrno>
#include <future>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

using namespace demo_rows;
namespace vocab = demo_vocabulary;

namespace demo_builders {

namespace {

// Counts the characters of UTF-8 text by skipping continuation bytes, those of the form 10xxxxxx.
// "JOSÉ" has five bytes and counts as four.
std::size_t charCount(std::string_view s) {
    std::size_t n = 0;
    for (const char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Words joined by blanks, dropping middle words until the text fits; width counts characters.
std::string fitName(std::vector<std::string_view> words, std::size_t width) {
    const auto length = [&] {
        // The blanks between the words. The list must not be empty, or this would wrap around to a
        // huge number.
        std::size_t n = words.size() - 1;
        for (const std::string_view w : words)
            n += charCount(w);
        return n;
    };
    // The second word goes each time, so the first and the last survive. With width 20, MARIA
    // APARECIDA DA SILVA SOUZA (30) loses APARECIDA and fits exactly as MARIA DA SILVA SOUZA.
    while (length() > width && words.size() > 2)
        words.erase(words.begin() + 1);
    std::string out;
    for (const std::string_view w : words) {
        if (!out.empty())
            out += ' ';
        out += w;
    }
    // Two long words can still exceed the width. The cut falls just before the first byte of the
    // character that is one too many, so a UTF-8 sequence is never split.
    std::size_t chars = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if ((static_cast<unsigned char>(out[i]) & 0xC0) != 0x80 && chars++ == width) {
            out.resize(i);
            break;
        }
    }
    return out;
}

// The names of a list as e-mail addresses spell them: without accents, in lower case.
std::vector<std::string> emailForms(const QList<const char *> &names) {
    std::vector<std::string> forms;
    for (const char *name : names) {
        std::string form;
        // Form D splits an accented letter into its base letter and a combining mark; keeping only
        // the codes below 128 then drops the mark, so "É" ends up as "e".
        for (const QChar c : QString::fromUtf8(name).normalized(QString::NormalizationForm_D)) {
            if (c.unicode() < 128)
                form += static_cast<char>(c.toLower().unicode());
        }
        forms.push_back(std::move(form));
    }
    return forms;
}

struct EmailForms {
    std::vector<std::string> female, male, surnames;
};

// Built on the first call and kept. Each list has the order of its vocabulary list, so an index
// drawn for a name also finds its e-mail form.
const EmailForms &emailForms() {
    static const EmailForms forms{emailForms(vocab::femaleNames()), emailForms(vocab::maleNames()),
                                  emailForms(vocab::surnames())};
    return forms;
}

// Pads with zeros on the left: 42 at width 4 becomes 0042. A number longer than the width keeps
// all its digits.
void appendPadded(std::string &out, int n, int width) {
    const std::string digits = std::to_string(n);
    if (digits.size() < static_cast<std::size_t>(width))
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

// Both years are included whole. For 2023 to 2023 daysTo() gives 364, and the added 1 lets below()
// reach December 31.
QDate randomDate(Random &rng, int fromYear, int toYear) {
    const QDate from(fromYear, 1, 1);
    return from.addDays(rng.below(static_cast<int>(from.daysTo(QDate(toYear, 12, 31))) + 1));
}

// Draws an hour from fromHour to toHour, a minute and, with seconds set, a second; the second
// is drawn first, then the minute, then the hour.
QTime randomTime(Random &rng, int fromHour, int toHour, bool seconds) {
    const int second = seconds ? rng.below(60) : 0;
    const int minute = rng.below(60);
    return QTime(rng.between(fromHour, toHour), minute, second);
}

}  // namespace

// Fills one servant from rng, with the fields that belong together drawn from a common choice: the
// names from the sex, the postal and area codes from the municipality's state, the e-mail from the
// drawn names.
Servant makeServant(Random &rng, std::string_view matr) {
    Servant s;
    s.matr = matr;
    const bool female = rng.percent(50);
    const int surname = rng.below(static_cast<int>(vocab::surnames().size()));
    std::vector<std::string_view> family{vocab::surnames()[surname]};
    if (rng.percent(25))
        family.insert(family.begin(), rng.percent(50) ? "DA" : "DOS");
    const int lastSurname = rng.below(static_cast<int>(vocab::surnames().size()));
    family.push_back(vocab::surnames()[lastSurname]);
    const auto &first = female ? vocab::femaleNames() : vocab::maleNames();
    // The index is kept, not just the name, because the e-mail further down needs the same entry
    // in the unaccented list.
    const int firstName = rng.below(static_cast<int>(first.size()));
    std::vector<std::string_view> words{first[firstName]};
    if (rng.percent(40))
        words.push_back(rng.pick(first));
    words.insert(words.end(), family.begin(), family.end());
    s.name = fitName(words, 40);
    s.father = fitName({rng.pick(vocab::maleNames()), family.front(), family.back()}, 40);
    // The elements of a braced list are evaluated from left to right, so the two draws in it have
    // a fixed order.
    s.mother =
        fitName({rng.pick(vocab::femaleNames()), rng.pick(vocab::surnames()), family.front()}, 40);
    s.activeFlag = "S";

    const vocab::Position &pos = rng.pick(vocab::positions());
    s.position = pos.code;
    s.area = pos.area;
    s.speciality = pos.speciality;
    s.unit = rng.pick(vocab::units()).code;
    s.appointed = randomDate(rng, 1985, 2018);
    s.gazette = s.appointed.addDays(rng.between(3, 20));

    s.birth = randomDate(rng, 1955, 1998);
    s.cpf = rng.digits(11);
    // Drawn from the last part to the first.
    const std::string check = rng.digits(1), third = rng.digits(3), second = rng.digits(3);
    // Puts the number together as NN.NNN.NNN-N: the first two digits are drawn straight into the
    // field, the other parts were drawn above.
    rng.digits(2, s.identity);
    s.identity.append(".").append(second).append(".").append(third).append("-").append(check);
    static const char *const issuers[] = {"DETRAN", "IFP", "SSP", "DIC"};
    s.identityIssuer = issuers[rng.below(4)];
    s.identityIssued = s.birth.addYears(rng.between(16, 30)).addDays(rng.below(300));
    // The other 15 percent draw from the whole list of states.
    s.identityState = rng.percent(85) ? 33 : rng.pick(vocab::states()).code;
    s.voterTitle = rng.digits(12);
    s.voterZone = rng.digits(3);
    s.voterSection = rng.digits(4);
    s.birthState = rng.percent(75) ? 33 : rng.pick(vocab::states()).code;

    const int number = rng.between(1, 2500);  // drawn before the street
    s.street.append(rng.pick(vocab::streets())).append(", ").append(std::to_string(number));
    if (rng.percent(30))
        s.street.append(" APTO ").append(std::to_string(rng.between(101, 1204)));
    s.district = rng.pick(vocab::districts());
    const vocab::Municipality &m = rng.pick(vocab::municipalities());
    s.municipality = m.code;
    s.addressState = m.state;
    // Postal code and area code follow the state of the municipality just drawn, so the address
    // agrees with itself: state 33 gets 20000000 to 28999999 and 21, any other 30000000 to
    // 39999999 and 31.
    s.postalCode =
        m.state == 33 ? rng.between(20000000, 28999999) : rng.between(30000000, 39999999);
    s.areaCode = m.state == 33 ? "21" : "31";
    if (rng.percent(80)) {
        const std::string line = rng.digits(7);  // drawn before the exchange's first digit
        s.phone = std::to_string(rng.between(2, 3)) + line;
    }
    if (rng.percent(70)) {
        const EmailForms &forms = emailForms();
        std::string local = (female ? forms.female : forms.male)[firstName];
        local.append(".").append(forms.surnames[lastSurname]);
        // At most 17 characters before the 8 of the domain, 25 in all. The forms are plain ASCII,
        // so cutting by bytes cannot split a character.
        local.resize(std::min<std::size_t>(local.size(), 17));
        s.email = local + "@uecv.br";
    }
    return s;
}

// Sets the fields the caller decided first and then draws the rest. The number of draws depends on
// the outcomes and on whether discharged is valid, so a change to either shifts what rng gives to
// later rows.
Appointment makeAppointment(Random &rng, std::string_view matr, int type, std::string_view unit,
                            std::string_view profile, QDate appointed, QDate discharged) {
    Appointment a;
    a.type = type;
    a.matr = matr;
    a.unit = unit;
    a.profile = profile;
    a.appointed = appointed;
    a.discharged = discharged;
    if (rng.percent(40))
        a.subUnit = rng.pick(vocab::subUnits());
    static const char *const acts[] = {"PORTARIA", "ATO", "RESOLUÇÃO"};
    const int actNumber = rng.between(1, 4999);  // drawn before the kind of act
    a.act.append(acts[rng.below(3)]).append(" ");
    // Gives acts such as "PORTARIA 0042/2010", with the year of the appointment.
    appendPadded(a.act, actNumber, 4);
    a.act.append("/").append(std::to_string(appointed.year()));
    if (rng.percent(92))
        a.published = appointed.addDays(rng.between(1, 15));
    if (discharged.isValid())
        a.dischargePublished = discharged.addDays(rng.between(1, 10));
    if (rng.percent(70)) {
        // The process is opened up to two years after the appointment but not after 2024: 2023
        // plus 2 is held at 2024.
        const int year = qMin(appointed.year() + rng.between(0, 2), 2024);
        const qint32 n = rng.between(1, 99999);
        const bool qavi = rng.percent(25);
        appendPadded(a.process, n, 5);
        a.process.append(qavi ? "/QAVI/" : "/").append(std::to_string(year));
        // The same process as the text above, in parts: number 123 of 2010 with the QAVI mark is
        // "00123/QAVI/2010" as text and QAVI, 2010, 123 as key. Both must be built from the same
        // values, since the movements are written under the key.
        a.processKey = ProcessKey{qavi ? "QAVI" : "", year, n};
        if (rng.percent(70)) {
            // Accounts exist only for an appointment with a process, and an approval only for
            // rendered accounts. Both dates are held at kLastDate, so the approval is never
            // earlier than the accounts, though it may fall on the same day.
            a.accounted = qMin(appointed.addDays(rng.between(200, 900)), kLastDate);
            if (rng.percent(40))
                a.approved = qMin(a.accounted.addDays(rng.between(60, 400)), kLastDate);
        }
    }
    // One in twenty of these numbers has nine digits where the others have ten.
    if (rng.percent(50))
        a.auditProcess = rng.percent(95) ? rng.digits(10) : rng.digits(9);
    if (rng.percent(50)) {
        const QTime time = randomTime(rng, 8, 18, true);  // drawn before the day
        a.communicated =
            QDateTime(qMin(appointed.addDays(rng.between(5, 60)), kLastDate), time, Qt::UTC);
    }
    return a;
}

CommissionedPosition makePosition(Random &rng, std::string_view matr, QDate appointed,
                                  QDate discharged) {
    CommissionedPosition p;
    p.matr = matr;
    p.position = rng.pick(vocab::commissionedPositions()).code;
    p.appointed = appointed;
    p.discharged = discharged;
    p.gazette = appointed.addDays(rng.between(2, 12));
    const auto act = [&](QDate day) {
        return "PORTARIA " + std::to_string(rng.between(1, 4999)) + "/" +
               std::to_string(day.year());
    };
    p.appointAct = act(appointed);
    // A position still held has no discharge act, and the draw for its number is skipped as well.
    if (discharged.isValid())
        p.dischargeAct = act(discharged);
    return p;
}

ProcessMovements::ProcessMovements(Writer &writer)
    : m_writer(writer), m_rng(0x4D4F5649414E4553ULL) {}

bool ProcessMovements::firstTime(const ProcessKey &process) {
    // The organisation part (up to four capital letters) in 5 bits a letter, the year and the
    // number: one integer per process.
    quint64 key = 0;
    // Letters count from 1, not 0, so that "A" differs from no organisation at all. QAVI becomes
    // 17, 1, 22, 9 and so 558793.
    for (const char c : process.organisation)
        key = key * 32 + static_cast<quint64>(c - 'A' + 1);
    // Four letters take 20 bits, the year 12 and the number 32, which fills the 64 bits exactly.
    // The key is unique only while the year is below 4096 and the number is not negative.
    key = (key << 12 | static_cast<quint64>(process.year)) << 32 |
          static_cast<quint64>(process.number);
    return m_seen.insert(key).second;
}

// The process is marked as seen even when the list is empty, so a later appointment that names it
// cannot give it drawn movements. A process seen before is skipped and counts as success.
bool ProcessMovements::fixed(const ProcessKey &process, const std::vector<Movement> &movements) {
    if (!firstTime(process))
        return true;
    for (const Movement &m : movements) {
        if (!m_writer.movement(process, m))
            return false;
    }
    return true;
}

bool ProcessMovements::drawn(const Appointment &appointment) {
    // The process is marked before its dates are looked at. If this first appointment yields no
    // movements, a later one with the same process does not add any either.
    if (!appointment.processKey || !firstTime(*appointment.processKey))
        return true;
    // A process moves from the day the accounts are rendered; some have not moved yet.
    const QDate lastDay = demo::kToday.addDays(-1);
    QDate day = appointment.accounted;
    // The percentage is drawn only when the date allows a movement. That changes the sequence of
    // m_rng alone, so the other tables are not affected.
    if (!day.isValid() || day > lastDay || !m_rng.percent(90))
        return true;
    const ProcessKey &process = *appointment.processKey;
    const int count = m_rng.between(2, 4);
    Movement m;
    // The drawn count is an upper limit: each step moves the day on by 3 to 400 days, and the
    // movements stop once it passes lastDay. Sequence numbers run from 1 without gaps.
    for (int sequence = 1; sequence <= count && day <= lastDay; ++sequence) {
        m.sequence = sequence;
        m.at = QDateTime(day, randomTime(m_rng, 8, 17, false), Qt::UTC);
        m.unit = sequence == 1 ? appointment.unit : m_rng.pick(vocab::processRoute());
        const char *dispatch = m_rng.pick(vocab::dispatches());  // drawn before its number
        // m is used again for each movement, so this assignment, not an append, clears the last
        // text. The result reads like "DESPACHO 0042/2012 - " and the dispatch.
        m.dispatch = "DESPACHO ";
        appendPadded(m.dispatch, m_rng.between(1, 2999), 4);
        m.dispatch.append("/").append(std::to_string(day.year())).append(" - ").append(dispatch);
        if (!m_writer.movement(process, m))
            return false;
        day = day.addDays(m_rng.between(3, 400));
    }
    return true;
}

}  // namespace demo_builders

namespace {

using namespace demo_builders;

// Writes the tables of codes that the other rows refer to, before any of those rows. It stops at
// the first failure, whose reason stays with the writer until writeRows() reads it.
bool writeLookups(Writer &w) {
    for (const auto &t : vocab::responsibilityTypes()) {
        if (!w.responsibilityType(t.code, t.text))
            return false;
    }
    for (const auto &u : vocab::units()) {
        if (!w.unit(u.code, u.acronym, u.name))
            return false;
    }
    // Written apart from vocab::units(), the list that servants, appointments and their units are
    // drawn from, so the generator does not give it holders.
    if (!w.unit(demo::kUnitWithoutHolders, "AINT", "ASSESSORIA DE RELAÇÕES INTERNACIONAIS"))
        return false;
    for (const auto &p : vocab::positions()) {
        if (!w.position(p.code, p.name))
            return false;
    }
    for (const auto &s : vocab::states()) {
        if (!w.state(s.code, s.acronym, s.name))
            return false;
    }
    for (const auto &m : vocab::municipalities()) {
        if (!w.municipality(m.code, m.state, m.name))
            return false;
    }
    for (const auto &c : vocab::commissionedPositions()) {
        if (!w.commissionedPositionType(c.code, c.text))
            return false;
    }
    return true;
}

// One generated servant with one to seven appointments in sequence and the movements of their
// processes, commissioned positions and IRPF history.
bool writeServant(Writer &w, Random &rng, const std::string &matr, ProcessMovements &movements) {
    Servant s = makeServant(rng, matr);
    // Of 100 values, 0 to 89 stay active, 90 to 97 become inactive with a date, and 98 and 99 get
    // an empty flag.
    const int kind = rng.below(100);
    if (kind >= 90 && kind < 98) {
        s.activeFlag = 'N';
        s.inactiveSince = randomDate(rng, 2012, 2023);
    } else if (kind >= 98) {
        s.activeFlag.clear();
    }
    if (!w.servant(s))
        return false;

    const int count = rng.between(1, 7);
    QDate appointed = randomDate(rng, 2000, 2016);
    // The count is an upper limit too: the sequence ends early when the next appointment would
    // start after kLastDate.
    for (int i = 0; i < count && appointed <= kLastDate; ++i) {
        QDate discharged;
        // The last appointment is discharged less often than those before it, so more servants end
        // with one in force.
        if (rng.percent(i + 1 < count ? 60 : 35)) {
            discharged = appointed.addDays(rng.between(90, 2400));
            // A discharge that would lie after the demo's last date has not happened yet, so the
            // appointment stays in force. One that starts in January 2023 and draws 2400 days is
            // such a case.
            if (discharged > kLastDate)
                discharged = QDate();
        }
        // Drawn from the profile back to the type.
        const char *profile = rng.percent(70) ? "T" : "S";
        const char *unit = rng.pick(vocab::units()).code;
        const int type = rng.pick(vocab::responsibilityTypes()).code;
        const Appointment a =
            makeAppointment(rng, matr, type, unit, profile, appointed, discharged);
        if (!w.appointment(a) || !movements.drawn(a))
            return false;
        // Counted from the start of the previous appointment, not from its discharge, so the
        // appointments of a servant can overlap.
        appointed = appointed.addDays(rng.between(60, 1200));
    }

    if (rng.percent(30)) {
        // A past position. The latest start, the end of 2015, plus 2000 days falls in 2021, so the
        // discharge needs no limit at kLastDate.
        const QDate from = randomDate(rng, 2000, 2015);
        if (!w.commissionedPosition(
                makePosition(rng, matr, from, from.addDays(rng.between(200, 2000)))))
            return false;
    }
    // Two percent of the servants hold two positions at once; a quarter of the others hold one.
    // The second draw is made only when the first fails.
    const int current = rng.percent(2) ? 2 : (rng.percent(25) ? 1 : 0);
    for (int i = 0; i < current; ++i) {
        if (!w.commissionedPosition(makePosition(rng, matr, randomDate(rng, 2010, 2023), QDate())))
            return false;
    }

    for (int year = 2015; year <= 2023; ++year) {
        if (!rng.percent(75))
            continue;
        const int f = rng.below(100);
        // 0 to 84 give S, 85 to 94 give N and 95 to 99 give I.
        const IrpfYear y{matr, year, f < 85 ? "S" : (f < 95 ? "N" : "I")};
        // Three percent of the rows are written twice, so the table must accept duplicates and its
        // readers cannot count on one row for each servant and year.
        if (!w.irpf(y) || (rng.percent(3) && !w.irpf(y)))
            return false;
    }
    return true;
}

// Every row of the demo at the given scale, in the order they are always written.
Result<void> writeRows(Inserter &inserter, int scale) {
    Writer w(inserter);
    Random rng(0x4645525256414E45ULL);
    ProcessMovements movements(w);
    // The edge cases come before the generated servants, so their processes are already marked in
    // movements and a drawn appointment with the same number cannot add to them.
    bool ok = writeLookups(w) && writeEdgeCases(w, movements);
    const int servants = 2000 * scale;
    // Each servant has three numbers of its own to draw from, so the numbers are unique and
    // ascending but have gaps: 10000000 to 10000002 for the first, 10000003 to 10000005 for the
    // second.
    for (int i = 0; ok && i < servants; ++i)
        ok = writeServant(w, rng, std::to_string(10000000 + 3 * i + rng.below(3)), movements);
    if (!ok)
        return Error{{}, w.error()};
    return {};
}

// The error carries the first 60 characters of the statement, enough to recognise it, and the
// driver's message.
Result<void> exec(QSqlDatabase &db, const QString &sql) {
    QSqlQuery q(db);
    if (q.exec(sql))
        return {};
    return Error{sql.left(60), q.lastError().text()};
}

Result<void> checkScale(int scale) {
    if (scale >= 1 && scale <= kDemoMaxScale)
        return {};
    return Error{{}, QStringLiteral("a escala deve estar entre 1 e %1").arg(kDemoMaxScale)};
}

// The SQLite file through SQLite's own interface. The rows are made on this thread; two threads
// insert them, each into a file of its own: the history of IRPF and the process movements go to
// a second file at rowsPath, which builds their indexes while the first builds the rest,
// and are then copied into the first file whole (SQLite copies the rows and index entries of a
// table into an empty one of the same shape as they are, without rebuilding them). The tables
// and indexes are made in the order writeDemoData takes, so the content is the same and the
// file's bytes depend on the scale alone.
constexpr Table kRowsTables[] = {Table::Irpf, Table::Movement};

Result<void> runScript(demo_sqlite::DemoFile &file, SchemaScript script) {
    for (const QString &sql : schemaStatements(SqlDialect::SQLite, script)) {
        if (Result<void> ran = file.exec(sql); !ran)
            return ran;
    }
    return {};
}

// The tables of both files made and their rows inserted, each file in a transaction left open.
Result<void> insertRows(demo_sqlite::DemoFile &file, demo_sqlite::DemoFile &rowsFile, int scale) {
    const QString begin = QStringLiteral("BEGIN");
    // Both files get the whole schema, though rowsFile receives rows for two tables only. The same
    // index script then runs on either file, and the tables copied later have the same shape on
    // both sides. BEGIN comes after the tables, so one transaction holds all the rows;
    // writeSqliteFile() commits it.
    for (demo_sqlite::DemoFile *f : {&file, &rowsFile}) {
        if (Result<void> made = runScript(*f, SchemaScript::Tables); !made)
            return made;
        if (Result<void> begun = f->exec(begin); !begun)
            return begun;
    }
    auto inserter = demo_sqlite::SqliteInserter::prepare(file);
    if (!inserter)
        return inserter.error();
    auto rowsInserter = demo_sqlite::SqliteInserter::prepare(rowsFile);
    if (!rowsInserter)
        return rowsInserter.error();
    // Declared after the inserters they write to, so they are destroyed first. On an early return
    // their destructors join the threads while the targets still exist.
    BackgroundInserter background(**inserter), rowsBackground(**rowsInserter);
    SplitInserter split(background, rowsBackground, kRowsTables);
    if (Result<void> written = writeRows(split, scale); !written)
        return written;
    // writeRows() succeeding only means the rows were queued, so both threads are waited for
    // before the result is known. If the first fails, the second is finished by its destructor.
    if (!rowsBackground.finish() || !background.finish())
        return Error{
            {}, rowsBackground.error().isEmpty() ? background.error() : rowsBackground.error()};
    return {};
}

Result<void> writeSqliteFile(const QString &path, const QString &rowsPath, int scale) {
    auto file = demo_sqlite::DemoFile::create(path);
    if (!file)
        return file.error();
    // The mark every host reads to tell the demo database from a real one.
    if (Result<void> marked =
            (*file)->exec(QStringLiteral("PRAGMA application_id = %1").arg(kDemoApplicationId));
        !marked)
        return marked;
    auto rowsFile = demo_sqlite::DemoFile::create(rowsPath);
    if (!rowsFile)
        return rowsFile.error();
    if (Result<void> inserted = insertRows(**file, **rowsFile, scale); !inserted)
        return inserted;
    const QString commit = QStringLiteral("COMMIT");
    // From here each file is used by one thread only. This one commits, indexes and closes
    // rowsFile, because the other connection attaches the finished file afterwards.
    auto rowsIndexed = std::async(std::launch::async, [&]() -> Result<void> {
        if (Result<void> committed = (*rowsFile)->exec(commit); !committed)
            return committed;
        if (Result<void> indexed = runScript(**rowsFile, SchemaScript::Indexes); !indexed)
            return indexed;
        return (*rowsFile)->close();
    });
    // The result is kept and not returned at once, so the other thread is waited for first; its
    // lambda refers to locals of this function.
    Result<void> indexed = (*file)->exec(commit);
    if (indexed)
        indexed = runScript(**file, SchemaScript::Indexes);
    if (Result<void> rows = rowsIndexed.get(); !rows)
        return rows;
    if (!indexed)
        return indexed;
    QStringList steps;
    // The target tables are still empty here and already have their indexes, which is the state
    // the whole copy needs.
    for (const Table t : kRowsTables)
        steps.append(QStringLiteral("INSERT INTO %1 SELECT * FROM rows.%1")
                         .arg(QLatin1String(shapeOf(t).name)));
    if (Result<void> attached = (*file)->attach(rowsPath, "rows"); !attached)
        return attached;
    // Both copies share one transaction. DETACH stands after COMMIT because SQLite refuses to
    // detach a database inside a transaction.
    for (const QString &sql : QStringList{QStringLiteral("BEGIN")} + steps +
                                  QStringList{commit, QStringLiteral("DETACH DATABASE rows")}) {
        if (Result<void> ran = (*file)->exec(sql); !ran)
            return ran;
    }
    return (*file)->close();
}

Error alreadyExists(const QString &path) {
    return {path, QStringLiteral("já existe (use --force para substituí-lo)")};
}

}  // namespace

// Writes the demo through an open connection: tables, then rows, then indexes. The statements that
// create the tables run before the transaction, so a failure while writing rows undoes the rows
// but leaves the tables.
Result<void> writeDemoData(QSqlDatabase &db, int scale) {
    if (Result<void> valid = checkScale(scale); !valid)
        return valid;
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    // Any driver other than QSQLITE is treated as PostgreSQL, and its tables are then addressed
    // with the dbo. prefix.
    const SqlDialect dialect = sqlite ? SqlDialect::SQLite : SqlDialect::PostgreSQL;
    for (const QString &sql : schemaStatements(dialect, SchemaScript::Tables)) {
        if (Result<void> ran = exec(db, sql); !ran)
            return ran;
    }
    if (!db.transaction())
        return Error{{}, db.lastError().text()};
    Result<void> written;
    {
        // The inner block ends the inserter, with whatever it holds on the connection, before the
        // commit or rollback.
        QueryInserter inserter(db, sqlite ? QString() : QStringLiteral("dbo."));
        written = writeRows(inserter, scale);
    }
    if (!written) {
        db.rollback();
        return written;
    }
    if (!db.commit())
        return Error{{}, db.lastError().text()};
    // Building an index once over full tables costs less than updating it for each inserted row.
    for (const QString &sql : schemaStatements(dialect, SchemaScript::Indexes)) {
        if (Result<void> ran = exec(db, sql); !ran)
            return ran;
    }
    return {};
}

Result<void> generateDemoDatabase(const QString &path, int scale, bool overwrite) {
    if (Result<void> valid = checkScale(scale); !valid)
        return valid;
    // This early test only saves the work of generating. A file that appears at path in the
    // meantime is caught by placeAsNew() at the end.
    if (!overwrite && QFileInfo::exists(path))
        return alreadyExists(path);
    // Built under temporary names beside path (one for the rows file) and renamed to path once
    // whole: a failed or interrupted run leaves no partial file under path, and a file being
    // replaced stays until then.
    TemporaryFile part(path), rows(path);
    // These are errno values, with 0 for success. If either temporary file could not be made,
    // nothing is generated.
    const int made = part.error() != 0 ? part.error() : rows.error();
    const Result<void> written = made != 0
                                     ? Result<void>(Error{{}, systemReason(made)})
                                     : writeSqliteFile(part.fileName(), rows.fileName(), scale);
    if (!written)
        return Error{{},
                     QStringLiteral("não foi possível criar o banco de demonstração %1: %2")
                         .arg(path, written.error().toString())};
    int failed = part.finish();
    if (failed == 0)
        failed = overwrite ? part.replace(path) : part.placeAsNew(path);
    // Without overwrite, EEXIST means that path came into being during the run; the user gets the
    // same message as from the early test.
    if (failed == EEXIST && !overwrite)
        return alreadyExists(path);
    if (failed != 0)
        return Error{
            {},
            QStringLiteral("não foi possível substituir %1: %2").arg(path, systemReason(failed))};
    return {};
}

}  // namespace fv
