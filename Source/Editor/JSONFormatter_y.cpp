#include "Editor/JSONFormatter_y.h"

#include "XMLProcessor/JSONParser_y.h"
#include "XMLProcessor/JSONTreeBuilder_y.h"

namespace {

// Passes writes on until the text passes MaxChars characters (UTF-16 code
// units), then raises JSONFormattedTooLongMessage.
class CyBoundedJSONOutput final : public CyObject, public virtual IyOutputStream {
 public:
  CyBoundedJSONOutput(const Ref<IyOutputStream>& Out, Int64 MaxChars) : _Out(Out), _MaxBytes(2 * MaxChars) {}
  void Write(const void* P, Int64 Count) override {
    _Bytes += Count;
    if (_Bytes > _MaxBytes) throw QuillException(JSONFormattedTooLongMessage, {_MaxBytes / 2});
    _Out->Write(P, Count);
  }

 private:
  Ref<IyOutputStream> _Out;
  Int64 _MaxBytes;
  Int64 _Bytes = 0;
};

}  // namespace

bool CyJSONFormatter::Format(StringView JSON, StringView NL, const Ref<IyOutputStream>& OutputStream) {
  // The tree's numbers and strings point into Memory, which outlives them.
  const Ref<IyJSONMemory> Memory = New<CyJSONMemory>(JSON);
  TyJSONLocation Start{1, nullptr, nullptr};
  const Ref<IyJSONArray> Root = New<CyJSONArray>(&Start);
  const Ref<IyJSONParser> Parser = New<CyJSONParser>(New<CyJSONScanner>(Memory), New<CyJSONTreeBuilder>(Root));
  Integer Line = -1, Linepos = -1;
  String Reason;
  if (!Parser->Parse(Line, Linepos, Reason)) {
    // Valid JSON nested past the tree's bound is not badly formed: say why.
    if (Reason == JSONTreeTooDeepMessage) throw QuillException(Reason);
    return false;
  }
  if (Root->getCount() < 1) return false;
  New<CyJSONWriter>(NL, New<CyBoundedJSONOutput>(OutputStream, JSONFormattedMaxChars(Int64(JSON.size()))))
      ->Write(Root->getMembers(0));
  return true;
}

Ref<IyJSONFormatter> GetJSONFormatter() {
  static const Ref<IyJSONFormatter> Instance = New<CyJSONFormatter>();
  return Instance;
}

bool FormatJSONText(StringView JSON, StringView NL, String& Formatted) {
  String Text;
  const Ref<CyStringOutputStream> Stream = New<CyStringOutputStream>(Text);
  if (!GetJSONFormatter()->Format(JSON, NL, Stream)) return false;
  Stream->Finish();
  Formatted = std::move(Text);
  return true;
}
