/*
 * Checks the message box, prompt, login and settings dialogs directly, without a host. Most of the
 * dialogs are built, filled and accepted or rejected by plain calls, with no modal loop; the
 * pressed-button test does run exec and queues its answers first. Tables of cases cover the
 * default button and the edit mask. The last tests look at what assistive technology is told:
 * input names, and the description on a field whose value is refused.
 */
#include "desktop/qt_application.h"
#include "platform/host/desktop/dialog_buttons.h"
#include "platform/host/desktop/login_dialog.h"
#include "platform/host/desktop/message_box.h"
#include "platform/host/desktop/prompt_dialog.h"
#include "platform/host/desktop/settings_dialog.h"
#include "support/accessible_tree.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace fv {
namespace {

struct BoxCase {
    Buttons buttons;
    // The number asked for, which may lie outside the set.
    int defaultButton;
    int expectedDefault;  // the button that is default, 1-based
};

void PrintTo(const BoxCase &c, std::ostream *os) {
    *os << toString(c.buttons).toStdString() << " default " << c.defaultButton;
}

class MessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxTest, ButtonsInOrderWithDefaultAndEscape) {
    // The box is inspected without being shown, since its buttons, default and escape button are
    // settled when it is made.
    const BoxCase &c = GetParam();
    const std::unique_ptr<QMessageBox> box =
        makeMessageBox(QStringLiteral("Atenção"), QStringLiteral("Texto"), Icon::Question,
                       c.buttons, c.defaultButton, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Atenção"));
    EXPECT_EQ(box->text(), QStringLiteral("Texto"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    const QList<QAbstractButton *> buttons = box->buttons();
    QStringList captions;
    for (QAbstractButton *b : buttons)
        captions.append(b->text());
    // Compares the whole list, so a change of order fails as well as a changed caption.
    EXPECT_EQ(captions, buttonCaptions(c.buttons));
    // Button numbers count from 1 and the list from 0.
    EXPECT_EQ(box->defaultButton(), buttons.at(c.expectedDefault - 1));
    // Escape stands for the last button of the set; with a lone OK that is the same button as the
    // default.
    EXPECT_EQ(box->escapeButton(), buttons.last());
}

// A number outside the set falls back to the first button: 7 of three gives 1, and so does 0.
INSTANTIATE_TEST_SUITE_P(Sets, MessageBoxTest,
                         ::testing::Values(BoxCase{Buttons::OK, 1, 1},
                                           BoxCase{Buttons::OKCancel, 2, 2},
                                           BoxCase{Buttons::YesNo, 1, 1},
                                           BoxCase{Buttons::YesNoCancel, 3, 3},
                                           BoxCase{Buttons::YesNoCancel, 7, 1},
                                           BoxCase{Buttons::AbortRetryIgnore, 0, 1}));

// The plain tests with this name form a suite of their own, because the parameterised one is
// registered with the prefix "Sets/".
TEST(MessageBoxTest, TheBoxIsWideEnoughForItsTitleAndShowsTheDetail) {
    const QString title = QStringLiteral("Consulta de Inativos com Responsabilidade");
    const std::unique_ptr<QMessageBox> box =
        makeMessageBox(title, QStringLiteral("Nenhum registro foi encontrado"), Icon::Information,
                       Buttons::OK, 1, nullptr, QStringLiteral("00003001 - RAFAEL"));
    box->show();
    // The title is longer than the message, so it decides the width here. The extra 100 pixels
    // leave room in the title bar beside the text.
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(title) + 100);
    EXPECT_EQ(box->informativeText(), QStringLiteral("00003001 - RAFAEL"));
}

TEST(MessageBoxTest, AFailureSplitsIntoItsSentenceAndTheDriversWords) {
    // The split is at the first line break. Later breaks and the tab belong to the driver's words
    // and stay in the detail as they came.
    const FailureText told = splitFailure(QStringLiteral(
        "Não foi possível conectar ao banco de dados (PostgreSQL db:5432/f).\ncould not connect "
        "to server: Connection refused\n\tIs the server running?"));
    EXPECT_EQ(
        told.sentence,
        QStringLiteral("Não foi possível conectar ao banco de dados (PostgreSQL db:5432/f)."));
    EXPECT_EQ(told.detail, QStringLiteral("could not connect to server: Connection "
                                          "refused\n\tIs the server running?"));
    // With no line break the whole text is the sentence and the detail is empty.
    EXPECT_EQ(splitFailure(QStringLiteral("Uma frase.")).detail, QString());
}

TEST(MessageBoxTest, PressedButtonIsNumberedFromOne) {
    const std::unique_ptr<QMessageBox> box = makeMessageBox(
        QStringLiteral("t"), QStringLiteral("x"), Icon::None, Buttons::YesNoCancel, 1, nullptr);
    ModalAnswers answers({[](QWidget *w) {
        auto *shown = qobject_cast<QMessageBox *>(w);
        // Index 1 is the second button, which pressedButton reports as 2.
        shown->buttons().at(1)->click();
    }});
    box->exec();
    EXPECT_EQ(pressedButton(*box), 2);
    EXPECT_EQ(answers.pending(), 0);

    // The same box runs again, so the result has to follow the new press: Escape gives the third
    // button, Cancel, and not the earlier 2.
    ModalAnswers escape({[](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); }});
    box->exec();
    EXPECT_EQ(pressedButton(*box), 3);
}

struct MaskCase {
    const char *mask;
    const char *text;
    bool accepted;
};

void PrintTo(const MaskCase &c, std::ostream *os) {
    *os << '"' << c.mask << "\" \"" << c.text << '"';
}

class EditMaskValidatorTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(EditMaskValidatorTest, LetsThroughWhatTheMaskAccepts) {
    EditMaskValidator validator(QString::fromUtf8(GetParam().mask));
    QString text = QString::fromUtf8(GetParam().text);
    // validate takes the cursor position by reference, so it needs a variable even though the
    // result is not looked at.
    int pos = 0;
    // An Intermediate state counts as refused here, just as Invalid does.
    EXPECT_EQ(validator.validate(text, pos) == QValidator::Acceptable, GetParam().accepted);
}

// Eight places take up to eight digits: an empty text and "1234" pass, while nine digits or a
// letter do not. An empty mask sets no limit.
INSTANTIATE_TEST_SUITE_P(Masks, EditMaskValidatorTest,
                         ::testing::Values(MaskCase{"########", "", true},
                                           MaskCase{"########", "1234", true},
                                           MaskCase{"########", "12345678", true},
                                           MaskCase{"########", "123456789", false},
                                           MaskCase{"########", "12a4", false},
                                           MaskCase{"", "anything", true}));

TEST(PromptDialogTest, TypedTextThroughTheMaskOrNullOnCancel) {
    PromptDialog dialog(QStringLiteral("Informe a matrícula"), QStringLiteral("########"),
                        QStringLiteral("12"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Informe a matrícula"));
    EXPECT_EQ(dialog.edit()->text(), QStringLiteral("12"));
    // The keys go in after the initial "12", and the mask drops the x, giving "1234".
    QTest::keyClicks(dialog.edit(), QStringLiteral("3x4"));
    EXPECT_EQ(dialog.edit()->text(), QStringLiteral("1234"));
    dialog.accept();
    EXPECT_EQ(dialog.answer(), QStringLiteral("1234"));
    // Rejecting after an accept turns the answer to null although the text is still in the field,
    // so the answer follows how the dialog was last closed.
    dialog.reject();
    EXPECT_TRUE(dialog.answer().isNull());
}

TEST(PromptDialogTest, IsWideEnoughForItsTitle) {
    const QString title =
        QStringLiteral("Consulta de Responsabilidade por Responsável - Matrícula");
    PromptDialog dialog(title, QStringLiteral("########"), QString());
    dialog.show();
    EXPECT_GE(dialog.width(), dialog.fontMetrics().horizontalAdvance(title) + 100);
}

TEST(PromptDialogTest, EmptyAnswerIsNotACancel) {
    PromptDialog dialog(QStringLiteral("Matrícula"), QStringLiteral("########"),
                        QStringLiteral("abc"));
    // The refused "abc" is dropped whole and does not stop the dialog from opening.
    EXPECT_TRUE(dialog.edit()->text().isEmpty());  // an initial text the mask refuses
    dialog.accept();
    // Null means cancelled and empty means confirmed without text; callers can tell the two apart
    // only while this holds.
    EXPECT_FALSE(dialog.answer().isNull());
    EXPECT_TRUE(dialog.answer().isEmpty());
}

TEST(LoginDialogTest, PrefillsTheUserAndHidesThePassword) {
    ConnectionSettings connection;
    connection.backend = ConnectionSettings::Backend::PostgreSQL;
    connection.user = QStringLiteral("leitor");
    LoginDialog dialog(connection);
    EXPECT_EQ(dialog.userEdit()->text(), QStringLiteral("leitor"));
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    // Typed as a user would, to show that hiding the characters does not change what password()
    // gives back.
    QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("segredo"));
    EXPECT_EQ(dialog.password(), QStringLiteral("segredo"));
    EXPECT_EQ(dialog.user(), QStringLiteral("leitor"));
}

TEST(LoginDialogTest, IsWideEnoughForItsTitle) {
    ConnectionSettings connection;
    connection.backend = ConnectionSettings::Backend::PostgreSQL;
    connection.host = QStringLiteral("h");  // a form narrower than the title
    LoginDialog dialog(connection);
    dialog.show();
    // The needed width comes from titleRoom and is measured on the dialog itself.
    EXPECT_GE(dialog.width(), titleRoom(dialog));
}

TEST(DialogNamesTest, EveryInputOfTheSettingsLoginAndPromptIsNamedAfterItsLabel) {
    ConnectionSettings connection;
    connection.backend = ConnectionSettings::Backend::PostgreSQL;
    SettingsDialog settings(connection, HostSettings{});
    LoginDialog login(connection);
    PromptDialog prompt(QStringLiteral("Informe a matrícula"), QStringLiteral("########"),
                        QString());
    // The list type is spelled out because the three pointers have different types, from which a
    // bare brace list could not be deduced.
    for (QDialog *dialog : std::initializer_list<QDialog *>{&settings, &login, &prompt}) {
        dialog->show();
        // Comparing with an empty list makes a failure print the inputs at fault, and the streamed
        // title tells which dialog they are in.
        EXPECT_EQ(test::unnamedInputs(*dialog), QStringList())
            << dialog->windowTitle().toStdString();
        EXPECT_EQ(test::unlabelledBoxes(*dialog), QStringList())
            << dialog->windowTitle().toStdString();
    }
    EXPECT_EQ(test::accessibleName(settings.hostEdit()), QStringLiteral("Servidor"));
    EXPECT_EQ(test::accessibleName(settings.cepEdit()), QStringLiteral("CEP"));
    EXPECT_EQ(test::accessibleName(login.passwordEdit()), QStringLiteral("Senha"));
    // The prompt has no fixed label of its own: its field is named after the text passed in.
    EXPECT_EQ(test::accessibleName(prompt.findChild<QLineEdit *>()),
              QStringLiteral("Informe a matrícula"));
}

TEST(DialogNamesTest, TheSettingsTellARefusalOnTheFieldItRefuses) {
    ConnectionSettings connection;
    connection.backend = ConnectionSettings::Backend::PostgreSQL;
    // Host and user are filled in, which leaves the database name as the value to be refused.
    connection.host = QStringLiteral("db.interno");
    connection.user = QStringLiteral("leitor");
    SettingsDialog dialog(connection, HostSettings{});
    dialog.accept();
    // accept checks the values first, and a refusal leaves the dialog without an accepted result.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    const QString refusal = QStringLiteral("Informe o nome do banco de dados.");
    EXPECT_EQ(dialog.problemLabel()->text(), refusal);
    // The same sentence is on the label for the eye and on the field for a screen reader.
    EXPECT_EQ(dialog.databaseEdit()->accessibleDescription(), refusal);
    // focusWidget gives the child last asked to take focus, so this works although the dialog was
    // not shown.
    EXPECT_EQ(dialog.focusWidget(), dialog.databaseEdit());

    dialog.databaseEdit()->setText(QStringLiteral("ferrovane"));
    // Four digits are too short for this field, so the second accept is refused for a new reason.
    dialog.cepEdit()->setText(QStringLiteral("2055"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The description from the first refusal has to go, or the corrected field would still be
    // announced as faulty.
    EXPECT_TRUE(dialog.databaseEdit()->accessibleDescription().isEmpty());
    // Compared with the label and not with fixed words, so the wording can change without breaking
    // the test.
    EXPECT_EQ(dialog.cepEdit()->accessibleDescription(), dialog.problemLabel()->text());
    EXPECT_EQ(dialog.focusWidget(), dialog.cepEdit());
}

}  // namespace
}  // namespace fv
