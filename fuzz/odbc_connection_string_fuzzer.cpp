// An ODBC connection string as the settings or --odbc give it, with a login after a NUL
// ("user\0password"). Properties: the string written back for messages reads as the same
// attributes, and so does the string a driver that follows the ODBC rules is given.

#include "fuzz_input.h"
#include "platform/db/odbc_connection_string.h"

namespace {

bool sameAttributes(const fv::OdbcConnectionString &a, const fv::OdbcConnectionString &b) {
    if (a.attributes().size() != b.attributes().size())
        return false;
    for (qsizetype i = 0; i < a.attributes().size(); ++i) {
        if (a.attributes()[i].key != b.attributes()[i].key ||
            a.attributes()[i].value != b.attributes()[i].value)
            return false;
    }
    return true;
}

void requireReadsAs(const QString &text, const fv::OdbcConnectionString &parsed,
                    const char *property) {
    const fv::Result<fv::OdbcConnectionString> again = fv::OdbcConnectionString::parse(text);
    fv::fuzz::require(again && sameAttributes(*again, parsed), property,
                      text + u'\n' + (again ? QString() : again.error().toString()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QStringList parts = fv::fuzz::textOf(data, size).split(QChar(u'\0'));
    const QString user = parts.value(1);
    const QString password = parts.value(2);

    const fv::Result<fv::OdbcConnectionString> parsed =
        fv::OdbcConnectionString::parse(parts.value(0));
    if (!parsed) {
        fv::fuzz::require(!parsed.error().what.isEmpty(), "a refused string says what is wrong");
        return 0;
    }
    requireReadsAs(parsed->text(), *parsed, "the string written back reads the same");
    for (const fv::OdbcDriverFamily family :
         {fv::OdbcDriverFamily::PsqlOdbc, fv::OdbcDriverFamily::FreeTds,
          fv::OdbcDriverFamily::Other}) {
        const fv::Result<fv::OdbcOpenArguments> open =
            parsed->openArguments(family, user, password);
        if (open && family == fv::OdbcDriverFamily::Other)
            requireReadsAs(open->databaseName, *parsed, "the driver is given the same attributes");
    }
    return 0;
}
