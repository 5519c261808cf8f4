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
// Marked when a statement was marked: the caller goes on. Otherwise the marks stay as they were,
// the message object's ReturnValue is 1 and the caller ends its event at once: NoStatus when
// iu_irpf gave none (null: no servant row, or a database error it has told), Unrecognised for any
// other status (lower case, empty).
enum class IrpfMark { Marked, NoStatus, Unrecognised };
[[nodiscard]] IrpfMark markIrpfStatement(u_irpf &iu_irpf, u_dwi &report, const QString &as_num_matr,
                                         MessageObject &message);

}  // namespace fv
