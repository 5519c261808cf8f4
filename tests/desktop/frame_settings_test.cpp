/*
 * Checks how the frame starts from settings files in different states: a value it does not
 * recognise, a file it cannot read, and a site-wide file beside the user's. Each test writes the
 * file byte for byte before it makes a SettingsStore on it, then runs connectDatabase() with the
 * dialogs answered in the order they should appear. Afterwards the file is compared with its
 * original bytes or read again through a fresh store. The rule the first two groups share is that
 * the user's file stays untouched until the settings dialog is confirmed.
 */
#include "desktop/frame_fixture.h"
#include "platform/host/desktop/demo_connection.h"
#include "platform/host/desktop/login_dialog.h"
#include "platform/host/desktop/settings_dialog.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace fv {
namespace {

using test::answerBox;
using test::FrameTest;

// Writes a settings file as a user or an administrator left it, byte for byte.
void writeBytes(const QString &path, const QByteArray &bytes) {
    // Opening for writing empties an existing file, so the bytes given are all it holds. The file
    // is closed, and so written out, when the object goes out of scope.
    QFile ini(path);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ASSERT_EQ(ini.write(bytes), bytes.size());
}

// A settings file's bytes as they are now.
QByteArray bytesOf(const QString &path) {
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    QFile ini(path);
    EXPECT_TRUE(ini.open(QIODevice::ReadOnly));
    return ini.readAll();
}

// The whole text is compared, so the message must name the value, the setting and the accepted
// values exactly like this.
const QString kNotUnderstood = QStringLiteral(
    "O valor \"postgres\" da configuração \"backend\" não é reconhecido. Valores "
    "aceitos: \"sqlite\", \"postgresql\", \"odbc\".");

// The frame at start over a settings file whose backend it does not understand, the user's
// server, database and user beside it.
class SettingsNotUnderstoodTest : public FrameTest {
  protected:
    void SetUp() override {
        // The base class goes first, then the file is written, before any test body opens a store
        // on it.
        FrameTest::SetUp();
        writeBytes(file, kBytes);
    }

    QByteArray bytesNow() const { return bytesOf(file); }

    // The settings dialog as it comes: the values of the file, no type chosen, the problem told.
    ModalAnswers::Step dialogShowsTheFile(const std::function<void(SettingsDialog &)> &then) {
        // Makes a step that checks the dialog's first state and then hands it to the caller's own
        // part. It copies that part and keeps a pointer to the test, so it may run only while the
        // test object exists.
        return [this, then](QWidget *w) {
            auto *dialog = qobject_cast<SettingsDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            // An index of -1 means that nothing is selected: the dialog must not replace the
            // unknown type with one of its own choosing.
            EXPECT_EQ(dialog->backendBox()->currentIndex(), -1);
            EXPECT_TRUE(dialog->hostEdit()->isVisibleTo(dialog));
            EXPECT_EQ(dialog->hostEdit()->text(), QStringLiteral("db.auditoria"));
            EXPECT_EQ(dialog->portBox()->value(), 6543);
            EXPECT_EQ(dialog->databaseEdit()->text(), QStringLiteral("ferrovane"));
            EXPECT_EQ(dialog->userEdit()->text(), QStringLiteral("leitor"));
            EXPECT_EQ(dialog->problemLabel()->text(), kNotUnderstood);
            // Showing the dialog has not yet written anything.
            EXPECT_EQ(bytesNow(), kBytes);
            then(*dialog);
        };
    }

