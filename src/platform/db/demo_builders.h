#pragma once

#include "platform/db/demo_rows.h"

namespace fv::demo_builders {

// Realistic rows filled from the random source; callers set the fields a case depends on.

inline const QDate kLastDate{2024, 6, 28};  // no demo date lies after it

demo_rows::Servant makeServant(demo_rows::Random &rng, const QString &matr);

// An appointment with act, publication, accountability and audit-court data drawn at random;
// discharged is the discharge date (invalid: in force).
demo_rows::Appointment makeAppointment(demo_rows::Random &rng, const QString &matr, int type,
                                       const QString &unit, const QString &profile, QDate appointed,
                                       QDate discharged);

demo_rows::CommissionedPosition makePosition(demo_rows::Random &rng, const QString &matr,
                                             QDate appointed, QDate discharged);

// Writes the fixed rows of the edge cases named in demo_data.h.
bool writeEdgeCases(demo_rows::Writer &writer);

}  // namespace fv::demo_builders
