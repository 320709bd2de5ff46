// "Schema Viewer": the content model of a schema as a tree, in the model
// inspector the tool windows use (annotations shown, attributes hidden at
// first, tree view). The registry opens the schema's global elements in it
// on every request; the tool button "Show Attributes" flips the attribute
// rows and is shown pressed while they are visible; a later schema keeps
// that setting. Close ends the window. Main thread only.
#pragma once

#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Drawing/SVGImageList_y.h"
#include "XML/Filetype_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"
#include "XMLViews/XMLModelInspector_y.h"

class TySchemaViewer final : public TyDialogWindow {
 public:
  explicit TySchemaViewer(TWinControl* Owner);
  ~TySchemaViewer() noexcept override;

  TWinControl* getDefaultFocus() override { return XMLModelInspector; }
  Ref<IyFiletype> getFiletype() { return _Filetype; }
  void setFiletype(const Ref<IyFiletype>& Value) { _Filetype = Value; }
  // The main action manager (stored by the registry).
  TActionManagerW* getMainActionManagerW() { return _MainActionManagerW; }
  void setMainActionManagerW(TActionManagerW* Value) { _MainActionManagerW = Value; }
  // Sets the action's checked and enabled state, as its update does.
  void ShowAttributesActionUpdate();

  TyXMLModelInspector* XMLModelInspector;
  TActionToolBarW* ActionToolBar;
  std::unique_ptr<TActionManagerW> ActionManagerW;
  TActionW* ShowAttributesAction;
  TPushButtonW* CloseButton;
  TySVGImageList FixedSVGImageList;

 private:
  TActionManagerW* _MainActionManagerW = nullptr;
  Ref<IyFiletype> _Filetype;
};

inline constexpr StringView SchemaViewerCaption = u"Schema Viewer";
