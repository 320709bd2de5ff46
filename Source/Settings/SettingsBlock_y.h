// A settings block: one open settings file, with its current document (the
// user's or the project's copy, merged into the defaults where the file
// allows it) and its default document (the shipped copy). Blocks are made
// only by the settings service (Settings_y), one per relative URL.
//
// Opening never fails because of the files: a copy that is missing,
// unreadable, not well-formed, invalid, refused by the merge or another
// settings file (its root not the defaults') leaves the block on a second
// copy of the defaults. A copy that existed but failed is
// not lost: before the first save would overwrite it, it is copied beside
// itself as "<name>.invalid" (an older one replaced) and the user is told
// once which file was set aside.
//
// Open and OpenFactory answer the single node an XPath selects (prefix VX:
// the file's namespace). A missing node ends the process after the fatal
// message: every path the program opens is required by the file's schema
// and present in its default copy, so only a broken installation gets
// there.
//
// Save writes the current document (atomically: the old file stays until
// the new one is complete) when its file exists or when it differs from
// the defaults; a never-changed file is never created. It never reports a
// failure.
//
// The engine's documents are not free-threaded: a thread other than the
// main thread that reads or writes nodes of a block holds the block's lock
// meanwhile (TySettingsBlockLock). Open, OpenFactory, Save and the default
// readers take it themselves.
#pragma once

#include <mutex>

#include "IO/URL_y.h"
#include "XML/MSXML6_y.h"

// Where a block's current document came from.
enum TySettingsSource : uint8_t {
  ssCopy,      // the user's or the project's copy (merged where allowed)
  ssDefaults,  // the defaults, since there was no usable copy
  ssReset      // the defaults, by request
};

struct IySettingsBlock : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2F7A90C3-6D41-4B85-9E2A-71C0D3B5E846}");
  virtual Ref<IXMLDOMNode> Open(StringView XPath) = 0;
  virtual Ref<IXMLDOMNode> OpenFactory(StringView XPath) = 0;
  virtual void Save(bool ProjectOnly, const Ref<IyURL>& ProjectDataFolderURL) = 0;
  // The default node's text: true exactly for "true".
  virtual bool GetDefaultSettingAsBoolean(StringView XPath) = 0;
  // The default node's text as a decimal integer; raises EConvertError.
  virtual Integer GetDefaultSettingAsInteger(StringView XPath) = 0;
  // The default node's text as stored, still escaped.
  virtual String GetDefaultSettingAsString(StringView XPath) = 0;
  virtual String getRelativeURL() = 0;
  virtual TySettingsSource getSource() = 0;
  virtual std::recursive_mutex& getLock() = 0;
  // The copy was read but its content is unusable for a reason only its
  // reader sees: the current document becomes a copy of the defaults, and
  // the copy is set aside as "<name>.invalid" before the first save (as a
  // copy that failed to load). No effect on a block already on defaults.
  virtual void RejectCopy() = 0;
};
Y_REGISTER_INTERFACE(IySettingsBlock);

// Holds a block's lock for a scope.
class TySettingsBlockLock {
 public:
  explicit TySettingsBlockLock(const Ref<IySettingsBlock>& Block) : _Lock(Block->getLock()) {}

 private:
  std::lock_guard<std::recursive_mutex> _Lock;
};

class CySettingsBlock final : public CyObject, public virtual IySettingsBlock {
 public:
  // Loads both documents from the copy in ProjectDataFolderURL (project
  // files) or the user's "Settings" folder and from the defaults folder
  // (SettingsDefaultsURL); Reset reads the defaults only.
  CySettingsBlock(const Ref<IyURL>& ProjectDataFolderURL, StringView RelativeURL, bool Reset);

  Ref<IXMLDOMNode> Open(StringView XPath) override;
  Ref<IXMLDOMNode> OpenFactory(StringView XPath) override;
  void Save(bool ProjectOnly, const Ref<IyURL>& ProjectDataFolderURL) override;
  bool GetDefaultSettingAsBoolean(StringView XPath) override;
  Integer GetDefaultSettingAsInteger(StringView XPath) override;
  String GetDefaultSettingAsString(StringView XPath) override;
  String getRelativeURL() override { return _RelativeURL; }
  TySettingsSource getSource() override { return _Source; }
  std::recursive_mutex& getLock() override { return _Lock; }
  void RejectCopy() override;

 private:
  // The URL text of the file that Save writes; empty when it writes none.
  String TargetURL(bool ProjectOnly, const Ref<IyURL>& ProjectDataFolderURL) const;
  void KeepFailedCopy(const Ref<IyURL>& Target);
  [[noreturn]] void Fatal(StringView FirstLine);

  String _RelativeURL;
  Ref<IXMLDOMDocument2> _XMLDOMDocument;
  Ref<IXMLDOMDocument2> _XMLDOMDocumentFactory;
  TySettingsSource _Source = ssCopy;
  // The copy that existed but could not be used, until it was set aside.
  String _FailedCopyURL;
  // The copy the current document was read from (empty: none).
  String _CopyURL;
  std::recursive_mutex _Lock;
};

// The first line of the fatal message of Open when the XPath selects
// nothing, and when the current document is empty.
String SettingsMissingXPathText(StringView XPath, StringView RelativeURL, bool Factory);
String SettingsUnreadableText(StringView RelativeURL);
