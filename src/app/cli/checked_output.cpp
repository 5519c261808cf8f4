/*
 * Pairs an output with the Portuguese words that name it and its destination, so that a commit
 * that fails in close() comes back as one readable error.
 */
#include "app/cli/checked_output.h"

#include <cerrno>
#include <utility>

namespace fv::cli {

CheckedOutput CheckedOutput::standardOutput(const QString &what) {
    return CheckedOutput(what, QStringLiteral("na saída padrão"), OutputFile::standardOutput());
}

CheckedOutput CheckedOutput::file(const QString &what, const QString &fileName) {
    return CheckedOutput(what, QStringLiteral("em ") + fileName, OutputFile(fileName));
}

CheckedOutput::CheckedOutput(QString what, QString where, OutputFile out)
    : m_what(std::move(what)), m_where(std::move(where)), m_out(std::move(out)) {}

Result<void> CheckedOutput::close() {
    if (m_out.commit())
        return {};
    const QString reason = m_out.error() == ENOSPC ? QStringLiteral("disco cheio") : m_out.reason();
    // The three-argument arg() substitutes in one pass, so a "%1" within a file name stays as it
    // is.
    return Error{{},
                 QStringLiteral("não foi possível gravar %1 %2: %3").arg(m_what, m_where, reason)};
}

}  // namespace fv::cli
