#include "Localization/PO_y.h"

#include "IO/FileSystem_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "System/String_y.h"
#include "Text/Codecs_y.h"
#include "Text/EncodingStreams_y.h"

namespace {

constexpr StringView SyntaxErrorHead = u"PO syntax error:\r\n";
constexpr StringView LookupErrorHead = u"PO error:\r\n";
constexpr StringView FuzzyFlag = u"#, fuzzy";

[[noreturn]] void RaiseSyntax(StringView Detail) { throw QuillException(String(SyntaxErrorHead) + String(Detail)); }

[[noreturn]] void RaiseSyntax(StringView Format, TyFormatArgs Args) {
  throw QuillException(String(SyntaxErrorHead) + FormatText(Format, Args));
}

[[noreturn]] void RaiseNotFound(StringView MsgID) {
  throw QuillException(String(LookupErrorHead) + u"Cannot find: \"" + String(MsgID) + u"\"");
}

void ReplaceAll(String& S, StringView From, StringView To) {
  if (S.find(From) != String::npos) S = yString::Replace(S, From, To, true);
}

bool StartsWith(StringView S, StringView Head) { return S.substr(0, Head.size()) == Head; }

// The signature of a text: its %d, %s and escapes in order. Raises for an
// ampersand and for a backslash that starts no known escape.
String Signature(StringView Text) {
  String Sig;
  const size_t N = Text.size();
  for (size_t I = 0; I < N; ++I) {
    Char C = Text[I];
    if (C == u'&') RaiseSyntax(u"& not allowed\r\n%s", {Text});
    if (C == u'%' && I + 1 < N && (Text[I + 1] == u'd' || Text[I + 1] == u's')) {
      Sig += u'%';
      Sig += Text[I + 1];
      ++I;
    } else if (C == u'\\') {
      if (I + 1 < N && (Text[I + 1] == u'"' || Text[I + 1] == u'n' || Text[I + 1] == u't')) {
        ++I;
      } else if (Text.substr(I + 1, 7) == u"x{FFFD}") {
        I += 7;
      } else {
        RaiseSyntax(u"Illegal escape\r\n%s", {Text});
      }
      Sig += u'\\';
    }
  }
  return Sig;
}

// The value of a "msgid " or "msgstr " line: between the first and the last
// double quote after the keyword, unescaped. A line without two quotes has
// no value and is a syntax error.
String LineValue(const String& Line, size_t KeywordLength) {
  size_t First = Line.find(u'"', KeywordLength);
  size_t Last = Line.rfind(u'"');
  if (First == String::npos || Last == First) RaiseSyntax(Line);
  return UnescapePOValue(StringView(Line).substr(First + 1, Last - First - 1));
}

}  // namespace

String NormalizePOLineBreaks(StringView Text) {
  String R;
  R.reserve(Text.size() + Text.size() / 32);
  const size_t N = Text.size();
  for (size_t I = 0; I < N; ++I) {
    Char C = Text[I];
    if (C == u'\r') {
      R += u"\r\n";
      if (I + 1 < N && Text[I + 1] == u'\n') ++I;
    } else if (C == u'\n') {
      R += u"\r\n";
    } else {
      R += C;
    }
  }
  return R;
}

String UnescapePOValue(StringView Value) {
  TyArrayOfString Pieces = yString::Split2(Value, u"\\\\");
  String R;
  for (size_t I = 0; I < Pieces.size(); ++I) {
    if (I > 0) R += u'\\';
    ReplaceAll(Pieces[I], u"\\n", u"\r\n");
    ReplaceAll(Pieces[I], u"\\\"", u"\"");
    R += Pieces[I];
  }
  return R;
}

String EscapePOValue(StringView Value) {
  TyArrayOfString Pieces = yString::Split2(Value, u"\\");
  String R;
  for (size_t I = 0; I < Pieces.size(); ++I) {
    if (I > 0) R += u"\\\\";
    ReplaceAll(Pieces[I], u"\r\n", u"\\n");
    ReplaceAll(Pieces[I], u"\"", u"\\\"");
    R += Pieces[I];
  }
  return R;
}

String RemoveAmpersands(StringView Text) {
  String R;
  R.reserve(Text.size());
  for (Char C : Text)
    if (C != u'&') R += C;
  return R;
}

