/*
 * Shows a sheet as a widget with one DataViewWidget for each of its controls. The sheet owns the
 * controls; m_shown pairs a weak reference to each with its widget and its designed place, and
 * syncControls brings the pairs up to date at construction and whenever the sheet signals a
 * change. Resizing places the widgets anew, and the zoom and layout context are remembered for
 * lists made later.
 */
#include "platform/host/desktop/sheet_window.h"

#include "platform/dataview/layout/units.h"
#include "platform/dataview/render/dataview_widget.h"
#include "platform/host/u_dwi.h"
#include "platform/host/w_sheet_man_universal.h"

#include <algorithm>
#include <cmath>

namespace fv {

namespace {
// The unit is a thousandth of a centimetre, 2540 to the inch, at 96 pixels to the inch: 2540 gives
// 96 and 1000 gives 38.
constexpr double kPixelsPerCm1000 = 96.0 / 2540.0;

int toPixels(int cm1000) {
    return static_cast<int>(std::lround(cm1000 * kPixelsPerCm1000));
}
}  // namespace

// isVisibleTo asks whether the widget would show if the window did, so the answer holds before the
// window is shown.
bool isTabStop(const QWidget &widget, const QWidget &window) {
    return (widget.focusPolicy() & Qt::TabFocus) && widget.isVisibleTo(&window) &&
           widget.isEnabled();
}

QRect pbuToPixels(int x, int y, int width, int height) {
    const QRect cm = UnitScale(Units::PBU).rect(x, y, width, height);
    return QRect(toPixels(cm.x()), toPixels(cm.y()), toPixels(cm.width()), toPixels(cm.height()));
}

SheetWindow::SheetWindow(w_sheet_man_universal &sheet, LayoutContext listContext, QWidget *parent)
    : QWidget(parent), m_sheet(sheet), m_listContext(std::move(listContext)) {
    setWindowTitle(sheet.Title());
    connect(&sheet, &w_sheet_man_universal::titleChanged, this, &QWidget::setWindowTitle);
    connect(&sheet, &w_sheet_man_universal::controlsChanged, this, &SheetWindow::syncControls);
    syncControls();
}

// Deletes the lists while m_shown still exists, ahead of QWidget's own deletion of children.
SheetWindow::~SheetWindow() {
    releaseControls();
}

QSize SheetWindow::sizeHint() const {
    return pbuToPixels(0, 0, m_sheet.window.width, m_sheet.window.height).size();
}

// A visible list fills the sheet, its designed left and top repeated as right and bottom margins:
// at x 10 in a width of 500 it gets 480. A hidden one keeps its designed place.
void SheetWindow::place(const Shown &shown) {
    if (!shown.widget)
        return;
    if (!shown.widget->isVisibleTo(this)) {
        shown.widget->setGeometry(shown.design);
        return;
    }
    const QPoint margin = shown.design.topLeft();
    shown.widget->setGeometry(margin.x(), margin.y(), std::max(0, width() - 2 * margin.x()),
                              std::max(0, height() - 2 * margin.y()));
}

void SheetWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    for (const Shown &shown : m_shown)
        place(shown);
}

// Gathers the tab stops in focus order and lets Qt move between them; from the last one forward,
// the first one backward, or with none, focusLeft is emitted instead of wrapping round.
bool SheetWindow::focusNextPrevChild(bool next) {
    QList<QWidget *> stops;
    for (QWidget *w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && isTabStop(*w, *this))
            stops.append(w);
    }
    if (!stops.isEmpty() && focusWidget() != (next ? stops.constLast() : stops.constFirst()))
        return QWidget::focusNextPrevChild(next);
    Q_EMIT focusLeft(next);
    return true;
}

void SheetWindow::setListContext(const LayoutContext &listContext) {
    m_listContext = listContext;
    for (const Shown &shown : m_shown) {
        if (shown.widget)
            shown.widget->setLayoutContext(m_listContext);
    }
}

