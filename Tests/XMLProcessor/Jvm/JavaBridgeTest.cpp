// The bridge between the native processors and the system's Java classes:
// factories, the natives of the input and output streams, the views of
// native lists, and every outcome of the resolver and redirector callbacks.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"
#include "XML/Resolver_y.h"
#include "XMLProcessor/EntityOriginChecker_y.h"
#include "XMLProcessor/JavaBridge_y.h"
#include "XMLProcessor/Jvm/JavaTestSupport.h"

namespace {

std::string U8(StringView S) { return CharToUTF8Lenient(S); }
String U(const std::string& S) { return UTF8ToCharStrict(S); }

// Calls one static method of the Java class TavrixTestBridge. Just the object slot of the argument
// is filled and the result is read as a Java string, so Signature must name a single object
// parameter and a String return.
String CallTest(const char* Name, const char* Signature, const RJavaObject& Argument) {
  auto Env = NewJavaEnv();
  auto Class = Env->FindClass(u"TavrixTestBridge");
  TJavaValue A;
  // An empty Ref goes over as Java null, so a test can hand a missing object to the Java side.
  A.l = Argument ? Argument->getID() : nullptr;
  return Env->JavaStringToNativeString(
      Env->CallStaticObjectMethodA(Class, Env->GetStaticMethodID(Class, Name, Signature), &A)->getID());
}

// Turns what a callback answered into one comparable line: its kind (sax, source or ls), system ID
// and encoding, then after the bar the outcome of its stream, which is null, the bytes read or the
// failure.
String Describe(const RJavaObject& O) { return CallTest("describe", "(Ljava/lang/Object;)Ljava/lang/String;", O); }

Ref<IyURL> FileURL(const std::filesystem::path& P) { return New<CyURL>(U("file://" + P.string())); }

class JavaBridgeTest : public ::testing::Test {
 protected:
  std::filesystem::path Put(const std::string& Name, const std::string& Text) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(Dir / Name, std::ios::binary) << Text;
    return Dir / Name;
  }
  // GoogleTest builds a new fixture for each test, so files put here by one test are not seen by
  // another.
  TyTempFolder Dir;
};

TEST_F(JavaBridgeTest, GettersAnswerOneFactoryEachAndProcessorsAreGlobal) {
  EXPECT_TRUE(TavrixInputStreamFactoryInstance() == TavrixInputStreamFactoryInstance());
  EXPECT_TRUE(TavrixProcessorFactoryInstance() == TavrixProcessorFactoryInstance());
  auto A = TavrixProcessorFactoryInstance()->CreateXercesXMLProcessor();
  auto B = TavrixProcessorFactoryInstance()->CreateXercesXMLProcessor();
  // The factory is shared but its products are not: two calls give two Java objects.
  EXPECT_FALSE(NewJavaEnv()->IsSameObject(A->getID(), B->getID()));
  // A JNI global reference may be used from any thread until it is deleted; a local one, as the
  // error writer has below, belongs to the thread that made it.
  EXPECT_EQ(NewJavaEnv()->GetObjectRefType(A->getID()), TyJavaRefType::Global);
  auto W = TavrixErrorWriterFactoryInstance()->CreateJavaTavrixErrorWriter();
  EXPECT_EQ(NewJavaEnv()->GetObjectRefType(W->getID()), TyJavaRefType::Local);
}

TEST_F(JavaBridgeTest, InputStreamReadsBytesEndsAndIsReleasedOnce) {
  // The literal is split because B, C, D and E are hex digits and would be read as part of the
  // \xFF escape. The six bytes are 41 FF 42 43 44 45.
  Ref<IyInputStream> In =
      New<TyBytesIn>(std::string("A\xFF"
                                 "BCDE",
                                 6));
  const int32_t Before = References(In);
  auto Java = TavrixInputStreamFactoryInstance()->CreateJavaTavrixInputStream(In, FileURL("/x.xml"));
  // The Java stream holds exactly one reference of its own, which keeps the native stream alive
  // while Java reads.
  EXPECT_EQ(References(In), Before + 1);
  // One byte first (0xFF is 255, not the end), blocks of two after it.
  EXPECT_EQ(U8(CallTest("readAll", "(Ljava/io/InputStream;)Ljava/lang/String;", Java)),
            CharToUTF8Lenient(String(u"A\u00FFBCDE")));
  // Java is still in scope here, so the reference was given back during the call and not by the
  // end of the wrapper.
  EXPECT_EQ(References(In), Before);  // closed twice, released once

  // Java's read() answers 0 to 255 or -1 at the end. The byte 0xFF must therefore arrive as 255;
  // sign-extended it would look like the end and cut off 0x7F.
  Ref<IyInputStream> Short = New<TyBytesIn>("\x01\xFF\x7F");
  auto J2 = TavrixInputStreamFactoryInstance()->CreateJavaTavrixInputStream(Short, nullptr);
  EXPECT_EQ(CallTest("readBytes", "(Ljava/io/InputStream;)Ljava/lang/String;", J2), u"1 255 127 -1");
}

