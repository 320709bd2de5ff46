// The sentences a failed HTTP exchange raises: each line of the transfer's
// error text begins in capitals and ends in one full stop.
#include <gtest/gtest.h>

#include "IO/URL_y.h"
#include "RemoteFS/ChilkatHTTP_y.h"
#include "System/Exceptions_y.h"
#include "System/Quill_y.h"

namespace {

TEST(HTTPErrorText, EveryLineEndsInOneFullStop) {
  const struct {
    const char16_t* Error;
    const char16_t* Shown;
  } Cases[] = {
      {u"could not connect", u"Could not connect."},
      {u"the server said no..", u"The server said no."},
      {u"refused .", u"Refused."},
      {u"path:", u"Path:"},
      {u"first line \r\nsecond line.", u"First line.\r\nSecond line."},
      {u"", u"Unspecified HTTP error."},
  };
  for (const auto& C : Cases) {
    const Ref<CyChilkatHTTPRequest> R = New<CyChilkatHTTPRequest>(New<CyURL>(u"https://127.0.0.1/a.xml"), u"GET");
    try {
      R->RaiseError(C.Error);
      ADD_FAILURE() << "nothing raised";
    } catch (const QuillException& E) {
      EXPECT_EQ(E.Message(), C.Shown);
    }
  }
}

}  // namespace