void SheetWindow::setListZoom(double zoom) {
    m_listZoom = zoom;
    for (const Shown &shown : m_shown) {
        if (shown.widget)
            shown.widget->setZoom(zoom);
    }
}

DataViewWidget *SheetWindow::makeWidget(u_dwi &control) {
    const ControlSettings &s = control.settings;
    auto *widget = new DataViewWidget(control.model(), m_listContext, this);
    widget->setObjectName(control.ClassName());
    widget->setHorizontalScrollBarPolicy(s.hScrollBar ? Qt::ScrollBarAsNeeded
                                                      : Qt::ScrollBarAlwaysOff);
    widget->setVerticalScrollBarPolicy(s.vScrollBar ? Qt::ScrollBarAsNeeded
                                                    : Qt::ScrollBarAlwaysOff);
    widget->setFrameShape(s.border ? QFrame::StyledPanel : QFrame::NoFrame);
    widget->setVisible(s.visible);
    if (s.bringToTop)
        widget->raise();
    // With the control as context, Qt drops the connection when the control is destroyed, so the
    // captured reference is not used after that.
    connect(widget, &DataViewWidget::doubleClicked, &control, [this, &control](long row) {
        control.fireDoubleClicked(0, 0, row, QString());
        Q_EMIT interacted();
    });
    connect(widget, &DataViewWidget::bitmapsMissing, this, &SheetWindow::bitmapsMissing);
    connect(widget, &DataViewWidget::commandsRequested, this, &SheetWindow::commandsRequested);
    // Set before zoomChanged is connected, so the starting zoom is not announced as a change by
    // the user.
    widget->setZoom(m_listZoom);
    connect(widget, &DataViewWidget::zoomChanged, this, &SheetWindow::listZoomChanged);
    widget->setAccessibleName(m_sheet.Title());
    connect(&m_sheet, &w_sheet_man_universal::titleChanged, widget, &QWidget::setAccessibleName);
    control.widget = widget;
    return widget;
}

void SheetWindow::syncControls() {
    const std::vector<std::shared_ptr<u_dwi>> &controls = m_sheet.Control();
    // Drops pairs whose control is gone or no longer in the sheet, before new ones are added; kept
    // controls keep their widgets and so their state.
    std::erase_if(m_shown, [&](Shown &shown) {
        const std::shared_ptr<u_dwi> control = shown.control.lock();
        const bool kept =
            control && std::find(controls.begin(), controls.end(), control) != controls.end();
        if (!kept)
            delete shown.widget.data();
        return !kept;
    });
    for (const std::shared_ptr<u_dwi> &control : controls) {
        const bool shown = std::any_of(m_shown.begin(), m_shown.end(),
                                       [&](const Shown &s) { return s.control.lock() == control; });
        if (!shown) {
            const ControlSettings &s = control->settings;
            m_shown.push_back(
                {control, makeWidget(*control), pbuToPixels(s.x, s.y, s.width, s.height)});
            // Placed at once, since no resize need follow a control added later.
            place(m_shown.back());
        }
    }
    // The sheet's focus is its first list shown's, so that the keys go to the list.
    const auto shown = std::find_if(m_shown.begin(), m_shown.end(), [](const Shown &s) {
        // isHidden looks at the list's own flag, so a list is found even while the window is not
        // yet shown.
        return s.widget && !s.widget->isHidden();
    });
    setFocusProxy(shown == m_shown.end() ? nullptr : shown->widget.data());
}

void SheetWindow::releaseControls() {
    for (Shown &shown : m_shown)
        delete shown.widget.data();
    m_shown.clear();
}

// Returns the first match, or null when no living control has that name.
DataViewWidget *SheetWindow::controlWidget(const QString &name) const {
    for (const Shown &shown : m_shown) {
        const std::shared_ptr<u_dwi> control = shown.control.lock();
        if (control && control->ClassName() == name)
            return shown.widget;
    }
    return nullptr;
}

}  // namespace fv