    // The backend is the one value in it that is not accepted. The others are valid, which lets
    // the tests see that they survive.
    static inline const QByteArray kBytes =
        "[connection]\nbackend=postgres\nhost=db.auditoria\nport=6543\ndatabase=ferrovane\n"
        "user=leitor\n";
    // Can be initialised here because the base class, with its folder, is built before the members
    // of this one.
    const QString file = dir.filePath(QStringLiteral("pessoa.ini"));
};

TEST_F(SettingsNotUnderstoodTest, NamesTheSettingAndKeepsTheFileUntilConfirmed) {
    SettingsStore settings(file);
    const std::unique_ptr<MainFrame> frame = makeFrame(settings);
    QStringList shown;
    bool loginAsked = false;
    {
        // The dialogs must come in this order: the question, the settings, the login. One that was
        // left out would leave a step pending.
        ModalAnswers answers(
            {answerBox(1, &shown),  // Sim: review the settings
             dialogShowsTheFile([](SettingsDialog &dialog) {
                 dialog.accept();  // refused: no type chosen
                 // accept() was called, yet the dialog has not finished: its result is still the
                 // initial Rejected, so it stays open for the second attempt below.
                 EXPECT_EQ(dialog.result(), QDialog::Rejected);
                 EXPECT_EQ(dialog.problemLabel()->text(),
                           QStringLiteral("Escolha o tipo de banco de dados."));
                 // The entry is looked up by its enum value and not by its position or text, so
                 // reordering the box does not disturb the test.
                 dialog.backendBox()->setCurrentIndex(dialog.backendBox()->findData(
                     static_cast<int>(ConnectionSettings::Backend::PostgreSQL)));
                 dialog.accept();
             }),
             [&](QWidget *w) {
                 auto *login = qobject_cast<LoginDialog *>(w);
                 ASSERT_NE(login, nullptr);
                 loginAsked = true;
                 // Giving up the login is why connectDatabase() returns false below, although the
                 // settings themselves were confirmed.
                 login->reject();
             }});
        EXPECT_FALSE(frame->connectDatabase());
        EXPECT_EQ(answers.pending(), 0);
    }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], kNotUnderstood +
                            QStringLiteral("\n\nDeseja revisar as configurações de "
                                           "conexão? | Arquivo de configurações: ") +
                            file);
    EXPECT_TRUE(loginAsked);

    // A second store on the same file shows what was really saved. The type has changed and the
    // other four values are those of the original file, even though no connection was made.
    const std::optional<ConnectionSettings> stored = SettingsStore(file).connection();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->backend, ConnectionSettings::Backend::PostgreSQL);
    EXPECT_EQ(stored->host, QStringLiteral("db.auditoria"));
    EXPECT_EQ(stored->port, 6543);
    EXPECT_EQ(stored->database, QStringLiteral("ferrovane"));
    EXPECT_EQ(stored->user, QStringLiteral("leitor"));
}

TEST_F(SettingsNotUnderstoodTest, GivingUpLeavesTheFileAsItWas) {
    SettingsStore settings(file);
    const std::unique_ptr<MainFrame> frame = makeFrame(settings);
    QStringList shown;
    {
        // Refusing the question must end the attempt, with no settings dialog after it.
        ModalAnswers answers({answerBox(2, &shown)});  // Não
        EXPECT_FALSE(frame->connectDatabase());
        EXPECT_EQ(answers.pending(), 0);
    }
    {
        // The second attempt goes one dialog further and cancels there. The question comes again
        // with the same problem, since the first refusal changed nothing.
        ModalAnswers answers({answerBox(1, &shown),
                              dialogShowsTheFile([](SettingsDialog &dialog) { dialog.reject(); })});
        EXPECT_FALSE(frame->connectDatabase());
        EXPECT_EQ(answers.pending(), 0);
    }
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(kNotUnderstood)) << shown[1].toStdString();
    EXPECT_FALSE(frame->session().sqlca().isConnected());
    // Synchronising first brings out any change the store might still be holding back, so the
    // comparison of bytes also covers that.
    EXPECT_TRUE(settings.sync());
    EXPECT_EQ(bytesNow(), kBytes);
}

