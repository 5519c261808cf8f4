#include "platform/host/desktop/connect_progress.h"
#include "db/db_test_support.h"
#include "desktop/qt_application.h"
#include "platform/host/desktop/login_dialog.h"
#include "platform/host/desktop/main_frame.h"
#include "platform/host/desktop/settings_store.h"
#include "platform/host/desktop/status_panel.h"
#include "support/listening_socket.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace fv {
namespace {

// Presses "Cancelar" on the first progress dialog that shows under root, noting what it said.
class CancelWhenShown {
  public:
    explicit CancelWhenShown(QWidget *root) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, root] {
            for (QProgressDialog *dialog : root->findChildren<QProgressDialog *>()) {
                if (!dialog->isVisible())
                    continue;
                m_label = dialog->labelText();
                m_modality = dialog->windowModality();
                for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                    if (button->text() == QLatin1String("Cancelar")) {
                        m_timer.stop();
                        button->click();
                    }
                }
            }
        });
        m_timer.start();
    }
    bool pressed() const { return !m_timer.isActive(); }
    const QString &label() const { return m_label; }
    Qt::WindowModality modality() const { return m_modality; }

  private:
    QTimer m_timer;
    QString m_label;
    Qt::WindowModality m_modality = Qt::NonModal;
};

ConnectionSettings silentServer(const test::ListeningSocket &socket) {
    ConnectionSettings c;
    c.backend = ConnectionSettings::Backend::PostgreSQL;
    c.host = QStringLiteral("127.0.0.1");
    c.port = socket.port();
    c.database = QStringLiteral("ferrovane");
    c.user = QStringLiteral("leitor");
    c.connectTimeout = 2;
    return c;
}

class ConnectProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            GTEST_SKIP() << "the PostgreSQL driver is not installed";
        ASSERT_NE(silent.port(), 0);
        window.show();
    }

    const test::ListeningSocket silent;  // lets clients in, never answers
    QWidget window;
    Transaction sqlca;
};

// The user stops waiting before the server's timeout: the answer comes while the first
// connection still waits off the user-interface thread, so the interface was alive.
TEST_F(ConnectProgressTest, ASilentServerCanBeGivenUpWhileItIsAwaited) {
    const CancelWhenShown user(&window);
    EXPECT_FALSE(
        connectWithProgress(sqlca, silentServer(silent), QStringLiteral("s3gredo"), &window));
    EXPECT_TRUE(user.pressed());
    EXPECT_EQ(user.label(), QStringLiteral("Conectando ao banco de dados..."));
    EXPECT_EQ(user.modality(), Qt::WindowModal);
    EXPECT_FALSE(sqlca.isConnected());
}

TEST_F(ConnectProgressTest, AFailureIsToldWithoutThePassword) {
    ConnectionSettings refused = silentServer(silent);
    refused.port = 1;  // nothing listens there
    const QString password = QStringLiteral("Senha-Secreta-9731");
    const std::optional<Result<void>> connected =
        connectWithProgress(sqlca, refused, password, &window);
    ASSERT_TRUE(connected);
    ASSERT_FALSE(*connected);
    const QString failure = connected->error().toString();
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Não foi possível conectar")))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("127.0.0.1:1")));
    EXPECT_FALSE(failure.contains(password));
    EXPECT_FALSE(sqlca.isConnected());
}

// Once the server has answered, sqlca holds a connection of this thread, which it can use.
TEST_F(ConnectProgressTest, ConnectsSqlcaOnTheUserInterfaceThread) {
    FV_REQUIRE_PG(server);
    const ConnectionSettings settings = test::demoSettings(test::Backend::PostgreSQL, &server);
    const std::optional<Result<void>> connected =
        connectWithProgress(sqlca, settings, server.password, &window);
    ASSERT_TRUE(connected);
    EXPECT_TRUE(*connected) << (*connected).error().toString().toStdString();
    ASSERT_TRUE(sqlca.isConnected());
    const Result<void> ran = sqlca.execRaw(QStringLiteral("SELECT 1"));
    EXPECT_TRUE(ran) << ran.error().toString().toStdString();
}

// At start the frame asks the login, then waits for the server with the progress dialog: the
// user gives up and the frame runs on, unconnected, without an error to tell.
TEST_F(ConnectProgressTest, TheFrameGivesUpASilentServerWhenTheUserCancels) {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("ferrovane.ini")));
    store.setConnection(silentServer(silent));
    const ViewRegistry views;
    MainFrame frame(views, store, ResponseDialogRegistry{}, DesktopScreens{});
    frame.show();
    ModalAnswers login({[](QWidget *w) {
        auto *dialog = qobject_cast<LoginDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->passwordEdit()->setText(QStringLiteral("s3gredo"));
        dialog->accept();
    }});
    const CancelWhenShown user(&frame);
    EXPECT_FALSE(frame.connectDatabase());
    EXPECT_EQ(login.pending(), 0);
    EXPECT_TRUE(user.pressed());
    EXPECT_FALSE(frame.session().sqlca().isConnected());
}

// A new server that refuses, and the user does not review the settings: the file connected
// before stays in use, and the status bar says so.
TEST_F(ConnectProgressTest, AFailedReconnectShowsTheConnectionThatStaysInUse) {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("ferrovane.ini")));
    ConnectionSettings file;
    file.file = dir.filePath(QStringLiteral("velho.sqlite"));
    ASSERT_TRUE(QFile(file.file).open(QIODevice::WriteOnly));  // an empty database
    store.setConnection(file);
    const ViewRegistry views;
    MainFrame frame(views, store, ResponseDialogRegistry{}, DesktopScreens{});
    frame.show();
    ASSERT_TRUE(frame.connectDatabase());
    const QString connected = QStringLiteral("Conectado: %1").arg(file.describe());
    EXPECT_EQ(frame.statusPanel()->connectionField()->text(), connected);

    ConnectionSettings refused = silentServer(silent);
    refused.port = 1;  // nothing listens there
    store.setConnection(refused);
    QStringList told;
    ModalAnswers user({[](QWidget *w) {
                           auto *dialog = qobject_cast<LoginDialog *>(w);
                           ASSERT_NE(dialog, nullptr);
                           dialog->passwordEdit()->setText(QStringLiteral("s3gredo"));
                           dialog->accept();
                       },
                       test::answerBox(2, &told)});
    EXPECT_FALSE(frame.connectDatabase());
    EXPECT_EQ(user.pending(), 0);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("Não foi possível conectar")))
        << told[0].toStdString();
    ASSERT_TRUE(frame.session().sqlca().isConnected());
    EXPECT_EQ(frame.session().sqlca().settings().file, file.file);
    EXPECT_EQ(frame.statusPanel()->connectionField()->text(), connected);
}

}  // namespace
}  // namespace fv
