#pragma once

#include "platform/dataview/layout/band_renderer.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>
#include <vector>

namespace fv {

class DataViewWidget;
class u_dwi;
class w_sheet_man_universal;

// Whether Tab stops at widget, a control shown and enabled in window.
bool isTabStop(const QWidget &widget, const QWidget &window);

// A rectangle in PowerBuilder layout units as screen pixels (96 dpi).
QRect pbuToPixels(int x, int y, int width, int height);

// The client area of a sheet: the data view controls as list widgets (invisible controls stay
// hidden). Its size hint is the window's design size. A visible list keeps the left and top of
// its design place and fills the sheet to the right and the bottom, with the same margins there,
// so that it follows the sheet's size: it scrolls when the sheet is smaller than the list.
// Invisible controls keep their design place. It follows the sheet: new controls are shown as
// they come; each list is named after the sheet's title. The sheet menu is the frame's to show.
// The sheet's focus goes to its first list shown; Tab past its last control, or Shift+Tab before
// its first, leaves the sheet (focusLeft).
// Call releaseControls() before the sheet's destroy frees the controls.
class SheetWindow : public QWidget {
    Q_OBJECT
  public:
    SheetWindow(w_sheet_man_universal &sheet, LayoutContext listContext, QWidget *parent = nullptr);
    ~SheetWindow() override;

    w_sheet_man_universal &sheet() const { return m_sheet; }
    // The list widget of a control (dw_1, dw_2); nullptr when the sheet has none of that name.
    DataViewWidget *controlWidget(const QString &name) const;
    // New paper or bitmaps for the lists shown.
    void setListContext(const LayoutContext &listContext);
    // The scale of the lists shown, and of those to come (DataViewWidget::setZoom).
    void setListZoom(double zoom);

    QSize sizeHint() const override;

    void releaseControls();

  Q_SIGNALS:
    // The user double-clicked a list, and the sheet has done with it.
    void interacted();
    // A list shown did not find these bitmap files (DataViewWidget::bitmapsMissing).
    void bitmapsMissing(const QStringList &paths);
    // A list's zoom changed (DataViewWidget::zoomChanged).
    void listZoomChanged(double zoom);
    // The user asked a list for its commands (DataViewWidget::commandsRequested).
    void commandsRequested(QPoint globalPos);
    // Tab (next) or Shift+Tab left the sheet's last or first control: the frame takes the focus
    // on, rather than the sheet's window keeping it in a ring of its own.
    void focusLeft(bool next);

  protected:
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    struct Shown {
        std::weak_ptr<u_dwi> control;
        QPointer<DataViewWidget> widget;
        QRect design;  // pixels
    };
    void syncControls();
    DataViewWidget *makeWidget(u_dwi &control);
    void place(const Shown &shown);

    w_sheet_man_universal &m_sheet;
    LayoutContext m_listContext;
    double m_listZoom = 1.0;
    std::vector<Shown> m_shown;
};

}  // namespace fv
