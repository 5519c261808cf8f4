#pragma once

class QString;
class QWidget;

namespace fv {

// Names the inputs of a dialog after their labels, for assistive technology: a label with a buddy
// hands it on to the buddy's first input that takes the focus (the buddy itself when it does),
// and every input under the buddy without a name or a text of its own takes the label's text,
// without its mnemonic and its final colon. Call it once the dialog is built.
void nameFieldsByLabels(QWidget &dialog);

// A refusal told against the field it refuses: the field keeps it as its accessible description.
// When the refusal shows in a label (shownIn) rather than in a message box, which announces
// itself, the label announces it as an alert.
void describeRefusal(QWidget &field, const QString &refusal, QWidget *shownIn = nullptr);

}  // namespace fv
