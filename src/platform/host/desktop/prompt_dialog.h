#pragma once

#include <QDialog>
#include <QString>
#include <QValidator>

class QLineEdit;

namespace fv {

// Lets through only what a string edit mask accepts ("########": up to eight digits).
class EditMaskValidator : public QValidator {
    Q_OBJECT
  public:
    explicit EditMaskValidator(QString mask, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;

  private:
    QString m_mask;
};

// The one-value prompt f_arg_valor: the title as caption and question, a line edit limited by
// the edit mask and holding the initial text, OK and Cancelar.
class PromptDialog : public QDialog {
    Q_OBJECT
  public:
    PromptDialog(const QString &title, const QString &editMask, const QString &initialText,
                 QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    // The text entered (possibly empty) after OK; a null QString after Cancelar.
    QString answer() const;

  private:
    QLineEdit *m_edit = nullptr;
};

}  // namespace fv
