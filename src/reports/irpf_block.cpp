/*
 * Turns a status letter into an X on one of three text objects of the report. The texts in the
 * table pair with the objects by position, and both public functions write through setMarks, so a
 * call always sets the three together.
 */
#include "reports/irpf_block.h"

#include "platform/host/message_object.h"
#include "platform/host/u_dwi.h"
#include "platform/host/u_irpf.h"

#include <array>

namespace fv {

namespace {

constexpr std::array<const char *, 3> kMarkObjects{"t_msg_irpf_s", "t_msg_irpf_n", "t_msg_irpf_i"};

// A status and the texts of the three marks, in the order of kMarkObjects.
struct Marks {
    const char *status;
    std::array<const char *, 3> texts;
};

constexpr std::array<Marks, 3> kMarks{{
    {"S", {"X", "", ""}},
    {"N", {"", "X", ""}},
    {"I", {"", "", "X"}},
}};

void setMarks(u_dwi &report, const std::array<const char *, 3> &texts) {
    for (std::size_t i = 0; i < kMarkObjects.size(); ++i)
        report.Object(QLatin1String(kMarkObjects.at(i))).Text = QString::fromLatin1(texts.at(i));
}

}  // namespace

void clearIrpfMarks(u_dwi &report) {
    setMarks(report, {"", "", ""});
}

IrpfMark markIrpfStatement(u_irpf &iu_irpf, u_dwi &report, const QString &as_num_matr,
                           MessageObject &message) {
    const QString ls_irpf = iu_irpf.uf_verifica_cargo_e_irpf_n(as_num_matr);
    for (const Marks &marks : kMarks) {
        // The comparison is exact: "s" matches no entry, and the loop ends without touching the
        // report.
        if (ls_irpf != QLatin1String(marks.status))
            continue;
        setMarks(report, marks.texts);
        return IrpfMark::Marked;
    }
    message.ReturnValue = 1;
    // Null and empty both miss the table; isNull tells them apart, so an empty status is
    // Unrecognised.
    return ls_irpf.isNull() ? IrpfMark::NoStatus : IrpfMark::Unrecognised;
}

}  // namespace fv
