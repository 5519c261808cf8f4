#include "db_test_support.h"

#include <gtest/gtest.h>

#include <optional>

namespace fv {
namespace {

// TZ as the test found it, put back at its end.
class SavedZone {
  public:
    SavedZone() {
        if (qEnvironmentVariableIsSet("TZ"))
            m_zone = qgetenv("TZ");
    }
    ~SavedZone() {
        if (m_zone)
            qputenv("TZ", *m_zone);
        else
            qunsetenv("TZ");
    }

  private:
    std::optional<QByteArray> m_zone;
};

// A connection names the default zone file in TZ when TZ is unset, and leaves a zone that is
// set alone.
TEST(DefaultZone, AConnectionSetsTzOnlyWhenUnset) {
    const struct {
        std::optional<QByteArray> before;
        QByteArray after;
    } cases[] = {
        {std::nullopt, ":/etc/localtime"},
        {"America/Sao_Paulo", "America/Sao_Paulo"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before.value_or("(unset)").toStdString());
        const SavedZone saved;
        if (c.before)
            qputenv("TZ", *c.before);
        else
            qunsetenv("TZ");
        ConnectionSettings settings;
        settings.file = test::demoFile();
        Transaction sqlca;
        const Result<void> connected = sqlca.connect(settings, {});
        ASSERT_TRUE(connected) << connected.error().toString().toStdString();
        EXPECT_TRUE(qEnvironmentVariableIsSet("TZ"));
        EXPECT_EQ(qgetenv("TZ"), c.after);
    }
}

}  // namespace
}  // namespace fv
