/*
 * Turns the typed rows of the demo database into flat lists of cells and sends each list as one
 * INSERT. A Writer method fills a Row and hands it to its Inserter; QueryInserter binds the cells
 * by position to a statement prepared from the column list in shapeOf, while SplitInserter picks
 * one of two inserters by table. Position alone ties a value to its column, so the enum Table, the
 * column lists and the Writer's chains must change together. Cells only point to their texts,
 * which must stay alive until the insert returns.
 */
#include "demo/demo_rows.h"

#include <QSqlError>
#include <QSqlQuery>

#include <array>
#include <vector>

namespace fv::demo_rows {

// The state only steps by a fixed odd number, wrapping modulo 2^64, so it runs through every
// 64-bit value before it repeats; the mixing works on a copy. One draw more or less changes
// everything a seed gives after it.
std::uint64_t Random::next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Costs one draw a digit and keeps leading zeros, which is why the result is text. A count of zero
// or less appends nothing, and what out already holds stays.
void Random::digits(int count, std::string &out) {
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<char>('0' + below(10)));
}

const TableShape &shapeOf(Table table) {
    // The entries stand in the order of the enum Table, whose value is the index. Long column
    // lists are joined from adjacent literals, so each piece but the last must end in a blank, or
    // two column names would run together.
    static const TableShape shapes[kTableCount] = {
        {"TIPO_RESPONSABILIDADE", "COD_RESPONS DSC_RESPONS"},
        {"ORGAO", "COD_ORG SIG_ORG NOM_ORG C_SIG_NOM_ORG C_COD_SIG_NOM_ORG"},
        {"CARGO", "COD_CARGO NOM_COMPL_CARGO"},
        {"UF", "COD_UF SIG_UF NOM_UF"},
        {"VW_MUNICIPIO", "COD_MUNIC COD_UF NOM_MUNIC"},
        {"VW_CARGCCFG", "COD_SEQ_CARGO_CC_FG DSC_CARGO_CC_FG"},
        {"VW_SERVD",
         "NUM_MATR_SERVIDOR NOM_RESUM_SERVIDOR FLG_ATIVD_SERVIDOR DAT_INICIO_INATIV_SERVIDOR "
         "COD_CARGO COD_ORG_LOTACAO DSC_AREA DSC_ESPECD DAT_PORT_NOMEA_SERVIDOR "
         "DAT_DOVAL_NOMEA_SERVIDOR NUM_CPF_PESSOA NUM_IDENT_PESSOA SIG_ORG_IDENT_PESSOA "
         "DAT_EMIS_IDENT_PESSOA COD_UF_EMIS_IDENT NUM_TITUL_ELEIT NUM_ZONA_ELEIT NUM_SECAO_ELEIT "
         "DAT_NASC_PESSOA COD_UF_NATURLID NOM_PAI_PESSOA NOM_MAE_PESSOA TXT_END_PESSOA "
         "NOM_BAIRRO_END_PESSOA COD_MUNIC COD_UF_END_PESSOA NUM_CEP_END_PESSOA COD_DDD_PESSOA "
         "NUM_TEL_PESSOA dsc_email_pessoa"},
        {"RESPONSABILIDADE",
         "COD_RESPONS NUM_MATR_SERVIDOR COD_ORG NOM_SUB_UNID tipo_perfil DAT_NOMEA ATO_NOMEA "
         "DAT_PUBLIC_NOMEA DAT_EXONERA DAT_PUBLIC_EXONERA NUM_PROC_PREST_CONTA DAT_PREST_CONTA "
         "DAT_APROV_TCE NUM_PROC_TCE data_comunicacao_tce"},
        {"VW_HISOCUCC",
         "NUM_MATR_OCUP COD_SEQ_CARGO_CC_FG DAT_NOMEA_CARGO_CC_FG DAT_EXONERA_CARGO_CC_FG "
         "dat_doval_nomea_cc_fg num_port_nomea_cargo_cc_fg num_port_exonera_cargo_cc_fg"},
        {"VW_HISTORICO_IRPF", "NUM_MATR_SERVIDOR ANO_IRPF FLG_APRESENT_IRPF"},
        {"MOVIMENTACAO_PROCESSO",
         "COD_ORG_PROC ANO_PROC NUM_PROC SEQ_MOVIMENTACAO DAT_MOVIMENTACAO COD_ORG DSC_DESPACHO"},
    };
    return shapes[static_cast<int>(table)];
}

// For Table::State and an empty prefix this gives INSERT INTO UF (COD_UF,SIG_UF,NOM_UF) VALUES
// (?,?,?). The prefix goes in as it is, so it must bring its own dot.
std::string insertStatement(Table table, std::string_view schemaPrefix) {
    const TableShape &shape = shapeOf(table);
    std::string columns = shape.columns, marks = "?";
    // The marks start at one, so two blanks make three. Exactly one blank must part the columns: a
    // second would leave an empty column name.
    for (char &c : columns) {
        if (c == ' ') {
            c = ',';
            marks += ",?";
        }
    }
    return std::string("INSERT INTO ").append(schemaPrefix).append(shape.name) + " (" + columns +
           ") VALUES (" + marks + ")";
}

