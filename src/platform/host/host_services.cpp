/*
 * Turns the message box enums into text: Portuguese captions for the buttons the user sees, and
 * the enumerators' own names for icons and button sets. The caption lists are the single source
 * for how many buttons a set has, so the count follows any change to them.
 */
#include "platform/host/host_services.h"

namespace fv {

// The position in the list matters, because MessageBox answers with a 1-based button number: for
// YesNoCancel, 1 is "Sim", 2 is "Não" and 3 is "Cancelar".
QStringList buttonCaptions(Buttons buttons) {
    switch (buttons) {
        case Buttons::OK:
            return {QStringLiteral("OK")};
        case Buttons::OKCancel:
            return {QStringLiteral("OK"), QStringLiteral("Cancelar")};
        case Buttons::YesNo:
            return {QStringLiteral("Sim"), QStringLiteral("Não")};
        case Buttons::YesNoCancel:
            return {QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("Cancelar")};
        case Buttons::RetryCancel:
            return {QStringLiteral("Repetir"), QStringLiteral("Cancelar")};
        case Buttons::AbortRetryIgnore:
            return {QStringLiteral("Anular"), QStringLiteral("Repetir"), QStringLiteral("Ignorar")};
    }
    // Reached just for a value outside the enum; buttonCount then gives 0.
    return {};
}

int buttonCount(Buttons buttons) {
    return static_cast<int>(buttonCaptions(buttons).size());
}

QString toString(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return QStringLiteral("Information");
        case Icon::StopSign:
            return QStringLiteral("StopSign");
        case Icon::Exclamation:
            return QStringLiteral("Exclamation");
        case Icon::Question:
            return QStringLiteral("Question");
        case Icon::None:
            return QStringLiteral("None");
    }
    return {};
}

// These names stay untranslated, unlike the captions: YesNo gives "YesNo" here but "Sim" and "Não"
// there.
QString toString(Buttons buttons) {
    switch (buttons) {
        case Buttons::OK:
            return QStringLiteral("OK");
        case Buttons::OKCancel:
            return QStringLiteral("OKCancel");
        case Buttons::YesNo:
            return QStringLiteral("YesNo");
        case Buttons::YesNoCancel:
            return QStringLiteral("YesNoCancel");
        case Buttons::RetryCancel:
            return QStringLiteral("RetryCancel");
        case Buttons::AbortRetryIgnore:
            return QStringLiteral("AbortRetryIgnore");
    }
    return {};
}

}  // namespace fv
