/*
 * Turns failures reported by the XML engine, raised exceptions and callers' own texts into error
 * records, and formats those records for display. A failed load goes through Create_FFF, which
 * fills one main record and, where the engine offers it, a CyMSXMLErrors list with one
 * CyMSXMLError per entry. Reasons from the engine are cleaned on the way in, and an empty one is
 * replaced by the text of EFailMessage. In the records -1 stands for an unknown line, column or
 * code, and the display methods leave such parts out.
 */
#include "XML/MSXMLErrors_y.h"

#include "IO/PathSyntax_y.h"
#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "System/RFC2396_y.h"
#include "System/StringReplace_y.h"
#include "Text/UTF_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"

// Serves both as the fallback reason and as the text RemoveEFailLines searches for, so changing it
// changes both.
String EFailMessage() { return u"Unspecified error"; }

namespace {

bool IsBlank(Char C) { return C == 9 || C == 10 || C == 13 || C == 32; }

// Every run of blanks, line breaks included, becomes one space: "a \r\n\tb" gives "a b". Runs at
// either end shrink to one space but are not removed.
String CollapseBlanks(StringView Text) {
  String R;
  bool InRun = false;
  for (Char C : Text) {
    if (IsBlank(C)) {
      if (!InRun) R.push_back(u' ');
      InRun = true;
    } else {
      R.push_back(C);
      InRun = false;
    }
  }
  return R;
}

String Trim(StringView S) {
  size_t B = 0, E = S.size();
  while (B < E && IsBlank(S[B])) ++B;
  while (E > B && IsBlank(S[E - 1])) --E;
  return String(S.substr(B, E - B));
}

// Collapsing and trimming come before the empty test, so a reason made only of blanks also gets
// the fallback.
String CleanMSXMLErrorReason(StringView Reason) {
  String R = Trim(CollapseBlanks(Reason));
  return R.empty() ? EFailMessage() : R;
}

// Does not trim, unlike CleanMSXMLErrorReason; the fallback applies only when nothing at all is
// left after the conversion.
String CleanXMLErrorReason(StringView Reason) {
  String R = InternalProtocolURLToFileURL(CollapseBlanks(Reason));
  return R.empty() ? EFailMessage() : R;
}

// Matches the message only together with its CR LF, so it has to run before any blanks are
// collapsed.
String RemoveEFailLines(StringView Reason) { return ReplaceAllText(Reason, EFailMessage() + u"\r\n", u"", true); }

// Pads to eight upper-case digits: 255 gives "0x000000FF".
String Hex8(Integer Code) { return FormatText(u"0x%.8X", {Code}); }

// The reason shown in the long message: lines joined by single blanks,
// ending in a full stop.
String DisplayReason(StringView Reason) {
  String S(Reason);
  // With LF turned into CR, a CR LF pair becomes two CRs with an empty piece between them, which
  // the E > Start test below skips. "a\r\nb" thus gives "a b.", and an empty reason gives ".".
  for (Char& C : S)
    if (C == u'\n') C = u'\r';
  String R;
  size_t Start = 0;
  bool First = true;
  while (Start <= S.size()) {
    size_t E = S.find(u'\r', Start);
    if (E == String::npos) E = S.size();
    if (E > Start) {
      if (!First) R += u' ';
      R += Trim(StringView(S).substr(Start, E - Start));
      First = false;
    }
    Start = E + 1;
  }
  if (R.empty() || R.back() != u'.') R += u'.';
  return R;
}

}  // namespace

// ---------------------------------------------------------------- CyMSXMLError

CyMSXMLError::CyMSXMLError(StringView URL, StringView Reason, StringView ReasonDoc, StringView ReasonID,
                           TyMSXMLErrorSeverity Severity, Integer Line, Integer Linepos,
                           const Ref<IyXMLAddress>& XMLAddress, StringView XPath)
    : _Line(Line),
      _Linepos(Linepos),
      _Reason(CleanMSXMLErrorReason(Reason)),
      _ReasonDoc(ReasonDoc),
      _ReasonID(ReasonID),
      _ReasonParameters(New<CyFastStringList>()),
      _Severity(Severity),
      _URL(URL),
      _XMLAddress(XMLAddress),
      _XPath(XPath) {}

