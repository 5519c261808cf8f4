#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;

namespace fv {

// Ajuda > Sobre: the program and its version (the application's), the connection in use as
// ConnectionSettings::describe() tells it (empty: none) and the licence in full.
class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    AboutDialog(const QString &connection, QWidget *parent = nullptr);

    QLabel *versionField() const { return m_version; }
    QLabel *connectionField() const { return m_connection; }
    QPlainTextEdit *licenceText() const { return m_licence; }

  private:
    QLabel *m_version = nullptr;
    QLabel *m_connection = nullptr;
    QPlainTextEdit *m_licence = nullptr;
};

}  // namespace fv
