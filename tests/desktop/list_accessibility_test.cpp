/*
 * Drives the desktop's lists the way a user or a screen reader does and checks what they report. A
 * test makes a frame from the fixture, connects it and opens a sheet by its menu entry; the list
 * inside that sheet is then read through its DataView and through the interface Qt's accessibility
 * layer gives for it, and the two must agree. Later tests send keys and mouse clicks and look at
 * the current row, the focus, the scale or the window opened. Where a menu entry or key opens a
 * modal dialog, a ModalAnswers has to be in place beforehand, since the call doesn't return until
 * the dialog closes.
 */
#include "desktop/frame_fixture.h"
#include "platform/dataview/export/export_table.h"
#include "platform/dataview/render/dataview_widget.h"
#include "platform/host/desktop/status_panel.h"
#include "platform/host/desktop/w_con_carga_atual_proc_dialog.h"
#include "platform/host/u_dwi.h"
#include "platform/host/u_serv_univ.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

namespace fv {
namespace {

using test::FrameTest;

class ListAccessibilityTest : public FrameTest {
  protected:
    // The cast gives null when the sheet's main control shows some other widget, so tests assert
    // on the result before using it.
    static DataViewWidget *listOf(const w_sheet_man_universal &sheet) {
        return qobject_cast<DataViewWidget *>(sheet.iu_serv_univ->mainControl()->widget.data());
    }
    // Qt's accessibility cache owns the interface; the tests compare and read such pointers but
    // never delete them.
    static QAccessibleInterface *accessible(DataViewWidget *list) {
        return QAccessible::queryAccessibleInterface(list);
    }
    // Row and column count from 0 here. A missing cell yields a marker text, so a comparison fails
    // with something readable instead of crashing on null.
    static QString cellText(QAccessibleInterface *table, int row, int column) {
        QAccessibleInterface *cell = table->tableInterface()->cellAt(row, column);
        return cell ? cell->text(QAccessible::Name) : QStringLiteral("(no cell)");
    }

    // The inactive holders' list, opened from the menu of a connected frame.
    struct InactiveList {
        // The sheet and list pointers below are borrowed from this frame and are good only while
        // it lives.
        std::unique_ptr<MainFrame> frame;
        const w_sheet_man_universal *sheet = nullptr;
        DataViewWidget *list = nullptr;
    };
    // Fills a parameter instead of returning a value because gtest's ASSERT macros need a void
    // function. A failed one leaves only this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void openInactiveHolders(InactiveList &opened) {
        opened.frame = makeFrame();
        ASSERT_TRUE(opened.frame->connectDatabase());
        opened.sheet = test::openFromMenu(*opened.frame, QStringLiteral("w_con_inativos"));
        ASSERT_NE(opened.sheet, nullptr);
        opened.list = listOf(*opened.sheet);
        ASSERT_NE(opened.list, nullptr);
    }
};

TEST_F(ListAccessibilityTest, TheInactiveHoldersAreATableOfWhatTheListShows) {
    InactiveList opened;
    ASSERT_NO_FATAL_FAILURE(openInactiveHolders(opened));
    // The names refer to the members of opened, which keeps the ownership of the frame. The
    // pointers are const but the widget behind list is not, so it can still be driven.
    const auto &[frame, sheet, list] = opened;
    const DataView &rows = list->dataView();
    // At least three rows, so that the first, the second and the last, compared below, are
    // different ones.
    ASSERT_GT(rows.rowCount(), 2);

    QAccessibleInterface *table = accessible(list);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), sheet->Title());
    EXPECT_TRUE(table->text(QAccessible::Description)
                    .contains(QStringLiteral("Consulta Inativos com Responsabilidade")))
        << table->text(QAccessible::Description).toStdString();
    QAccessibleTableInterface *grid = table->tableInterface();
    ASSERT_NE(grid, nullptr);
    // The heading block is the caption too.
    QAccessibleInterface *caption = grid->caption();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->parent(), table);
    EXPECT_EQ(caption->text(QAccessible::Name), table->text(QAccessible::Description));
    EXPECT_EQ(grid->caption(), caption);
    // No groups: one row a holder; the columns under the report's headings.
    EXPECT_EQ(grid->rowCount(), rows.rowCount());
    ASSERT_GE(grid->columnCount(), 5);
    // The view counts rows from 1 and the table from 0: view row 1 is read at cellAt(0, 1). The
    // literals are long to match rowCount(), as a braced list needs a single type.
    for (const long row : {1L, 2L, rows.rowCount()}) {
        EXPECT_EQ(cellText(table, static_cast<int>(row - 1), 1),
                  rows.displayText(row, QStringLiteral("vw_servd_nom_resum_servidor")))
            << row;
    }
    QAccessibleInterface *name = grid->cellAt(0, 1);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->role(), QAccessible::Cell);
    EXPECT_EQ(name->parent(), table);
    // The cell's place among the table's children must lead back to the same object, or a client
    // walking the tree would end up on another cell.
    EXPECT_EQ(table->child(table->indexOfChild(name)), name);
    const QList<QAccessibleInterface *> header = name->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(header[0]->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(header[0]->text(QAccessible::Name), QStringLiteral("Responsável"));
    EXPECT_EQ(grid->columnDescription(0), QStringLiteral("Matrícula"));
    // A cell asked for twice is the same object, with the same id.
    EXPECT_EQ(grid->cellAt(0, 1), name);
    EXPECT_EQ(QAccessible::uniqueId(grid->cellAt(0, 1)), QAccessible::uniqueId(name));

    EXPECT_TRUE(grid->isRowSelected(0));  // the current row
    EXPECT_FALSE(grid->isRowSelected(1));
}

