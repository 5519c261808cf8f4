#pragma once

#include <QList>
#include <QString>

namespace fv::demo_vocabulary {

// Fixed lists from which the demo generator draws its rows.

struct Unit {
    const char *code;
    const char *acronym;
    const char *name;
};
struct Coded {
    int code;
    const char *text;
};
struct State {
    int code;
    const char *acronym;
    const char *name;
};
struct Municipality {
    int code;
    int state;
    const char *name;
};
struct Position {
    int code;
    const char *name;
    const char *area;
    const char *speciality;
};

const QList<Unit> &units();
const QList<Coded> &responsibilityTypes();
const QList<State> &states();
const QList<Municipality> &municipalities();
const QList<Position> &positions();
const QList<Coded> &commissionedPositions();

const QList<const char *> &femaleNames();
const QList<const char *> &maleNames();
const QList<const char *> &surnames();
const QList<const char *> &streets();
const QList<const char *> &districts();
const QList<const char *> &subUnits();
// What a dispatch moving an accountability process says, and the units such a process passes
// through after the unit that rendered the accounts.
const QList<const char *> &dispatches();
const QList<const char *> &processRoute();

}  // namespace fv::demo_vocabulary
