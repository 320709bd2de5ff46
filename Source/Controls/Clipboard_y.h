// The clipboard service: the one way the system's own code puts text and
// blocks of a named format on the clipboard and takes them off. One service
// object is one opening of the clipboard (opened when made, closed when
// released); hold it only for one copy or one paste.
//
// A copy that does not reach the clipboard (another owner holds it open, the
// desktop refuses the selection, another program took it meanwhile) raises
// QuillException "The clipboard could not be written.", so a cut deletes
// nothing that was not copied. Pastes read up to the first zero or the end
// of the block, whichever comes first; a missing format answers false.
//
// Main thread only.
#pragma once

#include "Controls/ClipData_y.h"
#include "System/Data_y.h"
#include "System/FIFO_y.h"

struct IyClipboard : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8C3F1E27-6A94-4D0B-B57E-91D2C4A08F63}");
  // The bytes (UTF-16 text) and a zero unit as CF_UNICODETEXT.
  virtual void CopyData(const Ref<IyData>& Data) = 0;
  virtual bool PasteData(Ref<IyData>& Data) = 0;
  virtual bool CanPasteData() = 0;
  // The bytes the FIFO's reader has not read yet (the FIFO is not advanced)
  // and a zero unit as CF_UNICODETEXT.
  virtual void CopyFIFO(const Ref<IyFIFO>& FIFO) = 0;
  virtual bool PasteFIFO(Ref<IyFIFO>& FIFO) = 0;
  virtual bool CanPasteFIFO() = 0;
  // A byte string and a zero byte under Format.
  virtual void CopyTextA(UINT Format, AnsiString A) = 0;
  // A string in UTF-16 and a zero unit under Format.
  virtual void CopyTextU(UINT Format, StringView U) = 0;
  virtual bool PasteTextA(UINT Format, AnsiString& A) = 0;
  virtual bool PasteTextU(UINT Format, String& U) = 0;
  virtual bool CanPasteTextA(UINT Format) = 0;
  virtual bool CanPasteTextU(UINT Format) = 0;
  // Empties the clipboard and takes it over; every copy starts with it.
  virtual void Clear() = 0;
};
Y_REGISTER_INTERFACE(IyClipboard);

class CyClipboard final : public CyObject, public virtual IyClipboard {
 public:
  CyClipboard();
  ~CyClipboard() noexcept override;
  void CopyData(const Ref<IyData>& Data) override;
  bool PasteData(Ref<IyData>& Data) override;
  bool CanPasteData() override { return CanPasteTextU(CF_UNICODETEXT); }
  void CopyFIFO(const Ref<IyFIFO>& FIFO) override;
  bool PasteFIFO(Ref<IyFIFO>& FIFO) override;
  bool CanPasteFIFO() override { return CanPasteTextU(CF_UNICODETEXT); }
  void CopyTextA(UINT Format, AnsiString A) override;
  void CopyTextU(UINT Format, StringView U) override;
  bool PasteTextA(UINT Format, AnsiString& A) override;
  bool PasteTextU(UINT Format, String& U) override;
  bool CanPasteTextA(UINT Format) override;
  bool CanPasteTextU(UINT Format) override;
  void Clear() override;

 private:
  void Place(UINT Format, std::string Block);
  bool _Opened;
};

// Clear, then the text as CF_UNICODETEXT and in the ANSI code page as
// CF_TEXT.
void ClipboardCopyText(StringView Text);
// CF_UNICODETEXT, else CF_TEXT from the ANSI code page, else empty.
String ClipboardPasteText();
bool ClipboardCanPasteText();
// Clear, then CopyFIFO.
void ClipboardCopyFIFO(const Ref<IyFIFO>& FIFO);
