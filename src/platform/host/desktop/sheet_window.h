#pragma once

#include "platform/dataview/layout/band_renderer.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>
#include <vector>

class QMenuBar;
class QToolBar;

namespace fv {

class DataViewWidget;
class MenuBinder;
class u_dwi;
class w_sheet_man_universal;

// A rectangle in PowerBuilder layout units as screen pixels (96 dpi).
QRect pbuToPixels(int x, int y, int width, int height);

// The client area of a sheet: the sheet menu as its own menu bar and toolbar, and the data view
// controls as list widgets at their positions and sizes (invisible controls stay hidden). It
// follows the sheet: a new menu object or new controls are shown as they come. Call
// releaseControls() before the sheet's destroy frees the controls.
class SheetWindow : public QWidget {
    Q_OBJECT
  public:
    SheetWindow(w_sheet_man_universal &sheet, LayoutContext listContext, QWidget *parent = nullptr);
    ~SheetWindow() override;

    w_sheet_man_universal &sheet() const { return m_sheet; }
    MenuBinder *menuBinder() const { return m_binder; }
    // The list widget of a control (dw_1, dw_2); nullptr when the sheet has none of that name.
    DataViewWidget *controlWidget(const QString &name) const;

    void releaseControls();

  Q_SIGNALS:
    // The user chose a command of the sheet menu or double-clicked a list, and the sheet has
    // done with it.
    void interacted();

  private:
    struct Shown {
        std::weak_ptr<u_dwi> control;
        QPointer<DataViewWidget> widget;
    };
    void bindMenu();
    void syncControls();
    DataViewWidget *makeWidget(u_dwi &control);

    w_sheet_man_universal &m_sheet;
    LayoutContext m_listContext;
    QMenuBar *m_menuBar = nullptr;
    QToolBar *m_toolBar = nullptr;
    QWidget *m_canvas = nullptr;
    QPointer<MenuBinder> m_binder;  // a child; the menu may change inside one of its commands
    std::vector<Shown> m_shown;
};

}  // namespace fv
