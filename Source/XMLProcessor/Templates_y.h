// The templates new documents start from: the built-in templates by file
// type (under the program's "Filetypes" folder), a group over a folder of
// templates (the program's and the user's "Templates"), and single files.
//
// A group over a folder lists its files and sub-folders (each a group of its
// own) together in case-sensitive name order; a file's name is its file name
// without the extension, and when a file and a folder share a name the one
// listed first stays. A file's icon index is that of the file type detected
// from its content; a file that cannot be read gets none (-1) and the other
// templates are listed all the same. A folder that does not exist gives an
// empty group. Refresh rebuilds a group from its folder.
//
// The built-in group lists 14 templates and 5 separators in menu order; a
// separator is a template with empty name and path and icon index -1.
#pragma once

#include <map>
#include <vector>

#include "System/Object_y.h"

struct IyTemplate : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8E2F5B14-6D3A-4C97-B0E1-2A7C4F9D3E58}");
  virtual String getName() = 0;
};
Y_REGISTER_INTERFACE(IyTemplate);

struct IyTemplateFile : virtual IyTemplate {
  static constexpr TGUID IID = MakeGUID("{3C7A1E95-2B4F-4D68-8A0C-E5F9B2D6471A}");
  // The icon index of the template's file type, -1 for none.
  virtual Integer getFiletype() = 0;
  virtual String getPath() = 0;
  // The path as a file URL; empty when it cannot be converted.
  virtual String getURL() = 0;
};
Y_REGISTER_INTERFACE(IyTemplateFile);

struct IyTemplateGroup : virtual IyTemplate {
  static constexpr TGUID IID = MakeGUID("{F4D82B6C-9E15-4A37-B3C0-6D1E8A5F2B97}");
  virtual void Refresh() = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyTemplate> getTemplates(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyTemplateGroup);

// Templates compare by their names (case-sensitive); other objects as the
// root object does.
class CyTemplate : public CyObject, public virtual IyTemplate {
 public:
  Int64 CompareToObject(const Ref<IyObject>& O) override;
};

class CyTemplateFile final : public CyTemplate, public virtual IyTemplateFile {
 public:
  CyTemplateFile(StringView Name, StringView Path, Integer Filetype);
  String getName() override { return _Name; }
  Integer getFiletype() override { return _Filetype; }
  String getPath() override { return _Path; }
  String getURL() override { return _URL; }

 private:
  Integer _Filetype;
  String _Name, _Path, _URL;
};

class CyTemplateGroup : public CyTemplate, public virtual IyTemplateGroup {};

class CyTemplateGroupFiletypes final : public CyTemplateGroup {
 public:
  CyTemplateGroupFiletypes() { Refresh(); }
  String getName() override { return String(); }
  void Refresh() override;
  Integer getCount() override { return static_cast<Integer>(_Templates.size()); }
  Ref<IyTemplate> getTemplates(Integer Index) override;

 private:
  // Name, path, icon index as text.
  std::vector<std::vector<String>> _Templates;
};

class CyTemplateGroupFolder final : public CyTemplateGroup {
 public:
  // Folder ends with "/"; the group's name is its last folder name.
  explicit CyTemplateGroupFolder(StringView Folder);
  String getName() override { return _Name; }
  void Refresh() override;
  Integer getCount() override { return static_cast<Integer>(_Templates.size()); }
  // In name order.
  Ref<IyTemplate> getTemplates(Integer Index) override;

 private:
  String _Folder, _Name;
  std::map<String, Ref<IyTemplate>> _Templates;
};

// The four template objects of the application's commands.
struct TyApplicationTemplates {
  Ref<IyTemplateGroup> FiletypeTemplates;  // the built-in templates
  Ref<IyTemplateGroup> FixedTemplates;     // the program's "Templates" folder
  Ref<IyTemplateFile> NewFileTemplate;     // the empty new file: "<Filetypes>/File"
  Ref<IyTemplateGroup> UserTemplates;      // the user's "Templates" folder
};
TyApplicationTemplates CreateApplicationTemplates();
