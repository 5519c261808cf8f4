#pragma once

#include "platform/result.h"

#include <gtest/gtest.h>

namespace fv {

// Passes for a Result that holds no error, else fails with the error's words:
//     ASSERT_TRUE(succeeded(loadShippedViews(views)));
template <class T>
::testing::AssertionResult succeeded(const Result<T> &result) {
    if (result)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.error().toString().toStdString();
}

// The words of a Result's error for a test that reads them; empty when it holds none.
template <class T>
QString errorText(const Result<T> &result) {
    return result ? QString() : result.error().toString();
}

}  // namespace fv