struct QueryInserter::Prepared {
    std::vector<QSqlQuery> queries;
};

QueryInserter::QueryInserter(const QSqlDatabase &db, const QString &schemaPrefix)
    : m_prepared(std::make_unique<Prepared>()) {
    for (int t = 0; t < kTableCount; ++t) {
        // One statement a table, in the order of the enum, so insert finds it by the table's
        // value. The reference is good only until the next emplace_back, which may move the
        // queries.
        QSqlQuery &query = m_prepared->queries.emplace_back(db);
        query.prepare(QString::fromStdString(
            insertStatement(static_cast<Table>(t), schemaPrefix.toStdString())));
    }
}

// Defaulted here, where Prepared is a complete type, as the unique_ptr needs that to delete it.
QueryInserter::~QueryInserter() = default;

bool QueryInserter::insert(Table table, std::span<const Cell> row) {
    QSqlQuery &query = m_prepared->queries[static_cast<std::size_t>(table)];
    int i = 0;
    // The statement is reused from row to row, so a row must carry a cell for every column, the
    // NULL ones included.
    for (const Cell &cell : row) {
        switch (cell.kind) {
            case Cell::Kind::Null:
                query.bindValue(i, QVariant());
                break;
            case Cell::Kind::Integer:
                query.bindValue(i, QVariant(cell.integer));
                break;
            case Cell::Kind::Text:
                query.bindValue(i, QString::fromUtf8(cell.text.data(),
                                                     static_cast<qsizetype>(cell.text.size())));
                break;
        }
        ++i;
    }
    if (query.exec())
        return true;
    // Stays until the next failure replaces it; a success does not clear it, so error() speaks of
    // the last insert only when that one returned false.
    m_error = QStringLiteral("falha na inserção em %1: %2")
                  .arg(QLatin1String(shapeOf(table).name), query.lastError().text());
    return false;
}

// An empty span sends every table to rest, and a table named twice counts once. Both inserters are
// held by reference and must outlive this one.
SplitInserter::SplitInserter(Inserter &rest, Inserter &some, std::span<const Table> tables)
    : m_rest(rest), m_some(some) {
    for (const Table t : tables)
        m_toSome[static_cast<std::size_t>(t)] = true;
}

bool SplitInserter::insert(Table table, std::span<const Cell> row) {
    Inserter &target = m_toSome[static_cast<std::size_t>(table)] ? m_some : m_rest;
    if (target.insert(table, row))
        return true;
    m_failed = &target;
    return false;
}

namespace {

// The cells of one row and the texts of its datetimes. Datetimes go in as
// 'YYYY-MM-DD HH:MM:SS', the form that SQLite compares and sorts as text and that PostgreSQL
// reads as a timestamp.
class Row {
  public:
    Row &text(std::string_view s) {
        Cell &c = next();
        if (!s.empty()) {
            c.kind = Cell::Kind::Text;
            c.text = s;
        }
        return *this;
    }
    // Written as is, even when empty.
    Row &key(std::string_view s) {
        Cell &c = next();
        c.kind = Cell::Kind::Text;
        c.text = s;
        return *this;
    }
    Row &null() {
        next();
        return *this;
    }
    Row &integer(qint64 n) {
        Cell &c = next();
        c.kind = Cell::Kind::Integer;
        c.integer = n;
        return *this;
    }
    // Zero is NULL.
    Row &code(qint64 n) { return n == 0 ? null() : integer(n); }
    // An invalid date takes a cell but no buffer. 7 March 2024 at 14:05:09 becomes 2024-03-07
    // 14:05:09, and a date given without a time ends in 00:00:00.
    Row &stamp(QDate d, QTime t = QTime(0, 0)) {
        if (!d.isValid())
            return null();
        char *buf = m_stamps[m_stampCount++].data();
        int y = 0, m = 0, day = 0;
        d.getDate(&y, &m, &day);
        const int h = t.hour(), mi = t.minute(), s = t.second();
        const auto two = [](char *at, int n) {
            at[0] = static_cast<char>('0' + n / 10);
            at[1] = static_cast<char>('0' + n % 10);
        };
        // The year is written as two pairs, 2024 as 20 and 24, which holds for years 0 to 9999.
        two(buf, y / 100);
        two(buf + 2, y % 100);
        buf[4] = '-';
        two(buf + 5, m);
        buf[7] = '-';
        two(buf + 8, day);
        buf[10] = ' ';
        two(buf + 11, h);
        buf[13] = ':';
        two(buf + 14, mi);
        buf[16] = ':';
        two(buf + 17, s);
        // The cell points into this Row's own buffer, so the cells of a copied Row would still
        // point to the first one's.
        return key(std::string_view(buf, kStampSize));
    }
    Row &stamp(const QDateTime &dt) { return dt.isValid() ? stamp(dt.date(), dt.time()) : null(); }

