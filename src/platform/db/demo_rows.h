#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace fv::demo_rows {

// The rows of the demo database as the generator builds them. A null QString, an invalid
// QDate or QDateTime and a zero code (where documented) are written as NULL.

struct Servant {
    QString matr, name;
    QString activeFlag;  // "S", "N" or null
    QDate inactiveSince;
    int position = 0;
    QString unit, area, speciality;
    QDate appointed, gazette;
    QString cpf, identity, identityIssuer;
    QDate identityIssued;
    int identityState = 0;
    QString voterTitle, voterZone, voterSection;
    QDate birth;
    int birthState = 0;
    QString father, mother, street, district;
    int municipality = 0, addressState = 0;
    qint64 postalCode = 0;
    QString areaCode, phone, email;
};

// The parts of an accountability process number as MOVIMENTACAO_PROCESSO keys it; the
// organisation part is empty when the number has none.
struct ProcessKey {
    QString organisation;
    int year = 0;
    qint32 number = 0;
};

struct Appointment {
    int type = 0;
    QString matr, unit, subUnit, profile;
    QDate appointed, published, discharged, dischargePublished;
    QString act, process;
    std::optional<ProcessKey> processKey;  // the parts of process when the generator drew it
    QDate accounted, approved;
    QString auditProcess;
    QDateTime communicated;  // the one datetime with a time of day
};

// One movement of a process: where it went (a unit code), when (with a time of day) and by
// which dispatch.
struct Movement {
    int sequence = 0;  // 1 for the first movement of the process
    QDateTime at;
    QString unit, dispatch;
};

struct CommissionedPosition {
    QString matr;
    int position = 0;
    QDate appointed, discharged, gazette;
    QString appointAct, dischargeAct;
};

struct IrpfYear {
    QString matr;
    int year = 0;
    QString flag;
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
    QString digits(int count);

  private:
    std::uint64_t m_state;
};

// Prepared inserts into the demo tables through one write-capable connection.
class Writer {
  public:
    Writer(const QSqlDatabase &db, const QString &schemaPrefix);
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    bool responsibilityType(int code, const QString &description);
    bool unit(const QString &code, const QString &acronym, const QString &name);
    bool position(int code, const QString &name);
    bool state(int code, const QString &acronym, const QString &name);
    bool municipality(int code, int state, const QString &name);
    bool commissionedPositionType(int code, const QString &description);

    bool servant(const Servant &s);
    bool appointment(const Appointment &a);
    bool commissionedPosition(const CommissionedPosition &p);
    bool irpf(const IrpfYear &y);
    bool movement(const ProcessKey &process, const Movement &m);

    const QString &error() const { return m_error; }

  private:
    struct Table;
    bool insert(Table &table, const QVariantList &values);
    std::unique_ptr<Table> m_tipo, m_orgao, m_cargo, m_uf, m_munic, m_cargccfg, m_servd, m_resp,
        m_hisocucc, m_irpf, m_movimentacao;
    QString m_error;
};

}  // namespace fv::demo_rows
