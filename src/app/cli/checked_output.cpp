#include "app/cli/checked_output.h"

#include <cerrno>
#include <utility>

namespace fv::cli {

CheckedOutput CheckedOutput::standardOutput(const QString &what) {
    return CheckedOutput(what, QStringLiteral("to the standard output"),
                         OutputFile::standardOutput());
}

CheckedOutput CheckedOutput::file(const QString &what, const QString &fileName) {
    return CheckedOutput(what, fileName, OutputFile(fileName));
}

CheckedOutput::CheckedOutput(QString what, QString where, OutputFile out)
    : m_what(std::move(what)), m_where(std::move(where)), m_out(std::move(out)) {}

QString CheckedOutput::close() {
    if (m_out.commit())
        return QString();
    const QString reason = m_out.error() == ENOSPC ? QStringLiteral("disco cheio") : m_out.reason();
    return QStringLiteral("cannot write %1 %2: %3").arg(m_what, m_where, reason);
}

}  // namespace fv::cli
