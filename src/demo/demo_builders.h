#pragma once

#include "demo/demo_rows.h"

#include <string_view>
#include <unordered_set>
#include <vector>

namespace fv::demo_builders {

// Realistic rows filled from the random source; callers set the fields a case depends on.

inline const QDate kLastDate{2024, 6, 28};  // no demo date lies after it

demo_rows::Servant makeServant(demo_rows::Random &rng, std::string_view matr);

// An appointment with act, publication, accountability and audit-court data drawn at random;
// discharged is the discharge date (invalid: in force). A drawn process number is "NNNNN/AAAA"
// or "NNNNN/QAVI/AAAA", its parts in processKey.
demo_rows::Appointment makeAppointment(demo_rows::Random &rng, std::string_view matr, int type,
                                       std::string_view unit, std::string_view profile,
                                       QDate appointed, QDate discharged);

demo_rows::CommissionedPosition makePosition(demo_rows::Random &rng, std::string_view matr,
                                             QDate appointed, QDate discharged);

// The movements of the demo's accountability processes (MOVIMENTACAO_PROCESSO). A process gets
// its movements once, from the first appointment that names it. Drawn movements come from a
// random source of their own, so the other tables keep their content, and lie before the demo's
// today (demo::kToday).
class ProcessMovements {
  public:
    explicit ProcessMovements(demo_rows::Writer &writer);

    // The fixed movements of a process of the edge cases, in order; none: a process without
    // movements.
    bool fixed(const demo_rows::ProcessKey &process,
               const std::vector<demo_rows::Movement> &movements);
    // For the process the generator drew for an appointment: from the day its accounts were
    // rendered most get two to four movements, the first to the appointment's unit; a process
    // whose accounts are not rendered, and a few others, none.
    bool drawn(const demo_rows::Appointment &appointment);

  private:
    bool firstTime(const demo_rows::ProcessKey &process);

    demo_rows::Writer &m_writer;
    demo_rows::Random m_rng;
    std::unordered_set<quint64> m_seen;  // the processes written
};

// Writes the fixed rows of the edge cases named in demo_data.h.
bool writeEdgeCases(demo_rows::Writer &writer, ProcessMovements &movements);

}  // namespace fv::demo_builders
