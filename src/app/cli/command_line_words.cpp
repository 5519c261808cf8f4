/*
 * Translates a fixed set of texts by exact match and answers a null string for everything else. Qt
 * then asks the other installed translators and at last shows the source text, so an entry absent
 * from the table appears in English rather than failing.
 */
#include "app/cli/command_line_words.h"

#include <cstring>

namespace fv::cli {

namespace {

struct Words {
    const char *source;
    const char *portuguese;
};

// The left texts must equal Qt's byte for byte, or the entry never matches. %1 has to stay in the
// translation, as the parser fills it in afterwards.
constexpr Words kParserWords[] = {
    {"Usage: %1", "Uso: %1"},
    {"[options]", "[opções]"},
    {"Options:", "Opções:"},
    {"Arguments:", "Argumentos:"},
    {"Displays help on commandline options.", "Mostra a ajuda das opções da linha de comando."},
    {"Displays help including Qt specific options.",
     "Mostra a ajuda, com as opções próprias do Qt."},
    {"Displays version information.", "Mostra a versão."},
    {"Unknown option '%1'.", "Opção desconhecida '%1'."},
    {"Unknown options: %1.", "Opções desconhecidas: %1."},
    {"Missing value after '%1'.", "Falta o valor depois de '%1'."},
    {"Unexpected value after '%1'.", "Valor inesperado depois de '%1'."},
};

}  // namespace

QString CommandLineWords::translate(const char *context, const char *sourceText,
                                    const char * /*disambiguation*/, int /*n*/) const {
    // The context is the class that asks; the same words coming from another class are left alone.
    if (std::strcmp(context, "QCommandLineParser") != 0)
        return {};
    for (const Words &words : kParserWords) {
        if (std::strcmp(sourceText, words.source) == 0)
            return QString::fromUtf8(words.portuguese);
    }
    return {};
}

}  // namespace fv::cli
