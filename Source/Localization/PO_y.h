// A catalogue of translations in the gettext PO format, held in memory.
//
// Rows are keyed by msgid, kept in ordinal order of UTF-16 code units
// (case-sensitive), at most one per msgid; each holds the comment lines that
// stood before the entry (each ending in CR LF, written back verbatim) and the
// msgstr. Stored texts are plain: escapes are resolved and every line break
// is CR LF. The header is the row of the empty msgid and sorts first.
//
// Reading takes CR LF, LF and lone CR line ends; continuation lines ("a"
// CR LF "b") are joined; "msgctxt", "msgid_plural", indexed msgstr lines and
// any other line raise "PO syntax error:\r\n" followed by the line. Every
// entry is checked before it is stored (Validate): no "&", only the escapes
// \" \n \t and \x{FFFD}, the same %d, %s and escapes on both sides, two
// blanks in a row on both sides or neither, no "[...]" msgid (those mark
// captions set at run time). A later different translation of a msgid is a
// conflict; a later one fills an untranslated row; the first non-empty header
// stays. A failure leaves every row stored before it.
//
// Writing goes through the encoder of the given code page, without a
// byte-order mark, with CR LF line ends, in msgid order; a value holding
// line breaks is written one quoted line per line after an empty first
// value. Whatever the catalogue writes in UTF-8 reads back to the same rows.
#pragma once

#include <map>
#include <vector>

#include "IO/URL_y.h"
#include "System/Object_y.h"
#include "System/StreamInterfaces_y.h"

// The rows WriteToOutputStream writes: untranslated ones (opEmpty), translated
// ones (opText), or both.
enum TyOption : uint8_t { opEmpty = 1, opText = 2 };
using TyOptions = uint8_t;

struct IyPO : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{129E9394-1961-4D1B-86E9-64AC71F76F1A}");
  // Decodes all bytes as UTF-8 (malformed bytes raise the codec's error; a
  // byte-order mark is not skipped) and replaces the catalogue (setText).
  virtual void ReadFromInputStream(const Ref<IyInputStream>& InputStream) = 0;
  virtual void WriteToOutputStream(const Ref<IyOutputStream>& OutputStream, Cardinal CodePage, TyOptions Options) = 0;
  // Validates and inserts or merges one entry.
  virtual void Insert(StringView MsgID, StringView MsgProperties, StringView MsgStr) = 0;
  // Deletes the row of exactly this msgid, if any.
  virtual void Remove(StringView MsgID) = 0;
  // Reads the PO file into a fresh catalogue (so a broken file changes
  // nothing here) and inserts, or removes, each of its rows in msgid order.
  virtual void Insert(const Ref<IyURL>& URL) = 0;
  virtual void Remove(const Ref<IyURL>& URL) = 0;
  virtual void Validate(StringView MsgID, StringView MsgProperties, StringView MsgStr) = 0;
  virtual Integer getCount() = 0;
  virtual String getMsgIDByIndex(Integer Index) = 0;
  virtual String getMsgPropertiesByIndex(Integer Index) = 0;
  virtual String getMsgStrByIndex(Integer Index) = 0;
  virtual bool getMsgStrFuzzyByIndex(Integer Index) = 0;
  // A missing msgid raises "PO error:\r\nCannot find: "<msgid>"".
  virtual String getMsgPropertiesByMsgID(StringView MsgID) = 0;
  virtual String getMsgStrByMsgID(StringView MsgID) = 0;
  virtual bool getMsgStrFuzzyByMsgID(StringView MsgID) = 0;
  // The msgstr of the msgid; false when there is no row (no raise).
  virtual bool FindMsgStr(StringView MsgID, String& MsgStr) = 0;
  // The whole catalogue as PO text (both options).
  virtual String getText() = 0;
  virtual void setText(StringView Text) = 0;
};
Y_REGISTER_INTERFACE(IyPO);

class CyPO : public CyObject, public virtual IyPO {
 public:
  CyPO() = default;

  void ReadFromInputStream(const Ref<IyInputStream>& InputStream) override;
  void WriteToOutputStream(const Ref<IyOutputStream>& OutputStream, Cardinal CodePage, TyOptions Options) override;
  void Insert(StringView MsgID, StringView MsgProperties, StringView MsgStr) override;
  void Remove(StringView MsgID) override;
  void Insert(const Ref<IyURL>& URL) override;
  void Remove(const Ref<IyURL>& URL) override;
  void Validate(StringView MsgID, StringView MsgProperties, StringView MsgStr) override;
  Integer getCount() override { return static_cast<Integer>(_Dictionary.size()); }
  String getMsgIDByIndex(Integer Index) override { return Row(Index)->first; }
  String getMsgPropertiesByIndex(Integer Index) override { return Row(Index)->second.Properties; }
  String getMsgStrByIndex(Integer Index) override { return Row(Index)->second.MsgStr; }
  bool getMsgStrFuzzyByIndex(Integer Index) override;
  String getMsgPropertiesByMsgID(StringView MsgID) override;
  String getMsgStrByMsgID(StringView MsgID) override;
  bool getMsgStrFuzzyByMsgID(StringView MsgID) override;
  bool FindMsgStr(StringView MsgID, String& MsgStr) override;
  String getText() override;
  void setText(StringView Text) override;

  // The PO text of the selected rows, CR LF line ends.
  String WriteText(TyOptions Options);

 private:
  struct TyRow {
    String Properties;
    String MsgStr;
  };
  using TyRows = std::map<String, TyRow, std::less<>>;
  TyRows::const_iterator Row(Integer Index);
  TyRows::const_iterator Find(StringView MsgID);
  void Store(String MsgID, StringView Properties, String MsgStr);

  TyRows _Dictionary;
  // Rows by index, rebuilt on the first index access after a change.
  std::vector<TyRows::const_iterator> _Index;
  bool _IndexValid = false;
};

// Every line break of Text (CR LF, lone CR, lone LF) as CR LF.
String NormalizePOLineBreaks(StringView Text);
// A stored value as written between the quotes, and back.
String EscapePOValue(StringView Value);
String UnescapePOValue(StringView Value);
// Text without its "&" characters.
String RemoveAmpersands(StringView Text);
// Whether Text begins with "[" and ends with "]": a caption set at run time,
// never translated.
bool IsRunTimeText(StringView Text);
