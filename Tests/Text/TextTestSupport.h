// Helpers shared by the text-area tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "System/Exceptions_y.h"

// Runs F and answers the message of the exception E it raises; fails the
// test when it raises nothing or something else.
template <class E, class F>
String MessageOf(F&& Fn) {
  try {
    Fn();
  } catch (const E& X) {
    return X.Message();
  } catch (const std::exception& X) {
    ADD_FAILURE() << "unexpected exception: " << X.what();
    return u"<other exception>";
  }
  ADD_FAILURE() << "no exception";
  return u"<no exception>";
}

inline std::string Bytes(std::initializer_list<int> B) {
  std::string R;
  for (int V : B) R.push_back(static_cast<char>(V));
  return R;
}
