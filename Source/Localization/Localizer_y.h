// The localizer: the language the user chose, the languages offered, and the
// translated copy that the program runs with.
//
// The languages offered are the files of the program's "Languages" folder:
// of each file name the part before the first ".po" (German.po and
// German.pot offer German). The chosen language is the "Language" value of
// the application's localization key ("Software\Tavrix 22\Localization",
// the user's branch, else the machine's); an empty language, as on every new
// installation, is English: the untranslated interface.
//
// The translated copy is a catalogue: "IDE - Do Not Localize.po", the
// language's file and "Tavrix - Do Not Localize.po" (the two from the
// program's "Languages - Do Not Localize" folder) merged in this order
// (Localization/PO_y.h), its translated rows written as the program file's
// name plus ".po" in the user's "Localization" folder. The copy is valid when
// the key's "Version ID" equals the product's version identifier, the copy
// exists, and the program file was last written before it. Localize rebuilds
// an invalid copy under a lock file (an instance starting alongside waits,
// then finds the copy valid), writes it under a temporary name and renames it
// when complete: a rebuild that fails midway leaves no copy, the version is
// not stored, and the next start tries again.
#pragma once

#include <optional>

#include "IO/URL_y.h"
#include "Localization/PO_y.h"
#include "Localization/Resources_y.h"

struct IyLocalizer : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0264D707-77C7-42F1-8790-F7A080590257}");
  // Rebuilds the copy when it is not valid. Never raises: a failure is shown
  // in the error box and the start goes on untranslated.
  virtual void Localize() = 0;
  // Fills PO with every text of the program's resources that could be
  // translated, without the do-not-localize texts, with the template header.
  virtual void Collect(const Ref<IyResources>& Resources, const Ref<IyPO>& PO) = 0;
  // Writes the translated rows of PO as the copy at Path: a temporary file
  // beside it (Path + ".tmp"), renamed over it when complete.
  virtual void Translate(StringView Path, const Ref<IyPO>& PO) = 0;
  // Stores "---" as the version: the next start rebuilds the copy.
  virtual void Invalidate() = 0;
  virtual bool getIsValid() = 0;
  virtual String getExePath() = 0;
  virtual Ref<IyURL> getExeURL() = 0;
  virtual String getResPath() = 0;
  virtual Ref<IyURL> getResURL() = 0;
  virtual Integer getCount() = 0;
  virtual String getLanguages(Integer Index) = 0;
  virtual String getLanguage() = 0;
  // Invalidates, then stores the language.
  virtual void setLanguage(StringView Language) = 0;
  virtual String getVersionID() = 0;
  virtual void setVersionID(StringView VersionID) = 0;
  // The product's version identifier: the default value of the classes
  // branch's "Applications\tavrix\Version ID" key, else the program's
  // version (major and build, "22.20261214").
  virtual String getTavrixVersionID() = 0;
};
Y_REGISTER_INTERFACE(IyLocalizer);

class CyLocalizer : public CyObject, public virtual IyLocalizer {
 public:
  // Reads the languages offered from the program's "Languages" folder.
  CyLocalizer();
  void Localize() override;
  void Collect(const Ref<IyResources>& Resources, const Ref<IyPO>& PO) override;
  void Translate(StringView Path, const Ref<IyPO>& PO) override;
  void Invalidate() override { setVersionID(u"---"); }
  bool getIsValid() override;
  String getExePath() override;
  Ref<IyURL> getExeURL() override;
  String getResPath() override;
  Ref<IyURL> getResURL() override;
  Integer getCount() override { return static_cast<Integer>(_Languages.size()); }
  String getLanguages(Integer Index) override;
  String getLanguage() override;
  void setLanguage(StringView Language) override;
  String getVersionID() override;
  void setVersionID(StringView VersionID) override;
  String getTavrixVersionID() override;

  // Whether a language is the untranslated interface: "English", or empty.
  static bool IsEnglish(StringView Language) { return Language.empty() || Language == u"English"; }

 private:
  void Build(StringView Language);
  std::vector<String> _Languages;  // sorted, ordinal, no duplicates
};

// The language a file of the "Languages" folder offers: the part of its name
// before the first ".po" (case-sensitive); empty for none.
String LanguageOfFileName(StringView FileName);

// The validity rule: equal version identifiers, a copy whose time could be
// read (it exists), and a program file last written before it (a program
// file whose time cannot be read counts as older). Times in 100 ns steps.
bool IsCopyValid(StringView StoredVersionID, StringView ProductVersionID, std::optional<uint64_t> ProgramTime,
                 std::optional<uint64_t> CopyTime);

// The process-wide localizer, made on first use.
Ref<IyLocalizer> GetLocalizer();
void ReleaseLocalizer();

// The header Collect gives the translators' template.
extern const StringView POTemplateHeader;
// The lock file's name, shared by every instance of the program.
extern const StringView LocalizerLockName;
