#pragma once

#include <QTranslator>

namespace fv::cli {

// The words Qt's command-line parser writes itself (the help's headings, its own options and
// its refusals of unknown options or missing values), in Portuguese, as the commands' own.
class CommandLineWords : public QTranslator {
  public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }
};

}  // namespace fv::cli