bool IsRunTimeText(StringView Text) { return !Text.empty() && Text.front() == u'[' && Text.back() == u']'; }

CyPO::TyRows::const_iterator CyPO::Row(Integer Index) {
  if (!_IndexValid) {
    _Index.clear();
    _Index.reserve(_Dictionary.size());
    for (auto It = _Dictionary.cbegin(); It != _Dictionary.cend(); ++It) _Index.push_back(It);
    _IndexValid = true;
  }
  if (Index < 0 || static_cast<size_t>(Index) >= _Index.size())
    throw EStringListError(u"List index out of bounds (%d)", {Index});
  return _Index[static_cast<size_t>(Index)];
}

CyPO::TyRows::const_iterator CyPO::Find(StringView MsgID) {
  String Key = NormalizePOLineBreaks(MsgID);
  auto It = _Dictionary.find(Key);
  if (It == _Dictionary.end()) RaiseNotFound(MsgID);
  return It;
}

void CyPO::Store(String MsgID, StringView Properties, String MsgStr) {
  auto [It, Added] = _Dictionary.try_emplace(std::move(MsgID));
  It->second.Properties = String(Properties);
  It->second.MsgStr = std::move(MsgStr);
  if (Added) _IndexValid = false;
}

bool CyPO::getMsgStrFuzzyByIndex(Integer Index) {
  return Row(Index)->second.Properties.find(FuzzyFlag) != String::npos;
}

String CyPO::getMsgPropertiesByMsgID(StringView MsgID) { return Find(MsgID)->second.Properties; }
String CyPO::getMsgStrByMsgID(StringView MsgID) { return Find(MsgID)->second.MsgStr; }
bool CyPO::getMsgStrFuzzyByMsgID(StringView MsgID) {
  return Find(MsgID)->second.Properties.find(FuzzyFlag) != String::npos;
}

bool CyPO::FindMsgStr(StringView MsgID, String& MsgStr) {
  auto It = _Dictionary.find(MsgID);
  if (It == _Dictionary.end()) {
    if (MsgID.find(u'\n') == StringView::npos && MsgID.find(u'\r') == StringView::npos) return false;
    It = _Dictionary.find(NormalizePOLineBreaks(MsgID));
    if (It == _Dictionary.end()) return false;
  }
  MsgStr = It->second.MsgStr;
  return true;
}

void CyPO::Validate(StringView MsgID, StringView /*MsgProperties*/, StringView MsgStr) {
  if (MsgID.empty()) return;
  String IDSig = Signature(MsgID);
  if (!MsgStr.empty()) {
    String StrSig = Signature(MsgStr);
    if (IDSig != StrSig)
      RaiseSyntax(u"Parameters are not the same\r\nMsgID=\"%s\" (%s)\r\nMsgStr=\"%s\" (%s)",
                  {MsgID, IDSig, MsgStr, StrSig});
    bool IDDouble = MsgID.find(u"  ") != StringView::npos;
    bool StrDouble = MsgStr.find(u"  ") != StringView::npos;
    if (IDDouble != StrDouble)
      RaiseSyntax(u"Double whitespace is not allowed\r\nMsgID=\"%s\"\r\nMsgStr=\"%s\"", {MsgID, MsgStr});
  }
  if (IsRunTimeText(MsgID)) RaiseSyntax(u"[...] reserved for run-time: \"%s\"", {MsgID});
}

void CyPO::Insert(StringView MsgID, StringView MsgProperties, StringView MsgStr) {
  Validate(MsgID, MsgProperties, MsgStr);
  String Key = NormalizePOLineBreaks(MsgID);
  auto It = _Dictionary.find(Key);
  const String Empty;
  const String& Stored = It == _Dictionary.end() ? Empty : It->second.MsgStr;
  if (MsgStr == StringView(Stored) || Stored.empty()) {
    Store(std::move(Key), MsgProperties, NormalizePOLineBreaks(MsgStr));
  } else if (!MsgID.empty()) {
    RaiseSyntax(u"Conflict: %s - %s or %s", {MsgID, Stored, MsgStr});
  }
  // A second non-empty header changes nothing: the first one stays.
}

void CyPO::Remove(StringView MsgID) {
  auto It = _Dictionary.find(MsgID);
  if (It == _Dictionary.end()) return;
  _Dictionary.erase(It);
  _IndexValid = false;
}