TEST_F(JavaBridgeTest, FailedNativeReadFailsTheJavaRead) {
  // The flag true makes the native read fail. The URL is there to name the document in the Java
  // exception's message; no file is opened for it.
  auto Java = TavrixInputStreamFactoryInstance()->CreateJavaTavrixInputStream(New<TyBytesIn>("abc", true),
                                                                              FileURL("/stopped.xml"));
  EXPECT_EQ(CallTest("readAll", "(Ljava/io/InputStream;)Ljava/lang/String;", Java),
            u"failed: The document cannot be read (file:///stopped.xml).");
}

TEST_F(JavaBridgeTest, OutputStreamWritesLowBytesAndRanges) {
  auto Out = New<TyBytesOut>();
  const int32_t Before = References(Out);
  auto Java = TavrixOutputStreamFactoryInstance()->CreateJavaTavrixOutputStream(Out);
  EXPECT_EQ(CallTest("write", "(Ljava/io/OutputStream;)Ljava/lang/String;", Java), u"written");
  // Java's write(int) keeps the low eight bits of its argument, so each single write adds one
  // byte, in order with the ranges.
  EXPECT_EQ(Out->Bytes, std::string("\x41\x02\x03\x04", 4));
  // The count is back while the Java object is still referenced: the native stream is released
  // within the call.
  EXPECT_EQ(References(Out), Before);

  auto Failing = TavrixOutputStreamFactoryInstance()->CreateJavaTavrixOutputStream(New<TyBytesOut>(true));
  EXPECT_EQ(CallTest("write", "(Ljava/io/OutputStream;)Ljava/lang/String;", Failing),
            u"failed: The output cannot be written.");
}

TEST_F(JavaBridgeTest, ViewsReadTheNativeListsByIndexAndByName) {
  auto M = New<CyXMLPrefixMappings>();
  M->setNamespaceURIByPrefix(u"a", u"urn:a");
  M->setNamespaceURIByPrefix(u"b", u"urn:b");
  auto C = TavrixNamespaceContextFactoryInstance()->CreateJavaTavrixNamespaceContext(M);
  // Left of the bar the list is read by index, right of it by lookup. The unknown prefix c gives
  // an empty string, the unknown URI urn:x gives null, and xml is answered although it was never
  // added and the count stays 2.
  EXPECT_EQ(CallTest("namespaces", "(LTavrixNamespaceContext;)Ljava/lang/String;", C),
            u"2 a=urn:a b=urn:b | a=urn:a c=[] urn:b<-b urn:x<-null xml=http://www.w3.org/XML/1998/namespace");

  auto S = New<CyXMLSchemas>();
  S->setSchemaURLByNamespaceURI(u"urn:s", u"file:///s.xsd");
  auto V = TavrixXMLSchemasFactoryInstance()->CreateJavaTavrixXMLSchemas(S);
  EXPECT_EQ(CallTest("schemas", "(LTavrixXMLSchemas;)Ljava/lang/String;", V), u"1 urn:s>file:///s.xsd");

  auto P = New<CyXSLTParameters>();
  P->Add(u"a", u"", u"1");
  // A parameter with a namespace is shown as {urn:p}b, one with an empty namespace by its bare
  // name.
  P->Add(u"b", u"urn:p", u"two");
  auto J = TavrixXSLTParametersFactoryInstance()->CreateJavaTavrixXSLTParameters(P);
  EXPECT_EQ(CallTest("parameters", "(LTavrixXSLTParameters;)Ljava/lang/String;", J), u"2 a=1 {urn:p}b=two");
  // A null list is accepted and reads as an empty one.
  auto None = TavrixXSLTParametersFactoryInstance()->CreateJavaTavrixXSLTParameters(nullptr);
  EXPECT_EQ(CallTest("parameters", "(LTavrixXSLTParameters;)Ljava/lang/String;", None), u"0");
}

