#pragma once

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

namespace fv {

// Laying out and printing views needs fonts, and fonts need an application object: a test
// program that prints includes this header, which makes one for the whole program.
class GuiApplicationEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "ferrovane_test";
        static char *argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            m_app = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

  private:
    std::unique_ptr<QGuiApplication> m_app;
};

inline ::testing::Environment *const kGuiApplication =
    ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

}  // namespace fv
