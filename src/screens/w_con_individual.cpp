/*
 * Shows the forms of one servant and marks the income tax statement on them. Opening the screen
 * prepares the drop-down children, the selection step asks for the registration number, and the
 * retrieval step uses that number for the children, the forms and the mark. The children must
 * therefore be prepared before the first retrieval.
 */
#include "screens/w_con_individual.h"

#include "reports/irpf_block.h"

namespace fv {

const ScreenDescriptor &w_con_individual::descriptor() {
    static const ScreenDescriptor screen{
        .screen = {.className = QStringLiteral("w_con_individual"),
                   .menuName = menuResponsabilidade(),
                   .window = {.x = 37,
                              .y = 41,
                              .width = 6730,
                              .height = 2825,
                              .controlMenu = false,
                              .minBox = false},
                   .controls = {withTabOrder(
                       listControl(QStringLiteral("d_con_individual"), 19, 5, 4156, 2173), 0)},
                   .titleText = QStringLiteral("Relatório de Responsável - Matrícula: "),
                   .ownOpen = true},
        .create = &makeScreen<w_con_individual>};
    return screen;
}

w_con_individual::w_con_individual(HostContext &context)
    : QuerySheet(context, descriptor().screen), iu_irpf(context) {}

void w_con_individual::open() {
    QuerySheet::open();
    // Done once per opening; each later retrieval only refills the children.
    idwc_children.prepare(*dw_1, sqlca());
}

void w_con_individual::ue_janela_selecao(quint32 wparam, long lparam) {
    QuerySheet::ue_janela_selecao(wparam, lparam);
    askRegistrationNumber(is_num_matr_servidor);
}

void w_con_individual::ue_recupera_dados(quint32 wparam, long lparam) {
    QuerySheet::ue_recupera_dados(wparam, lparam);
    if (!ib_dados_ok)
        return;
    // The children are filled with the same number before the main retrieval, so that their lookup
    // texts are in place when the form rows arrive.
    idwc_children.fill(is_num_matr_servidor);
    if (dw_1->Retrieve(is_num_matr_servidor) < 1) {
        // An empty result is reported through the return value, with no message box, and leaves
        // before any mark is cleared or set.
        message().ReturnValue = 1;
        return;
    }
    // A form never shows another servant's statement.
    clearIrpfMarks(*dw_1);
    if (const IrpfMark mark = markIrpfStatement(iu_irpf, *dw_1, is_num_matr_servidor, message());
        mark != IrpfMark::Marked) {
        // Tells a status that could not be obtained from one that was obtained but not recognised.
        const QString why = mark == IrpfMark::NoStatus
                                ? QStringLiteral("a situação do IRPF não pôde ser obtida")
                                : QStringLiteral("situação do IRPF não reconhecida");
        // Passing both texts to one arg call replaces %1 and %2 together, so a percent sign inside
        // the number cannot be taken for a place marker.
        showStatus(QStringLiteral("Matrícula %1: %2; nenhuma declaração foi marcada no formulário.")
                       .arg(is_num_matr_servidor, why));
        return;
    }
    dw_1->SetRedraw(true);
}

}  // namespace fv
