/*
 * Talks to the local CUPS scheduler about a print queue and takes one QPrinter job through it
 * held. checkQueue() turns the answer of queueState() into a go-ahead or an error for the user.
 * HeldCupsJob is built before painting, which adds the hold and lists the jobs already waiting;
 * after painting, release() or cancel() finds the new job through sentJob() by comparing the queue
 * with that list. CUPS keeps the result of the last request in one place, so the order of calls
 * matters wherever that result is read.
 */
#include "platform/dataview/render/cups_queue.h"

#include <QPrintEngine>
#include <QStringList>

#include <cups/cups.h>

#include <iterator>
#include <memory>

namespace fv {

namespace {

// Qt's print engine property for the CUPS options of a job, a list of names and values; the
// print dialog fills it with the options the user chose.
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// "laser/duplex" gives "laser"; a name without a slash comes back whole.
QString queueOf(const QString &printer) {
    return printer.section(QLatin1Char('/'), 0, 0);
}

struct IppDeleter {
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using IppResponse = std::unique_ptr<ipp_t, IppDeleter>;

bool succeeded() {
    // The successful IPP statuses are the lowest values, up to this one, so a request accepted
    // with options ignored or in conflict still counts as done.
    return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
}

// Brings its own leading space, so it can follow the queue's name directly and leaves no gap when
// there is no message.
QString reasonOf(const QueueState &state) {
    return state.message.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(state.message);
}

struct WaitingJob {
    int id = 0;
    QString title;
    bool held = false;
};

// Our jobs waiting on the queue (pending, held or printing).
QList<WaitingJob> waitingJobs(const QString &queue) {
    cups_job_t *jobs = nullptr;
    // The 1 limits the list to the current user's jobs. On failure the count is -1, so the loop
    // does not run and the list comes back empty.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 1,
                                   CUPS_WHICHJOBS_ACTIVE);
    QList<WaitingJob> out;
    for (int i = 0; i < count; ++i)
        out.append(
            {jobs[i].id, QString::fromUtf8(jobs[i].title), jobs[i].state == IPP_JSTATE_HELD});
    cupsFreeJobs(count, jobs);
    return out;
}

}  // namespace

QueueState queueState(const QString &printer) {
    const QByteArray queue = queueOf(printer).toUtf8();
    char uri[HTTP_MAX_URI];
    // Assembled rather than concatenated so that special characters in the queue's name are
    // escaped; port 0 leaves the port out.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", queue.constData());
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const kAttributes[] = {"printer-state", "printer-state-message",
                                              "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kAttributes)), nullptr, kAttributes);
    // cupsDoRequest takes the request and frees it.
    const IppResponse response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    QueueState state;
    // Without a usable answer the defaults stand: known is false, and the queue counts as
    // accepting and not stopped.
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING)
        return state;
    state.known = true;
    if (ipp_attribute_t *a = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
        state.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t *a =
            ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        state.accepting = ippGetBoolean(a, 0) != 0;
    if (ipp_attribute_t *a =
            ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT))
        state.message = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    return state;
}

Result<void> checkQueue(const QString &printer) {
    const QueueState state = queueState(printer);
    // An unknown queue does not block printing; release() reports it if the job is then refused.
    if (!state.known)
        return {};
    // Tested before stopped, so a queue that is both is reported as rejecting jobs.
    if (!state.accepting)
        return Error{{},
                     QStringLiteral("Impressão: a fila \"%1\" não está aceitando "
                                    "trabalhos%2; nada foi impresso")
                         .arg(queueOf(printer), reasonOf(state))};
    if (state.stopped)
        return Error{{},
                     QStringLiteral("Impressão: a fila \"%1\" está parada%2; nada foi impresso")
                         .arg(queueOf(printer), reasonOf(state))};
    return {};
}

// The document's name must be set by now, since sentJob() looks for this title on the queue.
HeldCupsJob::HeldCupsJob(QPrinter &printer)
    : m_queue(queueOf(printer.printerName())), m_title(printer.docName()) {
    QPrintEngine *engine = printer.printEngine();
    // The property holds the whole list, so the user's options are read first and written back
    // with the hold added.
    QStringList options = engine->property(kCupsOptions).toStringList();
    options << QStringLiteral("job-hold-until") << QStringLiteral("indefinite");
    engine->setProperty(kCupsOptions, options);
    for (const WaitingJob &job : waitingJobs(m_queue))
        m_before.append(job.id);
}

int HeldCupsJob::sentJob() const {
    // The newest held one of that title, so that jobs of the same title sent meanwhile from
    // elsewhere and already released are not taken for it.
    int sent = 0;
    for (const WaitingJob &job : waitingJobs(m_queue)) {
        // With 41 noted before and 42 and 43 held under our title, 43 is taken.
        if (job.held && job.title == m_title && !m_before.contains(job.id) && job.id > sent)
            sent = job.id;
    }
    return sent;
}

Result<int> HeldCupsJob::release() {
    // The scheduler's answer to the document QPrinter just handed over.
    if (!succeeded())
        return Error{{},
                     QStringLiteral("Impressão: a fila \"%1\" recusou o trabalho (%2); nada "
                                    "foi impresso")
                         .arg(m_queue, QString::fromUtf8(cupsLastErrorString()))};
    const int job = sentJob();
    if (job == 0)
        return Error{{},
                     QStringLiteral("Impressão: o trabalho não chegou à fila \"%1\"; nada foi "
                                    "impresso")
                         .arg(m_queue)};
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/jobs/%d", job);
    ipp_t *request = ippNewRequest(IPP_OP_RELEASE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    const IppResponse response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/"));
    if (succeeded())
        return job;
    // Copied before the cancel request below, which replaces the last error.
    const QString error = QString::fromUtf8(cupsLastErrorString());
    // The 1 purges the job, so it does not stay held on the queue where it could be released
    // later.
    cupsCancelJob2(CUPS_HTTP_DEFAULT, m_queue.toUtf8().constData(), job, 1);
    return Error{{},
                 QStringLiteral("Impressão: a fila \"%1\" não liberou o trabalho (%2); nada "
                                "foi impresso")
                     .arg(m_queue, error)};
}

void HeldCupsJob::cancel() {
    if (const int job = sentJob())
        cupsCancelJob2(CUPS_HTTP_DEFAULT, m_queue.toUtf8().constData(), job, 1);
}

}  // namespace fv