// The frame at start over a settings file it cannot read: the user's connection saved as UTF-16.
class SettingsUnreadableTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        const QString text = QStringLiteral(
            "[connection]\r\nbackend=postgresql\r\nhost=db.auditoria\r\nuser=leitor\r\n");
        // The bytes FF FE are the mark of little-endian UTF-16. Each code unit takes two bytes,
        // hence the size times 2: a text of 10 units adds 20 bytes to the 2 of the mark.
        bytes = QByteArray("\xff\xfe") +
                QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        writeBytes(file, bytes);
    }

    QByteArray bytesNow() const { return bytesOf(file); }

    const QString file = dir.filePath(QStringLiteral("utf16.ini"));
    // Built from the file's path, so it has to stay declared after it.
    const QString problem = QStringLiteral(
                                "O arquivo de configurações \"%1\" não pôde ser lido: não é um "
                                "texto INI em UTF-8. Ele foi mantido como está; as configurações "
                                "confirmadas a seguir o substituirão por inteiro.")
                                .arg(file);
    QByteArray bytes;
};

TEST_F(SettingsUnreadableTest, IsToldAndLeftAsItWasWhenTheUserGivesUp) {
    {
        // The inner block ends the frame and the store before the bytes are compared. Whatever
        // they would write on closing or on destruction has then been written.
        SettingsStore settings(file);
        const std::unique_ptr<MainFrame> frame = makeFrame(settings);
        QStringList shown;
        {
            ModalAnswers answers({answerBox(2, &shown)});  // Não
            EXPECT_FALSE(frame->connectDatabase());
            EXPECT_EQ(answers.pending(), 0);
        }
        ASSERT_EQ(shown.size(), 1);
        // The problem, the question and the file's path together make up the text that answerBox()
        // collects, with " | " before the part about the file.
        EXPECT_EQ(shown[0], problem +
                                QStringLiteral("\n\nDeseja revisar as configurações de "
                                               "conexão? | Arquivo de configurações: ") +
                                file);
        frame->close();  // keeps the frame's layout where it can
    }
    EXPECT_EQ(bytesNow(), bytes);
}

TEST_F(SettingsUnreadableTest, TheSettingsConfirmedReplaceIt) {
    SettingsStore settings(file);
    const std::unique_ptr<MainFrame> frame = makeFrame(settings);
    QStringList shown;
    {
        ModalAnswers answers({answerBox(1, &shown), [this](QWidget *w) {
                                  auto *dialog = qobject_cast<SettingsDialog *>(w);
                                  ASSERT_NE(dialog, nullptr);
                                  EXPECT_EQ(dialog->backendBox()->currentIndex(), -1);
                                  EXPECT_EQ(dialog->problemLabel()->text(), problem);
                                  // Until the dialog is accepted the unreadable file is still
                                  // there, byte for byte.
                                  EXPECT_EQ(bytesNow(), bytes);
                                  dialog->backendBox()->setCurrentIndex(
                                      dialog->backendBox()->findData(
                                          static_cast<int>(ConnectionSettings::Backend::SQLite)));
                                  dialog->fileEdit()->setText(demoDb());
                                  dialog->accept();
                              }});
        // An SQLite file needs no login, so two answers are enough for the connection to succeed.
        EXPECT_TRUE(frame->connectDatabase());
        EXPECT_EQ(answers.pending(), 0);
    }
    EXPECT_TRUE(frame->session().sqlca().isConnected());
    // Writes the settings out, so that the fresh store and the raw bytes below see the same state.
    EXPECT_TRUE(settings.sync());
    const std::optional<ConnectionSettings> stored = SettingsStore(file).connection();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->file, demoDb());
    // QSettings writes unusual characters in INI keys as escapes that begin with "%". Finding none
    // shows that no remains of the UTF-16 text were carried over as keys.
    EXPECT_FALSE(bytesNow().contains('%')) << bytesNow().toStdString();
}

// The frame started on the application's own settings, the user's file and the site file in
// folders of the test's own, as QSettings finds them under XDG_CONFIG_HOME and XDG_CONFIG_DIRS,
// and the demo database's data folder there too.
class SiteSettingsTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        // setPath() affects the QSettings objects made after it, so these calls come before a test
        // makes its SettingsStore. The store inherited from the fixture has a file of its own and
        // is not concerned.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, user.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, site.path());
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
    }
    void TearDown() override {
        // The paths and the variable are shared by the whole process. Left as they were, they
        // would point later tests at folders that have been deleted.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                           QStringLiteral("/etc/xdg"));
        qputenv("XDG_DATA_HOME", savedData);
    }

    void writeSite(const QByteArray &bytes) {
        // The folder and the file both bear the application's name, the layout in which QSettings
        // looks for native settings. Opening a file does not create its folder, so that is made
        // first.
        ASSERT_TRUE(QDir().mkpath(site.filePath(QStringLiteral("Ferrovane"))));
        writeBytes(site.filePath(QStringLiteral("Ferrovane/Ferrovane.conf")), bytes);
    }

    QTemporaryDir user;
    QTemporaryDir site;
    QTemporaryDir data;
    // Read while the test object is being built, which is before SetUp() changes the variable.
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
};

