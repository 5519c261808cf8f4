#pragma once

#include "support/qt_application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace fv {

// Answers the modal dialogs that the code under test opens with exec(): each step runs, in
// order, on the next modal widget that comes up (the user's part of the dialog). Progress
// dialogs ask nothing and are passed over.
class ModalAnswers {
  public:
    using Step = std::function<void(QWidget *)>;

    explicit ModalAnswers(QList<Step> steps) : m_steps(std::move(steps)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    // Steps not run: dialogs that never came.
    qsizetype pending() const { return m_steps.size(); }

  private:
    void poll() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_answered || m_steps.isEmpty() ||
            qobject_cast<QProgressDialog *>(modal))
            return;
        m_answered = modal;
        m_steps.takeFirst()(modal);
    }

    QList<Step> m_steps;
    QPointer<QWidget> m_answered;
    QTimer m_timer;
};

namespace test {

// A step for ModalAnswers: the message box's text (and detail) into shown, then its button.
inline ModalAnswers::Step answerBox(int button, QStringList *shown) {
    return [shown, button](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        shown->append(box->informativeText().isEmpty()
                          ? box->text()
                          : box->text() + QStringLiteral(" | ") + box->informativeText());
        box->buttons().at(button - 1)->click();
    };
}

}  // namespace test

}  // namespace fv
