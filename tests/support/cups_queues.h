#pragma once

// The cups-pdf queues of tools/test-cups.sh, named by the FERROVANE_TEST_CUPS_* variables, and
// what the scheduler and cups-pdf made of the jobs sent to them.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QThread>

#include <cups/cups.h>

#include <optional>

namespace fv::test {

struct CupsQueues {
    QString printing, stopped, rejecting;
    QString out;  // where cups-pdf writes the jobs of the three

    QStringList printedFiles() const {
        return QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }
    QStringList printedFiles(const QString &title) const { return printedFiles().filter(title); }

    // The file cups-pdf wrote for the job titled title, not among before, once written whole;
    // empty when none came within a minute.
    inline QString waitForPdf(const QStringList &before, const QString &title) const;
};

inline std::optional<CupsQueues> cupsQueues() {
    const CupsQueues queues{qEnvironmentVariable("FERROVANE_TEST_CUPS_QUEUE"),
                            qEnvironmentVariable("FERROVANE_TEST_CUPS_STOPPED_QUEUE"),
                            qEnvironmentVariable("FERROVANE_TEST_CUPS_REJECTING_QUEUE"),
                            qEnvironmentVariable("FERROVANE_TEST_CUPS_OUT")};
    if (queues.printing.isEmpty() || queues.stopped.isEmpty() || queues.rejecting.isEmpty() ||
        queues.out.isEmpty())
        return std::nullopt;
    return queues;
}

// The jobs titled title the scheduler keeps for a queue, of every state. Tests that run at the
// same time print under titles of their own.
inline int jobsTitled(const QString &queue, const QString &title) {
    cups_job_t *jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    int titled = 0;
    for (int i = 0; i < count; ++i)
        titled += QString::fromUtf8(jobs[i].title) == title ? 1 : 0;
    cupsFreeJobs(count, jobs);
    return titled;
}

// The title of a queue's job; empty when the scheduler keeps no such job.
inline QString jobTitle(const QString &queue, int id) {
    cups_job_t *jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    QString title;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id == id)
            title = QString::fromUtf8(jobs[i].title);
    }
    cupsFreeJobs(count, jobs);
    return title;
}

// A PDF written to its end: ghostscript, which cups-pdf runs, writes the trailer last.
inline bool wholePdf(const QString &file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() < 1024)
        return false;
    in.seek(in.size() - 1024);
    return in.read(1024).contains("%%EOF");
}

inline int pdfPages(const QString &file) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {file});
    process.waitForFinished(30000);
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString CupsQueues::waitForPdf(const QStringList &before, const QString &title) const {
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        for (const QString &name : printedFiles(title)) {
            const QString file = QDir(out).filePath(name);
            if (!before.contains(name) && wholePdf(file))
                return file;
        }
        QThread::msleep(100);
    }
    return QString();
}

}  // namespace fv::test
