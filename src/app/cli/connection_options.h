#pragma once

#include "platform/db/transaction.h"
#include "platform/result.h"

#include <QCommandLineParser>

namespace fv::cli {

// The connection options shared by the commands that read the database:
//   --sqlite FILE | --pg HOST[:PORT]/DATABASE | --odbc "DRIVER={...};SERVER=...;..."
//   --user NAME, --password-env VARIABLE (the password is read from that variable),
//   --connect-timeout SECONDS, --query-timeout SECONDS.
class ConnectionOptions {
  public:
    void addTo(QCommandLineParser &parser) const;
    // Whether any of --sqlite, --pg and --odbc was given.
    bool given(const QCommandLineParser &parser) const;
    // The settings the parsed options describe; an Error naming the option when they are
    // incomplete or wrong.
    Result<ConnectionSettings> settings(const QCommandLineParser &parser) const;

  private:
    QCommandLineOption m_sqlite{QStringLiteral("sqlite"),
                                QStringLiteral("Arquivo do banco SQLite (somente leitura)."),
                                QStringLiteral("arquivo")};
    QCommandLineOption m_pg{QStringLiteral("pg"),
                            QStringLiteral("Servidor PostgreSQL e banco de dados."),
                            QStringLiteral("servidor[:porta]/banco")};
    QCommandLineOption m_odbc{QStringLiteral("odbc"),
                              QStringLiteral("Texto de conexão ODBC, sem UID nem PWD."),
                              QStringLiteral("texto")};
    QCommandLineOption m_user{QStringLiteral("user"), QStringLiteral("Usuário do banco de dados."),
                              QStringLiteral("nome")};
    QCommandLineOption m_connectTimeout{
        QStringLiteral("connect-timeout"),
        QStringLiteral("Segundos que o servidor tem para aceitar a sessão (padrão 10)."),
        QStringLiteral("segundos")};
    QCommandLineOption m_queryTimeout{
        QStringLiteral("query-timeout"),
        QStringLiteral("Segundos que o servidor tem para responder a um comando (padrão 60)."),
        QStringLiteral("segundos")};
    QCommandLineOption m_passwordEnv{
        QStringLiteral("password-env"),
        QStringLiteral("Variável de ambiente com a senha (padrão FERROVANE_DB_PASSWORD)."),
        QStringLiteral("variável")};
};

}  // namespace fv::cli
