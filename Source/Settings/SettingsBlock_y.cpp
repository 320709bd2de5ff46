/*
 * Loads a settings file and its defaults as two separate documents, hands out nodes from them and
 * writes the current one back. The constructor falls back to the defaults when the copy fails and
 * remembers the failed copy's URL; RejectCopy does the same later on. Save passes through
 * KeepFailedCopy before it overwrites an existing file. The node readers end the process instead
 * of returning null. One recursive lock guards the documents, so the default readers can call
 * OpenFactory while holding it.
 */
#include "Settings/SettingsBlock_y.h"

#include "IO/AtomicOutputStream18_y.h"
#include "IO/FileSystem_y.h"
#include "IO/Folders_y.h"
#include "IO/Path_y.h"
#include "IO/URLGUI_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsLoader_y.h"
#include "System/Format_y.h"
#include "System/String_y.h"
#include "System/Terminator_y.h"
#include "System/UserInterfaceHost_y.h"

String SettingsMissingXPathText(StringView XPath, StringView RelativeURL, bool Factory) {
  return FormatText(Factory ? u"Tavrix cannot find XPath \"%s\" in default settings file \"%s\" (or settings file is "
                              u"corrupt)."
                            : u"Tavrix cannot find XPath \"%s\" in settings file \"%s\" (or settings file is corrupt).",
                    {String(XPath), String(RelativeURL)});
}

String SettingsUnreadableText(StringView RelativeURL) {
  return FormatText(u"Tavrix cannot open settings file \"%s\".", {String(RelativeURL)});
}

CySettingsBlock::CySettingsBlock(const Ref<IyURL>& ProjectDataFolderURL, StringView RelativeURL, bool Reset)
    : _RelativeURL(RelativeURL) {
  const String Defaults = SettingsDefaultsURL();
  if (Reset) {
    _Source = ssReset;
  } else {
    // ProjectDataFolderURL is read just for project files; for them it must be set, as this line
    // stands outside the try.
    const String Folder =
        SettingsIsPartOfProject(_RelativeURL) ? ProjectDataFolderURL->getToStr() : UserSettingsURL(false);
    const String CopyURL = Folder + _RelativeURL;
    try {
      _XMLDOMDocument = SettingsCanMerge(_RelativeURL) ? CySettingsLoader::MergeSettings(Folder, _RelativeURL)
                                                       : CySettingsLoader::LoadSettings(Folder, _RelativeURL);
      _XMLDOMDocumentFactory = CySettingsLoader::LoadSettings(Defaults, _RelativeURL);
      // Another settings file under this one's name is valid against its own
      // schema, but holds none of the nodes this file's readers open.
      const Ref<IXMLDOMElement> Copy = _XMLDOMDocument->Get_documentElement(),
                                Own = _XMLDOMDocumentFactory->Get_documentElement();
      // The roots must agree in namespace and local name. The exception is caught just below, so a
      // foreign file takes the same path as an unreadable one.
      if (!Copy || !Own || Copy->Get_namespaceURI() != Own->Get_namespaceURI() ||
          Copy->Get_baseName() != Own->Get_baseName())
        throw QuillException(u"Cannot open settings \"%s\": it is another settings file.", {CopyURL});
      _CopyURL = CopyURL;
      return;
    } catch (const std::exception&) {
      // Both documents are dropped, even if one had loaded, so that the block does not mix the
      // copy with the defaults.
      _Source = ssDefaults;
      _XMLDOMDocument = nullptr;
      _XMLDOMDocumentFactory = nullptr;
      try {
        // A copy that does not exist leaves _FailedCopyURL empty, so the first save has nothing to
        // set aside.
        if (FileSystems()->FileExists(New<CyURL>(CopyURL))) _FailedCopyURL = CopyURL;
      } catch (const std::exception&) {
        // Whether a copy was kept is unknown: none is named.
      }
    }
  }
  try {
    // Two loads give two documents: edits to the current one must not reach the factory one, which
    // Save compares it with.
    _XMLDOMDocument = CySettingsLoader::LoadSettings(Defaults, _RelativeURL);
    _XMLDOMDocumentFactory = CySettingsLoader::LoadSettings(Defaults, _RelativeURL);
  } catch (const std::exception&) {
    _XMLDOMDocument = nullptr;
    _XMLDOMDocumentFactory = nullptr;
  }
}

void CySettingsBlock::RejectCopy() {
  std::lock_guard Lock(_Lock);
  if (_Source != ssCopy) return;
  _Source = ssDefaults;
  // From here Save treats the copy like one that failed to load. The factory document stays, but
  // nodes opened earlier still belong to the old current document, so readers must open them
  // again.
  _FailedCopyURL = _CopyURL;
  _CopyURL.clear();
  try {
    _XMLDOMDocument = CySettingsLoader::LoadSettings(SettingsDefaultsURL(), _RelativeURL);
  } catch (const std::exception&) {
    _XMLDOMDocument = nullptr;
  }
}

void CySettingsBlock::Fatal(StringView FirstLine) {
  UserInterfaceHost().MessageBoxOK(String(FirstLine) + u"\r\nTavrix will stop now.\r\n" +
                                       FormatText(u"Please contact %s.", {String(SupportMailAddress)}),
                                   TyMessageBoxKind::Error);
  CyTerminator::TerminateNow();
}