// Delegates, so the reason is cleaned here as well; the documentation text and the ID stay empty.
CyMSXMLError::CyMSXMLError(StringView URL, StringView Reason, TyMSXMLErrorSeverity Severity, Integer Line,
                           Integer Linepos, const Ref<IyXMLAddress>& XMLAddress, StringView XPath)
    : CyMSXMLError(URL, Reason, u"", u"", Severity, Line, Linepos, XMLAddress, XPath) {}

CyMSXMLError::CyMSXMLError(const Ref<IXMLDOMParseError2>& E, TyConvertedURL* URLs) {
  Integer L = E->Get_line(), C = E->Get_linepos();
  // The engine's 0 for line or column is stored as -1, the records' mark for unknown.
  _Line = L != 0 ? L : -1;
  _Linepos = C != 0 ? C : -1;
  // The filter must come first: cleaning turns CR LF into a space, after which the filter would
  // find nothing.
  _Reason = CleanMSXMLErrorReason(RemoveEFailLines(E->Get_reason()));
  // The hex code is only the default; a non-empty ID from IyXMLDOMParseErrorKey replaces it when
  // the error object supports that interface.
  _ReasonID = Hex8(E->Get_errorCode());
  if (Ref<IyXMLDOMParseErrorKey> Key = Query<IyXMLDOMParseErrorKey>(E))
    if (String ID = Key->getReasonID(); !ID.empty()) _ReasonID = ID;
  _ReasonParameters = New<CyFastStringList>();
  for (Integer I = 0, N = E->Get_errorParametersCount(); I < N; ++I)
    _ReasonParameters->InsertAtEnd(E->errorParameters(I));
  _Severity = sevError;
  String EngineURL = E->Get_url();
  if (!URLs) {
    _URL = URLFromMSXMLURL(EngineURL);
  } else {
    // Made tells an unused cache from one that holds an empty engine URL; the text comparison
    // alone would take the two for equal.
    if (!URLs->Made || URLs->EngineURL != EngineURL) {
      // Conversion comes before the move, which empties EngineURL. If it raises, the cache still
      // holds its previous matching pair.
      URLs->URL = URLFromMSXMLURL(EngineURL);
      URLs->EngineURL = std::move(EngineURL);
      URLs->Made = true;
    }
    _URL = URLs->URL;
  }
  _XPath = E->Get_errorXPath();
}

// ---------------------------------------------------------------- CyMSXMLErrors

CyMSXMLErrors::CyMSXMLErrors(const Ref<IXMLDOMParseError2>& E) {
  Ref<IXMLDOMParseErrorCollection> All = E->Get_allErrors();
  // One cache serves the whole loop, so a list whose entries all name the same document converts
  // its URL once.
  CyMSXMLError::TyConvertedURL URLs;
  for (Integer I = 0, N = All->Get_length(); I < N; ++I)
    _MSXMLErrors.push_back(New<CyMSXMLError>(All->Get_item(I), &URLs));
}

CyMSXMLErrors::CyMSXMLErrors(const std::vector<Ref<IyMSXMLError>>& MSXMLErrors) : _MSXMLErrors(MSXMLErrors) {}

Ref<IyMSXMLError> CyMSXMLErrors::getMSXMLErrors(Integer Index) {
  constexpr Integer AssertIndex = 1;
  // Index is zero-based and must be below getCount().
  yAssert(Index >= 0 && size_t(Index) < _MSXMLErrors.size(), u"Source\\XML\\MSXMLErrors_y", AssertIndex);
  return _MSXMLErrors[Index];
}

// ---------------------------------------------------------------- CyXMLError

Ref<IyXMLError> CyXMLError::Create_AAA(const std::vector<Ref<IyMSXMLError>>& MSXMLErrors) {
  // Only the list is filled. The record's own URL and reason stay empty and its line, column and
  // code stay -1, so the details are found in the list entries alone.
  Ref<CyXMLError> R = New<CyXMLError>();
  R->_MSXMLErrors = New<CyMSXMLErrors>(MSXMLErrors);
  return R;
}

