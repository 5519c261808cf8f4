#pragma once

#include <QAction>
#include <QMenuBar>
#include <QString>
#include <QStringList>

namespace fv::test {

inline const QString kPrintReport = QStringLiteral("m_funcoes1.m_imprimerelatrio");

// The titles of the entries a menu bar shows, in order.
inline QStringList shownTitles(const QMenuBar &bar) {
    QStringList titles;
    for (QAction *a : bar.actions()) {
        if (a->isVisible())
            titles.append(a->text());
    }
    return titles;
}

}  // namespace fv::test