TEST_F(ListAccessibilityTest, AFormsFieldsAreHeadedByTheLabelsItPrintsBesideThem) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    const w_sheet_man_universal *sheet = nullptr;
    {
        // The step runs from a timer inside the prompt's own event loop, so this object must exist
        // before the menu entry is chosen. A pending count of 0 afterwards shows that the prompt
        // did come up.
        ModalAnswers answers({test::answerPrompt(QStringLiteral("2001"))});
        sheet = test::openFromMenu(*frame, QStringLiteral("w_con_individual"));
        ASSERT_EQ(answers.pending(), 0);
    }
    ASSERT_NE(sheet, nullptr);
    DataViewWidget *list = listOf(*sheet);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->dataView().rowCount(), 0);
    QAccessibleInterface *table = accessible(list);
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface *grid = table->tableInterface();
    ASSERT_NE(grid, nullptr);

    // The column of each field, by the object it shows.
    const ExportTable layout(*list->dataView().view());
    // Looks a column up by the first object it holds and gives its index from 0, or -1, which the
    // loop below turns into a fatal failure naming the object.
    auto columnOf = [&](const QString &object) {
        for (qsizetype c = 0; c < layout.columns().size(); ++c) {
            if (layout.columns()[c].objects.first()->def->name == object)
                return static_cast<int>(c);
        }
        return -1;
    };
    // An index found in the export layout is used as a grid column from here on, which makes sense
    // only if both have the same number of columns.
    ASSERT_EQ(grid->columnCount(), layout.columns().size());
    const struct {
        const char *object;
        const char *label;
    } cases[] = {
        {"num_cep_end_pessoa", "CEP:"},                                 // to its left
        {"dat_nasc_pessoa", "Data Nascimento:"},                        // after another field
        {"tipo_responsabilidade_dsc_respons", "Tipo do Responsável:"},  // a taller label
        {"c_ddd_telefone", "Telefone:"},                                // a computed field
        {"nom_pai_pessoa", "Filiação:"},
        {"nom_mae_pessoa", "Filiação:"},  // the field's second line
        {"compute_pagina", "Página"},     // no label near it: the view names it
    };
    // Each heading is read by two routes, the column's description and the header cell reached
    // from a data cell, and both must give the label. The labels have accented letters, hence
    // fromUtf8.
    for (const auto &[object, label] : cases) {
        const int column = columnOf(QLatin1String(object));
        ASSERT_GE(column, 0) << object;
        EXPECT_EQ(grid->columnDescription(column), QString::fromUtf8(label)) << object;
        QAccessibleInterface *cell = grid->cellAt(0, column);
        ASSERT_NE(cell, nullptr) << object;
        const QList<QAccessibleInterface *> header =
            cell->tableCellInterface()->columnHeaderCells();
        ASSERT_EQ(header.size(), 1) << object;
        EXPECT_EQ(header[0]->text(QAccessible::Name), QString::fromUtf8(label)) << object;
    }
    // No field is headed by its name.
    for (int c = 0; c < grid->columnCount(); ++c) {
        // Goes over the whole layout, not just the cases above, so a field added to the form
        // without a usable heading shows up here too.
        const QString heading = grid->columnDescription(c);
        EXPECT_NE(heading, layout.columns()[c].objects.first()->def->name) << c;
        EXPECT_FALSE(heading.isEmpty()) << c;
    }
}

