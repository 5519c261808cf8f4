#include "reports/irpf_block.h"

#include "platform/host/message_object.h"
#include "platform/host/u_dwi.h"
#include "platform/host/u_irpf.h"

#include <array>

namespace fv {

namespace {

struct Marks {
    const char *status;
    const char *s, *n, *i;
};

constexpr std::array<Marks, 3> kMarks{{
    {"S", "X", "", ""},
    {"N", "", "X", ""},
    {"I", "", "", "X"},
}};

}  // namespace

bool markIrpfStatement(u_irpf &iu_irpf, u_dwi &report, const QString &as_num_matr,
                       MessageObject &message) {
    const QString ls_irpf = iu_irpf.uf_verifica_cargo_e_irpf_n(as_num_matr);
    for (const Marks &marks : kMarks) {
        if (ls_irpf != QLatin1String(marks.status))
            continue;
        report.Object(QStringLiteral("t_msg_irpf_s")).Text = QString::fromLatin1(marks.s);
        report.Object(QStringLiteral("t_msg_irpf_n")).Text = QString::fromLatin1(marks.n);
        report.Object(QStringLiteral("t_msg_irpf_i")).Text = QString::fromLatin1(marks.i);
        return true;
    }
    message.ReturnValue = 1;
    return false;
}

}  // namespace fv