Ref<IXMLDOMNode> CySettingsBlock::Open(StringView XPath) {
  std::lock_guard Lock(_Lock);
  if (!_XMLDOMDocument) Fatal(SettingsUnreadableText(_RelativeURL));
  Ref<IXMLDOMNode> Node;
  try {
    Node = _XMLDOMDocument->selectSingleNode(XPath);
  } catch (const std::exception&) {
    // An XPath the block cannot answer is a missing node, below.
  }
  if (!Node) Fatal(SettingsMissingXPathText(XPath, _RelativeURL, false));
  return Node;
}

Ref<IXMLDOMNode> CySettingsBlock::OpenFactory(StringView XPath) {
  std::lock_guard Lock(_Lock);
  Ref<IXMLDOMNode> Node;
  try {
    if (_XMLDOMDocumentFactory) Node = _XMLDOMDocumentFactory->selectSingleNode(XPath);
  } catch (const std::exception&) {
    // An XPath the block cannot answer is a missing node, below.
  }
  if (!Node) Fatal(SettingsMissingXPathText(XPath, _RelativeURL, true));
  return Node;
}

bool CySettingsBlock::GetDefaultSettingAsBoolean(StringView XPath) {
  std::lock_guard Lock(_Lock);
  // OpenFactory takes the lock again, which a recursive mutex allows; holding it here also covers
  // reading the node's text.
  return OpenFactory(XPath)->Get_text() == u"true";
}

Integer CySettingsBlock::GetDefaultSettingAsInteger(StringView XPath) {
  std::lock_guard Lock(_Lock);
  return yString::ToInteger(OpenFactory(XPath)->Get_text());
}

String CySettingsBlock::GetDefaultSettingAsString(StringView XPath) {
  std::lock_guard Lock(_Lock);
  return OpenFactory(XPath)->Get_text();
}

String CySettingsBlock::TargetURL(bool ProjectOnly, const Ref<IyURL>& ProjectDataFolderURL) const {
  // The folder passed to Save decides, not the constructor's, so a project file can be written to
  // another project's folder.
  if (SettingsIsPartOfProject(_RelativeURL)) return ProjectDataFolderURL->getToStr() + _RelativeURL;
  if (ProjectOnly) return {};
  return UserSettingsURL(false) + _RelativeURL;
}

void CySettingsBlock::KeepFailedCopy(const Ref<IyURL>& Target) {
  // Saving to a different URL does not overwrite the failed copy, so it stays remembered.
  if (_FailedCopyURL.empty() || _FailedCopyURL != Target->getToStr()) return;
  const Ref<IyURL> Kept = New<CyURL>(_FailedCopyURL + u".invalid");
  if (FileSystems()->FileExists(Kept)) FileSystems()->DeleteFile(Kept, true, 0);
  // If the copying throws, Save's handler ends the save before anything is overwritten, and
  // _FailedCopyURL is still set for the next attempt.
  FileSystems()->CopyFile(Target, Kept, 0);
  _FailedCopyURL.clear();
  UserInterfaceHost().MessageBoxOK(
      FormatText(u"The settings file \"%s\" could not be read and was replaced by the defaults. Your copy was kept "
                 u"as \"%s\".",
                 {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(Target), CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(Kept)}),
      TyMessageBoxKind::Warning);
}

void CySettingsBlock::Save(bool ProjectOnly, const Ref<IyURL>& ProjectDataFolderURL) {
  const String Target = TargetURL(ProjectOnly, ProjectDataFolderURL);
  if (Target.empty()) return;
  // A save never reports a failure; the old file stays as it was.
  try {
    std::lock_guard Lock(_Lock);
    if (!_XMLDOMDocument || !_XMLDOMDocument->Get_documentElement()) return;
    const Ref<IyURL> URL = New<CyURL>(Target);
    if (!FileSystems()->FileExists(URL)) {
      // A document equal to the defaults creates no file. Once a file exists this test is not
      // reached, so a return to the default values is still written.
      if (_XMLDOMDocumentFactory && _XMLDOMDocument->Get_xml() == _XMLDOMDocumentFactory->Get_xml()) return;
      try {
        const Ref<IyURL> Folder = URL->getParent();
        if (!FileSystems()->FolderExists(Folder))
          FileSystems()->getFileSystems(Folder->getParts({urlProtocol}))->CreateFolder(Folder);
      } catch (const std::exception&) {
        // No folder: the save below fails and the old file stays.
      }
    } else {
      KeepFailedCopy(URL);
    }
    // The bytes are complete before the output is opened, and the file is replaced at Commit, so
    // an exception on the way leaves the old one.
    const AnsiString Bytes = CySettingsXMLWriter::SaveToBytes(_XMLDOMDocument);
    const Ref<IyAtomicOutputStream18> Out = CyAtomicOutputStream18::Create(New<CyLocalURL>(URL));
    Out->Write(Bytes.data(), static_cast<Int64>(Bytes.size()));
    Out->Commit();
  } catch (const std::exception&) {
    // A save never reports a failure: the old file stays as it was.
  }
}
