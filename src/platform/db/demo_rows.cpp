/*
 * Builds repeatable pseudo-random values and writes demo rows into the database. The Writer
 * constructor prepares one INSERT per table, and each public insert method hands a list of values
 * to insert(), which binds them by position and runs the statement. text(), code() and stamp()
 * turn fields into column values and map missing ones to NULL. The order of a method's list
 * therefore has to match the column list in the constructor. No method here begins or commits a
 * transaction, so the caller decides how rows are grouped.
 */
#include "platform/db/demo_rows.h"

#include <QSqlError>
#include <QStringList>

namespace fv::demo_rows {

std::uint64_t Random::next() {
    // The state moves by a fixed odd step and wraps modulo 2^64, which unsigned arithmetic
    // defines, so after k calls it is seed + k * step. The lines below scramble a copy and leave
    // the state alone. The same seed thus gives the same sequence, and a changed constant or shift
    // changes the generated data.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

QString Random::digits(int count) {
    QString s(count, QLatin1Char('0'));
    // Each digit costs one draw, so a different count shifts the draws that later calls on the
    // same Random get.
    for (int i = 0; i < count; ++i)
        s[i] = QLatin1Char(static_cast<char>('0' + below(10)));
    return s;
}

namespace {

// Null and empty differ here: a null string becomes NULL, an empty one is stored as an empty
// string.
QVariant text(const QString &s) {
    return s.isNull() ? QVariant() : QVariant(s);
}

// Zero means no code, so a column where 0 is a real value must not go through here.
QVariant code(qint64 n) {
    return n == 0 ? QVariant() : QVariant(n);
}

// Datetimes go in as 'YYYY-MM-DD HH:MM:SS', the form that SQLite compares and sorts as text
// and that PostgreSQL reads as a timestamp.
QVariant stamp(QDate d, QTime t = QTime(0, 0)) {
    if (!d.isValid())
        return QVariant();
    char buf[20];
    const int y = d.year(), m = d.month(), day = d.day();
    const int h = t.hour(), mi = t.minute(), s = t.second();
    // Entries from 0 up are digits; -1, -2 and -3 stand for '-', a space and ':'. 2024-03-05
    // 07:08:09 becomes 2 0 2 4 -1 0 3 -1 0 5 -2 0 7 -3 0 8 -3 0 9, which is 19 characters. The
    // year has to lie between 0 and 9999, because y / 1000 must be a single digit.
    const int parts[] = {y / 1000, y / 100 % 10, y / 10 % 10, y % 10, -1,     m / 10, m % 10,
                         -1,       day / 10,     day % 10,    -2,     h / 10, h % 10, -3,
                         mi / 10,  mi % 10,      -3,          s / 10, s % 10};
    for (int i = 0; i < 19; ++i)
        buf[i] = parts[i] >= 0 ? static_cast<char>('0' + parts[i])
                               : (parts[i] == -1 ? '-' : (parts[i] == -2 ? ' ' : ':'));
    buf[19] = 0;
    return QVariant(QString::fromLatin1(buf, 19));
}

QVariant stamp(const QDateTime &dt) {
    // The date and time are taken as dt shows them, with no time zone conversion, and milliseconds
    // are dropped.
    return dt.isValid() ? stamp(dt.date(), dt.time()) : QVariant();
}

}  // namespace

// One table's reusable INSERT. The name is kept without the schema prefix and serves the error
// text.
struct Writer::Table {
    QSqlQuery query;
    QString name;
    Table(const QSqlDatabase &db, const QString &prefix, const QString &table,
          const QStringList &columns)
        : query(db), name(table) {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        // The prefix is joined to the table name as it stands, so it has to bring its own
        // separator: "demo." and UF give INSERT INTO demo.UF (COD_UF, SIG_UF, NOM_UF) VALUES (?,
        // ?, ?).
        query.prepare(QStringLiteral("INSERT INTO %1%2 (%3) VALUES (%4)")
                          .arg(prefix, table, columns.join(QStringLiteral(", ")),
                               marks.join(QStringLiteral(", "))));
    }
};

Writer::Writer(const QSqlDatabase &db, const QString &p) {
    // The column list is split at single spaces, so each string piece but the last needs its
    // closing space; without it two column names would merge into one. The statements are prepared
    // at once, so the tables have to exist before a Writer is built.
    auto table = [&](const char *name, const char *columns) {
        return std::make_unique<Table>(db, p, QLatin1String(name),
                                       QString::fromLatin1(columns).split(QLatin1Char(' ')));
    };
    m_tipo = table("TIPO_RESPONSABILIDADE", "COD_RESPONS DSC_RESPONS");
    m_orgao = table("ORGAO", "COD_ORG SIG_ORG NOM_ORG C_SIG_NOM_ORG C_COD_SIG_NOM_ORG");
    m_cargo = table("CARGO", "COD_CARGO NOM_COMPL_CARGO");
    m_uf = table("UF", "COD_UF SIG_UF NOM_UF");
    m_munic = table("VW_MUNICIPIO", "COD_MUNIC COD_UF NOM_MUNIC");
    m_cargccfg = table("VW_CARGCCFG", "COD_SEQ_CARGO_CC_FG DSC_CARGO_CC_FG");
    m_servd = table("VW_SERVD",
                    "NUM_MATR_SERVIDOR NOM_RESUM_SERVIDOR FLG_ATIVD_SERVIDOR "
                    "DAT_INICIO_INATIV_SERVIDOR COD_CARGO COD_ORG_LOTACAO DSC_AREA DSC_ESPECD "
                    "DAT_PORT_NOMEA_SERVIDOR DAT_DOVAL_NOMEA_SERVIDOR NUM_CPF_PESSOA "
                    "NUM_IDENT_PESSOA SIG_ORG_IDENT_PESSOA DAT_EMIS_IDENT_PESSOA "
                    "COD_UF_EMIS_IDENT NUM_TITUL_ELEIT NUM_ZONA_ELEIT NUM_SECAO_ELEIT "
                    "DAT_NASC_PESSOA COD_UF_NATURLID NOM_PAI_PESSOA NOM_MAE_PESSOA "
                    "TXT_END_PESSOA NOM_BAIRRO_END_PESSOA COD_MUNIC COD_UF_END_PESSOA "
                    "NUM_CEP_END_PESSOA COD_DDD_PESSOA NUM_TEL_PESSOA dsc_email_pessoa");
    m_resp = table("RESPONSABILIDADE",
                   "COD_RESPONS NUM_MATR_SERVIDOR COD_ORG NOM_SUB_UNID tipo_perfil DAT_NOMEA "
                   "ATO_NOMEA DAT_PUBLIC_NOMEA DAT_EXONERA DAT_PUBLIC_EXONERA "
                   "NUM_PROC_PREST_CONTA DAT_PREST_CONTA DAT_APROV_TCE NUM_PROC_TCE "
                   "data_comunicacao_tce");
    m_hisocucc = table("VW_HISOCUCC",
                       "NUM_MATR_OCUP COD_SEQ_CARGO_CC_FG DAT_NOMEA_CARGO_CC_FG "
                       "DAT_EXONERA_CARGO_CC_FG dat_doval_nomea_cc_fg "
                       "num_port_nomea_cargo_cc_fg num_port_exonera_cargo_cc_fg");
    m_irpf = table("VW_HISTORICO_IRPF", "NUM_MATR_SERVIDOR ANO_IRPF FLG_APRESENT_IRPF");
    m_movimentacao = table("MOVIMENTACAO_PROCESSO",
                           "COD_ORG_PROC ANO_PROC NUM_PROC SEQ_MOVIMENTACAO DAT_MOVIMENTACAO "
                           "COD_ORG DSC_DESPACHO");
}

// Defined here because destroying the unique_ptr members needs the complete Table, which the
// header only declares.
Writer::~Writer() = default;

bool Writer::insert(Table &table, const QVariantList &values) {
    // The index is the place of the '?', so the list needs one value for each column, in column
    // order.
    for (qsizetype i = 0; i < values.size(); ++i)
        table.query.bindValue(static_cast<int>(i), values[i]);
    if (table.query.exec())
        return true;
    // A later success does not clear m_error, so error() is meaningful only after a method has
    // returned false.
    m_error =
        QStringLiteral("insert into %1 failed: %2").arg(table.name, table.query.lastError().text());
    return false;
}

bool Writer::responsibilityType(int c, const QString &description) {
    return insert(*m_tipo, {c, description});
}

bool Writer::unit(const QString &c, const QString &acronym, const QString &name) {
    // Code "12", acronym "SEF" and name "Finance" give "SEF - Finance" here and "12 - SEF -
    // Finance" in the last column.
    const QString sigNom = acronym + QStringLiteral(" - ") + name;
    return insert(*m_orgao, {c, acronym, name, sigNom, c + QStringLiteral(" - ") + sigNom});
}

bool Writer::position(int c, const QString &name) {
    return insert(*m_cargo, {c, name});
}

bool Writer::state(int c, const QString &acronym, const QString &name) {
    return insert(*m_uf, {c, acronym, name});
}

bool Writer::municipality(int c, int st, const QString &name) {
    // Both codes bypass code(), so a zero would be stored as 0 and not as NULL.
    return insert(*m_munic, {c, st, name});
}

bool Writer::commissionedPositionType(int c, const QString &description) {
    return insert(*m_cargccfg, {c, description});
}

bool Writer::servant(const Servant &s) {
    // The list follows the m_servd columns one for one, 30 of each. Neighbours often share a type,
    // so two swapped entries could still insert, with their values in the wrong columns.
    return insert(*m_servd, {s.matr,
                             text(s.name),
                             text(s.activeFlag),
                             stamp(s.inactiveSince),
                             code(s.position),
                             text(s.unit),
                             text(s.area),
                             text(s.speciality),
                             stamp(s.appointed),
                             stamp(s.gazette),
                             text(s.cpf),
                             text(s.identity),
                             text(s.identityIssuer),
                             stamp(s.identityIssued),
                             code(s.identityState),
                             text(s.voterTitle),
                             text(s.voterZone),
                             text(s.voterSection),
                             stamp(s.birth),
                             code(s.birthState),
                             text(s.father),
                             text(s.mother),
                             text(s.street),
                             text(s.district),
                             code(s.municipality),
                             code(s.addressState),
                             code(s.postalCode),
                             text(s.areaCode),
                             text(s.phone),
                             text(s.email)});
}

// type, matr and unit are written as they stand; the other values may become NULL. processKey is
// not stored here: movement() takes such a key as its own argument. Plain dates get the time
// 00:00:00.
bool Writer::appointment(const Appointment &a) {
    return insert(
        *m_resp,
        {a.type, a.matr, a.unit, text(a.subUnit), text(a.profile), stamp(a.appointed), text(a.act),
         stamp(a.published), stamp(a.discharged), stamp(a.dischargePublished), text(a.process),
         stamp(a.accounted), stamp(a.approved), text(a.auditProcess), stamp(a.communicated)});
}

bool Writer::commissionedPosition(const CommissionedPosition &p) {
    // The discharge date comes before the gazette date, as in the column list; an invalid one
    // leaves its column NULL.
    return insert(*m_hisocucc, {p.matr, p.position, stamp(p.appointed), stamp(p.discharged),
                                stamp(p.gazette), text(p.appointAct), text(p.dischargeAct)});
}

bool Writer::irpf(const IrpfYear &y) {
    return insert(*m_irpf, {y.matr, y.year, text(y.flag)});
}

bool Writer::movement(const ProcessKey &process, const Movement &m) {
    // The caller numbers the movements. A zero year, number or sequence is stored as 0.
    return insert(*m_movimentacao, {process.organisation, process.year, process.number, m.sequence,
                                    stamp(m.at), m.unit, text(m.dispatch)});
}

}  // namespace fv::demo_rows