TEST_F(ListAccessibilityTest, TheKeysMoveTheCurrentRowAndTellTheRowFocused) {
    InactiveList opened;
    ASSERT_NO_FATAL_FAILURE(openInactiveHolders(opened));
    const auto &[frame, sheet, list] = opened;
    // A widget reports hasFocus() only in the active window, so the activation has to be waited
    // for before the focus is set and checked.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    const long last = list->dataView().rowCount();
    QAccessibleInterface *table = accessible(list);

    struct Case {
        Qt::Key key;
        long row;  // the current row after it
    };
    // The length of a page is measured, not fixed, as it depends on how many rows fit. If Page
    // Down goes from row 1 to row 12, page is 11 and the later case expects row 1 + 11 = 12.
    const long page = [&] {
        QTest::keyClick(list, Qt::Key_PageDown);
        return list->dataView().getRow() - 1;
    }();
    // With a page of a single row, Page Down couldn't be told from Down.
    ASSERT_GT(page, 1);
    QTest::keyClick(list, Qt::Key_Home);
    // The cases build on one another: each key starts from the row the one before it left,
    // beginning at row 1 after the Home above. Down, Down, Up thus gives 2, 3, 2, so changing the
    // order changes the expected rows.
    for (const Case &c : {Case{Qt::Key_Down, 2}, Case{Qt::Key_Down, 3}, Case{Qt::Key_Up, 2},
                          Case{Qt::Key_End, last}, Case{Qt::Key_Home, 1},
                          Case{Qt::Key_PageDown, 1 + page}, Case{Qt::Key_PageUp, 1}}) {
        QTest::keyClick(list, c.key);
        EXPECT_EQ(list->dataView().getRow(), c.row) << c.key;
        QAccessibleInterface *focused = table->focusChild();
        ASSERT_NE(focused, nullptr);
        // Row 2 of the view is index 1 for the accessible cell.
        EXPECT_EQ(focused->tableCellInterface()->rowIndex(), c.row - 1);
        EXPECT_TRUE(focused->state().focused);
        EXPECT_TRUE(focused->state().selected);
    }
    QTest::keyClick(list, Qt::Key_Up);  // past the first row it stays
    EXPECT_EQ(list->dataView().getRow(), 1);
    // The cells of other rows are neither focused nor selected.
    QAccessibleInterface *other = table->tableInterface()->cellAt(1, 0);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->state().focused);
    EXPECT_FALSE(other->state().selected);
}

TEST_F(ListAccessibilityTest, ARetrievalDropsTheCellsMadeBefore) {
    InactiveList opened;
    ASSERT_NO_FATAL_FAILURE(openInactiveHolders(opened));
    const auto &[frame, sheet, list] = opened;
    QAccessibleInterface *table = accessible(list);
    QAccessibleInterface *before = table->tableInterface()->cellAt(0, 1);
    // The id is taken while the cell is still alive; it is the only handle left for asking about
    // the cell once it is gone.
    const QAccessible::Id id = QAccessible::uniqueId(before);
    ASSERT_GT(list->dataView().retrieve(), 0);
    EXPECT_EQ(table->tableInterface()->rowCount(), list->dataView().rowCount());
    // Must be asked before events are processed: the old cell is already invalid but can still be
    // called. After that, before must not be dereferenced.
    EXPECT_FALSE(before->isValid());
    QApplication::processEvents();
    // Looking the id up touches only Qt's cache, not the old object.
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
    QAccessibleInterface *after = table->tableInterface()->cellAt(0, 1);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->isValid());
    // A fresh id keeps a client that remembered the old one from taking the new cell for it.
    EXPECT_NE(QAccessible::uniqueId(after), id);
}

