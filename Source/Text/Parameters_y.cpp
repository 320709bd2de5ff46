#include "Text/Parameters_y.h"

#include "System/Exceptions_y.h"
#include "Text/StreamWrappers_y.h"

#include <cstring>

void CyParameters::Add(StringView Name, const Ref<IyBlob>& Blob) { _Parameters[String(Name)] = Blob; }

void CyParameters::Add(StringView Name, StringView Value) {
  Add(Name, Ref<IyBlob>(New<CyBlobByMemory>(Ref<IyInputStream>(New<CyStringBufferedInputStream>(Value)))));
}

std::map<String, Ref<IyBlob>>::iterator CyParameters::At(Integer Index) {
  constexpr Integer AssertIndex = 1;
  yAssert(Index >= 0 && Index < getCount(), u"Source\\Text\\Parameters_y", AssertIndex);
  return std::next(_Parameters.begin(), Index);
}

String CyParameters::getNames(Integer Index) { return At(Index)->first; }

Ref<IyBlob> CyParameters::getValues(Integer Index) { return At(Index)->second; }

Ref<IyBufferedInputStream> CyParameters::Translate(StringView Text) {
  TyArrayOfBufferedInputStream Pieces;
  auto Literal = [&](size_t From, size_t To) {
    Pieces.push_back(New<CyStringBufferedInputStream>(Text.substr(From, To - From)));
  };
  size_t Start = 0;
  for (;;) {
    const size_t Open = Text.find(u"{{", Start);
    if (Open == StringView::npos) break;
    const size_t Close = Text.find(u"}}", Open + 2);
    if (Close == StringView::npos) break;  // the "{{" stays in the last literal piece
    Literal(Start, Open);
    const auto It = _Parameters.find(String(Text.substr(Open + 2, Close - Open - 2)));
    if (It != _Parameters.end()) Pieces.push_back(It->second->CreateBufferedInputStream());
    Start = Close + 2;
  }
  Literal(Start, Text.size());
  return New<CyBufferedInputStreams>(Pieces);
}

namespace {
String ReadAsText(const Ref<IyInputStream>& InputStream) {
  String Text;
  const Ref<CyStringOutputStream> Out = New<CyStringOutputStream>(Text);
  New<CyStreamPump>()->Pump(InputStream, Ref<IyOutputStream>(Out));
  Out->Finish();
  return Text;
}
}  // namespace

Ref<IyBufferedInputStream> CyParameters::Translate(const Ref<IyInputStream>& InputStream) {
  return Translate(StringView(ReadAsText(InputStream)));
}

Ref<IyData> CyParameters::Translate(const Ref<IyData>& DataDecoded) {
  const String Text =
      ReadAsText(Translate(Ref<IyInputStream>(New<CyMemoryInputStream>(DataDecoded->getP(), DataDecoded->getCount()))));
  const Int64 Count = Int64(Text.size()) * 2;
  const Ref<IyData> Result = New<CyData>(Count);
  if (Count > 0) std::memcpy(Result->getP(), Text.data(), size_t(Count));
  // The pad after the text is zeroed, as every producer of data does: the
  // line loaders and parsers end each line at a zero unit.
  Result->Trim(Count);
  return Result;
}