    std::span<const Cell> cells() const { return {m_cells.data(), m_count}; }

  private:
    static constexpr std::size_t kStampSize = 19;
    Cell &next() {
        Cell &c = m_cells[m_count++];
        c = Cell();
        return c;
    }
    // A servant, the widest row, fills all 30 cells, so one more column there needs a larger array
    // first.
    std::array<Cell, 30> m_cells;
    // An appointment has the most dates, seven, each with a buffer of its own because all must
    // last until the insert.
    std::array<std::array<char, kStampSize>, 8> m_stamps;
    std::size_t m_count = 0, m_stampCount = 0;
};

}  // namespace

bool Writer::responsibilityType(int c, std::string_view description) {
    Row row;
    row.integer(c).key(description);
    return m_inserter.insert(Table::ResponsibilityType, row.cells());
}

bool Writer::unit(std::string_view c, std::string_view acronym, std::string_view name) {
    // C_SIG_NOM_ORG is "acronym - name", C_COD_SIG_NOM_ORG "code - acronym - name".
    m_scratch.assign(c).append(" - ").append(acronym).append(" - ").append(name);
    const std::string_view codeSigNom = m_scratch;
    Row row;
    // For the code 010000000000 the joined text is "010000000000 - REIT - REITORIA"; skipping the
    // 12 characters of the code and the 3 of the separator leaves "REIT - REITORIA". Both views
    // share m_scratch, which must not change before the insert is done.
    row.key(c).key(acronym).key(name).key(codeSigNom.substr(c.size() + 3)).key(codeSigNom);
    return m_inserter.insert(Table::Unit, row.cells());
}

bool Writer::position(int c, std::string_view name) {
    Row row;
    row.integer(c).key(name);
    return m_inserter.insert(Table::Position, row.cells());
}

bool Writer::state(int c, std::string_view acronym, std::string_view name) {
    Row row;
    row.integer(c).key(acronym).key(name);
    return m_inserter.insert(Table::State, row.cells());
}

bool Writer::municipality(int c, int st, std::string_view name) {
    Row row;
    row.integer(c).integer(st).key(name);
    return m_inserter.insert(Table::Municipality, row.cells());
}

bool Writer::commissionedPositionType(int c, std::string_view description) {
    Row row;
    row.integer(c).key(description);
    return m_inserter.insert(Table::CommissionedPositionType, row.cells());
}

bool Writer::servant(const Servant &s) {
    Row row;
    row.key(s.matr)
        .text(s.name)
        .text(s.activeFlag)
        .stamp(s.inactiveSince)
        .code(s.position)
        .text(s.unit)
        .text(s.area)
        .text(s.speciality)
        .stamp(s.appointed)
        .stamp(s.gazette)
        .text(s.cpf)
        .text(s.identity)
        .text(s.identityIssuer)
        .stamp(s.identityIssued)
        .code(s.identityState)
        .text(s.voterTitle)
        .text(s.voterZone)
        .text(s.voterSection)
        .stamp(s.birth)
        .code(s.birthState)
        .text(s.father)
        .text(s.mother)
        .text(s.street)
        .text(s.district)
        .code(s.municipality)
        .code(s.addressState)
        .code(s.postalCode)
        .text(s.areaCode)
        .text(s.phone)
        .text(s.email);
    return m_inserter.insert(Table::Servant, row.cells());
}

bool Writer::appointment(const Appointment &a) {
    Row row;
    // processKey has no column in this table; only the whole number in process is stored, as NULL
    // when empty.
    row.integer(a.type)
        .key(a.matr)
        .key(a.unit)
        .text(a.subUnit)
        .text(a.profile)
        .stamp(a.appointed)
        .text(a.act)
        .stamp(a.published)
        .stamp(a.discharged)
        .stamp(a.dischargePublished)
        .text(a.process)
        .stamp(a.accounted)
        .stamp(a.approved)
        .text(a.auditProcess)
        .stamp(a.communicated);
    return m_inserter.insert(Table::Appointment, row.cells());
}

bool Writer::commissionedPosition(const CommissionedPosition &p) {
    Row row;
    row.key(p.matr)
        .integer(p.position)
        .stamp(p.appointed)
        .stamp(p.discharged)
        .stamp(p.gazette)
        .text(p.appointAct)
        .text(p.dischargeAct);
    return m_inserter.insert(Table::CommissionedPosition, row.cells());
}

bool Writer::irpf(const IrpfYear &y) {
    Row row;
    row.key(y.matr).integer(y.year).text(y.flag);
    return m_inserter.insert(Table::Irpf, row.cells());
}

bool Writer::movement(const ProcessKey &process, const Movement &m) {
    Row row;
    // With text() in place of key() an empty organisation would turn into NULL; this way the
    // process parts always hold a value.
    row.key(process.organisation)
        .integer(process.year)
        .integer(process.number)
        .integer(m.sequence)
        .stamp(m.at)
        .key(m.unit)
        .text(m.dispatch);
    return m_inserter.insert(Table::Movement, row.cells());
}

}  // namespace fv::demo_rows
