/*
 * Lays out the dialog once, in the constructor, from what m_model holds: heading, current location
 * or notice, movements list and buttons. The model is kept afterwards to print the list and to
 * supply the record returned, which depends on how the dialog closed. The last step of
 * construction sizes the window to the list, so it needs the finished layout.
 */
#include "platform/host/desktop/w_con_carga_atual_proc_dialog.h"

#include "platform/dataview/layout/missing_bitmaps.h"
#include "platform/dataview/render/dataview_widget.h"
#include "platform/host/desktop/sheet_arrangement.h"
#include "platform/host/host_services.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace fv {

w_con_carga_atual_proc_dialog::w_con_carga_atual_proc_dialog(const s_parms &parm,
                                                             const DialogEnvironment &environment,
                                                             QWidget *parent)
    : ResponseDialog(parent), m_model(parm, environment), m_host(environment.host) {
    setWindowTitle(w_con_carga_atual_proc::kTitle);
    auto *layout = new QVBoxLayout(this);

    m_heading = new QLabel(m_model.heading(), this);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    layout->addWidget(m_heading);

    // A null pointer means that there is no current location. It then empties the three labels,
    // hides their group and shows the notice instead, so one of the two is on display.
    const w_con_carga_atual_proc::Movement *current = m_model.currentLocation();
    m_location = new QGroupBox(QStringLiteral("Localização atual"), this);
    auto *form = new QFormLayout(m_location);
    const QString elapsed = m_model.elapsed();
    m_unit = new QLabel(current ? current->unit : QString(), m_location);
    // The elapsed time follows in parentheses only when the model gives one, which avoids an empty
    // "()".
    m_since = new QLabel(
        current ? current->since +
                      (elapsed.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(elapsed))
                : QString(),
        m_location);
    m_dispatch = new QLabel(current ? current->dispatch : QString(), m_location);
    form->addRow(QStringLiteral("Unidade:"), m_unit);
    form->addRow(QStringLiteral("Desde:"), m_since);
    form->addRow(QStringLiteral("Despacho:"), m_dispatch);
    m_location->setVisible(current != nullptr);
    layout->addWidget(m_location);

    m_notice = new QLabel(m_model.notice(), this);
    m_notice->setWordWrap(true);
    m_notice->setVisible(current == nullptr);
    layout->addWidget(m_notice);

    m_list = new DataViewWidget(m_model.list(), environment.lists, this);
    // The handler uses m_host without testing it, so it is connected only when there is a host.
    if (m_host) {
        connect(m_list, &DataViewWidget::bitmapsMissing, this, [this](const QStringList &paths) {
            m_host->showStatus(missingBitmapsText(paths));
        });
    }
    m_list->setAccessibleName(QStringLiteral("Movimentações do processo"));
    m_list->setMinimumHeight(320);
    m_list->setVisible(!m_model.movements().isEmpty());
    layout->addWidget(m_list, 1);

    auto *buttons = new QDialogButtonBox(this);
    m_print = buttons->addButton(QStringLiteral("Imprimir"), QDialogButtonBox::ActionRole);
    // This condition also guards the click handler below, which dereferences m_host: a disabled
    // button sends no clicked(). Keep the two together.
    m_print->setEnabled(m_host != nullptr && !m_model.movements().isEmpty());
    // AcceptRole makes the button box emit accepted(), which closes the dialog as confirmed; the
    // ActionRole of the print button leaves it open.
    m_close = buttons->addButton(QStringLiteral("Fechar"), QDialogButtonBox::AcceptRole);
    m_close->setDefault(true);
    connect(m_print, &QPushButton::clicked, this, [this] { m_model.print(*m_host); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    fitToList();
}

// As wide as the movements list across, inside the screen; on a narrower screen the list is drawn
// smaller (down to its least zoom), so that the Despacho column and the page number show whole.
void w_con_carga_atual_proc_dialog::fitToList() {
    const QMargins margins = layout()->contentsMargins();
    // The width taken by everything but the list's content: layout margins, the frame on both
    // sides and the vertical scroll bar, counted even when it is not showing.
    const int around = margins.left() + margins.right() + 2 * m_list->frameWidth() +
                       m_list->verticalScrollBar()->sizeHint().width();
    const QSize wanted(m_list->contentWidth() + around, 640);
    const QSize fitted = fittedToScreen(wanted, *this);
    // Only the content scales, so the fixed width is taken off both sides of the ratio. With
    // content of 1000 and 40 around it, 1040 is wanted; if 840 fits, the zoom is multiplied by 800
    // / 1000 = 0.8.
    if (fitted.width() < wanted.width())
        m_list->setZoom(m_list->zoom() * (fitted.width() - around) / (wanted.width() - around));
    resize(fitted);
}

// QDialog's result is Accepted only after accept(), so asking before the dialog has closed also
// gives the cancelled record.
std::optional<s_parms> w_con_carga_atual_proc_dialog::returned() const {
    return result() == QDialog::Accepted ? m_model.closed() : m_model.cancelled();
}

// The caller owns the dialog through the pointer even when it has a Qt parent; deleting it takes
// it out of the parent's children.
std::unique_ptr<ResponseDialog> makeConCargaAtualProcDialog(const s_parms &parm,
                                                            const DialogEnvironment &environment,
                                                            QWidget *parent) {
    return std::make_unique<w_con_carga_atual_proc_dialog>(parm, environment, parent);
}

}  // namespace fv
