#pragma once

#include "support/qt_application.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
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

}  // namespace fv
