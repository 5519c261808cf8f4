// A list whose lookups are large against the same list without them: the responsibilities at a
// date of one unit (about 280 rows at scale 50), whose servant lookup (dddw_nome_servidor)
// holds every servant of the demo. Each case retrieves the list and reads the text of every
// column object on every row, as the list shows them, in a process of its own, five times a
// side in turn; the best time and the lowest peak resident memory of the process (VmHWM) count.
//  - lookups: the shipped view, its lookups read for the values the list shows;
//  - plain: the same definition without its drop-downs, so it shows the stored values.
// Both must hold the same rows. The texts the lookups show must be those they show when read
// whole (the case "whole": every lookup given to a script first, as a screen does with
// GetChild).
//
// --check: the demo database at scale 1, the three cases in turn, compared, nothing timed.

#include "bench_support.h"
#include "connected_list.h"
#include "demo/demo_data.h"
#include "views/shipped_views.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kScale = 50;
constexpr int kCheckScale = 1;
constexpr int kRuns = 5;
const char *const kView = "d_con_responsabilidades";
const char *const kViewFile = ":/views/d_con_responsabilidades.json";

int fail(const QString &what) {
    std::fprintf(stderr, "bench_lookups: %s\n", qPrintable(what));
    return 1;
}

QJsonValue withoutDropDowns(const QJsonValue &v) {
    if (v.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : v.toArray())
            out.append(withoutDropDowns(item));
        return out;
    }
    if (!v.isObject())
        return v;
    QJsonObject out;
    const QJsonObject in = v.toObject();
    for (auto it = in.begin(); it != in.end(); ++it) {
        if (it.key() != QLatin1String("dropDown"))
            out.insert(it.key(), withoutDropDowns(it.value()));
    }
    return out;
}

// The shipped views; for the plain case the list's definition stands without its drop-downs.
QString loadViews(fv::ViewRegistry &registry, bool plain) {
    const auto failure = [](const fv::Result<void> &r) {
        return r ? QString() : r.error().toString();
    };
    if (!plain)
        return failure(fv::loadShippedViews(registry));
    fv::ViewRegistry shipped;  // makes the resource available
    if (const fv::Result<void> loaded = fv::loadShippedViews(shipped); !loaded)
        return failure(loaded);
    QFile file(QString::fromLatin1(kViewFile));
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QJsonValue stripped = withoutDropDowns(QJsonDocument::fromJson(file.readAll()).object());
    return failure(registry.loadJson(QJsonDocument(stripped.toObject()).toJson(), file.fileName()));
}

// The texts of every column object on every row, rows and objects in order.
unsigned long long shownTexts(const fv::DataView &view) {
    fv::bench::Digest digest;
    const fv::CompiledView &cv = *view.view();
    for (long r = 1; r <= view.rowCount(); ++r) {
        for (const fv::CompiledBand *band : {&cv.header, &cv.detail}) {
            for (const fv::CompiledObject &object : band->objects) {
                if (object.def->type != fv::ViewObject::Type::Column)
                    continue;
                const QString text = view.displayText(r, object);
                digest.add(text.size());
                digest.add(text.constData(), static_cast<std::size_t>(text.size()) * 2);
            }
        }
    }
    return digest.value();
}

unsigned long long storedValues(const fv::DataView &view) {
    fv::bench::Digest digest;
    for (long r = 1; r <= view.rowCount(); ++r) {
        for (const fv::Value &v : view.rowValues(r)) {
            const QString text = v.toText();
            digest.add(v.isNull());
            digest.add(text.constData(), static_cast<std::size_t>(text.size()) * 2);
        }
    }
    return digest.value();
}

struct Figures {
    double ms = 1e300;
    long peakKb = -1;
    long rows = 0;
    unsigned long long stored = 0, shown = 0;
};

