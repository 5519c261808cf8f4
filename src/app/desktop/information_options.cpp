/*
 * Answers the help and version options of the desktop program on the standard output, using only
 * the C library. The arguments are looked at from left to right and the first match decides: the
 * result is then the exit status 0, while an empty result tells the caller that neither option was
 * given.
 */
#include "app/desktop/information_options.h"

#include <cstdio>
#include <cstring>

namespace fv {

namespace {

// fputs writes these bytes unconverted and adds no line end, so the text must close with its own.
constexpr const char *kHelp =
    "Uso: ferrovane [opções] [opções do Qt]\n"
    "O aplicativo desktop do Ferrovane, o lado de consulta do sistema da auditoria: quem\n"
    "tem qual responsabilidade em qual unidade, como titular ou substituto, as listas\n"
    "impressas (A4 paisagem) e a ficha cadastral de um servidor com a declaração de IRPF\n"
    "marcada.\n"
    "\n"
    "As telas ficam no menu Consultas; Arquivo imprime ou visualiza a lista ativa;\n"
    "Opções edita as configurações e conecta de novo; Ajuda > Sobre diz a versão, a\n"
    "conexão em uso e a licença. Na primeira execução, sem configurações, cria o banco de\n"
    "demonstração e abre nele.\n"
    "\n"
    "Opções:\n"
    "  -h, --help      Mostra esta ajuda e sai.\n"
    "  -v, --version   Mostra a versão e sai.\n"
    "\n"
    "As opções próprias do Qt também são aceitas, por exemplo -platform NOME ou -style NOME.\n"
    "\n"
    "Arquivos:\n"
    "  ~/.config/Ferrovane/Ferrovane.conf\n"
    "         As configurações: conexão (a senha nunca é guardada), pasta das imagens,\n"
    "         impressora (print/printer) ou pasta de PDF, o endereço da organização.\n"
    "  ~/.local/share/Ferrovane/Ferrovane/ferrovane-demo.db\n"
    "         O banco de demonstração criado na primeira execução.\n"
    "  /usr/share/ferrovane/sql\n"
    "         As tabelas e os índices de cada banco de dados.\n"
    "  /usr/share/doc/ferrovane/README.md\n"
    "         As configurações e as execuções sem janelas em detalhe.\n"
    "\n"
    "Veja também ferrovane-cli(1) para executar as mesmas telas sem janelas.\n";

// The whole argument must match, so -hv or --help=x is not recognised.
bool isOption(const char *argument, const char *shortName, const char *longName) {
    return std::strcmp(argument, shortName) == 0 || std::strcmp(argument, longName) == 0;
}

}  // namespace

std::optional<int> answerInformationOptions(int argc, char *argv[]) {
    // Starts at 1 because argv[0] is the program's name. With -v --help only the version is
    // printed.
    for (int i = 1; i < argc; ++i) {
        if (isOption(argv[i], "-h", "--help")) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (isOption(argv[i], "-v", "--version")) {
            // The macro is joined to the text by the compiler, so it must expand to a string
            // literal.
            std::puts("ferrovane " FERROVANE_VERSION);
            return 0;
        }
    }
    // Other arguments are passed over without complaint and argv is left unchanged, so Qt's own
    // options remain for Qt.
    return std::nullopt;
}

}  // namespace fv