TEST_F(ListAccessibilityTest, TheMenuKeyShowsTheSheetsCommands) {
    InactiveList opened;
    ASSERT_NO_FATAL_FAILURE(openInactiveHolders(opened));
    const auto &[frame, sheet, list] = opened;
    for (const auto &[key, modifiers] :
         {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        // The call returns with the menu still open, which lets the checks below inspect it as the
        // active popup.
        QTest::keyClick(list, key, modifiers);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << key;
        QStringList entries;
        for (const QAction *action : menu->actions())
            entries.append(action->text());
        // value(0) gives null for an empty menu, so that case fails here with the list of entries
        // instead of reading past the end. The same action object is expected, not just an equal
        // text.
        EXPECT_EQ(menu->actions().value(0), frame->sheetMenu()->action(QStringLiteral("m_arq")))
            << entries.join(QLatin1Char(',')).toStdString();
        // A child of the application, for the bridge to reach it, with its entries' names.
        QAccessibleInterface *application = QAccessible::queryAccessibleInterface(qApp);
        QAccessibleInterface *commands = QAccessible::queryAccessibleInterface(menu);
        ASSERT_NE(commands, nullptr);
        EXPECT_EQ(commands->role(), QAccessible::PopupMenu);
        EXPECT_EQ(commands->text(QAccessible::Name), QStringLiteral("Comandos da janela"));
        EXPECT_EQ(commands->parent(), application);
        // indexOfChild gives -1 for a widget that isn't a child, so the index is checked before it
        // is passed to child().
        const int index = application->indexOfChild(commands);
        ASSERT_GE(index, 0) << key;
        EXPECT_LT(index, application->childCount());
        EXPECT_EQ(application->child(index), commands);
        QStringList names;
        for (int i = 0; i < commands->childCount(); ++i)
            names.append(commands->child(i)->text(QAccessible::Name));
        // Action texts carry an ampersand before the mnemonic letter, while accessible names
        // don't: "&Abrir" is read as "Abrir".
        entries.replaceInStrings(QStringLiteral("&"), QString());
        EXPECT_EQ(names, entries);
        const int shown = application->childCount();
        menu->close();
        // Pending events are handled before the children are counted again, so that the closed
        // menu has gone from the application's children. Exactly one fewer also means the second
        // key starts without a leftover menu.
        flush();
        EXPECT_EQ(application->childCount(), shown - 1);
    }
}

TEST_F(ListAccessibilityTest, ASheetOpenedHasTheKeysOnItsList) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    // The first sheet stays open in the second round, so the new list has to take the focus away
    // from another list.
    for (int i = 0; i < 2; ++i) {  // the first sheet, and one opened over it
        const w_sheet_man_universal *sheet =
            test::openFromMenu(*frame, QStringLiteral("w_con_inativos"));
        ASSERT_NE(sheet, nullptr);
        flush();
        EXPECT_EQ(QApplication::focusWidget(), listOf(*sheet)) << i;
        // The key goes to whatever has the focus, not to the list by name. Row 2 in the sheet just
        // opened then proves that its own list, starting at row 1, received it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(listOf(*sheet)->dataView().getRow(), 2) << i;
    }
}

TEST_F(ListAccessibilityTest, TabLeavesASheetForTheNextSheetAndTheFrame) {
    struct Case {
        int sheets;
        bool pdfLink;  // the status bar's link to the PDF written, as after a print
    };
    for (const Case &c : {Case{2, false}, Case{1, true}}) {
        const std::unique_ptr<MainFrame> frame = makeFrame();
        ASSERT_TRUE(frame->connectDatabase());
        QList<const w_sheet_man_universal *> sheets;
        // The widgets Tab is expected to stop at. The sheets' lists go in first and in the order
        // of sheets, so an index below sheets.size() is valid in both; the PDF label, if there is
        // one, comes last.
        QList<QWidget *> stops;
        for (int i = 0; i < c.sheets; ++i) {
            sheets.append(test::openFromMenu(*frame, QStringLiteral("w_con_inativos")));
            ASSERT_NE(sheets.constLast(), nullptr);
            stops.append(listOf(*sheets.constLast()));
        }
        if (c.pdfLink) {
            frame->statusPanel()->showPdf(dir.filePath(QStringLiteral("a.pdf")));
            auto *pdf = frame->findChild<QLabel *>(QStringLiteral("pdf"));
            ASSERT_NE(pdf, nullptr);
            stops.append(pdf);
        }
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        stops.constFirst()->setFocus();
        ASSERT_TRUE(stops.constFirst()->hasFocus());

        // Each way round, every stop (a link of the label after the other) and back to the first;
        // a sheet reached is the active one.
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            // Starts with the widget focused now, stops[0]. For Backtab that holds because the Tab
            // round has to end there too.
            QList<QWidget *> visited{QApplication::focusWidget()};
            // Ends on returning to the first stop, or after ten presses if the focus never gets
            // back. The size test lets the loop begin, since at that moment the last widget
            // visited is the first stop itself.
            for (int i = 0; i < 10 && (visited.size() == 1 || visited.constLast() != stops[0]);
                 ++i) {
                QTest::keyClick(QApplication::focusWidget(), key);
                // A press may move between links inside one label without changing the focused
                // widget; such a press adds no stop.
                if (QApplication::focusWidget() != visited.constLast())
                    visited.append(QApplication::focusWidget());
                const qsizetype sheet = stops.indexOf(visited.constLast());
                // Stops that aren't sheets fall outside this range: the label has a higher index,
                // and an unexpected widget gives -1.
                if (sheet >= 0 && sheet < sheets.size()) {
                    EXPECT_EQ(frame->session().sheets().active(), sheets.at(sheet)) << key;
                }
            }
            EXPECT_EQ(visited.constLast(), stops[0]) << c.sheets << key;
            // The closing return to the first stop isn't a stop of its own: for two sheets A, B, A
            // becomes A, B. The size then catches a widget visited twice, and the sets catch a
            // wrong one.
            visited.removeLast();
            EXPECT_EQ(visited.size(), stops.size()) << c.sheets << key;
            EXPECT_EQ(QSet<QWidget *>(visited.begin(), visited.end()),
                      QSet<QWidget *>(stops.begin(), stops.end()))
                << c.sheets << key;
        }
    }
}