TEST_F(SiteSettingsTest, TurnsTheFirstStartDemoOffAndTheConnectionIsAskedFor) {
    writeSite("[startup]\ndemo=false\n");
    SettingsStore settings;
    // Even with a site file present, the store's own file is the user's: that is where confirmed
    // settings will go.
    ASSERT_TRUE(settings.fileName().startsWith(user.path())) << settings.fileName().toStdString();
    const Result<void> started = useDemoOnFirstStart(settings);
    ASSERT_TRUE(started) << started.error().toString().toStdString();
    // Succeeding is not enough here: with the demo turned off, the call must neither create the
    // database nor store a connection to it.
    EXPECT_FALSE(QFileInfo::exists(demoDatabaseFile()));
    EXPECT_FALSE(settings.storedConnection());

    const std::unique_ptr<MainFrame> frame = makeFrame(settings);
    {
        // The settings dialog comes straight away, without the question box that a faulty file
        // brings first: having no connection yet is not an error.
        ModalAnswers answers({[](QWidget *w) {
            auto *dialog = qobject_cast<SettingsDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->backendBox()->setCurrentIndex(dialog->backendBox()->findData(
                static_cast<int>(ConnectionSettings::Backend::SQLite)));
            dialog->fileEdit()->setText(demoDb());
            dialog->accept();
        }});
        EXPECT_TRUE(frame->connectDatabase());
        EXPECT_EQ(answers.pending(), 0);
    }
    EXPECT_EQ(frame->session().sqlca().settings().file, demoDb());
    // Connecting must not have made the demo database either.
    EXPECT_FALSE(QFileInfo::exists(demoDatabaseFile()));
}

TEST_F(SiteSettingsTest, ItsConnectionIsEveryUsersWithoutTheDemo) {
    // The site file gives both the switch and a connection. The user has no file, so what the
    // store reads can only come from here.
    writeSite("[startup]\ndemo=false\n\n[connection]\nbackend=sqlite\nfile=" + demoDb().toUtf8() +
              "\n");
    SettingsStore settings;
    const Result<void> started = useDemoOnFirstStart(settings);
    ASSERT_TRUE(started) << started.error().toString().toStdString();
    EXPECT_FALSE(QFileInfo::exists(demoDatabaseFile()));
    const std::unique_ptr<MainFrame> frame = makeFrame(settings);
    {
        // An empty list of answers: the connection must succeed without a single dialog.
        ModalAnswers answers({});
        EXPECT_TRUE(frame->connectDatabase());
    }
    EXPECT_EQ(frame->session().sqlca().settings().file, demoDb());
    // The site's connection is used but not copied into a file of the user's, so a later change of
    // the site file would still reach this user.
    EXPECT_FALSE(QFileInfo::exists(user.filePath(QStringLiteral("Ferrovane/Ferrovane.conf"))));
}

TEST_F(SiteSettingsTest, WithoutItTheFirstStartMakesTheDemo) {
    // No site file is written in this test, so the default applies: the demo database is created
    // and its connection stored for the user.
    SettingsStore settings;
    const Result<void> started = useDemoOnFirstStart(settings);
    ASSERT_TRUE(started) << started.error().toString().toStdString();
    EXPECT_TRUE(QFileInfo::exists(demoDatabaseFile()));
    const std::optional<ConnectionSettings> stored = settings.connection();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(isDemoConnection(*stored));
}

}  // namespace
}  // namespace fv
