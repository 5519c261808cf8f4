/*
 * Runs small lambdas as event scripts through EventDriver::fire and checks what comes back. The
 * scripts talk to the driver through the shared MessageObject, whose ReturnValue becomes the
 * result of fire, while finished events and runtime errors are read from the driver and the host's
 * record.
 */
#include "platform/host/event_driver.h"
#include "platform/host/access_errors.h"
#include "platform/host/scripted_host.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

class EventDriverTest : public ::testing::Test {
  protected:
    // The driver is built from the two members above it, so they must stay declared first: members
    // are initialised in this order.
    ScriptedHost host{HostScript{}, HostSettings{}};
    MessageObject message;
    EventDriver driver{host, message};
};

TEST_F(EventDriverTest, TheResultIsTheReturnValueTheScriptLeftStartingFromZero) {
    // A value other than 0 shows that fire starts each script from 0 and puts the old value back
    // afterwards.
    message.ReturnValue = 5;
    EXPECT_EQ(driver.fire(QStringLiteral("w"), QStringLiteral("a"), [] {}), 0);
    EXPECT_EQ(
        driver.fire(QStringLiteral("w"), QStringLiteral("b"), [this] { message.ReturnValue = 1; }),
        1);
    EXPECT_EQ(message.ReturnValue, 5);  // the value outside any event is left as it was
}

TEST_F(EventDriverTest, AnEventFiredInsideAnotherLeavesTheOuterResultAlone) {
    const long outer = driver.fire(QStringLiteral("w"), QStringLiteral("outer"), [this] {
        message.ReturnValue = 1;
        const long inner = driver.fire(QStringLiteral("w.dw_1"), QStringLiteral("inner"), [] {});
        EXPECT_EQ(inner, 0);
        // The inner event started from 0 and returned 0, yet the outer script finds its own 1
        // again.
        EXPECT_EQ(message.ReturnValue, 1);
    });
    EXPECT_EQ(outer, 1);
    ASSERT_EQ(driver.fired().size(), 2);
    EXPECT_EQ(driver.fired().at(0).event, QStringLiteral("inner"));  // in the order they ended
    EXPECT_EQ(driver.fired().at(1).event, QStringLiteral("outer"));
}

TEST_F(EventDriverTest, ARuntimeErrorEndsTheScriptIsReportedAndGivesMinusOne) {
    bool after = false;
    const long result = driver.fire(QStringLiteral("w_con_x"), QStringLiteral("open"), [&] {
        throw NullObjectError(QStringLiteral("dw_9"));
        after = true;
    });
    // The exception does not leave fire: the caller sees only -1.
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(after);
    ASSERT_EQ(driver.fired().size(), 1);
    ASSERT_TRUE(driver.fired().at(0).runtimeError);
    EXPECT_TRUE(driver.fired().at(0).runtimeError->contains(QStringLiteral("dw_9")));
    const auto errors = host.record().entries<RuntimeErrorEntry>();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).where, QStringLiteral("w_con_x.open"));
    // An event that failed is still recorded as fired, next to its error entry.
    EXPECT_EQ(host.record().entries<FiredEvent>().size(), 1);
}

}  // namespace
}  // namespace fv