TEST_F(JavaBridgeTest, TraceListIsMadeEmpty) {
  auto T = TavrixXSLTTraceListFactoryInstance()->CreateTavrixXSLTTraceList();
  ASSERT_TRUE(T);
  EXPECT_EQ(T->Size(), 0);
}

// ------------------------------------------------------------ callbacks

TEST_F(JavaBridgeTest, ResolveOpensMergedFilesAndSubstitutesTheRest) {
  const auto Doc = Put("doc.xml", "<doc/>");
  // base.xsl is never written: the base only supplies the folder that relative references are
  // resolved against.
  const String Base = U("file://" + (Dir / "base.xsl").string());
  auto W = TavrixErrorWriterFactoryInstance()->CreateJavaTavrixErrorWriter();
  auto R = TavrixResolverFactoryInstance()->CreateJavaTavrixResolver(W);
  const String Opened = Describe(JavaResolve(u"doc.xml", Base, R, W));
  EXPECT_EQ(Opened.substr(0, 4), u"sax ") << U8(Opened);
  EXPECT_NE(Opened.find(u"bytes: <doc/>"), String::npos) << U8(Opened);
  // An absolute reference needs no base and must give the very same answer as the relative one.
  EXPECT_EQ(Describe(JavaResolve(U("file://" + Doc.string()), u"", R, W)), Opened);

  // The first two cases fail as URLs, "doc.xml" for want of a base and "sub/" because it names a
  // folder. "missing.xml" resolves, fails at the opening, and is reported by its file path instead
  // of its URL.
  struct {
    const char16_t* Href;
    String Base;
    String Expected;
  } Cases[] = {
      // A malformed reference comes as a missing source with its own message.
      {u"doc.xml", u"", u"sax null | source null UTF-8 | not found: The URL is not valid (doc.xml)."},
      {u"sub/", Base, U("sax null | source null UTF-8 | not found: The URL is not valid (sub/).")},
      {u"missing.xml", Base,
       U("sax null | source null UTF-8 | not found: " + (Dir / "missing.xml").string() +
         " (No such file or directory)")},
  };
  for (const auto& C : Cases) EXPECT_EQ(Describe(JavaResolve(C.Href, C.Base, R, W)), C.Expected) << U8(C.Href);
}

TEST_F(JavaBridgeTest, ResolveEntityKeepsEntitiesToTheDocumentsOrigin) {
  const String Local = U("file://" + (Dir / "doc.xml").string());
  // Neither file is created. An allowed entity is answered with its absolute system ID and no
  // stream, so nothing is opened here.
  const String Ent = U("file://" + (Dir / "e.ent").string());
  struct {
    // SAX names: "%p" is a parameter entity, "[dtd]" the external DTD subset, and a plain "e" a
    // general entity.
    const char16_t* Name;
    String Base;
    const char16_t* SystemID;
    // A refusal is worded like a missing file, also for /etc/passwd, which does exist on Linux;
    // the parser gets a stream that fails instead of the content.
    String Expected;
  } Cases[] = {
      {u"%p", Local, u"e.ent", u"source " + Ent + u" null | null"},
      {u"[dtd]", Local, u"e.ent", u"source " + Ent + u" null | null"},
      {u"%p", u"http://example.org/d.xml", u"http://example.org/e.ent", u"source http://example.org/e.ent null | null"},
      // Another host, another port, or a local file from a server: refused.
      {u"%p", u"http://example.org/d.xml", u"http://other.org/e.ent",
       u"source http://other.org/e.ent UTF-8 | not found: http://other.org/e.ent (No such file or directory)"},
      {u"e", u"http://example.org:80/d.xml", u"http://example.org:81/e.ent",
       u"source http://example.org:81/e.ent UTF-8 | not found: http://example.org:81/e.ent (No such file or "
       u"directory)"},
      {u"[dtd]", u"http://example.org/d.xml", u"file:///etc/passwd",
       u"source file:///etc/passwd UTF-8 | not found: /etc/passwd (No such file or directory)"},
      {u"%p", u"no base", u"e.ent", u"source e.ent UTF-8 | malformed: The URL is not valid (e.ent)."},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(Describe(JavaResolveEntity(C.Name, u"", C.Base, C.SystemID)), C.Expected) << U8(C.SystemID);
  }
}