TEST_F(ListAccessibilityTest, TheControlKeysScaleTheListsOnScreenAndTheScaleIsKept) {
    // Both are measured at the starting scale and kept outside the block, because the row height
    // is compared again after the first frame has been destroyed.
    long rowHeight = 0;
    int printedPages = 0;
    {
        const std::unique_ptr<MainFrame> frame = makeFrame();
        ASSERT_TRUE(frame->connectDatabase());
        const w_sheet_man_universal *first =
            test::openFromMenu(*frame, QStringLiteral("w_con_inativos"));
        ASSERT_NE(first, nullptr);
        DataViewWidget *list = listOf(*first);
        rowHeight = list->rowRect(1).height();
        printedPages = list->printedPageCount();
        ASSERT_GT(rowHeight, 0);
        const w_sheet_man_universal *second =
            test::openFromMenu(*frame, QStringLiteral("w_con_inativos"));
        ASSERT_NE(second, nullptr);
        // Two separate lists are needed to show that keys sent to one also scale the other.
        ASSERT_NE(listOf(*second), list);

        struct Case {
            Qt::Key key;
            double zoom;
        };
        // Each step is 0.1 from the scale before it: 1.0 to 1.1, then 1.2 with the equals key,
        // back to 1.0 with 0, down to 0.9 and up twice to 1.1. The sums aren't exact in binary,
        // hence EXPECT_DOUBLE_EQ.
        for (const Case &c :
             {Case{Qt::Key_Plus, 1.1}, Case{Qt::Key_Equal, 1.2}, Case{Qt::Key_0, 1.0},
              Case{Qt::Key_Minus, 0.9}, Case{Qt::Key_Plus, 1.0}, Case{Qt::Key_Plus, 1.1}}) {
            QTest::keyClick(list, c.key, Qt::ControlModifier);
            EXPECT_DOUBLE_EQ(list->zoom(), c.zoom) << c.key;
            EXPECT_DOUBLE_EQ(listOf(*second)->zoom(), c.zoom) << c.key;  // every list alike
            EXPECT_DOUBLE_EQ(store.listZoom(), c.zoom) << c.key;
            EXPECT_EQ(list->printedPageCount(), printedPages) << c.key;  // the printout stays
        }
        // The cases end at 1.1, above the starting scale, so the rows must really be taller;
        // reordering them could break this.
        EXPECT_GT(list->rowRect(1).height(), rowHeight);
        // Forty steps of 0.1 from 1.1 would go below zero, so the lower limit has to stop them.
        // One step up must then show at once, which means that presses beyond the limit aren't
        // counted.
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(list, Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(list->zoom(), DataViewWidget::kMinZoom);
        QTest::keyClick(list, Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(list->zoom(), DataViewWidget::kMinZoom + 0.1);
    }
    // A new start shows the lists at the scale kept.
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    const w_sheet_man_universal *sheet =
        test::openFromMenu(*frame, QStringLiteral("w_con_inativos"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_DOUBLE_EQ(listOf(*sheet)->zoom(), DataViewWidget::kMinZoom + 0.1);
    // Shows that the scale read back is applied to the layout and not merely reported by zoom().
    EXPECT_LT(listOf(*sheet)->rowRect(1).height(), rowHeight);
}

// The history of type 7 in unit 030200000000 for holders, chosen in its selection dialog.
ModalAnswers::Step chooseHistory() {
    // Runs inside the dialog's event loop, so each path through it must close the dialog;
    // otherwise the menu call that opened it would never return.
    return [](QWidget *dialog) {
        auto *type = dialog->findChild<QComboBox *>(QStringLiteral("cod_respons"));
        auto *units = dialog->findChild<QListWidget *>(QStringLiteral("cod_org"));
        auto *holder = dialog->findChild<QRadioButton *>(QStringLiteral("tipo_perfil_T"));
        // Reached with another dialog, or one whose controls have other names. The failure is
        // recorded, and the reject lets the test go on to its own checks.
        if (!type || !units || !holder) {
            ADD_FAILURE() << "not the history's selection dialog";
            static_cast<QDialog *>(dialog)->reject();
            return;
        }
        // findData gives -1 when no entry holds 7, which would leave the box without a choice.
        type->setCurrentIndex(type->findData(7));
        for (int i = 0; i < units->count(); ++i) {
            if (units->item(i)->data(Qt::UserRole).toString() == QLatin1String("030200000000"))
                units->setCurrentRow(i);
        }
        holder->setChecked(true);
        static_cast<QDialog *>(dialog)->accept();
    };
}

TEST_F(ListAccessibilityTest, EnterOnTheHistoryOpensWhereTheRowsProcessIs) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    const w_sheet_man_universal *sheet = nullptr;
    {
        ModalAnswers answers({chooseHistory()});
        sheet = test::openFromMenu(*frame, QStringLiteral("w_con_historico_responsab"));
        ASSERT_EQ(answers.pending(), 0);
    }
    ASSERT_NE(sheet, nullptr);
    DataViewWidget *list = listOf(*sheet);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->dataView().rowCount(), 1);

    // The process window's heading, for each way of opening it.
    QStringList headings;
    // Taken while the process window is open and only compared with null after it has closed, so
    // it must not be dereferenced at the end of the test.
    QWidget *afterTab = nullptr;
    // One step serves both ways of opening the window. It captures the locals by reference, so
    // headings builds up across the two ModalAnswers.
    auto where = [&](QWidget *w) {
        auto *window = qobject_cast<w_con_carga_atual_proc_dialog *>(w);
        if (!window) {
            ADD_FAILURE() << w->metaObject()->className();
            static_cast<QDialog *>(w)->reject();
            return;
        }
        headings.append(window->heading()->text());
        // Done on the first opening only; the second is needed just for its heading.
        if (headings.size() == 1) {  // Tab leaves its movements list for the next control
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            window->list()->setFocus();
            EXPECT_TRUE(window->list()->hasFocus());
            QTest::keyClick(window->list(), Qt::Key_Tab);
            afterTab = QApplication::focusWidget();
            EXPECT_NE(afterTab, window->list());
            EXPECT_TRUE(window->isAncestorOf(afterTab));
        }
        // Ends the window's event loop, without which the key press or double click that opened it
        // wouldn't return.
        window->reject();
    };
    QTest::keyClick(list, Qt::Key_Home);
    {
        ModalAnswers answers({where});
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(answers.pending(), 0);
    }
    // Makes row 2 current, so the double click on row 1 must go by the row under the mouse. Equal
    // headings at the end show that it opened the same process as Enter did on row 1.
    QTest::keyClick(list, Qt::Key_Down);
    {
        ModalAnswers answers({where});
        // Sent to the viewport, since that is the widget of a scroll area that receives the mouse,
        // and rowRect supplies the point to click.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(1).center());
        EXPECT_EQ(answers.pending(), 0);
    }
    // Fatal, because both headings are indexed next and a window that never opened would leave the
    // list short.
    ASSERT_EQ(headings.size(), 2);
    EXPECT_TRUE(headings[0].startsWith(QStringLiteral("Processo "))) << headings[0].toStdString();
    EXPECT_EQ(headings[0], headings[1]);
    EXPECT_NE(afterTab, nullptr);
}

}  // namespace
}  // namespace fv
