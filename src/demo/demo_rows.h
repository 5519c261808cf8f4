#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fv::demo_rows {

// The rows of the demo database as the generator builds them. Texts are UTF-8; an empty text,
// an invalid QDate or QDateTime and a zero code (where documented) are written as NULL.

struct Servant {
    std::string matr, name;
    std::string activeFlag;  // "S", "N" or empty (NULL)
    QDate inactiveSince;
    int position = 0;
    std::string unit, area, speciality;
    QDate appointed, gazette;
    std::string cpf, identity, identityIssuer;
    QDate identityIssued;
    int identityState = 0;
    std::string voterTitle, voterZone, voterSection;
    QDate birth;
    int birthState = 0;
    std::string father, mother, street, district;
    int municipality = 0, addressState = 0;
    qint64 postalCode = 0;
    std::string areaCode, phone, email;
};

// The parts of an accountability process number as MOVIMENTACAO_PROCESSO keys it; the
// organisation part is empty when the number has none (and is then written as '', not NULL).
struct ProcessKey {
    std::string organisation;
    int year = 0;
    qint32 number = 0;
};

struct Appointment {
    int type = 0;
    std::string matr, unit, subUnit, profile;
    QDate appointed, published, discharged, dischargePublished;
    std::string act, process;
    std::optional<ProcessKey> processKey;  // the parts of process when the generator drew it
    QDate accounted, approved;
    std::string auditProcess;
    QDateTime communicated;  // the one datetime with a time of day
};

// One movement of a process: where it went (a unit code), when (with a time of day) and by
// which dispatch.
struct Movement {
    int sequence = 0;  // 1 for the first movement of the process
    QDateTime at;
    std::string unit, dispatch;
};

struct CommissionedPosition {
    std::string matr;
    int position = 0;
    QDate appointed, discharged, gazette;
    std::string appointAct, dischargeAct;
};

struct IrpfYear {
    std::string matr;
    int year = 0;
    std::string flag;
};

// splitmix64: small, fast and the same on every platform.
class Random {
  public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next();
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool percent(int p) { return below(100) < p; }
    template <typename List>
    const auto &pick(const List &list) {
        return list[below(static_cast<int>(list.size()))];
    }
    // count random decimal digits appended to out
    void digits(int count, std::string &out);
    std::string digits(int count) {
        std::string s;
        digits(count, s);
        return s;
    }

  private:
    std::uint64_t m_state;
};

// The demo tables, each with its columns in the order of its rows' cells.
enum class Table {
    ResponsibilityType,
    Unit,
    Position,
    State,
    Municipality,
    CommissionedPositionType,
    Servant,
    Appointment,
    CommissionedPosition,
    Irpf,
    Movement,
};
inline constexpr int kTableCount = 11;

struct TableShape {
    const char *name;
    const char *columns;  // separated by blanks
};
const TableShape &shapeOf(Table table);
// INSERT INTO <schemaPrefix><table> (<columns>) VALUES (?, ...), one placeholder a column.
std::string insertStatement(Table table, std::string_view schemaPrefix);

// One value of a row: NULL, an integer or UTF-8 text that the cell only points to.
struct Cell {
    enum class Kind : unsigned char { Null, Integer, Text };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    std::string_view text;
};

// Where rows go: an insert into one of the demo tables per call. The cells are valid during
// the call only.
class Inserter {
  public:
    virtual ~Inserter() = default;
    virtual bool insert(Table table, std::span<const Cell> row) = 0;
    // What the failed insert said, and into which table.
    virtual QString error() const = 0;
};

// Prepared QSqlQuery inserts through one write-capable connection (QSQLITE or QPSQL).
class QueryInserter final : public Inserter {
  public:
    QueryInserter(const QSqlDatabase &db, const QString &schemaPrefix);
    ~QueryInserter() override;
    bool insert(Table table, std::span<const Cell> row) override;
    QString error() const override { return m_error; }

  private:
    struct Prepared;
    std::unique_ptr<Prepared> m_prepared;
    QString m_error;
};

// Sends the rows of some tables to one inserter and the others' to another.
class SplitInserter final : public Inserter {
  public:
    SplitInserter(Inserter &rest, Inserter &some, std::span<const Table> tables);
    bool insert(Table table, std::span<const Cell> row) override;
    QString error() const override { return m_failed ? m_failed->error() : QString(); }

  private:
    Inserter &m_rest, &m_some;
    std::array<bool, kTableCount> m_toSome{};
    const Inserter *m_failed = nullptr;
};

// The rows as cells, one insert a row.
class Writer {
  public:
    explicit Writer(Inserter &inserter) : m_inserter(inserter) {}

    bool responsibilityType(int code, std::string_view description);
    bool unit(std::string_view code, std::string_view acronym, std::string_view name);
    bool position(int code, std::string_view name);
    bool state(int code, std::string_view acronym, std::string_view name);
    bool municipality(int code, int state, std::string_view name);
    bool commissionedPositionType(int code, std::string_view description);

    bool servant(const Servant &s);
    bool appointment(const Appointment &a);
    bool commissionedPosition(const CommissionedPosition &p);
    bool irpf(const IrpfYear &y);
    bool movement(const ProcessKey &process, const Movement &m);

    QString error() const { return m_inserter.error(); }

  private:
    Inserter &m_inserter;
    std::string m_scratch;  // the joined texts of a unit row
};

}  // namespace fv::demo_rows