namespace {

Ref<IyPO> ReadPOFile(const Ref<IyURL>& URL) {
  Ref<IyInputStream> In = FileSystems()->OpenInputStream(URL);
  auto PO = New<CyPO>();
  PO->ReadFromInputStream(In);
  return PO;
}

}  // namespace

void CyPO::Insert(const Ref<IyURL>& URL) {
  Ref<IyPO> Other = ReadPOFile(URL);
  Integer N = Other->getCount();
  for (Integer I = 0; I < N; ++I)
    Insert(Other->getMsgIDByIndex(I), Other->getMsgPropertiesByIndex(I), Other->getMsgStrByIndex(I));
}

void CyPO::Remove(const Ref<IyURL>& URL) {
  Ref<IyPO> Other = ReadPOFile(URL);
  Integer N = Other->getCount();
  for (Integer I = 0; I < N; ++I) Remove(Other->getMsgIDByIndex(I));
}

void CyPO::ReadFromInputStream(const Ref<IyInputStream>& InputStream) {
  std::string Bytes;
  char Buffer[65536];
  for (;;) {
    Int64 Got = InputStream->Read(Buffer, sizeof Buffer);
    if (Got <= 0) break;
    Bytes.append(Buffer, static_cast<size_t>(Got));
  }
  setText(UTF8ToChar(Bytes));
}

void CyPO::setText(StringView Text) {
  _Dictionary.clear();
  _IndexValid = false;
  // Every line end as CR LF, then continuation lines joined: a quote, the
  // line end and a quote go.
  String All = NormalizePOLineBreaks(Text);
  ReplaceAll(All, u"\"\r\n\"", u"");
  String Comments, MsgID;
  size_t At = 0;
  const size_t N = All.size();
  while (At <= N) {
    size_t End = All.find(u"\r\n", At);
    if (End == String::npos) End = N;
    String Line = All.substr(At, End - At);
    At = End + 2;
    if (Line.empty()) continue;
    if (Line[0] == u'#') {
      Comments += Line;
      Comments += u"\r\n";
    } else if (StartsWith(Line, u"msgid ")) {
      MsgID = LineValue(Line, 6);
    } else if (StartsWith(Line, u"msgstr ")) {
      String MsgStr = LineValue(Line, 7);
      Insert(MsgID, Comments, MsgStr);
      MsgID.clear();
      Comments.clear();
    } else {
      RaiseSyntax(Line);
    }
  }
}

String CyPO::WriteText(TyOptions Options) {
  String Out;
  size_t Left = _Dictionary.size();
  for (const auto& [MsgID, Row] : _Dictionary) {
    --Left;
    bool Translated = !Row.MsgStr.empty();
    if ((!Translated && !(Options & opEmpty)) || (Translated && !(Options & opText))) continue;
    String ID = EscapePOValue(MsgID);
    String Str = EscapePOValue(Row.MsgStr);
    Out += Row.Properties;
    if (ID.find(u"\\n") != String::npos) {
      ReplaceAll(ID, u"\\n", u"\\n\"\r\n\"");
      Out += u"msgid \"\"\r\n\"" + ID + u"\"\r\n";
    } else {
      Out += u"msgid \"" + ID + u"\"\r\n";
    }
    if (Str.find(u"\\n") != String::npos) {
      ReplaceAll(Str, u"\\n", u"\\n\"\r\n\"");
      String Lines = u"msgstr \"\"\r\n\"" + Str + u"\"";
      ReplaceAll(Lines, u"\r\n\"\"", u"");
      Out += Lines + u"\r\n";
    } else {
      Out += u"msgstr \"" + Str + u"\"\r\n";
    }
    if (Left > 0) Out += u"\r\n";
  }
  return Out;
}

void CyPO::WriteToOutputStream(const Ref<IyOutputStream>& OutputStream, Cardinal CodePage, TyOptions Options) {
  String Text = WriteText(Options);
  auto Encoder = New<CyOutputStreamEncoder>(CodePage, OutputStream);
  Encoder->Write(Text.data(), static_cast<Int64>(Text.size() * sizeof(Char)));
  Encoder->Finish();
}

String CyPO::getText() { return WriteText(opEmpty | opText); }
