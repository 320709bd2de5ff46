// URL and path texts: splitting and joining again, checking, simplifying and
// combining. Splits are lossless, simplifying settles in one step, and a
// check that fails says why.
#include "FuzzSupport.h"
#include "IO/PathSyntax_y.h"
#include "IO/URLSyntax_y.h"

TAVRIX_FUZZ_STARTUP(MIMETypes StackTrace Random RegistryHive)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const String Text = FuzzText(Data, Size);
  // Two texts: a base and a reference, cut at the first line end.
  const size_t Cut = Text.find(u'\n');
  const String A = Text.substr(0, Cut);
  const String B = Cut == String::npos ? String() : Text.substr(Cut + 1);

  for (const String& U : {A, B}) {
    if (!CyURLSyntax::IsURN(U)) {
      TyURLSyntaxParts Parts;
      if (FuzzRun([&] { Parts = CyURLSyntax::Split(U); })) FUZZ_CHECK(CyURLSyntax::Build(Parts) == U);
      FuzzRun([&] { CyURLSyntax::Build(CyURLSyntax::SplitToUTF16LEUnescaped(U)); });
    }
    String Error;
    if (!CyURLSyntax::IsValidURL(U, Error)) FUZZ_CHECK(!Error.empty());
    String Simple;
    if (CyURLSyntax::CheckAndSimplify(U, Simple)) FUZZ_CHECK(!Simple.empty());
    const String S = CyURLSyntax::Simplify(U);
    if (!S.empty()) FUZZ_CHECK(CyURLSyntax::Simplify(S) == S);
    FuzzRun([&] { CyURLSyntax::CorrectEncodingAndScaping(U); });
    FuzzRun([&] { CyURLSyntax::ToPathSyntax(U); });
    CyURLSyntax::GetFirstDirectory(U, false);
    CyURLSyntax::ProtocolOf(U);
    CyURLSyntax::IsReadOnly(U);

    TyPathSyntaxParts P;
    if (FuzzRun([&] { P = CyPathSyntax::Split(U); }))
      FUZZ_CHECK(CyPathSyntax::Build(P.Drive, P.Folders, P.FileName, P.FileExt) == U);
    const String PS = CyPathSyntax::Simplify(U);
    if (!PS.empty()) FUZZ_CHECK(CyPathSyntax::Simplify(PS) == PS);
    FuzzRun([&] { CyPathSyntax::ToURLSyntax(U); });
  }
  if (CyURLSyntax::IsValidURL(A)) {
    String C;
    if (FuzzRun([&] { C = CyURLSyntax::Combine(A, B); })) FUZZ_CHECK(CyURLSyntax::IsValidURL(C));
    FuzzRun([&] { CyURLSyntax::MakeRelative(A, B); });
    FuzzRun([&] { CyURLSyntax::AreEqual(A, B); });
  }
  FuzzRun([&] { CyPathSyntax::Combine(A, B); });
  return 0;
}
