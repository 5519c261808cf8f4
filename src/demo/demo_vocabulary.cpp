/*
 * Supplies the fixed vocabulary of the demo data: units, coded types and positions, places, names
 * and the texts of dispatches. Each function builds its list on the first call and returns a
 * reference to that same constant list from then on, so callers share it without copying. Some
 * lists refer to others by code, municipalities to states and the process route to units, and
 * nothing checks these links, so both ends must be edited together. Where Random::pick draws from
 * a list, the list must not be empty, and its order and length decide what a given seed yields.
 */
#include "demo/demo_vocabulary.h"

namespace fv::demo_vocabulary {

// Codes are text because leading zeros count. The pairs of 020301010101 (NUARM) lead up through
// 020301010100 (SECONF), 020301010000 (SEREC), 020301000000 (DIALM) and 020300000000 (DEPAT) to
// 020000000000 (PRAF): setting the last pair that is not "00" to "00" gives the unit above. This
// does not hold for the codes in "80". There 800602010200 carries 06, 02 and 01, so it belongs to
// 060201000000 (DECIV), and its fifth pair tells it from 800602010100, a laboratory of the same
// unit.
const QList<Unit> &units() {
    // Six levels of two digits; a unit of a higher level has "00" in the pairs below it.
    // Codes starting "80" are the laboratories tied to the unit whose first pairs follow.
    static const QList<Unit> list = {
        {"010000000000", "REIT", "REITORIA"},
        {"010100000000", "GR", "GABINETE DO REITOR"},
        {"010200000000", "AUDIN", "AUDITORIA INTERNA"},
        {"010300000000", "PROJUR", "PROCURADORIA JURÍDICA"},
        {"010400000000", "VR", "VICE-REITORIA"},
        {"020000000000", "PRAF", "PRÓ-REITORIA DE ADMINISTRAÇÃO E FINANÇAS"},
        {"020100000000", "DAF", "DEPARTAMENTO DE ADMINISTRAÇÃO FINANCEIRA"},
        {"020101000000", "DICONT", "DIVISÃO DE CONTABILIDADE"},
        {"020102000000", "DITES", "DIVISÃO DE TESOURARIA"},
        {"020200000000", "DCL", "DEPARTAMENTO DE COMPRAS E LICITAÇÕES"},
        {"020300000000", "DEPAT", "DEPARTAMENTO DE PATRIMÔNIO"},
        {"020301000000", "DIALM", "DIVISÃO DE ALMOXARIFADO"},
        {"020301010000", "SEREC", "SEÇÃO DE RECEBIMENTO DE MATERIAIS"},
        {"020301010100", "SECONF", "SETOR DE CONFERÊNCIA"},
        {"020301010101", "NUARM", "NÚCLEO DE ARMAZENAGEM"},
        {"020302000000", "DIBEP", "DIVISÃO DE BENS PATRIMONIAIS"},
        {"020400000000", "DEPES", "DEPARTAMENTO DE PESSOAL"},
        {"030000000000", "PROGRAD", "PRÓ-REITORIA DE GRADUAÇÃO"},
        {"030100000000", "DEG", "DEPARTAMENTO DE ENSINO DE GRADUAÇÃO"},
        {"030200000000", "DAA", "DEPARTAMENTO DE ADMINISTRAÇÃO ACADÊMICA"},
        {"040000000000", "PRPGP", "PRÓ-REITORIA DE PÓS-GRADUAÇÃO E PESQUISA"},
        {"040100000000", "DPQ", "DEPARTAMENTO DE PESQUISA"},
        {"050000000000", "PROEC", "PRÓ-REITORIA DE EXTENSÃO E CULTURA"},
        {"050100000000", "DECULT", "DEPARTAMENTO CULTURAL"},
        {"060000000000", "CTC", "CENTRO DE TECNOLOGIA E CIÊNCIAS"},
        {"060100000000", "IME", "INSTITUTO DE MATEMÁTICA E ESTATÍSTICA"},
        {"060200000000", "FEN", "FACULDADE DE ENGENHARIA"},
        {"060201000000", "DECIV", "DEPARTAMENTO DE ENGENHARIA CIVIL"},
        {"060202000000", "DEEL", "DEPARTAMENTO DE ENGENHARIA ELÉTRICA"},
        {"060203000000", "DEMEC", "DEPARTAMENTO DE ENGENHARIA MECÂNICA"},
        {"060300000000", "IF", "INSTITUTO DE FÍSICA"},
        {"060400000000", "IQ", "INSTITUTO DE QUÍMICA"},
        {"070000000000", "CCS", "CENTRO DE CIÊNCIAS SOCIAIS"},
        {"070100000000", "FD", "FACULDADE DE DIREITO"},
        {"070200000000", "FCE", "FACULDADE DE CIÊNCIAS ECONÔMICAS"},
        {"070300000000", "FAF", "FACULDADE DE ADMINISTRAÇÃO E FINANÇAS"},
        {"080000000000", "CBI", "CENTRO BIOMÉDICO"},
        {"080100000000", "FCM", "FACULDADE DE CIÊNCIAS MÉDICAS"},
        {"080200000000", "FO", "FACULDADE DE ODONTOLOGIA"},
        {"080300000000", "FENF", "FACULDADE DE ENFERMAGEM"},
        {"090000000000", "CEH", "CENTRO DE EDUCAÇÃO E HUMANIDADES"},
        {"090100000000", "EDU", "FACULDADE DE EDUCAÇÃO"},
        {"090200000000", "ILE", "INSTITUTO DE LETRAS"},
        {"090300000000", "ART", "INSTITUTO DE ARTES"},
        {"100000000000", "HUPE", "HOSPITAL UNIVERSITÁRIO"},
        {"100100000000", "DIRMED", "DIRETORIA MÉDICA"},
        {"100200000000", "DIRADM", "DIRETORIA ADMINISTRATIVA DO HOSPITAL"},
        {"800602000100", "LEM", "LABORATÓRIO DE ENSAIOS DE MATERIAIS"},
        {"800602010100", "LABEST", "LABORATÓRIO DE ESTRUTURAS"},
        {"800602010200", "LABHID", "LABORATÓRIO DE HIDRÁULICA"},
        {"800603000100", "LABOPT", "LABORATÓRIO DE ÓPTICA"},
        {"800801000100", "LAC", "LABORATÓRIO DE ANÁLISES CLÍNICAS"},
    };
    // The entries are in ascending order of code, which puts a unit after the one above it; a new
    // unit should keep to this and have its upper units in the list.
    return list;
}

// The codes run from 1 to 10 without a gap. COD_RESPONS is a column of both TIPO_RESPONSABILIDADE
// and RESPONSABILIDADE, so a code taken out here must not live on in appointments.
const QList<Coded> &responsibilityTypes() {
    static const QList<Coded> list = {
        {1, "ORDENADOR DE DESPESA"},
        {2, "GESTOR DE CONTRATOS"},
        {3, "FISCAL DE CONTRATOS"},
        {4, "RESPONSÁVEL POR ALMOXARIFADO"},
        {5, "RESPONSÁVEL POR BENS PATRIMONIAIS"},
        {6, "TESOUREIRO"},
        {7, "RESPONSÁVEL POR ADIANTAMENTO"},
        {8, "AGENTE DE CONTROLE INTERNO"},
        {9, "DIRIGENTE DE UNIDADE"},
        {10, "PREGOEIRO"},
    };
    return list;
}

// These are the IBGE codes of the 26 states and the Federal District; the first digit is the
// region, such as 3 for the Southeast. They have gaps, 33 being followed by 35, so a code is not a
// position in the list and has to be looked up.
const QList<State> &states() {
    static const QList<State> list = {
        {11, "RO", "RONDÔNIA"},
        {12, "AC", "ACRE"},
        {13, "AM", "AMAZONAS"},
        {14, "RR", "RORAIMA"},
        {15, "PA", "PARÁ"},
        {16, "AP", "AMAPÁ"},
        {17, "TO", "TOCANTINS"},
        {21, "MA", "MARANHÃO"},
        {22, "PI", "PIAUÍ"},
        {23, "CE", "CEARÁ"},
        {24, "RN", "RIO GRANDE DO NORTE"},
        {25, "PB", "PARAÍBA"},
        {26, "PE", "PERNAMBUCO"},
        {27, "AL", "ALAGOAS"},
        {28, "SE", "SERGIPE"},
        {29, "BA", "BAHIA"},
        {31, "MG", "MINAS GERAIS"},
        {32, "ES", "ESPÍRITO SANTO"},
        {33, "RJ", "RIO DE JANEIRO"},
        {35, "SP", "SÃO PAULO"},
        {41, "PR", "PARANÁ"},
        {42, "SC", "SANTA CATARINA"},
        {43, "RS", "RIO GRANDE DO SUL"},
        {50, "MS", "MATO GROSSO DO SUL"},
        {51, "MT", "MATO GROSSO"},
        {52, "GO", "GOIÁS"},
        {53, "DF", "DISTRITO FEDERAL"},
    };
    // None of the codes is zero, which matters because Row::code writes a zero as NULL: a
    // servant's state taken from here always reaches the table.
    return list;
}

// The first two digits of the seven-digit IBGE code are the state, so 3304557 belongs to 33, and
// the second field must repeat them. That state must also be in states().
const QList<Municipality> &municipalities() {
    static const QList<Municipality> list = {
        {3304557, 33, "RIO DE JANEIRO"},
        {3303302, 33, "NITERÓI"},
        {3304904, 33, "SÃO GONÇALO"},
        {3301702, 33, "DUQUE DE CAXIAS"},
        {3303500, 33, "NOVA IGUAÇU"},
        {3303906, 33, "PETRÓPOLIS"},
        {3306305, 33, "VOLTA REDONDA"},
        {3301009, 33, "CAMPOS DOS GOYTACAZES"},
        {3302403, 33, "MACAÉ"},
        {3305802, 33, "TERESÓPOLIS"},
        {3303401, 33, "NOVA FRIBURGO"},
        {3304201, 33, "RESENDE"},
        {3300100, 33, "ANGRA DOS REIS"},
        {3300704, 33, "CABO FRIO"},
        {3301900, 33, "ITABORAÍ"},
        {3302700, 33, "MARICÁ"},
        {3305109, 33, "SÃO JOÃO DE MERITI"},
        {3300456, 33, "BELFORD ROXO"},
        {3302502, 33, "MAGÉ"},
        {3304144, 33, "QUEIMADOS"},
        {3106200, 31, "BELO HORIZONTE"},
        {3136702, 31, "JUIZ DE FORA"},
        {3550308, 35, "SÃO PAULO"},
        {3205309, 32, "VITÓRIA"},
    };
    // Of the 24 entries 20 are in state 33, so an even draw falls there five times in six. Adding
    // places elsewhere shifts that share.
    return list;
}

// The codes form two blocks, 101 to 104 for the teaching posts and 201 to 216 for the others. The
// last two texts of an entry suit its name and should be taken from the same entry: drawn apart,
// they could give a physician the texts of an accountant.
const QList<Position> &positions() {
    static const QList<Position> list = {
        {101, "PROFESSOR ASSISTENTE - NÍVEL A", "MAGISTÉRIO SUPERIOR", "ENSINO E PESQUISA"},
        {102, "PROFESSOR ADJUNTO - NÍVEL A", "MAGISTÉRIO SUPERIOR", "ENSINO E PESQUISA"},
        {103, "PROFESSOR ASSOCIADO - NÍVEL B", "MAGISTÉRIO SUPERIOR", "ENSINO E PESQUISA"},
        {104, "PROFESSOR TITULAR", "MAGISTÉRIO SUPERIOR", "ENSINO E PESQUISA"},
        {201, "TÉCNICO UNIVERSITÁRIO I", "APOIO ADMINISTRATIVO", "ADMINISTRAÇÃO GERAL"},
        {202, "TÉCNICO UNIVERSITÁRIO II", "APOIO ADMINISTRATIVO", "SECRETARIADO"},
        {203, "TÉCNICO UNIVERSITÁRIO SUPERIOR", "NÍVEL SUPERIOR", "ADMINISTRAÇÃO"},
        {204, "ANALISTA DE SISTEMAS", "TECNOLOGIA DA INFORMAÇÃO", "DESENVOLVIMENTO"},
        {205, "CONTADOR", "FINANÇAS", "CONTABILIDADE PÚBLICA"},
        {206, "ADMINISTRADOR", "NÍVEL SUPERIOR", "GESTÃO PÚBLICA"},
        {207, "ECONOMISTA", "FINANÇAS", "ORÇAMENTO"},
        {208, "ENGENHEIRO CIVIL", "INFRAESTRUTURA", "OBRAS E MANUTENÇÃO"},
        {209, "MÉDICO", "SAÚDE", "CLÍNICA MÉDICA"},
        {210, "ENFERMEIRO", "SAÚDE", "ENFERMAGEM HOSPITALAR"},
        {211, "BIBLIOTECÁRIO", "DOCUMENTAÇÃO", "BIBLIOTECONOMIA"},
        {212, "ASSISTENTE ADMINISTRATIVO", "APOIO ADMINISTRATIVO", "PROTOCOLO E ARQUIVO"},
        {213, "AUXILIAR ADMINISTRATIVO", "APOIO ADMINISTRATIVO", "ALMOXARIFADO"},
        {214, "SECRETÁRIO EXECUTIVO", "APOIO ADMINISTRATIVO", "SECRETARIADO EXECUTIVO"},
        {215, "ARQUITETO", "INFRAESTRUTURA", "PROJETOS"},
        {216, "PSICÓLOGO", "SAÚDE", "PSICOLOGIA ORGANIZACIONAL"},
    };
    // With 4 teaching posts among 20 entries, an even draw gives one in five.
    return list;
}

// Has the same element type as responsibilityTypes(), so the compiler does not notice when one
// list is used for the other. The code ranges do tell them apart: 1001 to 1010 here, 1 to 10
// there, and positions() stays between 101 and 216.
const QList<Coded> &commissionedPositions() {
    static const QList<Coded> list = {
        {1001, "DIRETOR DE CENTRO - DAS-8"},     {1002, "DIRETOR DE UNIDADE ACADÊMICA - DAS-7"},
        {1003, "CHEFE DE DEPARTAMENTO - DAS-6"}, {1004, "ASSESSOR DA REITORIA - DAS-6"},
        {1005, "COORDENADOR DE CURSO - DAI-6"},  {1006, "CHEFE DE DIVISÃO - DAI-5"},
        {1007, "CHEFE DE SEÇÃO - FG-1"},         {1008, "CHEFE DE SETOR - FG-2"},
        {1009, "SECRETÁRIO DE CURSO - FG-3"},    {1010, "ENCARREGADO DE NÚCLEO - FG-4"},
    };
    return list;
}

// The entries are pointers to literals, which last as long as the program and need no freeing.
// They hold UTF-8, so a length counted in bytes exceeds the letters: JÉSSICA has 7 letters but 8
// bytes.
const QList<const char *> &femaleNames() {
    static const QList<const char *> list = {
        "MARIA",    "ANA",      "FRANCISCA", "ANTÔNIA",   "ADRIANA", "JULIANA",  "MÁRCIA",
        "FERNANDA", "PATRÍCIA", "ALINE",     "SANDRA",    "CAMILA",  "AMANDA",   "BRUNA",
        "JÉSSICA",  "LETÍCIA",  "JÚLIA",     "LUCIANA",   "VANESSA", "MARIANA",  "GABRIELA",
        "VERA",     "BEATRIZ",  "CLÁUDIA",   "SIMONE",    "RENATA",  "CRISTINA", "DÉBORA",
        "ELIANE",   "HELENA",   "CONCEIÇÃO", "ROSÂNGELA", "TÂNIA",   "LÚCIA",    "GLÓRIA",
    };
    return list;
}

// Kept apart from femaleNames() so that a name can be fitted to a role, such as the father and the
// mother of a Servant. Both lists have 35 entries, but an index in one has no counterpart in the
// other.
const QList<const char *> &maleNames() {
    static const QList<const char *> list = {
        "JOSÉ",     "JOÃO",    "ANTÔNIO", "FRANCISCO", "CARLOS",   "PAULO",   "PEDRO",
        "LUCAS",    "LUIZ",    "MARCOS",  "LUÍS",      "GABRIEL",  "RAFAEL",  "DANIEL",
        "MARCELO",  "BRUNO",   "EDUARDO", "FELIPE",    "RAIMUNDO", "RODRIGO", "MANOEL",
        "SÉRGIO",   "FÁBIO",   "ROBERTO", "ANDRÉ",     "RICARDO",  "JORGE",   "SEBASTIÃO",
        "FERNANDO", "GUSTAVO", "OTÁVIO",  "CÉSAR",     "MÁRIO",    "ÁLVARO",  "HÉLIO",
    };
    return list;
}

// With 49 entries, two independent draws give the same surname twice about once in 49 times; a
// caller that wants two different ones has to compare them.
const QList<const char *> &surnames() {
    static const QList<const char *> list = {
        "SILVA",   "SANTOS",     "OLIVEIRA",   "SOUZA",     "RODRIGUES", "FERREIRA", "ALVES",
        "PEREIRA", "LIMA",       "GOMES",      "COSTA",     "RIBEIRO",   "MARTINS",  "CARVALHO",
        "ALMEIDA", "LOPES",      "SOARES",     "FERNANDES", "VIEIRA",    "BARBOSA",  "ROCHA",
        "DIAS",    "NASCIMENTO", "ANDRADE",    "MOREIRA",   "NUNES",     "MARQUES",  "MACHADO",
        "MENDES",  "FREITAS",    "CARDOSO",    "RAMOS",     "GONÇALVES", "SANTANA",  "TEIXEIRA",
        "ARAÚJO",  "PINTO",      "CAVALCANTI", "MONTEIRO",  "AZEVEDO",   "BRAGA",    "CORREIA",
        "FALCÃO",  "MEDEIROS",   "BRANDÃO",    "CASTRO",    "GUIMARÃES", "QUEIROZ",  "SIQUEIRA",
    };
    return list;
}

// The kind of street is part of the text and there is no house number, so an address that needs
// one must get it from elsewhere.
const QList<const char *> &streets() {
    static const QList<const char *> list = {
        "RUA SÃO FRANCISCO XAVIER", "RUA VOLUNTÁRIOS DA PÁTRIA",
        "RUA BARATA RIBEIRO",       "RUA CONDE DE BONFIM",
        "RUA HADDOCK LOBO",         "RUA MARQUÊS DE ABRANTES",
        "RUA DAS LARANJEIRAS",      "AVENIDA AMARAL PEIXOTO",
        "AVENIDA GETÚLIO VARGAS",   "AVENIDA PRESIDENTE VARGAS",
        "RUA SETE DE SETEMBRO",     "RUA DOM PEDRO II",
        "TRAVESSA GENERAL OSÓRIO",  "ESTRADA DO GALEÃO",
        "AVENIDA MARACANÃ",         "RUA DO CATETE",
        "RUA JOSÉ BONIFÁCIO",       "AVENIDA ERNANI DO AMARAL",
    };
    return list;
}

// Carries no municipality code, and the districts belong to more than one city: ICARAÍ is in
// Niterói, COPACABANA in Rio de Janeiro. A district and a municipality drawn independently need
// not match.
const QList<const char *> &districts() {
    static const QList<const char *> list = {
        "CENTRO",   "TIJUCA",     "MARACANÃ",    "VILA ISABEL",      "COPACABANA",
        "BOTAFOGO", "FLAMENGO",   "MÉIER",       "MADUREIRA",        "CAMPO GRANDE",
        "ICARAÍ",   "SANTA ROSA", "ALCÂNTARA",   "JARDIM PRIMAVERA", "VALPARAÍSO",
        "BANGU",    "PENHA",      "LARANJEIRAS", "GRAJAÚ",           "ANDARAÍ",
    };
    return list;
}

// Plain names without a code or a link to units(), so the same one can appear under several units.
const QList<const char *> &subUnits() {
    static const QList<const char *> list = {
        "SECRETARIA ADMINISTRATIVA", "COORDENAÇÃO DE CURSO", "SETOR FINANCEIRO",
        "SEÇÃO DE MATERIAL",         "ASSESSORIA TÉCNICA",   "SECRETARIA ACADÊMICA",
        "NÚCLEO DE CONVÊNIOS",       "SETOR DE PROTOCOLO",   "COORDENAÇÃO DE LABORATÓRIOS",
    };
    return list;
}

// The texts begin with the opening of the process and end with its archiving, so a caller that
// goes by position depends on this order.
const QList<const char *> &dispatches() {
    static const QList<const char *> list = {
        "AUTUAÇÃO DA PRESTAÇÃO DE CONTAS",
        "PARA ANÁLISE DA PRESTAÇÃO DE CONTAS",
        "PARA CONFERÊNCIA DOS LANÇAMENTOS CONTÁBEIS",
        "PARA PARECER JURÍDICO",
        "PARA CIÊNCIA E PROVIDÊNCIAS",
        "RESTITUÍDO PARA SANEAMENTO DE PENDÊNCIAS",
        "PARA HOMOLOGAÇÃO",
        "PARA ENVIO AO TRIBUNAL DE CONTAS",
        "PARA ARQUIVAMENTO",
    };
    return list;
}

// Every code must also be in units(), written with all 12 digits, since a movement stores it as
// text in COD_ORG. The route has 5 stops against 9 dispatches, so one index serves both lists only
// from 0 to 4.
const QList<const char *> &processRoute() {
    // AUDIN, DICONT, PROJUR, GR, PRAF
    static const QList<const char *> list = {"010200000000", "020101000000", "010300000000",
                                             "010100000000", "020000000000"};
    return list;
}

}  // namespace fv::demo_vocabulary
