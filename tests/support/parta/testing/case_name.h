// Names the cases of a parameterised test by their own short `name` member,
// so test names stay the same from run to run.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace parta::testing {

struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& param_info) const {
    return std::string(param_info.param.name);
  }
};

}  // namespace parta::testing