Ref<IyXMLError> CyXMLError::Create_BBB(StringView URL, Integer Line, Integer Linepos, StringView Reason,
                                       Integer ReasonCode, const Ref<IyXMLAddress>& XMLAddress, StringView XPath) {
  Ref<CyXMLError> R = New<CyXMLError>();
  R->_URL = URL;
  R->_Line = Line;
  R->_Linepos = Linepos;
  R->_Reason = CleanXMLErrorReason(Reason);
  R->_ReasonCode = ReasonCode;
  R->_XMLAddress = XMLAddress;
  R->_XPath = XPath;
  return R;
}

Ref<IyXMLError> CyXMLError::Create_CCC(StringView URL, Integer Line, Integer Linepos, StringView Reason,
                                       Integer ReasonCode) {
  return Create_BBB(URL, Line, Linepos, Reason, ReasonCode, nullptr, u"");
}

// The formatted reason is stored as it is, without CleanXMLErrorReason: line breaks survive, and
// an empty text gets no fallback. Create_EEE does the same and adds a code.
Ref<IyXMLError> CyXMLError::Create_DDD(StringView URL, StringView FormatStr, TyFormatArgs Args) {
  Ref<CyXMLError> R = New<CyXMLError>();
  R->_URL = URL;
  R->_Reason = FormatText(FormatStr, Args);
  return R;
}

Ref<IyXMLError> CyXMLError::Create_EEE(StringView URL, StringView FormatStr, TyFormatArgs Args, Integer ReasonCode) {
  Ref<CyXMLError> R = New<CyXMLError>();
  R->_URL = URL;
  R->_Reason = FormatText(FormatStr, Args);
  R->_ReasonCode = ReasonCode;
  return R;
}

Ref<IyXMLError> CyXMLError::Create_FFF(StringView URL, const Ref<IXMLDOMParseError>& E) {
  Ref<CyXMLError> R = New<CyXMLError>();
  try {
    String U = E->Get_url();
    if (U.empty()) R->_URL = URL;
    else R->_URL = U == URL ? U : URLFromMSXMLURL(U);
    // The last line of the reason (what follows its last CR LF) is dropped.
    String Reason = RemoveEFailLines(E->Get_reason());
    String Joined;
    size_t Start = 0;
    bool First = true;
    // Only pieces that end in CR LF are joined: "A\r\nB\r\nC" gives "A B". A reason without any CR
    // LF leaves Joined empty and so becomes the fallback text.
    for (;;) {
      size_t P = Reason.find(u"\r\n", Start);
      if (P == String::npos) break;
      if (!First) Joined += u' ';
      Joined += Reason.substr(Start, P - Start);
      First = false;
      Start = P + 2;
    }
    R->_Reason = CleanXMLErrorReason(Joined);
    Integer L = E->Get_line(), C = E->Get_linepos();
    R->_Line = L != 0 ? L : -1;
    R->_Linepos = C != 0 ? C : -1;
    R->_ReasonCode = E->Get_errorCode();
  } catch (...) {
    // Sets every field the block above may already have written, so a failure halfway leaves no
    // mixture of old and new values.
    R->_URL = URL;
    R->_Line = R->_Linepos = -1;
    R->_Reason = EFailMessage() + u"\r\n";
    R->_ReasonCode = -1;
  }
  R->_XMLAddress = nullptr;
  R->_XPath.clear();
  try {
    // The list is optional: if the interface is absent or reading an entry raises, the main record
    // is still returned, with a nil list.
    if (Ref<IXMLDOMParseError2> E2 = QueryOrRaise<IXMLDOMParseError2>(E)) R->_MSXMLErrors = New<CyMSXMLErrors>(E2);
  } catch (...) {
    R->_MSXMLErrors = nullptr;
  }
  return R;
}

