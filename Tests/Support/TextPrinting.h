// GoogleTest prints UTF-16 texts itself (as u"..."); this header stays so
// that tests may include it without caring which version prints them.
#pragma once

#include <gtest/gtest-printers.h>
