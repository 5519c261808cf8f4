#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace fv::test {

// Fonts, layout, printing and widgets need an application object: a test program that includes
// this header gets one for the whole program.
class QtApplicationEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "ferrovane_test";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

  private:
    std::unique_ptr<QApplication> m_app;
};

inline ::testing::Environment *const kQtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace fv::test