Ref<IyXMLError> CyXMLError::Create_GGG(const std::exception& E) {
  Ref<CyXMLError> R = New<CyXMLError>();
  // Exceptions of other types carry no engine code and keep -1.
  auto* Engine = dynamic_cast<const EXMLEngineError*>(&E);
  R->_ReasonCode = Engine ? Engine->ErrorCode() : -1;
  String Text = ExceptionMessageW(E);
  // A message with this separator holds the reason, then a quoted piece of source that ends at
  // "-->". Without the separator the whole text is the reason, and line and column stay unknown.
  size_t P = Text.find(u"\r\n\n");
  if (P != String::npos) {
    R->_Reason = CleanXMLErrorReason(StringView(Text).substr(0, P));
    size_t From = P + 3;
    size_t Marker = Text.find(u"-->", From);
    String Quoted = Marker == String::npos ? String() : Text.substr(From, Marker - From);
    Integer Lines = 1;
    size_t LastStart = 0;
    for (size_t Q = Quoted.find(u"\r\n"); Q != String::npos; Q = Quoted.find(u"\r\n", Q + 2)) {
      ++Lines;
      LastStart = Q + 2;
    }
    R->_Line = Lines;
    R->_Linepos = static_cast<Integer>(Quoted.size() - LastStart) + 1;
  } else {
    R->_Reason = CleanXMLErrorReason(Text);
  }
  return R;
}

// Each part is a line of its own, such as " Code:  \t0x000000FF\r\n". Path or URL and the reason
// appear in every message; the others only when known.
String CyXMLError::getLongDisplayMessage() {
  auto Line = [](StringView Label, StringView Sep, StringView Value) {
    return u" " + String(Label) + String(Sep) + u"\t" + String(Value) + u"\r\n";
  };
  String R;
  String Shown = CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(StringView(_URL));
  if (CyURLSyntax::IsLocalOrNetworkURL(_URL)) R += Line(u"Path", u":  ", Shown);
  else R += Line(u"URL", u":   ", Shown);
  R += Line(u"Reason", u":", DisplayReason(_Reason));
  if (_ReasonCode != -1) R += Line(u"Code", u":  ", Hex8(_ReasonCode));
  if (_Line > 0) R += Line(u"Line", u":  ", FormatText(u"%d", {_Line}));
  if (_Linepos > 0) R += Line(u"Column", u":", FormatText(u"%d", {_Linepos}));
  if (!_XPath.empty()) R += Line(u"XPath", u": ", _XPath);
  return R;
}

String CyXMLError::getShortDisplayMessage() {
  String R;
  // The position is shown only if both numbers are known, unlike the long message, which tests
  // them separately.
  if (_Line > 0 && _Linepos > 0) R += FormatText(u"Line %d Column %d", {_Line, _Linepos}) + u"\r\n";
  if (_ReasonCode != -1) R += Hex8(_ReasonCode) + u" - ";
  return R + _Reason;
}

// ---------------------------------------------------------------- URLs

String URLFromMSXMLURL(StringView Text) {
  // Local paths are POSIX paths: what follows "file://" is the path itself,
  // escaped as the engine reports its URLs.
  if (Text.starts_with(u"file:///")) return CyPathSyntax::ToURLSyntax(CyRFC2396::Unescape(Text.substr(7)));
  if (Text.starts_with(u"file://")) return String(Text);
  return InternalProtocolURLToFileURL(Text);
}

String NormalizeURLEscaping(StringView URL) {
  TyURLSyntaxParts P = CyURLSyntax::Split(URL);
  // Folders are split before unescaping, so an escaped slash inside a folder name does not turn
  // into a separator.
  TyArrayOfUTF16LE Folders = CyUTF16LEEncoded::SplitFolders(P.Folders, u"/");
  // The inner call unescapes and the outer one escapes the result, so text that was already
  // escaped is not escaped twice.
  Folders = CyUTF16LEEncoded::ChangeScaping__FOLDERS_ONLY__(
      utfEscaped, CyUTF16LEEncoded::ChangeScaping__FOLDERS_ONLY__(utfUnescaped, Folders, utfEscaped), utfUnescaped);
  auto Again = [](const String& S) {
    return CyUTF16LEEncoded::ChangeScaping__SINGLE_PART_ONLY__(
        utfEscaped, CyUTF16LEEncoded::ChangeScaping__SINGLE_PART_ONLY__(utfUnescaped, S, utfEscaped), utfUnescaped);
  };
  P.Folders = CyUTF16LEEncoded::BuildFolders(Folders, u"/");
  P.FileName = Again(P.FileName);
  P.FileExt = Again(P.FileExt);
  return CyURLSyntax::Build(P);
}