// One case in this process: the list retrieved and every text read.
std::optional<Figures> runCase(const char *which, const QString &path, QString *error) {
    const bool plain = std::strcmp(which, "plain") == 0;
    fv::ViewRegistry registry;
    if (*error = loadViews(registry, plain); !error->isEmpty())
        return std::nullopt;
    fv::bench::ConnectedList list(registry);
    if (*error = list.open(QString::fromLatin1(kView), path); !error->isEmpty())
        return std::nullopt;
    fv::DataView &view = list.view;
    if (std::strcmp(which, "whole") == 0) {
        for (const fv::CompiledObject *object : view.view()->dropDownObjects())
            view.getChild(object->def->name);
    }
    const QList<fv::Value> arguments = {
        fv::Value::integer(1), fv::Value::string(QStringLiteral("030100000000")),
        fv::Value::dateTime(QDate(2020, 1, 1)), fv::Value::string(QStringLiteral("T"))};

    Figures figures;
    const auto start = std::chrono::steady_clock::now();
    figures.rows = view.retrieve(arguments);
    figures.shown = shownTexts(view);
    figures.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    figures.peakKb = fv::bench::peakResidentKb();
    if (figures.rows <= 0) {
        *error = QStringLiteral("%1 rows: %2").arg(figures.rows).arg(view.lastError());
        return std::nullopt;
    }
    figures.stored = storedValues(view);
    return figures;
}

bool measure(const QString &path, const char *which, Figures &best) {
    const auto out =
        fv::bench::runSelf(std::string("--case ") + which + " '" + path.toStdString() + "'");
    Figures run;
    if (!out || std::sscanf(out->c_str(), "%lf %ld %ld %llu %llu", &run.ms, &run.peakKb, &run.rows,
                            &run.stored, &run.shown) != 5)
        return false;
    best.ms = std::min(best.ms, run.ms);
    best.peakKb = best.peakKb < 0 ? run.peakKb : std::min(best.peakKb, run.peakKb);
    best.rows = run.rows;
    best.stored = run.stored;
    best.shown = run.shown;
    return true;
}

// The cases agree: the same rows on every side, the same texts with lookups read either way.
QString disagreement(const Figures &lookups, const Figures &whole, const Figures &plain) {
    if (lookups.rows != plain.rows || lookups.stored != plain.stored ||
        whole.stored != plain.stored)
        return QStringLiteral("the cases hold other rows (%1, %2, %3)")
            .arg(lookups.rows)
            .arg(whole.rows)
            .arg(plain.rows);
    if (lookups.shown != whole.shown)
        return QStringLiteral("the lookups show other texts than when read whole");
    if (lookups.shown == plain.shown)
        return QStringLiteral("the lookups show no text of their own");
    return QString();
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--case") == 0) {
        QString error;
        const std::optional<Figures> f = runCase(argv[2], QString::fromLocal8Bit(argv[3]), &error);
        if (!f)
            return fail(error);
        std::printf("%f %ld %ld %llu %llu\n", f->ms, f->peakKb, f->rows, f->stored, f->shown);
        return 0;
    }
    const bool checking = fv::bench::checkMode(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    if (const fv::Result<void> made =
            fv::generateDemoDatabase(path, checking ? kCheckScale : kScale, false);
        !made)
        return fail(made.error().toString());

    Figures lookups, whole, plain;
    for (int i = 0; i < (checking ? 1 : kRuns); ++i) {
        if (!measure(path, "lookups", lookups) || !measure(path, "plain", plain))
            return fail(QStringLiteral("a case failed"));
    }
    if (!measure(path, "whole", whole))
        return fail(QStringLiteral("a case failed"));
    if (const QString problem = disagreement(lookups, whole, plain); !problem.isEmpty())
        return fail(problem);
    if (checking) {
        std::printf("bench_lookups: the lookups show the texts they show read whole, on %ld rows\n",
                    lookups.rows);
        return 0;
    }
    std::printf("model.lookup_list_rows: %ld\n", lookups.rows);
    std::printf("model.lookup_list_ms: %.1f\n", lookups.ms);
    std::printf("model.plain_list_ms: %.1f\n", plain.ms);
    std::printf("model.lookup_list_read_whole_ms: %.1f\n", whole.ms);
    std::printf("model.lookup_time_ratio: %.2f (target <= 1.5)\n", lookups.ms / plain.ms);
    std::printf("model.lookup_list_peak_memory_mb: %.1f\n", lookups.peakKb / 1024.0);
    std::printf("model.plain_list_peak_memory_mb: %.1f\n", plain.peakKb / 1024.0);
    std::printf("model.lookup_peak_memory_ratio: %.2f (target <= 1.5)\n",
                static_cast<double>(lookups.peakKb) / static_cast<double>(plain.peakKb));
    return 0;
}
