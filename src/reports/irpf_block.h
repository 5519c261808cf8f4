#pragma once

#include <QString>

namespace fv {

class u_dwi;
class u_irpf;
struct MessageObject;

// Empties the three marks: the block of a form not marked yet.
void clearIrpfMarks(u_dwi &report);

// The IRPF block of the registration forms (section 7): asks iu_irpf for the servant's status
// and marks its statement with "X", clearing the two others, through the report's text objects
// t_msg_irpf_s, t_msg_irpf_n and t_msg_irpf_i (set in that order):
//
//   "S" -> "X", "", ""    delivered
//   "N" -> "", "X", ""    not delivered
//   "I" -> "", "", "X"    exempt
//
// True when a statement was marked: the caller goes on. Any other status (lower case, empty,
// null) leaves the marks as they were, sets the message object's ReturnValue to 1 and gives
// false: the caller ends its event at once, silently.
[[nodiscard]] bool markIrpfStatement(u_irpf &iu_irpf, u_dwi &report, const QString &as_num_matr,
                                     MessageObject &message);

}  // namespace fv