TEST_F(JavaBridgeTest, CatalogMappingsAreFetchedFromAnyOrigin) {
  const String DTD = U("file://" + Put("t.dtd", "<!ELEMENT t EMPTY>").string());
  const String XSD = U("file://" + Put("t.xsd", "<schema/>").string());
  // Held by pointer so that the catalog can be ended in the middle of the test, before the cases
  // that must run without it.
  auto Catalog = std::make_unique<TyScopedCatalog>(New<TyTestCatalog>(u"-//T//DTD t//EN", DTD, u"urn:t", XSD));
  // The document comes from http and the mapped DTD is a local file, a pair the origin rule
  // refuses when no catalog maps it.
  EXPECT_EQ(Describe(JavaResolveEntity(u"[dtd]", u"-//T//DTD t//EN", u"http://example.org/d.xml",
                                       u"http://example.org/t.dtd")),
            u"source " + DTD + u" null | null");
  // A resource with no system ID resolves by its namespace alone.
  const String Mapped = Describe(JavaResolveResource(u"urn:t", u"", u"http://example.org/d.xml"));
  EXPECT_EQ(Mapped, u"ls " + XSD + u" null | null");
  Catalog.reset();
  // With no mapping and no system ID the name in the message is empty, hence the two spaces after
  // "not found:".
  EXPECT_EQ(Describe(JavaResolveResource(u"urn:unknown", u"", u"http://example.org/d.xml")),
            u"ls  UTF-8 | not found:  (No such file or directory)");
  // urn:t is no longer mapped, and "::" is no usable base, so s.xsd cannot be made absolute and is
  // reported as it was given.
  EXPECT_EQ(Describe(JavaResolveResource(u"urn:t", u"s.xsd", u"::")),
            u"ls s.xsd UTF-8 | malformed: The URL is not valid (s.xsd).");
}

TEST_F(JavaBridgeTest, RedirectorOpensDocumentsWithTheirEncoding) {
  const String URL = U("file://" + Put("r.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>").string());
  const String Opened = Describe(JavaRedirectorOpen(URL));
  // The 3 is the length of "ls ": only the kind and the system ID are compared, not the encoding
  // that follows.
  EXPECT_EQ(Opened.substr(0, URL.size() + 3), u"ls " + URL) << U8(Opened);
  EXPECT_EQ(Describe(JavaRedirectorOpen(u"not a url")),
            u"ls not a url UTF-8 | malformed: The URL is not valid (not a url).");
  // The stream starts with the XML declaration itself, so the parser still sees the whole
  // document.
  EXPECT_NE(Opened.find(u"bytes: <?xml"), String::npos) << U8(Opened);
  // A valid URL without a file gets as far as the opening, unlike "not a url" above, and so has
  // the other message.
  const String Gone = U("file://" + (Dir / "gone.xml").string());
  EXPECT_EQ(Describe(JavaRedirectorOpen(Gone)),
            u"ls " + Gone + u" UTF-8 | not found: " + U((Dir / "gone.xml").string()) + u" (No such file or directory)");
}

TEST(EntityOriginCheckerTest, SameOriginOnly) {
  struct {
    const char16_t *Reference, *Target;
    bool Allowed;
  } Cases[] = {
      {u"http://h/a.xml", u"http://h/b/c.ent", true},    {u"http://u:p@h:8080/a.xml", u"http://u:p@h:8080/e.ent", true},
      {u"http://h/a.xml", u"https://h/e.ent", false},    {u"http://h:80/a.xml", u"http://h:81/e.ent", false},
      {u"http://u@h/a.xml", u"http://v@h/e.ent", false}, {u"file:///a/b.xml", u"file:///etc/e.ent", true},
      {u"http://h/a.xml", u"file:///etc/passwd", false}, {u"file:///a/b.xml", u"http://h/e.ent", false},
  };
  for (const auto& C : Cases) {
    // Check reports a refusal by throwing, so the pair counts as allowed unless a QuillException
    // arrives. The order matters: the referring document first, then the entity.
    bool Allowed = true;
    try {
      CyEntityOriginChecker::Check(C.Reference, C.Target);
    } catch (const QuillException&) {
      Allowed = false;
    }
    // The pair is added to the message because all cases share this line; a failed case does not
    // stop the ones after it.
    EXPECT_EQ(Allowed, C.Allowed) << U8(C.Reference) << " -> " << U8(C.Target);
  }
}

}  // namespace
