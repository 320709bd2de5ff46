// The C stream callbacks plugged into libxml2's own I/O: a document is
// read from a system stream and saved to one, and a failing stream's error
// comes back to the caller after libxml2 returns.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>

#include "System/Exceptions_y.h"
#include "Text/StreamAdapters_y.h"

namespace {

class CyFailingInput : public CyObject, public virtual IyInputStream {
 public:
  Int64 Read(void*, Int64) override { throw QuillException(u"Disk gone."); }
};

void Silent(void*, const char*, ...) {}

}  // namespace

TEST(StreamCallbacksLibxml2Test, ReadAndSaveThroughSystemStreams) {
  const xmlInputReadCallback Read = StreamCallbackRead;
  const xmlInputCloseCallback Close = StreamCallbackClose;
  const xmlOutputWriteCallback Write = StreamCallbackWrite;
  const xmlOutputCloseCallback CloseOut = StreamCallbackClose;

  const std::string Text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"1\">" + std::string(100000, 'x') + "</r>\n";
  TyStreamCallbackContext In{New<CyAnsiStringBufferedInputStream>(Text), nullptr, nullptr};
  xmlDocPtr Doc = xmlReadIO(Read, Close, &In, "file:///r.xml", nullptr, XML_PARSE_NONET);
  ASSERT_NE(Doc, nullptr);
  EXPECT_NO_THROW(In.RethrowIfFailed());

  AnsiString Saved;
  TyStreamCallbackContext Out{nullptr, New<CyAnsiStringOutputStream>(Saved), nullptr};
  xmlSaveCtxtPtr Save = xmlSaveToIO(Write, CloseOut, &Out, "UTF-8", 0);
  ASSERT_NE(Save, nullptr);
  xmlSaveDoc(Save, Doc);
  xmlSaveClose(Save);
  xmlFreeDoc(Doc);
  EXPECT_NO_THROW(Out.RethrowIfFailed());
  EXPECT_TRUE(Saved == Text) << Saved.substr(0, 80);

  TyStreamCallbackContext Bad{New<CyFailingInput>(), nullptr, nullptr};
  xmlSetGenericErrorFunc(nullptr, Silent);
  xmlDocPtr None = xmlReadIO(Read, Close, &Bad, "file:///bad.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR);
  EXPECT_EQ(None, nullptr);
  xmlSetGenericErrorFunc(nullptr, nullptr);
  try {
    Bad.RethrowIfFailed();
    ADD_FAILURE() << "no error kept";
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"Disk gone.");
  }
}
