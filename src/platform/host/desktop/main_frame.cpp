#include "platform/host/desktop/main_frame.h"

#include "platform/dataview/render/print_preview.h"
#include "platform/host/database_connection.h"
#include "platform/host/desktop/login_dialog.h"
#include "platform/host/desktop/menu_binder.h"
#include "platform/host/desktop/message_box.h"
#include "platform/host/desktop/settings_dialog.h"
#include "platform/host/desktop/settings_store.h"
#include "platform/host/desktop/sheet_window.h"
#include "platform/host/u_serv_univ.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace fv {

namespace {

Qt::WindowFlags subWindowFlags(const WindowSettings &window) {
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint;
    if (!window.titleBar)
        return flags | Qt::FramelessWindowHint;
    flags |= Qt::WindowTitleHint;
    if (window.controlMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (window.minBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (window.maxBox)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

}  // namespace

MainFrame::MainFrame(const ViewRegistry &views, SettingsStore &store,
                     ResponseDialogRegistry dialogs, DesktopScreens screens, QWidget *parent)
    : QMainWindow(parent),
      m_views(views),
      m_store(store),
      m_dialogs(std::move(dialogs)),
      m_screens(std::move(screens)) {
    setWindowTitle(QStringLiteral("Ferrovane"));
    resize(1280, 800);
    m_mdi = new QMdiArea(this);
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        if (w_sheet_man_universal *sheet = sheetOf(window); sheet && sheet != m_opening)
            m_session->sheets().activate(sheet);
    });

    m_preview = new QAction(QStringLiteral("&Visualizar impressão"), this);
    connect(m_preview, &QAction::triggered, this, &MainFrame::previewActiveSheet);
    m_options = new QMenu(QStringLiteral("&Opções"), this);
    m_options->addAction(QStringLiteral("&Configurações..."), this, &MainFrame::editSettings);
    m_options->addAction(QStringLiteral("C&onectar ao banco de dados..."), this,
                         &MainFrame::connectDatabase);
    m_toolBar = addToolBar(QStringLiteral("Barra de ferramentas"));
    m_toolBar->setObjectName(QStringLiteral("toolbar"));
    m_toolBar->hide();
    startSession();
}

MainFrame::~MainFrame() {
    m_mdi->disconnect(this);  // the MDI area outlives this part of the frame
    dropSheetMenu();
    m_frameMenu.reset();
    m_session.reset();
}

void MainFrame::startSession() {
    dropSheetMenu();
    m_frameMenu.reset();
    m_session.reset();
    m_session =
        std::make_unique<DesktopSession>(m_views, m_store.host(), m_dialogs, m_screens, this);
    SheetManager &sheets = m_session->sheets();
    connect(&sheets, &SheetManager::sheetOpened, this, &MainFrame::showSheet);
    connect(&sheets, &SheetManager::sheetActivated, this, &MainFrame::sheetActivated);
    connect(&sheets, &SheetManager::sheetClosing, this, &MainFrame::sheetClosing);
    connect(&sheets, &SheetManager::arrangeRequested, this, &MainFrame::arrange);
    connect(&sheets, &SheetManager::exitRequested, this, &QWidget::close, Qt::QueuedConnection);
    bindFrameMenu();
    statusBar()->showMessage(QStringLiteral("Sem conexão com o banco de dados"));
}

void MainFrame::bindFrameMenu() {
    menuBar()->removeAction(m_options->menuAction());
    m_frameMenu =
        std::make_unique<MenuBinder>(m_session->context().m_mdi_ancestral(), menuBar(), nullptr);
    connect(m_frameMenu.get(), &MenuBinder::chosen, this, &MainFrame::checkDatabase,
            Qt::QueuedConnection);
    addPreview(*m_frameMenu);
    menuBar()->addMenu(m_options);
}

MenuBinder *MainFrame::sheetMenu() const {
    return m_sheetMenu;
}

void MainFrame::addPreview(const MenuBinder &menu) {
    if (QMenu *arquivo = menu.submenu(QStringLiteral("m_arq")))
        arquivo->insertAction(menu.action(QStringLiteral("m_arq.m_fechar")), m_preview);
}

void MainFrame::showSheetMenu(w_sheet_man_universal *sheet) {
    dropSheetMenu();
    QStringList replaced;
    if (Menu *menu = sheet ? sheet->MenuID() : nullptr) {
        m_menuSheet = sheet;
        m_sheetMenu =
            new MenuBinder(*menu, menuBar(), m_toolBar, menuBar()->actions().value(0), this);
        connect(m_sheetMenu, &MenuBinder::chosen, this, &MainFrame::checkDatabase,
                Qt::QueuedConnection);
        addPreview(*m_sheetMenu);
        for (const MenuItem &item : menu->items())
            replaced.append(item.name);
        m_toolBar->show();
    }
    m_frameMenu->setReplaced(replaced);
}

void MainFrame::dropSheetMenu() {
    m_menuSheet = nullptr;
    m_toolBar->hide();
    if (!m_sheetMenu)
        return;
    m_sheetMenu->disconnect(this);
    m_sheetMenu->clear();
    m_sheetMenu->deleteLater();
    m_sheetMenu = nullptr;
}

SheetWindow *MainFrame::sheetWindow(const w_sheet_man_universal *sheet) const {
    const QPointer<QMdiSubWindow> window = m_windows.value(sheet);
    return window ? qobject_cast<SheetWindow *>(window->widget()) : nullptr;
}

w_sheet_man_universal *MainFrame::sheetOf(QMdiSubWindow *window) const {
    if (!window || !m_session)
        return nullptr;
    for (w_sheet_man_universal *sheet : m_session->sheets().sheets()) {
        if (m_windows.value(sheet) == window)
            return sheet;
    }
    return nullptr;
}

void MainFrame::showSheet(w_sheet_man_universal *sheet) {
    LayoutContext listContext;
    listContext.bitmapFolder = m_session->context().settings().bitmapFolder;
    auto *content = new SheetWindow(*sheet, std::move(listContext));
    connect(content, &SheetWindow::interacted, this, &MainFrame::checkDatabase,
            Qt::QueuedConnection);
    connect(sheet, &w_sheet_man_universal::menuChanged, this, [this, sheet] {
        if (sheet == m_menuSheet)
            showSheetMenu(sheet);
    });
    QMdiSubWindow *window = m_mdi->addSubWindow(content, subWindowFlags(sheet->window));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->installEventFilter(this);
    const QRect place = pbuToPixels(sheet->window.x, sheet->window.y, 0, 0);
    window->move(place.topLeft());
    m_windows.insert(sheet, window);
    m_opening = sheet;
    window->show();
    if (!sheet->window.resizable)
        window->setFixedSize(window->sizeHint());
}

void MainFrame::sheetActivated(w_sheet_man_universal *sheet) {
    if (sheet == m_opening)
        m_opening = nullptr;
    showSheetMenu(sheet);
    if (QMdiSubWindow *window = m_windows.value(sheet))
        m_mdi->setActiveSubWindow(window);
}

void MainFrame::sheetClosing(w_sheet_man_universal *sheet) {
    if (sheet == m_opening)
        m_opening = nullptr;
    if (sheet == m_menuSheet)
        showSheetMenu(nullptr);
    const QPointer<QMdiSubWindow> window = m_windows.take(sheet);
    if (!window)
        return;
    if (auto *content = qobject_cast<SheetWindow *>(window->widget()))
        content->releaseControls();
    window->removeEventFilter(this);
    window->hide();
    window->deleteLater();
}

void MainFrame::arrange(MenuCommand command) {
    switch (command) {
        case MenuCommand::Cascade:
            m_mdi->cascadeSubWindows();
            break;
        case MenuCommand::Tile:
            m_mdi->tileSubWindows();
            break;
        default:
            // ArrangeIcons: the MDI area keeps minimised sheets in a row by itself.
            break;
    }
}

bool MainFrame::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Close) {
        if (w_sheet_man_universal *sheet = sheetOf(qobject_cast<QMdiSubWindow *>(watched))) {
            event->ignore();
            QMetaObject::invokeMethod(
                this, [this, sheet] { m_session->sheets().close(sheet); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainFrame::closeEvent(QCloseEvent *event) {
    m_session->sheets().closeAll();
    event->accept();
}

bool MainFrame::connectDatabase() {
    for (;;) {
        const std::optional<ConnectionSettings> stored = m_store.connection();
        if (!stored) {
            if (!offerSettings(QStringLiteral("Nenhuma conexão com o banco de dados está "
                                              "configurada.")))
                return false;
            continue;
        }
        ConnectionSettings connection = *stored;
        QString password;
        if (connection.needsPassword()) {
            LoginDialog login(connection, this);
            if (login.exec() != QDialog::Accepted)
                return false;
            if (login.user() != connection.user) {
                connection.user = login.user();
                m_store.setConnection(connection);
                m_store.sync();
            }
            password = login.password();
        }
        const QString failure = connectSqlca(m_session->sqlca(), connection, password);
        if (failure.isEmpty()) {
            statusBar()->showMessage(QStringLiteral("Conectado: %1").arg(connection.describe()));
            return true;
        }
        statusBar()->showMessage(QStringLiteral("Sem conexão com o banco de dados"));
        if (!offerSettings(failure))
            return false;
    }
}

bool MainFrame::offerSettings(const QString &failure) {
    const std::unique_ptr<QMessageBox> box =
        makeMessageBox(QStringLiteral("Banco de dados"),
                       failure + QStringLiteral("\n\nDeseja revisar as configurações de conexão?"),
                       Icon::StopSign, Buttons::YesNo, 1, this);
    box->exec();
    if (pressedButton(*box) != 1)
        return false;
    SettingsDialog dialog(m_store.connection().value_or(ConnectionSettings{}), m_store.host(),
                          this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_store.setConnection(dialog.connection());
    m_store.setHost(dialog.host());
    m_store.sync();
    startSession();
    return true;
}

void MainFrame::editSettings() {
    SettingsDialog dialog(m_store.connection().value_or(ConnectionSettings{}), m_store.host(),
                          this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_store.setConnection(dialog.connection());
    m_store.setHost(dialog.host());
    m_store.sync();
    startSession();
    connectDatabase();
}

void MainFrame::checkDatabase() {
    const QString lost = lostDatabase(m_session->sqlca(), m_session->sheets());
    if (lost.isEmpty())
        return;
    const std::unique_ptr<QMessageBox> box = makeMessageBox(
        QStringLiteral("Banco de dados"), lost + QStringLiteral("\n\nDeseja conectar novamente?"),
        Icon::StopSign, Buttons::YesNo, 1, this);
    box->exec();
    if (pressedButton(*box) == 1)
        connectDatabase();
}

void MainFrame::previewActiveSheet() {
    w_sheet_man_universal *sheet = m_session->sheets().active();
    u_dwi *control =
        sheet && sheet->iu_serv_univ.isValid() ? sheet->iu_serv_univ->mainControl() : nullptr;
    if (!control) {
        QMessageBox::information(this, QStringLiteral("Visualizar impressão"),
                                 QStringLiteral("Abra uma consulta para visualizar a impressão."));
        return;
    }
    std::vector<PageModel> documents;
    try {
        documents = m_session->host().printing().preview(control->model());
    } catch (const RuntimeError &error) {
        QMessageBox::critical(this, QStringLiteral("Visualizar impressão"), error.message());
        return;
    }
    auto *dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Visualizar impressão - %1").arg(sheet->Title()));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PrintPreview(std::move(documents), dialog));
    dialog->resize(1000, 760);
    dialog->show();
}

}  // namespace fv
