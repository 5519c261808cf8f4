#pragma once

#include "platform/result.h"

#include <QList>
#include <QPrinter>
#include <QString>

namespace fv {

// What the CUPS scheduler says of a print queue (a printer's name as Qt gives it; an instance
// "queue/instance" is its queue's).
struct QueueState {
    bool known = false;     // the scheduler answered for the queue
    bool stopped = false;   // held jobs wait until someone starts it again
    bool accepting = true;  // it takes new jobs
    QString message;        // the reason its administrator gave, when any
};
QueueState queueState(const QString &printer);

// Whether the queue can print a job whole now (or the scheduler does not know it); an error says
// why not: stopped, or rejecting jobs, with the reason given.
Result<void> checkQueue(const QString &printer);

// A QPrinter job to a CUPS queue, sent held. QPrinter hands the document to the scheduler only
// when its painter ends, whatever happened before (abort() does not stop it there), and keeps
// no answer; so the job is asked to wait on the queue (job-hold-until), then released once it
// is whole and wanted, or cancelled and purged: a cancelled or failed job prints nothing.
class HeldCupsJob {
  public:
    // Before the painter begins: asks for the hold and notes the jobs already on the queue.
    explicit HeldCupsJob(QPrinter &printer);

    const QString &queue() const { return m_queue; }

    // After the painter ended: lets the job print, and gives its id on the queue. An error says
    // what failed; a job the scheduler refused, or one it took and will not release, prints
    // nothing.
    Result<int> release();
    // After the painter ended: cancels and purges the job, when it reached the queue.
    void cancel();

  private:
    int sentJob() const;  // the job QPrinter handed over; 0 when none is found

    QString m_queue;
    QString m_title;
    QList<int> m_before;  // jobs of ours waiting on the queue before this one
};

}  // namespace fv
